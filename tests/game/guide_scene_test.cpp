/*
 * Builds the guide and movement hint windows in a small scene, with no game around them, and
 * checks their structure, layout, wording and how they treat presses. A shared fixture loads both
 * windows over a click-counting button, and each test then shows what it needs and inspects the
 * object tree, feeds in pointer input or applies animation clips directly. The size tests derive
 * from that fixture and must set the screen size before its set-up loads the scene. Text is
 * measured by a render backend that records its draw calls, and sprites are checked as files in
 * the source tree.
 */
#include "audio/AudioManager.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/GameConfig.h"
#include "scene/GuideScene.h"
#include "scene/HintClips.h"
#include "ui/GuideWindow.h"
#include "ui/MoveTipsWindow.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

using namespace skyhop;

namespace {

// Walks depth first, a parent before its children, and leaves out the root itself. Hidden objects
// are visited too, which lets tests read pages that are not showing; a visitor that wants only
// visible ones must check that itself.
void ForEachBelow(engine::GameObject& root, const std::function<void(engine::GameObject&)>& visit) {
    for (engine::GameObject* child : root.Children()) {
        visit(*child);
        ForEachBelow(*child, visit);
    }
}

// An object can carry several graphics and each is listed, in the order of the walk.
std::vector<engine::Graphic*> GraphicsBelow(engine::GameObject& root) {
    std::vector<engine::Graphic*> found;
    ForEachBelow(root, [&found](engine::GameObject& o) {
        for (engine::Graphic* g : o.GetComponents<engine::Graphic>())
            found.push_back(g);
    });
    return found;
}

// Returns the first match in walk order, or null when there is none, so with duplicate names the
// parent or earlier sibling wins. The root's own name is not considered.
engine::GameObject* FindBelow(engine::GameObject& root, const std::string& name) {
    engine::GameObject* found = nullptr;
    ForEachBelow(root, [&](engine::GameObject& o) {
        // The walk cannot be stopped early, so the null check keeps a later namesake from
        // replacing the first match.
        if (found == nullptr && o.Name() == name) found = &o;
    });
    return found;
}

// The two windows on a canvas over a corner button, with the sound player the pager's clicks go through.
class GuideSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.SetStore(&store);
        scene.Load([this](engine::Scene& s) {
            s.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
            engine::GameObject& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            // Created before the two windows on the same canvas, so that they lie over it and can
            // take its presses.
            engine::GameObject& behind = s.CreateObject("Behind", &canvas);
            behind.AddComponent<engine::RectTransform>().AnchorAt({0, 1}, {20, -20}, {120, 120});
            behind.AddComponent<engine::Image>();
            // The count is how the tests tell whether a press reached what lies behind a window.
            behind.AddComponent<engine::Button>().onClick.Subscribe([this] { ++behindClicks; });
            engine::GameObject& audio = s.CreateObject("AudioManager");
            audio.AddComponent<engine::AudioSource>();
            audio.AddComponent<AudioManager>();
            guide = &scene::BuildGuideWindow(s, canvas);
            tips = &scene::BuildMoveTipsWindow(s, canvas, hints);
        });
        // One step passes before a test body runs, so the tests see the scene after a first frame
        // and not as it was just loaded.
        scene.Step(kFrame);
    }

    // A press and release on the corner button, in screen pixels of the reference screen.
    void TapTheCorner() {
        scene.input.pointerPosition = {kCorner.x, kCorner.y};
        scene.input.pointerHeld = scene.input.pointerPressed = true;
        // The press and the release go to separate steps, so the scene sees the button go down in
        // one frame and come up in the next.
        Frame();
        scene.input.pointerHeld = false;
        scene.input.pointerReleased = true;
        Frame();
    }
    // Input is reset after the step, not before it, so what a test sets ahead of this call is
    // still there when the scene reads it.
    void Frame() {
        scene.Step(kFrame);
        scene.input.BeginFrame();
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    // The middle of the button behind: its top left corner is 20 in from the left and 20 down from
    // the top of a 1920 high screen, and it is 120 square, so x = 20 + 60 = 80 and y = 1920 - 20 -
    // 60 = 1840.
    static constexpr engine::Vec2 kCorner{80, 1840};
    // The hints and the store are declared before the scene, so they are destroyed after it; the
    // scene is handed a pointer to the store and must not outlive it.
    const scene::HintClips hints = scene::LoadHintClips(SKYHOP_SOURCE_CONFIG);
    engine::KeyValueStore store = engine::KeyValueStore::InMemory();
    engine::Scene scene;
    int behindClicks = 0;
    // Both windows belong to the scene; these pointers are set while it loads and are valid only
    // as long as it keeps them.
    GuideWindow* guide = nullptr;
    MoveTipsWindow* tips = nullptr;
};

TEST_F(GuideSceneTest, GuideIsAHiddenCentredPanelWhosePagerTurnsItsFivePages) {
    engine::GameObject& window = guide->gameObject();
    EXPECT_EQ(window.Name(), "GuideWindow");
    EXPECT_FALSE(window.ActiveSelf());
    const auto* rect = window.GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->pivot, (engine::Vec2{0.5f, 0.5f})) << "the pop-up animation turns it about its centre";

    // Stops the test on a wrong count, because the last page is reached through back() further
    // down, which needs a list that is not empty.
    ASSERT_EQ(guide->allObj.size(), static_cast<std::size_t>(GuideWindow::kPageCount));
    for (std::size_t i = 0; i < guide->allObj.size(); ++i) {
        // Page names count from 1 while the list and Page() count from 0, so index 0 is Page1.
        EXPECT_EQ(guide->allObj[i]->Name(), "Page" + std::to_string(i + 1));
        EXPECT_EQ(guide->allObj[i]->Parent(), &window);
    }
    ASSERT_NE(guide->pageString, nullptr);
    EXPECT_EQ(guide->pageString->gameObject().Name(), "PageString");
    ASSERT_NE(guide->leftPage, nullptr);
    ASSERT_NE(guide->rightPage, nullptr);
    EXPECT_EQ(guide->leftPage->gameObject().Name(), "Btn_Left");
    EXPECT_EQ(guide->rightPage->gameObject().Name(), "Btn_Right");
    engine::GameObject* close = FindBelow(window, "Btn_CloseSelf");
    ASSERT_NE(close, nullptr);
    ASSERT_NE(close->GetComponent<engine::Button>(), nullptr);
    EXPECT_TRUE(close->GetComponent<engine::Button>()->onClick.HasSubscribers());

    window.SetActive(true);
    // One click fewer than there are pages goes from the first to the last: with five pages, four
    // clicks lead from index 0 to 4, and the left button then returns to 3.
    for (int i = 0; i < GuideWindow::kPageCount - 1; ++i)
        guide->rightPage->onClick.Invoke();
    EXPECT_EQ(guide->Page(), GuideWindow::kPageCount - 1);
    EXPECT_TRUE(guide->allObj.back()->ActiveSelf());
    guide->leftPage->onClick.Invoke();
    EXPECT_EQ(guide->Page(), GuideWindow::kPageCount - 2);
}

TEST_F(GuideSceneTest, EveryPageShowsDrawnPicturesAndLegibleCaptions) {
    constexpr float kSmallestFont = 44;
    // The sprites folder is a sibling of the config folder, so the check reads the source art and
    // needs no loaded images.
    const std::filesystem::path sprites =
        std::filesystem::path(SKYHOP_SOURCE_CONFIG).parent_path() / "sprites";
    for (engine::GameObject* page : guide->allObj) {
        int pictures = 0;
        int captions = 0;
        for (engine::Graphic* graphic : GraphicsBelow(*page)) {
            // Graphics that are neither text nor image count as neither. Pages not showing are
            // checked as well, since the list includes hidden objects.
            if (const auto* text = dynamic_cast<engine::Text*>(graphic)) {
                ++captions;
                EXPECT_GE(text->fontSize, kSmallestFont) << page->Name() << ": " << text->text;
            } else if (const auto* image = dynamic_cast<engine::Image*>(graphic)) {
                ++pictures;
                EXPECT_TRUE(std::filesystem::exists(sprites / (image->sprite + ".svg")))
                    << page->Name() << " names a sprite that is not drawn: " << image->sprite;
            }
        }
        EXPECT_GE(pictures, 3) << page->Name();
        EXPECT_GE(captions, 3) << page->Name();
    }
}

// Each page's first heading sits where the others' do, under the title, with every picture of the page below
// it: page 4's sat closer to the title, its spider's thread reaching up to the words.
TEST_F(GuideSceneTest, EveryPageHeadsItsPicturesFromOnePlaceBelowTheTitle) {
    // Without a gap, a picture whose box just touches the heading would pass.
    constexpr float kClearance = 10; // reference pixels between a picture's box and the heading's
    // Takes the anchored position as the middle of the box, with y growing upwards: a box at y 500
    // and 80 high has its top at 540 and its bottom at 460.
    const auto top = [](const engine::RectTransform& rect) {
        return rect.anchoredPosition.y + rect.sizeDelta.y / 2;
    };
    const auto bottom = [](const engine::RectTransform& rect) {
        return rect.anchoredPosition.y - rect.sizeDelta.y / 2;
    };
    const engine::RectTransform* first = nullptr;
    for (engine::GameObject* page : guide->allObj) {
        const engine::GameObject* headingObject = FindBelow(*page, "Heading");
        ASSERT_NE(headingObject, nullptr) << page->Name();
        const auto& heading = *headingObject->GetComponent<engine::RectTransform>();
        // The first page sets the height that the others must match exactly; its own comparison is
        // with itself.
        if (first == nullptr) first = &heading;
        EXPECT_EQ(heading.anchoredPosition.y, first->anchoredPosition.y) << page->Name();
        // Only direct children of the page are compared, since an anchored position is relative to
        // the parent and those of deeper parts would not be on the same scale.
        for (const engine::GameObject* part : page->Children()) {
            if (part->GetComponent<engine::Image>() == nullptr) continue;
            // With a heading whose bottom is at 460, a picture may reach up to 450 at most.
            EXPECT_LE(top(*part->GetComponent<engine::RectTransform>()), bottom(heading) - kClearance)
                << part->Path();
        }
    }
}

// A card's caption that cannot hold its lines is drawn smaller than its neighbours': page 5's shop card was.
TEST_F(GuideSceneTest, EveryCardsCaptionHoldsItsLinesAtTheCaptionSize) {
    engine::NullRenderBackend backend({1080, 1920});
    int cards = 0;
    for (engine::GameObject* page : guide->allObj) {
        ForEachBelow(*page, [&](engine::GameObject& o) {
            const auto* caption = o.GetComponent<engine::Text>();
            // The parent is there for each visited object, because the walk starts below the page.
            const auto* card = o.Parent()->GetComponent<engine::Image>();
            // A card's caption is recognised by its direct parent being an image with the card
            // sprite; headings and loose texts are passed over.
            if (caption == nullptr || card == nullptr || card->sprite != "guide_card") return;
            ++cards;
            // Measured at the full font size the caption asks for, not at a size shrunk to fit. No
            // width is passed, so the height comes from the text's own lines.
            EXPECT_LE(backend.MeasureText(caption->text, caption->fontSize).y,
                      o.GetComponent<engine::RectTransform>()->sizeDelta.y)
                << o.Path() << ": " << caption->text;
        });
    }
    // Guards against an empty pass: if the sprite were renamed, the filter above would match
    // nothing and no caption would be checked.
    EXPECT_GE(cards, 15);
}

// The climb's platforms passed behind a translucent pill and showed through the caption's words.
TEST_F(GuideSceneTest, EveryHintsCaptionLiesOnAnOpaquePill) {
    const std::filesystem::path sprites =
        std::filesystem::path(SKYHOP_SOURCE_CONFIG).parent_path() / "sprites";
    for (engine::Animation* hint : {tips->sliding, tips->shake, tips->click}) {
        const engine::GameObject* back = FindBelow(hint->gameObject(), "CaptionBack");
        ASSERT_NE(back, nullptr) << hint->gameObject().Name();
        std::ifstream in(sprites / (back->GetComponent<engine::Image>()->sprite + ".svg"));
        const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that cannot be opened reads as an empty string, in which neither search below
        // would find anything, so this has to come first.
        ASSERT_FALSE(svg.empty()) << back->Path();
        // The mere presence of the attribute fails, whatever its value, so an opaque pill must be
        // drawn without it.
        EXPECT_EQ(svg.find("fill-opacity"), std::string::npos) << back->Path();
        // The leading space limits the match to the plain attribute; without it, longer names
        // ending in the same word would match too.
        EXPECT_EQ(svg.find(" opacity="), std::string::npos) << back->Path();
    }
}

TEST_F(GuideSceneTest, HintWindowCoversTheScreenAndLetsEveryPressThrough) {
    engine::GameObject& window = tips->gameObject();
    EXPECT_EQ(window.Name(), "MoveTipsWindow");
    EXPECT_FALSE(window.ActiveSelf());
    const auto* rect = window.GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // Anchors at opposite corners of the parent make the window stretch with the canvas at
    // whatever size it has.
    EXPECT_EQ(rect->anchorMin, (engine::Vec2{0, 0}));
    EXPECT_EQ(rect->anchorMax, (engine::Vec2{1, 1}));
    for (const engine::Graphic* graphic : GraphicsBelow(window))
        EXPECT_FALSE(graphic->raycastTarget) << graphic->gameObject().Path();
}

TEST_F(GuideSceneTest, PressesBesideTheGuidePanelStopThereButPassThroughTheHints) {
    // A control tap with both windows hidden. It shows that the button can be reached at all;
    // otherwise an unchanged count under the guide would prove nothing. The count then goes 1, 1,
    // 2.
    TapTheCorner();
    ASSERT_EQ(behindClicks, 1);
    guide->gameObject().SetActive(true);
    TapTheCorner();
    EXPECT_EQ(behindClicks, 1) << "the guide is read before anything behind it is used";
    guide->gameObject().SetActive(false);
    tips->gameObject().SetActive(true);
    // The hint starts hidden inside its window, so showing the window alone would put no pictures
    // over the corner.
    tips->click->gameObject().SetActive(true);
    TapTheCorner();
    EXPECT_EQ(behindClicks, 2) << "the hint lies over the game without taking its presses";
}

TEST_F(GuideSceneTest, EachHintPlaysOneClipByItselfMovesAndFadesOutAtItsEnd) {
    struct Case {
        const char* name;
        engine::Animation* hint;
    };
    const std::vector<Case> cases{{"Sliding", tips->sliding}, {"Shake", tips->shake}, {"Click", tips->click}};
    // The hints' parent has to be active first, so that switching on a hint makes it active in the
    // hierarchy and starts its clip.
    tips->gameObject().SetActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.hint, nullptr);
        engine::GameObject& hint = c.hint->gameObject();
        EXPECT_EQ(hint.Name(), c.name);
        EXPECT_EQ(hint.Parent(), &tips->gameObject());
        EXPECT_FALSE(hint.ActiveSelf());
        // Must hold before front() is taken on the next line.
        ASSERT_EQ(c.hint->clips.size(), 1u);
        const engine::AnimationClip& clip = c.hint->clips.front();
        EXPECT_TRUE(c.hint->playAutomatically);
        EXPECT_FALSE(clip.loop);
        EXPECT_GT(clip.length, 1.0f) << "its length is the time the hint is shown";

        hint.SetActive(true);
        EXPECT_TRUE(c.hint->IsPlaying()) << "showing the hint starts its clip";
        const auto* caption = hint.GetComponentInChildren<engine::Text>();
        ASSERT_NE(caption, nullptr);

        // Some picture moves, turns or grows while the clip plays.
        struct Pose {
            engine::Vec2 position;
            float rotation;
            engine::Vec3 scale;
        };
        // Poses are collected in walk order, and the tree does not change between two calls, so
        // the same index means the same part in both lists. Each part below a hint needs a rect
        // transform here.
        const auto poses = [&hint] {
            std::vector<Pose> all;
            ForEachBelow(hint, [&all](engine::GameObject& o) {
                all.push_back({o.GetComponent<engine::RectTransform>()->anchoredPosition,
                               o.transform().LocalRotation(), o.transform().LocalScale()});
            });
            return all;
        };
        // The clip is applied at chosen times instead of stepping the scene, so the check does not
        // depend on frame timing. A 4 second clip would be sampled at 1, 2 and 4 seconds.
        clip.Apply(hint, clip.length * 0.25f);
        const std::vector<Pose> early = poses();
        EXPECT_EQ(caption->color.a, 1.0f) << "the caption shows while the hint plays";
        clip.Apply(hint, clip.length * 0.5f);
        const std::vector<Pose> later = poses();
        // One part differing in position, rotation or scale is enough; fading does not count as
        // movement, since colour is not part of the pose.
        bool moved = false;
        for (std::size_t i = 0; i < early.size(); ++i) {
            moved = moved || early[i].position != later[i].position ||
                    early[i].rotation != later[i].rotation || early[i].scale != later[i].scale;
        }
        EXPECT_TRUE(moved);

        // The clip does not loop, so its last moment has to leave each graphic fully transparent,
        // or the hint would vanish abruptly when hidden.
        clip.Apply(hint, clip.length);
        for (const engine::Graphic* graphic : GraphicsBelow(hint))
            EXPECT_EQ(graphic->color.a, 0.0f) << graphic->gameObject().Path() << " is still seen at the end";
        // Hidden again so that the next hint is tried alone.
        hint.SetActive(false);
    }
}

// A clip that names a part its hint does not have would play, silently, on nothing.
TEST(HintClipsTest, ATrackNamingNoPartOfItsHintStopsTheSetUpNamingTheFileAndTheField) {
    scene::HintClips hints = scene::LoadHintClips(SKYHOP_SOURCE_CONFIG);
    const std::size_t sliding = hints.IndexOf("Sliding");
    // Pins which track is about to be replaced, because the expected message names it by this
    // index.
    ASSERT_EQ(hints.clips[sliding].tracks[3].Path(), "Hand");
    // Only the path matters here: it is one letter short of a real part, as a typing slip in the
    // config would be.
    hints.clips[sliding].tracks[3] = engine::AnimationTrack::LocalRotation("Hnd", {{0, 0}});
    engine::Scene scene;
    try {
        // The windows are built inside the load callback, so the error has to come out through
        // Load to reach the handler below.
        scene.Load([&hints](engine::Scene& s) {
            scene::BuildMoveTipsWindow(
                s, s.CreateObject("Canvas").AddComponent<engine::Canvas>().gameObject(), hints);
        });
        FAIL() << "built a hint whose clip drives nothing";
    } catch (const scene::ConfigError& e) {
        // The whole message is compared, so it must lead to the exact entry: file, clip index,
        // track index, field, the wrong name and the names that would be accepted. Renaming or
        // reordering the parts of the Sliding hint changes this text.
        EXPECT_EQ(std::string(e.what()),
                  (std::filesystem::path(SKYHOP_SOURCE_CONFIG) / "hint_clips.json").string() + ": [" +
                      std::to_string(sliding) +
                      "].tracks[3].path: \"Hnd\" is no part of the Sliding hint (its "
                      "parts: CaptionBack, Caption, Track, Hand)");
    }
}

// ---- every text at every supported screen size ----

struct Screen {
    const char* name;
    engine::Vec2 size;
};

// GoogleTest finds this by its name and argument type and prints the screen's name in place of raw
// bytes.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

// The element's box in canvas space, as laid out.
engine::Rect CanvasBox(const engine::GameObject& object) {
    const auto& rect = *object.GetComponent<engine::RectTransform>();
    const engine::Rect& local = rect.LocalRect();
    // Two opposite corners are enough for an element that is not rotated; mapping them to canvas
    // space makes boxes with different parents comparable.
    const engine::Vec2 low = rect.LocalToCanvas(local.min);
    const engine::Vec2 high = rect.LocalToCanvas(local.Max());
    return {low, high - low};
}

class GuideFitTest : public GuideSceneTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        // Comes before the base set-up, which loads the scene and steps it once, so that the first
        // layout already uses this size.
        scene.input.screenSize = GetParam().size;
        GuideSceneTest::SetUp();
    }

    engine::Canvas& TheCanvas() {
        for (engine::GameObject* root : scene.Roots())
            if (auto* canvas = root->GetComponent<engine::Canvas>()) return *canvas;
        // Throwing lets the function return a reference; the test framework reports the exception
        // as a failure of the running test.
        throw std::runtime_error("no canvas");
    }

    // Draws what shows and checks every label: drawn at a size at which it fits its box, and the box inside
    // the card or panel it belongs to, clear of its edges.
    void ExpectEveryTextFits(const std::string& where, engine::GameObject& panel) {
        engine::NullRenderBackend backend(GetParam().size);
        TheCanvas().Draw(backend);
        int texts = 0;
        // The recorded calls hold the size each text was really drawn at, after any shrinking and
        // screen scaling, so they are compared with the pixel box of the same call.
        for (const auto& call : backend.calls) {
            if (call.kind != engine::NullRenderBackend::Call::Kind::Text) continue;
            ++texts;
            const engine::Vec2 measured = backend.MeasureText(call.what, call.pixelSize);
            // The small allowance absorbs float rounding from the scaling.
            EXPECT_LE(measured.x, call.dst.w + 0.01f) << where << ": " << call.what;
            EXPECT_LE(measured.y, call.dst.h + 0.01f) << where << ": " << call.what;
        }
        // Without this, a window that drew no text would pass the loop above unchecked.
        EXPECT_GT(texts, 0) << where;
        // Applies to the left and right edges only; at the top and bottom the box may touch the
        // edge. On a card from x 100 to 400, a text box must lie within 120 to 380.
        constexpr float kMargin = 20;
        ForEachBelow(panel, [&](engine::GameObject& o) {
            // The walk also reaches hidden pages, whose texts belong to another round.
            if (o.GetComponent<engine::Text>() == nullptr || !o.ActiveInHierarchy()) return;
            // A text directly on an image is held to that image's box, and other texts to the
            // whole panel.
            const bool onCard = o.Parent()->GetComponent<engine::Image>() != nullptr;
            const engine::Rect inside = CanvasBox(onCard ? *o.Parent() : panel);
            const engine::Rect box = CanvasBox(o);
            const std::string what = where + ": " + o.GetComponent<engine::Text>()->text;
            EXPECT_GE(box.min.x, inside.min.x + kMargin) << what;
            EXPECT_LE(box.Max().x, inside.Max().x - kMargin) << what;
            EXPECT_GE(box.min.y, inside.min.y) << what;
            EXPECT_LE(box.Max().y, inside.Max().y) << what;
        });
    }
};

TEST_P(GuideFitTest, EveryTextFitsItsBoxClearOfItsCardOnEveryPageAndHint) {
    engine::GameObject& window = guide->gameObject();
    window.SetActive(true);
    // Relies on the window opening at its first page; each page is checked before the click that
    // turns to the next.
    for (int page = 0; page < GuideWindow::kPageCount; ++page) {
        ExpectEveryTextFits("page " + std::to_string(page + 1), window);
        guide->rightPage->onClick.Invoke();
    }
    window.SetActive(false);

    tips->gameObject().SetActive(true);
    for (engine::Animation* hint : {tips->sliding, tips->shake, tips->click}) {
        hint->gameObject().SetActive(true);
        Frame(); // the hint fades in
        // With the frame above, 21 steps of 1/60 second pass, about 0.35 seconds, so the texts are
        // measured while the clip is running.
        for (int i = 0; i < 20; ++i)
            Frame();
        ExpectEveryTextFits(hint->gameObject().Name(), hint->gameObject());
        hint->gameObject().SetActive(false);
    }
}

// The small screen has the reference's 9:16 shape at half the size, while the tablet is 3:4, so
// both scale and proportions are tried. The names become part of the test names and must be
// unique, with only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, GuideFitTest,
                         ::testing::Values(Screen{"Small540x960", {540, 960}},
                                           Screen{"Reference1080x1920", {1080, 1920}},
                                           Screen{"Tablet1536x2048", {1536, 2048}}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return info.param.name; });

// The words match the game: a mouse drags and clicks, a finger slides and taps; the shop's button says
// Heroes; the brown platform does not bounce.
TEST_F(GuideSceneTest, TheWordsMatchThePointerAndTheGame) {
    engine::GameObject& window = guide->gameObject();
    engine::GameObject& slide = *FindBelow(window, "Slide");
    engine::GameObject& sliding = tips->sliding->gameObject();
    const auto caption = [](engine::GameObject& o) { return o.GetComponentInChildren<engine::Text>()->text; };
    for (const bool touch : {false, true}) {
        // Set while the guide page and the hint are hidden. No frame is stepped before the words
        // are read, so they must be right as soon as the windows are shown, also on the second
        // showing with the other pointer.
        scene.input.touchScreen = touch;
        window.SetActive(true);
        tips->gameObject().SetActive(true);
        sliding.SetActive(true);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the caption begins with the phrase.
        EXPECT_EQ(caption(slide).rfind(touch ? "Slide a finger" : "Drag the mouse", 0), 0u) << caption(slide);
        // The hint's second child is its caption; the first is the pill behind it. Inserting a
        // part before it would break this lookup.
        EXPECT_EQ(sliding.Child(1)->GetComponent<engine::Text>()->text,
                  touch ? "Slide to move" : "Drag to move");
        window.SetActive(false);
        sliding.SetActive(false);
    }
    // Hidden pages are searched too, with the texts as the touch round left them. The search is
    // case-sensitive, so a lower-case "shop" is allowed.
    ForEachBelow(window, [](engine::GameObject& o) {
        const auto* text = o.GetComponent<engine::Text>();
        if (text == nullptr) return;
        EXPECT_EQ(text->text.find("Shop"), std::string::npos) << text->text;
        EXPECT_EQ(text->text.find("every platform"), std::string::npos) << text->text;
    });
}

} // namespace
