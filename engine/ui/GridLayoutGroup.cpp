/*
 * Reads a grid's settings and positions the active children that have a RectTransform in equal
 * cells. Arrange works in a fixed order: count the children, derive columns and rows, optionally
 * resize its own rectangle, then place each child. Both passes over the children must skip the
 * same ones, or the cell count and the placement would disagree. Distances are measured down from
 * the top left and negated only when a child's position is written.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void GridLayoutGroup::Load(FieldReader& f) {
    f.Read("cellSize", cellSize);
    f.Read("spacing", spacing);
    f.Read("padding", padding);
    f.Read("constraintCount", constraintCount);
    f.Read("fitContent", fitContent);
    std::string s;
    if (f.Read("startAxis", s)) {
        if (s == "Horizontal")
            startAxis = Axis::Horizontal;
        else if (s == "Vertical")
            startAxis = Axis::Vertical;
        else
            f.Error("startAxis", "unknown value \"" + s + "\"");
    }
    if (f.Read("constraint", s)) {
        if (s == "Flexible")
            constraint = Constraint::Flexible;
        else if (s == "FixedColumnCount")
            constraint = Constraint::FixedColumnCount;
        else if (s == "FixedRowCount")
            constraint = Constraint::FixedRowCount;
        else
            f.Error("constraint", "unknown value \"" + s + "\"");
    }
    if (f.Read("childAlignment", s)) {
        // The fractions are y up, so 1 is the top; Arrange inverts y because it measures from the
        // top.
        static const std::array<std::pair<const char*, Vector2>, 9> kNames{{
            {"UpperLeft", {0, 1}},
            {"UpperCenter", {0.5f, 1}},
            {"UpperRight", {1, 1}},
            {"MiddleLeft", {0, 0.5f}},
            {"MiddleCenter", {0.5f, 0.5f}},
            {"MiddleRight", {1, 0.5f}},
            {"LowerLeft", {0, 0}},
            {"LowerCenter", {0.5f, 0}},
            {"LowerRight", {1, 0}},
        }};
        auto it = std::find_if(kNames.begin(), kNames.end(), [&](auto& p) { return s == p.first; });
        if (it != kNames.end())
            childAlignment = it->second;
        else
            f.Error("childAlignment", "unknown value \"" + s + "\"");
    }
    // Arrange divides by this count when a constraint is fixed, so it must be at least 1.
    constraintCount = std::max(1, constraintCount);
}

void GridLayoutGroup::Arrange() {
    RectTransform* self = RectOf(gameObject());
    if (!self)
        return;
    int n = 0;
    for (Transform* c : transform().children())
        if (c->gameObject().activeSelf() && RectOf(c->gameObject()))
            ++n;
    Vector2 step = cellSize + spacing;
    Vector2 inner(self->size().x - padding.x - padding.y, self->size().y - padding.z - padding.w);
    int cols = 1, rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cols = constraintCount;
        // Integer division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
        rows = std::max(1, (n + cols - 1) / cols);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = constraintCount;
        cols = std::max(1, (n + rows - 1) / rows);
    } else if (startAxis == Axis::Horizontal) {
        // The last cell needs no spacing after it, so one spacing is added before dividing: width
        // 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps an
        // exact fit from losing a column to float rounding, and a rectangle narrower than one cell
        // still gets one column.
        cols = std::max(1, static_cast<int>(std::floor((inner.x + spacing.x + 0.001f) / step.x)));
        rows = std::max(1, (n + cols - 1) / cols);
    } else {
        rows = std::max(1, static_cast<int>(std::floor((inner.y + spacing.y + 0.001f) / step.y)));
        cols = std::max(1, (n + rows - 1) / rows);
    }
    // An empty grid reports zero columns and rows, and with fitContent it shrinks to its padding
    // along the fitted axis. The divisions further down use max(..., 1) for this reason.
    if (n == 0)
        cols = rows = 0;
    columns_ = cols;
    rows_ = rows;
    // Spacing counts only between cells: 3 columns of 100 with spacing 10 use 320. In an inner
    // width of 400 that leaves 80, of which centre alignment puts 40 on the left.
    Vector2 used(cols * cellSize.x + std::max(0, cols - 1) * spacing.x,
                 rows * cellSize.y + std::max(0, rows - 1) * spacing.y);
    if (fitContent) {
        Vector2 size = self->size();
        if (constraint == Constraint::FixedRowCount || startAxis == Axis::Vertical)
            size.x = used.x + padding.x + padding.y;
        else
            size.y = used.y + padding.z + padding.w;
        if (size != self->size())
            self->SetSize(size);
        // Measured again after the resize, so that no space is left over along the fitted axis and
        // childAlignment has no effect there.
        inner = {self->size().x - padding.x - padding.y, self->size().y - padding.z - padding.w};
    }
    // Where the block of cells starts inside the padding, from the top left.
    Vector2 start(padding.x + (inner.x - used.x) * childAlignment.x,
                  padding.z + (inner.y - used.y) * (1 - childAlignment.y));
    // Counts placed children rather than all children, so inactive ones leave no gap in the grid.
    int i = 0;
    for (Transform* c : transform().children()) {
        GameObject& g = c->gameObject();
        RectTransform* rt = g.activeSelf() ? RectOf(g) : nullptr;
        if (!rt)
            continue;
        int col = startAxis == Axis::Horizontal ? i % std::max(cols, 1) : i / std::max(rows, 1);
        int row = startAxis == Axis::Horizontal ? i / std::max(cols, 1) : i % std::max(rows, 1);
        ++i;
        // Both anchors sit at the parent's top left corner, which makes sizeDelta the full size
        // and means rows go towards negative y.
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->sizeDelta = cellSize;
        // The position is that of the child's pivot, not its corner: with start 0, cells of 100,
        // spacing 10 and pivot 0.5, column 2 lands at 220 + 50 = 270.
        float x = start.x + col * step.x + cellSize.x * rt->pivot.x;
        float y = -(start.y + row * step.y + cellSize.y * (1 - rt->pivot.y));
        rt->SetAnchoredPosition({x, y});
    }
}

}  // namespace Engine::UI
