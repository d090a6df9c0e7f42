// The settings window and the developer gate on the whole game scene: what each control stores and shows.

#include "WholeGame.h"
#include "audio/AudioManager.h"
#include "audio/MusicManager.h"
#include "devpanel/TestUI.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/StoredKeys.h"
#include "scene/GameConfig.h"
#include "scene/GameScene.h"
#include "ui/CoinWindow.h"
#include "ui/GUIManager.h"
#include "ui/SettingWindow.h"
#include "ui/TipsWindow.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace skyhop;

namespace {

// Tests run the scene this long after a tap before they measure boxes or read a final scale, since
// both still change while the pop-in runs.
constexpr float kPopUp = 0.3f; // the window's opening and the marks' pop-in
// The inner space is part of the code: the same digits without it are refused. With the space it
// has seven characters, which is why the masked field must show seven dots.
constexpr const char* kCode = "270 418";
// The ceiling for the coin balance: sums that would pass it must stay here instead of wrapping to
// a negative number.
constexpr int kMax = std::numeric_limits<int>::max();

// The game with the settings window and the developer gate a few presses away.
class SettingsTest : public game_test::WholeGame {
public:
    // Hides the base class's Launch, so a plain Launch() in these tests starts with kCode. The
    // code goes into the config before the base launch, so it is in place when the scene starts.
    void Launch(const std::string& accessCode = kCode) {
        config.accessCode = accessCode;
        WholeGame::Launch();
    }

    // Runs through the opening, so that the tests' next taps and checks meet the window at rest.
    // It expects the start screen: a test whose settings window is already open must not call it
    // again.
    void OpenSettings() {
        Tap("Btn_OpenSettingWindow");
        RunFor(kPopUp);
    }
    // Opens the gate from the settings window's foot and types the code.
    void OpenGate(const std::string& typed = "") {
        // Leaves the settings window open behind the gate. The text is only put in the field, not
        // confirmed, so the panel stays locked until the OK button is tapped.
        OpenSettings();
        Tap("Btn_OpenDevoloperInterface");
        Frames(1);
        Gate().pass->SetText(typed);
    }
    // Goes the whole way from the start screen through OpenGate. Once the settings window is open,
    // tests press the gate's button themselves instead, as the hiding test does for its second
    // visit.
    void Unlock() {
        OpenGate(kCode);
        Tap("Btn_DuiBiPassWord");
    }

    // Looks the window up afresh on each call, also while it is hidden: the closing test reads its
    // scale after it has gone. A reference kept from before another Launch should not be used
    // after it.
    SettingWindow& Settings() { return *Named(scene::kSettingWindowName).GetComponent<SettingWindow>(); }
    TestUI& Gate() { return *Named(scene::kDevoloperInterfaceName).GetComponent<TestUI>(); }

    // Reads the marks' own flags, not whether their window is on screen, and says nothing of their
    // scale, so it holds from the start of the pop-in.
    static bool MarksShown(const engine::GameObject& mode) {
        return game_test::ChildNamed(mode, "Ring").ActiveSelf() &&
               game_test::ChildNamed(mode, "Tick").ActiveSelf();
    }
    // Not the opposite of MarksShown: with just one of ring and tick active both functions return
    // false, so a half-marked card fails either check.
    static bool MarksHidden(const engine::GameObject& mode) {
        return !game_test::ChildNamed(mode, "Ring").ActiveSelf() &&
               !game_test::ChildNamed(mode, "Tick").ActiveSelf();
    }
    // Shown in its place, faded under its note, taking no press.
    static bool SliderShowsOff(const SettingWindow& window) {
        // Asks for the slider and its note to be active in the whole hierarchy, so this can only
        // hold while the settings window itself is showing.
        return window.SlidingForce->gameObject().ActiveInHierarchy() && !window.SlidingForce->interactable &&
               window.sliderOff->ActiveInHierarchy();
    }
};

// --- The settings window ---------------------------------------------------------------------------------

TEST_F(SettingsTest, AFreshStoreShowsBothSwitchesOnAndSlidingMarkedWithTheSliderAt2) {
    // Nothing is stored beforehand, so the values below are the defaults: both switches on, mode
    // 110 and step 2.
    Launch();
    OpenSettings();
    SettingWindow& window = Settings();
    EXPECT_EQ(window.Music->sprite, "switch_on");
    EXPECT_EQ(window.Audio->sprite, "switch_on");
    EXPECT_TRUE(MarksShown(*window.SlidingMode));
    EXPECT_TRUE(MarksHidden(*window.GravityMode));
    EXPECT_TRUE(window.SlidingForce->gameObject().ActiveSelf());
    EXPECT_EQ(window.SlidingForce->Value(), 2);
    EXPECT_EQ(window.slidingNumber->text, "2");
    EXPECT_TRUE(Logged("Slider 值为 2"));
    // Setting the slider to its step while the window opens must not count as a change by the
    // player, or the default would be written to the store.
    EXPECT_TRUE(store.AllEntries().empty()) << "showing writes nothing";
}

// The canvas rows an element's box covers, bottom and top.
struct Span {
    float bottom;
    float top;
};
// Takes two opposite corners to canvas space and keeps their heights. A larger number is higher
// up, so one box is below another when its top is less than the other's bottom.
Span CanvasSpan(const engine::GameObject& object) {
    const auto& rect = *object.GetComponent<engine::RectTransform>();
    return {rect.LocalToCanvas(rect.LocalRect().min).y, rect.LocalToCanvas(rect.LocalRect().Max()).y};
}

// Checks the order from top to bottom: sound row, heading, mode cards. The comparisons are strict,
// so boxes that merely touch fail too.
TEST_F(SettingsTest, TheControlsHeadingStandsClearOfTheSoundRowAndTheModeCards) {
    Launch();
    OpenSettings();
    const Span heading = CanvasSpan(Named("SettingWindow/Controls"));
    EXPECT_LT(heading.top, CanvasSpan(Named("SoundRow")).bottom);
    EXPECT_GT(heading.bottom, CanvasSpan(*Settings().GravityMode).top);
    EXPECT_GT(heading.bottom, CanvasSpan(*Settings().SlidingMode).top);
}

// The size is the difference of the two converted corners, so an element's current scale counts. A
// tick measured during its pop-in would come out too small.
engine::Rect CanvasBox(const engine::GameObject& object) {
    const auto& rect = *object.GetComponent<engine::RectTransform>();
    const engine::Vec2 low = rect.LocalToCanvas(rect.LocalRect().min);
    const engine::Vec2 high = rect.LocalToCanvas(rect.LocalRect().Max());
    return {low, high - low};
}

// Within the card picture's rounded border (mode_card.svg: 4 units in, corners of radius 40).
bool WithinCardBorder(engine::Vec2 point, const engine::Rect& card) {
    constexpr float kInset = 4;
    constexpr float kRadius = 40;
    // By symmetry the point is folded into one quarter of the card. For a 200 by 100 card, half is
    // 96 by 46, and anything beyond that is outside at once.
    const engine::Vec2 half = card.size * 0.5f - engine::Vec2{kInset, kInset};
    const engine::Vec2 centre = card.Center();
    const float dx = std::abs(point.x - centre.x);
    const float dy = std::abs(point.y - centre.y);
    if (dx > half.x || dy > half.y) return false;
    // How far the point lies past the centre of the corner's circle. On the 200 by 100 card, a
    // point 90 across and 40 up gives 34 and 34; 34² + 34² is 2312, more than 40² = 1600, so it is
    // outside though within the rectangle. If either number is zero or less, the point is beside a
    // straight edge and inside.
    const float cx = dx - (half.x - kRadius);
    const float cy = dy - (half.y - kRadius);
    return cx <= 0 || cy <= 0 || cx * cx + cy * cy <= kRadius * kRadius;
}

// The gate is opened because the card for mode 111 is there, while the cards for 101 and 110
// belong to the settings window behind it.
TEST_F(SettingsTest, EachModeCardsTickFillsItsOwnRoundBoxWithinTheCardsBorder) {
    Launch();
    OpenGate();
    for (const char* card :
         {"Btn_SwitchOperationMode_101", "Btn_SwitchOperationMode_110", "Btn_SwitchOperationMode_111"}) {
        SCOPED_TRACE(card);
        Tap(card);
        RunFor(kPopUp);
        const engine::GameObject& object = Named(card);
        // Children are taken by position: 3 is the empty box and 5 the tick. Adding or reordering
        // children of a card breaks this test.
        ASSERT_TRUE(object.Child(5)->ActiveInHierarchy());
        const engine::Rect box = CanvasBox(*object.Child(3));
        const engine::Rect tick = CanvasBox(*object.Child(5));
        EXPECT_NEAR(tick.min.x, box.min.x, 0.01f) << "the tick lies on its box, not beside it";
        EXPECT_NEAR(tick.min.y, box.min.y, 0.01f);
        EXPECT_NEAR(tick.size.x, box.size.x, 0.01f) << "and covers the empty ring exactly";
        EXPECT_NEAR(tick.size.y, box.size.y, 0.01f);
        const engine::Rect border = CanvasBox(object);
        // Tries the four corners of the tick's square box, a stricter demand than the round tick
        // alone would make.
        for (const engine::Vec2 corner : {tick.min, tick.Max(), engine::Vec2{tick.min.x, tick.Max().y},
                                          engine::Vec2{tick.Max().x, tick.min.y}})
            EXPECT_TRUE(WithinCardBorder(corner, border)) << corner.x << ", " << corner.y;
    }
}

// One row: the taps in order, the single key they must leave in the store with its value, the last
// sound played, and further checks to run once the animations have ended.
struct ButtonCase {
    const char* name;
    std::vector<std::string> taps;
    const char* key;
    int stored;
    const char* sound; // the last interface clip
    std::function<void(SettingsTest&)> check;
};

// GoogleTest finds this by argument lookup and prints the row's name in a failure message instead
// of the raw bytes of the struct.
void PrintTo(const ButtonCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingButtons : public SettingsTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(SettingButtons, StoreTheirValueAndShowIt) {
    const ButtonCase& c = GetParam();
    Launch();
    OpenSettings();
    for (const std::string& tap : c.taps)
        Tap(tap);
    // The fallback of -100 matches no row's value, so a key that was never written fails here and
    // cannot pass as a stored 0.
    EXPECT_EQ(store.GetInt(c.key, -100), c.stored);
    // Holds for rows with two taps as well, since the second tap overwrites the same key.
    EXPECT_EQ(store.AllEntries().size(), 1u) << "only the one key";
    EXPECT_EQ(Effects().clip, c.sound);
    // Marks and slider need this time to settle: the last row expects the slider's scale to be
    // exactly 1.
    RunFor(kPopUp);
    c.check(*this);
}

// A switch that is off shows as pitch 0 on its own audio source and leaves the other source at 1.
// Turning music off and on again ends with a stored 1, not with the key removed.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingButtons,
    ::testing::Values(ButtonCase{"MusicOff",
                                 {"Btn_SwitchMusic"},
                                 keys::kMusicIsOpen,
                                 0,
                                 "ui_05_toggle",
                                 [](SettingsTest& t) {
                                     EXPECT_EQ(t.Settings().Music->sprite, "switch_off");
                                     EXPECT_EQ(t.Music().pitch, 0);
                                     EXPECT_EQ(t.Effects().pitch, 1) << "the sounds stay on";
                                 }},
                      ButtonCase{"MusicOffAndOn",
                                 {"Btn_SwitchMusic", "Btn_SwitchMusic"},
                                 keys::kMusicIsOpen,
                                 1,
                                 "ui_05_toggle",
                                 [](SettingsTest& t) {
                                     EXPECT_EQ(t.Settings().Music->sprite, "switch_on");
                                     EXPECT_EQ(t.Music().pitch, 1);
                                 }},
                      ButtonCase{"SoundOff",
                                 {"Btn_SwitchAudio"},
                                 keys::kAudioIsOpen,
                                 0,
                                 "ui_05_toggle",
                                 [](SettingsTest& t) {
                                     EXPECT_EQ(t.Settings().Audio->sprite, "switch_off");
                                     EXPECT_EQ(t.Settings().Music->sprite, "switch_on");
                                     EXPECT_EQ(t.Effects().pitch, 0);
                                     EXPECT_EQ(t.Music().pitch, 1);
                                 }},
                      ButtonCase{"Tilt",
                                 {"Btn_SwitchOperationMode_101"},
                                 keys::kOperationMode,
                                 101,
                                 "ui_01_select",
                                 [](SettingsTest& t) {
                                     EXPECT_TRUE(SettingsTest::MarksShown(*t.Settings().GravityMode));
                                     EXPECT_TRUE(SettingsTest::MarksHidden(*t.Settings().SlidingMode));
                                     EXPECT_TRUE(SettingsTest::SliderShowsOff(t.Settings()))
                                         << "the slider is off for tilt";
                                     EXPECT_EQ(GUIManager::Instance()->OperationMode, 101);
                                     EXPECT_TRUE(t.Logged("切换后的模式为 101"));
                                 }},
                      ButtonCase{"TiltThenSliding",
                                 {"Btn_SwitchOperationMode_101", "Btn_SwitchOperationMode_110"},
                                 keys::kOperationMode,
                                 110,
                                 "ui_01_select",
                                 [](SettingsTest& t) {
                                     EXPECT_TRUE(SettingsTest::MarksShown(*t.Settings().SlidingMode));
                                     EXPECT_TRUE(SettingsTest::MarksHidden(*t.Settings().GravityMode));
                                     EXPECT_TRUE(t.Settings().SlidingForce->gameObject().ActiveSelf());
                                     // Going back to sliding must undo the whole off state: the
                                     // slider takes presses again, its note is gone and its scale
                                     // is full.
                                     EXPECT_TRUE(t.Settings().SlidingForce->interactable);
                                     EXPECT_FALSE(t.Settings().sliderOff->ActiveSelf());
                                     EXPECT_EQ(
                                         t.Settings().SlidingForce->gameObject().transform().LocalScale().x,
                                         1);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, TheSliderStoresItsWholeStepAndShowsIt) {
    Launch();
    OpenSettings();
    SettingWindow& window = Settings();
    // SetValue runs the same listener as a drag, so this one call updates the store, the manager's
    // value, the number shown and the log. With whole steps 3.7 becomes 4.
    window.SlidingForce->SetValue(3.7f); // as a drag would; whole steps round
    EXPECT_EQ(store.GetInt(keys::kSliderForceValue), 4);
    EXPECT_EQ(Ui().SliderForceValue, 4);
    EXPECT_EQ(window.slidingNumber->text, "4");
    EXPECT_TRUE(Logged("Slider 监听事件启动"));
    window.SlidingForce->wholeNumbers = false; // a slider that allows fractions stores the step below
    // Tells dropping the fraction from rounding: 2.9 must be stored as 2, where rounding would
    // give 3. The handler then moves the slider itself from 2.9 to 2.
    window.SlidingForce->SetValue(2.9f);
    EXPECT_EQ(store.GetInt(keys::kSliderForceValue), 2);
    EXPECT_EQ(window.SlidingForce->Value(), 2) << "snaps to the stored step";
}

TEST_F(SettingsTest, OpeningWithAStepOf9ShowsItClampedAndWritesNothing) {
    store.SetInt(keys::kSliderForceValue, 9);
    Launch();
    // Has to come after Launch, which reads the store, and before the window opens, which shows
    // the value held here.
    Ui().SliderForceValue = 9; // the store's checked read gives 2; the window must cope with any step held
    OpenSettings();
    EXPECT_EQ(Settings().SlidingForce->Value(), 5);
    EXPECT_EQ(Settings().slidingNumber->text, "5");
    // The slider shows its upper end, 5, but the 9 in the store stays. The missing listener line
    // in the log confirms that clamping on opening does not run the change handler.
    EXPECT_EQ(store.GetInt(keys::kSliderForceValue), 9);
    EXPECT_FALSE(Logged("Slider 监听事件启动"));
}

TEST_F(SettingsTest, AnUnknownModeIsLoggedAndChangesNothing) {
    Launch();
    OpenSettings();
    const int sounds = Effects().plays;
    // Calls the handler directly, as no button offers mode 42. The refusal must come before
    // anything is stored, marked or played, and mode 110 stays current.
    Settings().Btn_SwitchOperationMode(42);
    EXPECT_FALSE(store.HasKey(keys::kOperationMode));
    EXPECT_EQ(Ui().OperationMode, 110);
    EXPECT_TRUE(MarksShown(*Settings().SlidingMode));
    EXPECT_EQ(Effects().plays, sounds);
    EXPECT_TRUE(Logged("control mode 42 refused: only 101, 110 and 111 exist; kept 110"));
}

TEST_F(SettingsTest, WithClickModeCurrentNeitherChoiceIsMarkedAndTheSliderIsOff) {
    // Stored before Launch, since the mode is read at the start. Mode 111 has no card in this
    // window, so neither of its two cards may be marked.
    store.SetInt(keys::kOperationMode, 111);
    Launch();
    OpenSettings();
    EXPECT_TRUE(MarksHidden(*Settings().SlidingMode));
    EXPECT_TRUE(MarksHidden(*Settings().GravityMode));
    EXPECT_TRUE(SliderShowsOff(Settings()));
}

// No empty band where the slider would be: it stays in place, faded under a note, and a press moves nothing.
TEST_F(SettingsTest, OutsideTheSlidingModeTheSliderShowsOffWithItsReasonAndTakesNoPress) {
    for (const int mode : {101, 111}) {
        SCOPED_TRACE(mode);
        store.SetInt(keys::kOperationMode, mode);
        Launch();
        OpenSettings();
        engine::Slider& slider = *Settings().SlidingForce;
        ASSERT_TRUE(SliderShowsOff(Settings()));
        EXPECT_EQ(Named("SliderOff/Note").GetComponent<engine::Text>()->text, "Only for Slide");
        const auto& area = *slider.gameObject().GetComponent<engine::RectTransform>();
        // Hands the press and the drag straight to the slider, at the far corner of its box and
        // well away from step 2, so a slider that still reacted would change its value.
        slider.OnPointerDown(area.LocalToCanvas(area.LocalRect().Max()));
        slider.OnDrag(area.LocalToCanvas(area.LocalRect().Max()));
        EXPECT_EQ(slider.Value(), 2);
        EXPECT_FALSE(store.HasKey(keys::kSliderForceValue));
        // Clears the stored mode, so the next round starts from an empty store and a fresh Launch.
        store.DeleteAll();
    }
}

TEST_F(SettingsTest, MarksPopInOverTheirTime) {
    Launch();
    OpenSettings();
    Tap("Btn_SwitchOperationMode_101");
    const engine::GameObject& tick = game_test::ChildNamed(*Settings().GravityMode, "Tick");
    // The scale is read straight after the tap, before a frame has run, so it must still be 0. Six
    // frames later it is on its way, and after the full time it is exactly 1.
    EXPECT_EQ(tick.transform().LocalScale().x, 0);
    Frames(6);
    EXPECT_GT(tick.transform().LocalScale().x, 0);
    EXPECT_LT(tick.transform().LocalScale().x, 1);
    RunFor(kPopUp);
    EXPECT_EQ(tick.transform().LocalScale().x, 1);
}

struct StoredSwitch {
    const char* name;
    int stored;
    float pitch;
};

void PrintTo(const StoredSwitch& c, std::ostream* out) {
    *out << c.name;
}

class StoredSwitches : public SettingsTest, public ::testing::WithParamInterface<StoredSwitch> {};

// Anything but 0 means on, including 2 and -1. The odd value is left in the store: launching and
// opening the window must not tidy 2 into 1.
TEST_P(StoredSwitches, GivePitchOneWhenNotZeroAndStayAsStored) {
    store.SetInt(keys::kMusicIsOpen, GetParam().stored);
    store.SetInt(keys::kAudioIsOpen, GetParam().stored);
    Launch();
    OpenSettings();
    EXPECT_EQ(Music().pitch, GetParam().pitch);
    EXPECT_EQ(Effects().pitch, GetParam().pitch);
    EXPECT_EQ(store.GetInt(keys::kMusicIsOpen), GetParam().stored);
    EXPECT_EQ(store.GetInt(keys::kAudioIsOpen), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredSwitches,
                         ::testing::Values(StoredSwitch{"Two", 2, 1}, StoredSwitch{"MinusOne", -1, 1},
                                           StoredSwitch{"Zero", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, SwitchingMusicOnRestartsTheTrack) {
    Launch();
    OpenSettings();
    // Counted after the window is open, so plays from the launch are left out. Both taps add one:
    // switching off also starts the track, at pitch 0.
    const int plays = Music().plays;
    Tap("Btn_SwitchMusic");
    Tap("Btn_SwitchMusic");
    EXPECT_EQ(Music().plays, plays + 2) << "each switch plays it from its start";
    EXPECT_TRUE(Music().playing);
    EXPECT_TRUE(Music().loop);
    EXPECT_EQ(Music().pitch, 1);
}

TEST_F(SettingsTest, ClosingShrinksTheWindowAndHidesItHalfWayAtFullScale) {
    Launch();
    OpenSettings();
    Tap("SettingWindow/Btn_CloseSelf");
    EXPECT_EQ(Effects().clip, "ui_00_click");
    Frames(2);
    // Two frames into the closing the window must still be there, so it shrinks before it goes.
    EXPECT_TRUE(Shows(scene::kSettingWindowName));
    RunFor(Ui().windowAniTime);
    EXPECT_FALSE(Shows(scene::kSettingWindowName));
    // The scale is back at 1 although the window is hidden, so the shrinking leaves no trace on
    // the object.
    EXPECT_EQ(Settings().transform().LocalScale().x, 1);
    EXPECT_TRUE(store.AllEntries().empty()) << "nothing is saved on close";
}

// --- The developer gate and panel ------------------------------------------------------------------------

struct CodeCase {
    const char* name;
    const char* accessCode;
    const char* typed;
    bool unlocks;
};

void PrintTo(const CodeCase& c, std::ostream* out) {
    *out << c.name;
}

class AccessCodes : public SettingsTest, public ::testing::WithParamInterface<CodeCase> {};

// The code must match character for character. The gate itself stays open either way, because the
// panel appears within it.
TEST_P(AccessCodes, OnlyTheExactCodeShowsThePanel) {
    const CodeCase& c = GetParam();
    Launch(c.accessCode);
    OpenGate(c.typed);
    Tap("Btn_DuiBiPassWord");
    EXPECT_EQ(Shows(scene::kTestUIObjName), c.unlocks);
    EXPECT_TRUE(Shows(scene::kDevoloperInterfaceName)) << "a wrong code keeps the gate";
    const std::string typed = c.typed;
    // Neither the real code nor a wrong attempt may reach the log.
    for (const std::string& line : log) {
        EXPECT_EQ(line.find(kCode), std::string::npos) << line;
        // An empty string is found at position 0 of any line, so without this test a row with
        // nothing typed would fail on its first log line.
        if (!typed.empty()) {
            EXPECT_EQ(line.find(typed), std::string::npos) << line;
        }
    }
}

// A trailing space is not trimmed and the inner space is not optional: "270 418 " and "270418" are
// both refused.
INSTANTIATE_TEST_SUITE_P(Table, AccessCodes,
                         ::testing::Values(CodeCase{"Right", kCode, kCode, true},
                                           CodeCase{"TrailingSpace", kCode, "270 418 ", false},
                                           CodeCase{"NothingTyped", kCode, "", false},
                                           CodeCase{"OtherDigits", kCode, "270418", false},
                                           CodeCase{"EmptyCodeNeverUnlocks", "", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, TheTypedCodeShowsAsDots) {
    Launch();
    OpenGate(kCode);
    // One dot for each character, the space included. Only the shown text is masked: GetText on
    // the field still gives what was typed.
    EXPECT_EQ(Named("TestUI/pass/Text").GetComponent<engine::Text>()->text, "•••••••");
}

// The gate only chooses the click-and-keys mode; everything that pays or deletes waits behind the code, and
// its handlers do nothing while the panel is locked, however they are reached.
TEST_F(SettingsTest, TheGiftAndTheToolsWaitBehindTheCode) {
    // A score that a deletion would remove, so the locked delete handler can be seen to have done
    // nothing.
    store.SetInt(keys::kBestScore, 42);
    Launch();
    OpenGate();
    EXPECT_TRUE(Shows("Btn_SwitchOperationMode_111"));
    for (const char* tool : {"Btn_RewardCoin", "txtReward", "Btn_AddCoin", "Btn_DeleteAllKey"})
        EXPECT_FALSE(Shows(tool)) << tool;
    // The buttons are hidden, so the handlers are called directly: each must check the lock
    // itself. The balance stays at its starting 500.
    Gate().Btn_RewardCoin();
    Gate().Btn_AddCoin();
    Gate().Btn_DeleteAllKey();
    EXPECT_EQ(Ui().CoinAllNumber(), 500);
    EXPECT_FALSE(store.HasKey(keys::kDevoloperInterfaceReward));
    EXPECT_EQ(store.GetInt(keys::kBestScore), 42);

    Tap("Btn_DuiBiPassWord"); // nothing typed
    EXPECT_FALSE(Shows("Btn_RewardCoin"));
    Gate().pass->SetText(kCode);
    Tap("Btn_DuiBiPassWord");
    EXPECT_TRUE(Shows("Btn_RewardCoin"));
}

// Starts from the default balance of 500, so the gift of 500 makes 1000. The coins and the flag
// that marks the gift as taken must both be stored.
TEST_F(SettingsTest, TheGiftIsGivenOnceInOneGroupedWrite) {
    Launch();
    Unlock();
    EXPECT_TRUE(Shows("Btn_RewardCoin"));
    EXPECT_FALSE(Shows("txtReward"));
    Tap("Btn_RewardCoin");
    EXPECT_EQ(store.GetInt(keys::kCoinNumber), 1000);
    EXPECT_EQ(store.GetInt(keys::kDevoloperInterfaceReward), 1);
    EXPECT_EQ(Ui().CoinAllNumber(), 1000);
    EXPECT_EQ(Ui().TipsWindow->tipsTxt->text, "Congratulations, got 500 gold rewards!");
    EXPECT_TRUE(Logged("获得了测试界面的 500 金币奖励"));
    EXPECT_FALSE(Shows("Btn_RewardCoin"));
    EXPECT_TRUE(Shows("txtReward"));
    // The button is hidden by now, so this reaches the handler directly. The flag must stop it, or
    // the balance would be 1500.
    Gate().Btn_RewardCoin(); // a second press, however it comes
    EXPECT_EQ(store.GetInt(keys::kCoinNumber), 1000);
}

// The function writes the row's flag, in whatever type, into the store before the game is
// launched.
struct StoredFlag {
    const char* name;
    std::function<void(engine::KeyValueStore&)> store;
    bool taken;
};

void PrintTo(const StoredFlag& c, std::ostream* out) {
    *out << c.name;
}

class GiftFlags : public SettingsTest, public ::testing::WithParamInterface<StoredFlag> {};

TEST_P(GiftFlags, AnythingButZeroCountsAsTaken) {
    // The first store is the row's function, the second the fixture's key-value store that it
    // fills.
    GetParam().store(store);
    Launch();
    Unlock();
    EXPECT_EQ(Shows("txtReward"), GetParam().taken);
    EXPECT_EQ(Shows("Btn_RewardCoin"), !GetParam().taken);
    Gate().Btn_RewardCoin();
    // The handler is called whether or not its button shows: a taken gift leaves 500 coins, an
    // open one gives 1000.
    EXPECT_EQ(Ui().CoinAllNumber(), GetParam().taken ? 500 : 1000);
}

// The rule is "not the number zero", not "greater than zero", so -1 counts as taken. So does the
// text "0", as it is a string and not a stored number.
INSTANTIATE_TEST_SUITE_P(
    Table, GiftFlags,
    ::testing::Values(
        StoredFlag{"Absent", [](engine::KeyValueStore&) {}, false},
        StoredFlag{"Zero", [](auto& s) { s.SetInt(keys::kDevoloperInterfaceReward, 0); }, false},
        StoredFlag{"One", [](auto& s) { s.SetInt(keys::kDevoloperInterfaceReward, 1); }, true},
        StoredFlag{"Seven", [](auto& s) { s.SetInt(keys::kDevoloperInterfaceReward, 7); }, true},
        StoredFlag{"MinusOne", [](auto& s) { s.SetInt(keys::kDevoloperInterfaceReward, -1); }, true},
        StoredFlag{"Text", [](auto& s) { s.SetString(keys::kDevoloperInterfaceReward, "0"); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, EveryAddGrowsTheBalanceAndStopsAtTheLargestNumber) {
    store.SetInt(keys::kCoinNumber, 100);
    Launch();
    Unlock();
    Tap("Btn_AddCoin");
    Tap("Btn_AddCoin");
    // Two adds of 1688 on top of 100 make 3476.
    EXPECT_EQ(store.GetInt(keys::kCoinNumber), 100 + 2 * 1688);
    store.SetInt(keys::kCoinNumber, kMax - 1000);
    // The balance was changed in the store under the running game, so this comes before the next
    // add, which must start from the new number. kMax - 1000 + 1688 would pass the limit by 688
    // and has to stop at kMax.
    Ui().ThisTimeDataClear();
    Tap("Btn_AddCoin");
    EXPECT_EQ(store.GetInt(keys::kCoinNumber), kMax);
    // Adding the gift's 500 to a full balance must not overflow either.
    Tap("Btn_RewardCoin");
    EXPECT_EQ(store.GetInt(keys::kCoinNumber), kMax);
    EXPECT_EQ(Ui().CoinAllNumber(), kMax);
}

TEST_F(SettingsTest, DeletingAllKeysLeavesTheScreenAndTheNextLaunchReadsDefaults) {
    // Three values that differ from their defaults, so the second launch can show that each one
    // was really deleted.
    store.SetInt(keys::kCoinNumber, 4321);
    store.SetInt(keys::kOperationMode, 101);
    store.SetInt(keys::kDevoloperInterfaceReward, 1);
    Launch();
    Unlock();
    Tap("Btn_DeleteAllKey");
    EXPECT_TRUE(Shows(scene::kTipsWindowName));
    EXPECT_EQ(Ui().TipsWindow->tipsTxt->text, "All data deleted");
    // Empty even with the message on screen: neither the deletion nor its notice may write a key
    // back.
    EXPECT_TRUE(store.AllEntries().empty());
    EXPECT_EQ(Ui().CoinWindow->coinNumber->text, "4321") << "nothing on screen is refreshed";
    Launch();
    EXPECT_EQ(Ui().CoinAllNumber(), 500);
    EXPECT_EQ(Ui().OperationMode, 110);
    Unlock();
    EXPECT_TRUE(Shows("Btn_RewardCoin")) << "the gift can be taken again";
}

TEST_F(SettingsTest, HidingTheGateLocksThePanelAndClearsTheCode) {
    Launch();
    Unlock();
    ASSERT_TRUE(Shows(scene::kTestUIObjName));
    Tap("TestUI/Btn_CloseSelf");
    EXPECT_FALSE(Shows(scene::kDevoloperInterfaceName));
    // Reads the panel's own flag: a panel that was merely out of sight together with the gate
    // would still be unlocked at the next opening.
    EXPECT_FALSE(Named(scene::kTestUIObjName).ActiveSelf());
    EXPECT_EQ(Gate().pass->GetText(), "");

    Tap("Btn_OpenDevoloperInterface");
    Gate().pass->SetText(kCode);
    Tap("Btn_DuiBiPassWord");
    // Goes round the close button, so locking and clearing must hang on the gate being hidden, not
    // on that button's handler.
    Named(scene::kDevoloperInterfaceName).SetActive(false); // hidden another way
    Tap("Btn_OpenDevoloperInterface");
    EXPECT_FALSE(Shows(scene::kTestUIObjName));
    EXPECT_EQ(Gate().pass->GetText(), "");
}

// Tapped, the code field shows its ring and a caret in place of "Tap to type"; Enter presses OK with what
// was typed, and the edit ends.
TEST_F(SettingsTest, TheFocusedCodeFieldShowsItsRingAndCaretAndEnterConfirms) {
    Launch();
    OpenGate();
    const engine::Text& shown = *Named("TestUI/pass/Text").GetComponent<engine::Text>();
    EXPECT_EQ(shown.text, "Tap to type");
    EXPECT_FALSE(Shows("pass/FocusRing"));
    Gate().pass->ActivateInputField(); // as a tap on it does
    EXPECT_TRUE(Shows("pass/FocusRing"));
    // With nothing typed yet, the caret alone takes the place of the hint.
    EXPECT_EQ(shown.text, "|");

    // Text and Enter arrive in the same frame, so the field must take in the characters before it
    // confirms, or the gate would compare without them.
    scene.input.typedText = kCode;
    scene.input.submitPressed = true;
    Frames(1);
    // Both are put back by hand, so that a later frame does not take them for a new key press.
    scene.input.typedText.clear();
    scene.input.submitPressed = false;
    EXPECT_TRUE(Shows(scene::kTestUIObjName));
    EXPECT_FALSE(Gate().pass->IsFocused());
    EXPECT_FALSE(Shows("pass/FocusRing"));
    EXPECT_EQ(shown.text, "•••••••");
}

// The two flags are independent, and the table below runs their four combinations.
struct EscapeCase {
    const char* name;
    bool unlocked;
    bool typing;
};

void PrintTo(const EscapeCase& c, std::ostream* out) {
    *out << c.name;
}

class EscapeOnTheGate : public SettingsTest, public ::testing::WithParamInterface<EscapeCase> {};

// Escape (the back key) closes the gate as its close button does, whether the field has the focus or not,
// and leaves the settings window below.
TEST_P(EscapeOnTheGate, ClosesItLockedAndCleared) {
    Launch();
    if (GetParam().unlocked) {
        Unlock();
    } else {
        // Half a code, so the check for a cleared field has something to clear in the locked rows
        // too.
        OpenGate("27");
    }
    if (GetParam().typing) Gate().pass->ActivateInputField();
    scene.input.escapePressed = true;
    // One frame with Escape down must do all of it: close, lock, clear and end text input. It may
    // close only the gate, as the settings window has to remain.
    Frames(1);
    scene.input.escapePressed = false;
    EXPECT_FALSE(Shows(scene::kDevoloperInterfaceName));
    EXPECT_FALSE(Named(scene::kTestUIObjName).ActiveSelf());
    EXPECT_EQ(Gate().pass->GetText(), "");
    EXPECT_FALSE(scene.input.textInputActive);
    EXPECT_TRUE(Shows(scene::kSettingWindowName));
}

INSTANTIATE_TEST_SUITE_P(Table, EscapeOnTheGate,
                         ::testing::Values(EscapeCase{"Locked", false, false},
                                           EscapeCase{"LockedWhileTyping", false, true},
                                           EscapeCase{"Unlocked", true, false},
                                           EscapeCase{"UnlockedWhileTyping", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the gate's own close button, this one takes away just the panel and leaves the gate open
// beneath it.
TEST_F(SettingsTest, ThePanelClosesToTheGate) {
    Launch();
    Unlock();
    Tap("Btn_CloseTestUI");
    EXPECT_FALSE(Shows(scene::kTestUIObjName));
    EXPECT_TRUE(Shows(scene::kDevoloperInterfaceName));
}

TEST_F(SettingsTest, ChoosingClickModeStoresItAndMarksItAtOnce) {
    Launch();
    OpenGate();
    // The reference is kept while the gate is closed and reopened, as the card stays the same
    // object within one launch.
    const engine::GameObject& clickMode = *Gate().ClickMode;
    EXPECT_TRUE(MarksHidden(clickMode));
    Tap("Btn_SwitchOperationMode_111");
    // No time is run after the tap: the marks become active at once and only their scale grows
    // afterwards.
    EXPECT_TRUE(MarksShown(clickMode));
    EXPECT_EQ(store.GetInt(keys::kOperationMode), 111);
    EXPECT_EQ(Ui().OperationMode, 111);
    // The choice is made in the gate, yet the open settings window must follow without being
    // reopened: sliding loses its marks and the slider goes off.
    EXPECT_TRUE(MarksHidden(*Settings().SlidingMode)) << "the settings window behind shows no choice";
    EXPECT_TRUE(SliderShowsOff(Settings()));
    Tap("TestUI/Btn_CloseSelf");
    Tap("Btn_OpenDevoloperInterface");
    EXPECT_TRUE(MarksShown(clickMode)) << "each showing marks the current mode";
}

} // namespace
