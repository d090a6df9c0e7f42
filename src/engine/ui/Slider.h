#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class RectTransform;

// A horizontal slider: pressing or dragging along its width sets the value from the pointer.
class Slider : public PointerHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<RectTransform> fillRect;   // stretched from the left end to the value
    Ref<RectTransform> handleRect; // anchored at the value
    Event<float> onValueChanged;   // raised only when the value changes

    float Value() const { return value_; }
    // Clamps to the range and rounds when wholeNumbers.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at minValue, 1 at maxValue.
    float NormalizedValue() const;

    void Start() override;
    void OnPointerDown(Vec2 canvasPoint) override;
    bool HandlesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnDrag(Vec2 canvasPoint) override;
    bool Focusable() const override { return interactable; }
    // Left and right move the value a step: 1 for whole numbers, else a tenth of the range.
    bool OnFocusStep(FocusMove move) override;

private:
    // False (and the value kept) when value is not a number.
    bool Store(float value);
    void SetValueFromPointer(Vec2 canvasPoint);
    void PlaceFillAndHandle();

    float value_ = 0;
};

} // namespace engine
