/*
 * Draws a sprite sized by its transform's scale, skipping empty names and invisible colours.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/scene/Transform.h"

namespace engine {

void SpriteRenderer::Draw(const WorldView& view) const {
    if (sprite.empty() || color.a <= 0) return;
    const Vec3 scale = transform().LossyScale();
    // The size stays positive; a negative scale is passed on as a flip.
    const Vec2 drawn{size.x * std::abs(scale.x), size.y * std::abs(scale.y)};
    view.backend.DrawSprite(sprite, view.ToPixels(transform().Position().xy(), drawn), transform().Rotation(),
                            scale.x < 0, scale.y < 0, color);
}

} // namespace engine
