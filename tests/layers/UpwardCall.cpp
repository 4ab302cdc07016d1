// Linked as if it were part of the library layer, which lies below the bar:
// the build has to refuse it.
#include "bar/MTStatusItem.h"

QRect whereTheTrayIconIs(const MTStatusItem& item) {
    return item.frame();
}
