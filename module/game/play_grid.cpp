// The cell grid both games share, and the collapse that takes cleared cells out and lets the rest sink.
#include "game/play_screen.h"

namespace {
// Column by column: the 20 cells of column 0 first.
GridCell playGrid[kGridColumns][kGridRows];
// The first column either game uses: CLASSIC's well and COLOR's board both start here.
constexpr int kFirstPlayColumn = 4;

// Takes the lowest non-plain cell out of rows 0 to rows - 1 and lets the cells above it drop one row; false when
// every cell of that range is plain.
bool removeLowestMarked(GridCell* column, int rows) {
    for (int row = rows - 1; row >= 0; --row) {
        if (column[row].state == CellPlain) continue;
        for (int above = row; above > 0; --above) column[above] = column[above - 1];
        column[0] = GridCell{0, CellPlain};
        return true;
    }
    return false;
}

void collapseColumn(int column, int rows) {
    while (removeLowestMarked(playGrid[column], rows)) {
    }
}
} // namespace

GridCell& gridCell(int column, int row) { return playGrid[column][row]; }

void collapseColumns(int32_t count, int32_t rows) {
    for (int column = kFirstPlayColumn; column < kFirstPlayColumn + count; ++column) collapseColumn(column, rows);
}
