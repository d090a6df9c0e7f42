/*
 * The setting handlers change a value where the running game keeps it (GUIManager, the tween
 * system, or the sound managers through SoundSwitches), write it to the store and redraw the
 * controls. Opening the window runs the same redraws, so it shows the current state whoever
 * changed it. Closing starts the shared animation and leaves the hiding to a delayed call.
 */
#include "ui/SettingWindow.h"

#include "audio/AudioManager.h"
#include "audio/Clips.h"
#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Wiring.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/StoredKeys.h"
#include "ui/Click.h"
#include "ui/GUIManager.h"
#include "ui/PopIn.h"
#include "ui/SoundSwitches.h"

#include <cmath>
#include <string>

namespace skyhop {
namespace {

bool IsKnownMode(int index) {
    return index == SettingWindow::kTiltMode || index == SettingWindow::kSlidingMode ||
           index == SettingWindow::kClickMode;
}

void HideMarks(engine::GameObject& mode) {
    engine::ChildAt(mode, SettingWindow::kModeRing).SetActive(false);
    engine::ChildAt(mode, SettingWindow::kModeTick).SetActive(false);
}

void PopInMarks(engine::GameObject& mode, float seconds) {
    PopIn(engine::ChildAt(mode, SettingWindow::kModeRing), seconds);
    PopIn(engine::ChildAt(mode, SettingWindow::kModeTick), seconds);
}

} // namespace

void SettingWindow::CheckLayout() const {
    // The children found are dropped: the lookups are made for the error they raise when a mark is
    // not in its slot.
    for (const engine::GameObject* mode : {GravityMode, SlidingMode}) {
        engine::ChildAt(engine::Wired(mode, gameObject()), kModeRing);
        engine::ChildAt(engine::Wired(mode, gameObject()), kModeTick);
    }
}

void SettingWindow::OnEnable() {
    SwitchMusicBtnImg();
    SwitchControlModeImage(GUIManager::Required(*this).OperationMode);
    SliderUIShow();
}

void SettingWindow::Btn_SwitchMusic() {
    SwitchMusic(*this);
    SwitchMusicBtnImg();
}

void SettingWindow::Btn_SwitchAudio() {
    SwitchAudio(*this);
    SwitchMusicBtnImg();
}

void SettingWindow::Btn_SwitchReduceMotion() {
    AudioManager::Required(*this).PlayAudio(clips::kUiSwitch, true);
    engine::TweenSystem& tweens = scene().Tweens();
    // The tween system holds the live flag, so the switch's picture is read back from there and
    // the store gets a 1 or 0 copy.
    tweens.reduceMotion = !tweens.reduceMotion;
    scene().Store().SetInt(keys::kReduceMotion, tweens.reduceMotion ? 1 : 0);
    SwitchMusicBtnImg();
}

void SettingWindow::Btn_SwitchOperationMode(int index) {
    GUIManager& ui = GUIManager::Required(*this);
    // Refused before anything is written, so the live mode, the stored one and the marks stay in
    // step. 111 passes although this window has no card for it.
    if (!IsKnownMode(index)) {
        engine::Warn("control mode " + std::to_string(index) +
                     " refused: only 101, 110 and 111 exist; kept " + std::to_string(ui.OperationMode));
        return;
    }
    ui.OperationMode = index;
    scene().Store().SetInt(keys::kOperationMode, index);
    SwitchControlModeImage(index);
    AudioManager::Required(*this).PlayAudio(clips::kUiSelect, true);
    engine::Log("切换后的模式为 " + std::to_string(index));
}

void SettingWindow::Btn_SliderValueMemory() {
    GUIManager& ui = GUIManager::Required(*this);
    // The fraction is cut off, not rounded: a slider left at 3.7 gives 3. SliderUIShow below then
    // moves the handle back to 3, so handle, number and stored value agree.
    ui.SliderForceValue = static_cast<int>(std::trunc(SlidingForce->Value()));
    scene().Store().SetInt(keys::kSliderForceValue, ui.SliderForceValue);
    SliderUIShow();
    engine::Log("Slider 监听事件启动");
}

void SettingWindow::Btn_CloseSelf() {
    GUIManager& ui = GUIManager::Required(*this);
    ui.UniversalWindowAniClose(gameObject());
    PlayClick();
    // The delay equals the animation time handed out by the manager; hiding at once would cut the
    // shrinking short.
    Invoke(&SettingWindow::InvokeCloseWindow, ui.windowAniTime);
}

void SettingWindow::InvokeCloseWindow() {
    gameObject().SetActive(false);
    // Undoes the shrinking once the window is hidden, so the change of size is not seen.
    transform().SetLocalScale({1, 1, 1});
}

void SettingWindow::SwitchMusicBtnImg() {
    Music->sprite = MusicIsOn(*this) ? open : close;
    Audio->sprite = AudioIsOn(*this) ? open : close;
    ReduceMotion->sprite = scene().Tweens().reduceMotion ? open : close;
}

// Clears both cards first, so a change of mode never leaves two marked. With 110 the sliding
// card's marks and the slider pop in; with 101 only the tilt card's marks do; with 111 neither
// card is marked and the slider stays veiled.
void SettingWindow::SwitchControlModeImage(int index) {
    HideMarks(*GravityMode);
    HideMarks(*SlidingMode);
    ShowSlider(index == kSlidingMode);
    if (index == kSlidingMode) {
        PopInMarks(*SlidingMode, aniTime);
        PopIn(SlidingForce->gameObject(), aniTime);
    } else if (index == kTiltMode) {
        PopInMarks(*GravityMode, aniTime);
    }
}

// The slider object stays active in every mode; only its response to presses and the veil over it
// change, always in opposite directions.
void SettingWindow::ShowSlider(bool takesPresses) {
    SlidingForce->gameObject().SetActive(true);
    SlidingForce->interactable = takesPresses;
    sliderOff->SetActive(!takesPresses);
}

void SettingWindow::SliderUIShow() {
    SlidingForce->SetValueWithoutNotify(static_cast<float>(GUIManager::Required(*this).SliderForceValue));
    // Read back from the slider instead of the manager, so the number matches what the handle
    // shows.
    const std::string shown = std::to_string(static_cast<int>(SlidingForce->Value()));
    slidingNumber->text = shown;
    engine::Log("Slider 值为 " + shown);
}

} // namespace skyhop
