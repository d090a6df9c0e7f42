// The pop-up windows on the whole game scene at every portrait shape: each dims what lies behind it with the
// developer gate's layer and stays clear of the start screen's round buttons below and the coin counter
// above.

#include "WholeGame.h"
#include "devpanel/TestUI.h"
#include "engine/LocalTime.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "game/StoredKeys.h"
#include "progression/ShopWindow.h"
#include "ui/TipsWindow.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr float kOpened = 0.4f; // past the pop-up's opening

struct Screen {
    const char* name;
    engine::Vec2 size;
};

// GoogleTest finds this by argument-dependent lookup and prints the name of a failing case's
// screen, where it would otherwise print the raw bytes.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

// From 9:16 to 9:21, and a tablet's 3:4.
const auto kScreens =
    ::testing::Values(Screen{"Phone720x1280", {720, 1280}}, Screen{"Phone1080x1920", {1080, 1920}},
                      Screen{"Tall1080x2160", {1080, 2160}}, Screen{"Tall1080x2340", {1080, 2340}},
                      Screen{"Tall1080x2400", {1080, 2400}}, Screen{"Tall1080x2520", {1080, 2520}},
                      Screen{"Tablet1536x2048", {1536, 2048}});

// The taps are made in order with a wait of kOpened after each, since a later button may lie in
// the window the earlier one opens. A pop-up with no parts, like the guide, is checked for its
// dimming layer alone.
struct PopUp {
    const char* name;
    std::vector<std::string> taps;  // from the start screen
    std::vector<std::string> parts; // what stays clear of the round buttons and the coin counter
};

const std::vector<PopUp> kPopUps{
    {"settings", {"Btn_OpenSettingWindow"}, {"SettingWindow", "SettingWindow/Btn_CloseSelf"}},
    {"sign-in", {"Btn_OpenRewardWindow"}, {"RewardWindow", "RewardWindow/Btn_CloseSelf"}},
    {"developer gate",
     {"Btn_OpenSettingWindow", "Btn_OpenDevoloperInterface"},
     {"TestUI/Panel", "TestUI/Btn_CloseSelf"}},
    {"guide", {"Btn_OpenGuide"}, {}}, // tall enough to read, it covers the whole menu
};

const std::vector<std::string> kRoundButtons{"Btn_OpenRewardWindow", "Btn_OpenShopWindow",
                                             "Btn_OpenSettingWindow"};

// The object must have a RectTransform. Its two opposite corners are taken to canvas units and
// given back as low corner and size, so boxes under different parents can be compared; this needs
// objects that are not rotated.
engine::Rect CanvasBox(const engine::GameObject& object) {
    const auto& rect = *object.GetComponent<engine::RectTransform>();
    const engine::Vec2 low = rect.LocalToCanvas(rect.LocalRect().min);
    const engine::Vec2 high = rect.LocalToCanvas(rect.LocalRect().Max());
    return {low, high - low};
}

class PopUpTest : public game_test::WholeGame, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        WholeGame::SetUp();
        // Size, store and clock are set before Launch, which Open and the toast test call. The
        // fixed date gives the sign-in window the same day on each run.
        scene.input.screenSize = GetParam().size;
        store.SetInt(skyhop::keys::kFirstGame, 1); // the start screen offers the guide
        scene.clock.Start(*engine::ParseDateTime("2026-05-04 09:00:00"));
    }
    void Open(const PopUp& popUp) {
        // Launches the game anew for each pop-up, so the taps begin at the start screen with the
        // former pop-up gone.
        Launch();
        for (const std::string& tap : popUp.taps) {
            Tap(tap);
            RunFor(kOpened);
        }
    }
    engine::Rect Box(const std::string& name) { return CanvasBox(Named(name)); }
};

TEST_P(PopUpTest, EveryPopUpDimsTheScreenBehindItWithTheDeveloperGatesLayer) {
    constexpr float kSlack = 0.5f;
    for (const PopUp& popUp : kPopUps) {
        SCOPED_TRACE(popUp.name);
        Open(popUp);
        // Read from TestUI whether or not the gate is the pop-up that is open. The point near the
        // corner is meant to meet the dimming layer and not the window's own panel, and its colour
        // must equal this one.
        const engine::Color dim = Named("TestUI").GetComponent<engine::Image>()->color;
        const engine::Graphic* hit =
            engine::EventSystem::Current()->RaycastAt({2, 2}); // the bottom left corner
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->color, dim) << "in the corner lies " << hit->gameObject().Path();
        const engine::Rect layer = CanvasBox(hit->gameObject());
        // In canvas units, as CanvasBox gives them: the far corner comes from the canvas's own
        // size, since pixels of screenSize could not be compared with the layer's box.
        const engine::Rect screen{{0, 0}, Named("Canvas").GetComponent<engine::Canvas>()->Size()};
        EXPECT_LE(layer.min.x, screen.min.x + kSlack) << "over the whole screen";
        EXPECT_LE(layer.min.y, screen.min.y + kSlack);
        EXPECT_GE(layer.Max().x, screen.Max().x - kSlack);
        EXPECT_GE(layer.Max().y, screen.Max().y - kSlack);
    }
}

TEST_P(PopUpTest, EveryPopUpStaysClearOfTheRoundButtonsAndTheCoinCounter) {
    for (const PopUp& popUp : kPopUps) {
        SCOPED_TRACE(popUp.name);
        Open(popUp);
        const float counterBottom = Box("CoinWindow").min.y;
        for (const std::string& part : popUp.parts) {
            const engine::Rect box = Box(part);
            for (const std::string& button : kRoundButtons)
                EXPECT_GT(box.min.y, Box(button).Max().y) << part << " reaches down over " << button;
            EXPECT_LT(box.Max().y, counterBottom) << part << " reaches up over the coin counter";
        }
    }
}

// --- The toast ---------------------------------------------------------------------------------------------

struct Toast {
    const char* name;
    // Leads from the freshly launched start screen to the moment the toast has been asked for; the
    // wait for it to settle is in the test.
    std::function<void(PopUpTest&)> show;
    const char* window;             // the window it shows over
    std::vector<std::string> shown; // more of that window the player reads, kept clear as its controls are
};

void OpenShop(PopUpTest& t) {
    t.Tap("Btn_OpenShopWindow");
    t.RunFor(1.2f);
}

void UnlockPanel(PopUpTest& t) {
    t.Tap("Btn_OpenSettingWindow");
    t.RunFor(kOpened);
    t.Tap("Btn_OpenDevoloperInterface");
    t.Frames(1);
    // The code is taken from the config the fixture holds, so the gate opens whatever value is
    // configured there.
    t.Named("TestUI/pass").GetComponent<engine::InputField>()->SetText(t.config.accessCode);
    t.Tap("Btn_DuiBiPassWord");
    t.Frames(1);
}

const std::vector<Toast> kToasts{
    {"TooFewCoins",
     [](PopUpTest& t) {
         OpenShop(t);
         t.Tap("ButtonRight");
         t.RunFor(0.6f);
         t.Tap("Btn_BuyNewPlayer");
     },
     "ShopWindow",
     {"Tabs"}},
    {"AlreadyOwned",
     [](PopUpTest& t) {
         OpenShop(t);
         // Calls the handler directly for the hero the shop opens on, so the case does not need a
         // button to be there for tapping.
         t.Named("ShopWindow").GetComponent<skyhop::ShopWindow>()->Btn_BuyNewPlayer();
     },
     "ShopWindow",
     {"Tabs"}},
    {"SignedIn",
     [](PopUpTest& t) {
         t.Tap("Btn_OpenRewardWindow");
         t.RunFor(kOpened);
         t.Tap("Btn_ReviceButtonBtn");
     },
     "RewardWindow",
     {}},
    {"Gift",
     [](PopUpTest& t) {
         UnlockPanel(t);
         t.Tap("Btn_RewardCoin");
     },
     "TestUI",
     {}},
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    // The comparisons are strict, so boxes that share an edge do not overlap: one ending at y 100
    // and one starting at y 100 are apart.
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

TEST_P(PopUpTest, AToastCoversNoControlOfTheWindowItShowsOver) {
    for (const Toast& toast : kToasts) {
        SCOPED_TRACE(toast.name);
        Launch();
        toast.show(*this);
        RunFor(0.3f); // popped in and settled
        engine::GameObject& shown = Named(scene::kTipsWindowName);
        ASSERT_TRUE(shown.ActiveInHierarchy());
        const engine::Rect box = CanvasBox(shown);
        const engine::Vec2 screen = Named("Canvas").GetComponent<engine::Canvas>()->Size();
        EXPECT_GE(box.min.y, 0) << "on the screen";
        EXPECT_LE(box.Max().y, screen.y);

        std::vector<const engine::GameObject*> kept;
        scene.ForEachObject([&](engine::GameObject& o) {
            // Keeps what can be pressed now. The slashes on both sides of the name take controls
            // inside the window but not the window itself or one whose name merely begins alike.
            if (o.ActiveInHierarchy() && o.GetComponent<engine::PointerHandler>() != nullptr &&
                o.Path().find(std::string("/") + toast.window + "/") != std::string::npos)
                kept.push_back(&o);
        });
        for (const std::string& name : toast.shown)
            kept.push_back(&Named(name));
        // Without this, a window whose controls were not found would pass with nothing compared.
        ASSERT_FALSE(kept.empty());
        for (const engine::GameObject* object : kept)
            EXPECT_FALSE(Overlap(box, CanvasBox(*object))) << "the toast covers " << object->Path();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PopUpTest, kScreens,
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
