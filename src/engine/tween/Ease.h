#pragma once

namespace engine {

// Easing curves: how a tween's linear progress maps onto the way from its start to its end.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack, InOutSine };

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for linear progress t in [0, 1]: 0 at 0 and 1 at 1; OutBack overshoots 1 on the way.
float ApplyEase(Ease ease, float t);

} // namespace engine
