#include "autoplay/HazardModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace autoplay {

std::array<Band, 2> BandsAt(const Throw& hero, const Box& box, float boxSpeed) {
    std::array<Band, 2> bands{};
    const float g = hero.gravity;
    const float y = hero.y;
    // Over the box, the hero's height follows a throw at its speed less the box's.
    const float v = hero.vy - boxSpeed;
    const float low = box.centre.y - box.half.y - hero.heroHalfHeight;
    const float high = box.centre.y + box.half.y + hero.heroHalfHeight;
    const float top = v > 0 && g > 0 ? y + v * v / (2 * g) : y;
    if (!Reaches(hero, box, boxSpeed)) return bands;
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

} // namespace autoplay
