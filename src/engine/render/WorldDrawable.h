#pragma once

#include "engine/render/RenderBackend.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;

// Maps world space to the screen for drawables.
struct WorldView {
    const Camera& camera;
    RenderBackend& backend;

    // The pixel rectangle of a world-space box centred on centre.
    PixelRect ToPixels(Vec2 centre, Vec2 worldSize) const;
};

// A component drawn in the world pass, lowest sortingOrder first, tree order within one order.
class WorldDrawable : public Component {
public:
    int sortingOrder = 0;
    // Drawn in a second world pass after the interface, for an effect that bursts over a window.
    bool aboveInterface = false;
    virtual void Draw(const WorldView& view) const = 0;

protected:
    WorldDrawable() = default;
    WorldDrawable(const WorldDrawable&) = default;
};

} // namespace engine
