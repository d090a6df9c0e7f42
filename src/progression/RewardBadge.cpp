/*
 * Shows the mark according to the stored claim date on each enable and whenever Refresh is called.
 */
#include "progression/RewardBadge.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "progression/RewardWindow.h"

namespace skyhop {

void RewardBadge::OnEnable() {
    Refresh();
}

void RewardBadge::Refresh() {
    mark->SetActive(RewardWindow::GiftWaits(scene().Store(), scene().LocalNow()));
}

} // namespace skyhop
