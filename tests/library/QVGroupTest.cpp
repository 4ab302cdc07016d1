/*
 * Tests QVGroup defaults, membership, archiving and description, then QVGroupManager as the store
 * of groups kept in WIUserDefaults through StoredGroups. In each test the manager holds a pinned
 * group at the front, which cannot be removed and which nonEmptyGroups leaves out while it is
 * empty. Reading back uses a second defaults object from the same SettingsFixture, so values must
 * really have been written.
 */
#include "library/QVGroup.h"
#include "library/LocalFiles.h"
#include "library/QVGroupManager.h"
#include "library/StoredGroups.h"
#include "platform/NotificationCenter.h"
#include "support/LibraryFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

std::vector<QString> pathsOf(const QVGroupPtr& group) {
    std::vector<QString> paths;
    for (const QVFilePtr& file : group->files())
        paths.push_back(file->path());
    return paths;
}

// The colour is present and clear, not absent, and the name is a null string rather than an empty
// one.
TEST(QVGroup, ANewGroupIsExpandedClearUnnamedAndEmpty) {
    QVGroup group;
    EXPECT_TRUE(group.isExpanded());
    EXPECT_FALSE(group.isPinned());
    EXPECT_TRUE(group.name().isNull());
    EXPECT_EQ(group.order(), 0);
    ASSERT_TRUE(group.color().has_value());
    EXPECT_EQ(*group.color(), MWColor::clearColor());
    EXPECT_TRUE(group.files().empty());
}

// Shortcuts are matched by path: the second one for a.txt is dropped and the first stays at index
// 0.
TEST(QVGroup, AddFileIgnoresASecondShortcutForTheSamePath) {
    Folder folder;
    const QString path = folder.write("a.txt");
    auto group = groupNamed("G");
    QVFilePtr first = shortcutTo(path);
    group->addFile(first);
    group->addFile(shortcutTo(path));
    group->addFile(shortcutTo(folder.write("b.txt")));
    ASSERT_EQ(group->files().size(), 2u);
    EXPECT_EQ(group->files()[0], first);
}

// removeFile with false leaves the item's local data; the default call deletes its item folder
// too.
TEST(QVGroup, RemovingAShortcutDeletesItsLocalDataOnlyWhenAsked) {
    const QString itemFile = LocalFiles::folder() + "/BBBB-1/Kept.txt";
    const QString otherFile = LocalFiles::folder() + "/BBBB-2/Deleted.txt";
    for (const QString& path : {itemFile, otherFile}) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QVFilePtr kept = shortcutTo(itemFile);
    QVFilePtr deleted = shortcutTo(otherFile);
    auto group = groupNamed("G", {kept, deleted});
    group->removeFile(kept, false);
    group->removeFile(deleted);
    EXPECT_TRUE(group->files().empty());
    EXPECT_TRUE(QFile::exists(itemFile));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(otherFile).path()));
}

// File order, a folder among the files, colour with alpha, expanded state and order all survive
// save and reload, and the saved list's order is kept.
TEST(QVGroup, ArchivingKeepsEverythingInOrder) {
    Folder folder;
    auto group =
        groupNamed("Work", {shortcutTo(folder.write("z.txt")), shortcutTo(folder.makeFolder("a")),
                            shortcutTo(folder.write("m.pdf"))});
    group->setColor(MWColor::rgb(0.2, 0.4, 0.6, 0.5));
    group->setIsExpanded(false);
    group->setOrder(7);
    SettingsFixture settings;
    StoredGroups::save(*settings.makeDefaults(), {groupNamed("Pinned"), group});

    const std::vector<QVGroupPtr> groups = reloadedGroups(*settings.makeDefaults());
    ASSERT_EQ(groups.size(), 2u);
    const QVGroupPtr back = groups[1];
    EXPECT_EQ(back->name(), "Work");
    EXPECT_EQ(*back->color(), MWColor::rgb(0.2, 0.4, 0.6, 0.5));
    EXPECT_FALSE(back->isExpanded());
    EXPECT_FALSE(back->isPinned());
    EXPECT_EQ(back->order(), 7);
    EXPECT_EQ(pathsOf(back), pathsOf(group));
    EXPECT_TRUE(back->files()[1]->isDirectory());
}

TEST(QVGroup, DescriptionSaysNameAndPinnedState) {
    QVGroup group;
    group.setName("Tools");
    group.setPinned(true);
    EXPECT_TRUE(QRegularExpression("^<QVGroup: 0x[0-9a-f]+ name=Tools, pinned=YES>$")
                    .match(group.description())
                    .hasMatch())
        << group.description().toStdString();
}

// Each test gets its own settings and one defaults object made from them.
class GroupStore : public testing::Test {
protected:
    SettingsFixture settings;
    std::unique_ptr<WIUserDefaults> defaults = settings.makeDefaults();
};

// With nothing stored, load still gives a value: an empty list.
TEST_F(GroupStore, NothingStoredUnderGroupsIsAFirstLaunch) {
    const std::optional<std::vector<QVGroupPtr>> stored = StoredGroups::load(*defaults);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->empty());
}

// The pinned group exists only in memory until save; afterwards the reread list holds just that
// group.
TEST_F(GroupStore, AFirstLaunchHasOnlyAnEmptyPinnedGroup) {
    QVGroupManager store(*defaults);
    store.takeLoadedGroups(reloadedGroups(*defaults));
    ASSERT_EQ(store.groups().size(), 1u);
    const QVGroupPtr pinned = store.groups()[0];
    EXPECT_EQ(pinned->name(), "Pinned");
    EXPECT_TRUE(pinned->isPinned());
    EXPECT_TRUE(pinned->isExpanded());
    EXPECT_TRUE(pinned->files().empty());
    EXPECT_TRUE(store.nonEmptyGroups().empty());
    EXPECT_FALSE(defaults->store().hasStoredValue("groups"))
        << "written at the next save, not at once";

    store.save();
    const std::vector<QVGroupPtr> reread = reloadedGroups(*settings.makeDefaults());
    ASSERT_EQ(reread.size(), 1u);
    EXPECT_TRUE(reread[0]->isPinned());
}

// The pinned group is put before the stored ones, which keep their order.
TEST_F(GroupStore, StoredGroupsWithoutAPinnedOneGetItInFront) {
    StoredGroups::save(*defaults, {groupNamed("One"), groupNamed("Two")});
    QVGroupManager store(*defaults);
    store.takeLoadedGroups(reloadedGroups(*defaults));
    ASSERT_EQ(store.groups().size(), 3u);
    EXPECT_TRUE(store.groups()[0]->isPinned());
    EXPECT_EQ(store.groups()[1]->name(), "One");
    EXPECT_EQ(store.groups()[2]->name(), "Two");
    // An empty ordinary group still counts; the empty pinned group does not.
    ASSERT_EQ(store.nonEmptyGroups().size(), 2u);
    EXPECT_EQ(store.nonEmptyGroups()[0]->name(), "One");
}

// Removing the pinned group is ignored, while any other group goes normally.
TEST_F(GroupStore, ThePinnedGroupCannotBeRemoved) {
    QVGroupManager store(*defaults);
    auto extra = groupNamed("Extra");
    store.addGroup(extra);
    store.removeGroup(store.groups()[0]);
    EXPECT_EQ(store.groups().size(), 2u);
    store.removeGroup(extra);
    ASSERT_EQ(store.groups().size(), 1u);
    EXPECT_TRUE(store.groups()[0]->isPinned());
}

// With two shortcuts to one path, the one in the earlier group wins; an unknown path gives null.
TEST_F(GroupStore, FileWithPathFindsTheFirstInStoreOrder) {
    Folder folder;
    const QString path = folder.write("shared.txt");
    QVGroupManager store(*defaults);
    QVFilePtr inPinned = shortcutTo(path);
    store.groups()[0]->addFile(inPinned);
    store.addGroup(groupNamed("Later", {shortcutTo(path)}));
    EXPECT_EQ(store.fileWithPath(path), inPinned);
    EXPECT_EQ(store.fileWithPath(folder.file("missing")), nullptr);
    EXPECT_EQ(store.nonEmptyGroups().size(), 2u);
}

// saveSilently(true) writes the groups, pinned plus Quiet, without the notification; save posts it
// once with the manager as its object.
TEST_F(GroupStore, SaveAnnouncesTheChangeAndSaveSilentlyDoesNot) {
    QVGroupManager store(*defaults);
    QObject observer;
    int announced = 0;
    NotificationCenter::defaultCenter().addObserver(
        &observer, "QVGroupsDidChangeNotification",
        [&](const Notification& n) {
            EXPECT_EQ(n.object, &store);
            ++announced;
        },
        &store);
    store.addGroup(groupNamed("Quiet"));
    store.saveSilently(true);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(reloadedGroups(*settings.makeDefaults()).size(), 2u);
    store.save();
    EXPECT_EQ(announced, 1);
}

} // namespace
