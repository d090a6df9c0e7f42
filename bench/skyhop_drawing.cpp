// skyhop as a window runs it, every frame stepped and drawn, but headless at the fixed frame step: the same
// command line, the same game, the same software renderer a headless run has, so a run plays the same frames
// every time and its memory is the game's own (no window system, no GL driver in the process). A headless
// skyhop draws only the frames it saves; this one draws them all.

#include "app/Game.h"
#include "app/Options.h"
#include "scene/GameConfig.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const app::ParsedOptions parsed = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.exitCode) {
        std::cerr << parsed.message;
        return *parsed.exitCode;
    }
    const scene::GameConfig config = app::LoadConfig(parsed.options);
    app::Game game(parsed.options, &config, app::ScriptFile{}, true);
    while (!game.Frame())
        game.Draw();
    return 0;
}
