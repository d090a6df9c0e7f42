#pragma once

// The maths of meeting a hazard on a jump: the stretches of time in which the hero is at a hazard's height
// (bands), and where the hazard may be sideways meanwhile.

#include "autoplay/Situation.h"

#include <array>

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

// Where a hazard at x moving sideways at speed may be after t seconds within a band. Once it has been seen
// turning at both ends, its course is known; until then it may turn at any moment, so it may be anywhere its
// speed carries it either way (on the way down, only close by).
Spot SpotAt(float x, float speed, const Shuttle& course, bool rising, float t);

// How many looks a band is sampled with.
int SampleSteps(const Band& band);

} // namespace autoplay
