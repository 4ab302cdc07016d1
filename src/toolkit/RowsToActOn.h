#pragma once

#include <vector>

// The rows a command of a list acts on: the selected rows, unless the row the
// user clicked (a context click too) is not among them; then that row alone.
// `clickedRow` is -1 outside of a click; `numberOfRows` bounds it.
std::vector<int> rowsToActOn(std::vector<int> selectedRows, int clickedRow, int numberOfRows);
