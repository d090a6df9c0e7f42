#include "TestInterface.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/Saturating.h"
#include "game/StoredKeys.h"
#include "ui/CoinWindow.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"
#include "ui/OverWindow.h"

#include <gtest/gtest.h>
#include <limits>

using namespace skyhop;

namespace {

// The interface manager with the three windows it drives, on a store the test can read.
class InterfaceFixture : public ::testing::Test {
protected:
    void Build() {
        scene.SetStore(&store);
        scene.Load([this](engine::Scene& s) { ui = game_test::BuildTestInterface(s).ui; });
        ui->ThisTimeDataClear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Step(1.0f / 60.0f);
    }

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

TEST_F(InterfaceFixture, GameOverAddsTheRunsCoinsAndIgnoresTheNumber) {
    Build();
    ui->thisTimeCoinNumber = 3;
    ui->SaveCoinNumber(true, 999);
    EXPECT_EQ(ui->CoinAllNumber(), 503);
    EXPECT_EQ(store.GetInt(keys::kCoinNumber), 503);
    ui->SaveCoinNumber(false, 500);
    EXPECT_EQ(store.GetInt(keys::kCoinNumber), 1003);
    Frames(40);
    EXPECT_EQ(ui->CoinWindow->coinNumber->text, "1003") << "the count-up ends on the balance";
}

TEST_F(InterfaceFixture, BestScoreIsWrittenWhenReachedEvenIfEqual) {
    store.SetInt(keys::kBestScore, 40);
    Build();
    ui->SaveBestScore(39);
    EXPECT_EQ(ui->bestScore, 40);
    store.DeleteAll();
    ui->SaveBestScore(40);
    EXPECT_EQ(store.GetInt(keys::kBestScore, -1), 40) << "an equal score is written again";
}

TEST_F(InterfaceFixture, ScoreAddsPointsAndStopsAtTheLargestCount) {
    Build();
    GameAndPauseWindow& hud = *ui->GameWindow;
    hud.RefreshScoreUI(1);
    hud.RefreshScoreUI(20);
    EXPECT_EQ(ui->thisScore, 21);
    EXPECT_EQ(hud.scoreTxt->text, "21");
    ui->thisScore = std::numeric_limits<int>::max() - 1;
    hud.RefreshScoreUI(2);
    EXPECT_EQ(ui->thisScore, std::numeric_limits<int>::max());
}

struct ShopWidth {
    float screen;
    float shop;
};

class ShopWidthTest : public InterfaceFixture, public ::testing::WithParamInterface<ShopWidth> {};

TEST_P(ShopWidthTest, IsTheMidpointBetweenTheScreenAnd1080) {
    scene.input.screenSize = {GetParam().screen, 1920};
    Build();
    ui->UIStartInit();
    EXPECT_FLOAT_EQ(ui->widthofshop, GetParam().shop);
}

INSTANTIATE_TEST_SUITE_P(Screens, ShopWidthTest,
                         ::testing::Values(ShopWidth{720, 900}, ShopWidth{1080, 1080},
                                           ShopWidth{1440, 1260}));

TEST(SaturatingAdd, StopsAtTheEnds) {
    constexpr int kMax = std::numeric_limits<int>::max();
    EXPECT_EQ(SaturatingAdd(kMax - 5, 20), kMax);
    EXPECT_EQ(SaturatingAdd(7, 20), 27);
    EXPECT_EQ(SaturatingAdd(std::numeric_limits<int>::min() + 1, -5), std::numeric_limits<int>::min());
}

} // namespace
