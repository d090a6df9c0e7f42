#pragma once

#include "engine/LocalTime.h"
#include "engine/store/KeyValueStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// A recording is a script that starts with its marker line and a header, then holds, frame by frame, every
// input call the game got ("touch down 0 120 480", "mouse up", "key down left", ...) followed by the frame's
// "frame" line. Replayed with --script, it gives the game the same input at the same frames with the same
// steps, seed and clock.
inline constexpr std::string_view kRecordingMarker = "skyhop-recording";
// The layout of the lines; a later game reads every earlier one.
inline constexpr int kRecordingFormat = 1;

// How long a frame was. Headless frames take the fixed step; a window's the real time, in microseconds.
struct FrameStep {
    bool fixed = true;
    std::int64_t micros = 0;

    float Seconds() const;
    friend bool operator==(const FrameStep&, const FrameStep&) = default;
};

// The fixed step of a headless frame.
inline constexpr float kFixedFrame = 1.0f / 60.0f;
// The longest step a recording's frame line may give: longer ones are a slip (a frame is capped anyway).
inline constexpr double kLongestFrameSeconds = 3600;

// The session as it began.
struct RecordingHeader {
    std::string version;    // the game's, SKYHOP_VERSION
    std::uint32_t seed = 1; // the seed every draw started from
    int width = 0;          // the screen in pixels
    int height = 0;
    std::string mode;               // the control mode at launch: "sliding", "tilt" or "keys"
    engine::LocalDateTime clock{};  // the local clock at launch
    std::string config;             // the set-up folder read ("" for the shipped one)
    std::string store;              // StoreDigest of the store it started from
    bool autoplay = false;          // the demo player steered (it is not recorded: it plays again)
    bool window = false;            // played in a window (its frames took real time)
    std::int64_t loadingMicros = 0; // a window's time from launch to its first frame, which its clock counts

    friend bool operator==(const RecordingHeader&, const RecordingHeader&) = default;
};

// The header's lines, the marker first, each ending in a newline.
std::string FormatHeader(const RecordingHeader& header);
// Reads one header line (without the marker) into the header; false when its first word is no header field.
// Throws std::invalid_argument naming the problem when the field's value cannot be read.
bool ReadHeaderLine(std::string_view line, RecordingHeader& header);

// A short digest of every stored key and value: two stores that give the same digest start the same game.
std::string StoreDigest(const engine::KeyValueStore::Entries& entries);
// The stored control mode's name: 101 tilt, 111 keys, anything else sliding (the default).
std::string ModeName(int operationMode);

// Typed text as a recording writes it: in double quotes, with backslash, quote, '#' and control bytes as
// \xNN, so the line reads back as the very bytes typed. Writes into `out`, which must hold 4 bytes per input
// byte and 2 more; returns the length written.
std::size_t EscapeText(std::string_view text, char* out);
// The bytes of an escaped text (quotes already removed); nullopt when an escape is broken.
std::optional<std::string> UnescapeText(std::string_view text);

} // namespace app
