// The chosen hero, not always the Fox, in every picture of the player's own hero: the start screen's
// leaping title and the guide's pages; the guide says where each control mode is chosen.

#include "WholeGame.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/StoredKeys.h"
#include "ui/GUIManager.h"
#include "ui/GuideWindow.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int kRabbit = 3;

void ForEachBelow(engine::GameObject& object, const std::function<void(engine::GameObject&)>& visit) {
    for (engine::GameObject* child : object.Children()) {
        visit(*child);
        ForEachBelow(*child, visit);
    }
}

class ChosenHeroTest : public game_test::WholeGame {
public:
    void LaunchWithTheRabbit() {
        store.SetString(skyhop::keys::kPlayerHaveState, "100100");
        store.SetInt(skyhop::keys::kPlayerIndex, kRabbit);
        Launch();
    }
    skyhop::GuideWindow& Guide() { return *Ui().GuideWindow; }
};

TEST_F(ChosenHeroTest, TheTitleLeapsWithTheChosenHero) {
    LaunchWithTheRabbit();
    EXPECT_EQ(Named("TitleBlock/Logo/Hero").GetComponent<engine::Image>()->sprite, "hero_rabbit");
}

// The last page shows the whole roster; the others picture the player's own hero.
TEST_F(ChosenHeroTest, TheGuidesPicturesOfThePlayersHeroShowTheChosenOne) {
    LaunchWithTheRabbit();
    Guide().gameObject().SetActive(true);
    int pictures = 0;
    for (int page = 0; page + 1 < skyhop::GuideWindow::kPageCount; ++page) {
        ForEachBelow(*Guide().allObj[static_cast<std::size_t>(page)], [&](engine::GameObject& o) {
            if (o.Name() != "Hero") return;
            ++pictures;
            EXPECT_EQ(o.GetComponent<engine::Image>()->sprite, "hero_rabbit") << o.Path();
        });
    }
    EXPECT_EQ(pictures, 5);

    Guide().gameObject().SetActive(false);
    store.SetInt(skyhop::keys::kPlayerIndex, 0); // chosen in the shop meanwhile
    Guide().gameObject().SetActive(true);
    EXPECT_EQ(Named("Page1/Hero").GetComponent<engine::Image>()->sprite, "hero_fox");
}

TEST_F(ChosenHeroTest, TheGuideSaysWhereEachModeIsChosen) {
    Launch();
    const std::string& text = Named("Page1/Settings").GetComponent<engine::Text>()->text;
    EXPECT_NE(text.find("Tilt or Slide: choose it in Settings"), std::string::npos) << text;
    EXPECT_NE(text.find("Tap & keys: in the Developer window"), std::string::npos) << text;
    EXPECT_EQ(text.find("Choose one"), std::string::npos) << text;
}

} // namespace
