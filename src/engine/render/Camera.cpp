/*
 * Converts points between world, viewport and screen space around the camera's transform, and
 * keeps one camera as the main one. Both directions use the same half-extents, so they undo each
 * other.
 */
#include "engine/render/Camera.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
Ref<Camera> gMain;
}

Camera* Camera::Main() {
    return gMain.Get();
}

void Camera::Awake() {
    // The first camera to awake stays main; a later one takes over only if it awakes once this
    // reference is empty.
    if (!gMain) gMain = gameObject().RefTo<Camera>();
}

void Camera::OnDestroy() {
    if (gMain.Get() == this) gMain.Reset();
}

Vec2 Camera::ScreenSize() const {
    return scene().input.screenSize;
}

float Camera::HalfWidth() const {
    const Vec2 screen = ScreenSize();
    // At 1080 by 1920 a half-height of 12 gives 12 * 1080 / 1920 = 6.75. A screen without height
    // counts as square, which avoids dividing by zero.
    return screen.y > 0 ? orthographicSize * screen.x / screen.y : orthographicSize;
}

float Camera::PixelsPerUnit() const {
    return ScreenSize().y / (2 * orthographicSize);
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const Vec3 centre = transform().Position();
    return {centre.x + (viewport.x - 0.5f) * 2 * HalfWidth(),
            centre.y + (viewport.y - 0.5f) * 2 * HalfHeight(), viewport.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec2 size = ScreenSize();
    return ViewportToWorldPoint({screen.x / size.x, screen.y / size.y, screen.z});
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 centre = transform().Position();
    const Vec2 size = ScreenSize();
    return {((world.x - centre.x) / (2 * HalfWidth()) + 0.5f) * size.x,
            ((world.y - centre.y) / (2 * HalfHeight()) + 0.5f) * size.y, world.z};
}

} // namespace engine
