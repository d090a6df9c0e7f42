#pragma once

// The two clip tables of the sound-effect manager, by index: play events (PlayAudio(n, false)) and
// interface events (PlayAudio(n, true)). Ranges are half-open: first included, end excluded.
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

} // namespace skyhop::clips
