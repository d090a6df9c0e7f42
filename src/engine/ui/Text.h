#pragma once

#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"

#include <string>

namespace engine {

// A UTF-8 label drawn inside its rectangle; fontSize is in reference units.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 48;
    TextAlign alignment = TextAlign::Center;

    Text() { raycastTarget = false; }
    void DrawUI(const UIView& view) const override;
};

} // namespace engine
