#pragma once

#include "engine/render/RenderBackend.h"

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
    };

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
    void DrawText(const std::string& text, float, const PixelRect& box, float rotation, TextAlign,
                  Color color) override {
        calls.push_back({Call::Kind::Text, text, box, rotation, false, color});
    }
    void PushClip(const PixelRect&) override { ++clipDepth; }
    void PopClip() override { --clipDepth; }
    void Present() override {}

    std::vector<Call> calls;
    int clipDepth = 0;

private:
    Vec2 size_;
};

} // namespace engine
