// The hero shop and its carousel on the whole game scene: snapping to pages, the buttons and marks of each
// page, buying, choosing, closing, the ownership record as stored, and the purchase as one grouped write.

#include "TestScene.h"
#include "engine/Log.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/StoredKeys.h"
#include "player/DataManger.h"
#include "progression/PageView.h"
#include "progression/ShopWindow.h"
#include "scene/GameConfig.h"
#include "scene/GameScene.h"
#include "ui/GUIManager.h"
#include "ui/GameStartWindow.h"
#include "ui/TipsWindow.h"
#include "ui/UIstartGameAni.h"

#include <climits>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

using namespace skyhop;

namespace {

// The fixture steps the scene by this fixed amount, so every wait in these tests is a count of
// sixtieths of a second and does not depend on the speed of the machine.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPage = 720;                 // the carousel's page width in reference units
// At this screen size one pixel is one canvas unit, which is why the tests can give drag distances
// in pixels as fractions of kPage.
constexpr engine::Vec2 kCarousel{540, 1060}; // its centre, in pixels from the bottom left at 1080 x 1920
// A hero's number is its page, its tab and its digit in the ownership record alike: Rabbit is page
// 3 and the fourth digit, as in "100100".
constexpr int kRabbit = 3;
constexpr int kGhost = 5;
constexpr int kRabbitPrice = 6600;
constexpr const char* kClick = "ui_00_click";

// --- Where a released carousel settles ------------------------------------------------------------------

struct Release {
    const char* name;
    float pages; // the content's position, in pages (negative: later pages)
    // The sign follows the content: negative moves it left, towards later pages, and positive
    // moves it right, towards earlier ones.
    float speed;
    int page;
};

class PageUnderTest : public ::testing::TestWithParam<Release> {};

// The position is rounded to a page first, then movement adds or takes one page, and last the
// result is held to 0 through 5. With -2.6 pages and speed -40, rounding gives 3 and the flick
// makes it 4.
TEST_P(PageUnderTest, RoundsHalvesToEvenAddsTheFlickAndStaysWithinThePages) {
    const Release& r = GetParam();
    EXPECT_EQ(PageUnder(r.pages * kPage, kPage, r.speed, kHeroCount), r.page);
}

// The three halves at rest show the rounding to even: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2.
// The ends show the limits: 0.3 pages before the first with a flick back would be page -1 and
// becomes 0, and 5.4 with a flick on would be 6 and becomes 5.
INSTANTIATE_TEST_SUITE_P(Releases, PageUnderTest,
                         ::testing::Values(Release{"QuarterPastPage2AtRest", -2.25f, 0, 2},
                                           Release{"QuarterPastPage2MovingLeft", -2.25f, -40, 3},
                                           Release{"MorePastHalfMovingLeftGoesTwoOn", -2.6f, -40, 4},
                                           Release{"MovingRightGoesBack", -2.25f, 300, 1},
                                           Release{"HalfPastPage0", -0.5f, 0, 0},
                                           Release{"HalfPastPage1", -1.5f, 0, 2},
                                           Release{"HalfPastPage2", -2.5f, 0, 2},
                                           Release{"BeforeTheFirstMovingRight", 0.3f, 500, 0},
                                           Release{"BeyondTheLastMovingLeft", -5.4f, -500, 5},
                                           Release{"FarBeyondTheLast", -9, 0, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The parts the shop finds by position ---------------------------------------------------------------

// A draw-order edit that swaps the two parts the shop shows and hides stops the set-up, naming the page's
// path, the position, the part expected there and the one found.
TEST(ShopLayout, APageWithItsPictureAboveTheLockedLookStopsTheSetUp) {
    engine::Scene scene;
    try {
        scene.Load([](engine::Scene& s) {
            engine::GameObject& window = s.CreateObject("ShopWindow");
            auto& shop = window.AddComponent<ShopWindow>();
            engine::GameObject& content = s.CreateObject("Content", &window);
            engine::GameObject& page = s.CreateObject("Fox", &content);
            // The list swaps the last two parts. The shop expects Locked at position 1, counted
            // from 0, and finds Picture there.
            for (const char* part : {"Stage", "Picture", "Locked"})
                s.CreateObject(part, &page);
            shop.playersParent = &content;
            shop.tabObj = &s.CreateObject("Tabs", &window);
            // The check runs inside the load callback, so the error also has to pass out of
            // Scene::Load to reach the catch below.
            shop.CheckLayout();
        });
        FAIL() << "a reordered page was accepted";
    } catch (const engine::LayoutError& e) {
        EXPECT_STREQ(e.what(), "ShopWindow/Content/Fox: child 1 must be Locked, found Picture");
    }
}

// --- The shop in the game scene -------------------------------------------------------------------------

class ShopTest : public ::testing::Test {
protected:
    // The scene is not loaded here. Each test first seeds the store, the config or the screen
    // size, then calls Launch, because the set-up reads them.
    void SetUp() override {
        engine::AudioBackend::SetCurrent(&backend);
        engine::SetLogSink(&game_test::CollectLog, &log);
        scene.input.screenSize = {1080, 1920};
    }
    // The log sink and the current backend are set through global functions but point at members
    // of this fixture, so both are cleared before those members end.
    void TearDown() override {
        engine::SetLogSink(nullptr, nullptr);
        engine::AudioBackend::SetCurrent(nullptr);
    }

    void Launch() {
        // The store has to be in place before the load, since building the scene is what reads the
        // coins, the hero in use and the ownership record.
        scene.SetStore(store);
        scene.Load([this](engine::Scene& s) { scene::BuildGameScene(s, config); });
        Frames(1);
    }
    // Opens the shop and waits until it has slid in and stepped to the hero in use.
    void OpenShop() {
        Tap("Btn_OpenShopWindow");
        RunFor(1.2f);
    }
    // Steps the carousel to a page and waits for it to settle.
    void ShowPage(int page) {
        Carousel().AutoSlippage(page);
        RunFor(0.6f);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Frame(float delta = kFrame) {
        // PointerDown and PointerUp set their pressed and released flags and never clear them, so
        // the scene must step on that input before BeginFrame starts the next frame's.
        scene.Step(delta);
        scene.input.BeginFrame();
    }
    void RunFor(float seconds) {
        // Time is rounded up to whole frames: a wait of 0.04 s runs three frames, or 0.05 s. A
        // wait therefore lasts at least as long as asked and overshoots by at most about one
        // frame.
        for (float t = 0; t < seconds; t += kFrame)
            Frame();
    }

    engine::GameObject& Named(const std::string& name) const { return game_test::Named(scene, name); }
    void Tap(const std::string& name) { game_test::Tap(scene, name); }
    // The primary pointer, in screen pixels from the bottom left.
    void PointerDown(engine::Vec2 at) {
        scene.input.pointerHeld = true;
        scene.input.pointerPressed = true;
        scene.input.pointerPosition = at;
        Frame();
    }
    // The frame's length can be given so that a move can happen in a frame of no time at all.
    void PointerMove(engine::Vec2 at, float delta = kFrame) {
        scene.input.pointerPosition = at;
        Frame(delta);
    }
    void PointerUp() {
        scene.input.pointerHeld = false;
        scene.input.pointerReleased = true;
        Frame();
    }
    // Drags the carousel from its centre by dx pixels in a few moves, holding still before the release.
    void DragAndRelease(float dx) {
        // For dx = -432 the pointer makes six moves of 72 pixels. The three still frames after
        // them bring the measured speed to rest, so the distance alone decides the page and no
        // flick is added.
        PointerDown(kCarousel);
        for (int step = 1; step <= 6; ++step)
            PointerMove({kCarousel.x + dx * static_cast<float>(step) / 6, kCarousel.y});
        Frames(3);
        PointerUp();
    }

    ShopWindow& Shop() const {
        // The window is looked up through the interface manager at each call, so this and the
        // helpers built on it work only after Launch.
        return *GUIManager::Instance()->StartWindow->ShopWindow->GetComponent<ShopWindow>();
    }
    PageView& Carousel() const { return *Shop().PageView; }
    float ContentX() const { return Carousel().content->anchoredPosition.x; }
    engine::GameObject& PageChild(int page, std::string_view part) const {
        // The part is looked up by name, whereas the shop finds it by position, so a wrong
        // position in the shop's code cannot hide behind the same mistake here.
        return game_test::ChildNamed(*Shop().playersParent->Child(page), part);
    }
    // The mark is the look of a tab that is not on show: the current page's tab has its mark
    // hidden, and the others have theirs visible.
    bool TabMarked(int tab) const {
        return game_test::ChildNamed(*Shop().tabObj->Child(tab), "Mark").ActiveSelf();
    }

    // This counts the plays of the one voice behind clickAudio and gives 0 while that voice does
    // not exist. Most tests take the count beforehand and compare the difference, because opening
    // the shop already plays a click.
    int Sounds() const {
        const engine::NullAudioBackend::Voice* voice =
            backend.Find(AudioManager::Instance()->clickAudio->Voice());
        return voice != nullptr ? voice->plays : 0;
    }
    std::string LastSound() const {
        const engine::NullAudioBackend::Voice* voice =
            backend.Find(AudioManager::Instance()->clickAudio->Voice());
        return voice != nullptr ? voice->clip : "";
    }
    // The whole line has to match, not just a part of it.
    bool Logged(std::string_view line) const { return std::ranges::find(log, line) != log.end(); }
    int Coins() const { return GUIManager::Instance()->CoinAllNumber(); }
    // The purchase bursts that show.
    int Bursts() const {
        int count = 0;
        scene.ForEachObject([&](engine::GameObject& o) {
            // Only bursts active in the hierarchy count, so one that is hidden along with a parent
            // is not included.
            if (o.ActiveInHierarchy() && o.Name() == "BuyPlayerEffect") ++count;
        });
        return count;
    }

    // Each test has its own copy of the set-up data and may change it, but only before Launch
    // builds the scene from it.
    scene::GameConfig config = scene::LoadGameConfig(SKYHOP_SOURCE_CONFIG);
    engine::NullAudioBackend backend; // declared before the scene, so it outlives the scene's voices
    engine::KeyValueStore memoryStore = engine::KeyValueStore::InMemory();
    // Launch and the checks go through this pointer. It is the store in memory unless a derived
    // fixture points it at another, as the file tests do.
    engine::KeyValueStore* store = &memoryStore;
    std::vector<std::string> log;
    engine::Scene scene;
};

TEST_F(ShopTest, AFreshStoreOwnsOnlyFoxAndEachPageShowsItsButtonArrowsAndTab) {
    Launch();
    OpenShop();
    EXPECT_EQ(Sounds(), 1) << "only the opening click: stepping to the page on show is silent";
    const auto shown = [](const auto* o) { return o->gameObject().ActiveSelf(); };
    for (int page = 0; page < kHeroCount; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        ShowPage(page);
        const ShopWindow& shop = Shop();
        EXPECT_EQ(shop.currentPage, page);
        EXPECT_EQ(Named("Number").GetComponent<engine::Text>()->text, std::to_string(page + 1));
        EXPECT_EQ(shown(shop.leftPage), page > 0);
        EXPECT_EQ(shown(shop.rightPage), page < kHeroCount - 1);
        for (int tab = 0; tab < kHeroCount; ++tab)
            EXPECT_EQ(TabMarked(tab), tab != page) << "tab " << tab;
        const bool owned = page == 0;
        EXPECT_TRUE(shop.usedSign_1->ActiveSelf()) << "the tick stays on Fox's page";
        EXPECT_EQ(shop.usedSign_1->Parent(), shop.playersParent->Child(0));
        EXPECT_EQ(shop.usedSign_2->ActiveSelf(), owned);
        EXPECT_EQ(shown(shop.btnBuy), !owned);
        // The choose button is hidden on every page here for two different reasons: Fox is already
        // in use, and the other heroes are not owned.
        EXPECT_FALSE(shown(shop.btnChoose));
        EXPECT_EQ(PageChild(page, "Locked").ActiveSelf(), !owned) << "the locked look";
        EXPECT_EQ(PageChild(page, "Picture").ActiveSelf(), owned) << "the owned picture";
        if (!owned) {
            EXPECT_EQ(shop.btnBuyPrice->text, std::to_string(shop.PriceOf(page)));
        }
    }
    EXPECT_TRUE(store->AllEntries().empty()) << "looking writes nothing";
}

TEST_F(ShopTest, ADragReleasedAtRestSnapsToTheNearestPageAndTellsTheShop) {
    Launch();
    OpenShop();
    std::vector<int> changes;
    // Subscribing after the shop has opened keeps any page changes made during the opening out of
    // the list.
    Carousel().OnObjChange.Subscribe([&changes](int page) { changes.push_back(page); });
    const int before = Sounds();

    // 0.6 of a page is 432 units, past the half, so the release rounds to page 1.
    DragAndRelease(-0.6f * kPage);
    EXPECT_EQ(Carousel().CurrentObjIndex, 1);
    EXPECT_EQ(Shop().currentPage, 1);
    EXPECT_FALSE(TabMarked(1));
    EXPECT_EQ(Sounds(), before + 1);
    EXPECT_EQ(LastSound(), kClick);
    RunFor(PageView::kDragSnapTime + 0.05f);
    EXPECT_FLOAT_EQ(ContentX(), -kPage);
    // Content moving left counts as 0 + 1 = 1 up to half a page and as 1 + 1 = 2 beyond it.
    // Subscribers thus hear of page 2 although the carousel settles on page 1, so the last change
    // heard is not always the page it rests on.
    EXPECT_EQ(changes, (std::vector<int>{1, 2})) << "while it moves, the page under it counts one page on";

    // From page 1 the content goes from -720 to -432, which is 0.6 of a page and rounds back to 1.
    DragAndRelease(0.4f * kPage);
    RunFor(0.2f);
    EXPECT_EQ(Carousel().CurrentObjIndex, 1) << "less than half a page springs back";
    EXPECT_FLOAT_EQ(ContentX(), -kPage);
}

// The element's box in canvas space, as laid out.
engine::Rect CanvasBox(const engine::GameObject& object) {
    const auto& rect = *object.GetComponent<engine::RectTransform>();
    // Two opposite corners are enough only while the element is not rotated. The size is taken as
    // their difference in canvas space, so any scale is included.
    const engine::Vec2 low = rect.LocalToCanvas(rect.LocalRect().min);
    const engine::Vec2 high = rect.LocalToCanvas(rect.LocalRect().Max());
    return {low, high - low};
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return outer.Contains(inner.min) && outer.Contains(inner.Max());
}

TEST_F(ShopTest, WhileADragHoldsEveryPageShowsItsOwnLookAndTheTickRidesOnTheHeroInUse) {
    // The digits at 0 and 3 mark Fox and Rabbit as owned. With Rabbit also stored as the hero in
    // use, the shop opens on page 3, which has a neighbour on either side to drag towards.
    memoryStore.SetString(keys::kPlayerHaveState, "100100");
    memoryStore.SetInt(keys::kPlayerIndex, kRabbit);
    Launch();
    OpenShop();
    ASSERT_EQ(Shop().currentPage, kRabbit);
    engine::GameObject& tick = *Shop().usedSign_1;
    const auto tickOnRabbit = [&] {
        const engine::Rect page = CanvasBox(*Shop().playersParent->Child(kRabbit));
        // The distance between the two centres stays the same while the content scrolls only if
        // the tick moves with the page. A tick fixed to the window would drift away by the length
        // of the drag.
        return CanvasBox(tick).Center() - page.Center();
    };
    const engine::Vec2 atRest = tickOnRabbit();

    for (const float pages : {-0.45f, 0.45f}) {
        SCOPED_TRACE(pages < 0 ? "towards Penguin" : "towards Dinosaur");
        PointerDown(kCarousel);
        for (int step = 1; step <= 6; ++step)
            PointerMove({kCarousel.x + pages * kPage * static_cast<float>(step) / 6, kCarousel.y});
        // Page 3 rests at -2160, so the content must be more than 216 units from there. Without
        // this guard, a drag that moved nothing would pass the checks on the tick.
        ASSERT_GT(std::abs(ContentX() + kRabbit * kPage), 0.3f * kPage) << "held between two pages";
        for (int page = 0; page < kHeroCount; ++page) {
            const bool owned = page == 0 || page == kRabbit;
            EXPECT_EQ(PageChild(page, "Locked").ActiveSelf(), !owned)
                << "page " << page << ": the locked look";
            EXPECT_EQ(PageChild(page, "Picture").ActiveSelf(), owned)
                << "page " << page << ": the owned picture";
        }
        EXPECT_TRUE(tick.ActiveInHierarchy());
        EXPECT_NEAR(tickOnRabbit().x, atRest.x, 0.01f) << "the tick moves with Rabbit's page";
        EXPECT_NEAR(tickOnRabbit().y, atRest.y, 0.01f);
        EXPECT_TRUE(Inside(CanvasBox(tick), CanvasBox(*Shop().playersParent->Child(kRabbit))));
        Frames(3);
        PointerUp();
        RunFor(0.3f);
        ASSERT_EQ(Shop().currentPage, kRabbit) << "less than half a page, held still, springs back";
    }
}

TEST_F(ShopTest, ATabPressedStepsTheCarouselToItsHero) {
    Launch();
    OpenShop();
    // The tabs go forward over several pages, then back, then to the page already on show, which
    // must leave the carousel where it is.
    for (const int tab : {4, 1, 1}) {
        Tap("AutoSlippage_" + std::to_string(tab));
        RunFor(PageView::kStepTime + 0.05f);
        EXPECT_EQ(Shop().currentPage, tab);
        EXPECT_FLOAT_EQ(ContentX(), -tab * kPage);
        EXPECT_FALSE(TabMarked(tab));
    }
}

TEST_F(ShopTest, AFrameWithoutTimeMeasuresNoSpeed) {
    Launch();
    OpenShop();
    PointerDown(kCarousel);
    for (int step = 1; step <= 4; ++step)
        PointerMove({kCarousel.x - 0.1f * kPage * static_cast<float>(step), kCarousel.y});
    Frames(3); // at rest, 0.4 pages on
    // The pointer moves a further 0.02 of a page, about 14 units, while no time passes. Dividing
    // that by the frame's length would give an infinite speed, and the release would then go from
    // page 0 to page 1.
    PointerMove({kCarousel.x - 0.42f * kPage, kCarousel.y}, 0);
    PointerUp();
    EXPECT_EQ(Carousel().CurrentObjIndex, 0) << "a speed measured over no time would flick to page 1";
}

TEST_F(ShopTest, AutoSlippageStepsPageByPageAndKeepsItsTargetWithinThePages) {
    Launch();
    OpenShop();
    const int before = Sounds();
    // The target 99 is held to the last page, 5, and the five steps to it are all taken within the
    // call. The sounds and the shop's page are therefore right at once, and only the movement of
    // the content takes time.
    Carousel().AutoSlippage(99);
    EXPECT_EQ(Sounds(), before + 5) << "one click a step";
    EXPECT_EQ(Shop().currentPage, 5);
    RunFor(PageView::kStepTime + 0.05f);
    EXPECT_FLOAT_EQ(ContentX(), -5 * kPage) << "the last step's snap decides where the content ends";

    Carousel().AutoSlippage(INT_MAX);
    EXPECT_EQ(Sounds(), before + 5) << "a huge target is the last page, already on show";
    // A distance worked out from the raw target, such as INT_MIN - 5, would overflow an int, so
    // the target must be brought within the pages first. What remains is five steps back to page
    // 0.
    Carousel().AutoSlippage(INT_MIN);
    EXPECT_EQ(Sounds(), before + 10);
    EXPECT_EQ(Carousel().CurrentObjIndex, 0);
}

TEST_F(ShopTest, ACarouselWithoutPagesOrCellWidthDoesNothing) {
    Launch();
    // The first view has no content at all. The second has content and a page, but its cells are 0
    // wide, so working out a page from its position would divide by zero.
    auto& empty = scene.CreateObject("EmptyView").AddComponent<PageView>();
    engine::GameObject& flatView = scene.CreateObject("FlatView");
    auto& flat = flatView.AddComponent<PageView>();
    engine::GameObject& content = scene.CreateObject("Content", &flatView);
    flat.content = content.AddComponent<engine::RectTransform>().gameObject().RefTo<engine::RectTransform>();
    content.AddComponent<engine::GridLayoutGroup>().cellSize = {0, 100};
    scene.CreateObject("Page", &content).AddComponent<engine::RectTransform>();
    Frames(1);
    const int before = Sounds();
    for (PageView* view : {&empty, &flat}) {
        view->ButtonRight();
        view->ButtonLeft();
        view->AutoSlippage(3);
        view->OnEndDrag({});
        EXPECT_EQ(view->CurrentObjIndex, 0);
    }
    Frames(2);
    EXPECT_EQ(Sounds(), before);
}

TEST_F(ShopTest, BuyingWithExactlyThePriceOwnsTheHeroWithABurstAndALanding) {
    // Exactly the price is the smallest sum that buys, so a check for more coins than the price,
    // rather than at least as many, would fail here.
    memoryStore.SetInt(keys::kCoinNumber, kRabbitPrice);
    Launch();
    OpenShop();
    ShowPage(kRabbit);
    const int before = Sounds();
    engine::GameObject& picture = PageChild(kRabbit, "Picture");
    // The resting place is noted before the purchase because the picture shakes after landing and
    // has to end exactly where it began.
    const engine::Vec2 rest = picture.GetComponent<engine::RectTransform>()->anchoredPosition;

    Tap("Btn_BuyNewPlayer");
    EXPECT_EQ(Coins(), 0);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store->GetInt(keys::kCoinNumber, -1), 0);
    EXPECT_EQ(store->GetString(keys::kPlayerHaveState), "100100");
    EXPECT_FALSE(store->HasKey(keys::PlayerHaveStateOf(kRabbit))) << "the per-hero record is another one";
    EXPECT_FALSE(store->HasKey(keys::kPlayerIndex)) << "buying does not choose";
    EXPECT_TRUE(Logged("恭喜您获得了新的英雄，编号为 3"));
    EXPECT_TRUE(Logged("花费的金额为 6600"));
    EXPECT_EQ(Sounds(), before + 2) << "the try, then the purchase";
    EXPECT_EQ(LastSound(), "ui_02_buy");
    const ShopWindow& shop = Shop();
    EXPECT_TRUE(shop.btnChoose->gameObject().ActiveSelf());
    EXPECT_FALSE(shop.btnBuy->gameObject().ActiveSelf());
    EXPECT_TRUE(picture.ActiveSelf());
    // Scale and rotation are read straight after the tap, when the landing is still in its first
    // pose. After 0.4 s the scale has to be back at 1.
    EXPECT_EQ(picture.transform().LocalScale(), (engine::Vec3{5, 5, 5}))
        << "it lands from five times its size";
    EXPECT_FLOAT_EQ(picture.transform().Rotation(), 120);

    ASSERT_NE(shop.BuyEffect(), nullptr);
    EXPECT_EQ(shop.BuyEffect()->transform().Position(), (engine::Vec3{0, 2, 0}));
    EXPECT_TRUE(shop.BuyEffect()->GetComponent<engine::ParticleEffect>()->aboveInterface);

    RunFor(0.4f);
    EXPECT_EQ(picture.transform().LocalScale(), (engine::Vec3{1, 1, 1}));
    // The position is sampled at each frame, because a single sample could fall on a moment when
    // the shaking picture crosses its resting place.
    bool shook = false;
    for (float t = 0; t < 1.1f; t += kFrame) {
        Frame();
        shook = shook || picture.GetComponent<engine::RectTransform>()->anchoredPosition != rest;
    }
    EXPECT_TRUE(shook);
    EXPECT_EQ(picture.GetComponent<engine::RectTransform>()->anchoredPosition, rest);
    RunFor(1);
    EXPECT_EQ(Bursts(), 0) << "the burst is removed once its particles have stopped";
}

// The set-up data holds the prices: a changed one is written on the button and charged.
TEST_F(ShopTest, AHeroCostsWhatTheSetUpDataSays) {
    config.playerPrice[kGhost] = 123;
    Launch();
    OpenShop();
    ShowPage(kGhost);
    EXPECT_EQ(Shop().btnBuyPrice->text, "123");
    Tap("Btn_BuyNewPlayer");
    // A fresh store starts with 500 coins, so 377 remain.
    EXPECT_EQ(store->GetInt(keys::kCoinNumber, -1), 500 - 123);
    EXPECT_TRUE(Logged("花费的金额为 123"));
}

TEST_F(ShopTest, OneCoinShortBuysNothingAfterTheFirstSound) {
    memoryStore.SetInt(keys::kCoinNumber, kRabbitPrice - 1);
    Launch();
    OpenShop();
    ShowPage(kRabbit);
    Tap("Btn_BuyNewPlayer");
    EXPECT_EQ(Coins(), kRabbitPrice - 1);
    EXPECT_FALSE(store->HasKey(keys::kPlayerHaveState));
    EXPECT_EQ(GUIManager::Instance()->TipsWindow->tipsTxt->text, "Hello, you don’t have enough gold coins!");
    EXPECT_EQ(LastSound(), "game_00_bounce");
    EXPECT_EQ(Bursts(), 0);
    EXPECT_TRUE(Shop().btnBuy->gameObject().ActiveSelf());
}

TEST_F(ShopTest, BuyingAnOwnedHeroOnlyToastsAndLogs) {
    Launch();
    OpenShop();
    const int before = Sounds();
    // The method is called directly because the buy button is hidden on the page of an owned hero
    // and cannot be tapped.
    Shop().Btn_BuyNewPlayer(); // Fox, on show
    EXPECT_EQ(GUIManager::Instance()->TipsWindow->tipsTxt->text,
              "Don't be fooling around, you already have this hero.");
    EXPECT_TRUE(Logged("您已经拥有这个英雄了，别捣乱"));
    EXPECT_EQ(Sounds(), before);
    EXPECT_EQ(Coins(), 500);
    EXPECT_TRUE(store->AllEntries().empty());
}

TEST_F(ShopTest, ANegativePriceIsRefused) {
    Launch();
    // Taking away -100 would raise 500 coins to 600, so a negative price must be turned down
    // before any subtraction.
    EXPECT_FALSE(GUIManager::Instance()->PaymentCoin(-100));
    EXPECT_EQ(Coins(), 500);
    EXPECT_TRUE(store->AllEntries().empty());
}

TEST_F(ShopTest, ChoosingAHeroShowsItOnTheStartScreenAndPlaysTheNextRunWithIt) {
    memoryStore.SetString(keys::kPlayerHaveState, "100100");
    Launch();
    OpenShop();
    ShowPage(kRabbit);
    Tap("Btn_SwitchPlayer");
    EXPECT_EQ(store->GetInt(keys::kPlayerIndex, -1), kRabbit);
    EXPECT_EQ(store->GetString(keys::kPlayerHaveState), "100100") << "choosing does not buy";
    EXPECT_EQ(LastSound(), "ui_01_select");
    const ShopWindow& shop = Shop();
    EXPECT_EQ(shop.currentPlayerUsedIndex, kRabbit);
    EXPECT_TRUE(shop.usedSign_1->ActiveSelf());
    EXPECT_EQ(shop.usedSign_1->Parent(), shop.playersParent->Child(kRabbit))
        << "the tick goes with the choice";
    EXPECT_FALSE(shop.btnChoose->gameObject().ActiveSelf());
    EXPECT_EQ(GameManager::Instance()->playerAniScript->_image->sprite, "hero_rabbit");

    Tap("Btn_CloseShopWindow");
    RunFor(0.5f);
    // The choice reaches the roster's name, jump force and speed when a run starts, so the test
    // has to go back to the menu and start one.
    Tap(scene::kStartButtonName);
    Frames(2);
    const DataManger& roster = *DataManger::Instance();
    EXPECT_EQ(roster.playerName, "Rabbit");
    EXPECT_FLOAT_EQ(roster.playerJumpForce, config.heroes.Rabbit.JumpForce);
    EXPECT_FLOAT_EQ(roster.playerMoveSpeed, config.heroes.Rabbit.MoveSpeed);
}

TEST_F(ShopTest, PagesOutsideTheHeroesAndHeroesNotOwnedAreLeftAlone) {
    // With this many coins, a purchase turned down below cannot be put down to a lack of money.
    memoryStore.SetInt(keys::kCoinNumber, 20000);
    Launch();
    OpenShop();
    ShowPage(2);
    ShopWindow& shop = Shop();
    const int before = Sounds();
    shop.Btn_SwitchPlayer(); // Dinosaur, not owned
    EXPECT_FALSE(store->HasKey(keys::kPlayerIndex));

    // These are the number just below the heroes, the one just past them and the largest int.
    // Writing currentPage directly gets round the carousel, which keeps its own pages in range, so
    // the shop's methods must check the number themselves before using it as an index.
    for (const int page : {-1, kHeroCount, INT_MAX}) {
        shop.currentPage = page;
        shop.Btn_BuyNewPlayer();
        shop.Btn_SwitchPlayer();
        shop.SwitchBtnState(page);
        EXPECT_EQ(shop.currentPage, page);
    }
    EXPECT_EQ(Sounds(), before);
    EXPECT_EQ(Coins(), 20000);
    EXPECT_FALSE(store->HasKey(keys::kPlayerHaveState));
    EXPECT_TRUE(shop.btnBuy->gameObject().ActiveSelf()) << "the buttons stay as page 2 set them";
}

TEST_F(ShopTest, AStoredHeroIndexOutsideTheHeroesCountsAsFox) {
    // A stored number is used to find a hero's page, so one out of range has to be replaced before
    // any lookup. The shop then opens as it does for a fresh store.
    memoryStore.SetInt(keys::kPlayerIndex, INT_MAX);
    Launch();
    OpenShop();
    EXPECT_EQ(Shop().currentPlayerUsedIndex, 0);
    EXPECT_EQ(Carousel().CurrentObjIndex, 0);
    EXPECT_TRUE(Shop().usedSign_1->ActiveSelf());
}

TEST_F(ShopTest, ClosingSlidesTheShopOutHidesItAfterAFixedDelayAndBringsTheMenuBack) {
    Launch();
    OpenShop();
    engine::GameObject& window = Shop().gameObject();
    Tap("Btn_CloseShopWindow");
    EXPECT_EQ(LastSound(), kClick);
    EXPECT_TRUE(GUIManager::Instance()->StartWindow->MainUI->ActiveSelf());
    // RunFor can overshoot by a frame, about 0.017 s, so stopping 0.02 s early still falls before
    // the hide. The 0.04 s that follow run as three frames and pass it.
    RunFor(ShopWindow::kCloseDelay - 0.02f);
    EXPECT_TRUE(window.ActiveSelf());
    RunFor(0.04f);
    EXPECT_FALSE(window.ActiveSelf());

    OpenShop();
    Tap("Btn_CloseShopWindow");
    RunFor(0.15f);
    // The first close has already set its delayed hide. Opening again must call that off, and the
    // wait of a second goes past the moment when it would have hidden the window.
    Tap("Btn_OpenShopWindow"); // while it still slides out
    RunFor(1);
    EXPECT_TRUE(window.ActiveSelf()) << "opened again, it stays open";
    EXPECT_FLOAT_EQ(window.GetComponent<engine::RectTransform>()->anchoredPosition.x, 0);
}

TEST_F(ShopTest, TheTitleGoesWithTheMenuAndSlidesBackBesideIt) {
    Launch();
    GameStartWindow& start = *GUIManager::Instance()->StartWindow;
    engine::GameObject& title = *start.gameObject().Child(0);
    const auto& titleRect = *title.GetComponent<engine::RectTransform>();
    const auto& menuRect = *start.MainUI->GetComponent<engine::RectTransform>();
    const engine::Vec2 rest = titleRect.anchoredPosition;
    OpenShop();
    EXPECT_FALSE(title.ActiveInHierarchy()) << "hidden with the rest of the menu";

    Tap("Btn_CloseShopWindow");
    // One frame shows the menu again and leaves it still on its way in, so that its x is below 0.
    Frame();
    EXPECT_TRUE(title.ActiveInHierarchy());
    EXPECT_LT(menuRect.anchoredPosition.x, 0) << "the menu slides in from the left";
    // The title is not moved by the menu's own slide, so the two are compared at each frame: a
    // different start, length or curve would pull them apart on the way even if both ended in the
    // right place.
    for (float t = 0; t < 0.4f; t += kFrame) {
        EXPECT_FLOAT_EQ(titleRect.anchoredPosition.x, menuRect.anchoredPosition.x) << "at " << t << " s";
        Frame();
    }
    EXPECT_EQ(titleRect.anchoredPosition, rest);
}

TEST_F(ShopTest, ClosingDuringThePurchaseBurstRemovesIt) {
    memoryStore.SetInt(keys::kCoinNumber, kRabbitPrice);
    Launch();
    OpenShop();
    ShowPage(kRabbit);
    Tap("Btn_BuyNewPlayer");
    ASSERT_EQ(Bursts(), 1);
    Tap("Btn_CloseShopWindow");
    RunFor(ShopWindow::kCloseDelay + 0.05f);
    EXPECT_EQ(Bursts(), 0);
    // The shop must also let go of the burst it removed, or it would keep referring to an object
    // that is gone.
    EXPECT_EQ(Shop().BuyEffect(), nullptr);
}

struct Screen {
    const char* name;
    engine::Vec2 size;
    // The canvas is 1920 units high on each of these screens, so its width is the screen's width
    // times 1920 over its height: for the tablet, 1536 * 1920 / 2048 = 1440.
    float canvasWidth;
};

class ShopSlideTest : public ShopTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(ShopSlideTest, OpeningStartsWhollyOffScreen) {
    scene.input.screenSize = GetParam().size;
    Launch();
    Tap("Btn_OpenShopWindow");
    // The position is read before the slide has had time to run. A distance fixed at 1080 would
    // leave the window's edge showing on the wider tablet canvas.
    const float x = Shop().gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.x;
    EXPECT_GE(x, GetParam().canvasWidth - 0.5f)
        << "the interface manager's distance is " << GUIManager::Instance()->widthofshop;
}

INSTANTIATE_TEST_SUITE_P(Screens, ShopSlideTest,
                         ::testing::Values(Screen{"Phone540", {540, 960}, 1080},
                                           Screen{"Phone1080", {1080, 1920}, 1080},
                                           Screen{"Tablet1536", {1536, 2048}, 1440}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The stored ownership record ------------------------------------------------------------------------

struct StoredOwnership {
    const char* name;
    // The value may be a string or an int, so that a record of the wrong type can be tried as
    // well.
    engine::KeyValueStore::Value stored;
    std::array<int, kHeroCount> owned;
    bool wellFormed;
    const char* afterBuyingGhost;
};

class OwnershipTest : public ShopTest, public ::testing::WithParamInterface<StoredOwnership> {};

// The malformed record has to survive loading unchanged, and only the next purchase replaces it
// with six clean digits built from what was understood of it.
TEST_P(OwnershipTest, IsReadDigitByDigitLeftAloneAndWrittenWholeByTheNextPurchase) {
    const StoredOwnership& c = GetParam();
    // The setter is chosen by the type the value holds, so the integer case really is stored as an
    // integer and not as its digits.
    std::visit(
        [this](const auto& value) {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, int>) {
                memoryStore.SetInt(keys::kPlayerHaveState, value);
            } else {
                memoryStore.SetString(keys::kPlayerHaveState, value);
            }
        },
        c.stored);
    memoryStore.SetInt(keys::kCoinNumber, 5555);
    Launch();
    OpenShop();
    EXPECT_EQ(Shop().IsHaveThisPlayer, c.owned);
    EXPECT_EQ(store->AllEntries().at(keys::kPlayerHaveState), c.stored) << "not rewritten on load";
    // A malformed record is reported once as a whole, not once for each bad digit.
    const auto complaints = std::ranges::count_if(log, [](const std::string& line) {
        return line.find("\"PlayerHaveState\" holds") != std::string::npos;
    });
    EXPECT_EQ(complaints, c.wellFormed ? 0 : 1);

    ShowPage(kGhost);
    Tap("Btn_BuyNewPlayer");
    EXPECT_EQ(store->GetString(keys::kPlayerHaveState), c.afterBuyingGhost);
}

// Only a '1' counts as owned, missing digits count as 0, digits past the sixth are ignored, and
// Fox is owned whatever the record says. So "1x0010" is read as Fox and hero 4, and buying Ghost,
// hero 5, writes "100011".
INSTANTIATE_TEST_SUITE_P(
    Records, OwnershipTest,
    ::testing::Values(
        StoredOwnership{"OneDigit", std::string("1"), {1, 0, 0, 0, 0, 0}, false, "100001"},
        StoredOwnership{"Empty", std::string(""), {1, 0, 0, 0, 0, 0}, false, "100001"},
        StoredOwnership{"OtherCharacters", std::string("1x0010"), {1, 0, 0, 0, 1, 0}, false, "100011"},
        StoredOwnership{"AnInteger", 7, {1, 0, 0, 0, 0, 0}, false, "100001"},
        StoredOwnership{"FoxNotMarked", std::string("010000"), {1, 1, 0, 0, 0, 0}, false, "110001"},
        StoredOwnership{"TooLong", std::string("1111100"), {1, 1, 1, 1, 1, 0}, false, "111111"},
        StoredOwnership{"WellFormed", std::string("110000"), {1, 1, 0, 0, 0, 0}, true, "110001"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- A purchase reaches the file whole or not at all ----------------------------------------------------

struct CloseConnection {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};

// The shop on a store file in a folder of its own.
class ShopFileTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "shop_test-XXXXXX").string();
        // mkdtemp replaces the X characters in the string it is given, so the pattern has to be
        // writable, and the folder's name is known only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "prefs.sqlite3";
        {
            // The inner block closes this store before the game's own is opened on the same file.
            // It also creates the table that a later test puts its trigger on.
            engine::KeyValueStore seeded(file);
            seeded.SetInt(keys::kCoinNumber, kRabbitPrice);
        }
        fileStore = std::make_unique<engine::KeyValueStore>(file);
        store = fileStore.get();
    }
    void TearDown() override {
        // Loading an empty scene ends the game's objects while the store they use still exists.
        // Only then is the store closed, and its folder removed after that.
        scene.Load([](engine::Scene&) {});
        fileStore.reset();
        std::filesystem::remove_all(folder);
        ShopTest::TearDown();
    }
    // What a relaunch would read.
    engine::KeyValueStore::Entries InTheFile() const { return engine::KeyValueStore(file).AllEntries(); }
    void Execute(const std::string& sql) const {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        // A failed ASSERT returns from the function at once, so the connection is handed to its
        // owner before the statement runs and is closed either way.
        const std::unique_ptr<sqlite3, CloseConnection> connection(raw);
        ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(raw);
    }

    std::filesystem::path folder;
    std::filesystem::path file;
    std::unique_ptr<engine::KeyValueStore> fileStore;
};

const engine::KeyValueStore::Entries kBeforeThePurchase{{keys::kCoinNumber, kRabbitPrice}};

TEST_F(ShopFileTest, APurchaseWritesTheCoinsAndTheHeroToTheFileTogether) {
    Launch();
    OpenShop();
    ShowPage(kRabbit);
    Tap("Btn_BuyNewPlayer");
    EXPECT_EQ(InTheFile(), (engine::KeyValueStore::Entries{{keys::kCoinNumber, 0},
                                                           {keys::kPlayerHaveState, std::string("100100")}}));
}

// The file refuses the second of the purchase's two writes, the ownership record.
TEST_F(ShopFileTest, AFailedOwnershipWriteLeavesNeitherTheCoinsPaidNorTheHero) {
    // The payment is accepted and only the second write fails, so the file stays as it was only if
    // the two are grouped and the payment is undone too.
    Execute("CREATE TRIGGER refuse_ownership BEFORE INSERT ON prefs WHEN NEW.key = 'PlayerHaveState' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Launch();
    OpenShop();
    ShopWindow& shop = Shop();
    ShowPage(kRabbit);
    Tap("Btn_BuyNewPlayer");
    EXPECT_EQ(shop.IsHaveThisPlayer[kRabbit], 1) << "the game goes on with the hero bought";
    EXPECT_EQ(InTheFile(), kBeforeThePurchase);

    Execute("DROP TRIGGER refuse_ownership");
    // This write has nothing to do with the purchase. The store must still hold the coins and the
    // hero that did not reach the file and send them along with it, which is why three entries are
    // expected.
    store->SetInt(keys::kFirstGame, 1); // the next write that succeeds brings the file up to date
    EXPECT_EQ(InTheFile(), (engine::KeyValueStore::Entries{{keys::kCoinNumber, 0},
                                                           {keys::kFirstGame, 1},
                                                           {keys::kPlayerHaveState, std::string("100100")}}));
}

// Kills the process at the log line written between the payment and the ownership record.
void KillAtTheNewHeroLine(std::string_view line, void*) {
    // SIGKILL cannot be caught, so no destructor or clean-up code gets to finish or undo the
    // purchase. The line is matched by its beginning because the hero's number follows.
    if (line.starts_with("恭喜您获得了新的英雄")) std::raise(SIGKILL);
}

TEST_F(ShopFileTest, AKillBetweenThePaymentAndTheOwnershipLeavesTheFileAsItWas) {
    Launch();
    OpenShop();
    ShowPage(kRabbit);
    // The purchase runs in a child process, so the kill and the changed log sink do not touch this
    // one. The parent then opens the file that the killed child left behind.
    EXPECT_EXIT(
        {
            engine::SetLogSink(&KillAtTheNewHeroLine, nullptr);
            Tap("Btn_BuyNewPlayer");
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(InTheFile(), kBeforeThePurchase);
}

} // namespace
