#pragma once

// The maths of meeting a hazard on a jump: the stretches of time in which the hero is at a hazard's height
// (bands), and where the hazard may be sideways meanwhile.

#include "autoplay/Situation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace autoplay {

// A hero thrown up: its centre height and upward speed, the downward acceleration (positive) and the hero's
// half height.
struct Throw {
    float y = 0;
    float vy = 0;
    float gravity = 0;
    float heroHalfHeight = 0;
};

// A stretch of time, in seconds from the throw, in which the hero is at a hazard's height; rising when the
// hero itself still rises as it gets there, which is what a touch is judged by.
struct Band {
    bool crossed = false;
    bool rising = false;
    float enter = 0;
    float leave = 0;
};

// Whether the thrown hero gets up to the height of a box that moves up at boxSpeed at all. Inline: most boxes
// asked about lie beyond the jump.
inline bool Reaches(const Throw& hero, const Box& box, float boxSpeed) {
    const float g = hero.gravity;
    const float v = hero.vy - boxSpeed;
    const float low = box.centre.y - box.half.y - hero.heroHalfHeight;
    const float top = v > 0 && g > 0 ? hero.y + v * v / (2 * g) : hero.y;
    return !(g <= 0 || top < low);
}

// When the thrown hero is at the height of a box that moves up at boxSpeed: at most once on the way up and
// once on the way down, or once through the top of its jump.
std::array<Band, 2> BandsAt(const Throw& hero, const Box& box, float boxSpeed);

// The bands that matter of an enemy: on the way up those of `reach` (its box stretched by how far it may
// travel up or down), on the way down only that of where its body is now, moving up at bodySpeed. The first
// band is a crossed one where there is any.
std::array<Band, 2> BandsPast(const Throw& hero, const Box& reach, const Box& body, float bodySpeed);

// The first of those bands where it is a rising one, else no band: all a landing's throw is judged by.
Band RisingBandPast(const Throw& hero, const Box& reach, const Box& body, float bodySpeed);

// Where something moving sideways may be after t seconds: the middle and the half width of that stretch.
struct Spot {
    float centre = 0;
    float spread = 0;
};

// Slower sideways than this counts as still.
inline constexpr float kStill = 1e-4f;

// std::fmod(a, b) for b above 0, without its cost where a lies within [0, 2b): there the same value, exactly
// (a - b is exact by Sterbenz).
inline float Remainder(float a, float b) {
    if (a >= 0 && a < b) return a;
    if (a >= b && a < 2 * b) return a - b;
    return std::fmod(a, b);
}

inline bool StandsStill(float speed) {
    return std::abs(speed) < kStill;
}

// Where a hazard at x moving sideways at speed may be after t seconds within a band. Once it has been seen
// turning at both ends, its course is known; until then it may turn at any moment, so it may be anywhere its
// speed carries it either way (on the way down, only close by). Inline: asked at every look along a band.
inline bool CourseKnown(const Shuttle& course) {
    return course.turnedLow && course.turnedHigh && course.high - course.low > kStill;
}

// The half width of SpotAt's stretch alone, which costs less than its middle.
inline float SpreadAt(float speed, const Shuttle& course, bool rising, float t) {
    // How far off a shuttling enemy may be from where its seen course puts it.
    constexpr float kCourseSlack = 0.2f;
    // On the way down an enemy only matters where a platform may bounce the hero into it; so close by only.
    constexpr float kFallingDrift = 1;
    if (StandsStill(speed)) return 0;
    if (CourseKnown(course)) return kCourseSlack;
    const float spread = std::abs(speed) * t;
    return rising ? spread : std::min(spread, kFallingDrift);
}

inline Spot SpotAt(float x, float speed, const Shuttle& course, bool rising, float t) {
    const float spread = SpreadAt(speed, course, rising, t);
    if (StandsStill(speed) || !CourseKnown(course)) return {x, spread};
    // Unfolded, the course is a loop twice its length: out toward the high end, then back.
    const float pace = std::abs(speed);
    const float length = course.high - course.low;
    const float start = speed > 0 ? x - course.low : 2 * length - (x - course.low);
    const float along = Remainder(start + pace * t, 2 * length);
    return {along <= length ? course.low + along : course.high - (along - length), spread};
}

// The most steps a band is sampled with.
inline constexpr int kMaxSamples = 90;

// How many looks a band is sampled with, one every kSampleStep seconds. Clamped before the conversion: a band
// that is not finite must not become an int.
inline int SampleSteps(const Band& band) {
    constexpr float kSampleStep = 1.0f / 30;
    const float steps = std::ceil((band.leave - band.enter) / kSampleStep);
    if (!(steps >= 1)) return 1;
    return steps < kMaxSamples ? static_cast<int>(steps) : kMaxSamples;
}

// The moment of a band's k-th look out of `steps`.
inline float SampleTime(const Band& band, int k, int steps) {
    return band.enter + (band.leave - band.enter) * static_cast<float>(k) / steps;
}

} // namespace autoplay
