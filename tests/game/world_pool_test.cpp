// The pool: copies made per key or ahead of need, handed back first in first out, forgotten between runs.
#include "WorldTest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace world_test {
namespace {

// Adds a hidden template to the world and a short way to ask the pool for copies of it.
class WorldPoolTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        box = &scene.CreateObject("Box");
        // Hidden, so an active copy proves that the pool switched it on.
        box->SetActive(false);
    }
    // The template is the box whatever the key says, so differences between keys come from their
    // queues alone.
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
    // Two objects are waiting under Box at this moment, and neither may be handed out for another
    // key.
    EXPECT_NE(&Get("Other"), &first) << "keys are separate";

    EXPECT_EQ(&Get("Box"), &first);
    EXPECT_TRUE(first.ActiveSelf());
    // The queue now holds second and then first, so the two calls below return them in that order
    // and leave it empty.
    pool->ObjEnqueue("Box", first);
    EXPECT_EQ(&Get("Box"), &second);
    EXPECT_EQ(&Get("Box"), &first);
    // Nothing waits any more, so this has to be a new copy.
    engine::GameObject& fresh = Get("Box");
    EXPECT_NE(&fresh, &first);
    EXPECT_NE(&fresh, &second);
}

TEST_F(WorldPoolTest, InitForgetsTheWaitingObjects) {
    engine::GameObject& waiting = Get("Box");
    pool->ObjEnqueue("Box", waiting);
    // Taken before Init, because only a handle can be asked later whether the object is gone.
    const engine::ObjectHandle handle = waiting.Handle();
    pool->Init();
    // Asked before the frame ends, while the old object still holds its memory, so equal addresses
    // would mean the same object.
    EXPECT_NE(&Get("Box"), &waiting);
    Frames(1);
    EXPECT_FALSE(handle) << "the hidden leftovers of the last run are removed";
}

// Putting an object away does not open a queue for its key; that takes a GetObj first. The object
// is hidden all the same, and a later request under that key does not find it.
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
    // The object stands first in the queue when it is marked, so GetObj has to pass over it to
    // reach the next.
    scene.Destroy(gone);
    EXPECT_EQ(&Get("Box"), &kept) << "marked for destruction counts as gone";
}

// Ten go in and six come out, which leaves four waiting and the front moved on; twenty more bring
// the queue to 24. The order must hold while it both wraps and grows.
TEST_F(WorldPoolTest, QueuesKeepTheirOrderWhileTheyWrapAndGrow) {
    std::vector<engine::GameObject*> made;
    for (int i = 0; i < 30; ++i)
        made.push_back(&Get("Box"));
    for (int i = 0; i < 10; ++i)
        pool->ObjEnqueue("Box", *made[i]);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(&Get("Box"), made[i]);
    for (int i = 10; i < 30; ++i)
        pool->ObjEnqueue("Box", *made[i]);
    for (int i = 6; i < 30; ++i)
        EXPECT_EQ(&Get("Box"), made[i]) << "the " << i << "th enqueued";
    // All thirty are in use again, so the pointer returned may not be among them.
    EXPECT_EQ(std::find(made.begin(), made.end(), &Get("Box")), made.end()) << "empty again, so a new copy";
}

TEST_F(WorldPoolTest, WarmedCopiesWaitHiddenAndStandInForNewCopiesInTheirOrder) {
    pool->Warm("Box", *box, 2);
    // Spares are kept as children of the pool's own object, which is how the test gets at them.
    engine::GameObject& holder = pool->gameObject();
    ASSERT_EQ(holder.ChildCount(), 2);
    engine::GameObject* spare0 = holder.Child(0);
    engine::GameObject* spare1 = holder.Child(1);
    EXPECT_FALSE(spare0->ActiveSelf());
    EXPECT_FALSE(spare1->ActiveSelf());

    engine::GameObject& first = Get("Box");
    EXPECT_EQ(&first, spare0);
    EXPECT_TRUE(first.ActiveSelf());
    EXPECT_EQ(first.Parent(), nullptr) << "a root, as a new copy is";
    // Now one used object waits and one spare is left; the next two calls show which goes first.
    pool->ObjEnqueue("Box", first);
    EXPECT_EQ(&Get("Box"), &first) << "what waits comes before the spares";
    EXPECT_EQ(&Get("Box"), spare1);
    // The queue and the spares are both used up, so the pool has to make a copy again.
    engine::GameObject& third = Get("Box");
    EXPECT_NE(&third, spare0);
    EXPECT_NE(&third, spare1);
}

TEST_F(WorldPoolTest, InitRemovesTheSpares) {
    pool->Warm("Box", *box, 1);
    // The handle is taken while the spare still hangs under the pool; it turns false once the
    // spare is destroyed.
    const engine::ObjectHandle spare = pool->gameObject().Child(0)->Handle();
    pool->Init();
    Frames(1);
    EXPECT_FALSE(spare);
    EXPECT_EQ(pool->gameObject().ChildCount(), 0);
}

// Follows one object through GetPlaced, PutAway and GetPlaced again. No key is passed: the
// template alone must lead back to the object.
TEST_F(WorldPoolTest, APutAwayObjectComesBackPlacedAsANewCopyUnderItsNewParent) {
    box->transform().SetLocalRotation(30);
    box->transform().SetLocalScale({2, 2, 1});
    engine::GameObject& first = scene.CreateObject("First");
    engine::GameObject& second = scene.CreateObject("Second");
    // Moved off the origin so that world and local positions differ: world x of 3 under this
    // parent is local x of -7.
    second.transform().SetPosition({10, 0, 0});

    engine::GameObject& placed = pool->GetPlaced(*box, {1, 2, 0}, &first);
    EXPECT_EQ(placed.Parent(), &first);
    EXPECT_TRUE(placed.ActiveSelf());
    // Changes rotation and scale away from the template's 30 and 2, so the last two checks prove
    // they are set anew.
    placed.transform().SetLocalRotation(90);
    placed.transform().SetLocalScale({1, 1, 1});
    pool->PutAway(placed);
    EXPECT_TRUE(placed.IsDestroyed()) << "out of play for the rest of the frame, as a destroyed object is";
    // The end of the frame turns the object from destroyed into waiting; it is asked for again
    // only after that.
    Frames(1);
    EXPECT_FALSE(placed.IsDestroyed());
    EXPECT_FALSE(placed.ActiveSelf());
    EXPECT_EQ(first.ChildCount(), 0) << "off the object it hung on";

    EXPECT_EQ(&pool->GetPlaced(*box, {3, 4, 0}, &second), &placed);
    EXPECT_EQ(placed.Parent(), &second);
    EXPECT_TRUE(placed.ActiveSelf());
    // The position is given in world space, so the parent's offset of 10 must not be added.
    EXPECT_NEAR(placed.transform().Position().x, 3, kEps);
    EXPECT_NEAR(placed.transform().Position().y, 4, kEps);
    EXPECT_FLOAT_EQ(placed.transform().LocalRotation(), 30);
    EXPECT_FLOAT_EQ(placed.transform().LocalScale().x, 2);
}

} // namespace
} // namespace world_test
