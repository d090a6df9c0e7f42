#include "autoplay/HazardModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace autoplay {
namespace {

// Looks at the hero's way past an enemy this often, seconds.
constexpr float kSampleStep = 1.0f / 30;
constexpr int kMaxSamples = 90;
// How far off a shuttling enemy may be from where its seen course puts it.
constexpr float kCourseSlack = 0.2f;
// On the way down an enemy only matters where a platform may bounce the hero into it; so close by only.
constexpr float kFallingDrift = 1;
constexpr float kTiny = 1e-4f;

} // namespace

std::array<Band, 2> BandsAt(const Throw& hero, const Box& box, float boxSpeed) {
    std::array<Band, 2> bands{};
    const float g = hero.gravity;
    const float y = hero.y;
    // Over the box, the hero's height follows a throw at its speed less the box's.
    const float v = hero.vy - boxSpeed;
    const float low = box.centre.y - box.half.y - hero.heroHalfHeight;
    const float high = box.centre.y + box.half.y + hero.heroHalfHeight;
    const float top = v > 0 && g > 0 ? y + v * v / (2 * g) : y;
    if (g <= 0 || top < low) return bands;
    // The moments the centre is at a height over the box, on the way up and on the way down.
    const auto up = [&](float h) { return (v - std::sqrt(std::max(0.0f, v * v - 2 * g * (h - y)))) / g; };
    const auto down = [&](float h) { return (v + std::sqrt(std::max(0.0f, v * v - 2 * g * (h - y)))) / g; };
    const auto band = [&](float enter, float leave) {
        return Band{true, hero.vy - g * std::max(0.0f, enter) > 0, std::max(0.0f, enter), leave};
    };
    if (top <= high) {
        bands[0] = band(up(low), down(low));
        return bands;
    }
    int n = 0;
    if (up(high) > 0) bands[n++] = band(up(low), up(high));
    bands[n] = band(down(high), down(low));
    return bands;
}

std::array<Band, 2> BandsPast(const Throw& hero, const Box& reach, const Box& body, float bodySpeed) {
    std::array<Band, 2> bands = BandsAt(hero, reach, 0);
    for (Band& band : bands) {
        if (!band.rising) band = {};
    }
    for (const Band& band : BandsAt(hero, body, bodySpeed)) {
        if (band.crossed && !band.rising) bands.back() = band;
    }
    if (!bands.front().crossed) std::swap(bands.front(), bands.back());
    return bands;
}

Band RisingBandPast(const Throw& hero, const Box& reach, const Box& body, float bodySpeed) {
    const std::array<Band, 2> bands = BandsAt(hero, reach, 0);
    // A rising band first comes first of all: the body's way down only ever takes the second place.
    if (bands[0].rising) return bands[0];
    if (!bands[1].rising) return {};
    const Band first = BandsPast(hero, reach, body, bodySpeed).front();
    return first.rising ? first : Band{};
}

Spot SpotAt(float x, float speed, const Shuttle& course, bool rising, float t) {
    const float pace = std::abs(speed);
    const float length = course.high - course.low;
    if (pace < kTiny) return {x, 0};
    if (course.turnedLow && course.turnedHigh && length > kTiny) {
        // Unfolded, the course is a loop twice its length: out toward the high end, then back.
        const float start = speed > 0 ? x - course.low : 2 * length - (x - course.low);
        const float along = std::fmod(start + pace * t, 2 * length);
        return {along <= length ? course.low + along : course.high - (along - length), kCourseSlack};
    }
    const float spread = pace * t;
    return {x, rising ? spread : std::min(spread, kFallingDrift)};
}

// Clamped before the conversion: a band that is not finite must not become an int.
int SampleSteps(const Band& band) {
    const float steps = std::ceil((band.leave - band.enter) / kSampleStep);
    if (!(steps >= 1)) return 1;
    return steps < kMaxSamples ? static_cast<int>(steps) : kMaxSamples;
}

} // namespace autoplay
