#pragma once

#include "autoplay/HazardModel.h"
#include "autoplay/Situation.h"

#include <array>
#include <cstdint>
#include <utility>

namespace autoplay {

// What to keep clear of: the live enemies, and the platforms whose bounce would throw the hero into one.
class Hazards {
public:
    struct Seen {
        Box box;  // stretched by how far the enemy may travel up or down
        Box body; // where it is now
        engine::Vec2 velocity;
        Shuttle course;
        bool trap = false; // a platform to miss on the way down, not an enemy
    };
    static constexpr int kMax = 64;

    bool Full() const { return count_ == kMax; }
    int Count() const { return count_; }
    const Seen& operator[](int i) const { return seen_[i]; }
    // Ignored once full.
    void Add(const Seen& seen);
    void Clear();

    // Whether a hero thrown up at v0 from centre height `from`, standing at x, can still get out of every
    // enemy's way on its way up; `delay` is the time until that throw.
    bool LetPass(const Situation& s, float x, float from, float v0, float delay) const;
    // The x to steer for instead of x, so the hero passes beside the hazards in its way before it lands
    // `horizon` seconds from now. Touching an enemy on the way down is a stomp, but a bounce off a platform
    // in the same step turns it into a touch from below. Traps are only missed when a safe landing is in
    // reach.
    float Dodge(const Situation& s, float x, float horizon, bool missTraps) const;

private:
    static constexpr int kMaxThreats = 16;
    // The hazards' bands in the way, and the sides to pass them on.
    struct Threats {
        std::array<std::pair<int, Band>, kMaxThreats> bands{};
        int count = 0;
    };

    // Where a threat may be at each look along its band, and how far the hero may have got sideways by
    // then: the same for every place a dodge tries, so worked out once.
    struct Look {
        float reach = 0;
        Spot spot;
    };
    static constexpr int kMaxLooks = kMaxSamples + 1;
    struct ThreatLooks {
        std::array<std::array<Look, kMaxLooks>, kMaxThreats> looks;
        std::array<int, kMaxThreats> count;
    };

    Threats InTheWay(const Situation& s, float horizon, bool missTraps) const;
    void WorkOutLooks(const Situation& s, const Threats& threats) const;
    // How much room the hero heading for a place keeps from the closest threat (negative: too little).
    // Once below `floor` it stops, with some value below it.
    float Margin(const Situation& s, const Threats& threats, float place, float floor) const;
    // The least sideways distance between the hero heading for x and anywhere the hazard may have got to,
    // while the hero is at its height; negative where their ways cross. It stops as soon as that less
    // `room` is below `floor`.
    static float Clearance(const Situation& s, const Look* looks, int count, float x, float room,
                           float floor);
    static float Room(const Situation& s, const Seen& e);
    // Whether a platform is near enough that the hero can touch it and the enemy in one step, so a bounce off
    // it may throw the hero into the enemy. Asked only of an enemy crossed on the way down.
    static bool NearPlatform(const Situation& s, const Box& enemy);
    // Whether the hero standing at x can still get out of one enemy's way in a rising band of a throw `delay`
    // seconds from now.
    static bool GetsBy(const Situation& s, const Seen& e, const Band& band, float x, float delay);
    static Spot SpotOf(const Seen& e, const Band& band, float t);

    // The first rising band of each enemy for a throw judged this frame, worked out when first asked: a
    // platform is judged at its sides too, and both as a trap and as a landing. The last answers for the
    // throw are kept too: a still platform is asked about the same place and delay as a trap and as a
    // landing.
    struct Answer {
        std::uint32_t x = 0; // bit for bit
        std::uint32_t delay = 0;
        bool letPass = false;
    };
    static constexpr int kKeptAnswers = 4;
    struct KeptThrow {
        std::uint32_t from = 0; // the throw's height and speed, bit for bit
        std::uint32_t v0 = 0;
        std::uint64_t known = 0; // one bit for each hazard whose band is in `bands`
        std::array<Band, kMax> bands{};
        std::array<Answer, kKeptAnswers> answers{};
        int answerCount = 0;
        int nextAnswer = 0; // the next to fill, the oldest once all are taken
    };
    static constexpr int kKeptThrows = 32;
    static_assert(kMax <= 64, "one bit of KeptThrow::known per hazard");

    KeptThrow& ThrowFrom(float from, float v0) const;
    bool WorkOutLetPass(const Situation& s, KeptThrow& kept, float x, float delay) const;
    const Band& RisingBand(const Situation& s, KeptThrow& kept, int i) const;

    std::array<Seen, kMax> seen_{};
    int count_ = 0;
    mutable std::array<KeptThrow, kKeptThrows> kept_{};
    mutable int keptCount_ = 0;
    mutable KeptThrow spare_;   // for a throw beyond those kept
    mutable ThreatLooks looks_; // of the dodge being worked out
};

} // namespace autoplay
