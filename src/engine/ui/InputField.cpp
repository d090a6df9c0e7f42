/*
 * Keeps a UTF-8 string that typed input edits while the field is focused, and mirrors it into a
 * Text label. Update applies a frame's erase presses and typed bytes to a copy and hands it to
 * SetText, which cuts, compares, stores, shows and announces it. Focus begins in
 * ActivateInputField and ends in DropFocus; DeactivateInputField raises onEndEdit after that,
 * OnDisable does not. The focus flag, the scene's textInputActive and the EventSystem's selection
 * are kept in step by those methods.
 */
#include "engine/ui/InputField.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstddef>
#include <string_view>

namespace engine {
namespace {

constexpr std::string_view kHiddenCharacter = "\u2022";
constexpr std::string_view kCaret = "|";

bool IsContinuationByte(char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so the top two bits tell them from the
    // first byte of a character.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool IsControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

int CountCharacters(std::string_view text) {
    int count = 0;
    for (char c : text) {
        if (!IsContinuationByte(c)) ++count;
    }
    return count;
}

void EraseLastCharacter(std::string& text) {
    // Drops the trailing continuation bytes, then the first byte of that character: from 61 E2 80
    // A2 it takes A2, 80 and E2, and leaves 61.
    while (!text.empty() && IsContinuationByte(text.back()))
        text.pop_back();
    if (!text.empty()) text.pop_back();
}

// The longest prefix of whole characters that holds at most limit characters.
std::string_view FirstCharacters(std::string_view text, int limit) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cut falls on the first byte of the character after the limit: for "abc" and limit 2,
        // count is 2 on reaching 'c', which gives "ab".
        if (!IsContinuationByte(text[i]) && count++ == limit) return text.substr(0, i);
    }
    return text;
}

} // namespace

void InputField::SetText(std::string text) {
    if (characterLimit > 0 && CountCharacters(text) > characterLimit)
        text = std::string(FirstCharacters(text, characterLimit));
    // Compared after the cut, so typing at the end of a full field stops here and raises no event.
    if (text == text_) return;
    text_ = std::move(text);
    ShowText();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (focused_ || !interactable || !IsActiveAndEnabled()) return;
    focused_ = true;
    scene().input.textInputActive = true;
    if (EventSystem* events = EventSystem::Current()) events->SetSelected(this);
    ShowFocus();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    DropFocus();
    onEndEdit.Invoke(text_);
}

void InputField::DropFocus() {
    // Cleared first, so that if the selection change below leads back into DeactivateInputField,
    // that call returns at once and onEndEdit is not raised twice.
    focused_ = false;
    scene().input.textInputActive = false;
    if (EventSystem* events = EventSystem::Current(); events != nullptr && events->Selected() == this)
        events->SetSelected(nullptr);
    ShowFocus();
}

// What was typed in the same frame counts: the edit ends with it.
void InputField::Submit() {
    DeactivateInputField();
    if (submitButton && submitButton->IsActiveAndEnabled()) submitButton->OnPointerClick();
}

void InputField::ShowFocus() {
    if (focusRing) focusRing->gameObject().SetActive(focused_);
    ShowText();
}

void InputField::Start() {
    ShowFocus();
}

void InputField::Update() {
    if (!focused_) return;
    const InputState& in = input();
    // Set again on each focused frame, because the flag is shared by the scene and another field
    // clears it when it loses focus.
    scene().input.textInputActive = true;
    if (in.backspaces > 0 || !in.typedText.empty()) {
        // The frame's erase presses first, then its typing: the order inside one frame is not kept.
        std::string edited = text_;
        for (int i = 0; i < in.backspaces && !edited.empty(); ++i)
            EraseLastCharacter(edited);
        for (char c : in.typedText) {
            // Bytes from 0x80 up pass this test, so multi-byte characters arrive whole.
            if (!IsControlCharacter(c)) edited.push_back(c);
        }
        SetText(std::move(edited));
    }
    if (in.submitPressed) Submit();
}

void InputField::OnDisable() {
    // Quietly: while a scene is torn down, the listeners' objects may already be gone.
    if (focused_) DropFocus();
}

void InputField::OnPointerClick() {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

Text* InputField::Label() const {
    if (textComponent) return textComponent.Get();
    return gameObject().GetComponentInChildren<Text>(true);
}

void InputField::ShowText() {
    Text* label = Label();
    if (label == nullptr) return;
    if (text_.empty() && !focused_) {
        label->text = placeholder;
        return;
    }
    if (hideText) {
        label->text.clear();
        for (int i = CountCharacters(text_); i > 0; --i)
            label->text += kHiddenCharacter;
    } else {
        label->text = text_;
    }
    // The caret goes into the label and not into text_, so GetText and the events carry the text
    // without it.
    if (focused_) label->text += kCaret;
}

} // namespace engine
