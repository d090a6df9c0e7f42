// What comes with a new platform: coins, hats and rockets by their chances, enemies by the score, and the
// clearing at the end of a run.
#include "WorldTest.h"
#include "pickups/Coin.h"
#include "pickups/Enemy.h"
#include "pickups/ItemHat.h"
#include "pickups/ItemRocket.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace world_test {
namespace {

// The first three numbers are chances in percent, the last three the counts expected after 20
// recycled platforms. The rows use just 0 and 100, so the counts are exact whatever the random
// draws give.
struct ItemCase {
    const char* name;
    float coin;
    float hat;
    float rocket;
    int coins;
    int hats;
    int rockets;
};

// GoogleTest finds this by its name and argument type, and prints the case's name instead of its
// raw bytes.
void PrintTo(const ItemCase& c, std::ostream* os) {
    *os << c.name;
}

class WorldItemTest : public WorldTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(WorldItemTest, TheInitialColumnIsBareAndEachNewPlatformTriesCoinThenHatThenRocket) {
    constexpr int kRecycles = 20;
    const ItemCase& c = GetParam();
    // Set before Lay, since the generator is expected to have taken the hero's chance over by the
    // time the column stands.
    data->playerCoinProbability = c.coin;
    items->hatSpawnProbability = c.hat;
    items->rocketSpawnProbability = c.rocket;
    const std::vector<TileGrid*> column = Lay(Table(kOnlyNormal));
    EXPECT_EQ(objects->coinProbability, c.coin) << "the hero's coin chance";
    // Even the rows with chance 100 expect nothing here: the first column gets no coins, items or
    // enemies.
    EXPECT_EQ(ActiveChildrenTagged(*generator, "Coin"), 0);
    EXPECT_EQ(enemyParent->ChildCount(), 0);
    for (TileGrid* tile : column) {
        ASSERT_FALSE(tile->isHaveItem);
        // The one child is the platform's own effect object, so an item shows as a second child.
        ASSERT_EQ(tile->gameObject().ChildCount(), 1);
    }

    int hats = 0, rockets = 0;
    for (int i = 0; i < kRecycles; ++i) {
        // Twenty recycles on a longer column, so each one takes a different platform and no item
        // is left from an earlier round.
        TileGrid& tile = *column[static_cast<std::size_t>(i)];
        Recycle(tile);
        ASSERT_LE(tile.gameObject().ChildCount(), 2) << "at most one item";
        // The flag and the second child must agree, because the recycler test relies on both when
        // such a platform falls out of view.
        ASSERT_EQ(tile.isHaveItem, tile.gameObject().ChildCount() == 2);
        if (tile.isHaveItem) {
            const engine::GameObject& item = *tile.gameObject().Child(1);
            hats += item.GetComponent<ItemHat>() != nullptr;
            rockets += item.GetComponent<ItemRocket>() != nullptr;
        }
    }
    // Coins hang under the generator and not under the platform, so they are counted by tag and do
    // not take the platform's place for an item.
    EXPECT_EQ(ActiveChildrenTagged(*generator, "Coin"), c.coins);
    EXPECT_EQ(hats, c.hats);
    EXPECT_EQ(rockets, c.rockets);
}

// With hat and rocket both at 100 the result is 20 hats and no rocket, so a hat that comes up ends
// the tries. A coin does not: coin and hat at 100 give 20 of each.
INSTANTIATE_TEST_SUITE_P(Chances, WorldItemTest,
                         ::testing::Values(ItemCase{"Nothing", 0, 0, 0, 0, 0, 0},
                                           ItemCase{"CoinEveryTime", 100, 0, 0, 20, 0, 0},
                                           ItemCase{"HatBeforeRocket", 0, 100, 100, 0, 20, 0},
                                           ItemCase{"RocketWithoutHat", 0, 0, 100, 0, 0, 20},
                                           ItemCase{"CoinBesideTheHat", 100, 100, 0, 20, 20, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, ChanceThreeGivesAnEnemyFourTimesInAHundredAboveTheNextPlatform) {
    const std::vector<TileGrid*> column = Lay(Table(kOnlyNormal));
    constexpr int kRecycles = 5000;
    int enemies = 0;
    for (int i = 0; i < kRecycles; ++i) {
        Recycle(*column[static_cast<std::size_t>(i % kColumn)]);
        // Enemies gather under their parent throughout the loop, so a child count equal to the
        // running total means that this platform brought none.
        if (enemyParent->ChildCount() == enemies) continue;
        ++enemies;
        ASSERT_EQ(enemyParent->ChildCount(), enemies) << "one enemy at most per platform";
        // The newest enemy is the last child.
        const engine::GameObject& enemy = *enemyParent->Children().back();
        const engine::Vec3 p = enemy.transform().Position();
        ASSERT_TRUE(enemy.ActiveSelf());
        // The height is read after the recycle, when it has already moved on to the place of the
        // next platform; the enemy sits 1 above that.
        ASSERT_NEAR(p.y, objects->currentBornItemHeight + 1, kEps);
        ASSERT_EQ(p.z, 0);
        ASSERT_GE(p.x, -kHalfWidth + 1.5f - kEps);
        ASSERT_LE(p.x, kHalfWidth - 1.5f + kEps);
    }
    // 5000 times 0.04 is 200, so 170 to 230 pass. A chance of 3 in 100 would give about 150 and
    // fall outside.
    EXPECT_NEAR(enemies, kRecycles * 0.04, 30) << "4 in 100, not 3";
}

// One placement at a given score. When the chance rises, two lines are expected in the log: the
// score in whole hundreds and the new chance.
struct ChanceStep {
    int score;
    int hundreds; // 0: the chance stays
    int chance;
};

// The chance starts at 3 and the first step makes it 4. A rise needs a new count of hundreds: 299
// still counts as 2 and changes nothing, and a second placement at 1000 is silent. The size of the
// jump does not matter: from 300 to 1000 the chance goes from 5 to 6.
TEST_F(WorldTest, EnemyChanceRisesOneStepPerPlacementFromTwoHundred) {
    const std::vector<TileGrid*> column = Lay(Table(kOnlyNormal));
    const std::vector<ChanceStep> steps{{0, 0, 0},     {199, 0, 0},   {200, 2, 4},  {299, 0, 0},
                                        {300, 3, 5},   {1000, 10, 6}, {1000, 0, 0}, {1099, 0, 0},
                                        {1100, 11, 7}, {5000, 50, 8}, {5000, 0, 0}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const ChanceStep& step = steps[i];
        log.clear();
        ui->thisScore = step.score;
        Recycle(*column[i]);
        std::vector<std::string> lines;
        // Other lines of the placement are left out, while the two of interest keep their order.
        std::copy_if(log.begin(), log.end(), std::back_inserter(lines), [](const std::string& line) {
            return line.starts_with("当前的分数比例为 ") || line.starts_with("当前敌人概率为 ");
        });
        // Stays empty when the chance should not move, so a stray line fails the step.
        std::vector<std::string> expected;
        if (step.hundreds != 0)
            expected = {"当前的分数比例为 " + std::to_string(step.hundreds),
                        "当前敌人概率为 " + std::to_string(step.chance)};
        EXPECT_EQ(lines, expected) << "score " << step.score;
    }
}

// Each pass brings a new count of hundreds, so the chance could rise 78 times. It runs from 4 at 2
// hundreds to 50 at 48 hundreds, which makes 47 lines; the 31 later placements must log no further
// rise.
TEST_F(WorldTest, EnemyChanceStopsAtFifty) {
    const std::vector<TileGrid*> column = Lay(Table(kOnlyNormal));
    std::vector<std::string> chances;
    for (int hundreds = 2; hundreds < 80; ++hundreds) {
        log.clear();
        ui->thisScore = hundreds * 100;
        Recycle(*column[static_cast<std::size_t>(hundreds % kColumn)]);
        for (const std::string& line : log)
            if (line.starts_with("当前敌人概率为 ")) chances.push_back(line);
    }
    ASSERT_EQ(chances.size(), 47u);
    EXPECT_EQ(chances.front(), "当前敌人概率为 4");
    EXPECT_EQ(chances.back(), "当前敌人概率为 50");
}

// Sets up one enemy in play and one waiting, and several coins in play and one waiting, so that
// the clearing has to tell them apart under the same parents.
TEST_F(WorldTest, ClearingDestroysWhatIsPlacedAndKeepsWhatWaitsInThePool) {
    data->playerCoinProbability = 100;
    items->hatSpawnProbability = 100;
    const std::vector<TileGrid*> column = Lay(Table(kOnlyNormal));
    for (int i = 0; i < 5; ++i)
        Recycle(*column[static_cast<std::size_t>(i)]);
    Enemy& placed = *pool->GetObj("Enemy", *enemyTemplate).GetComponent<Enemy>();
    placed.gameObject().SetParent(enemyParent);
    placed.Init(static_cast<int>(EnemyType::PurpleSpider), {0, 20, 0}); // spins a web under the generator
    // Asked for while the first enemy is in use, so this is a different object.
    Enemy& waitingEnemy = *pool->GetObj("Enemy", *enemyTemplate).GetComponent<Enemy>();
    waitingEnemy.gameObject().SetParent(enemyParent);
    // Puts the enemy into the pool, where it stays a child of the enemy parent; the last check
    // counts on that.
    waitingEnemy.EnemyRecycle();
    engine::GameObject* coin = nullptr;
    for (engine::GameObject* child : generator->Children())
        if (child->CompareTag("Coin")) coin = child;
    ASSERT_NE(coin, nullptr);
    coin->GetComponent<Coin>()->CoinRecycle();
    // Handles are taken before the clearing, because a reference could not tell whether its object
    // still exists.
    const engine::ObjectHandle waitingCoin = coin->Handle();
    const engine::ObjectHandle waitingEnemyHandle = waitingEnemy.gameObject().Handle();

    objects->ClearObj();
    // Destruction takes effect with the frame, so the child counts below would be too early
    // without it.
    Frames(1);
    ASSERT_FALSE(generator->IsDestroyed());
    // Gone are the platforms with their hats, the other four coins and the web.
    EXPECT_EQ(generator->ChildCount(), 1) << "only the waiting coin is left";
    EXPECT_EQ(generator->Child(0), waitingCoin.Get());
    EXPECT_EQ(enemyParent->ChildCount(), 1);
    EXPECT_EQ(enemyParent->Child(0), waitingEnemyHandle.Get());
}

} // namespace
} // namespace world_test
