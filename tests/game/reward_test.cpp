// The daily sign-in on the whole game scene: what the window draws for a stored cycle and a clock, and what a
// claim stores.

#include "WholeGame.h"
#include "engine/LocalTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/StoredKeys.h"
#include "progression/RewardWindow.h"
#include "ui/TipsWindow.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

using namespace skyhop;

namespace {

// The rows that do claim expect an index from 1 to 4, so -1 cannot be mistaken for one of them.
constexpr int kNoClaim = -1;

// The parse result is dereferenced without a check, so the text must be a real date in the
// YYYY-MM-DD HH:MM:SS form. Malformed dates belong in the store, not here.
engine::LocalDateTime At(const char* text) {
    return *engine::ParseDateTime(text);
}

// Drives the window as a player would and reads back what it draws. The store outlives a launch,
// so a test can launch several times and carry one sign-in cycle across days.
class RewardTest : public game_test::WholeGame {
public:
    void LaunchAt(const char* now) {
        // The clock has to be set before the launch: the badge on the daily button is already
        // expected to be right before the window is opened.
        scene.clock.Start(At(now));
        Launch();
    }
    void Open() {
        Tap("Btn_OpenRewardWindow");
        Frames(1);
    }
    RewardWindow& Window() { return *Named(scene::kRewardWindowName).GetComponent<RewardWindow>(); }
    // Cells are found by their order under objParent, counted from 0: cell 0 is titled "Day 1:"
    // and cell 6 carries the seventh gift.
    engine::GameObject& Cell(int i) { return *Window().objParent->Child(i); }
    int ClaimedCells() {
        int claimed = 0;
        // Counts the marks without checking which cells carry them. ActiveSelf reads the mark's
        // own flag, so the count does not depend on the window being shown.
        for (int i = 0; i < RewardWindow::kDays; ++i)
            claimed += game_test::ChildNamed(Cell(i), "Claimed").ActiveSelf() ? 1 : 0;
        return claimed;
    }
    bool Offered() { return Shows("Btn_ReviceButtonBtn"); }
    engine::GameObject& Amount(int i) {
        return game_test::ChildNamed(game_test::ChildNamed(Cell(i), "Reward"), "Amount");
    }
};

// One row of the table: what is stored before the launch, the clock, what the window must draw,
// and what one press must leave behind.
struct CycleCase {
    const char* name;
    std::function<void(engine::KeyValueStore&)> stored;
    const char* now;
    int claimed;       // cells drawn claimed
    bool offered;      // the claim button, else the "already claimed" label
    int lastSignIndex; // stored after a press of the claim, kNoClaim when a press changes nothing
    // Added to the 500 coins that a store without a coin entry starts with.
    int paid;          // coins the press adds
};

// GoogleTest finds this by its name and prints the row's name in a failure, in place of the raw
// bytes of the struct.
void PrintTo(const CycleCase& c, std::ostream* out) {
    *out << c.name;
}

// Returns a function rather than writing at once, so that a table row can hold it until its own
// store exists. The capture copies the pointer and not the text, so lastClaim must outlive the
// row, as a string literal does.
std::function<void(engine::KeyValueStore&)> Cycle(int index, const char* lastClaim) {
    return [=](engine::KeyValueStore& s) {
        s.SetInt(keys::kLastSignIndex, index);
        s.SetString(keys::kSignDataPrefs, lastClaim);
    };
}

class Cycles : public RewardTest, public ::testing::WithParamInterface<CycleCase> {};

// Example: index 3 with a claim 47 hours 59 minutes old draws cells 0 to 2 claimed and cell 3
// enlarged. The press then stores 4 and pays 200, which leaves 700 coins.
TEST_P(Cycles, DrawTheirCellsAndStoreOneClaim) {
    const CycleCase& c = GetParam();
    c.stored(store);
    LaunchAt(c.now);
    Open();
    EXPECT_EQ(ClaimedCells(), c.claimed);
    EXPECT_EQ(Offered(), c.offered);
    EXPECT_EQ(Shows("AlreadyReceiveTxt"), !c.offered);
    for (int i = 0; i < RewardWindow::kDays; ++i) {
        // Claimed cells come first, so the count of them is also the index of the cell that waits.
        // That cell alone is enlarged, and when nothing is offered no cell is.
        const float scale = c.offered && i == c.claimed ? 1.08f : 1.0f;
        EXPECT_FLOAT_EQ(Cell(i).transform().LocalScale().x, scale) << "cell " << i;
    }
    // Taken after the opening, because the opening itself may write: an expired cycle loses its
    // stored date there. The comparison then covers the press alone.
    const engine::KeyValueStore::Entries before = store.AllEntries();
    Window().Btn_ReviceButtonBtn(); // however it comes, even with the button hidden
    if (c.lastSignIndex == kNoClaim) {
        EXPECT_EQ(store.AllEntries(), before) << "nothing stored";
        return;
    }
    EXPECT_EQ(store.GetInt(keys::kLastSignIndex), c.lastSignIndex);
    EXPECT_EQ(store.GetString(keys::kSignDataPrefs), c.now);
    EXPECT_EQ(store.GetInt(keys::kCoinNumber), 500 + c.paid);
    // No frame runs between the press and this line, so the handler itself has to redraw the cells
    // and hide the button.
    EXPECT_EQ(ClaimedCells(), c.lastSignIndex);
    EXPECT_FALSE(Offered());
}

// Two rules meet in these rows. A new gift needs a later calendar date, so two minutes across
// midnight are enough, while twelve hours within one date are not. The count goes on only while
// less than 48 hours have passed: 07:59 two dates later continues at 4, and 08:00 starts again at
// 1. Indexes outside 0 to 7 and unreadable dates must also end in a drawable window.
INSTANTIATE_TEST_SUITE_P(
    Table, Cycles,
    ::testing::Values(
        CycleCase{"FreshStore", [](auto&) {}, "2026-03-10 10:00:00", 0, true, 1, 100},
        CycleCase{"TwoDatesLaterJustUnder48Hours", Cycle(3, "2026-03-10 08:00:00"), "2026-03-12 07:59:00", 3,
                  true, 4, 200},
        CycleCase{"TwoDatesLaterAt48Hours", Cycle(3, "2026-03-10 08:00:00"), "2026-03-12 08:00:00", 0, true,
                  1, 100},
        CycleCase{"JustAfterMidnight", Cycle(2, "2026-03-10 23:59:00"), "2026-03-11 00:01:00", 2, true, 3,
                  160},
        CycleCase{"ClaimedToday", Cycle(2, "2026-03-10 08:00:00"), "2026-03-10 20:00:00", 2, false, kNoClaim,
                  0},
        CycleCase{"SeventhYesterday", Cycle(7, "2026-03-09 21:00:00"), "2026-03-10 08:00:00", 0, true, 1,
                  100},
        CycleCase{"SeventhToday", Cycle(7, "2026-03-10 08:00:00"), "2026-03-10 09:00:00", 7, false, kNoClaim,
                  0},
        CycleCase{"NegativeIndex", Cycle(-1, "2026-03-09 21:00:00"), "2026-03-10 08:00:00", 0, true, 1, 100},
        CycleCase{"IndexNine", Cycle(9, "2026-03-09 21:00:00"), "2026-03-10 08:00:00", 0, true, 1, 100},
        CycleCase{"IndexNineToday", Cycle(9, "2026-03-10 07:00:00"), "2026-03-10 08:00:00", 7, false,
                  kNoClaim, 0},
        CycleCase{"HugeIndex", Cycle(2147483647, "2026-03-09 21:00:00"), "2026-03-10 08:00:00", 0, true, 1,
                  100},
        CycleCase{"GarbageDate", Cycle(3, "yesterday at eight"), "2026-03-10 08:00:00", 0, true, 1, 100},
        CycleCase{"OtherDatePattern", Cycle(3, "03/09/2026 21:00:00"), "2026-03-10 08:00:00", 0, true, 1,
                  100},
        CycleCase{"FebruaryThirtieth", Cycle(3, "2026-02-30 21:00:00"), "2026-03-10 08:00:00", 0, true, 1,
                  100},
        CycleCase{"IntegerUnderTheDate",
                  [](auto& s) {
                      // The date key holds an integer here where the window expects text. The
                      // outcome must be that of an unreadable date: a new cycle that pays 100, not
                      // a fourth day.
                      s.SetInt(keys::kLastSignIndex, 3);
                      s.SetInt(keys::kSignDataPrefs, 20260309);
                  },
                  "2026-03-10 08:00:00", 0, true, 1, 100},
        // A clock that reads an earlier date than the last claim offers nothing until that date has passed.
        CycleCase{"ClockSetBackADay", Cycle(3, "2026-03-10 10:00:00"), "2026-03-09 10:00:00", 3, false,
                  kNoClaim, 0},
        CycleCase{"ClockSetBackThreeDays", Cycle(3, "2026-03-10 10:00:00"), "2026-03-07 10:00:00", 3, false,
                  kNoClaim, 0},
        CycleCase{"ClockSetBackAfterTheSeventh", Cycle(7, "2026-03-10 10:00:00"), "2026-03-09 10:00:00", 7,
                  false, kNoClaim, 0},
        CycleCase{"FirstClaimOnTheFirstDayOfYearOne", [](auto&) {}, "0001-01-01 00:00:00", 0, true, 1, 100},
        CycleCase{"ClaimedOnTheFirstDayOfYearOne", Cycle(1, "0001-01-01 08:00:00"), "0001-01-01 20:00:00", 1,
                  false, kNoClaim, 0},
        CycleCase{"LastSecondOfYear9999", Cycle(2, "9999-12-30 09:00:00"), "9999-12-31 23:59:59", 2, true, 3,
                  160},
        CycleCase{"ClockSetBackWithinTheDay", Cycle(3, "2026-03-10 10:00:00"), "2026-03-10 09:00:00", 3,
                  false, kNoClaim, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardTest, AResetDeletesTheDateAndKeepsTheCountUntilTheNextClaim) {
    // Cycle returns a function, and the second pair of parentheses runs it on the store at once.
    // The launch below comes exactly 48 hours after this claim, the first moment at which the
    // cycle is lost.
    Cycle(3, "2026-03-10 08:00:00")(store);
    LaunchAt("2026-03-12 08:00:00");
    Open();
    EXPECT_FALSE(store.HasKey(keys::kSignDataPrefs));
    EXPECT_EQ(store.GetInt(keys::kLastSignIndex), 3);
    // The window counts from 0 although the store still says 3. Code that reads the stored index
    // by itself would see a cycle that has already ended.
    EXPECT_EQ(Window().signIndex, 0);
}

TEST_F(RewardTest, AnUnreadableDateIsLoggedOnce) {
    Cycle(3, "garbage")(store);
    LaunchAt("2026-03-10 08:00:00");
    Open();
    // Whole lines are compared, so a change of wording in the message has to be made here as well.
    EXPECT_EQ(std::ranges::count(log,
                                 "SignDataPrefs: not a date of the form YYYY-MM-DD HH:MM:SS; read as the "
                                 "earliest date, so the sign-in cycle starts again"),
              1);
}

TEST_F(RewardTest, AClaimPaysTheTablesAmountWithItsSoundToastAndLog) {
    LaunchAt("2026-03-10 08:00:00");
    Open();
    EXPECT_TRUE(Logged("今天是第0"));
    EXPECT_EQ(Cell(0).GetComponent<engine::Image>()->color.b, engine::Color(1, 0.9843137f, 0.5803922f, 1).b);
    EXPECT_EQ(game_test::ChildNamed(Cell(0), "Title").GetComponent<engine::Text>()->text, "Day 1:");
    EXPECT_EQ(Amount(6).GetComponent<engine::Text>()->text, "500");
    // The label is spoilt before the claim; the 100 coins paid below must come from the data, not
    // from the text on screen.
    Amount(0).GetComponent<engine::Text>()->text = "99999"; // the label is not read back
    Tap("Btn_ReviceButtonBtn");
    EXPECT_EQ(Ui().CoinAllNumber(), 600);
    EXPECT_EQ(Effects().clip, "ui_04_reward");
    EXPECT_EQ(Ui().TipsWindow->tipsTxt->text, "Sign in successfully and get 100 gold coins!");
    EXPECT_TRUE(Logged("签到成功，获得金币：100"));
    // The claimed blue differs from the 0.5803922 checked before the claim by less than 0.01, so
    // the comparison is exact and not a near match.
    EXPECT_EQ(Cell(0).GetComponent<engine::Image>()->color.b, 0.57254905f) << "drawn claimed";
}

TEST_F(RewardTest, TheDailyButtonsBadgeShowsWhileTodaysGiftWaits) {
    Cycle(2, "2026-03-09 08:00:00")(store);
    LaunchAt("2026-03-10 08:00:00");
    EXPECT_TRUE(Shows("Btn_OpenRewardWindow/GiftWaits"));
    Open();
    Tap("Btn_ReviceButtonBtn");
    EXPECT_FALSE(Named("Btn_OpenRewardWindow/GiftWaits").ActiveSelf());
    // The clock is left as it was and the store keeps the claim, so this launch has to work out
    // the hidden badge from stored data alone.
    Launch(); // the same day, started again
    EXPECT_FALSE(Named("Btn_OpenRewardWindow/GiftWaits").ActiveSelf());
}

TEST_F(RewardTest, ClosingShrinksTheWindowAndHidesItHalfWay) {
    LaunchAt("2026-03-10 08:00:00");
    Open();
    Tap("RewardWindow/Btn_CloseSelf");
    EXPECT_EQ(Effects().clip, "ui_00_click");
    RunFor(Ui().windowAniTime);
    EXPECT_FALSE(Shows(scene::kRewardWindowName));
    // Closing shrinks the window, yet once hidden it must be back at full scale.
    EXPECT_FLOAT_EQ(Window().transform().LocalScale().x, 1);
}

// Turning the clock back and forth between two dates pays one claim a date, not one a launch.
TEST_F(RewardTest, AClockTurnedBackPaysNothingUntilItPassesTheLastClaimsDate) {
    // Only the first and the last clock of the list pay. The index goes from 1 to 2 for 120 coins
    // and then to 3 for 160, so the coins run 500, 620, 620, 620, 780.
    Cycle(1, "2026-05-01 09:00:00")(store);
    int paid = 500;
    for (const char* now : {"2026-05-02 09:00:00", "2026-05-01 09:00:00", "2026-05-02 10:00:00",
                            "2026-05-01 23:59:59", "2026-05-03 00:00:00"}) {
        SCOPED_TRACE(now);
        // Emptied for each clock, or the message of an earlier step would satisfy the check for a
        // later one.
        log.clear();
        LaunchAt(now);
        const bool due =
            std::string(now) == "2026-05-02 09:00:00" || std::string(now) == "2026-05-03 00:00:00";
        EXPECT_EQ(Named("Btn_OpenRewardWindow/GiftWaits").ActiveSelf(), due) << "the badge agrees";
        Open();
        EXPECT_EQ(Offered(), due);
        Window().Btn_ReviceButtonBtn();
        // The store already holds the new index, which counts from 1, while the table of gifts
        // counts from 0: index 2 reads entry 1.
        if (due)
            paid += Window().coinNumber[static_cast<std::size_t>(store.GetInt(keys::kLastSignIndex) - 1)];
        EXPECT_EQ(store.GetInt(keys::kCoinNumber), paid);
        // The first step has moved the last claim to 2 May 09:00, which is why both clocks on 1
        // May are behind it and the message names that time.
        const bool behind = std::string(now).starts_with("2026-05-01");
        EXPECT_EQ(
            Logged("SignDataPrefs: the clock reads " + std::string(now) +
                   ", before the last claim on 2026-05-02 09:00:00; no gift until that date has passed"),
            behind);
    }
    EXPECT_EQ(store.GetInt(keys::kLastSignIndex), 3);
    EXPECT_EQ(store.GetString(keys::kSignDataPrefs), "2026-05-03 00:00:00");
}

TEST_F(RewardTest, AClockBehindTheLastClaimIsLoggedOnceAShownWindowIsReopened) {
    Cycle(2, "2026-05-02 09:00:00")(store);
    LaunchAt("2026-05-01 09:00:00");
    for (int opening = 0; opening < 2; ++opening) {
        Open();
        Tap("RewardWindow/Btn_CloseSelf");
        // The closing has to finish before the next tap, so that the second pass opens a hidden
        // window afresh.
        RunFor(Ui().windowAniTime);
    }
    EXPECT_EQ(
        std::ranges::count_if(
            log, [](const std::string& line) { return line.find("no gift until") != std::string::npos; }),
        1);
}

// On a phone the program stays open for days: each showing of the window reads the clock again.
TEST_F(RewardTest, AGameLeftOpenPastMidnightOffersTheNewDay) {
    Cycle(1, "2026-05-01 09:00:00")(store);
    LaunchAt("2026-05-02 23:59:50");
    Open();
    Tap("Btn_ReviceButtonBtn");
    Tap("RewardWindow/Btn_CloseSelf");
    RunFor(Ui().windowAniTime);
    EXPECT_FALSE(Named("Btn_OpenRewardWindow/GiftWaits").ActiveSelf());
    // Twenty seconds from the clock's start at 23:59:50 gives 00:00:10 on the next date, the time
    // stored below. The scene is not launched again, so the opening itself must notice the new
    // day.
    scene.clock.SetElapsed(20);
    Open();
    // Ends the test here if no gift is offered, since the tap below needs the button.
    ASSERT_TRUE(Offered());
    Tap("Btn_ReviceButtonBtn");
    EXPECT_EQ(store.GetInt(keys::kLastSignIndex), 3);
    EXPECT_EQ(store.GetString(keys::kSignDataPrefs), "2026-05-03 00:00:10");
    EXPECT_EQ(store.GetInt(keys::kCoinNumber), 500 + 120 + 160);
}

// The set-up data holds the gifts: a changed day pays, shows and adds up as the data says.
TEST_F(RewardTest, TheDaysPayWhatTheSetUpDataHolds) {
    // Set before the launch, which builds the scene from it. Seven different primes make a
    // mixed-up day visible, and they add up to the 119 shown as the total.
    config.coinNumber = {7, 11, 13, 17, 19, 23, 29};
    LaunchAt("2026-03-10 10:00:00");
    Open();
    EXPECT_EQ(Amount(6).GetComponent<engine::Text>()->text, "29");
    EXPECT_EQ(Named("RewardWindow/Total").GetComponent<engine::Text>()->text,
              "Seven days in a row: 119 coins");
    Tap("Btn_ReviceButtonBtn");
    EXPECT_EQ(store.GetInt(keys::kCoinNumber), 500 + 7);
}

TEST_F(RewardTest, SevenClaimsOnSevenDaysAdd1690) {
    for (int day = 1; day <= RewardWindow::kDays; ++day) {
        // The single written zero suits the days 1 to 7. Each launch comes 24 hours after the last
        // claim, inside the 48 hours that keep the cycle going.
        const std::string now = "2026-04-0" + std::to_string(day) + " 09:00:00";
        LaunchAt(now.c_str());
        Open();
        Tap("Btn_ReviceButtonBtn");
    }
    EXPECT_EQ(store.GetInt(keys::kCoinNumber), 500 + 1690);
    EXPECT_EQ(store.GetInt(keys::kLastSignIndex), 7);
    EXPECT_EQ(ClaimedCells(), 7);
    EXPECT_TRUE(Shows("AlreadyReceiveTxt"));
}

} // namespace
