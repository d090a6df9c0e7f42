#pragma once

#include "engine/Math.h"

#include <string>

namespace engine {

// A rectangle in screen pixels, origin at the top left, y down (as windows and images count).
struct PixelRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

enum class TextAlign { Left, Center, Right };

// Everything the engine draws goes through this; the platform layer implements it with SDL.
// Sprites are named after their file in assets/sprites without the extension ("hero_fox").
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual Vec2 OutputSize() const = 0;
    virtual void Clear(Color color) = 0;
    // Stretches the sprite over dst, turned by rotationDegrees (counter-clockwise on screen) about dst's
    // centre.
    virtual void DrawSprite(const std::string& sprite, const PixelRect& dst, float rotationDegrees,
                            bool flipX, bool flipY, Color tint) = 0;
    virtual void FillRect(const PixelRect& dst, float rotationDegrees, Color color) = 0;
    // Draws UTF-8 text inside box, wrapped at its width, vertically centred.
    virtual void DrawText(const std::string& text, float pixelSize, const PixelRect& box,
                          float rotationDegrees, TextAlign align, Color color) = 0;
    // The size in pixels of the text as DrawText would draw it unwrapped: its widest line, and its lines
    // (broken only at '\n') one below the other.
    virtual Vec2 MeasureText(const std::string& text, float pixelSize) = 0;
    // Limits drawing to the intersection of rect with the current limit, until the matching PopClip.
    virtual void PushClip(const PixelRect& rect) = 0;
    virtual void PopClip() = 0;
    virtual void Present() = 0;
};

} // namespace engine
