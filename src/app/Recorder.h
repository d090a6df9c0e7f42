#pragma once

#include "app/Recording.h"
#include "engine/input/InputCollector.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace app {

// Writes a recording (app/Recording.h) as the session runs: the header at once, then each input call as the
// collector hears it and each frame's line, flushed at every frame, so a crash or a kill leaves every frame
// before it. Nothing is allocated once the header is written (a typed text of more than a kilobyte in one
// frame aside).
class Recorder final : public engine::InputListener {
public:
    // Writes into this file, made anew; throws std::runtime_error when it cannot be made. A write that fails
    // later is logged once.
    Recorder(const std::filesystem::path& file, const RecordingHeader& header);
    // Writes into an unnamed temporary file, read back by Contents().
    explicit Recorder(const RecordingHeader& header);
    ~Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void Heard(const engine::InputEvent& event) override;
    // A line of the recording's own: "quit" (the frame ends the session) or "close" (the window closed).
    void Command(std::string_view line);
    // Ends the frame with its step, and writes out everything so far.
    void EndFrame(const FrameStep& step);
    // A "# text" line at the end, telling how the session ended.
    void Comment(std::string_view text);

    // Everything written so far.
    std::string Contents();
    const std::filesystem::path& File() const { return file_; }
    // The file's descriptor, for a last line written from a signal handler; -1 without a file.
    int Descriptor() const;

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    void Write(std::string_view text);
    void Line(std::string_view command, std::string_view rest = {});
    void Point(std::string_view command, engine::Vec2 point);
    void Finger(std::string_view command, int finger, const engine::Vec2* point);

    std::filesystem::path file_;
    std::unique_ptr<std::FILE, Closer> out_;
    std::array<char, 128> line_{}; // one line is put together here
    bool failed_ = false;          // a write failed, and the log said so
};

} // namespace app
