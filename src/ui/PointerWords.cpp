/*
 * Rewrites the label whenever it is enabled, replacing text set in between.
 */
#include "ui/PointerWords.h"

#include "engine/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace skyhop {

void PointerWords::OnEnable() {
    GetComponent<engine::Text>()->text = input().touchScreen ? touchText : mouseText;
}

} // namespace skyhop
