#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Image;

// Clicks when pressed and released over it; a drag that a scroll view takes over cancels the click.
class Button : public PointerHandler {
public:
    Event<> onClick;
    bool interactable = true;
    Ref<Image> targetImage; // tinted while pressed; when unset, the Image on the button's own object
    Color pressedTint{0.78f, 0.78f, 0.78f, 1}; // multiplies the image's colour; white for no tint
    bool focusable = true; // false keeps the menu focus off it (a button a run shows, which keys steer)
    bool cancels = false;  // a window's close button: Escape or a pad's B presses it

    bool Focusable() const override { return focusable && interactable; }

    void OnPointerDown(Vec2 canvasPoint) override;
    void OnPointerUp(Vec2 canvasPoint) override;
    void OnPointerClick() override;
    void OnDisable() override;

private:
    Image* TargetImage() const;
    void RestoreTint();

    bool tinted_ = false;
    Color restColor_;
};

} // namespace engine
