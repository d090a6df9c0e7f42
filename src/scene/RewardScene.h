#pragma once

namespace engine {
class Scene;
}

namespace skyhop {
class GameStartWindow;
class RewardWindow;
} // namespace skyhop

namespace scene {

struct GameConfig;

// The daily sign-in pop-up, inactive, below the start screen, and the mark on the start screen's Daily button
// that shows while today's gift waits.
skyhop::RewardWindow& BuildRewardWindow(engine::Scene& scene, skyhop::GameStartWindow& start,
                                        const GameConfig& config);

} // namespace scene
