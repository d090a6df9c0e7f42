// The rules that hang on contacts, in every control mode, for things moved about far from the hero before
// they meet it: they meet the hero or the recycler where they are, and never where they were.
#include "WorldTest.h"
#include "engine/physics/Collider2D.h"
#include "pickups/Enemy.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace world_test {
namespace {

// Far above the hero, out of everything's reach; moves there go up by a step each frame.
constexpr engine::Vec3 kFar{0, 40, 0};
constexpr engine::Vec3 kFarStep{0, 3, 0};
constexpr int kFarMoves = 5;
constexpr engine::Vec3 kMeetingPlace{0, 5, kGeneratorZ};
constexpr int kFramesToMeet = 3;
constexpr float kStompBounce = 0.7f;
constexpr float kBrokenFallGravity = 3;
constexpr int kStompScore = 20;

class ContactRulesTest;

struct ContactRule {
    const char* name;
    // Makes the thing the hero meets, at `at`.
    engine::GameObject& (*make)(ContactRulesTest& world, engine::Vec3 at);
    // The hero's place next to the thing and its vertical speed; the recycler case leaves the hero out.
    engine::Vec3 heroOffset;
    float heroVy;
    bool withHero;
    // Whether the rule has been applied to the thing.
    bool (*happened)(ContactRulesTest& world, engine::GameObject& thing);
};

struct ContactCase {
    ContactRule rule;
    int mode;
    const char* modeName;
};

void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.rule.name << " in " << c.modeName;
}

class ContactRulesTest : public WorldTest, public ::testing::WithParamInterface<ContactCase> {
public:
    static engine::GameObject& MakeTile(ContactRulesTest& w, TileType kind, engine::Vec3 at) {
        return w.NewTile(kind, at).gameObject();
    }
    static engine::GameObject& MakeGreen(ContactRulesTest& w, engine::Vec3 at) {
        return MakeTile(w, TileType::NormalGreen, at);
    }
    static engine::GameObject& MakeBrown(ContactRulesTest& w, engine::Vec3 at) {
        return MakeTile(w, TileType::BrokenBrown, at);
    }
    static engine::GameObject& MakeEnemy(ContactRulesTest& w, engine::Vec3 at) {
        engine::GameObject& object = w.pool->GetObj("Enemy", *w.enemyTemplate);
        object.GetComponent<Enemy>()->Init(static_cast<int>(EnemyType::RedLadybug), at);
        return object;
    }
    static engine::GameObject& MakeCoin(ContactRulesTest& w, engine::Vec3 at) {
        engine::GameObject& coin = w.pool->GetObj("Coin", *w.coinTemplate);
        coin.transform().SetPosition(at);
        return coin;
    }
    // The column's first platform, which the recycler puts on top of the column.
    static engine::GameObject& TakeColumnPlatform(ContactRulesTest& w, engine::Vec3 at) {
        engine::GameObject& tile = w.LivePlatforms().front()->gameObject();
        tile.transform().SetPosition(at);
        return tile;
    }

    static bool Bounced(ContactRulesTest& w, engine::GameObject&) {
        return w.hero->Body().Velocity().y == kJumpForce;
    }
    static bool Broke(ContactRulesTest& w, engine::GameObject& tile) {
        return tile.GetComponent<TileGrid>()->Body().GravityScale() == kBrokenFallGravity &&
               w.hero->Body().Velocity().y < 0;
    }
    static bool Stomped(ContactRulesTest& w, engine::GameObject& enemy) {
        return !enemy.GetComponent<engine::Collider2D>()->IsSimulated() && w.ui->thisScore == kStompScore &&
               w.hero->Body().Velocity().y == kStompBounce * kJumpForce && !w.hero->playerIsDead;
    }
    static bool Died(ContactRulesTest& w, engine::GameObject&) {
        return w.hero->playerIsDead && GameManager::Instance()->GameState == GameState::Over;
    }
    static bool PickedUp(ContactRulesTest& w, engine::GameObject& coin) {
        return !coin.ActiveSelf() && w.ui->thisTimeCoinNumber == 1;
    }
    static bool Recycled(ContactRulesTest& w, engine::GameObject& tile) {
        return w.ui->thisScore == 1 && std::abs(tile.transform().Position().y - w.top_) < kEps;
    }

protected:
    void SetUp() override {
        WorldTest::SetUp();
        ui->OperationMode = GetParam().mode;
        if (!GetParam().rule.withHero) {
            Lay(Table(kOnlyNormal));
            recycler->SetActive(true);
            top_ = objects->currentBornItemHeight;
        }
    }

    // Where the meeting happens: beside the hero, or inside the recycler.
    engine::Vec3 MeetingPlace() const {
        if (GetParam().rule.withHero) return kMeetingPlace;
        return recycler->transform().Position() + engine::Vec3{1, 0, 0};
    }
    void ReadyHeroNear(engine::Vec3 thing) {
        const ContactRule& rule = GetParam().rule;
        ReadyHero(thing + rule.heroOffset, rule.heroVy);
    }

    float top_ = 0;
};

TEST_P(ContactRulesTest, AThingMovedFarAwayMeetsWhereItIsNotWhereItWas) {
    const ContactRule& rule = GetParam().rule;
    const engine::Vec3 meeting = MeetingPlace();
    if (rule.withHero) ReadyHero(meeting, 0);
    // Made where its template lies, then put far away and moved about there.
    std::vector<engine::Vec3> places{rule.withHero ? engine::Vec3{} : meeting + kFar, meeting + kFar};
    engine::GameObject& thing = rule.make(*this, places.back());
    Frames(1);
    for (int move = 0; move < kFarMoves; ++move) {
        places.push_back(places.back() + kFarStep);
        thing.transform().SetPosition(places.back());
        Frames(1);
    }
    if (rule.withHero) {
        // The hero goes wherever the thing has been, and where it is no longer, nothing happens.
        places.pop_back();
        for (const engine::Vec3 place : places) {
            ReadyHeroNear(place);
            Frames(kFramesToMeet);
            EXPECT_FALSE(rule.happened(*this, thing)) << "met at (" << place.x << ", " << place.y << ")";
        }
    }

    thing.transform().SetPosition(meeting);
    if (rule.withHero) ReadyHeroNear(meeting);
    for (int frame = 0; frame < kFramesToMeet && !rule.happened(*this, thing); ++frame)
        Frames(1);
    EXPECT_TRUE(rule.happened(*this, thing));
}

std::vector<ContactCase> ContactCases() {
    const std::vector<ContactRule> rules{
        {"Bounce", &ContactRulesTest::MakeGreen, {0, 0.5f, 0}, -5, true, &ContactRulesTest::Bounced},
        {"Break", &ContactRulesTest::MakeBrown, {0, 0.5f, 0}, -5, true, &ContactRulesTest::Broke},
        {"Stomp", &ContactRulesTest::MakeEnemy, {0, 0, 0}, -5, true, &ContactRulesTest::Stomped},
        {"Death", &ContactRulesTest::MakeEnemy, {0, 0, 0}, 5, true, &ContactRulesTest::Died},
        {"Pickup", &ContactRulesTest::MakeCoin, {0, 0, 0}, -5, true, &ContactRulesTest::PickedUp},
        {"Recycle", &ContactRulesTest::TakeColumnPlatform, {}, 0, false, &ContactRulesTest::Recycled},
    };
    std::vector<ContactCase> cases;
    for (const ContactRule& rule : rules) {
        cases.push_back({rule, Player::kSlidingMode, "Sliding"});
        cases.push_back({rule, Player::kTiltMode, "Tilt"});
        cases.push_back({rule, Player::kClickMode, "Click"});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Rules, ContactRulesTest, ::testing::ValuesIn(ContactCases()),
                         [](const ::testing::TestParamInfo<ContactCase>& info) {
                             return std::string(info.param.rule.name) + "In" + info.param.modeName;
                         });

} // namespace
} // namespace world_test
