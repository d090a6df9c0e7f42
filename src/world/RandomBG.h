#pragma once

#include "engine/scene/Singleton.h"

#include <string>
#include <vector>

namespace engine {
class Background;
}

namespace skyhop {

// Shows a background drawn from the normal set nine times in ten, from the special set otherwise.
class RandomBG : public engine::Singleton<RandomBG> {
public:
    std::vector<std::string> BgSprites_normal;
    std::vector<std::string> BgSprites_special;
    engine::Background* spriteRenderer = nullptr;

    void Init();
};

} // namespace skyhop
