#pragma once

#include "engine/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;
class RectTransform;

// Places its active children in cells of one size, left to right from the top left corner.
class GridLayoutGroup : public Component {
public:
    enum class Constraint {
        None,             // one row: a horizontal strip, as a carousel of pages needs
        FixedColumnCount, // rows of constraintCount cells, top to bottom
    };
    struct Padding {
        float left = 0;
        float right = 0;
        float top = 0;
        float bottom = 0;
    };

    Vec2 cellSize{100, 100};
    Vec2 spacing;
    Padding padding;
    Constraint constraint = Constraint::None;
    int constraintCount = 1;
    bool fitWidth = false; // sets its own width to fit the cells, so a strip grows with its children

    // Sets the children's anchors, sizes and positions (and its own width when fitWidth).
    void SetLayout();
    // Whether any grid is enabled and shown, in any scene.
    static bool AnyShown() { return shownCount_ > 0; }

    void OnEnable() override { ++shownCount_; }
    void OnDisable() override { --shownCount_; }

private:
    float PreferredWidth(int cellCount) const;
    int Columns(int cellCount) const;
    void ReportBadCount();

    bool reportedBadCount_ = false;
    static inline int shownCount_ = 0;
};

class LayoutRebuilder {
public:
    // Applies the grids at and below rect, then lays its subtree out again from its parent's rectangle.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // The same for the shown elements of a whole canvas, as every frame does before it routes the pointer.
    static void RebuildCanvas(Canvas& canvas);
};

} // namespace engine
