/*
 * Turns linear progress into eased progress with one closed formula per curve, keeping no state
 * and returning t unchanged for a value outside the enum.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
// The usual back overshoot, about 10% past the end.
constexpr float kBackOvershoot = 1.70158f;

// At t = 0 this gives 1 - 2.70158 + 1.70158 = 0; the peak of about 1.1 comes near t = 0.58.
float OutBack(float t) {
    const float u = t - 1;
    return 1 + (kBackOvershoot + 1) * u * u * u + kBackOvershoot * u * u;
}

} // namespace

float ApplyEase(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutCubic: {
        const float u = 1 - t;
        return 1 - u * u * u;
    }
    case Ease::OutBack:
        return OutBack(t);
    case Ease::InOutSine:
        return 0.5f * (1 - std::cos(kPi * t));
    }
    return t;
}

} // namespace engine
