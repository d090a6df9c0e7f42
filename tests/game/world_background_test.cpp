// The background: the picker shows a special background one run in ten.
#include "WorldTest.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace world_test {
namespace {

TEST_F(WorldTest, OneRunInTenShowsASpecialBackground) {
    constexpr int kRuns = 2000;
    std::map<std::string, int> shown;
    for (int run = 0; run < kRuns; ++run) {
        // Emptied in each round, because the comparison below expects exactly the two lines of
        // this Init, in this order.
        log.clear();
        picker->Init();
        ++shown[background->sprite];
        ASSERT_EQ(log, (std::vector<std::string>{"一共有 5 子物体", "生成的 BG编号 " + background->sprite}));
    }
    int special = 0;
    for (const std::string& sprite : kSpecialBackgrounds)
        special += shown[sprite];
    EXPECT_EQ(shown.size(), kNormalBackgrounds.size() + kSpecialBackgrounds.size()) << "every sprite shows";
    // Of 2000 runs about 200 should be special, so 170 to 230 pass; the binomial spread here is
    // about 13.
    EXPECT_NEAR(special, kRuns / 10, 30);
}

} // namespace
} // namespace world_test
