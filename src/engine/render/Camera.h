#pragma once

#include "engine/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// Orthographic camera looking down the view axis; the view's half-height is fixed, its half-width follows
// the screen's aspect. Screen points are pixels with the origin at the bottom left.
class Camera : public Component {
public:
    static Camera* Main();

    float orthographicSize = 12; // half-height of the view in world units
    Color backgroundColor{0.53f, 0.81f, 0.98f, 1};

    void Awake() override;
    void OnDestroy() override;

    float HalfHeight() const { return orthographicSize; }
    float HalfWidth() const;
    Vec2 ScreenSize() const;

    // Viewport (0,0) is the bottom left of the view, (1,1) the top right; z is kept.
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // World units to pixels.
    float PixelsPerUnit() const;
};

} // namespace engine
