#pragma once

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <optional>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class PointerHandler;
class RectTransform;

// Routes the primary pointer to the interface. One per scene, created first so that it updates before the
// components that ask whether the pointer is over the interface. Works while the time scale is 0.
class EventSystem : public Component {
public:
    // Pointer travel, in reference units, before a press becomes a drag.
    static constexpr float kDragThreshold = 10;

    EventSystem() = default;
    EventSystem(const EventSystem&) = delete;

    // The enabled event system of the running scene, or null.
    static EventSystem* Current();

    // True when a raycast-target graphic lies under the pointer, or a press that began on one is still held.
    bool IsPointerOverUI() const;
    // The topmost raycast-target graphic under a point in screen pixels (origin at the bottom left).
    Graphic* RaycastAt(Vec2 screenPixels) const;
    // The handler a press at that point would go to, or null.
    PointerHandler* PressHandlerAt(Vec2 screenPixels) const;

    // The handler holding the focus (a text field). Giving it to another takes it from the old one.
    PointerHandler* Selected() const { return selected_.Get(); }
    void SetSelected(PointerHandler* handler);

    // Where a tap on the element's centre lands, in screen pixels; none when it is not on an active canvas.
    static std::optional<Vec2> ScreenCentreOf(const RectTransform& rect);

    // The control the keys and pads reach: Tab, the arrows and the d-pad move it, Enter or A presses it,
    // Escape or B presses the topmost close button. Its ring shows once a key or pad moved it, until the
    // next press of a pointer or finger.
    PointerHandler* Focused() const { return focused_.Get(); }
    bool ShowsFocus() const { return showFocus_ && Focused() != nullptr && IsReachable(*Focused()); }
    // Active, focusable, and what a tap on its centre would press (no window covers it).
    bool IsReachable(const PointerHandler& handler) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::vector<Canvas*> canvases_;                // kept between frames so laying out allocates nothing
    mutable std::vector<Canvas*> raycastCanvases_; // the same for hit tests, made while canvases_ is in use
    struct Press {
        bool active = false;
        bool onUI = false;          // began on a raycast-target graphic
        Ref<PointerHandler> target; // gets up and click; cleared when a drag takes the press over
        Ref<PointerHandler> dragTarget;
        bool dragging = false;
        Vec2 start;
        Vec2 last;
    };

    void BeginPress(Vec2 canvasPoint);
    void TrackDrag(Vec2 canvasPoint);
    void StartDrag(PointerHandler& dragTarget, Vec2 canvasPoint);
    void EndPress(Vec2 canvasPoint, bool allowClick);
    void FollowKeysAndPads(const InputState& in);
    void MoveFocus(FocusMove move);
    // The reachable focusable controls in drawing order.
    const std::vector<PointerHandler*>& Focusables() const;
    void PressFocused(PointerHandler& handler);

    Press press_;
    Ref<PointerHandler> selected_;
    Ref<PointerHandler> focused_;
    bool showFocus_ = false;
    mutable std::vector<PointerHandler*> focusables_;
};

} // namespace engine
