/*
 * Keeps the ordered list of groups, with a pinned group always at the front, and hands them to
 * StoredGroups for saving. Each edit changes workingGroupsArray_, then refreshGroups copies it
 * into groups_, which is what readers and lookups see. The shared instance is made lazily from the
 * standard settings, and tests can drop it.
 */
#include "library/QVGroupManager.h"

#include "library/StoredGroups.h"
#include "platform/NotificationCenter.h"
#include "settings/WIUserDefaults.h"

const QString QVGroupManager::groupsDidChangeNotification =
    QStringLiteral("QVGroupsDidChangeNotification");

namespace {
std::unique_ptr<QVGroupManager>& sharedManager() {
    static std::unique_ptr<QVGroupManager> manager;
    return manager;
}
} // namespace

QVGroupManager& QVGroupManager::sharedInstance() {
    std::unique_ptr<QVGroupManager>& manager = sharedManager();
    if (!manager)
        manager = std::make_unique<QVGroupManager>(WIUserDefaults::standardUserDefaults());
    return *manager;
}

void QVGroupManager::discardSharedInstanceForTesting() {
    sharedManager().reset();
}

QVGroupManager::QVGroupManager(WIUserDefaults& defaults) : defaults_(defaults) {
    // Starting from no groups still leaves the pinned group in place.
    takeLoadedGroups({});
}

void QVGroupManager::takeLoadedGroups(std::vector<QVGroupPtr> groups) {
    workingGroupsArray_ = std::move(groups);
    // Only the front group is looked at: loading [A, B] with A unpinned gives [Pinned, A, B].
    if (workingGroupsArray_.empty() || !workingGroupsArray_.front()->isPinned()) {
        auto pinned = std::make_shared<QVGroup>();
        pinned->setName(QStringLiteral("Pinned"));
        pinned->setPinned(true);
        workingGroupsArray_.insert(workingGroupsArray_.begin(), pinned);
    }
    refreshGroups();
}

std::vector<QVGroupPtr> QVGroupManager::nonEmptyGroups() const {
    std::vector<QVGroupPtr> result;
    for (const QVGroupPtr& group : groups_) {
        // An empty pinned group is hidden, but empty unpinned groups are kept.
        if (group->isPinned() && group->files().empty())
            continue;
        result.push_back(group);
    }
    return result;
}

void QVGroupManager::addGroup(const QVGroupPtr& group) {
    workingGroupsArray_.push_back(group);
    refreshGroups();
}

void QVGroupManager::removeGroup(const QVGroupPtr& group) {
    // The pinned group cannot be removed, so the front stays pinned.
    if (group->isPinned())
        return;
    std::erase(workingGroupsArray_, group);
    refreshGroups();
}

void QVGroupManager::updateGroups(const std::vector<QVGroupPtr>& groups) {
    workingGroupsArray_ = groups;
    refreshGroups();
}

QVFilePtr QVGroupManager::fileWithPath(const QString& path) const {
    // Groups are searched in order and the first match wins. When no group holds the path, the
    // result is null.
    for (const QVGroupPtr& group : groups_) {
        for (const QVFilePtr& file : group->files()) {
            if (file->path() == path)
                return file;
        }
    }
    return nullptr;
}

void QVGroupManager::saveSilently(bool silent) {
    // Saves the working list, and listeners are told only when the save is not silent.
    StoredGroups::save(defaults_, workingGroupsArray_);
    if (!silent)
        NotificationCenter::defaultCenter().post(groupsDidChangeNotification, this);
}
