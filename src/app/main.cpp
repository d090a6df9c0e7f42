/*
 * Hands the arguments after the program name to RunApp and returns its result.
 */
#include "app/App.h"

int main(int argc, char** argv) {
    return app::RunApp(std::vector<std::string>(argv + 1, argv + argc));
}
