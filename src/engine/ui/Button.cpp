/*
 * A press saves the target image's colour and multiplies it by pressedTint; a release, a drag
 * takeover or disabling puts the saved colour back.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

Color Tinted(Color c, Color tint) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

} // namespace

Image* Button::TargetImage() const {
    if (targetImage) return targetImage.Get();
    return GetComponent<Image>();
}

void Button::OnPointerDown(Vec2 /*canvasPoint*/) {
    Image* image = TargetImage();
    // The tinted_ check keeps a second press from saving an already tinted colour as the rest
    // colour.
    if (!interactable || image == nullptr || tinted_) return;
    restColor_ = image->color;
    image->color = Tinted(restColor_, pressedTint);
    tinted_ = true;
}

void Button::OnPointerUp(Vec2 /*canvasPoint*/) {
    RestoreTint();
}

void Button::OnPointerClick() {
    if (interactable) onClick.Invoke();
}

void Button::OnDisable() {
    RestoreTint();
}

void Button::RestoreTint() {
    // Does not look at interactable, so a button switched off while pressed still gets its colour
    // back.
    if (!tinted_) return;
    tinted_ = false;
    if (Image* image = TargetImage()) image->color = restColor_;
}

} // namespace engine
