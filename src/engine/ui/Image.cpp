/*
 * Draws the element's rectangle in pixels; ToPixels drops the sign of the scale, so a sprite's
 * mirroring is passed on as flip flags.
 */
#include "engine/ui/Image.h"

#include "engine/scene/Transform.h"

namespace engine {

void Image::DrawUI(const UIView& view) const {
    if (color.a <= 0) return;
    // DrawTree skips graphics without a RectTransform, so Rect() is not null here.
    const RectTransform& rt = *Rect();
    const PixelRect dst = view.ToPixels(rt);
    const float rotation = transform().Rotation();
    if (sprite.empty()) {
        view.backend.FillRect(dst, rotation, color);
        return;
    }
    const Vec3 lossy = transform().LossyScale();
    view.backend.DrawSprite(sprite, dst, rotation, lossy.x < 0, lossy.y < 0, color);
}

} // namespace engine
