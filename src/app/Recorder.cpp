/*
 * Writes a recording of the game's input as text, one line for each event, command or frame end,
 * after a header. Heard turns an event into its line, and EndFrame closes the frame's group of
 * lines, pushes them out to the file and looks for write errors. Short lines with numbers are put
 * together in the shared buffer line_ and written at once, so each use may start again from its
 * beginning. The stream is open for reading too, which lets Contents give back all that was
 * written.
 */
#include "app/Recorder.h"

#include "engine/Log.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace app {
namespace {

using Kind = engine::InputEvent::Kind;

// Bytes of typed text that are escaped on the stack; longer text takes a heap buffer instead.
constexpr std::size_t kLargestText = 1024;

// Appends to a fixed line: the shortest text that reads back as the same number.
class LineText {
public:
    // Works in the caller's buffer and owns nothing, so the buffer must outlive it.
    LineText(char* begin, char* end) : at_(begin), end_(end) {}

    LineText& operator<<(std::string_view text) {
        // Text that does not fit is cut at the end of the buffer, so nothing is written past it.
        const std::size_t n = std::min(text.size(), static_cast<std::size_t>(end_ - at_));
        at_ = std::copy_n(text.data(), n, at_);
        return *this;
    }
    LineText& operator<<(float value) { return Put(value); }
    LineText& operator<<(int value) { return Put(value); }
    LineText& operator<<(std::int64_t value) { return Put(value); }
    char* End() const { return at_; }

private:
    template <class T> LineText& Put(T value) {
        // When the number does not fit, to_chars returns the end of the buffer, and later appends
        // then add nothing.
        at_ = std::to_chars(at_, end_, value).ptr;
        return *this;
    }

    char* at_;
    char* end_;
};

std::string_view KeyName(engine::ArrowKey key) {
    return key == engine::ArrowKey::Left ? "left" : "right";
}

// By the enums' order.
constexpr std::array<std::string_view, 7> kFocusMoves{"none",  "up",   "down",    "left",
                                                      "right", "next", "previous"};
// Indexed by the event's value, so a change in the enum's order must be made here as well.
constexpr std::array<std::string_view, 7> kPadButtons{"a", "b", "start", "up", "down", "left", "right"};

// The reason comes from errno, so this has to follow the failed open before another call can
// change it.
void Check(std::FILE* file, const std::string& what) {
    if (file == nullptr) throw std::runtime_error(what + " (" + std::strerror(errno) + ")");
}

} // namespace

// Mode "w+" empties an existing file and allows reading back. The header is flushed at once, so
// the file has it even before the first frame ends.
Recorder::Recorder(const std::filesystem::path& file, const RecordingHeader& header)
    : file_(file), out_(std::fopen(file.c_str(), "w+")) {
    Check(out_.get(), "--record: cannot write " + file.string());
    Write(FormatHeader(header));
    std::fflush(out_.get());
}

// The temporary file has no name to clean up; the system removes it when it is closed.
Recorder::Recorder(const RecordingHeader& header) : out_(std::tmpfile()) {
    Check(out_.get(), "cannot make a temporary file for the recording");
    Write(FormatHeader(header));
}

// The event's fields change meaning with its kind: `finger` holds the pad's number for pad events,
// and `value` may be a tilt, a stick position, a switch or an index into the name tables.
void Recorder::Heard(const engine::InputEvent& e) {
    switch (e.kind) {
    case Kind::PointerDown:
        return Point("mouse down", e.point);
    case Kind::PointerMove:
        return Point("mouse move", e.point);
    case Kind::PointerUp:
        return Line("mouse up");
    case Kind::FingerDown:
        return Finger("touch down", e.finger, &e.point);
    case Kind::FingerMove:
        return Finger("touch move", e.finger, &e.point);
    case Kind::FingerUp:
        return Finger("touch up", e.finger, nullptr);
    case Kind::FingerCancel:
        return Finger("touch cancel", e.finger, nullptr);
    case Kind::KeyDown:
        return Line("key down", KeyName(e.key));
    case Kind::KeyUp:
        return Line("key up", KeyName(e.key));
    case Kind::Tilt: {
        LineText text(line_.begin(), line_.end());
        text << "tilt " << e.value << "\n";
        return Write({line_.data(), text.End()});
    }
    case Kind::Text: {
        if (e.text.size() > kLargestText) {
            // Room for four characters a byte and two more; the string is then cut to the length
            // EscapeText returns.
            std::string escaped(e.text.size() * 4 + 2, '\0');
            escaped.resize(EscapeText(e.text, escaped.data()));
            return Line("text", escaped);
        }
        std::array<char, kLargestText * 4 + 2> escaped{};
        return Line("text", {escaped.data(), EscapeText(e.text, escaped.data())});
    }
    case Kind::Backspace:
        return Line("key down backspace");
    case Kind::ScreenSize: {
        LineText text(line_.begin(), line_.end());
        text << "screen " << e.point.x << " " << e.point.y << "\n";
        return Write({line_.data(), text.End()});
    }
    case Kind::TouchScreen:
        return Line("touchscreen", e.value > 0 ? "on" : "off");
    case Kind::Escape:
        return Line("key down escape");
    case Kind::FocusLost:
        return Line("focus lost");
    case Kind::FocusMove:
        // at() throws on a value outside the table instead of reading past it.
        return Line("focus move", kFocusMoves.at(static_cast<std::size_t>(e.value)));
    case Kind::Submit:
        return Line("submit");
    case Kind::PadDown:
    case Kind::PadUp: {
        LineText text(line_.begin(), line_.end());
        text << (e.kind == Kind::PadDown ? "pad down " : "pad up ") << e.finger << " "
             << kPadButtons.at(static_cast<std::size_t>(e.value)) << "\n";
        return Write({line_.data(), text.End()});
    }
    case Kind::PadStick: {
        LineText text(line_.begin(), line_.end());
        text << "pad stick " << e.finger << " " << e.value << "\n";
        return Write({line_.data(), text.End()});
    }
    case Kind::PadRemoved:
        return Finger("pad removed", e.finger, nullptr);
    }
}

void Recorder::Command(std::string_view line) {
    Line(line);
}

// Called after the frame's events, so their lines stand before the frame line that ends them. A
// fixed step needs no duration; any other is written with its own.
void Recorder::EndFrame(const FrameStep& step) {
    if (step.fixed) {
        Write("frame\n");
    } else {
        // Whole microseconds, written as seconds with six decimals.
        constexpr std::int64_t kMicros = 1'000'000;
        std::array<char, 8> fraction{};
        const std::int64_t part = step.micros % kMicros;
        // Fills the six digits from the right, which keeps the leading zeros: 16667 microseconds
        // become "016667", and the line reads "frame 0.016667".
        for (int i = 5, rest = static_cast<int>(part); i >= 0; --i, rest /= 10)
            fraction[static_cast<std::size_t>(i)] = static_cast<char>('0' + rest % 10);
        LineText text(line_.begin(), line_.end());
        text << "frame " << step.micros / kMicros << "." << std::string_view(fraction.data(), 6) << "\n";
        Write({line_.data(), text.End()});
    }
    // After each frame the file holds everything so far, even if the program then dies. The flush
    // also brings out write errors, which is why the test comes after it.
    std::fflush(out_.get());
    // The stream's error flag stays set, so failed_ keeps the message from being logged again
    // every frame.
    if (!failed_ && std::ferror(out_.get()) != 0) {
        failed_ = true;
        engine::Log("record: cannot write " + file_.string() +
                    " (a full disk?): the recording misses frames from here");
    }
}

// The text must be a single line, since only its start gets the "#".
void Recorder::Comment(std::string_view text) {
    Write("# ");
    Write(text);
    Write("\n");
    std::fflush(out_.get());
}

std::string Recorder::Contents() {
    // Buffered text has to reach the file before the stream turns from writing to reading.
    std::fflush(out_.get());
    std::string text;
    std::rewind(out_.get());
    std::array<char, 65536> chunk{};
    for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), out_.get())) > 0;)
        text.append(chunk.data(), n);
    // C requires a seek between reading and writing on one stream; going to the end also makes the
    // next line append.
    std::fseek(out_.get(), 0, SEEK_END);
    return text;
}

// The stream still owns the descriptor, so the caller must not close it. Text not yet flushed
// cannot be seen through it.
int Recorder::Descriptor() const {
    return fileno(out_.get());
}

// The result is not looked at here: a failure stays marked on the stream until EndFrame tests it.
void Recorder::Write(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), out_.get());
}

void Recorder::Line(std::string_view command, std::string_view rest) {
    Write(command);
    if (!rest.empty()) {
        Write(" ");
        Write(rest);
    }
    Write("\n");
}

void Recorder::Point(std::string_view command, engine::Vec2 point) {
    LineText text(line_.begin(), line_.end());
    text << command << " " << point.x << " " << point.y << "\n";
    Write({line_.data(), text.End()});
}

// A null point leaves the coordinates out: "touch up 5" against "touch down 5 10 20".
void Recorder::Finger(std::string_view command, int finger, const engine::Vec2* point) {
    LineText text(line_.begin(), line_.end());
    text << command << " " << finger;
    if (point != nullptr) text << " " << point->x << " " << point->y;
    text << "\n";
    Write({line_.data(), text.End()});
}

} // namespace app
