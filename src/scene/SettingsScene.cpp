/*
 * Builds the settings pop-up, and supplies the pop-up frame, title bar and mode card that other
 * scene builders can share. BuildSettingWindow creates the parts from top to bottom, stores
 * pointers to them in the SettingWindow component and subscribes the component's methods to the
 * controls. The helpers create objects and return the button or slider, or fill a pointer passed
 * by reference, and leave the reaction to their caller. The finished window is checked, then
 * switched off, and is returned with the foot button, which has no subscriber yet.
 */
#include "scene/SettingsScene.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "scene/GameScene.h"
#include "scene/Widgets.h"
#include "ui/SettingWindow.h"

#include <string>

namespace scene {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace widgets;

constexpr float kTitleY = 570;
constexpr float kTitleFont = 84;
constexpr Vec2 kClosePosition{400, 575};
constexpr float kCloseDiameter = 130;

// The two switch rows.
constexpr Vec2 kRowSize{820, 115};
// The rows are 125 apart and 115 high, so 10 stays free between them. A further row at the same
// step would run into the heading below.
constexpr float kMusicRowY = 430;
constexpr float kSoundRowY = 305;
constexpr float kMotionRowY = 180;
// The 100 wide icon starts at -370 and the 200 wide switch ends at 370, so both keep 40 from the
// ends of the 820 wide row.
constexpr float kRowIconX = -320;
constexpr float kRowLabelX = -60;
constexpr float kSwitchX = 270;
constexpr Vec2 kSwitchSize{200, 100};
constexpr float kRowFont = 60;

// The two mode cards side by side, and the sensitivity below them.
constexpr float kModesHeadingY = 75; // midway between the motion row and the cards
// Cards 370 wide at -205 and 205 leave 40 between them. The ring reaches 10 past each side of its
// card, so 20 would remain even between two rings.
constexpr float kModeCardX = 205;
constexpr float kModeCardY = -135;
constexpr float kSliderY = -450;
constexpr Vec2 kSliderSize{600, 110};
constexpr float kSliderX = -60;
constexpr float kSliderMin = 2;
constexpr float kSliderMax = 5;
// The veil spans the knob at its left end, the track and the number beside it, within the panel.
constexpr float kSliderOffX = 72;
// The veil starts at 72 - 422.5 = -350.5 from the slider's centre. At the minimum the knob's
// centre is at -300 and its left edge at -345, so it is still covered. Moving the veil or widening
// the knob needs this sum again.
constexpr Vec2 kSliderOffSize{845, 120};
const Color kVeil{0.97f, 0.98f, 1, 0.8f};

// The discreet opener of the developer gate.
constexpr float kFootY = -590;
constexpr Vec2 kFootSize{360, 100}; // a thumb's height, though the label is small
// SKYHOP_VERSION has to expand to something that can be appended to a std::string, such as a
// quoted literal.
const std::string kVersionText = std::string("SkyHop v") + SKYHOP_VERSION;

// Mode cards. The round box keeps clear of the card's rounded corner; the ticked box covers it exactly.
constexpr Vec2 kCardSize{370, 320};
constexpr Vec2 kRingSize{390, 340};
// The box's outer edges are at 122 + 35 = 157 and 97 + 35 = 132, which leaves 28 to the card's
// right and top edges. Its left edge at 87 also just clears the picture, which ends at 80.
constexpr Vec2 kBoxPosition{122, 97};
constexpr float kBoxSize = 70;

// Returns the row so that AddSwitch can hang the switch on it. The label's box is centred on -60
// and 380 wide, so the left-aligned text begins at -250, just right of the icon's edge at -270.
GameObject& AddSwitchRow(engine::Scene& scene, GameObject& panel, const char* name, const char* icon,
                         const char* label, float y) {
    GameObject& row = AddDecoration(scene, panel, name, "guide_card", kCentre, {0, y}, kRowSize).gameObject();
    AddDecoration(scene, row, "Icon", icon, kCentre, {kRowIconX, 0}, {100, 100});
    AddLabel(scene, row, "Label", label, kCentre, {kRowLabelX, 0}, {380, 100}, kRowFont).alignment =
        engine::TextAlign::Left;
    return row;
}

// Image and button share one object. The image goes back through the reference to the caller's
// pointer, which is how the window gets the picture to change, while the returned button is there
// for subscribing. The picture starts as on, whatever the stored setting is.
engine::Button& AddSwitch(engine::Scene& scene, GameObject& row, const char* name, engine::Image*& picture) {
    picture = &AddImage(scene, row, name, "switch_on", kCentre, {kSwitchX, 0}, kSwitchSize);
    return picture->gameObject().AddComponent<engine::Button>();
}

// Outside the sliding mode the slider shows faded under this note.
GameObject& AddSliderOff(engine::Scene& scene, GameObject& slider) {
    GameObject& veil =
        AddDecoration(scene, slider, "SliderOff", "", kCentre, {kSliderOffX, 0}, kSliderOffSize).gameObject();
    veil.GetComponent<engine::Image>()->color = kVeil;
    AddLabel(scene, veil, "Note", "Only for Slide", kCentre, {0, 0}, kSliderOffSize, 50).color = kHeadingInk;
    return veil;
}

// Children: track, fill, knob, caption, the number and, last so it lies on top, the veil with its note.
engine::Slider& AddSensitivitySlider(engine::Scene& scene, GameObject& panel, engine::Text*& number,
                                     GameObject*& off) {
    engine::Image& area =
        AddImage(scene, panel, "SlidingForce", "", kCentre, {kSliderX, kSliderY}, kSliderSize);
    // The clear colour hides the area itself; its rectangle still gives the slider its extent and
    // its parts their anchors.
    area.color = kClear;
    GameObject& object = area.gameObject();
    AddDecoration(scene, object, "Track", "slider_track", kCentre, {0, 0}, {kSliderSize.x, 40});
    engine::Image& fill = AddDecoration(scene, object, "Fill", "", {0, 0.5f}, {0, 0}, {0, 22});
    fill.color = {0.29f, 0.66f, 0.95f, 1};
    engine::Image& knob = AddDecoration(scene, object, "Handle", "slider_knob", {0, 0.5f}, {0, 0}, {90, 90});
    // With the pivot in its middle the knob is centred on the point for the value, so at either
    // end of the track half of its 90 units reaches beyond the area.
    knob.gameObject().GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
    AddLabel(scene, object, "Caption", "Slide sensitivity", kTopLeft, {0, 75}, {600, 70}, 50).alignment =
        engine::TextAlign::Left;
    GameObject& badge =
        AddDecoration(scene, object, "NumberBack", "counter_bg", {1, 0.5f}, {150, 0}, {130, 100})
            .gameObject();
    // The first text matches kSliderMin; change both together.
    number = &AddLabel(scene, badge, "slidingNumber", "2", kCentre, {0, 0}, {120, 90}, 64);
    number->color = kWhite;
    off = &AddSliderOff(scene, object);

    auto& slider = object.AddComponent<engine::Slider>();
    slider.minValue = kSliderMin;
    slider.maxValue = kSliderMax;
    // With limits of 2 and 5 the slider has four stops: 2, 3, 4 and 5. A value of 3 lies (3 - 2) /
    // (5 - 2), a third of the way along.
    slider.wholeNumbers = true;
    slider.fillRect = fill.gameObject().RefTo<engine::RectTransform>();
    slider.handleRect = knob.gameObject().RefTo<engine::RectTransform>();
    return slider;
}

engine::Button& AddFootLabel(engine::Scene& scene, GameObject& panel) {
    engine::Image& area =
        AddImage(scene, panel, "Btn_OpenDevoloperInterface", "", kCentre, {0, kFootY}, kFootSize);
    area.color = kClear;
    AddLabel(scene, area.gameObject(), "Version", kVersionText.c_str(), kCentre, {0, 0}, kFootSize, 34)
        .color = kFaintInk;
    auto& button = area.gameObject().AddComponent<engine::Button>();
    // A white tint leaves the colours as they are, so pressing the label gives no visible sign
    // that it is a button.
    button.pressedTint = kWhite;
    return button;
}

} // namespace

// Creates the backdrop before the window, because later siblings lie on top and the dimming must
// stay behind the panel. DimWhileShown then ties the backdrop to the window, so callers switch
// just the window. It is returned still active and with nothing subscribed to the close button:
// the caller connects that to its own component and hides the window when the contents are done.
PopUp AddPopUp(engine::Scene& scene, GameObject& startWindow, const char* name, const char* title) {
    GameObject& backdrop = AddDimmedLayer(scene, startWindow, (std::string(name) + "Backdrop").c_str());
    GameObject& window =
        AddImage(scene, startWindow, name, "panel", kCentre, {0, kPopUpY}, kPopUpSize).gameObject();
    DimWhileShown(window, backdrop);
    return {window, AddTitleAndClose(scene, window, title)};
}

engine::Button& AddTitleAndClose(engine::Scene& scene, GameObject& window, const char* title) {
    AddLabel(scene, window, "Title", title, kCentre, {0, kTitleY}, {600, 120}, kTitleFont).color =
        kHeadingInk;
    engine::Button& close =
        AddIconButton(scene, window, "Btn_CloseSelf", "icon_close", kCentre, kClosePosition, kCloseDiameter);
    close.cancels = true;
    return close;
}

// Makes the whole card the button, so a touch need not hit the small box. Ring and tick are
// created for every card, chosen or not; whoever owns the cards must show them for the selected
// one alone. The tick comes after the empty box, with the same place and size, so that it hides
// it.
engine::Button& AddModeChoice(engine::Scene& scene, GameObject& parent, const char* name, const char* picture,
                              const char* title, const char* hint, Vec2 position) {
    GameObject& card = AddImage(scene, parent, name, "mode_card", kCentre, position, kCardSize).gameObject();
    AddDecoration(scene, card, "Picture", picture, kCentre, {0, 60}, {160, 160});
    AddLabel(scene, card, "Name", title, kCentre, {0, -60}, {340, 70}, 56);
    AddLabel(scene, card, "Hint", hint, kCentre, {0, -108}, {340, 50}, 34).color = kFaintInk;
    AddDecoration(scene, card, "Box", "radio_empty", kCentre, kBoxPosition, {kBoxSize, kBoxSize});
    AddDecoration(scene, card, "Ring", "mode_ring", kCentre, {0, 0}, kRingSize);
    AddDecoration(scene, card, "Tick", "radio_checked", kCentre, kBoxPosition, {kBoxSize, kBoxSize});
    return card.AddComponent<engine::Button>();
}

SettingsParts BuildSettingWindow(engine::Scene& scene, GameObject& startWindow) {
    const PopUp popUp = AddPopUp(scene, startWindow, kSettingWindowName, "Settings");
    GameObject& object = popUp.window;
    auto& window = object.AddComponent<skyhop::SettingWindow>();
    // These two are the picture names for a switch that is on or off; despite its name, close has
    // nothing to do with the close button.
    window.open = "switch_on";
    window.close = "switch_off";
    popUp.close.onClick.Subscribe([&window] { window.Btn_CloseSelf(); });

    GameObject& music = AddSwitchRow(scene, object, "MusicRow", "icon_music", "Music", kMusicRowY);
    // AddSwitch fills window.Music before the subscription is made, so the handler cannot run
    // while the pointer is still unset. The other two switches work the same way.
    AddSwitch(scene, music, "Btn_SwitchMusic", window.Music).onClick.Subscribe([&window] {
        window.Btn_SwitchMusic();
    });
    GameObject& sound = AddSwitchRow(scene, object, "SoundRow", "icon_sound", "Sound", kSoundRowY);
    AddSwitch(scene, sound, "Btn_SwitchAudio", window.Audio).onClick.Subscribe([&window] {
        window.Btn_SwitchAudio();
    });
    GameObject& motion = AddSwitchRow(scene, object, "MotionRow", "icon_motion", "Less motion", kMotionRowY);
    AddSwitch(scene, motion, "Btn_SwitchReduceMotion", window.ReduceMotion).onClick.Subscribe([&window] {
        window.Btn_SwitchReduceMotion();
    });

    AddLabel(scene, object, "Controls", "Controls", kCentre, {0, kModesHeadingY}, {800, 90}, 60).color =
        kHeadingInk;
    engine::Button& tilt = AddModeChoice(scene, object, "Btn_SwitchOperationMode_101", "mode_tilt", "Tilt",
                                         "Lean the phone", {-kModeCardX, kModeCardY});
    tilt.onClick.Subscribe([&window] { window.Btn_SwitchOperationMode(skyhop::SettingWindow::kTiltMode); });
    // The window keeps the card's object rather than its button, which gives it access to the ring
    // and tick below the card.
    window.GravityMode = &tilt.gameObject();
    engine::Button& slide = AddModeChoice(scene, object, "Btn_SwitchOperationMode_110", "mode_slide", "Slide",
                                          "Drag a finger", {kModeCardX, kModeCardY});
    slide.onClick.Subscribe(
        [&window] { window.Btn_SwitchOperationMode(skyhop::SettingWindow::kSlidingMode); });
    window.SlidingMode = &slide.gameObject();

    window.SlidingForce = &AddSensitivitySlider(scene, object, window.slidingNumber, window.sliderOff);
    // Subscribed after AddSensitivitySlider has set the limits, so that setup cannot reach the
    // handler and be taken for a choice by the player.
    window.SlidingForce->onValueChanged.Subscribe([&window](float) { window.Btn_SliderValueMemory(); });

    engine::Button& opener = AddFootLabel(scene, object);
    // Must follow the last assignment to the window's fields, so that the check meets the complete
    // set of parts.
    window.CheckLayout();
    object.SetActive(false);
    return {window, opener};
}

} // namespace scene
