/*
 * Records sprite, rectangle and text requests in a list instead of drawing them, and measures text
 * by arithmetic, without a font. Clear empties the list, so it holds what was asked since the last
 * Clear; presenting leaves it readable.
 */
#pragma once

#include "engine/render/RenderBackend.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

// Draws nothing and remembers what it was asked to draw, for tests and runs without a window.
class NullRenderBackend : public RenderBackend {
public:
    struct Call {
        enum class Kind { Sprite, Rect, Text } kind;
        std::string what; // sprite name or text
        PixelRect dst;
        float rotation = 0;
        bool flipX = false;
        Color color;
        float pixelSize = 0; // of text
    };

    // Near DejaVu Sans' digits: each character about 0.64 of the size wide, lines 1.17 of it high.
    static constexpr float kCharWidth = 0.64f;
    static constexpr float kLineHeight = 1.17f;

    explicit NullRenderBackend(Vec2 size = {1080, 1920}) : size_(size) {}

    Vec2 OutputSize() const override { return size_; }
    void Clear(Color) override { calls.clear(); }
    void DrawSprite(const std::string& sprite, const PixelRect& dst, float rotation, bool flipX, bool,
                    Color tint) override {
        calls.push_back({Call::Kind::Sprite, sprite, dst, rotation, flipX, tint});
    }
    void FillRect(const PixelRect& dst, float rotation, Color color) override {
        calls.push_back({Call::Kind::Rect, {}, dst, rotation, false, color});
    }
    void DrawText(const std::string& text, float pixelSize, const PixelRect& box, float rotation, TextAlign,
                  Color color) override {
        calls.push_back({Call::Kind::Text, text, box, rotation, false, color, pixelSize});
    }
    // Counts the characters of each line, keeps the highest count and multiplies by the fixed
    // ratios. "ab\nc" at size 10 has a widest line of 2 and 2 lines: 12.8 wide, 23.4 high. Empty
    // text still counts as one line.
    Vec2 MeasureText(const std::string& text, float pixelSize) override {
        float widest = 0;
        float characters = 0;
        float lines = 1;
        for (const char c : text) {
            if (c == '\n') {
                ++lines;
                characters = 0;
            } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                // Bytes of the form 10xxxxxx continue a UTF-8 character, so skipping them counts a
                // two-byte letter once.
                widest = std::max(widest, ++characters);
            }
        }
        return {widest * kCharWidth * pixelSize, lines * kLineHeight * pixelSize};
    }
    void PushClip(const PixelRect&) override { ++clipDepth; }
    void PopClip() override { --clipDepth; }
    void Present() override {}

    std::vector<Call> calls;
    // Pushes minus pops so far; matched pairs bring it back to zero, and Clear leaves it alone.
    int clipDepth = 0;

private:
    Vec2 size_;
};

} // namespace engine
