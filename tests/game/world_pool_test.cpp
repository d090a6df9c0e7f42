// The pool: copies made per key, handed back first in first out, forgotten between runs.
#include "WorldTest.h"

#include <gtest/gtest.h>
#include <string>

namespace world_test {
namespace {

class WorldPoolTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        box = &scene.CreateObject("Box");
        box->SetActive(false);
    }
    engine::GameObject& Get(const std::string& key) { return pool->GetObj(key, *box); }

    engine::GameObject* box = nullptr;
};

TEST_F(WorldPoolTest, ANewKeyMakesAnActiveCopyOfTheTemplate) {
    engine::GameObject& made = Get("Box");
    EXPECT_NE(&made, box);
    EXPECT_TRUE(made.ActiveSelf());
    EXPECT_EQ(made.Parent(), nullptr);
    EXPECT_FALSE(box->ActiveSelf());
}

TEST_F(WorldPoolTest, WaitingObjectsComeBackFirstInFirstOutAndActive) {
    engine::GameObject& first = Get("Box");
    engine::GameObject& second = Get("Box");
    pool->ObjEnqueue("Box", first);
    pool->ObjEnqueue("Box", second);
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_FALSE(second.ActiveSelf());
    EXPECT_NE(&Get("Other"), &first) << "keys are separate";

    EXPECT_EQ(&Get("Box"), &first);
    EXPECT_TRUE(first.ActiveSelf());
    pool->ObjEnqueue("Box", first);
    EXPECT_EQ(&Get("Box"), &second);
    EXPECT_EQ(&Get("Box"), &first);
    engine::GameObject& fresh = Get("Box");
    EXPECT_NE(&fresh, &first);
    EXPECT_NE(&fresh, &second);
}

TEST_F(WorldPoolTest, InitForgetsTheWaitingObjects) {
    engine::GameObject& waiting = Get("Box");
    pool->ObjEnqueue("Box", waiting);
    const engine::ObjectHandle handle = waiting.Handle();
    pool->Init();
    EXPECT_NE(&Get("Box"), &waiting);
    Frames(1);
    EXPECT_FALSE(handle) << "the hidden leftovers of the last run are removed";
}

TEST_F(WorldPoolTest, AnUnknownKeyIsReportedAndTheObjectStaysHidden) {
    engine::GameObject& made = Get("Box");
    pool->ObjEnqueue("Nowhere", made);
    EXPECT_FALSE(made.ActiveSelf());
    EXPECT_EQ(LinesStartingWith("No pool for the key Nowhere"), 1);
    EXPECT_NE(&Get("Nowhere"), &made);
    EXPECT_FALSE(made.ActiveSelf());
}

TEST_F(WorldPoolTest, DestroyedWaitingObjectsAreSkipped) {
    engine::GameObject& gone = Get("Box");
    engine::GameObject& kept = Get("Box");
    pool->ObjEnqueue("Box", gone);
    pool->ObjEnqueue("Box", kept);
    scene.Destroy(gone);
    EXPECT_EQ(&Get("Box"), &kept) << "marked for destruction counts as gone";
}

} // namespace
} // namespace world_test
