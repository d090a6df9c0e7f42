// The control hint at the start of a run lies clear of where the hero can be: whatever the screen, the mode
// and the hero, the hero is never drawn at the height of one of the hint's parts while the hint shows.

#include "WholeGame.h"
#include "engine/anim/Animation.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/StoredKeys.h"
#include "scene/GameScene.h"
#include "ui/GUIManager.h"
#include "ui/MoveTipsWindow.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// The hero's picture is 1.2 world units square.
constexpr float kHeroHalfHeight = 0.6f;
// From PLAY past the hint's end: the start screen's closing and the hint's clip.
constexpr float kWatchedTime = 3.5f;

struct HintPlace {
    const char* name;
    engine::Vec2 screen;
    int mode;
    int hero;
};

void PrintTo(const HintPlace& c, std::ostream* out) {
    *out << c.name;
}

// A band of screen rows, in pixels from the bottom.
struct Rows {
    float bottom;
    float top;
    bool Overlaps(const Rows& other) const { return bottom < other.top && other.bottom < top; }
};

class HintPlaceTest : public game_test::WholeGame, public ::testing::WithParamInterface<HintPlace> {
protected:
    // The rows the element's box covers on the screen.
    static Rows ScreenRows(const engine::GameObject& part, float scaleFactor) {
        const auto& rect = *part.GetComponent<engine::RectTransform>();
        const float low = rect.LocalToCanvas(rect.LocalRect().min).y;
        const float high = rect.LocalToCanvas(rect.LocalRect().Max()).y;
        return {std::min(low, high) * scaleFactor, std::max(low, high) * scaleFactor};
    }

    Rows HeroRows() {
        const engine::Camera& camera = *engine::Camera::Main();
        const engine::Vec3 at = Named("Player").transform().Position();
        return {camera.WorldToScreenPoint({at.x, at.y - kHeroHalfHeight, 0}).y,
                camera.WorldToScreenPoint({at.x, at.y + kHeroHalfHeight, 0}).y};
    }
};

// The half-screen glows of the tapping hint are see-through highlights of where to tap, meant to lie over
// the play; every other part hides what is behind it.
bool SeeThrough(const engine::GameObject& part) {
    return part.Name().ends_with("Glow");
}

TEST_P(HintPlaceTest, TheHeroIsNeverDrawnUnderTheHint) {
    store.SetInt(skyhop::keys::kFirstGame, 1);
    store.SetInt(skyhop::keys::kOperationMode, GetParam().mode);
    store.SetInt(skyhop::keys::kPlayerIndex, GetParam().hero);
    scene.input.screenSize = GetParam().screen;
    Launch();
    const float scaleFactor = Named("Canvas").GetComponent<engine::Canvas>()->ScaleFactor();
    Tap(scene::kStartButtonName);

    int framesShown = 0;
    for (float t = 0; t < kWatchedTime; t += kFrame) {
        Frames(1);
        for (engine::GameObject* hint : Named(scene::kMoveTipsWindowName).Children()) {
            if (!hint->ActiveInHierarchy()) continue;
            ++framesShown;
            const Rows hero = HeroRows();
            for (engine::GameObject* part : hint->Children()) {
                if (SeeThrough(*part)) continue;
                const Rows rows = ScreenRows(*part, scaleFactor);
                ASSERT_FALSE(hero.Overlaps(rows))
                    << part->Path() << " covers rows " << rows.bottom << "-" << rows.top << ", the hero "
                    << hero.bottom << "-" << hero.top << " at " << t << " s";
            }
        }
    }
    EXPECT_GT(framesShown, 60) << "the hint showed";
}

// Every supported portrait shape with the sliding hint and the hero that jumps highest; each mode's hint and
// each hero on the reference screen.
INSTANTIATE_TEST_SUITE_P(
    Table, HintPlaceTest,
    ::testing::Values(
        HintPlace{"Sliding540x960", {540, 960}, 110, 0}, HintPlace{"Sliding1080x1920", {1080, 1920}, 110, 0},
        HintPlace{"Sliding1080x2400", {1080, 2400}, 110, 0},
        HintPlace{"Sliding1536x2048", {1536, 2048}, 110, 0}, HintPlace{"Tilt1536x2048", {1536, 2048}, 101, 0},
        HintPlace{"Tapping1536x2048", {1536, 2048}, 111, 0}, HintPlace{"Tilt1080x1920", {1080, 1920}, 101, 0},
        HintPlace{"Tapping1080x1920", {1080, 1920}, 111, 0}, HintPlace{"LuckyCat", {1080, 1920}, 110, 1},
        HintPlace{"Dinosaur", {1080, 1920}, 110, 2}, HintPlace{"Rabbit", {1080, 1920}, 110, 3},
        HintPlace{"Penguin", {1080, 1920}, 110, 4}, HintPlace{"Ghost", {1080, 1920}, 110, 5}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
