#include "autoplay/Hazards.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autoplay {
namespace {

// Room kept between the hero's box and an enemy's box while passing it, and beyond that when dodging.
constexpr float kDodgeRoom = 0.35f;
constexpr float kDodgeBeyond = 0.3f;

// The moment of a band's k-th look out of `steps`.
float SampleTime(const Band& band, int k, int steps) {
    return band.enter + (band.leave - band.enter) * static_cast<float>(k) / steps;
}

} // namespace

void Hazards::Add(const Seen& seen) {
    if (count_ < kMax) seen_[count_++] = seen;
}

bool Hazards::NearPlatform(const Situation& s, const Box& enemy) {
    for (int i = 0; i < s.platformCount; ++i) {
        const Box& tile = s.platforms[i].box;
        const engine::Vec2 reach = s.heroHalf * 2 + tile.half + enemy.half;
        if (std::abs(tile.centre.x - enemy.centre.x) < reach.x &&
            std::abs(tile.centre.y - enemy.centre.y) < reach.y)
            return true;
    }
    return false;
}

bool Hazards::LetPass(const Situation& s, float x, float from, float v0, float delay) const {
    const Throw jump{from, v0, s.gravity, s.heroHalf.y};
    for (int i = 0; i < count_; ++i) {
        const Seen& e = seen_[i];
        if (e.trap) continue;
        const Band band = RisingBandPast(jump, e.box, e.body, e.velocity.y);
        if (!band.crossed) continue;
        const int steps = SampleSteps(band);
        for (int k = 0; k <= steps; ++k) {
            const float t = SampleTime(band, k, steps);
            const Spot spot = SpotOf(e, band, delay + t);
            const float dodge = Room(s, e) + spot.spread - std::abs(s.Wrapped(x - spot.centre));
            if (dodge > s.Reach(t)) return false;
        }
    }
    return true;
}

Hazards::Threats Hazards::InTheWay(const Situation& s, float horizon, bool missTraps) const {
    const Throw jump{s.hero.y, s.velocity.y, s.gravity, s.heroHalf.y};
    Threats threats;
    for (int i = 0; i < count_ && threats.count < kMaxThreats; ++i) {
        const Seen& e = seen_[i];
        for (Band band : BandsPast(jump, e.box, e.body, e.velocity.y)) {
            if (!band.crossed || band.enter > horizon) continue;
            if (band.rising ? e.trap : !e.byPlatform) continue;
            if (e.trap && !missTraps) continue;
            band.leave = std::min(band.leave, horizon);
            if (threats.count < kMaxThreats) threats.bands[threats.count++] = {i, band};
        }
    }
    return threats;
}

float Hazards::Margin(const Situation& s, const Threats& threats, float place) const {
    float least = std::numeric_limits<float>::infinity();
    for (int k = 0; k < threats.count; ++k) {
        const Seen& e = seen_[threats.bands[k].first];
        least = std::min(least, Clearance(s, e, threats.bands[k].second, place) - Room(s, e));
    }
    return least;
}

float Hazards::Dodge(const Situation& s, float x, float horizon, bool missTraps) const {
    const Threats threats = InTheWay(s, horizon, missTraps);
    float best = x;
    float bestMargin = std::min(Margin(s, threats, x), 0.0f);
    if (bestMargin >= 0) return x;
    for (int k = 0; k < threats.count; ++k) {
        const Seen& e = seen_[threats.bands[k].first];
        const Band& band = threats.bands[k].second;
        for (const float t : {band.enter, (band.enter + band.leave) / 2, band.leave}) {
            const Spot spot = SpotOf(e, band, t);
            for (const float side : {-1.0f, 1.0f}) {
                const float place = spot.centre + side * (Room(s, e) + spot.spread + kDodgeBeyond);
                const float kept = std::min(Margin(s, threats, place), 0.0f);
                const bool better =
                    kept > bestMargin ||
                    (kept == bestMargin && std::abs(s.Wrapped(place - x)) < std::abs(s.Wrapped(best - x)));
                if (!better) continue;
                best = place;
                bestMargin = kept;
            }
        }
    }
    return best;
}

float Hazards::Clearance(const Situation& s, const Seen& e, const Band& band, float x) {
    const float dx = s.Wrapped(x - s.hero.x);
    const int steps = SampleSteps(band);
    float least = s.width;
    float before = 0;
    for (int k = 0; k <= steps; ++k) {
        const float t = SampleTime(band, k, steps);
        const float reach = s.maxSpeed * t; // at once: the worst case for the hero
        const Spot spot = SpotOf(e, band, t);
        const float apart = s.Wrapped(s.hero.x + std::clamp(dx, -reach, reach) - spot.centre);
        const bool crossed = k > 0 && apart * before < 0 && std::abs(apart - before) < s.width / 2;
        least = std::min(least, crossed ? -spot.spread : std::abs(apart) - spot.spread);
        before = apart;
    }
    return least;
}

float Hazards::Room(const Situation& s, const Seen& e) {
    return s.heroHalf.x + e.body.half.x + kDodgeRoom;
}

Spot Hazards::SpotOf(const Seen& e, const Band& band, float t) {
    return SpotAt(e.body.centre.x, e.velocity.x, e.course, band.rising, t);
}

} // namespace autoplay
