/*
 * Turns the groups into one binary keyed archive in the settings and back. Any decoding failure is
 * caught, logged and reported as nullopt rather than thrown.
 */
#include "library/StoredGroups.h"

#include "library/LibraryArchive.h"
#include "platform/KeyedArchive.h"
#include "platform/SystemLog.h"
#include "settings/WIUserDefaults.h"

namespace StoredGroups {

std::optional<std::vector<QVGroupPtr>> load(const WIUserDefaults& defaults) {
    const QVariant stored = defaults.groupData();
    // No stored value means no groups, which is not a failure.
    if (!stored.isValid())
        return std::vector<QVGroupPtr>();
    // The library classes are registered before unarchiving so that their stored names resolve.
    registerLibraryArchiveClasses();
    try {
        // A value of another type counts as a decoding failure and goes through the same catch.
        if (stored.typeId() != QMetaType::QByteArray)
            throw ArchiveDecodingError("the stored groups are not data");
        return KeyedUnarchiver::castAll<QVGroup>(
            KeyedUnarchiver::unarchiveArray(stored.toByteArray()));
    } catch (const std::exception& error) {
        SystemLog::write(QStringLiteral("Could not load actions because of error: %@"),
                         {QString::fromStdString(error.what())});
        return std::nullopt;
    }
}

void save(WIUserDefaults& defaults, const std::vector<QVGroupPtr>& groups) {
    const std::vector<ArchivablePtr> roots(groups.begin(), groups.end());
    defaults.setGroupData(KeyedArchiver::archivedData(roots, ArchiveFormat::Binary));
}

} // namespace StoredGroups
