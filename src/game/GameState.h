#pragma once

namespace skyhop {

// The controller's current state of play.
enum class GameState { Game = 0, Pause = 1, Over = 2 };

} // namespace skyhop
