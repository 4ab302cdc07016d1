#pragma once

#include "library/QVGroup.h"

#include <optional>
#include <vector>

class WIUserDefaults;

// The groups as the settings keep them: one keyed archive in the binary form.
namespace StoredGroups {
// None when nothing is stored; nullopt, with the fault logged, when what is
// stored does not decode.
std::optional<std::vector<QVGroupPtr>> load(const WIUserDefaults& defaults);
void save(WIUserDefaults& defaults, const std::vector<QVGroupPtr>& groups);
} // namespace StoredGroups
