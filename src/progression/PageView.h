#pragma once

#include "engine/tween/TweenSystem.h"
#include "engine/ui/IntEvent.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
class GridLayoutGroup;
}

namespace skyhop {

// The page a carousel settles on with its content at anchored x contentX: the nearest page (an exact half
// goes to the even neighbour), one page further in the direction the content moves, within the pages.
// Needs a cell width above 0 and at least one page.
int PageUnder(float contentX, float cellWidth, float speedX, int pageCount);

// A carousel of pages one grid cell wide in one row: page k shows when the content's anchored x is -k cell
// widths. A drag snaps to a whole page on release, the buttons step one page, and every snap raises
// OnPageShown, which the shop listens to.
class PageView : public engine::ScrollRect {
public:
    static constexpr float kDragSnapTime = 0.15f;
    static constexpr float kStepTime = 0.5f;

    int CurrentObjIndex = 0;
    engine::IntEvent OnObjChange; // a drag moved over another page
    engine::IntEvent OnPageShown; // after every snap, with the page it snaps to (a drag's end, a step)

    void Start() override;
    void OnBeginDrag(engine::Vec2 pointerCanvas) override;
    void OnDrag(engine::Vec2 pointerCanvas) override;
    void OnEndDrag(engine::Vec2 pointerCanvas) override;
    void LateUpdate() override;

    void ButtonRight();
    void ButtonLeft();
    // Steps page by page to index, kept within the pages.
    void AutoSlippage(int index);

private:
    int PageCount() const;
    float CellWidth() const;
    bool HasPages() const;
    int ProcessCurrentObjIndex() const;
    void StepTo(int index);
    void SnapToCurrent(float duration);

    engine::TweenHandle tweenerMove;
    engine::GridLayoutGroup* grid = nullptr;
    float finalPosX = 0;
    float lastX = 0;
    float speedX = 0;
};

} // namespace skyhop
