// The enemies in play move from one loop: every frame while the run goes on, not while it is paused, and
// not once they are back in the pool.
#include "WorldTest.h"
#include "pickups/Enemy.h"

#include <gtest/gtest.h>
#include <vector>

namespace world_test {
namespace {

constexpr int kRecyclesToLaySome = 4000;
constexpr std::size_t kEnemies = 3;
constexpr int kFramesWatched = 10;

class EnemyMoversTest : public WorldTest {
protected:
    // Recycles the column's platforms until the generator has laid a few enemies.
    std::vector<engine::GameObject*> LaySomeEnemies() {
        const std::vector<TileGrid*> column = Lay(Table(kOnlyNormal));
        std::vector<engine::GameObject*> laid;
        for (int i = 0; i < kRecyclesToLaySome && laid.size() < kEnemies; ++i) {
            Recycle(*column[static_cast<std::size_t>(i % kColumn)]);
            laid.clear();
            for (engine::GameObject* enemy : enemyParent->Children()) {
                if (enemy->ActiveSelf()) laid.push_back(enemy);
            }
        }
        return laid;
    }
    static std::vector<engine::Vec3> Where(const std::vector<engine::GameObject*>& enemies) {
        std::vector<engine::Vec3> at;
        for (const engine::GameObject* enemy : enemies)
            at.push_back(enemy->transform().Position());
        return at;
    }
    // How many of the enemies moved in each of the frames.
    std::vector<std::size_t> MovedEachFrame(const std::vector<engine::GameObject*>& enemies) {
        std::vector<std::size_t> moved;
        for (int frame = 0; frame < kFramesWatched; ++frame) {
            const std::vector<engine::Vec3> before = Where(enemies);
            Frames(1);
            const std::vector<engine::Vec3> after = Where(enemies);
            std::size_t count = 0;
            for (std::size_t i = 0; i < enemies.size(); ++i)
                count += before[i] != after[i] ? 1 : 0;
            moved.push_back(count);
        }
        return moved;
    }
};

TEST_F(EnemyMoversTest, EnemiesInPlayMoveEveryFrameStopWhilePausedAndStayPutInThePool) {
    std::vector<engine::GameObject*> enemies = LaySomeEnemies();
    ASSERT_EQ(enemies.size(), kEnemies);
    ReadyHero({0, 0, 0}, 0);
    Frames(1); // an enemy going up and down may be laid at its lower turning point, and first turns there
    const std::vector<std::size_t> all(kFramesWatched, kEnemies);
    const std::vector<std::size_t> none(kFramesWatched, 0);
    EXPECT_EQ(MovedEachFrame(enemies), all);

    GameManager::Instance()->ManagerGamePause();
    EXPECT_EQ(MovedEachFrame(enemies), none);
    GameManager::Instance()->ManagerStartGame();
    EXPECT_EQ(MovedEachFrame(enemies), all);

    engine::GameObject& pooled = *enemies.back();
    pooled.GetComponent<Enemy>()->EnemyRecycle();
    enemies.pop_back();
    const engine::Vec3 putAwayAt = pooled.transform().Position();
    EXPECT_EQ(MovedEachFrame(enemies), std::vector<std::size_t>(kFramesWatched, kEnemies - 1));
    EXPECT_EQ(pooled.transform().Position(), putAwayAt);
}

} // namespace
} // namespace world_test
