// Linked as if it were part of the library layer, which may read the settings:
// the build has to take it, or the refusal of UpwardCall.cpp proves nothing.
#include "settings/WIUserDefaults.h"

bool isTheBarDocked(const WIUserDefaults& defaults) {
    return defaults.isDocked();
}
