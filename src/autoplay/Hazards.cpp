#include "autoplay/Hazards.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace autoplay {
namespace {

// Room kept between the hero's box and an enemy's box while passing it, and beyond that when dodging.
constexpr float kDodgeRoom = 0.35f;
constexpr float kDodgeBeyond = 0.3f;

} // namespace

void Hazards::Add(const Seen& seen) {
    if (count_ == kMax) return;
    seen_[count_++] = seen;
    if (!seen.trap) keptCount_ = 0; // a throw's bands are those of every enemy
}

// The kept bands have to go too: they are stored by hazard index and depend on gravity and the
// hero's height, which are not part of a throw's key.
void Hazards::Clear() {
    count_ = 0;
    keptCount_ = 0;
}

bool Hazards::NearPlatform(const Situation& s, const Box& enemy) {
    for (int i = 0; i < s.platformCount; ++i) {
        const Box& tile = s.platforms[i].box;
        // Twice the hero's half size is its whole box, so the test holds when the gap between tile
        // and enemy is smaller than the hero on both axes.
        const engine::Vec2 reach = s.heroHalf * 2 + tile.half + enemy.half;
        if (std::abs(tile.centre.x - enemy.centre.x) < reach.x &&
            std::abs(tile.centre.y - enemy.centre.y) < reach.y)
            return true;
    }
    return false;
}

bool Hazards::LetPass(const Situation& s, float x, float from, float v0, float delay) const {
    KeptThrow& kept = ThrowFrom(from, v0);
    const Answer asked{std::bit_cast<std::uint32_t>(x), std::bit_cast<std::uint32_t>(delay)};
    for (int k = 0; k < kept.answerCount; ++k) {
        const Answer& known = kept.answers[k];
        if (known.x == asked.x && known.delay == asked.delay) return known.letPass;
    }
    const bool letPass = WorkOutLetPass(s, kept, x, delay);
    kept.answers[kept.nextAnswer] = {asked.x, asked.delay, letPass};
    kept.nextAnswer = (kept.nextAnswer + 1) % kKeptAnswers;
    kept.answerCount = std::min(kept.answerCount + 1, kKeptAnswers);
    return letPass;
}

bool Hazards::WorkOutLetPass(const Situation& s, KeptThrow& kept, float x, float delay) const {
    for (int i = 0; i < count_; ++i) {
        const Seen& e = seen_[i];
        if (e.trap) continue;
        const Band& band = RisingBand(s, kept, i);
        if (band.crossed && !GetsBy(s, e, band, x, delay)) return false;
    }
    return true;
}

bool Hazards::GetsBy(const Situation& s, const Seen& e, const Band& band, float x, float delay) {
    const int steps = SampleSteps(band);
    if (StandsStill(e.velocity.x) && s.maxSpeed > 0 && std::isfinite(s.maxSpeed)) {
        // Beside a still enemy the dodge needed stays the same at every look while the reach never shrinks
        // with the time, which runs one way along the band: the first or the last look decides.
        const float dodge = Room(s, e) - std::abs(s.Wrapped(x - e.body.centre.x));
        const float least =
            std::min(s.Reach(SampleTime(band, 0, steps)), s.Reach(SampleTime(band, steps, steps)));
        return !(dodge > least);
    }
    const float room = Room(s, e);
    for (int k = 0; k <= steps; ++k) {
        const float t = SampleTime(band, k, steps);
        const float reach = s.Reach(t);
        // The dodge needed is at most the room and the spread, wherever the middle is: within reach, the
        // middle need not be worked out.
        if (!(room + SpreadAt(e.velocity.x, e.course, band.rising, delay + t) > reach)) continue;
        const Spot spot = SpotOf(e, band, delay + t);
        const float dodge = room + spot.spread - std::abs(s.Wrapped(x - spot.centre));
        if (dodge > reach) return false;
    }
    return true;
}

Hazards::KeptThrow& Hazards::ThrowFrom(float from, float v0) const {
    const auto fromBits = std::bit_cast<std::uint32_t>(from);
    const auto v0Bits = std::bit_cast<std::uint32_t>(v0);
    for (int k = 0; k < keptCount_; ++k) {
        if (kept_[k].from == fromBits && kept_[k].v0 == v0Bits) return kept_[k];
    }
    KeptThrow& fresh = keptCount_ < kKeptThrows ? kept_[keptCount_++] : spare_;
    fresh.from = fromBits;
    fresh.v0 = v0Bits;
    fresh.known = 0;
    fresh.answerCount = 0;
    fresh.nextAnswer = 0;
    return fresh;
}

const Band& Hazards::RisingBand(const Situation& s, KeptThrow& kept, int i) const {
    // The one is 64 bits wide because i can go up to 63.
    const std::uint64_t bit = std::uint64_t{1} << i;
    if ((kept.known & bit) == 0) {
        const Seen& e = seen_[i];
        const Throw jump{std::bit_cast<float>(kept.from), std::bit_cast<float>(kept.v0), s.gravity,
                         s.heroHalf.y};
        // Without reaching the stretched box, there is no rising band (the body's bands are falling ones).
        kept.bands[i] = Reaches(jump, e.box, 0) ? RisingBandPast(jump, e.box, e.body, e.velocity.y) : Band{};
        kept.known |= bit;
    }
    return kept.bands[i];
}

Hazards::Threats Hazards::InTheWay(const Situation& s, float horizon, bool missTraps) const {
    const Throw jump{s.hero.y, s.velocity.y, s.gravity, s.heroHalf.y};
    Threats threats;
    for (int i = 0; i < count_ && threats.count < kMaxThreats; ++i) {
        const Seen& e = seen_[i];
        for (Band band : BandsPast(jump, e.box, e.body, e.velocity.y)) {
            if (!band.crossed || band.enter > horizon) continue;
            // On the way down only a hazard a platform may bounce the hero into counts: a trap, or an enemy
            // by one.
            if (band.rising ? e.trap : !(e.trap || NearPlatform(s, e.body))) continue;
            if (e.trap && !missTraps) continue;
            // What happens after the landing does not matter, so the band is cut there.
            band.leave = std::min(band.leave, horizon);
            if (threats.count < kMaxThreats) threats.bands[threats.count++] = {i, band};
        }
    }
    return threats;
}

void Hazards::WorkOutLooks(const Situation& s, const Threats& threats) const {
    for (int k = 0; k < threats.count; ++k) {
        const Seen& e = seen_[threats.bands[k].first];
        const Band& band = threats.bands[k].second;
        const int steps = SampleSteps(band);
        for (int i = 0; i <= steps; ++i) {
            const float t = SampleTime(band, i, steps);
            looks_.looks[k][i] = {s.maxSpeed * t, SpotOf(e, band, t)}; // at once: the worst case for the hero
        }
        looks_.count[k] = steps + 1;
    }
}

float Hazards::Margin(const Situation& s, const Threats& threats, float place, float floor) const {
    float least = std::numeric_limits<float>::infinity();
    for (int k = 0; k < threats.count && !(least < floor); ++k) {
        const float room = Room(s, seen_[threats.bands[k].first]);
        least =
            std::min(least, Clearance(s, looks_.looks[k].data(), looks_.count[k], place, room, floor) - room);
    }
    return least;
}

float Hazards::Dodge(const Situation& s, float x, float horizon, bool missTraps) const {
    const Threats threats = InTheWay(s, horizon, missTraps);
    WorkOutLooks(s, threats);
    float best = x;
    float bestMargin = std::min(Margin(s, threats, x, -std::numeric_limits<float>::infinity()), 0.0f);
    if (bestMargin >= 0) return x;
    for (int k = 0; k < threats.count; ++k) {
        const Seen& e = seen_[threats.bands[k].first];
        const Band& band = threats.bands[k].second;
        for (const float t : {band.enter, (band.enter + band.leave) / 2, band.leave}) {
            const Spot spot = SpotOf(e, band, t);
            for (const float side : {-1.0f, 1.0f}) {
                const float place = spot.centre + side * (Room(s, e) + spot.spread + kDodgeBeyond);
                // A place whose margin falls below the best so far cannot be better: it may stop there.
                const float kept = std::min(Margin(s, threats, place, bestMargin), 0.0f);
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

float Hazards::Clearance(const Situation& s, const Look* looks, int count, float x, float room, float floor) {
    const float dx = s.Wrapped(x - s.hero.x);
    float least = s.width;
    float before = 0;
    for (int k = 0; k < count; ++k) {
        const Look& look = looks[k];
        const float apart = s.Wrapped(s.hero.x + std::clamp(dx, -look.reach, look.reach) - look.spot.centre);
        const bool crossed = k > 0 && apart * before < 0 && std::abs(apart - before) < s.width / 2;
        least = std::min(least, crossed ? -look.spot.spread : std::abs(apart) - look.spot.spread);
        // The least only falls from here on, and so does what Margin makes of it.
        if (least - room < floor) return least;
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
