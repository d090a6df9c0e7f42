// The recycler: what falls below the view is recycled, pooled or ends the run, by its tag.
#include "WorldTest.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Text.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace world_test {
namespace {

// What should become of the object: left alone, hidden in its pool, set back on top of the column,
// or the end of the run.
enum class Fate { Untouched, Pooled, Recycled, Dead };

// What a row puts below the view: the object, the key and template of its pool (for pooled kinds) and the
// item on it.
struct Dropped {
    engine::GameObject* object = nullptr;
    std::string poolKey;
    engine::GameObject* pooledFrom = nullptr;
    engine::ObjectHandle item;
};

// Declared ahead because the two types need each other: a row's function takes the fixture, and
// the fixture's base takes the row.
class WorldRecycleTest;

// A tag, a function that puts such an object below the view, and the expected end. The last field
// tells whether the log must report a deleted item.
struct RecycleCase {
    const char* tag;
    Dropped (*drop)(WorldRecycleTest& world, engine::Vec3 below);
    Fate fate;
    bool itemLine;
};

void PrintTo(const RecycleCase& c, std::ostream* os) {
    *os << c.tag;
}

// The drop functions are static so that a row can hold them as plain function pointers, and
// members so that they can reach the fixture's world. The test calls them with itself.
class WorldRecycleTest : public WorldTest, public ::testing::WithParamInterface<RecycleCase> {
public:
    static Dropped DropHero(WorldRecycleTest& w, engine::Vec3 below) {
        // The hero has no speed, so its place below the view alone must end the run.
        w.ReadyHero(below, 0);
        return {&w.hero->gameObject(), "", nullptr, {}};
    }
    // The column's first platform carrying a hat.
    static Dropped DropPlatformWithHat(WorldRecycleTest& w, engine::Vec3 below) {
        // Needs a column, which is why the test lays one before it calls the drop.
        TileGrid& tile = *w.LivePlatforms().front();
        w.items->CreateHat(tile);
        // The flag is set by hand, since the hat is made here directly and not by the generator's
        // chances.
        tile.isHaveItem = true;
        // Child 0 is the platform's effect object, so the hat is the second.
        engine::GameObject& hat = *tile.gameObject().Child(1);
        // Out of the recycler's reach, so only the platform's own row can remove it.
        hat.transform().SetLocalPosition({0, 4, 0});
        // Moved after the hat has its local place, so the hat comes along and stays 4 above the
        // platform.
        tile.transform().SetPosition(below);
        return {&tile.gameObject(), "", nullptr, hat.Handle()};
    }
    static Dropped DropCoin(WorldRecycleTest& w, engine::Vec3 below) {
        return w.DropFromPool("Coin", *w.coinTemplate, below);
    }
    static Dropped DropEnemy(WorldRecycleTest& w, engine::Vec3 below) {
        return w.DropFromPool("Enemy", *w.enemyTemplate, below);
    }
    static Dropped DropHat(WorldRecycleTest& w, engine::Vec3 below) {
        return w.DropCopy(*w.hatTemplate, below);
    }
    static Dropped DropWeb(WorldRecycleTest& w, engine::Vec3 below) {
        return w.DropCopy(*w.webTemplate, below);
    }
    static Dropped DropCloud(WorldRecycleTest& w, engine::Vec3 below) {
        engine::GameObject& cloud = w.scene.CreateObject("Cloud");
        cloud.SetTag("Cloud");
        cloud.transform().SetPosition(below);
        // With a collider the cloud can be touched by the recycler like the others, so its tag is
        // what must spare it.
        cloud.AddComponent<engine::BoxCollider2D>();
        return {&cloud, "", nullptr, {}};
    }

private:
    Dropped DropFromPool(const char* key, engine::GameObject& from, engine::Vec3 below) {
        engine::GameObject& object = pool->GetObj(key, from);
        object.transform().SetPosition(below);
        return {&object, key, &from, {}};
    }
    // Items and webs are pooled by their template's name.
    Dropped DropCopy(engine::GameObject& from, engine::Vec3 below) {
        // Placed without a parent, so no platform or generator is involved in its end.
        engine::GameObject& object = pool->GetPlaced(from, below, nullptr);
        return {&object, from.Name(), &from, {}};
    }
};

TEST_P(WorldRecycleTest, WhatDropsBelowTheViewMeetsItsEndByTag) {
    const RecycleCase& c = GetParam();
    Lay(Table(kOnlyNormal));
    recycler->SetActive(true);
    // Read before the drop, because recycling puts the platform at this height and then moves the
    // value on.
    const float top = objects->currentBornItemHeight;
    const Dropped dropped = c.drop(*this, {1, kRecyclerY, 0});
    // Makes sure the row tests the tag it names, since the tag comes from the template or the
    // platform and not from the row.
    ASSERT_TRUE(dropped.object->CompareTag(c.tag));
    engine::GameObject* object = dropped.object;
    // A handle can be asked after the frames whether the object still exists, before the pointer
    // is used again.
    const engine::ObjectHandle handle = object->Handle();
    Frames(3);

    EXPECT_EQ(Logged(kItemDeletedLine), c.itemLine);
    // Points come from recycled platforms alone; pooled and untouched objects and the fallen hero
    // leave the score at 0.
    EXPECT_EQ(ui->thisScore, c.fate == Fate::Recycled ? 1 : 0);
    switch (c.fate) {
    case Fate::Untouched:
        ASSERT_TRUE(handle);
        EXPECT_TRUE(object->ActiveSelf());
        break;
    case Fate::Pooled:
        ASSERT_TRUE(handle);
        EXPECT_FALSE(object->ActiveSelf());
        // Asking under the same key must give this very object back. That shows it was put into
        // the right queue and not merely hidden.
        EXPECT_EQ(&pool->GetObj(dropped.poolKey, *dropped.pooledFrom), object) << "waiting in the pool";
        break;
    case Fate::Recycled:
        ASSERT_TRUE(handle);
        EXPECT_TRUE(object->ActiveSelf());
        // The platform is the same object, moved up to the height that was next in line.
        EXPECT_NEAR(object->transform().Position().y, top, kEps) << "placed on top of the column";
        EXPECT_EQ(hudWindow->scoreTxt->text, "1");
        // The hat must still exist, put away rather than destroyed, so that it can be handed out
        // again.
        ASSERT_TRUE(dropped.item);
        EXPECT_FALSE(dropped.item.Get()->ActiveSelf()) << "the hat on it is put away";
        // The effect object is the child that remains. A hat left hanging here would look like an
        // item on the newly placed platform.
        EXPECT_EQ(object->ChildCount(), 1) << "and off the platform";
        break;
    case Fate::Dead:
        EXPECT_TRUE(hero->playerIsDead);
        EXPECT_EQ(GameManager::Instance()->GameState, GameState::Over);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tags, WorldRecycleTest,
    ::testing::Values(RecycleCase{"Player", &WorldRecycleTest::DropHero, Fate::Dead, false},
                      RecycleCase{"Tile", &WorldRecycleTest::DropPlatformWithHat, Fate::Recycled, true},
                      RecycleCase{"Coin", &WorldRecycleTest::DropCoin, Fate::Pooled, false},
                      RecycleCase{"Item", &WorldRecycleTest::DropHat, Fate::Pooled, true},
                      RecycleCase{"Enemy", &WorldRecycleTest::DropEnemy, Fate::Pooled, false},
                      RecycleCase{"ObjectDelete", &WorldRecycleTest::DropWeb, Fate::Pooled, false},
                      RecycleCase{"Cloud", &WorldRecycleTest::DropCloud, Fate::Untouched, false}),
    [](const auto& info) { return std::string(info.param.tag); });

// The flag says there is an item, but the platform has just its effect child. Recycling must cope
// with that: it still scores, and it reports no deleted item.
TEST_F(WorldTest, APlatformWhoseItemIsAlreadyGoneIsStillRecycled) {
    const std::vector<TileGrid*> column = Lay(Table(kOnlyNormal));
    recycler->SetActive(true);
    TileGrid& tile = *column.front();
    tile.isHaveItem = true; // its item met the recycler first and was deleted
    tile.transform().SetPosition({0, kRecyclerY, 0});
    Frames(3);
    EXPECT_EQ(ui->thisScore, 1);
    EXPECT_FALSE(Logged(kItemDeletedLine));
    // No item comes with the new placement either, so the count stays at the effect object alone.
    EXPECT_EQ(tile.gameObject().ChildCount(), 1);
}

TEST_F(WorldTest, EachPlatformLeftBelowScoresOneAndReturnsOnTopWithoutNewPlatforms) {
    const std::vector<TileGrid*> column = Lay(Table(kOnlyNormal));
    std::vector<float> heights;
    for (const TileGrid* tile : column)
        heights.push_back(tile->transform().Position().y);
    // Counted after the column is laid, so copies made at the start of the run are already
    // included.
    const int objectsBefore = scene.ObjectCount();
    recycler->SetActive(true);

    // The camera climbs a quarter unit per frame, as a hero would drive it; the recycler trails it.
    engine::Transform& camera = GameManager::Instance()->_camera->transform();
    // The test's own count, kept from the platforms' movements and compared with the score.
    int recycled = 0;
    for (int frame = 0; frame < 200; ++frame) {
        // Over 200 frames this makes 50 units, enough to leave more than 30 platforms behind.
        camera.SetPosition(camera.Position() + engine::Vec3{0, 0.25f, 0});
        scene.Step(kFrame);
        for (std::size_t i = 0; i < column.size(); ++i) {
            const float y = column[i]->transform().Position().y;
            // The platforms here are NormalGreen and do not move by themselves, so a rise of more
            // than 1 within a frame means that the platform went back on top.
            if (y > heights[i] + 1) ++recycled;
            heights[i] = y;
        }
        // Compared in each frame, so a point given late or twice fails at once and cannot even out
        // by the end.
        ASSERT_EQ(ui->thisScore, recycled) << "frame " << frame;
    }
    EXPECT_GT(recycled, 30);
    EXPECT_EQ(hudWindow->scoreTxt->text, std::to_string(recycled));
    // While the camera moves the recycler may lag behind it, so the exact comparison has to wait
    // until it stands still.
    Frames(2); // the camera rests: the recycler catches up within a physics step
    EXPECT_EQ(recycler->transform().Position().y, camera.Position().y + kRecyclerY);

    EXPECT_EQ(LivePlatforms(), column) << "the same 60 platforms, none made or lost";
    // Makes sure enemies did come during the climb; otherwise the count of objects below would say
    // nothing about them.
    EXPECT_GT(enemyParent->ChildCount(), 0);
    EXPECT_EQ(scene.ObjectCount(), objectsBefore)
        << "nothing is made: enemies and their webs are the copies the run start made for the pools";
}

} // namespace
} // namespace world_test
