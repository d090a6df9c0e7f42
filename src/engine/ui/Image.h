#pragma once

#include "engine/ui/Canvas.h"

#include <string>

namespace engine {

// Fills its rectangle with a sprite tinted by color, or with the plain color when it has no sprite.
class Image : public Graphic {
public:
    std::string sprite;

    void DrawUI(const UIView& view) const override;
};

} // namespace engine
