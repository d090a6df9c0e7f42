#pragma once

#include "engine/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// An axis-aligned rectangle: min corner and size, y up.
struct Rect {
    Vec2 min;
    Vec2 size;

    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

// Which elements a layout pass reaches: all of them, or only those shown (a hidden element keeps its
// last rectangle, and the pass skips its subtree, which is most of the interface during a run).
enum class LayoutScope { All, Shown };

// Places an interface element inside its parent's rectangle, in reference units (1080 x 1920 scaled to the
// screen), y up. The anchors pick a box in the parent (fractions of its size); the pivot is the element's own
// origin; anchoredPosition moves the pivot from its anchor point; sizeDelta is the size beyond the anchor
// box. Scale and rotation come from the object's transform, about the pivot.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // Stretches the element over its whole parent.
    void StretchToParent();
    // Anchors at one point of the parent (both anchors and the pivot there) with a fixed size.
    void AnchorAt(Vec2 anchor, Vec2 position, Vec2 size);

    // Recomputes this element and everything below it (in scope) from the parent's local rectangle.
    void Layout(const Rect& parentLocalRect, LayoutScope scope = LayoutScope::All);
    // The rectangle relative to the pivot, as of the last layout.
    const Rect& LocalRect() const { return rect_; }
    Vec2 Size() const { return rect_.size; }

    // Canvas space (the space of the canvas root's transform) to this element's local space and back.
    Vec2 CanvasToLocal(Vec2 canvasPoint) const;
    Vec2 LocalToCanvas(Vec2 localPoint) const;
    bool ContainsCanvasPoint(Vec2 canvasPoint) const { return rect_.Contains(CanvasToLocal(canvasPoint)); }

    // For the canvas root, whose rectangle is the whole canvas.
    void SetRootRect(const Rect& localRect) { rect_ = localRect; }

private:
    Rect rect_;
};

} // namespace engine
