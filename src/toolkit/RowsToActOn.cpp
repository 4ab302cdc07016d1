/*
 * Picks the rows a list command applies to from the selection and a clicked row.
 */
#include "toolkit/RowsToActOn.h"

#include <algorithm>

std::vector<int> rowsToActOn(std::vector<int> selectedRows, int clickedRow, int numberOfRows) {
    // For example, with selection {1, 2} and 10 rows, click 5 gives {5}, while click 2 or -1 gives
    // {1, 2}.
    const bool clickedOutside =
        clickedRow >= 0 && clickedRow < numberOfRows &&
        std::find(selectedRows.begin(), selectedRows.end(), clickedRow) == selectedRows.end();
    return clickedOutside ? std::vector<int>{clickedRow} : selectedRows;
}
