// Enemies the generator lays far above the hero rest, their bodies out of the physics world, until the hero
// comes near; they keep moving meanwhile, and a hero that reaches one in a single leap meets it as any other.
#include "WorldTest.h"
#include "engine/physics/Collider2D.h"
#include "pickups/Enemy.h"

#include <gtest/gtest.h>
#include <string>

namespace world_test {
namespace {

constexpr int kRecyclesToLayOne = 2000;
constexpr int kFramesToMeet = 3;
constexpr int kFramesResting = 30;
constexpr int kStompScore = 20;
constexpr float kStompBounce = 0.7f;
constexpr float kStillResting = 6; // below an enemy, the hero leaves it resting
constexpr float kWoken = 3;        // and here it wakes it

class RestingEnemyTest : public WorldTest {
protected:
    // Recycles the column's platforms until the generator lays an enemy on top of it.
    engine::GameObject* LayEnemyOnTop() {
        const std::vector<TileGrid*> column = Lay(Table(kOnlyNormal));
        for (int i = 0; i < kRecyclesToLayOne; ++i) {
            Recycle(*column[static_cast<std::size_t>(i % kColumn)]);
            if (enemyParent->ChildCount() > 0) return enemyParent->Children().back();
        }
        return nullptr;
    }
    static bool Simulated(const engine::GameObject& enemy) {
        return enemy.GetComponent<engine::Collider2D>()->IsSimulated();
    }
};

class RestingEnemyMeetingTest;

struct Meeting {
    const char* name;
    float heroVy;
    bool (*happened)(const RestingEnemyMeetingTest& world);
};

class RestingEnemyMeetingTest : public RestingEnemyTest, public ::testing::WithParamInterface<Meeting> {
public:
    static bool Stomped(const RestingEnemyMeetingTest& w) {
        return w.ui->thisScore == kStompScore && w.hero->Body().Velocity().y == kStompBounce * kJumpForce &&
               !w.hero->playerIsDead;
    }
    static bool Died(const RestingEnemyMeetingTest& w) {
        return w.hero->playerIsDead && GameManager::Instance()->GameState == GameState::Over;
    }
};

TEST_P(RestingEnemyMeetingTest, AFarEnemyRestsMovingUntilTheHeroLeapsToItAndThenMeetsIt) {
    engine::GameObject* laid = LayEnemyOnTop();
    ASSERT_NE(laid, nullptr);
    engine::GameObject& enemy = *laid;
    ReadyHero({0, 0, 0}, 0);
    const engine::Vec3 laidAt = enemy.transform().Position();
    Frames(kFramesResting);
    EXPECT_FALSE(Simulated(enemy)) << "laid at " << laidAt.y << ", far above the view";
    EXPECT_NE(enemy.transform().Position(), laidAt) << "a resting enemy keeps moving";

    ReadyHero(enemy.transform().Position(), GetParam().heroVy);
    for (int frame = 0; frame < kFramesToMeet && !GetParam().happened(*this); ++frame)
        Frames(1);
    EXPECT_TRUE(GetParam().happened(*this));
}

INSTANTIATE_TEST_SUITE_P(Meetings, RestingEnemyMeetingTest,
                         ::testing::Values(Meeting{"Stomp", -5, &RestingEnemyMeetingTest::Stomped},
                                           Meeting{"Death", 5, &RestingEnemyMeetingTest::Died}),
                         [](const ::testing::TestParamInfo<Meeting>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RestingEnemyTest, ARestingEnemyWakesAsTheHeroComesNear) {
    engine::GameObject* laid = LayEnemyOnTop();
    ASSERT_NE(laid, nullptr);
    const engine::Collider2D& shape = *laid->GetComponent<engine::Collider2D>();
    const float laidAt = laid->transform().Position().y;
    ReadyHero({0, laidAt - kStillResting, 0}, 0);
    Frames(1);
    EXPECT_FALSE(shape.IsSimulated()) << kStillResting << " below it";
    ReadyHero({0, laidAt - kWoken, 0}, 0);
    Frames(1);
    EXPECT_TRUE(shape.IsSimulated()) << kWoken << " below it";
}

} // namespace
} // namespace world_test
