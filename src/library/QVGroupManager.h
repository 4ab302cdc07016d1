#pragma once

#include "library/QVGroup.h"

#include <QObject>
#include <memory>
#include <vector>

class WIUserDefaults;

// The one store of all groups; the first group is always the pinned group.
class QVGroupManager : public QObject {
    Q_OBJECT
public:
    static const QString groupsDidChangeNotification;

    // Made on first use, from the groups the settings hold then (the launch loads
    // them first).
    static QVGroupManager& sharedInstance();
    // Tests: the next use makes the store afresh, as in a fresh process.
    static void discardSharedInstanceForTesting();
    explicit QVGroupManager(WIUserDefaults& defaults);

    // Takes the library as loaded, the pinned group first (made when missing).
    void takeLoadedGroups(std::vector<QVGroupPtr> groups);

    const std::vector<QVGroupPtr>& groups() const { return groups_; }
    std::vector<QVGroupPtr> nonEmptyGroups() const;

    void addGroup(const QVGroupPtr& group);
    void removeGroup(const QVGroupPtr& group);
    void updateGroups(const std::vector<QVGroupPtr>& groups);
    QVFilePtr fileWithPath(const QString& path) const;

    void save() { saveSilently(false); }
    void saveSilently(bool silent);

private:
    void refreshGroups() { groups_ = workingGroupsArray_; }

    WIUserDefaults& defaults_;
    std::vector<QVGroupPtr> groups_;
    std::vector<QVGroupPtr> workingGroupsArray_;
};
