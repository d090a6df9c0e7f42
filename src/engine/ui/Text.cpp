#include "engine/ui/Text.h"

#include "engine/scene/Transform.h"

#include <cmath>

namespace engine {

void Text::DrawUI(const UIView& view) const {
    if (text.empty() || color.a <= 0) return;
    const float pixelSize = fontSize * view.scale * std::abs(transform().LossyScale().y);
    if (pixelSize < 1) return;
    view.backend.DrawText(text, pixelSize, view.ToPixels(*Rect()), transform().Rotation(), alignment, color);
}

} // namespace engine
