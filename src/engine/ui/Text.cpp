/*
 * Draws a label in its rectangle and, when asked, finds a smaller pixel size at which it fits.
 * DrawUI turns the font size into pixels, takes the fitted size from its cache or from
 * FitPixelSize, and hands the result to the backend.
 */
#include "engine/ui/Text.h"

#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

float FitPixelSize(RenderBackend& backend, const std::string& text, float pixelSize, Vec2 box) {
    const auto fits = [&](float size) {
        const Vec2 measured = backend.MeasureText(text, size);
        return measured.x <= box.x && measured.y <= box.y;
    };
    // A size that fits is returned as it is, fractions included; only shrinking goes to whole
    // sizes.
    if (fits(pixelSize)) return pixelSize;
    if (box.x <= 0 || box.y <= 0) return 1;
    // Glyphs do not scale exactly with the size: start from the proportional guess and step down.
    const Vec2 measured = backend.MeasureText(text, pixelSize);
    // The tighter side decides. Text of 200 by 40 at size 30.5 in a box of 150 by 40 shrinks by
    // 0.75, and 22.875 is floored to 22.
    const float shrink = std::min(measured.x > box.x ? box.x / measured.x : 1.0f,
                                  measured.y > box.y ? box.y / measured.y : 1.0f);
    float size = std::floor(pixelSize * shrink);
    while (size > 1 && !fits(size))
        --size;
    return std::max(size, 1.0f);
}

void Text::DrawUI(const UIView& view) const {
    if (text.empty() || color.a <= 0) return;
    // The absolute value keeps a vertically mirrored label from getting a negative size.
    float pixelSize = fontSize * view.scale * std::abs(transform().LossyScale().y);
    if (pixelSize < 1) return;
    const PixelRect box = view.ToPixels(*Rect());
    if (shrinkToFit) {
        const Vec2 boxSize{box.w, box.h};
        // These three are all that the fit depends on here; a new colour or alignment does not
        // measure again.
        if (fit_.text != text || fit_.pixelSize != pixelSize || !(fit_.box == boxSize))
            fit_ = {text, pixelSize, boxSize, FitPixelSize(view.backend, text, pixelSize, boxSize)};
        pixelSize = fit_.fitted;
    }
    view.backend.DrawText(text, pixelSize, box, transform().Rotation(), alignment, color);
}

} // namespace engine
