/*
 * Stretches one sprite over the full screen in pixels, whatever the camera's position; an empty
 * name draws nothing.
 */
#include "engine/render/Background.h"

#include "engine/render/Camera.h"

namespace engine {

void Background::Draw(const WorldView& view) const {
    if (sprite.empty()) return;
    const Vec2 screen = view.camera.ScreenSize();
    view.backend.DrawSprite(sprite, {0, 0, screen.x, screen.y}, 0, false, false, color);
}

} // namespace engine
