/*
 * Ties the layer's visibility to this component's own; layer must be set beforehand.
 */
#include "ui/PopUpBackdrop.h"

#include "engine/scene/GameObject.h"

namespace skyhop {

void PopUpBackdrop::OnEnable() {
    layer->SetActive(true);
}

void PopUpBackdrop::OnDisable() {
    layer->SetActive(false);
}

} // namespace skyhop
