/*
 * Works out which page a sideways carousel rests on and moves its content there. LateUpdate keeps
 * the content's speed, PageUnder turns position and speed into a page, and a released drag snaps
 * to that page. The buttons ignore position and count from CurrentObjIndex, so that field must be
 * up to date before every snap. Without a content, a child page or a usable cell width, drags and
 * steps leave the page as it is.
 */
#include "progression/PageView.h"

#include "engine/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/Click.h"

#include <algorithm>
#include <cmath>

namespace skyhop {

int PageUnder(float contentX, float cellWidth, float speedX, int pageCount) {
    // nearbyint rounds in the default mode, to nearest with halves to even.
    float index = -std::nearbyint(contentX / cellWidth);
    // With cells 100 wide and contentX -230, rounding gives page 2; moving left (speedX below 0)
    // makes it 3, moving right makes it 1.
    if (speedX > 0) index -= 1;
    if (speedX < 0) index += 1;
    // Converting NaN or infinity to int is undefined, and clamp would let NaN through.
    if (!std::isfinite(index)) return 0;
    return static_cast<int>(std::clamp(index, 0.0f, static_cast<float>(pageCount - 1)));
}

void PageView::Start() {
    ScrollRect::Start();
    if (content) grid = content->gameObject().GetComponent<engine::GridLayoutGroup>();
}

int PageView::PageCount() const {
    return content ? content->gameObject().ChildCount() : 0;
}

float PageView::CellWidth() const {
    return grid != nullptr ? grid->cellSize.x : 0;
}

bool PageView::HasPages() const {
    return PageCount() > 0 && CellWidth() > 0 && std::isfinite(CellWidth());
}

int PageView::ProcessCurrentObjIndex() const {
    if (!HasPages()) return CurrentObjIndex;
    return PageUnder(content->anchoredPosition.x, CellWidth(), speedX, PageCount());
}

void PageView::OnBeginDrag(engine::Vec2 pointerCanvas) {
    ScrollRect::OnBeginDrag(pointerCanvas);
    // A snap still running would pull the content against the finger.
    tweenerMove.Stop();
    tweenerMove = {};
}

void PageView::OnDrag(engine::Vec2 pointerCanvas) {
    ScrollRect::OnDrag(pointerCanvas);
    const int index = ProcessCurrentObjIndex();
    if (index == CurrentObjIndex) return;
    CurrentObjIndex = index;
    OnObjChange.Invoke(index);
}

void PageView::OnEndDrag(engine::Vec2 pointerCanvas) {
    ScrollRect::OnEndDrag(pointerCanvas);
    if (!HasPages()) return;
    CurrentObjIndex = ProcessCurrentObjIndex();
    SnapToCurrent(kDragSnapTime);
    OnPageShown.Invoke(CurrentObjIndex);
    PlayClick();
}

void PageView::LateUpdate() {
    ScrollRect::LateUpdate();
    const float dt = time().unscaledDeltaTime;
    if (!content || dt <= 0) return;
    const float x = content->anchoredPosition.x;
    // A frame without elapsed time returned above, which avoids dividing by zero and keeps the
    // last speed for the drag.
    speedX = (x - lastX) / dt;
    lastX = x;
}

void PageView::ButtonRight() {
    StepTo(CurrentObjIndex + 1);
}

void PageView::ButtonLeft() {
    StepTo(CurrentObjIndex - 1);
}

// At an end the page stays, but the click, the snap and the shop's refresh still happen.
void PageView::StepTo(int index) {
    if (!HasPages()) return;
    PlayClick();
    CurrentObjIndex = std::clamp(index, 0, PageCount() - 1);
    SnapToCurrent(kStepTime);
    OnPageShown.Invoke(CurrentObjIndex);
}

void PageView::AutoSlippage(int index) {
    if (!HasPages()) return;
    const int last = PageCount() - 1;
    // Fixed before the loop, since each step changes CurrentObjIndex. From page 1 to 4 gives three
    // right steps, each with its own click and OnPageShown; an equal index gives none.
    const int diff = std::clamp(index, 0, last) - std::clamp(CurrentObjIndex, 0, last);
    for (int step = 0; step < std::abs(diff); ++step) {
        if (diff >= 1) {
            ButtonRight();
        } else {
            ButtonLeft();
        }
    }
}

void PageView::SnapToCurrent(float duration) {
    finalPosX = static_cast<float>(CurrentObjIndex) * CellWidth();
    tweenerMove = SnapTo(-finalPosX, duration);
}

} // namespace skyhop
