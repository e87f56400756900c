/*
 * Arranges equal cells in rows, filling each row from the left and starting at the top. ColumnsFor
 * settles the column count for both PreferredSize, which reports the padded size the grid asks
 * for, and Place, which aligns the block of cells and sets each child's rectangle. Rows follow
 * from rounding items over columns up.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Quellhorn::Engine {

int GridLayoutGroup::ColumnsFor(int children) {
    if (rule == GridConstraint::FixedColumnCount)
        return count;
    if (rule == GridConstraint::FixedRowCount)
        return std::max(1, (children + count - 1) / count);
    const Insets& pad = padding();
    float width = rectTransform().size().x - pad.left - pad.right;
    // A row of n cells has one gap fewer than cells, so one gap is added to the width: 320 with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3.
    int fitting =
        cell.x + gap.x > 0 ? static_cast<int>(std::floor((width + gap.x + 1e-3f) / (cell.x + gap.x))) : 1;
    return std::max(1, fitting);
}

Vector2 GridLayoutGroup::PreferredSize() {
    int items = static_cast<int>(Children().size());
    int columns = std::max(1, std::min(ColumnsFor(items), std::max(items, 1)));
    int rows = items > 0 ? (items + columns - 1) / columns : 0;
    const Insets& pad = padding();
    float width = columns * cell.x + (columns - 1) * gap.x;
    float height = rows > 0 ? rows * cell.y + (rows - 1) * gap.y : 0;
    return {width + pad.left + pad.right, height + pad.top + pad.bottom};
}

void GridLayoutGroup::Place(const std::vector<RectTransform*>& children, Rect inner) {
    int items = static_cast<int>(children.size());
    if (items == 0)
        return;
    int columns = ColumnsFor(items);
    int rows = (items + columns - 1) / columns;
    int usedColumns = std::min(columns, items);
    float blockWidth = usedColumns * cell.x + (usedColumns - 1) * gap.x;
    float blockHeight = rows * cell.y + (rows - 1) * gap.y;
    float left = inner.x + AlignOffset(inner.width, blockWidth, alignX());
    float top = inner.y + inner.height - AlignOffset(inner.height, blockHeight, alignY());
    for (int i = 0; i < items; ++i) {
        int column = i % columns, row = i / columns;
        // The rectangle starts at its lower edge and y grows upward, hence the extra cell height
        // taken off.
        SetChildRect(
            *children[static_cast<size_t>(i)],
            {left + column * (cell.x + gap.x), top - row * (cell.y + gap.y) - cell.y, cell.x, cell.y});
    }
}

} // namespace Quellhorn::Engine
