#include "app/DemoPlayer.h"

namespace app {
namespace {

// Without a camera rise for this long the player stops minding enemies above its landings: better a risk
// than bouncing in place for ever.
constexpr double kStallSeconds = 8;
constexpr float kRise = 1;

} // namespace

void DemoPlayer::Steer(const engine::Scene& scene, engine::InputCollector& input) {
    autoplay::Situation& s = situation_;
    s.Clear();
    if (!sight_.Look(scene, s)) {
        LetGo(input);
        return;
    }
    WatchProgress(s);
    sight_.SeePlatforms(s, sight_.Ceiling(s));
    autoplay::Hazards& hazards = hazards_;
    hazards.Clear();
    sight_.SeeEnemies(s, hazards);
    // Carried up by a hat or a rocket there is nothing to steer for; looking on keeps the tracks up to date.
    float dx = 0;
    if (!s.flying) {
        if (!s.bold) sight_.SeeTraps(s, hazards);
        dx = s.Wrapped(planner_.ChooseX(s, hazards) - s.hero.x);
    }
    hands_.Toward(s, input, dx);
}

void DemoPlayer::LetGo(engine::InputCollector& input) {
    hands_.LetGo(input);
    inRun_ = false;
}

void DemoPlayer::WatchProgress(autoplay::Situation& s) {
    if (!inRun_ || s.cameraY > cameraHigh_ + kRise) {
        cameraHigh_ = s.cameraY;
        climbedAt_ = s.now;
        inRun_ = true;
    }
    s.bold = s.now - climbedAt_ > kStallSeconds;
}

} // namespace app
