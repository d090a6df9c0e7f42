#pragma once

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// A widget that takes the primary pointer from the EventSystem. A press goes to the nearest handler at or
// above the element hit; a drag goes to the nearest one that handles drags. Points are in canvas space.
class PointerHandler : public Component {
public:
    virtual void OnPointerDown(Vec2 /*canvasPoint*/) {}
    // The press ended: the pointer was released, or a drag took the press over.
    virtual void OnPointerUp(Vec2 /*canvasPoint*/) {}
    // Released over the handler it was pressed on, with no drag in between.
    virtual void OnPointerClick() {}

    virtual bool HandlesDrag() const { return false; }
    // A slider follows the pointer at once; a scroll view waits for a small travel, so taps still click.
    virtual bool UsesDragThreshold() const { return true; }
    virtual void OnBeginDrag(Vec2 /*canvasPoint*/) {}
    virtual void OnDrag(Vec2 /*canvasPoint*/) {}
    virtual void OnEndDrag(Vec2 /*canvasPoint*/) {}

    // The EventSystem took the focus away (a press began elsewhere).
    virtual void OnDeselect() {}

    // Whether the keys and pads may move the menu focus to it; Enter or a pad's A then presses it.
    virtual bool Focusable() const { return false; }
    // A step left or right while it has the menu focus; true when it used the step (a slider moves).
    virtual bool OnFocusStep(FocusMove /*move*/) { return false; }

protected:
    PointerHandler() = default;
    PointerHandler(const PointerHandler&) = default;
};

} // namespace engine
