// Movers: the speeds, turning points and pauses of moving enemies and platforms.
#include "WorldTest.h"

#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace world_test {
namespace {

// One way of setting a mover going, with the lowest and highest speed it may draw. The start
// functions are lambdas without captures, since they must convert to plain function pointers.
struct SpeedCase {
    const char* name;
    // Sets the mover going: the enemies' form takes travel and top speed, the platforms' reads the table.
    void (*start)(ObjMove& mover, float travel, float topSpeed);
    bool horizontal;
    float lo;
    float hi;
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.name;
}

class WorldSpeedTest : public WorldTest, public ::testing::WithParamInterface<SpeedCase> {};

// Top speed 4 everywhere: enemies move at 2 to 4, platforms at 0.4 to 4.
TEST_P(WorldSpeedTest, SpeedsAreDrawnOverTheFormsRange) {
    constexpr float kTopSpeed = 4;
    constexpr float kTravel = 3;
    const SpeedCase& c = GetParam();
    // The platforms' forms take no arguments and read these values when started, so the table is
    // filled before the loop.
    objects->tileData.Homove_Speed = objects->tileData.Vemove_Speed = kTopSpeed;
    objects->tileData.Homove_MoveDistance = objects->tileData.Vemove_MoveDistance = kTravel;
    // Far right of every sideways turning point, so the first frames always move.
    const engine::Vec3 start = c.horizontal ? engine::Vec3{20, 0, 0} : engine::Vec3{0, 0, 0};
    // One mover serves all 200 draws. Both starts have depth 0, because a depth forced to 0 would
    // otherwise count as distance in the first frame.
    ObjMove& mover = Mover(start);
    // Starting values outside the allowed range, 8 and 0, so the first draw replaces both.
    float slowest = kTopSpeed * 2, fastest = 0;
    for (int i = 0; i < 200; ++i) {
        // Back to the start before each draw, so the frames measured do not depend on where the
        // last trip ended.
        mover.transform().SetPosition(start);
        c.start(mover, kTravel, kTopSpeed);
        float speed = 0;
        // The fastest of three frames counts, so a frame cut short at a turning point does not
        // pass for a slow draw.
        for (int frame = 0; frame < 3; ++frame) {
            const engine::Vec3 before = mover.transform().Position();
            scene.Step(kFrame);
            // Divided by the step the scene really used, not by the one asked for.
            speed = std::max(speed, (mover.transform().Position() - before).Length() / scene.time.deltaTime);
        }
        ASSERT_GE(speed, c.lo - 0.01f);
        ASSERT_LE(speed, c.hi + 0.01f);
        slowest = std::min(slowest, speed), fastest = std::max(fastest, speed);
    }
    // The draws must reach the outer fifth at both ends. For the enemies' 2 to 4 that means below
    // 2.4 and above 3.6, for the platforms' 0.4 to 4 below 1.12 and above 3.28.
    EXPECT_LT(slowest, c.lo + 0.2f * (c.hi - c.lo));
    EXPECT_GT(fastest, c.hi - 0.2f * (c.hi - c.lo));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, WorldSpeedTest,
    ::testing::Values(
        SpeedCase{"EnemySideways", [](ObjMove& m, float travel, float top) { m.MoveHorizontal(travel, top); },
                  true, 2, 4},
        SpeedCase{"EnemyUpAndDown", [](ObjMove& m, float travel, float top) { m.MoveVertical(travel, top); },
                  false, 2, 4},
        SpeedCase{"PlatformSideways", [](ObjMove& m, float, float) { m.MoveHorizontal(); }, true, 0.4f, 4},
        SpeedCase{"PlatformUpAndDown", [](ObjMove& m, float, float) { m.MoveVertical(); }, false, 0.4f, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// A start and the turning point expected first. A mover outside both points first travels to the
// far one, so from 10 it passes the right point and turns at the left.
struct TurnCase {
    const char* name;
    float startX;
    int firstTurn; // -1 at the left turning point, +1 at the right one, 0 either (a random first target)
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class WorldTurnTest : public WorldTest, public ::testing::WithParamInterface<TurnCase> {};

// Travel 2: the left turning point lies in [-rightEdge, 0], the right one in [1, 2], wherever it starts.
TEST_P(WorldTurnTest, ASidewaysMoverComesInFromOutsideAndShuttlesBetweenItsTurningPoints) {
    const TurnCase& c = GetParam();
    ObjMove& mover = Mover({c.startX, 4, 3});
    mover.MoveHorizontal(2, 6);
    // The start is entry 0, so entry i is the position after frame i.
    std::vector<float> xs{c.startX};
    for (int frame = 0; frame < 1200; ++frame) {
        scene.Step(kFrame);
        const engine::Vec3 p = mover.transform().Position();
        ASSERT_EQ(p.y, 4) << "it keeps its height";
        ASSERT_EQ(p.z, 0) << "its depth is forced to 0";
        xs.push_back(p.x);
    }
    std::vector<std::size_t> turns; // frames where the direction changes
    // Zero means no direction yet, so setting off is not counted as a turn.
    int direction = 0;
    for (std::size_t i = 1; i < xs.size(); ++i) {
        const float step = xs[i] - xs[i - 1];
        // A mover may not rest for even one frame at a turning point. This also makes the sign
        // below well defined.
        ASSERT_NE(step, 0) << "frame " << i;
        const int now = step > 0 ? 1 : -1;
        // The turn belongs to the entry before the change: with 1, 2, 1.5 the change shows at
        // entry 2, and entry 1 holds the extreme.
        if (direction != 0 && now != direction) turns.push_back(i - 1);
        direction = now;
    }
    // Two turns give both turning points, and the third is needed to see one of them again.
    ASSERT_GE(turns.size(), 3u);
    // Two turns in a row lie at opposite ends, so the smaller is the left point whichever came
    // first.
    const float left = std::min(xs[turns[0]], xs[turns[1]]);
    const float right = std::max(xs[turns[0]], xs[turns[1]]);
    if (c.firstTurn != 0) {
        EXPECT_EQ(xs[turns[0]], c.firstTurn < 0 ? left : right);
    }
    EXPECT_GE(left, -kHalfWidth - kEps);
    EXPECT_LE(left, 0);
    EXPECT_GE(right, 1 - kEps);
    EXPECT_LE(right, 2 + kEps);
    // Every second turn is compared exactly, without a tolerance: the mover must land on the point
    // itself, or small errors would add up over the trips.
    for (std::size_t i = 2; i < turns.size(); ++i)
        EXPECT_EQ(xs[turns[i]], xs[turns[i - 2]]) << "turn " << i << " at the same point";
    // Counted from the first turn, since the way in from outside may lie beyond both points.
    for (std::size_t i = turns[0]; i < xs.size(); ++i) {
        ASSERT_GE(xs[i], left);
        ASSERT_LE(xs[i], right);
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, WorldTurnTest,
                         ::testing::Values(TurnCase{"RightOfBoth", 10, -1}, TurnCase{"LeftOfBoth", -10, 1},
                                           TurnCase{"Between", 0.5f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// With start 4 and travel 2 the upper turning point must lie between 5 and 6, and the start itself
// is the lower one.
TEST_F(WorldTest, AnUpAndDownMoverRisesFromItsStartAndComesBack) {
    ObjMove& mover = Mover({2, 4, 3});
    mover.MoveVertical(2, 6);
    // Each begins at the far end of its range, so only positions really reached can move it.
    float top = 4, bottom = 6;
    for (int frame = 0; frame < 600; ++frame) {
        scene.Step(kFrame);
        const engine::Vec3 p = mover.transform().Position();
        ASSERT_EQ(p.x, 2);
        ASSERT_EQ(p.z, 0);
        ASSERT_GE(p.y, 4);
        ASSERT_LE(p.y, 6 + kEps);
        top = std::max(top, p.y);
        // The first half is left out because the start itself is at 4 and would pass for a return.
        if (frame > 300) bottom = std::min(bottom, p.y); // after several trips
    }
    EXPECT_GE(top, 5 - kEps);
    EXPECT_EQ(bottom, 4) << "back exactly at the start";
}

struct StillCase {
    const char* name;
    float travel; // < 0: never set up
};

void PrintTo(const StillCase& c, std::ostream* os) {
    *os << c.name;
}

class WorldStillTest : public WorldTest, public ::testing::WithParamInterface<StillCase> {};

// No travel and no set-up must both leave the mover where it is; the depth of 3 still has to
// become 0, which shows that the frames ran.
TEST_P(WorldStillTest, StaysAtItsStartWithItsDepthForcedToZero) {
    ObjMove& mover = Mover({2, 4, 3});
    // Zero still calls the set-up; the negative value leaves the call out.
    if (GetParam().travel >= 0) mover.MoveVertical(GetParam().travel, 6);
    Frames(30);
    EXPECT_EQ(mover.transform().Position(), (engine::Vec3{2, 4, 0}));
}

INSTANTIATE_TEST_SUITE_P(Movers, WorldStillTest,
                         ::testing::Values(StillCase{"NoTravel", 0}, StillCase{"NeverSetUp", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A game state and whether a mover already set going should go on moving in it.
struct StateCase {
    const char* name;
    GameState state;
    bool moves;
};

void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

class WorldPauseTest : public WorldTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(WorldPauseTest, PauseFreezesMoversAndGameOverDoesNot) {
    const engine::Vec3 start{20, 4, 3};
    ObjMove& mover = Mover(start);
    mover.MoveHorizontal(2, 6);
    GameManager::Instance()->GameState = GetParam().state;
    Frames(30);
    // The comparison includes the depth, so a paused mover must still be at 3: the pause holds
    // back the forcing to 0 as well.
    EXPECT_EQ(mover.transform().Position() != start, GetParam().moves);
}

INSTANTIATE_TEST_SUITE_P(States, WorldPauseTest,
                         ::testing::Values(StateCase{"Game", GameState::Game, true},
                                           StateCase{"Pause", GameState::Pause, false},
                                           StateCase{"Over", GameState::Over, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace world_test
