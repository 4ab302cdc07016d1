// The library as the settings hold it: a keyed archive of groups in the binary
// form, decoded with the library's classes and then shown.
#include "FuzzSupport.h"
#include "LibraryUse.h"
#include "platform/KeyedArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<QVGroupPtr> groups;
    try {
        groups = KeyedUnarchiver::castAll<QVGroup>(
            KeyedUnarchiver::unarchiveArray(FuzzSupport::bytesOf(data, size)));
    } catch (const ArchiveDecodingError&) {
        return 0;
    }
    LibraryUse::showGroups(groups);
    return 0;
}
