/*
 * Holds a number within a range and shows it by moving the anchors of a fill and a handle. Pointer
 * presses, drags and focus steps are turned into a value for SetValue; it and
 * SetValueWithoutNotify both go through Store, which checks, clamps, rounds and places the
 * visuals. SetValue alone raises onValueChanged.
 */
#include "engine/ui/Slider.h"

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetValue(float value) {
    const float before = value_;
    // Compared after Store, since clamping or rounding may lead back to the old value: 1.4 on a
    // whole-number slider at 1 raises nothing.
    if (Store(value) && value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    Store(value);
}

bool Slider::Store(float value) {
    // A NaN would pass through the clamp and spoil the anchors.
    if (!std::isfinite(value)) {
        Warn("Slider " + gameObject().Path() + ": ignored a value that is not a finite number; kept " +
            FormatFloat(value_));
        return false;
    }
    // std::clamp needs its bounds in order, while minValue may be the larger one.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    value = std::clamp(value, low, high);
    if (wholeNumbers) value = std::round(value);
    value_ = value;
    PlaceFillAndHandle();
    return true;
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    // Also holds for a reversed range: from 10 to 0, the value 4 gives -6 / -10 = 0.6.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Start() {
    // The range may have been set after the value.
    SetValueWithoutNotify(value_);
}

void Slider::OnPointerDown(Vec2 canvasPoint) {
    SetValueFromPointer(canvasPoint);
}

void Slider::OnDrag(Vec2 canvasPoint) {
    SetValueFromPointer(canvasPoint);
}

bool Slider::OnFocusStep(FocusMove move) {
    constexpr float kStepsInRange = 10;
    if (!interactable || (move != FocusMove::Left && move != FocusMove::Right)) return false;
    const float step = wholeNumbers ? 1 : (maxValue - minValue) / kStepsInRange;
    SetValue(value_ + (move == FocusMove::Right ? step : -step));
    // The step counts as used even at the end of the range, where the value stays the same.
    return true;
}

void Slider::SetValueFromPointer(Vec2 canvasPoint) {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!interactable || rect == nullptr || rect->Size().x <= 0) return;
    const Rect& local = rect->LocalRect();
    // The width was checked above, so the division is sound. For a rectangle 200 wide starting at
    // -100, a pointer at 50 gives 0.75, which is 7.5 in a range of 0 to 10.
    const float t = std::clamp((rect->CanvasToLocal(canvasPoint).x - local.min.x) / local.size.x, 0.0f, 1.0f);
    SetValue(Lerp(minValue, maxValue, t));
}

void Slider::PlaceFillAndHandle() {
    const float t = NormalizedValue();
    // Changes just the horizontal anchors; the rectangles follow at the next layout.
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

} // namespace engine
