#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Quellhorn::Engine {

// What fixes the number of columns of a grid.
enum class GridConstraint {
    Flexible = 0,         // as many columns as fit the width
    FixedColumnCount = 1, // `constraintCount` columns
    FixedRowCount = 2,    // `constraintCount` rows, as many columns as that needs
};

// Lays the children out in cells of one size, row by row from the upper-left corner, in child
// order: the item lists of the lobby's windows.
class GridLayoutGroup : public LayoutGroup {
public:
    // Canvas units.
    Vector2 cellSize() const { return cell; }
    void SetCellSize(Vector2 value) { cell = value; }
    Vector2 spacing() const { return gap; }
    void SetSpacing(Vector2 value) { gap = value; }
    GridConstraint constraint() const { return rule; }
    void SetConstraint(GridConstraint value) { rule = value; }
    // At least 1.
    int constraintCount() const { return count; }
    void SetConstraintCount(int value) { count = value < 1 ? 1 : value; }

    // The number of columns for `children` items in the current width.
    int ColumnsFor(int children);
    Vector2 PreferredSize() override;

protected:
    void Place(const std::vector<RectTransform*>& children, Rect inner) override;

private:
    Vector2 cell{100, 100};
    Vector2 gap{0, 0};
    GridConstraint rule = GridConstraint::Flexible;
    int count = 2;
};

} // namespace Quellhorn::Engine
