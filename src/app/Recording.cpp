/*
 * Turns a session's header into text lines and back, escapes typed text so that it fits on one
 * line, and boils a store down to a short digest. FormatHeader writes a field's word, a space and
 * its value; ReadHeaderLine splits at that first space and picks the field by the word. It takes
 * one line per call and keeps nothing but the header it fills, so fields may come in another order
 * and a repeated one replaces the earlier value. The config folder goes out through EscapeText and
 * comes back through UnescapeText.
 */
#include "app/Recording.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace app {
namespace {

constexpr double kMicrosPerSecond = 1e6;

// Only the first space splits, so later spaces stay in the rest. Without a space the whole line is
// the word, since substr takes npos as "to the end".
std::string_view FirstWord(std::string_view line, std::string_view& rest) {
    const std::size_t end = line.find(' ');
    rest = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
    return line.substr(0, end);
}

// The whole text must be the number: "12px" is refused although 12 parses, and so are an empty
// text and a value too large for T.
template <class T> T Number(std::string_view text, const char* what) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(std::string("bad ") + what + " '" + std::string(text) + "'");
    return value;
}

std::string Quoted(std::string_view text) {
    // Room for the worst case, four characters a byte and the two quotes. "a#" reserves 10,
    // EscapeText writes 7, and the resize cuts the string to those.
    std::string out(text.size() * 4 + 2, '\0');
    out.resize(EscapeText(text, out.data()));
    return out;
}

std::string Unquoted(std::string_view text, const char* what) {
    // The length is tested first: front() needs a character, and a lone quote would otherwise pass
    // as both the opening and the closing one.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        throw std::invalid_argument(std::string(what) + " must be in double quotes");
    std::optional<std::string> bytes = UnescapeText(text.substr(1, text.size() - 2));
    if (!bytes) throw std::invalid_argument(std::string("broken escape in the ") + what);
    return *bytes;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

float FrameStep::Seconds() const {
    return fixed ? kFixedFrame : static_cast<float>(static_cast<double>(micros) / kMicrosPerSecond);
}

std::string FormatHeader(const RecordingHeader& h) {
    std::string text = std::string(kRecordingMarker) + " " + std::to_string(kRecordingFormat) + "\n";
    text += "version " + h.version + "\n";
    text += "seed " + std::to_string(h.seed) + "\n";
    text += "size " + std::to_string(h.width) + "x" + std::to_string(h.height) + "\n";
    text += "mode " + h.mode + "\n";
    text += "clock " + engine::FormatDateTime(h.clock) + "\n";
    // Quoted because the recording's reader cuts a line at '#' and trims its end, which would
    // damage a folder name holding either.
    text += "config " + Quoted(h.config) + "\n";
    text += "store " + h.store + "\n";
    if (h.autoplay) text += "autoplay\n";
    text += h.window ? "window\n" : "headless\n";
    std::array<char, 40> loading{};
    // Whole-number arithmetic keeps the exact microseconds, and %06 keeps the leading zeros of the
    // fraction: 1050000 becomes 1.050000, not 1.50000.
    std::snprintf(loading.data(), loading.size(), "loading %lld.%06lld\n",
                  static_cast<long long>(h.loadingMicros / 1'000'000),
                  static_cast<long long>(h.loadingMicros % 1'000'000));
    text += loading.data();
    return text;
}

bool ReadHeaderLine(std::string_view line, RecordingHeader& h) {
    std::string_view rest;
    const std::string_view field = FirstWord(line, rest);
    if (field == "version") {
        h.version = rest;
    } else if (field == "seed") {
        h.seed = Number<std::uint32_t>(rest, "seed");
    } else if (field == "size") {
        const std::size_t x = rest.find('x');
        if (x == std::string_view::npos) throw std::invalid_argument("size must be WxH");
        h.width = Number<int>(rest.substr(0, x), "width");
        h.height = Number<int>(rest.substr(x + 1), "height");
    } else if (field == "mode") {
        if (rest != "sliding" && rest != "tilt" && rest != "keys")
            throw std::invalid_argument("mode must be sliding, tilt or keys, not '" + std::string(rest) +
                                        "'");
        h.mode = rest;
    } else if (field == "clock") {
        const std::optional<engine::LocalDateTime> clock = engine::ParseDateTime(rest);
        if (!clock)
            throw std::invalid_argument("clock must be YYYY-MM-DD HH:MM:SS, not '" + std::string(rest) + "'");
        h.clock = *clock;
    } else if (field == "config") {
        h.config = Unquoted(rest, "config folder");
    } else if (field == "store") {
        h.store = rest;
    } else if (field == "autoplay" && rest.empty()) {
        // A flag stands alone on its line. With anything after it the line falls through to the
        // last branch and counts as no header field.
        h.autoplay = true;
    } else if (field == "loading") {
        const double seconds = Number<double>(rest, "loading time");
        // Written as a negated range so that "nan", which from_chars accepts, is refused too: its
        // comparisons are false.
        if (!(seconds >= 0 && seconds <= kLongestFrameSeconds))
            throw std::invalid_argument("loading time must be seconds from 0 to 3600");
        h.loadingMicros = std::llround(seconds * kMicrosPerSecond);
    } else if ((field == "window" || field == "headless") && rest.empty()) {
        h.window = field == "window";
    } else {
        return false;
    }
    return true;
}

std::string StoreDigest(const engine::KeyValueStore::Entries& entries) {
    // FNV-1a over each key and its value, with the value's type: the same rows give the same digest anywhere.
    constexpr std::uint64_t kOffset = 14695981039346656037ull;
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash = kOffset;
    const auto add = [&hash](std::string_view bytes) {
        for (const char c : bytes) {
            // Plain char may be signed, and a byte from 0x80 up would then spread its sign over
            // the high bits and change the digest between platforms.
            hash ^= static_cast<unsigned char>(c);
            hash *= kPrime;
        }
        hash ^= 0xff; // ends each field, so "ab" + "c" differs from "a" + "bc"
        hash *= kPrime;
    };
    for (const auto& [key, value] : entries) {
        add(key);
        if (const int* number = std::get_if<int>(&value)) {
            // The leading letter keeps the number 5 ("i5") apart from the text "5" ("t5").
            add("i" + std::to_string(*number));
        } else {
            add("t" + std::get<std::string>(value));
        }
    }
    std::array<char, 17> text{};
    std::snprintf(text.data(), text.size(), "%016llx", static_cast<unsigned long long>(hash));
    return text.data();
}

// ReadHeaderLine accepts just these three names, so a new one has to be added there as well.
std::string ModeName(int operationMode) {
    constexpr int kTilt = 101;
    constexpr int kKeys = 111;
    if (operationMode == kTilt) return "tilt";
    if (operationMode == kKeys) return "keys";
    return "sliding";
}

std::size_t EscapeText(std::string_view text, char* out) {
    constexpr std::string_view kHex = "0123456789abcdef";
    char* at = out;
    *at++ = '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass unchanged, so UTF-8 letters stay readable; '#' becomes \x23 and
        // a newline \x0a.
        if (byte < 0x20 || byte == 0x7f || c == '\\' || c == '"' || c == '#') {
            *at++ = '\\';
            *at++ = 'x';
            *at++ = kHex[byte >> 4];
            *at++ = kHex[byte & 0xf];
        } else {
            *at++ = c;
        }
    }
    *at++ = '"';
    return static_cast<std::size_t>(at - out);
}

std::optional<std::string> UnescapeText(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        // An escape needs three more characters after the backslash, so i + 3 must still be a
        // valid index.
        if (i + 3 >= text.size() || text[i + 1] != 'x') return std::nullopt;
        const int high = HexDigit(text[i + 2]);
        const int low = HexDigit(text[i + 3]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
        // Skips the 'x' and both digits; the loop's own step moves past the backslash.
        i += 3;
    }
    return bytes;
}

} // namespace app
