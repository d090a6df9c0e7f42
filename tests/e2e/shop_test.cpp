// The hero shop through the real binary: the carousel dragged with the pointer, a hero bought with exactly
// its price and chosen, and what a relaunch reads back.

#include "Run.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using e2e::RunSkyhop;
using e2e::TempDir;
using nlohmann::json;

namespace {

// One page to the left on the carousel (window pixels from the top left at 1080x1920), held still before the
// release so the drag settles on the page it rests over.
std::string DragOnePageLeft(double at) {
    std::string script;
    const int xs[] = {900, 800, 600, 400, 180};
    script += "at " + std::to_string(at) + " pointer down " + std::to_string(xs[0]) + " 860\n";
    for (int i = 1; i < 5; ++i)
        script += "at " + std::to_string(at + 0.05 * i) + " pointer move " + std::to_string(xs[i]) + " 860\n";
    script += "at " + std::to_string(at + 0.45) + " pointer up\n";
    return script;
}

class ShopRun : public ::testing::Test {
protected:
    e2e::RunResult Run(const std::string& script) {
        e2e::WriteFile(dir / "script.txt", script);
        return RunSkyhop({"--headless", "--data-dir", data.string(), "--report",
                          (dir / "report.json").string(), "--script", (dir / "script.txt").string()});
    }
    json Report() const { return e2e::ReadJson(dir / "report.json"); }

    TempDir dir;
    std::filesystem::path data = dir / "data";
};

TEST_F(ShopRun, DragToRabbitBuyItWithItsPriceChooseItAndARelaunchKeepsIt) {
    e2e::MakeStore(data / "prefs.sqlite3", "('CoinNumber', 6600)");
    const std::string shopping = "at 0.3 tap Btn_OpenShopWindow\n" + DragOnePageLeft(1.5) +
                                 DragOnePageLeft(2.3) + DragOnePageLeft(3.1) +
                                 "at 4.0 tap Btn_BuyNewPlayer\n"
                                 "at 4.6 tap Btn_SwitchPlayer\n"
                                 "at 5.0 quit\n";
    auto result = Run(shopping);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const json shopped = Report();
    EXPECT_NE(std::find(shopped["visible_windows"].begin(), shopped["visible_windows"].end(), "ShopWindow"),
              shopped["visible_windows"].end());
    EXPECT_NE(result.output.find("恭喜您获得了新的英雄，编号为 3"), std::string::npos) << result.output;

    result = Run("at 0.5 quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const json relaunched = Report();
    EXPECT_EQ(relaunched["coins"], 0);
    EXPECT_EQ(relaunched["store"]["CoinNumber"], 0);
    EXPECT_EQ(relaunched["store"]["PlayerHaveState"], "100100");
    EXPECT_EQ(relaunched["store"]["PlayerIndex"], 3);
}

} // namespace
