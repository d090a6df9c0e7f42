/*
 * Collects raw mouse, finger, key, pad and text calls and turns them into one input snapshot per
 * frame. The calls change the stored state at once, and most of them are passed to the listener
 * first. Mouse and fingers are also merged into a single primary pointer, recomputed after each
 * change to either. What lasts one frame is cleared by BeginFrame, while held buttons, points,
 * tilt and stick positions carry over. A press and release within one frame are spread over two,
 * so that game code reading once per frame sees both.
 */
#include "engine/input/InputCollector.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A stick at rest reads a little off centre; below this it steers nothing.
constexpr float kStickDeadZone = 0.2f;

} // namespace

// Acts on the change from up to down alone. UpdatePrimary calls this on every pointer or finger
// move while held, and without the early return each move would show as a new press.
void InputCollector::Held::Press() {
    if (down) return;
    down = true;
    pressedThisFrame = true;
    releaseDeferred = false; // pressed again before the deferred release showed: one long press
}

// Press would ignore this because down is already set. No release is shown between the two
// presses.
void InputCollector::Held::PressAgain() {
    pressedThisFrame = true;
    releaseDeferred = false;
}

void InputCollector::Held::Release() {
    if (!down) return;
    down = false;
    // Released in the frame it was pressed: show the press now and the release next frame.
    if (pressedThisFrame)
        releaseDeferred = true;
    else
        releasedThisFrame = true;
}

// A release put off from the last frame shows now. For a tap within one frame, Reported() is thus
// true in the first frame and false in the second, where releasedThisFrame is set.
void InputCollector::Held::BeginFrame() {
    pressedThisFrame = false;
    releasedThisFrame = releaseDeferred;
    releaseDeferred = false;
}

void InputCollector::BeginFrame() {
    // Must come before the loop: it drops fingers whose end was already shown, while the loop
    // marks those that began and ended last frame. The other way round, these would vanish without
    // their end being seen.
    std::erase_if(fingers_, [](const Finger& f) { return f.endDue; });
    for (Finger& f : fingers_) {
        f.began = false;
        f.moved = false;
        f.delta = {};
        f.endDue = f.end.has_value(); // ended in the frame it began: its end shows now
    }
    primary_.BeginFrame();
    left_.BeginFrame();
    right_.BeginFrame();
    for (Pad& pad : pads_) {
        pad.left.BeginFrame();
        pad.right.BeginFrame();
    }
    focusMove_ = FocusMove::None;
    pause_ = false;
    typedText_.clear();
    backspaces_ = 0;
    escape_ = false;
    submit_ = false;
    focusLost_ = false;
}

void InputCollector::PointerDown(Vec2 point) {
    Tell({.kind = InputEvent::Kind::PointerDown, .point = point});
    // Must run before mouseDown_ is set: the mouse being up while the primary is down means that a
    // finger holds it. UpdatePrimary alone would move the point to the mouse but show no new
    // press.
    if (!mouseDown_ && primary_.down) primary_.PressAgain();
    mousePoint_ = point;
    mouseDown_ = true;
    UpdatePrimary();
}

void InputCollector::PointerMove(Vec2 point) {
    Tell({.kind = InputEvent::Kind::PointerMove, .point = point});
    mousePoint_ = point;
    // While the primary is held, UpdatePrimary chooses the point, so a mouse moving with its
    // button up cannot drag a pointer held by a finger.
    if (!primary_.down) primaryPoint_ = point; // hovering
    UpdatePrimary();
}

void InputCollector::PointerUp() {
    Tell({.kind = InputEvent::Kind::PointerUp});
    // If a finger is still down, the primary passes to it without a release and jumps to the
    // finger's point.
    mouseDown_ = false;
    UpdatePrimary();
}

int InputCollector::NewFinger(Vec2 point) {
    // An id whose end is still to be reported is not free either: the new finger would take that end over.
    int id = 0;
    // Takes the lowest free id: with 0 and 2 in the list, the new finger gets 1.
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
        ++id;
    Tell({.kind = InputEvent::Kind::FingerDown, .point = point, .finger = id});
    fingers_.push_back({.id = id, .point = point, .began = true});
    UpdatePrimary();
    return id;
}

void InputCollector::FingerMove(int id, Vec2 point) {
    Tell({.kind = InputEvent::Kind::FingerMove, .point = point, .finger = id});
    Finger* f = LiveFinger(id);
    // A move to the same point does not set moved, so a finger that has not moved this frame stays
    // Stationary.
    if (f == nullptr || f->point == point) return;
    // Adds up all moves of the frame: from x 10 to 14 and then to 11 gives a delta of 1.
    f->delta += point - f->point;
    f->point = point;
    f->moved = true;
    UpdatePrimary();
}

void InputCollector::FingerUp(int id) {
    Tell({.kind = InputEvent::Kind::FingerUp, .finger = id});
    EndFinger(id, TouchPhase::Ended);
}

void InputCollector::FingerCancel(int id) {
    Tell({.kind = InputEvent::Kind::FingerCancel, .finger = id});
    EndFinger(id, TouchPhase::Canceled);
}

bool InputCollector::HasFinger(int id) const {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const Finger& f) { return f.id == id && !f.end; });
}

void InputCollector::KeyDown(ArrowKey key) {
    Tell({.kind = InputEvent::Kind::KeyDown, .key = key});
    (key == ArrowKey::Left ? left_ : right_).Press();
}

void InputCollector::KeyUp(ArrowKey key) {
    Tell({.kind = InputEvent::Kind::KeyUp, .key = key});
    (key == ArrowKey::Left ? left_ : right_).Release();
}

void InputCollector::Tilt(float accelerationX) {
    Tell({.kind = InputEvent::Kind::Tilt, .value = accelerationX});
    accelerationX_ = accelerationX;
}

void InputCollector::TypeText(std::string_view text) {
    Tell({.kind = InputEvent::Kind::Text, .text = text});
    typedText_ += text;
}

void InputCollector::Backspace() {
    Tell({.kind = InputEvent::Kind::Backspace});
    ++backspaces_;
}

void InputCollector::SetScreenSize(Vec2 size) {
    if (size != screenSize_) Tell({.kind = InputEvent::Kind::ScreenSize, .point = size});
    screenSize_ = size;
}

void InputCollector::SetTouchScreen(bool present) {
    if (present != touchScreen_)
        Tell({.kind = InputEvent::Kind::TouchScreen, .value = present ? 1.0f : 0.0f});
    touchScreen_ = present;
}

void InputCollector::Escape() {
    Tell({.kind = InputEvent::Kind::Escape});
    escape_ = true;
}

void InputCollector::Submit() {
    Tell({.kind = InputEvent::Kind::Submit});
    submit_ = true;
}

void InputCollector::LoseFocus() {
    Tell({.kind = InputEvent::Kind::FocusLost});
    focusLost_ = true;
}

void InputCollector::MoveFocus(FocusMove move) {
    Tell({.kind = InputEvent::Kind::FocusMove, .value = static_cast<float>(move)});
    // One move is kept per frame; a later one, from a key or a pad, replaces it.
    focusMove_ = move;
}

// Adds the pad on first sight, so any button or stick call can introduce one. Adding may
// reallocate pads_, so the reference must not be kept across another call.
InputCollector::Pad& InputCollector::PadOf(int id) {
    const auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (it != pads_.end()) return *it;
    Pad& added = pads_.emplace_back();
    added.id = id;
    return added;
}

void InputCollector::PadButtonDown(int pad, PadButton button) {
    Tell({.kind = InputEvent::Kind::PadDown, .finger = pad, .value = static_cast<float>(button)});
    Pad& p = PadOf(pad);
    switch (button) {
    case PadButton::A:
        submit_ = true;
        break;
    case PadButton::B:
        escape_ = true;
        break;
    case PadButton::Start:
        pause_ = true;
        break;
    case PadButton::Up:
        focusMove_ = FocusMove::Up;
        break;
    case PadButton::Down:
        focusMove_ = FocusMove::Down;
        break;
    case PadButton::Left:
        // Left and Right act twice: a one-frame focus move and a held key that steers until
        // released. The other buttons set just a one-frame value, so PadButtonUp has nothing to
        // undo for them.
        focusMove_ = FocusMove::Left;
        p.left.Press();
        break;
    case PadButton::Right:
        focusMove_ = FocusMove::Right;
        p.right.Press();
        break;
    }
}

void InputCollector::PadButtonUp(int pad, PadButton button) {
    Tell({.kind = InputEvent::Kind::PadUp, .finger = pad, .value = static_cast<float>(button)});
    Pad& p = PadOf(pad);
    if (button == PadButton::Left) p.left.Release();
    if (button == PadButton::Right) p.right.Release();
}

void InputCollector::PadStick(int pad, float x) {
    Tell({.kind = InputEvent::Kind::PadStick, .finger = pad, .value = x});
    // std::clamp would let a NaN through, and it would then spread into the steering sum.
    PadOf(pad).stick = std::isnan(x) ? 0 : std::clamp(x, -1.0f, 1.0f);
}

void InputCollector::RemovePad(int pad) {
    const auto gone = std::remove_if(pads_.begin(), pads_.end(), [pad](const Pad& p) { return p.id == pad; });
    // An unknown pad is neither told to the listener nor treated as a focus loss.
    if (gone == pads_.end()) return;
    Tell({.kind = InputEvent::Kind::PadRemoved, .finger = pad});
    // Fill reads held buttons and sticks from this list, so erasing the pad lets go of them
    // without a release event.
    pads_.erase(gone, pads_.end());
    focusLost_ = true;
}

// Every pad steers; two pushed the same way steer no faster than one.
float InputCollector::PadSteer() const {
    float steer = 0;
    for (const Pad& pad : pads_) {
        // Measured from the edge of the dead zone and rescaled, so that steering grows from 0
        // without a jump and still reaches 1: a stick at -0.6 gives -(0.6 - 0.2) / 0.8 = -0.5.
        const float off = std::abs(pad.stick) - kStickDeadZone;
        if (off > 0) steer += std::copysign(off / (1 - kStickDeadZone), pad.stick);
    }
    return std::clamp(steer, -1.0f, 1.0f);
}

// Changes nothing in the collector, so a second call before the next event gives the same result.
void InputCollector::Fill(InputState& state) const {
    state.touches.clear();
    for (const Finger& f : fingers_)
        state.touches.push_back(ToTouch(f));
    state.pointerHeld = primary_.Reported();
    state.pointerPressed = primary_.pressedThisFrame;
    state.pointerReleased = primary_.releasedThisFrame;
    state.pointerPosition = FlipY(primaryPoint_);
    // Takes the side as a member pointer so that one search serves both left and right; one pad
    // holding it is enough.
    const auto heldOnAPad = [this](Held Pad::*side) {
        return std::any_of(pads_.begin(), pads_.end(), [side](const Pad& p) { return (p.*side).Reported(); });
    };
    state.leftKey = left_.Reported() || heldOnAPad(&Pad::left);
    state.rightKey = right_.Reported() || heldOnAPad(&Pad::right);
    state.accelerationX = accelerationX_;
    state.screenSize = screenSize_;
    state.typedText = typedText_;
    state.backspaces = backspaces_;
    state.escapePressed = escape_;
    state.submitPressed = submit_;
    state.focusLost = focusLost_;
    state.touchScreen = touchScreen_;
    state.padSteer = PadSteer();
    state.focusMove = focusMove_;
    state.pausePressed = pause_;
}

// Skips a finger that has ended but is still listed for reporting, so a late move or a second end
// cannot alter it.
InputCollector::Finger* InputCollector::LiveFinger(int id) {
    const auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                 [id](const Finger& f) { return f.id == id && !f.end; });
    return it != fingers_.end() ? &*it : nullptr;
}

// The first match is the earliest because new fingers are appended and erasing keeps the order.
const InputCollector::Finger* InputCollector::EarliestLiveFinger() const {
    const auto it = std::find_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.end; });
    return it != fingers_.end() ? &*it : nullptr;
}

void InputCollector::EndFinger(int id, TouchPhase phase) {
    Finger* f = LiveFinger(id);
    if (f == nullptr) return;
    f->end = phase;
    // A finger that began this frame shows Began now, and BeginFrame makes its end due in the
    // next. One that began earlier shows its end in this frame.
    f->endDue = !f->began;
    UpdatePrimary();
}

// The mouse button wins over fingers, and among these the earliest wins. When that finger lifts
// while another is down, the primary moves to the next one and stays pressed. With nothing down,
// primaryPoint_ keeps its last value, so the release is reported where the pointer was.
void InputCollector::UpdatePrimary() {
    const Finger* finger = EarliestLiveFinger();
    if (mouseDown_) {
        primaryPoint_ = mousePoint_;
        primary_.Press();
    } else if (finger != nullptr) {
        primaryPoint_ = finger->point;
        primary_.Press();
    } else {
        primary_.Release();
    }
}

// One phase is reported per frame, with Began before the end and the end before Moved. A finger
// that moved and then ended shows its end, with the move still in deltaPosition. endDue is set
// only when end has a value, so reading it here is valid.
Touch InputCollector::ToTouch(const Finger& f) const {
    TouchPhase phase = TouchPhase::Stationary;
    if (f.began)
        phase = TouchPhase::Began;
    else if (f.endDue)
        phase = *f.end;
    else if (f.moved)
        phase = TouchPhase::Moved;
    return {.fingerId = f.id,
            .position = FlipY(f.point),
            .deltaPosition = {f.delta.x, -f.delta.y},
            .phase = phase};
}

// Stored points stay measured from the top and are flipped on the way out with the current height:
// at 1920, a y of 100 becomes 1820. A delta needs just its sign changed.
Vec2 InputCollector::FlipY(Vec2 point) const {
    return {point.x, screenSize_.y - point.y};
}

} // namespace engine
