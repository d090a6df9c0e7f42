/*
 * Builds the developer panel under the canvas and wires it to one TestUI component. That component
 * is created first and handed to the helpers, which store the objects they make in its fields and
 * subscribe button clicks that call its methods. The clicks capture the component by reference, so
 * it must outlive the buttons, including the opener, which is passed in from outside. The tools
 * and the layer as a whole are left inactive.
 */
#include "scene/DevPanelScene.h"

#include "devpanel/TestUI.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "scene/GameConfig.h"
#include "scene/GameScene.h"
#include "scene/SettingsScene.h"
#include "scene/Widgets.h"
#include "ui/SettingWindow.h"

namespace scene {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace widgets;

const Color kTaken{0.17f, 0.48f, 0.16f, 1};

// The click-mode card, the code below it, the panel at the bottom.
constexpr Vec2 kClickModePosition{0, 330};
constexpr float kCodeHeadingY = 115;
constexpr Vec2 kFieldPosition{-120, 10};
constexpr Vec2 kFieldSize{560, 120};
constexpr Vec2 kFocusRingSize{600, 160};
constexpr Vec2 kConfirmPosition{330, 10};
constexpr Vec2 kConfirmSize{200, 120};
constexpr int kCodeLimit = 16;
// The tools panel is centred here, so with its height of 560 it reaches from -635 up to -75. The
// focus ring above ends at 10 - 80 = -70, which leaves 5 units between them; moving or enlarging
// either one uses that up.
constexpr float kToolsY = -355;
constexpr Vec2 kToolsSize{820, 560};
// Four rows below the panel's striped top.
constexpr Vec2 kToolButtonSize{640, 96};
constexpr float kToolRowStep = 115;
constexpr float kFirstToolY = 142;
constexpr Vec2 kGiftCoinPosition{-250, 0};
constexpr Vec2 kGiftCoinSize{80, 80};

// Rows count downwards from 0: 142, 27, -88, -203. With buttons 96 high the step leaves 19 between
// rows, and the last row ends at -251, inside the panel's lower edge at -280.
float ToolRowY(int row) {
    return kFirstToolY - static_cast<float>(row) * kToolRowStep;
}

// The one-time gift, behind the code like the other tools, and the label that takes its place once taken.
void BuildGift(engine::Scene& scene, GameObject& tools, skyhop::TestUI& gate) {
    const Vec2 position{0, ToolRowY(0)};
    engine::Button& gift =
        AddButton(scene, tools, "Btn_RewardCoin", "button_green", "One-time 500", position, kToolButtonSize);
    gift.onClick.Subscribe([&gate] { gate.Btn_RewardCoin(); });
    GameObject& button = gift.gameObject();
    // The coin is a child of the button, so hiding the button hides it too.
    AddDecoration(scene, button, "Coin", "icon_coin", kCentre, kGiftCoinPosition, kGiftCoinSize);
    gate.rewardBtn = &button;

    // Shares the button's position and size, so only one of the two should show at a time. Neither
    // is hidden here; the component receives both objects.
    engine::Text& taken =
        AddLabel(scene, tools, "txtReward", "Gift taken", kCentre, position, kToolButtonSize, 56);
    taken.color = kTaken;
    gate.txtReward = &taken.gameObject();
}

engine::InputField& BuildCodeEntry(engine::Scene& scene, GameObject& panel, skyhop::TestUI& gate) {
    AddLabel(scene, panel, "CodeHeading", "Access code", kCentre, {0, kCodeHeadingY}, {800, 80}, 56).color =
        kHeadingInk;
    GameObject& field =
        AddImage(scene, panel, "pass", "input_field", kCentre, kFieldPosition, kFieldSize).gameObject();
    AddLabel(scene, field, "Text", "", kCentre, {0, 0}, {520, 100}, 60);
    engine::Image& ring =
        AddDecoration(scene, field, "FocusRing", "input_ring", kCentre, {0, 0}, kFocusRingSize);
    // Hidden until the field has the focus; the input component gets its reference below.
    ring.gameObject().SetActive(false);
    auto& input = field.AddComponent<engine::InputField>();
    input.placeholder = "Tap to type";
    input.hideText = true;
    // An access code in the set-up data must fit this limit to be typed in.
    input.characterLimit = kCodeLimit;
    input.focusRing = ring.gameObject().RefTo<engine::Image>();
    engine::Button& confirm =
        AddButton(scene, panel, "Btn_DuiBiPassWord", "button_blue", "OK", kConfirmPosition, kConfirmSize);
    confirm.onClick.Subscribe([&gate] { gate.Btn_DuiBiPassWord(); });
    // The field is given the same button whose click runs the code check, so the check is
    // subscribed in one place only.
    input.submitButton = confirm.gameObject().RefTo<engine::Button>();
    return input;
}

// Behind it, a padlock says what the code opens.
GameObject& BuildTools(engine::Scene& scene, GameObject& panel, skyhop::TestUI& gate) {
    // Has the position and size of the tools and is added before them, so the tools cover it once
    // they are active and nothing has to hide it.
    GameObject& locked = AddPanel(scene, panel, "Locked", kCentre, {0, kToolsY}, kToolsSize);
    AddDecoration(scene, locked, "Lock", "icon_lock", kCentre, {0, 60}, {150, 150});
    AddLabel(scene, locked, "Caption", "The tools open with the code", kCentre, {0, -80}, {800, 70}, 44)
        .color = kFaintInk;

    GameObject& tools =
        AddImage(scene, panel, kTestUIObjName, "panel_dev", kCentre, {0, kToolsY}, kToolsSize).gameObject();
    BuildGift(scene, tools, gate);
    AddButton(scene, tools, "Btn_AddCoin", "button_green", "+1688 coins", {0, ToolRowY(1)}, kToolButtonSize)
        .onClick.Subscribe([&gate] { gate.Btn_AddCoin(); });
    AddButton(scene, tools, "Btn_DeleteAllKey", "button_red", "Delete all data", {0, ToolRowY(2)},
              kToolButtonSize)
        .onClick.Subscribe([&gate] { gate.Btn_DeleteAllKey(); });
    AddButton(scene, tools, "Btn_CloseTestUI", "button_orange", "Lock", {0, ToolRowY(3)}, kToolButtonSize)
        .onClick.Subscribe([&gate] { gate.Btn_CloseTestUI(); });
    tools.SetActive(false);
    return tools;
}

} // namespace

skyhop::TestUI& BuildDevoloperInterface(engine::Scene& scene, GameObject& canvas, const GameConfig& config,
                                        skyhop::SettingWindow& settings, engine::Button& opener) {
    // The dimmed layer takes every press meant for what lies below.
    GameObject& object = AddDimmedLayer(scene, canvas, kDevoloperInterfaceName);
    RaiseCentre(object, kPopUpY); // where the settings window lies
    auto& gate = object.AddComponent<skyhop::TestUI>();
    gate.accessCode = config.accessCode;
    // The opener must lie outside this layer: the layer starts inactive, so a button on it could
    // not open it.
    opener.onClick.Subscribe([&gate] { gate.Btn_OpenDevoloperInterface(); });

    // The window's parts lie on the layer itself, over the panel, so scripts reach them as TestUI/NAME.
    AddDecoration(scene, object, "Panel", "panel", kCentre, {0, 0}, kPopUpSize);
    // Despite the name this is the whole layer, not the "Panel" picture. The picture is added
    // first so that the parts that follow, its siblings, lie over it.
    GameObject& panel = object;
    AddTitleAndClose(scene, panel, "Developer").onClick.Subscribe([&gate] { gate.Btn_CloseSelf(); });

    // The only place the click-and-keys mode is chosen; the marks follow at once.
    engine::Button& clickMode = AddModeChoice(scene, panel, "Btn_SwitchOperationMode_111", "mode_keys",
                                              "Tap & keys", "Halves or arrows", kClickModePosition);
    // The settings window switches the mode first, then this panel updates its own marks. Both get
    // the same constant, so the marks agree with the mode.
    clickMode.onClick.Subscribe([&settings, &gate] {
        settings.Btn_SwitchOperationMode(skyhop::SettingWindow::kClickMode);
        gate.SwitchControlModeImage(skyhop::SettingWindow::kClickMode);
    });
    gate.ClickMode = &clickMode.gameObject();
    // The results are dropped: the two lookups only confirm that the mode button holds its ring
    // and tick in the slots SettingWindow names.
    engine::ChildAt(clickMode.gameObject(), skyhop::SettingWindow::kModeRing);
    engine::ChildAt(clickMode.gameObject(), skyhop::SettingWindow::kModeTick);
    gate.pass = &BuildCodeEntry(scene, panel, gate);
    gate.TestUIObj = &BuildTools(scene, panel, gate);
    object.SetActive(false);
    return gate;
}

} // namespace scene
