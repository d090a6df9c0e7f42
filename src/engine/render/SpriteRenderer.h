#pragma once

#include "engine/render/WorldDrawable.h"

#include <string>

namespace engine {

// Shows a sprite centred on its object, `size` world units at scale 1. A negative x scale flips it.
class SpriteRenderer : public WorldDrawable {
public:
    std::string sprite;
    Color color;
    Vec2 size{1, 1};

    void Draw(const WorldView& view) const override;
    // Room in `sprite` for the longest of these names, so switching among them does not allocate.
    template <class Names> void MakeRoomFor(const Names& names) {
        for (const std::string& name : names)
            sprite.reserve(name.size());
    }
};

} // namespace engine
