/*
 * Reads and writes one group through a keyed archive and edits its list of shortcuts. Every change
 * goes to workingFiles_ first and is then passed on by refreshFiles, so each edit, the decode
 * included, ends with that call. Files are told apart by path when added but by object identity
 * when removed. A colour that fails to decode costs only the colour, not the group.
 */
#include "library/QVGroup.h"

#include "platform/SystemLog.h"

#include <algorithm>

namespace {
const char* const keyName = "name";
const char* const keyOrder = "order";
const char* const keyPinned = "pinned";
const char* const keyIsExpanded = "isExpanded";
const char* const keyFiles = "files";
const char* const keyColor = "color";
} // namespace

ArchivablePtr QVGroup::decode(const KeyedUnarchiver& coder) {
    auto group = std::make_shared<QVGroup>();
    group->name_ = coder.decodeString(keyName);
    group->order_ = coder.decodeInt64(keyOrder);
    group->pinned_ = coder.decodeBool(keyPinned);
    // An archive without this key opens the group expanded.
    group->isExpanded_ =
        coder.containsValueForKey(keyIsExpanded) ? coder.decodeBool(keyIsExpanded) : true;
    group->workingFiles_ = coder.decodeObjectsOfClass<QVFile>(keyFiles);
    group->refreshFiles();
    // A colour that is absent or unusable leaves the group with none.
    group->color_.reset();
    try {
        if (auto color = coder.decodeObjectOfClass<MWColor>(keyColor))
            group->color_ = *color;
    } catch (const MWColor::Unusable& error) {
        SystemLog::write(QStringLiteral("The group %@ has a colour that is no colour: %@"),
                         {group->name_, QString::fromStdString(error.what())});
    }
    return group;
}

void QVGroup::encodeWithCoder(KeyedArchiver& coder) const {
    // A null name is left out of the archive rather than written.
    if (!name_.isNull())
        coder.encodeString(keyName, name_);
    coder.encodeInt64(keyOrder, order_);
    coder.encodeBool(keyPinned, pinned_);
    coder.encodeBool(keyIsExpanded, isExpanded_);
    coder.encodeObjects(keyFiles,
                        std::vector<ArchivablePtr>(workingFiles_.begin(), workingFiles_.end()));
    if (color_)
        coder.encodeObject(keyColor, *color_);
}

void QVGroup::addFile(const QVFilePtr& file) {
    const QString path = file->path();
    // A second shortcut to a path already in the group is dropped silently, even when it is a
    // different object.
    for (const QVFilePtr& existing : workingFiles_) {
        if (existing->path() == path)
            return;
    }
    workingFiles_.push_back(file);
    refreshFiles();
}

void QVGroup::removeFile(const QVFilePtr& file, bool deleteLocalData) {
    // Matches by pointer, so another object with the same path stays. The local data is still
    // offered for deletion when the file was not in the group.
    std::erase(workingFiles_, file);
    refreshFiles();
    if (deleteLocalData)
        file->deleteLocalDataIfNeeded();
}

void QVGroup::updateFiles(const std::vector<QVFilePtr>& files) {
    workingFiles_ = files;
    refreshFiles();
}

QString QVGroup::description() const {
    // A null name prints as "(null)".
    return SystemLog::format(QStringLiteral("<%@: %@ name=%@, pinned=%@>"),
                             {QStringLiteral("QVGroup"),
                              QString::asprintf("%p", static_cast<const void*>(this)),
                              name_.isNull() ? QStringLiteral("(null)") : name_,
                              pinned_ ? QStringLiteral("YES") : QStringLiteral("NO")});
}
