// The mount table as the kernel lists it: parsed, diffed against this
// machine's own, and searched the way shortcuts look up their volumes.
#include "FuzzSupport.h"
#include "platform/MountTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::pair<QString, QString>> uuids{
        {QStringLiteral("/dev/sda1"), QStringLiteral("0a1b2c3d-0000-4000-8000-000000000001")},
        {QStringLiteral("/dev/sdb1"), QStringLiteral("2F3E-4D5C")}};
    static const std::vector<MountEntry> current = MountTable::readCurrent();
    const std::vector<MountEntry> entries =
        MountTable::parse(FuzzSupport::bytesOf(data, size), uuids);
    MountTable::diff(current, entries);
    MountTable::diff(entries, current);
    MountTable& table = MountTable::shared();
    table.setEntries(entries);
    for (const MountEntry& entry : entries) {
        table.mountForPath(entry.mountPoint + QStringLiteral("/Documents/report.pdf"));
        table.mountsOfVolume(entry.volumeKey(), entry.mountPoint);
    }
    return 0;
}
