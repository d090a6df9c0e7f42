#pragma once

#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"

#include <string>

namespace engine {

// The largest whole pixel size, at most pixelSize, at which the text fits the box on one line (at least 1).
float FitPixelSize(RenderBackend& backend, const std::string& text, float pixelSize, Vec2 box);

// A UTF-8 label drawn inside its rectangle; fontSize is in reference units. A label that shrinks to fit
// (a number that may grow) stays on one line and is drawn smaller where it would not fit its rectangle.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 48;
    TextAlign alignment = TextAlign::Center;
    bool shrinkToFit = false;

    Text() { raycastTarget = false; }
    void DrawUI(const UIView& view) const override;

private:
    // The last fit, so a label that does not change is measured once.
    struct Fit {
        std::string text;
        float pixelSize = 0;
        Vec2 box;
        float fitted = 0;
    };
    mutable Fit fit_;
};

} // namespace engine
