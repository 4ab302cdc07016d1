#pragma once

#include "library/MWColor.h"
#include "library/QVGroup.h"

#include <vector>

// What the program does with a colour or a library once it has read one: the
// forms it shows and copies, and a drag out of the bar.
namespace LibraryUse {

void showColor(const MWColor& color);
void showShortcuts(const std::vector<QVFilePtr>& files);
void showGroups(const std::vector<QVGroupPtr>& groups);

} // namespace LibraryUse
