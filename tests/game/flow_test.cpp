/*
 * Tests the interface manager's values on an empty in-memory store, its score counter, and an
 * addition that stops at the ends of int. The fixture tests call Build first, because ui is null
 * until then.
 */
#include "TestInterface.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/Saturating.h"
#include "game/StoredKeys.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"

#include <gtest/gtest.h>
#include <limits>

using namespace skyhop;

namespace {

// The interface manager with its windows, on a store the test can read.
class InterfaceFixture : public ::testing::Test {
protected:
    void Build() {
        scene.SetStore(&store);
        scene.Load([this](engine::Scene& s) { ui = game_test::BuildTestInterface(s).ui; });
        ui->ThisTimeDataClear();
    }

    // Declared ahead of the scene, so it is destroyed after the scene that was given its address.
    engine::KeyValueStore store = engine::KeyValueStore::InMemory();
    engine::Scene scene;
    GUIManager* ui = nullptr;
};

TEST_F(InterfaceFixture, FirstLaunchDefaults) {
    Build();
    EXPECT_EQ(ui->CoinAllNumber(), 500);
    EXPECT_EQ(ui->bestScore, 0);
    EXPECT_EQ(ui->OperationMode, 110);
    EXPECT_EQ(ui->IsFirstOpenGame, 0);
    EXPECT_EQ(ui->SliderForceValue, 2);
    EXPECT_TRUE(store.AllEntries().empty()) << "reading writes nothing";
}

TEST_F(InterfaceFixture, ScoreAddsPointsAndStopsAtTheLargestCount) {
    Build();
    GameAndPauseWindow& hud = *ui->GameWindow;
    hud.RefreshScoreUI(1);
    hud.RefreshScoreUI(20);
    EXPECT_EQ(ui->thisScore, 21);
    EXPECT_EQ(hud.scoreTxt->text, "21");
    // One below the limit: adding 2 would overflow, so the count has to stop at the maximum.
    ui->thisScore = std::numeric_limits<int>::max() - 1;
    hud.RefreshScoreUI(2);
    EXPECT_EQ(ui->thisScore, std::numeric_limits<int>::max());
}

TEST(SaturatingAdd, StopsAtTheEnds) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // This sum would pass the top by 15; the last one, min + 1 - 5, would pass the bottom by 4.
    EXPECT_EQ(SaturatingAdd(kMax - 5, 20), kMax);
    EXPECT_EQ(SaturatingAdd(7, 20), 27);
    EXPECT_EQ(SaturatingAdd(std::numeric_limits<int>::min() + 1, -5), std::numeric_limits<int>::min());
}

} // namespace
