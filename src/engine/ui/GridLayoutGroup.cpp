/*
 * Arranges the active children of a grid in rows from the top left, and runs the grids before the
 * layout that depends on them. A grid only writes its cells' anchors, sizes and positions, and its
 * own width if asked; RectTransform layout then turns these into rectangles. Both rebuild paths
 * therefore apply the grids first and lay out second, one for a single element and one for a whole
 * canvas.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr Vec2 kTopLeft{0, 1};

std::vector<RectTransform*> ActiveChildRects(const GameObject& object) {
    std::vector<RectTransform*> rects;
    for (const GameObject* child : object.Children()) {
        RectTransform* rect = child->GetComponent<RectTransform>();
        if (child->ActiveSelf() && rect != nullptr) rects.push_back(rect);
    }
    return rects;
}

// The rectangle an element is laid out in: its parent element's, or the whole canvas at the top.
std::optional<Rect> ParentRectOf(const RectTransform& rect) {
    const GameObject* parent = rect.gameObject().Parent();
    if (parent == nullptr) return std::nullopt;
    if (const RectTransform* parentRect = parent->GetComponent<RectTransform>())
        return parentRect->LocalRect();
    if (const Canvas* canvas = parent->GetComponent<Canvas>()) return canvas->RootRect();
    return std::nullopt;
}

void ApplyGrids(const GameObject& object) {
    if (!object.ActiveSelf()) return;
    for (GridLayoutGroup* grid : object.Components<GridLayoutGroup>()) {
        if (grid->Enabled()) grid->SetLayout();
    }
    for (const GameObject* child : object.Children())
        ApplyGrids(*child);
}

} // namespace

int GridLayoutGroup::Columns(int cellCount) const {
    // No constraint means a single row, as wide as there are cells. Both results are at least 1,
    // because SetLayout divides by them.
    if (constraint == Constraint::None) return std::max(cellCount, 1);
    return std::max(constraintCount, 1);
}

void GridLayoutGroup::ReportBadCount() {
    // Warns once for each grid, since SetLayout may run every frame.
    if (constraint == Constraint::None || constraintCount >= 1 || reportedBadCount_) return;
    reportedBadCount_ = true;
    Warn("GridLayoutGroup on " + gameObject().Path() + ": constraintCount must be at least 1, got " +
         std::to_string(constraintCount) + "; laying out one column");
}

float GridLayoutGroup::PreferredWidth(int cellCount) const {
    // Columns would turn zero cells into one column; using the raw count leaves an empty
    // unconstrained grid only its padding.
    const int columns = constraint == Constraint::None ? cellCount : Columns(cellCount);
    const float cells =
        static_cast<float>(columns) * cellSize.x + static_cast<float>(std::max(columns - 1, 0)) * spacing.x;
    return padding.left + cells + padding.right;
}

void GridLayoutGroup::SetLayout() {
    RectTransform* own = GetComponent<RectTransform>();
    if (own == nullptr) return;
    ReportBadCount();
    const std::vector<RectTransform*> cells = ActiveChildRects(gameObject());
    const int count = static_cast<int>(cells.size());
    const int columns = Columns(count);
    for (int i = 0; i < count; ++i) {
        RectTransform& cell = *cells[i];
        // With 3 columns, cells 100 wide, spacing 10 and no left padding, cell 4 falls in column 1
        // of row 1 and starts at 110.
        const float left = padding.left + static_cast<float>(i % columns) * (cellSize.x + spacing.x);
        const float top = padding.top + static_cast<float>(i / columns) * (cellSize.y + spacing.y);
        cell.anchorMin = kTopLeft;
        cell.anchorMax = kTopLeft;
        cell.sizeDelta = cellSize;
        // The position is that of the cell's pivot, measured from the top left anchor with y
        // upwards, hence the minus sign. A centred pivot on a 100 x 100 cell at the corner gives
        // (50, -50).
        cell.anchoredPosition = {left + cellSize.x * cell.pivot.x, -(top + cellSize.y * (1 - cell.pivot.y))};
    }
    if (!fitWidth) return;
    // The width is the anchor box plus sizeDelta; only the part beyond the box is ours to set.
    const std::optional<Rect> parent = ParentRectOf(*own);
    // Anchors spanning 0 to 1 in a parent 600 wide give a box of 600, so a preferred width of 430
    // needs a sizeDelta of -170. With both anchors at one x the box is 0 and sizeDelta is the full
    // width.
    const float anchorBox = parent ? parent->size.x * (own->anchorMax.x - own->anchorMin.x) : 0;
    own->sizeDelta.x = PreferredWidth(count) - anchorBox;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    ApplyGrids(rect.gameObject());
    if (const std::optional<Rect> parent = ParentRectOf(rect)) {
        rect.Layout(*parent);
        return;
    }
    // Without a parent rectangle to lay this element out in, its own rectangle stays as it is and
    // only the children are laid out inside it.
    for (const GameObject* child : rect.gameObject().Children()) {
        if (RectTransform* childRect = child->GetComponent<RectTransform>())
            childRect->Layout(rect.LocalRect());
    }
}

void LayoutRebuilder::RebuildCanvas(Canvas& canvas) {
    // A canvas is a root, so a grid it shows is enabled and shown: with none, there is no tree to walk.
    if (GridLayoutGroup::AnyShown()) ApplyGrids(canvas.gameObject());
    canvas.UpdateLayout(LayoutScope::Shown);
}

} // namespace engine
