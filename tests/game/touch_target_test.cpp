// Every control a player presses in the start screen's pop-ups is tall enough for a thumb.

#include "WholeGame.h"
#include "devpanel/TestUI.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "scene/GameScene.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr float kMinimumHeight = 96; // reference pixels
constexpr float kSettle = 1.2f;      // the slowest window's way in

struct Window {
    const char* name;
    std::vector<std::string> taps; // from the start screen until the window shows its controls
};

void PrintTo(const Window& window, std::ostream* out) {
    *out << window.name;
}

// The developer gate also opens its tools, so their buttons are laid out and checked too.
const std::vector<Window> kWindows{
    {scene::kSettingWindowName, {"Btn_OpenSettingWindow"}},
    {scene::kDevoloperInterfaceName, {"Btn_OpenSettingWindow", "Btn_OpenDevoloperInterface"}},
    {scene::kRewardWindowName, {"Btn_OpenRewardWindow"}},
    {scene::kShopWindowName, {"Btn_OpenShopWindow", "ButtonRight"}},
};

class TouchTargetTest : public game_test::WholeGame, public ::testing::WithParamInterface<Window> {
public:
    // The shown objects with a button at or below object.
    static void CollectButtons(const engine::GameObject& object,
                               std::vector<const engine::GameObject*>& found) {
        if (!object.ActiveInHierarchy()) return;
        if (object.GetComponent<engine::Button>() != nullptr) found.push_back(&object);
        for (int i = 0; i < object.ChildCount(); ++i)
            CollectButtons(*object.Child(i), found);
    }
};

TEST_P(TouchTargetTest, EveryShownButtonIsAtLeast96ReferencePixelsTall) {
    Launch();
    for (const std::string& name : GetParam().taps) {
        Tap(name);
        RunFor(kSettle);
    }
    if (auto* gate = Named(GetParam().name).GetComponent<skyhop::TestUI>()) {
        gate->pass->SetText(config.accessCode);
        Tap("Btn_DuiBiPassWord");
        Frames(1);
        ASSERT_TRUE(Shows("Btn_AddCoin")) << "the tools did not open";
    }
    std::vector<const engine::GameObject*> buttons;
    CollectButtons(Named(GetParam().name), buttons);
    ASSERT_FALSE(buttons.empty());
    for (const engine::GameObject* button : buttons) {
        EXPECT_GE(button->GetComponent<engine::RectTransform>()->Size().y, kMinimumHeight) << button->Path();
    }
}

INSTANTIATE_TEST_SUITE_P(PopUps, TouchTargetTest, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
