/*
 * Finds the carousel once in Start and rewrites the label every frame, so drags and button steps
 * both show without an event.
 */
#include "progression/PageViewHelper.h"

#include "engine/ui/Text.h"
#include "progression/PageView.h"

#include <string>

namespace skyhop {

void PageViewHelper::Start() {
    pageView = GetComponent<skyhop::PageView>();
}

void PageViewHelper::Update() {
    if (pageView == nullptr || pageNumber == nullptr) return;
    CurrentObjIndex = pageView->CurrentObjIndex;
    pageNumber->text = std::to_string(CurrentObjIndex + 1);
}

} // namespace skyhop
