#pragma once

#include <filesystem>

namespace platform {

// The per-user folder where the game keeps its store; empty when the system has none.
std::filesystem::path DefaultDataDir();

} // namespace platform
