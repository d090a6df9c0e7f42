/*
 * Runs the game controller, sound managers and interface windows in a scene that is stepped frame
 * by frame, and checks what is shown, played, logged and stored. A test seeds the in-memory store
 * first, then calls Launch, which builds and loads the scene, and after that presses buttons by
 * calling window methods directly. StartRun stands in for the controller at a run's start, and
 * RunFor or Frames lets animations and delays play out. Results are read from the widgets, the
 * store, the collected log lines and the play count of the sound-effect voice. Without a stored
 * first-game flag a run opens paused behind the guide prompt, so tests that need a running game
 * store that flag before Launch.
 */
#include "TestInterface.h"
#include "TestScene.h"
#include "audio/AudioManager.h"
#include "audio/MusicManager.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/StoredKeys.h"
#include "player/DataManger.h"
#include "ui/CoinWindow.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"
#include "ui/GameStartWindow.h"
#include "ui/GuideWindow.h"
#include "ui/MoveTipsWindow.h"
#include "ui/OverWindow.h"
#include "ui/TipsWindow.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace skyhop;

namespace {

using game_test::CollectLog;

// The margins around timed events are written as multiples of this step, such as two frames before
// an end and one frame after it.
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kClick = "ui0"; // the interface click's clip in the test scenes
// Compared character for character with the toast, including the curly apostrophe; a straight one
// would not match.
constexpr const char* kNotEnoughCoins = "Hello, you don’t have enough gold coins!";

// The game controller with the sound managers and the whole interface, started as the game starts: the
// stored values loaded and the start screen up. A run's start is what the controller does once the start
// delay has passed.
class UiTest : public ::testing::Test {
protected:
    using Prepare = std::function<void(game_test::TestInterface&)>;

    // The audio backend and the log sink are set through static calls rather than on the scene, so
    // they must be in place before a test launches. The scene gets its store here too, which lets
    // a test seed values between this point and Launch.
    void SetUp() override {
        engine::AudioBackend::SetCurrent(&backend);
        engine::SetLogSink(&CollectLog, &log);
        scene.SetStore(&store);
    }
    // Runs before the fixture's members are destroyed, so the logger and the audio layer drop
    // their pointers while log and backend still exist. Without it they would keep pointing into a
    // finished test.
    void TearDown() override {
        engine::SetLogSink(nullptr, nullptr);
        engine::AudioBackend::SetCurrent(nullptr);
    }

    // Loads the scene and steps its first frame; prepare may change the windows before they start.
    void Launch(const Prepare& prepare = {}) {
        // Building and prepare both happen inside the load callback, ahead of the first step. A
        // change made by prepare is therefore what the windows find when they start.
        scene.Load([&](engine::Scene& s) {
            Build(s);
            if (prepare) prepare(built);
        });
        scene.Step(kFrame);
    }
    // Runs once per Launch and fills the fixture's pointers. The camera is made first because the
    // controller is given a reference to it at the end, still inside the load callback and so
    // before the first frame.
    void Build(engine::Scene& s) {
        engine::Camera& camera = s.CreateObject("Camera").AddComponent<engine::Camera>();
        s.CreateObject("DataManger").AddComponent<DataManger>();
        const game_test::SoundManagers sound = game_test::BuildSoundManagers(s);
        audio = sound.audio;
        // Created before the interface, so the stored values are loaded before the start screen starts.
        game = &s.CreateObject("GameManager").AddComponent<GameManager>();
        built = game_test::BuildTestInterface(s);
        ui = built.ui;
        game->_camera = engine::RefOf(camera);
        game->RecycleObj = engine::RefOf(s.CreateObject("RecycleObj"));
    }

    // The counters are cleared before the HUD is shown, because showing the HUD displays the run's
    // numbers as they stand and does not reset them.
    void StartRun() {
        ui->ThisTimeDataClear();
        ui->ToGameWindowInitUI();
    }
    void Frames(int n) {
        // Counts steps instead of game time, so it also ends while the time scale is 0.
        for (int i = 0; i < n; ++i)
            scene.Step(kFrame);
    }
    // Steps until this much more game time has passed.
    void RunFor(double seconds) {
        // Time is checked only between whole steps, so the wait can overshoot by up to a frame.
        // Tests that look at both sides of a deadline stop two frames short and then run three
        // more.
        const double until = scene.time.time + seconds;
        while (scene.time.time < until)
            scene.Step(kFrame);
    }

    // Sounds played on the one sound-effect source, and the last one.
    int Sounds() const {
        // The count grows over the whole test, so most checks take it before an action and compare
        // the difference. A source without a voice in the backend counts as no plays.
        const engine::NullAudioBackend::Voice* voice = backend.Find(audio->clickAudio->Voice());
        return voice != nullptr ? voice->plays : 0;
    }
    std::string LastSound() const {
        const engine::NullAudioBackend::Voice* voice = backend.Find(audio->clickAudio->Voice());
        return voice != nullptr ? voice->clip : "";
    }
    // The whole line has to match; part of a message is not enough.
    bool Logged(const std::string& line) const { return std::ranges::find(log, line) != log.end(); }

    // Reads the object's own active flag and ignores its parents, so an object under a hidden
    // parent can still count as shown.
    static bool Shown(const engine::GameObject& object) { return object.ActiveSelf(); }
    static bool Shown(const engine::Component& component) { return component.gameObject().ActiveSelf(); }

    engine::NullAudioBackend backend; // declared first, so it outlives the scene's voices
    // The scene is handed this store's address, so the store is declared ahead of the scene and is
    // destroyed after it.
    engine::KeyValueStore store = engine::KeyValueStore::InMemory();
    std::vector<std::string> log;
    engine::Scene scene;
    game_test::TestInterface built;
    // Null until Launch has run Build, as are the two pointers below. They point at components of
    // the scene's objects, so they are good only as long as the scene is.
    GUIManager* ui = nullptr;
    GameManager* game = nullptr;
    AudioManager* audio = nullptr;
};

// --- The interface manager -----------------------------------------------------------------------------

struct ShopWidth {
    const char* name;
    float screen;
    float shop;
};

class ShopWidthTest : public UiTest, public ::testing::WithParamInterface<ShopWidth> {};

// The expected shop width is (screen + 1080) / 2: 720 gives 900, 1440 gives 1260, and 1080 stays
// 1080. The screen size is set before Launch so that start-up already sees it.
TEST_P(ShopWidthTest, IsTheMidpointBetweenTheScreenAnd1080) {
    scene.input.screenSize = {GetParam().screen, 1920};
    Launch();
    EXPECT_FLOAT_EQ(ui->widthofshop, GetParam().shop);
    EXPECT_FLOAT_EQ(ui->width, GetParam().screen);
}

INSTANTIATE_TEST_SUITE_P(Screens, ShopWidthTest,
                         ::testing::Values(ShopWidth{"Narrow", 720, 900}, ShopWidth{"Reference", 1080, 1080},
                                           ShopWidth{"Wide", 1440, 1260}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stored value of the wrong kind reads as absent: the key's default, with one line naming key and value.
struct OddValueCase {
    const char* name;
    const char* key;
    // Holds either an int or a string, so one table covers both a wrong type and a number outside
    // the key's range.
    engine::KeyValueStore::Value stored;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its output
// instead of the raw bytes of the struct.
void PrintTo(const OddValueCase& c, std::ostream* os) {
    *os << c.name;
}

class OddValueTest : public UiTest, public ::testing::WithParamInterface<OddValueCase> {
protected:
    // Maps a stored key to the place where the running game keeps the loaded value. A key without
    // a branch falls through to the hero index, so a new key in the table needs its own line above
    // the last return.
    int ReadBack(const std::string& key) const {
        if (key == keys::kCoinNumber) return ui->CoinAllNumber();
        if (key == keys::kBestScore) return ui->bestScore;
        if (key == keys::kOperationMode) return ui->OperationMode;
        if (key == keys::kFirstGame) return ui->IsFirstOpenGame;
        if (key == keys::kSliderForceValue) return ui->SliderForceValue;
        if (key == keys::kMusicIsOpen) return MusicManager::Instance()->MusicIsOpen;
        if (key == keys::kAudioIsOpen) return audio->AudioIsOpen;
        return DataManger::Instance()->playerIndex;
    }
};

TEST_P(OddValueTest, ReadsAsTheKeysDefaultWithOneLogLineAndStaysInTheStore) {
    const OddValueCase& c = GetParam();
    // The value is written with its own type. Storing "12" as a string is the point of that case,
    // because the text looks like a number but must not be read as one.
    if (const int* number = std::get_if<int>(&c.stored)) {
        store.SetInt(c.key, *number);
    } else {
        store.SetString(c.key, std::get<std::string>(c.stored));
    }
    Launch();
    // Checked before StartRun because starting a first run stores the first-game flag. In the
    // FirstGameTwo case the stored 2 reads as 0, so the prompt appears and the same key is then
    // written as 1.
    EXPECT_EQ(store.AllEntries().at(c.key), c.stored) << "nothing is rewritten by reading";
    StartRun();
    EXPECT_EQ(ReadBack(c.key), c.expected);
    // The quotes and the word after the key are part of the search text, so a longer key that
    // merely contains this one is not counted.
    const std::string named = std::string("\"").append(c.key).append("\" holds ");
    EXPECT_EQ(
        std::ranges::count_if(log, [&](const std::string& line) { return line.find(named) != line.npos; }), 1)
        << "once, though read at launch and again at the run's start";
}

// The fallback depends on what is wrong as well as on the key: text under the coin key expects the
// starting 500, while -100 expects 0. Flags count as odd outside 0 and 1, as with 2 for the first
// game and 7 for the sound.
INSTANTIATE_TEST_SUITE_P(
    FixedKeys, OddValueTest,
    ::testing::Values(OddValueCase{"CoinsAsText", keys::kCoinNumber, std::string("abc"), 500},
                      OddValueCase{"NegativeCoins", keys::kCoinNumber, -100, 0},
                      OddValueCase{"BestScoreAsText", keys::kBestScore, std::string("12"), 0},
                      OddValueCase{"NegativeBestScore", keys::kBestScore, -3, 0},
                      OddValueCase{"UnknownMode", keys::kOperationMode, 999, 110},
                      OddValueCase{"FirstGameTwo", keys::kFirstGame, 2, 0},
                      OddValueCase{"SliderStepNine", keys::kSliderForceValue, 9, 2},
                      OddValueCase{"MusicAsText", keys::kMusicIsOpen, std::string("on"), 1},
                      OddValueCase{"SoundSeven", keys::kAudioIsOpen, 7, 1},
                      OddValueCase{"HeroNine", keys::kPlayerIndex, 9, 0},
                      OddValueCase{"HeroMinusOne", keys::kPlayerIndex, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, StartUpOnAnEmptyStoreShowsOnlyTheStartScreenAndTheCoinCounter) {
    // Every window starts the wrong way round, so only the start-up order can set them right.
    Launch([](game_test::TestInterface& w) {
        w.start->gameObject().SetActive(false);
        w.coins->gameObject().SetActive(false);
        w.guide->gameObject().SetActive(true);
        w.tips->gameObject().SetActive(true);
        w.hud->PauseWindow->SetActive(true);
        w.hud->OpenGuideWindow->SetActive(true);
        w.hints->gameObject().SetActive(true);
    });
    EXPECT_TRUE(Shown(*built.start));
    EXPECT_TRUE(Shown(*built.coins));
    EXPECT_EQ(built.coins->coinNumber->text, "500");
    // Each object's own flag is checked, so the pause and guide panels have to be switched off
    // themselves and not merely sit behind a hidden HUD.
    for (const engine::GameObject* hidden :
         {&built.guide->gameObject(), &built.tips->gameObject(), &built.hud->gameObject(),
          built.hud->PauseWindow, built.hud->OpenGuideWindow, &built.over->gameObject(),
          &built.hints->gameObject()})
        EXPECT_FALSE(Shown(*hidden)) << hidden->Name();
    EXPECT_FALSE(Shown(*built.start->guideBtn)) << "no guide button before the first-game prompt";
    EXPECT_TRUE(built.start->playerAni->IsPlaying());
    EXPECT_EQ(game->GameState, GameState::Game);
    EXPECT_EQ(Sounds(), 0);
    EXPECT_TRUE(store.AllEntries().empty()) << "starting up writes nothing";
}

TEST_F(UiTest, TheGuideButtonShowsOnceThePromptHasBeenShown) {
    // The flag is in the store before Launch, since the start screen is expected to have chosen
    // the button's state by the end of the first frame.
    store.SetInt(keys::kFirstGame, 1);
    Launch();
    EXPECT_TRUE(Shown(*built.start->guideBtn));
}

TEST_F(UiTest, PaymentTakesAnEqualPriceRefusesOneMoreAndTakesNothing) {
    store.SetInt(keys::kCoinNumber, 100);
    Launch();
    EXPECT_TRUE(ui->PaymentCoin(100));
    EXPECT_EQ(ui->CoinAllNumber(), 0);
    // The fallback of -1 tells a stored 0 apart from a missing key, which a fallback of 0 would
    // hide.
    EXPECT_EQ(store.GetInt(keys::kCoinNumber, -1), 0);
    EXPECT_FALSE(Shown(*built.tips));

    EXPECT_FALSE(ui->PaymentCoin(1));
    EXPECT_TRUE(Shown(*built.tips));
    EXPECT_EQ(built.tips->tipsTxt->text, kNotEnoughCoins);
    EXPECT_TRUE(Logged("您的钱不够哦"));
    EXPECT_EQ(ui->CoinAllNumber(), 0);
    EXPECT_EQ(store.GetInt(keys::kCoinNumber, -1), 0);

    // With the key removed, only a real write can bring it back. The price of 0 leaves the balance
    // at 0, so the returned key shows that a payment stores the balance even when nothing changes.
    store.DeleteKey(keys::kCoinNumber);
    EXPECT_TRUE(ui->PaymentCoin(0));
    EXPECT_EQ(store.GetInt(keys::kCoinNumber, -1), 0) << "a free payment stores the balance again";
}

TEST_F(UiTest, GameOverAddsTheRunsCoinsAndIgnoresTheNumber) {
    Launch();
    // With true, the run's own 3 coins are added to the starting 500 and the 999 is ignored,
    // giving 503. With false, the number itself is added, 503 + 500 = 1003, and the run's 3 coins
    // are not counted again.
    ui->thisTimeCoinNumber = 3;
    ui->SaveCoinNumber(true, 999);
    EXPECT_EQ(ui->CoinAllNumber(), 503);
    EXPECT_EQ(store.GetInt(keys::kCoinNumber), 503);
    ui->SaveCoinNumber(false, 500);
    EXPECT_EQ(store.GetInt(keys::kCoinNumber), 1003);
}

TEST_F(UiTest, BestScoreIsWrittenWhenReachedEvenIfEqual) {
    store.SetInt(keys::kBestScore, 40);
    Launch();
    // The loaded best score of 40 stays in memory while its key is removed, so the key's return
    // reveals a write. A score of 39 must leave it absent and 40 must bring it back.
    store.DeleteKey(keys::kBestScore);
    ui->SaveBestScore(39);
    EXPECT_FALSE(store.HasKey(keys::kBestScore));
    EXPECT_EQ(ui->bestScore, 40);
    ui->SaveBestScore(40);
    EXPECT_EQ(store.GetInt(keys::kBestScore, -1), 40) << "an equal score is written again";
}

TEST_F(UiTest, PopUpGrowsAndSpinsIntoPlaceAndStopsTheHero) {
    Launch();
    engine::GameObject& window = built.guide->gameObject();
    window.SetActive(true);
    ui->UniversalWindowAniOpen(window);
    EXPECT_FLOAT_EQ(window.transform().LocalScale().x, 0);
    const float angle = window.transform().Rotation();
    EXPECT_GE(angle, 90);
    EXPECT_LT(angle, 180);
    // Casting to int drops any fraction, so the comparison holds only if there was none to drop.
    EXPECT_FLOAT_EQ(angle, static_cast<float>(static_cast<int>(angle))) << "a whole number of degrees";
    EXPECT_FALSE(built.start->playerAni->IsPlaying());
    RunFor(ui->windowAniTime + kFrame);
    EXPECT_FLOAT_EQ(window.transform().LocalScale().x, 1);
    EXPECT_FLOAT_EQ(window.transform().LocalScale().y, 1);
    EXPECT_FLOAT_EQ(window.transform().Rotation(), 0);
}

// --- The coin counter --------------------------------------------------------------------------------

TEST_F(UiTest, CountUpShowsWholeValuesRoundedDownRisingToTheNewBalance) {
    Launch();
    ui->thisTimeCoinNumber = 3;
    ui->SaveCoinNumber(true, 0);
    const double started = scene.time.time;
    std::vector<int> shown;
    // Runs two frames past the count's length so that the final balance is among the collected
    // values.
    while (scene.time.time - started < CoinWindow::kCountUpTime + 2 * kFrame) {
        scene.Step(kFrame);
        const std::string& text = built.coins->coinNumber->text;
        // A text such as "500.7" parses as 500 and turns back into "500", which differs from the
        // original, so fractions and padding are caught here.
        ASSERT_EQ(std::to_string(std::stoi(text)), text) << "a whole number";
        shown.push_back(std::stoi(text));
        // The half-frame margin keeps rounding in the summed time from applying this check to the
        // frame in which the count finishes and 503 is right.
        if (scene.time.time - started < CoinWindow::kCountUpTime - kFrame / 2) {
            EXPECT_LT(shown.back(), 503) << "rounded down until the end";
        }
    }
    EXPECT_EQ(shown.front(), 500);
    EXPECT_EQ(shown.back(), 503);
    EXPECT_TRUE(std::ranges::is_sorted(shown));
    EXPECT_TRUE(std::ranges::find(shown, 501) != shown.end() && std::ranges::find(shown, 502) != shown.end())
        << "every whole value on the way shows";
}

TEST_F(UiTest, CountUpNearTheLargestBalanceShowsOnlyValuesOnTheWay) {
    // Only 47 below the largest int, so adding 100 would overflow and the balance has to stop at
    // the maximum. Floats this large are 128 apart: the nearest ones are 2147483520 and
    // 2147483648, both outside the allowed range, so a count computed in float would fail below.
    constexpr int kNearMax = std::numeric_limits<int>::max() - 47;
    store.SetInt(keys::kCoinNumber, kNearMax);
    Launch();
    ui->SaveCoinNumber(false, 100);
    for (double t = 0; t < CoinWindow::kCountUpTime + 2 * kFrame; t += kFrame) {
        scene.Step(kFrame);
        // Parsed as long long so that a text beyond the int range reaches the assertions instead
        // of making the parser throw.
        const long long shown = std::stoll(built.coins->coinNumber->text);
        ASSERT_GE(shown, kNearMax);
        ASSERT_LE(shown, std::numeric_limits<int>::max()) << "never past the saturated balance";
    }
    EXPECT_EQ(built.coins->coinNumber->text, std::to_string(std::numeric_limits<int>::max()));
}

// At game over the counter is hidden when the coins are saved; the count plays once it shows.
TEST_F(UiTest, ABalanceChangedWhileTheCounterIsHiddenCountsUpWhenItShows) {
    Launch();
    built.coins->gameObject().SetActive(false);
    ui->thisTimeCoinNumber = 3;
    ui->SaveCoinNumber(true, 0);
    RunFor(1);
    EXPECT_EQ(built.coins->coinNumber->text, "500") << "the old balance while hidden";
    built.coins->gameObject().SetActive(true);
    // One step after showing, the text must still be short of 503. The count thus begins when the
    // counter shows and not at the save, and the full count time is allowed for it afterwards.
    scene.Step(kFrame);
    EXPECT_LT(std::stoi(built.coins->coinNumber->text), 503) << "counting when it shows";
    RunFor(CoinWindow::kCountUpTime + kFrame);
    EXPECT_EQ(built.coins->coinNumber->text, "503");
}

TEST_F(UiTest, PaymentEffectCopyIsDestroyedInTheFirstFrameItsParticlesHaveStopped) {
    Launch();
    ASSERT_TRUE(ui->PaymentCoin(100));
    EXPECT_TRUE(Logged("开启花钱的特效"));
    engine::GameObject* copy = nullptr;
    // The copy carries the same name as its template, so the template is ruled out by address.
    for (engine::GameObject* root : scene.Roots())
        if (root->Name() == "PaymentEffect" && root != built.coins->paymentEffect) copy = root;
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->transform().Position().x, 1.5f);
    EXPECT_FLOAT_EQ(copy->transform().Position().y, 4.5f);
    EXPECT_FLOAT_EQ(copy->transform().Position().z, 0);
    // The loop tests this reference instead of the raw pointer, because it turns false once the
    // object is destroyed while copy would be left dangling.
    const engine::Ref<engine::ParticleEffect> effect = copy->RefTo<engine::ParticleEffect>();
    ASSERT_TRUE(effect->IsAlive()) << "the copy plays though its template waits hidden";
    int frames = 0;
    // The limit of 120 frames, two seconds of steps, turns a copy that is never destroyed into a
    // failed check instead of an endless loop.
    while (effect && frames < 120) {
        scene.Step(kFrame);
        ++frames;
        // After each step the copy is either gone or still playing. One that has stopped but
        // lingers for even a single frame fails here.
        if (effect) {
            ASSERT_TRUE(effect->IsAlive()) << "a stopped copy is still there after frame " << frames;
        }
    }
    EXPECT_FALSE(effect) << "the copy is destroyed";
    // The template has to survive, since later payments need it to copy from.
    EXPECT_FALSE(built.coins->paymentEffect->IsDestroyed());
}

// --- The HUD, the first-game prompt and the control hints ---------------------------------------------

TEST_F(UiTest, FirstRunPausesWithThePromptAndStoresTheFlag) {
    Launch();
    StartRun();
    EXPECT_TRUE(Shown(*built.hud));
    EXPECT_FALSE(Shown(*built.start));
    EXPECT_FALSE(Shown(*built.coins));
    EXPECT_EQ(game->GameState, GameState::Pause);
    EXPECT_EQ(scene.time.timeScale, 0);
    EXPECT_TRUE(Shown(*built.hud->OpenGuideWindow));
    // The flag is stored as soon as the prompt shows, before any answer, so a player who quits
    // here is not asked again at the next launch. The value in memory stays 0 for the rest of this
    // run.
    EXPECT_EQ(store.GetInt(keys::kFirstGame, 0), 1);
    EXPECT_EQ(ui->IsFirstOpenGame, 0) << "the copy waits for the next run";
    EXPECT_FALSE(Shown(*built.hints)) << "no hint before the answer";
    EXPECT_EQ(Sounds(), 2) << "the HUD and the prompt each click";
    EXPECT_EQ(LastSound(), kClick);
}

TEST_F(UiTest, ARunLostBeforeItsHudShowsKeepsThePromptForTheNextRun) {
    Launch();
    // The run is lost before the HUD opens. Pausing for the prompt would overwrite the Over state,
    // so the prompt is skipped, and its flag stays unwritten so that a later run can still show
    // it.
    game->GameState = GameState::Over;
    StartRun();
    EXPECT_EQ(game->GameState, GameState::Over);
    EXPECT_FALSE(Shown(*built.hud->OpenGuideWindow));
    EXPECT_FALSE(store.HasKey(keys::kFirstGame));
}

TEST_F(UiTest, AcceptingThePromptOpensTheGuideAndClosingItResumes) {
    Launch();
    StartRun();
    built.hud->Btn_GuideYes();
    EXPECT_FALSE(Shown(*built.hud->OpenGuideWindow));
    EXPECT_TRUE(Shown(*built.guide));
    EXPECT_EQ(built.guide->pageString->text, "Page:1/5");
    EXPECT_EQ(game->GameState, GameState::Pause);
    // A pop-up begins at scale 0, so a scale of 1 after three frames with the time scale at 0
    // shows that the guide opened without the animation.
    Frames(3);
    EXPECT_FLOAT_EQ(built.guide->transform().LocalScale().x, 1) << "no pop-up while paused";

    built.guide->Btn_CloseSelf();
    EXPECT_FALSE(Shown(*built.guide));
    EXPECT_EQ(game->GameState, GameState::Game);
    EXPECT_EQ(scene.time.timeScale, 1);
    EXPECT_TRUE(Shown(*built.hints->sliding));
    // This line is logged when the guide closes from the start screen, at the end of its
    // shrinking. Closing during a run hides the guide at once and takes a different path.
    EXPECT_FALSE(Logged("引导界面关闭"));
}

struct HintCase {
    const char* name;
    int mode;
    // A pointer to member lets the table name a window's field before any window exists; the tests
    // apply it to the hints window of the launched scene.
    engine::Animation* MoveTipsWindow::*hint; // null: no hint for this mode
};

void PrintTo(const HintCase& c, std::ostream* os) {
    *os << c.name;
}

class HintTest : public UiTest, public ::testing::WithParamInterface<HintCase> {
protected:
    std::vector<engine::Animation*> AllHints() const {
        return {built.hints->sliding, built.hints->shake, built.hints->click};
    }
    // Only the hint of the case shows.
    void ExpectHint(bool shown) const {
        for (engine::Animation* hint : AllHints()) {
            // The null test must come first, because applying a null member pointer is undefined.
            // Hints that do not belong to the case are expected to be hidden whatever shown says.
            const bool ours = GetParam().hint != nullptr && hint == built.hints->*GetParam().hint;
            EXPECT_EQ(Shown(*hint), shown && ours) << hint->gameObject().Name();
        }
    }
};

TEST_P(HintTest, DecliningThePromptResumesAndShowsTheHintOfTheMode) {
    store.SetInt(keys::kOperationMode, GetParam().mode);
    Launch();
    StartRun();
    // Taken after StartRun, so the clicks of the HUD and the prompt are left out and only the
    // answer's click is counted.
    const int before = Sounds();
    built.hud->Btn_GuideNo();
    EXPECT_EQ(game->GameState, GameState::Game);
    EXPECT_EQ(scene.time.timeScale, 1);
    EXPECT_FALSE(Shown(*built.hud->OpenGuideWindow));
    EXPECT_TRUE(Shown(*built.hints));
    ExpectHint(true);
    EXPECT_EQ(Sounds(), before + 1);
}

TEST_P(HintTest, LaterRunsShowTheHintForTheLengthOfItsClip) {
    store.SetInt(keys::kFirstGame, 1);
    store.SetInt(keys::kOperationMode, GetParam().mode);
    Launch();
    StartRun();
    EXPECT_FALSE(Shown(*built.hud->OpenGuideWindow));
    EXPECT_EQ(game->GameState, GameState::Game);
    ExpectHint(true);
    if (GetParam().hint != nullptr) {
        EXPECT_TRUE((built.hints->*GetParam().hint)->IsPlaying());
    }
    // Stops two frames before the clip ends, with the hint still up. The three frames that follow
    // end one frame past it, when the hint must be gone.
    RunFor(game_test::kHintClip - 2 * kFrame);
    ExpectHint(true);
    RunFor(3 * kFrame);
    ExpectHint(false);
    EXPECT_TRUE(Shown(*built.hints)) << "the window itself stays";
}

// Mode 100 is not a known one and expects the same hint as 110, the default that the odd-value
// cases also expect for an unknown mode.
INSTANTIATE_TEST_SUITE_P(Modes, HintTest,
                         ::testing::Values(HintCase{"Tilt", 101, &MoveTipsWindow::shake},
                                           HintCase{"Sliding", 110, &MoveTipsWindow::sliding},
                                           HintCase{"Click", 111, &MoveTipsWindow::click},
                                           HintCase{"UnknownStoredReadsAsSliding", 100,
                                                    &MoveTipsWindow::sliding}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ShowingTheHudKeepsTheRunsNumbers) {
    store.SetInt(keys::kFirstGame, 1);
    Launch();
    // StartRun's two calls are made separately here so that a score of 2 and one coin can arrive
    // between them, as they may during the start delay.
    ui->ThisTimeDataClear();
    built.hud->RefreshScoreUI(2); // platforms recycled during the start delay
    ui->thisTimeCoinNumber = 1;
    ui->ToGameWindowInitUI();
    EXPECT_EQ(ui->thisScore, 2);
    EXPECT_EQ(built.hud->scoreTxt->text, "2");
    EXPECT_EQ(built.hud->coinNumberTxt->text, "1");
}

TEST_F(UiTest, PauseAndContinueSwitchStateAndTimeScale) {
    store.SetInt(keys::kFirstGame, 1);
    Launch();
    StartRun();
    const int before = Sounds();
    built.hud->Btn_PauseGame();
    EXPECT_EQ(game->GameState, GameState::Pause);
    EXPECT_EQ(scene.time.timeScale, 0);
    EXPECT_TRUE(Shown(*built.hud->PauseWindow));
    EXPECT_EQ(Sounds(), before + 1);
    built.hud->Btn_ContinueGame();
    EXPECT_EQ(game->GameState, GameState::Game);
    EXPECT_EQ(scene.time.timeScale, 1);
    EXPECT_FALSE(Shown(*built.hud->PauseWindow));
    EXPECT_EQ(Sounds(), before + 2);
    EXPECT_EQ(LastSound(), kClick);

    // Pausing must not replace Over, because continuing from a pause sets the state to Game and
    // would bring the lost run back to life.
    game->GameState = GameState::Over;
    built.hud->Btn_PauseGame();
    EXPECT_EQ(game->GameState, GameState::Over) << "a lost run behind the game-over window stays lost";
    EXPECT_FALSE(Shown(*built.hud->PauseWindow));
}

// Prompt is reached by leaving the first-game flag out of the store. The other three store it, so
// their runs start without a pause.
enum class Situation { Running, Paused, Prompt, Over };

struct FocusCase {
    const char* name;
    Situation situation;
    bool escape;
    bool focusLost;
    GameState expected;
    // Kept apart from the state because the prompt also pauses the game, but without the pause
    // panel.
    bool pausePanel;
};

void PrintTo(const FocusCase& c, std::ostream* os) {
    *os << c.name;
}

class FocusTest : public UiTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusTest, OnlyARunningGamePausesAndEscapeContinues) {
    const FocusCase& c = GetParam();
    if (c.situation != Situation::Prompt) store.SetInt(keys::kFirstGame, 1);
    Launch();
    StartRun();
    if (c.situation == Situation::Paused) built.hud->Btn_PauseGame();
    if (c.situation == Situation::Over) game->GameState = GameState::Over;
    // Both inputs are set ahead of the same step, so a case can have them arrive in a single
    // frame.
    scene.input.escapePressed = c.escape;
    scene.input.focusLost = c.focusLost;
    scene.Step(kFrame);
    scene.input.BeginFrame();
    EXPECT_EQ(game->GameState, c.expected);
    EXPECT_EQ(Shown(*built.hud->PauseWindow), c.pausePanel);
    EXPECT_EQ(Shown(*built.hud->OpenGuideWindow), c.situation == Situation::Prompt);
}

// Escape toggles between running and paused, while losing focus only ever pauses. When both arrive
// in a paused game, it ends the frame paused with its panel up. At the prompt neither input
// changes anything, so escape cannot skip the question.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FocusTest,
    ::testing::Values(FocusCase{"RunningLosesFocus", Situation::Running, false, true, GameState::Pause, true},
                      FocusCase{"RunningEscape", Situation::Running, true, false, GameState::Pause, true},
                      FocusCase{"RunningNothing", Situation::Running, false, false, GameState::Game, false},
                      FocusCase{"PausedEscape", Situation::Paused, true, false, GameState::Game, false},
                      FocusCase{"PausedLosesFocus", Situation::Paused, false, true, GameState::Pause, true},
                      FocusCase{"PausedBoth", Situation::Paused, true, true, GameState::Pause, true},
                      FocusCase{"PromptEscape", Situation::Prompt, true, false, GameState::Pause, false},
                      FocusCase{"PromptLosesFocus", Situation::Prompt, false, true, GameState::Pause, false},
                      FocusCase{"OverEscape", Situation::Over, true, false, GameState::Over, false},
                      FocusCase{"OverLosesFocus", Situation::Over, false, true, GameState::Over, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The start screen, the guide and the toast --------------------------------------------------------

TEST_F(UiTest, ButtonsOfWindowsNotBuiltYetOnlyClick) {
    Launch();
    GameStartWindow& start = *built.start;
    start.Btn_OpenSettingWindow();
    start.Btn_OpenRewardWindow();
    start.Btn_OpenShopWindow();
    EXPECT_EQ(Sounds(), 3);
    EXPECT_EQ(LastSound(), kClick);
    // Opening a window normally stops the hero's animation, so a visible main screen and a hero
    // still playing show that these presses went no further than the click.
    EXPECT_TRUE(Shown(*start.MainUI)) << "the start screen stays usable";
    EXPECT_TRUE(start.playerAni->IsPlaying());
}

TEST_F(UiTest, ARunIsNotStartedTwiceByASecondPress) {
    Launch();
    built.start->startAniClose->Play(); // the screen is closing after the first press
    built.start->Btn_StartGame();
    built.over->gameObject().SetActive(true);
    // The game-over window is still visible although the state is already Game, so its restart
    // button can be pressed a second time. The run count of 0 shows that neither this press nor
    // the one on the closing start screen began a run.
    game->GameState = GameState::Game; // the next run has begun while the window slides away
    built.over->Btn_RestartGame();
    EXPECT_EQ(game->RunsStarted(), 0);
    EXPECT_EQ(game->GameState, GameState::Game);
}

TEST_F(UiTest, GuidePagesStopAtBothEnds) {
    store.SetInt(keys::kFirstGame, 1);
    Launch();
    GuideWindow& guide = *built.guide;
    built.start->Btn_OpenGuide();
    EXPECT_TRUE(Shown(guide));
    EXPECT_EQ(guide.pageString->text, "Page:1/5");
    EXPECT_TRUE(Shown(*guide.allObj[0]));
    EXPECT_FALSE(Shown(*guide.leftPage));
    EXPECT_TRUE(Shown(*guide.rightPage));

    const int opened = Sounds();
    guide.Btn_Left();
    EXPECT_EQ(guide.Page(), 0);
    EXPECT_EQ(Sounds(), opened) << "no sound on the first page";

    // Page() counts from 0 and the label from 1. Of five presses from page 0 the first four move,
    // ending at page 4 with the label "Page:5/5", and the fifth does nothing and makes no sound.
    for (int press = 0; press < 5; ++press)
        guide.Btn_Right();
    EXPECT_EQ(guide.Page(), 4);
    EXPECT_EQ(Sounds(), opened + 4) << "the press past the last page is silent";
    EXPECT_EQ(guide.pageString->text, "Page:5/5");
    for (int page = 0; page < GuideWindow::kPageCount; ++page)
        EXPECT_EQ(Shown(*guide.allObj[static_cast<std::size_t>(page)]), page == 4) << page;
    EXPECT_TRUE(Shown(*guide.leftPage));
    EXPECT_FALSE(Shown(*guide.rightPage));

    guide.gameObject().SetActive(false);
    guide.gameObject().SetActive(true);
    EXPECT_EQ(guide.pageString->text, "Page:1/5") << "the page is not remembered";
}

TEST_F(UiTest, ClosingTheGuideFromTheStartScreenShrinksItAndHidesItHalfWay) {
    store.SetInt(keys::kFirstGame, 1);
    Launch();
    built.start->Btn_OpenGuide();
    // Lets the opening finish first, so that the closing animation starts from full size.
    RunFor(ui->windowAniTime + kFrame);
    const int before = Sounds();
    built.guide->Btn_CloseSelf();
    EXPECT_EQ(Sounds(), before + 1);
    EXPECT_TRUE(built.start->playerAni->IsPlaying());
    // Two frames before the shrinking ends the guide is still visible and nothing is logged. Three
    // more frames pass the end, where it is hidden and the line appears.
    RunFor(ui->windowAniTime - 2 * kFrame);
    EXPECT_TRUE(Shown(*built.guide));
    EXPECT_FALSE(Logged("引导界面关闭"));
    EXPECT_LT(built.guide->transform().LocalScale().x, 1) << "shrinking";
    RunFor(3 * kFrame);
    EXPECT_TRUE(Logged("引导界面关闭"));
    EXPECT_FALSE(Shown(*built.guide));
    // The scale has to be back at 1 while the guide is hidden. Opened during a pause it plays no
    // pop-up, so a leftover small scale would stay on screen.
    RunFor(ui->windowAniTime);
    EXPECT_FLOAT_EQ(built.guide->transform().LocalScale().x, 1) << "hidden at full size, ready to show again";
    EXPECT_EQ(scene.time.timeScale, 1);
    EXPECT_EQ(game->GameState, GameState::Game);
}

TEST_F(UiTest, ASecondToastIsCutShortByTheFirstOnesHide) {
    Launch();
    built.tips->PlayTips("first");
    EXPECT_TRUE(Shown(*built.tips));
    EXPECT_TRUE(built.tips->tipsAni->IsPlaying());
    RunFor(0.5);
    built.tips->PlayTips("second");
    EXPECT_EQ(built.tips->tipsTxt->text, "second");
    // Counted from the first toast: 0.5 seconds have passed, so this stops two frames before that
    // toast's hide. The second toast does not restart the timer and gets only what is left, 1.5 of
    // the two seconds.
    RunFor(game_test::kToastClip - 0.5 - 2 * kFrame);
    EXPECT_TRUE(Shown(*built.tips));
    RunFor(3 * kFrame);
    EXPECT_FALSE(Shown(*built.tips)) << "hidden two seconds after the first toast";
}

TEST_F(UiTest, DebugToastsOnlyLog) {
    Launch();
    built.tips->PlayTipsDebug("只写日志");
    EXPECT_TRUE(Logged("只写日志"));
    EXPECT_FALSE(Shown(*built.tips));
}

} // namespace
