// The pause panel on the whole game scene: continue, home, and the music and sound switches.

#include "WholeGame.h"
#include "audio/AudioManager.h"
#include "audio/MusicManager.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "game/StoredKeys.h"
#include "scene/GameScene.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace skyhop;

namespace {

constexpr const char* kHome = "PauseWindow/Panel/Btn_ReturnHome";

// A later run (no first-game prompt), paused a second after PLAY.
class PauseTest : public game_test::WholeGame {
public:
    // The first-game flag has to be in the store before Launch, and so does any value a test wants
    // the game to start with, such as a best score or a switched-off sound. Values of the run
    // itself are set after this call, once the windows exist.
    void PauseARun() {
        store.SetInt(keys::kFirstGame, 1);
        Launch();
        Tap(scene::kStartButtonName);
        RunFor(1);
        Tap("Btn_PauseGame");
    }
    GameManager& Game() { return *GameManager::Instance(); }
    GameAndPauseWindow& Hud() { return *Ui().GameWindow; }
};

// Overwriting the run's counters after the pause makes the sums independent of what the hero
// gathered in that second. The 7 coins come on top of the 500 the player has while no coin number
// is stored, giving 507, and 42 replaces the stored best because it beats 30.
TEST_F(PauseTest, HomeEndsThePausedRunAsALossDoesAndShowsTheStartScreen) {
    store.SetInt(keys::kBestScore, 30);
    PauseARun();
    Ui().thisTimeCoinNumber = 7;
    Ui().thisScore = 42;
    Tap(kHome);
    EXPECT_EQ(store.GetInt(keys::kCoinNumber), 507) << "the run's coins are kept";
    EXPECT_EQ(store.GetInt(keys::kBestScore), 42) << "and its best";
    Frames(2);
    EXPECT_TRUE(Shows(scene::kStartWindowName));
    EXPECT_FALSE(Shows(scene::kHudName));
    EXPECT_FALSE(Shows(scene::kOverWindowName)) << "no game-over window on the way";
    EXPECT_EQ(Game().GameState, GameState::Game);
    EXPECT_EQ(scene.time.timeScale, 1);
    EXPECT_EQ(Ui().CoinAllNumber(), 507);
}

// Calling the handler directly means the refusal must come from its own check of the game state,
// not from the button being out of reach. A payout would write the coin key, so the test asks
// whether the key exists; a read value could be a default.
TEST_F(PauseTest, HomeDoesNothingToARunThatIsNotPaused) {
    PauseARun();
    Tap("PauseWindow/Panel/Btn_ContinueGame");
    Hud().Btn_ReturnHome(); // however it comes
    Frames(2);
    EXPECT_TRUE(Shows(scene::kHudName));
    EXPECT_EQ(Game().GameState, GameState::Game);
    EXPECT_FALSE(store.HasKey(keys::kCoinNumber));
}

struct PauseSwitch {
    const char* name;
    const char* button;
    const char* key;
    // A function and a pointer to member, because the table is built when the tests are
    // registered, before a scene, its managers or its windows exist. Both are resolved inside the
    // running test.
    std::function<int()> managerValue;
    engine::Image* GameAndPauseWindow::*picture;
};

// GoogleTest finds this by argument-dependent lookup and uses it in place of a dump of the
// struct's bytes.
void PrintTo(const PauseSwitch& c, std::ostream* out) {
    *out << c.name;
}

class PauseSwitches : public PauseTest, public ::testing::WithParamInterface<PauseSwitch> {};

// The switches store under the settings window's keys and apply at once; each pause shows the stored value.
TEST_P(PauseSwitches, StoreAndApplyAsTheSettingsOnesDo) {
    const PauseSwitch& c = GetParam();
    PauseARun();
    engine::Image& picture = *(Hud().*c.picture);
    EXPECT_EQ(picture.sprite, "switch_on");
    Tap(c.button);
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(store.GetInt(c.key, -1), 0);
    EXPECT_EQ(c.managerValue(), 0);
    EXPECT_EQ(picture.sprite, "switch_off");
    EXPECT_EQ(Effects().clip, "ui_05_toggle");
    EXPECT_EQ(Game().GameState, GameState::Pause) << "switching does not resume";

    Tap("PauseWindow/Panel/Btn_ContinueGame");
    Tap("Btn_PauseGame");
    EXPECT_EQ(picture.sprite, "switch_off") << "the next pause still shows it off";
}

TEST_P(PauseSwitches, ShowWhatTheSettingsWindowStored) {
    const PauseSwitch& c = GetParam();
    // Stored before the launch, so the picture must follow the store without a tap on the switch.
    store.SetInt(c.key, 0);
    PauseARun();
    EXPECT_EQ((Hud().*c.picture)->sprite, "switch_off");
}

INSTANTIATE_TEST_SUITE_P(
    Table, PauseSwitches,
    ::testing::Values(PauseSwitch{"Music", "Panel/MusicRow/Btn_SwitchMusic", keys::kMusicIsOpen,
                                  [] { return MusicManager::Instance()->MusicIsOpen; },
                                  &GameAndPauseWindow::Music},
                      PauseSwitch{"Sound", "Panel/SoundRow/Btn_SwitchAudio", keys::kAudioIsOpen,
                                  [] { return AudioManager::Instance()->AudioIsOpen; },
                                  &GameAndPauseWindow::Audio}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
