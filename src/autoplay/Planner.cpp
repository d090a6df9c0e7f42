#include "autoplay/Planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autoplay {
namespace {

using skyhop::TileType;

// How deep the hero's box should reach over a platform sideways when it lands.
constexpr float kLandingOverlap = 0.35f;
// How far the top of a jump must pass above a platform's landing line, so the hero leaves it and falls in.
constexpr float kClearance = 0.25f;
// Choice weights, in world units of height: the super jump's worth, a moving platform's risk, and the bonus
// of the platform already aimed at (so the aim does not flicker between two equal choices).
constexpr float kSuperJumpBonus = 2.5f;
constexpr float kMovingMalus = 0.75f;
constexpr float kKeepBonus = 0.5f;
// Landing at a platform's side, as a share of the sideways room, to keep away from an enemy above it.
constexpr float kSideLanding = 0.9f;

} // namespace

float Planner::ChooseX(const Situation& s, const Hazards& hazards) {
    Aim aim;
    if (!s.bold) aim = BestPlatform(s, hazards, Demand::SafeLanding);
    const bool safe = aim.found;
    if (!aim.found) aim = BestPlatform(s, hazards, Demand::AnyLanding);
    if (!aim.found) aim = BestPlatform(s, hazards, Demand::NearestMiss);
    target_ = aim.platform;
    const float x = aim.found ? aim.x : s.hero.x;
    return hazards.Dodge(s, x, aim.found ? aim.landing : std::numeric_limits<float>::infinity(), safe);
}

Planner::Aim Planner::BestPlatform(const Situation& s, const Hazards& hazards, Demand demand) const {
    Aim best;
    for (int p = 0; p < s.platformCount; ++p) {
        const Situation::Platform& platform = s.platforms[p];
        std::optional<Touchdown> landing = Landing(s, platform);
        if (!landing || !Acceptable(s, hazards, *landing, demand)) continue;
        float score = demand == Demand::NearestMiss ? landing->reach - landing->need : landing->worth;
        if (platform.object == target_) score += kKeepBonus;
        if (!best.found || score > best.score)
            best = {landing->aimX, score, true, platform.object, landing->time};
    }
    return best;
}

std::optional<Planner::Touchdown> Planner::Landing(const Situation& s, const Situation::Platform& platform) {
    if (platform.dropping) return std::nullopt;
    const Box& box = platform.box;
    const engine::Vec2 drift = platform.velocity;
    // The height of the hero's centre when its feet touch the platform's top.
    const float restingLine = box.centre.y + box.half.y + s.heroHalf.y;
    if (s.apex < restingLine + kClearance) return std::nullopt;
    if (!s.rising && s.hero.y < restingLine) return std::nullopt;
    Touchdown landing;
    landing.time = s.FallTime(restingLine);
    landing.line = restingLine + drift.y * landing.time;
    if (s.apex < landing.line + kClearance) return std::nullopt;
    landing.x = box.centre.x + drift.x * landing.time;
    landing.aimX = landing.x;
    landing.room = s.heroHalf.x + box.half.x - kLandingOverlap;
    landing.reach = s.Reach(landing.time);
    landing.need = std::max(0.0f, std::abs(s.Wrapped(landing.x - s.hero.x)) - landing.room);
    landing.throwSpeed = s.ThrowSpeed(platform.kind);
    landing.worth = landing.line + (platform.kind == TileType::SuperjumpRed ? kSuperJumpBonus : 0) -
                    (platform.Moving() ? kMovingMalus : 0);
    return landing;
}

bool Planner::Acceptable(const Situation& s, const Hazards& hazards, Touchdown& landing, Demand demand) {
    if (demand == Demand::NearestMiss) return true;
    if (landing.need > landing.reach) return false;
    if (demand == Demand::AnyLanding) return true;
    const float v0 = landing.throwSpeed;
    if (hazards.LetPass(s, landing.aimX, landing.line, v0, landing.time)) return true;
    // Landing at a side instead keeps away from an enemy right above the middle.
    for (const float side : {-1.0f, 1.0f}) {
        const float sideX = landing.x + side * landing.room * kSideLanding;
        const float sideNeed = std::abs(s.Wrapped(sideX - s.hero.x)) - landing.room * (1 - kSideLanding);
        if (sideNeed > landing.reach || !hazards.LetPass(s, sideX, landing.line, v0, landing.time)) continue;
        landing.aimX = sideX;
        return true;
    }
    return false;
}

} // namespace autoplay
