#pragma once

#include "engine/Math.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

class Graphic;

// The root of an interface tree. Its elements are laid out in reference units: the reference screen
// (1080 x 1920) is scaled to fit inside the real one, and the canvas grows along the longer side.
class Canvas : public Component {
public:
    static constexpr Vec2 kReferenceSize{1080, 1920};

    int sortingOrder = 0;

    float ScaleFactor() const;
    Vec2 Size() const;
    Vec2 ScreenToCanvas(Vec2 screenPixels) const;
    // The whole canvas as a rectangle of its root's local space (centred on the root).
    Rect RootRect() const;

    void UpdateLayout(LayoutScope scope = LayoutScope::All);
    void Draw(RenderBackend& backend);

    // The active canvases of the scene's roots in drawing order: by sortingOrder, ties in tree order.
    // Fills `out`, so a caller that keeps it allocates nothing frame after frame.
    static void InDrawOrder(const Scene& scene, std::vector<Canvas*>& out);
    // Lays out what Draw would show, drawn or not: hit tests in the next frame's physics steps (before the
    // event system lays out again) then see the same rectangles headless as in a window.
    static void LayOutShown(const Scene& scene, std::vector<Canvas*>& scratch);
};

// Maps laid-out elements to the screen.
struct UIView {
    RenderBackend& backend;
    float scale;        // pixels per reference unit
    float screenHeight; // pixels

    PixelRect ToPixels(const RectTransform& rt) const;
};

// Draws this element's subtree only inside its own rectangle (as a scroll view's viewport wants).
class RectMask : public Component {};

// A drawn interface element: an image or a label. Drawn in tree order, so later siblings lie on top.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true; // takes pointer presses, and so blocks what lies below it

    virtual void DrawUI(const UIView& view) const = 0;
    const RectTransform* Rect() const { return GetComponent<RectTransform>(); }

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

} // namespace engine
