#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

class RectTransform;

// Rings the control that has the menu focus while the event system shows it (after a key or a pad was
// used). It sits on an element stretched over its canvas; `ring` is its child, anchored at the bottom left,
// whose pieces draw the ring and take no presses.
class FocusRing : public Component {
public:
    Ref<RectTransform> ring;
    float margin = 14; // reference units around the control

    void LateUpdate() override;
};

} // namespace engine
