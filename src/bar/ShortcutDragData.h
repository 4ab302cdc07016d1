#pragma once

#include "library/QVFile.h"

#include <vector>

class QMimeData;

// What shortcuts dragged out of the bar or its popups carry to another program.
namespace ShortcutDragData {
// Fills `data` with `files` (after clearing it); false when they carry nothing.
bool write(const std::vector<QVFilePtr>& files, QMimeData& data);
} // namespace ShortcutDragData
