#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The two clip tables of the sound-effect manager, by index: play events (PlayAudio(n, false)) and
// interface events (PlayAudio(n, true)). Ranges are half-open: first included, end excluded.
// Each file name carries its index ("game_04_coin"), and the checks below tie every index to its name.
namespace skyhop::clips {

inline constexpr int kBounce = 0;
inline constexpr int kBuyTried = 0; // the shop's buy button, before the payment is tried
inline constexpr int kSuperBounce = 1;
inline constexpr int kBreak = 2;
inline constexpr int kOnceJump = 3;
inline constexpr int kCoin = 4;
inline constexpr int kDeathFirst = 5;
inline constexpr int kDeathEnd = 9;
inline constexpr int kStompFirst = 9;
inline constexpr int kStompEnd = 12;
inline constexpr int kFlightFirst = 12;
inline constexpr int kFlightEnd = 17;

inline constexpr int kUiClick = 0;
inline constexpr int kUiSelect = 1;
inline constexpr int kUiBuy = 2;
inline constexpr int kUiGameOver = 3;
inline constexpr int kUiReward = 4;
inline constexpr int kUiSwitch = 5;

// Files in assets/sounds, in index order.
inline constexpr std::array<std::string_view, 17> kGameClipNames{
    "game_00_bounce", "game_01_superjump", "game_02_break", "game_03_oncejump", "game_04_coin",
    "game_05_hurt",   "game_06_hurt",      "game_07_hurt",  "game_08_hurt",     "game_09_stomp",
    "game_10_stomp",  "game_11_stomp",     "game_12_fly",   "game_13_fly",      "game_14_fly",
    "game_15_fly",    "game_16_fly"};
inline constexpr std::array<std::string_view, 6> kUiClipNames{
    "ui_00_click", "ui_01_select", "ui_02_buy", "ui_03_gameover", "ui_04_reward", "ui_05_toggle"};

// PREFIX, two digits of the name's position, '_'.
template <std::size_t N>
constexpr bool NumberedInOrder(const std::array<std::string_view, N>& names, std::string_view prefix) {
    for (std::size_t i = 0; i < N; ++i) {
        const std::string_view name = names[i];
        if (!name.starts_with(prefix) || name.size() < prefix.size() + 3) return false;
        const std::size_t at = prefix.size();
        if (name[at] != char('0' + i / 10) || name[at + 1] != char('0' + i % 10) || name[at + 2] != '_')
            return false;
    }
    return true;
}

// Every name in [first, end) is about WHAT.
template <std::size_t N>
constexpr bool RangeIs(const std::array<std::string_view, N>& names, int first, int end,
                       std::string_view what) {
    if (first < 0 || first >= end || end > int(N)) return false;
    for (int i = first; i < end; ++i)
        if (!names[std::size_t(i)].ends_with(what)) return false;
    return true;
}

static_assert(NumberedInOrder(kGameClipNames, "game_"));
static_assert(NumberedInOrder(kUiClipNames, "ui_"));
static_assert(RangeIs(kGameClipNames, kBounce, kBounce + 1, "_bounce"));
static_assert(RangeIs(kGameClipNames, kBuyTried, kBuyTried + 1, "_bounce"));
static_assert(RangeIs(kGameClipNames, kSuperBounce, kSuperBounce + 1, "_superjump"));
static_assert(RangeIs(kGameClipNames, kBreak, kBreak + 1, "_break"));
static_assert(RangeIs(kGameClipNames, kOnceJump, kOnceJump + 1, "_oncejump"));
static_assert(RangeIs(kGameClipNames, kCoin, kCoin + 1, "_coin"));
static_assert(RangeIs(kGameClipNames, kDeathFirst, kDeathEnd, "_hurt"));
static_assert(RangeIs(kGameClipNames, kStompFirst, kStompEnd, "_stomp"));
static_assert(RangeIs(kGameClipNames, kFlightFirst, kFlightEnd, "_fly"));
static_assert(kFlightEnd == int(kGameClipNames.size()));
static_assert(RangeIs(kUiClipNames, kUiClick, kUiClick + 1, "_click"));
static_assert(RangeIs(kUiClipNames, kUiSelect, kUiSelect + 1, "_select"));
static_assert(RangeIs(kUiClipNames, kUiBuy, kUiBuy + 1, "_buy"));
static_assert(RangeIs(kUiClipNames, kUiGameOver, kUiGameOver + 1, "_gameover"));
static_assert(RangeIs(kUiClipNames, kUiSwitch, kUiSwitch + 1, "_toggle"));

} // namespace skyhop::clips
