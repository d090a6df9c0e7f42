#pragma once

#include "engine/render/WorldDrawable.h"

#include <string>

namespace engine {

// A picture that fills the whole view wherever the camera goes; drawn before everything else.
class Background : public WorldDrawable {
public:
    static constexpr int kSortingOrder = -1000;

    std::string sprite;
    Color color;

    Background() { sortingOrder = kSortingOrder; }
    void Draw(const WorldView& view) const override;
};

} // namespace engine
