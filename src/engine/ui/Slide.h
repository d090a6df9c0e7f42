#pragma once

#include "engine/Math.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

class RectTransform;

enum class ScreenEdge { Left, Right, Top, Bottom };

// The anchored position at which an element that rests at `rest` lies wholly beyond the canvas edge, just
// touching it. Measured on the canvas laid out now, so it holds at every screen size and for an element
// shown this frame.
Vec2 OffScreenPosition(RectTransform& rect, Vec2 rest, ScreenEdge edge);

// Tweens the anchored position from beyond the edge to `rest`, or from `rest` to beyond the edge.
TweenHandle SlideIn(RectTransform& rect, Vec2 rest, ScreenEdge edge, float duration);
TweenHandle SlideOut(RectTransform& rect, Vec2 rest, ScreenEdge edge, float duration);

} // namespace engine
