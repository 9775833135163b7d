#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine::UI {

// Places its active children in a grid of equal cells, filling rows from the top left
// (or columns first). With `fitContent` it also sizes its own rectangle along the growing
// axis to hold every cell, which is what the content of a scroll view needs.
//
// Template fields: "cellSize", "spacing", "padding": [left, right, top, bottom],
// "startAxis": "Horizontal" | "Vertical", "constraint": "Flexible" | "FixedColumnCount" |
// "FixedRowCount", "constraintCount", "childAlignment": "UpperLeft" | "UpperCenter" |
// "MiddleCenter" ..., "fitContent".
class GridLayoutGroup : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    void Load(FieldReader& fields) override;
    // Run by the UI system once this element's rectangle is known, before its children.
    void Arrange();

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Vector4 padding{0, 0, 0, 0};  // left, right, top, bottom
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    Vector2 childAlignment{0, 1};  // fractions: (0, 1) upper left, (0.5, 0.5) middle centre
    bool fitContent = false;

    int columns() const { return columns_; }
    int rows() const { return rows_; }

private:
    int columns_ = 0, rows_ = 0;
};

}  // namespace Engine::UI
