#include <cstdio>

int main() {
    std::puts("SkyHop: the engine is built; there is nothing to play yet.");
    return 0;
}
