#pragma once

#include "engine/Event.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerHandler.h"

#include <string>

namespace engine {

class Button;
class Image;
class Text;

// A one-line text field. A click focuses it; while focused it shows a caret after the text (the placeholder
// gives way to it) and its focus ring, takes the typed text and erase presses and asks the platform for
// text input; Enter ends the edit and presses the submit button; a press elsewhere ends the edit.
class InputField : public PointerHandler {
public:
    int characterLimit = 0; // in characters (code points); 0 for no limit
    bool interactable = true;
    std::string placeholder; // shown while the text is empty
    bool hideText = false;   // shows a dot for each character, for codes that must not be read off the screen
    Ref<Text> textComponent; // shows the text; when unset, the first Text at or below the field
    Ref<Image> focusRing;    // its object is shown only while the field is focused
    Ref<Button> submitButton; // the window's confirm button, pressed by Enter
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit; // raised when a press elsewhere or a call ends the edit

    const std::string& GetText() const { return text_; }
    // Cut to characterLimit; raises onValueChanged when the text changes.
    void SetText(std::string text);

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerClick() override;
    void OnDeselect() override;
    bool Focusable() const override { return interactable; }

private:
    void DropFocus();
    void Submit();
    void ShowFocus();
    Text* Label() const;
    void ShowText();

    std::string text_;
    bool focused_ = false;
};

} // namespace engine
