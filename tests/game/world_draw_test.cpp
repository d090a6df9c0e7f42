// The kind draw: which kinds the generator places by their weights, with which gaps, and the redraw that ends
// a row of BrokenBrown platforms.
#include "WorldTest.h"

#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace world_test {
namespace {

struct Expected {
    TileType kind;
    Gap gap;
};

struct DrawCase {
    const char* name;
    Weights weights;
    std::vector<Expected> head;  // the first placements of the run
    std::vector<Expected> cycle; // then repeated
    int redrawLines;
};

void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.name;
}

class WorldDrawTest : public WorldTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(WorldDrawTest, KindsAndGapsOfTheColumn) {
    const DrawCase& c = GetParam();
    const std::vector<Placement> placed = Placements(Lay(Table(c.weights)));
    ASSERT_EQ(placed.size(), static_cast<std::size_t>(kColumn));
    EXPECT_NEAR(placed[0].y, kFirstHeight, kEps);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Expected& e = i < c.head.size() ? c.head[i] : c.cycle[(i - c.head.size()) % c.cycle.size()];
        ASSERT_EQ(KindName(placed[i].kind), KindName(e.kind)) << "placement " << i;
        ASSERT_GE(placed[i].gap, e.gap.min - kEps) << "placement " << i;
        ASSERT_LE(placed[i].gap, e.gap.max + kEps) << "placement " << i;
    }
    EXPECT_EQ(LinesStartingWith(kRedrawLine), c.redrawLines);
}

const Expected kShortBroken{TileType::BrokenBrown, kShortBrokenGap};
const Expected kRedrawnRed{TileType::SuperjumpRed, kShortBrokenGap}; // the broken gap already added stays

INSTANTIATE_TEST_SUITE_P(
    Tables, WorldDrawTest,
    ::testing::Values(
        // A draw of the whole (zero) total: NormalGreen without a gap, every platform at one height.
        DrawCase{"ZeroTotalStacksNormalGreen", {0, 0, 0, 0, 0, 0}, {}, {{TileType::NormalGreen, kNoGap}}, 0},
        DrawCase{"OnlyNormalGreen", kOnlyNormal, {}, {{TileType::NormalGreen, kGaps[0]}}, 0},
        DrawCase{"OnlyOncejumpYellow", {0, 0, 2, 0, 0, 0}, {}, {{TileType::OncejumpYellow, kGaps[2]}}, 0},
        DrawCase{"OnlySuperjumpRed", {0, 0, 0, 3, 0, 0}, {}, {{TileType::SuperjumpRed, kGaps[3]}}, 0},
        DrawCase{
            "OnlyHorizontalmoveBlue", {0, 0, 0, 0, 1, 0}, {}, {{TileType::HorizontalmoveBlue, kGaps[4]}}, 0},
        DrawCase{"OnlyVerticalmoveBlue", {0, 0, 0, 0, 0, 7}, {}, {{TileType::VerticalmoveBlue, kGaps[5]}}, 0},
        // The run starts as if after a BrokenBrown: short gaps from the first on; nothing to redraw to.
        DrawCase{"OnlyBrokenBrownStaysBrokenWithShortGaps", {0, 4, 0, 0, 0, 0}, {}, {kShortBroken}, 0},
        // Rows of BrokenBrown (the red's chance is one in a million): the third at the start of the run and
        // the fourth after that are redrawn by the other kinds' weights; the next BrokenBrown begins a row.
        DrawCase{"BrokenRowsEndInARedrawnKind",
                 {0, 1e6f, 0, 1, 0, 0},
                 {kShortBroken, kShortBroken, kRedrawnRed},
                 {{TileType::BrokenBrown, kGaps[1]}, kShortBroken, kShortBroken, kRedrawnRed},
                 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, KindsComeByTheirWeightsAndGapsSpreadOverTheirRanges) {
    const std::vector<TileGrid*> column = Lay(Table({1, 0, 2, 0, 0, 1}));
    std::vector<Placement> placed = Placements(column);
    for (int i = 0; i < 3000; ++i)
        placed.push_back(Recycle(*column[static_cast<std::size_t>(i % kColumn)]));

    std::map<TileType, int> count;
    std::map<TileType, std::pair<float, float>> gapSpan; // lowest and highest gap seen
    for (const Placement& p : placed) {
        ++count[p.kind];
        auto [it, added] = gapSpan.try_emplace(p.kind, p.gap, p.gap);
        it->second = {std::min(it->second.first, p.gap), std::max(it->second.second, p.gap)};
    }
    const double total = static_cast<double>(placed.size());
    EXPECT_EQ(count.size(), 3u) << "kinds without weight never come";
    EXPECT_NEAR(count[TileType::NormalGreen] / total, 0.25, 0.03);
    EXPECT_NEAR(count[TileType::OncejumpYellow] / total, 0.5, 0.03);
    EXPECT_NEAR(count[TileType::VerticalmoveBlue] / total, 0.25, 0.03);
    for (const auto& [kind, span] : gapSpan) {
        const Gap range = kGaps[static_cast<std::size_t>(kind)];
        EXPECT_GE(span.first, range.min - kEps) << KindName(kind);
        EXPECT_LE(span.second, range.max + kEps) << KindName(kind);
        EXPECT_GT(span.second - span.first, 0.9f * (range.max - range.min)) << KindName(kind);
    }
}

TEST_F(WorldTest, TheRedrawnKindFollowsTheOtherKindsWeights) {
    const std::vector<TileGrid*> column = Lay(Table({1, 1e6f, 3, 0, 0, 0}));
    log.clear();
    std::map<TileType, int> redrawn;
    for (int i = 0; i < 4000; ++i) {
        const Placement p = Recycle(*column[static_cast<std::size_t>(i % kColumn)]);
        if (p.kind != TileType::BrokenBrown) ++redrawn[p.kind];
    }
    const int redraws = redrawn[TileType::NormalGreen] + redrawn[TileType::OncejumpYellow];
    EXPECT_EQ(redraws, LinesStartingWith(kRedrawLine));
    EXPECT_NEAR(redraws, 1000, 5) << "one BrokenBrown in four is the end of a row";
    EXPECT_NEAR(redrawn[TileType::NormalGreen] / static_cast<double>(redraws), 0.25, 0.05);
}

TEST_F(WorldTest, PlatformsLieInsideTheEdgesAtTheGeneratorsDepthUnderTheGenerator) {
    const std::vector<TileGrid*> column = Lay(Table(kOnlyNormal));
    float minX = kHalfWidth, maxX = -kHalfWidth;
    for (TileGrid* tile : column) {
        const engine::Vec3 p = tile->transform().Position();
        ASSERT_GE(p.x, -kHalfWidth + 1.5f - kEps);
        ASSERT_LE(p.x, kHalfWidth - 1.5f + kEps);
        ASSERT_FLOAT_EQ(p.z, kGeneratorZ);
        ASSERT_EQ(tile->gameObject().Parent(), generator);
        ASSERT_TRUE(tile->gameObject().CompareTag("Tile"));
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    }
    EXPECT_GT(maxX - minX, 8) << "spread between the edges";
    EXPECT_FALSE(tileTemplate->ActiveSelf()) << "the template stays hidden";
}

} // namespace
} // namespace world_test
