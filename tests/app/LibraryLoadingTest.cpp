/*
 * Checks how the application delegate loads the stored library of groups from settings at launch,
 * using keyed archives built by hand from property-list value trees. A parameterized suite hands
 * each damaged archive from `badLibraries` to a full `Application` run, with the alert and URL
 * opener swapped for recorders. It then checks the exit code, the log line, the alert's text and
 * buttons, and that neither the shared group store nor the settings file changed. Two plain tests
 * call `applicationWillFinishLaunching` directly: one on a good archive, and one on a library of
 * hostile files, where they check group and file counts, which files end in error, and how long
 * the load took.
 */
#include "app/AppDelegate.h"
#include "library/LibraryArchive.h"
#include "library/QVColorFile.h"
#include "library/QVGroupManager.h"
#include "library/QVTextSnippetFile.h"
#include "platform/Alert.h"
#include "platform/FileURLs.h"
#include "platform/KeyedArchive.h"
#include "platform/PropertyList.h"
#include "platform/Workspace.h"
#include "settings/WIUserDefaults.h"
#include "support/LibraryFixtures.h"
#include "support/PlistFixtures.h"
#include "support/TestNames.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// Encodes a value tree straight to binary property-list bytes, so the damaged documents below can
// hold shapes the archiver itself would never write.
QByteArray binary(const QVariant& value) {
    return PropertyList::toBinary(PropertyList::fromValue(value).get());
}

// Wraps a root in the two top-level keys used here, with version 1; the "no version" and "a newer
// version" cases build their maps by hand so they can drop the key or set it to 99.
QVariantMap document(const QVariant& root) {
    return {{"$archiveVersion", qint64(1)}, {"$root", root}};
}

// Starts from a well-formed group dictionary and lets `extra` replace or add keys, so each bad
// case differs from a good group in one field; for example `group({{"pinned", "yes"}})` keeps the
// class and name and makes only `pinned` a string.
QVariantMap group(QVariantMap extra = {}) {
    QVariantMap g{{"$class", "QVGroup"}, {"name", "Work"}, {"pinned", false}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        g.insert(it.key(), it.value());
    return g;
}

// Every archive built in this file puts this group first, with the pinned flag set, ahead of the
// group under test.
QVGroupPtr pinnedGroup() {
    QVGroupPtr pinned = groupNamed("Pinned");
    pinned->setPinned(true);
    return pinned;
}

// A decodable archive of two groups, the second holding one shortcut to a written file; the
// truncation cases cut bytes from its end.
QByteArray validArchive() {
    Folder folder;
    return KeyedArchiver::archivedData(
        std::vector<ArchivablePtr>{pinnedGroup(),
                                   groupNamed("Work", {shortcutTo(folder.write("a"))})},
        ArchiveFormat::Binary);
}

// The fixed seed 42 gives the same bytes on every run, so a case that fails keeps failing the same
// way.
QByteArray randomBytes(int size) {
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(42);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// One damaged case: `what` labels it in messages and test names, and `stored` is what goes under
// the "groups" key, either bytes or, in the last case, a string.
struct BadLibrary {
    const char* what;
    QVariant stored;
};

// gtest prints a parameter through this overload; printing only the label keeps failure output
// short instead of dumping kilobytes of archive bytes.
void PrintTo(const BadLibrary& library, std::ostream* out) {
    *out << library.what;
}

// Called once, when the suite is instantiated. Cases cut the valid archive at half its size and
// just before its last byte, put a wrong class or value type into one field, swap a shortcut and a
// group, and feed deep nesting and a cycle from the fixtures.
std::vector<BadLibrary> badLibraries() {
    const QByteArray valid = validArchive();
    return {
        {"random bytes", randomBytes(4096)},
        {"random bytes behind a binary header", QByteArray("bplist00") + randomBytes(200)},
        {"a truncated archive", valid.left(valid.size() / 2)},
        {"a truncated archive missing its last byte", valid.left(valid.size() - 1)},
        {"an unknown class", binary(document(QVariantList{QVariantMap{{"$class", "NSWindow"}}}))},
        {"an object without a class", binary(document(QVariantList{QVariantMap{{"name", "x"}}}))},
        {"a name of the wrong type", binary(document(QVariantList{group({{"name", qint64(5)}})}))},
        {"pinned of the wrong type", binary(document(QVariantList{group({{"pinned", "yes"}})}))},
        {"a group where a shortcut belongs",
         binary(document(QVariantList{group({{"files", QVariantList{group()}}})}))},
        {"bookmark data of the wrong type",
         binary(document(QVariantList{group(
             {{"files",
               QVariantList{QVariantMap{{"$class", "QVFile"}, {"bookmarkData", "text"}}}}})}))},
        {"a shortcut where a group belongs",
         binary(document(QVariantList{QVariantMap{{"$class", "QVFile"}, {"name", "a"}}}))},
        {"a dictionary as the root", binary(document(group()))},
        {"no version", binary(QVariantMap{{"$root", QVariantList{}}})},
        {"a newer version",
         binary(QVariantMap{{"$archiveVersion", qint64(99)}, {"$root", QVariantList{}}})},
        {"deeply nested binary junk", PlistFixtures::deeplyNestedBinary(100000)},
        {"a cycle of objects", PlistFixtures::cyclicBinary(3)},
        {"deeply nested XML junk", PlistFixtures::deeplyNestedXml(50000)},
        {"groups nested in groups past the limit",
         [] {
             // Each pass wraps the previous group under the "color" key of a new one, so the root
             // list holds 41 groups nested one inside the next.
             QVariant nested = group();
             for (int i = 0; i < 40; ++i)
                 nested = group({{"color", nested}});
             return binary(document(QVariantList{nested}));
         }()},
        {"a string instead of data", QStringLiteral("not an archive")},
    };
}

// Clears the global alert responder and URL opener after each case, because the test installs
// recorders that capture its own locals.
class UndecodableLibrary : public testing::TestWithParam<BadLibrary> {
protected:
    void TearDown() override {
        Alert::setResponder({});
        Workspace::setOpener({});
    }
};

// Runs once per alert answer, 0 for the first button and 1 for the second; both must end the run
// with exit code 1, and only answer 0 may open a page.
TEST_P(UndecodableLibrary, AnswersNoShowsTheAlertAndLeavesTheStoredBytesAlone) {
    const BadLibrary& bad = GetParam();
    for (int button : {0, 1}) {
        // A fresh settings fixture for each answer, so the second pass does not read what the
        // first left behind.
        SettingsFixture settings;
        // The bad value is written through one defaults object and the file bytes are read before
        // the defaults used by the delegate exist; the last check compares the file against this
        // snapshot.
        settings.makeDefaults()->store().setObject("groups", bad.stored);
        const QByteArray onDisk = readFile(settings.settingsFile());

        auto defaults = settings.makeDefaults();
        // The group manager is shared, so its groups are copied now to show that the failed load
        // puts nothing into it.
        const std::vector<QVGroupPtr> storeBefore = QVGroupManager::sharedInstance().groups();
        LogCapture log;
        std::vector<AlertRequest> alerts;
        Alert::setResponder([&](const AlertRequest& request) {
            alerts.push_back(request);
            return button;
        });
        std::vector<QUrl> opened;
        Workspace::setOpener([&](const QUrl& url) {
            opened.push_back(url);
            return true;
        });

        AppDelegate delegate(*defaults);
        Application application(*qApp, delegate);
        EXPECT_EQ(application.run(), 1) << bad.what;

        // `LogCapture` collects the log for this scope; only the fixed prefix is checked, because
        // the error text that follows it depends on the case.
        EXPECT_TRUE(log.contains("Could not load actions because of error: ")) << bad.what;
        ASSERT_EQ(alerts.size(), 1u) << bad.what;
        EXPECT_EQ(alerts[0].messageText, "Error Loading Bookmarks Database");
        EXPECT_EQ(alerts[0].informativeText, "There was an error loading the Quiverlane database.");
        EXPECT_EQ(alerts[0].buttons, QStringList({"Contact Support", "Quit"}));
        EXPECT_EQ(alerts[0].defaultButton, 1) << "Return quits, it opens no web page";
        EXPECT_EQ(alerts[0].escapeButton, 1);
        // One URL is opened when the first button is chosen and none when the second is.
        EXPECT_EQ(opened.size(), button == 0 ? 1u : 0u) << bad.what;
        EXPECT_EQ(QVGroupManager::sharedInstance().groups(), storeBefore) << bad.what;
        EXPECT_EQ(readFile(settings.settingsFile()), onDisk) << bad.what;
    }
}

// Each case is reported under an identifier made from its label, so a failure names the damage,
// such as "a cycle of objects".
INSTANTIATE_TEST_SUITE_P(Archives, UndecodableLibrary, testing::ValuesIn(badLibraries()),
                         [](const testing::TestParamInfo<BadLibrary>& info) {
                             return TestNames::identifier(info.param.what);
                         });

// Calling `applicationWillFinishLaunching` alone is enough to load the library; no `Application`
// or event loop is needed. The second group must come back with its one shortcut.
TEST(LibraryLoading, AGoodLibraryLoadsBeforeAnythingElse) {
    SettingsFixture settings;
    settings.makeDefaults()->store().setObject("groups", validArchive());
    auto defaults = settings.makeDefaults();
    AppDelegate delegate(*defaults);
    delegate.applicationWillFinishLaunching();
    ASSERT_TRUE(delegate.libraryLoaded());
    const std::vector<QVGroupPtr>& groups = QVGroupManager::sharedInstance().groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1]->files().size(), 1u);
}

// What a user may have in the library's folders, or a web page may have handed
// them: none of it may stop the library from loading, nor take anything else with it.
TEST(LibraryLoading, HostileFilesLoadInStatesOfTheirOwnBesideTheRest) {
    // Registers the library's classes with the archiver before `archivedData` is called below.
    registerLibraryArchiveClasses();
    Folder folder;
    // An XML comment made of 100000 copies of "</", placed ahead of the deep nesting, so a reader
    // has to get through 200000 characters of comment before it meets the junk.
    const QString comment = "<!--" + QString("</").repeated(100000) + "-->";
    // Points a colour or snippet file at a path, since `shortcutTo` only makes plain shortcuts.
    auto pointedAt = [](QVFilePtr file, const QString& path) {
        file->setUrl(FileURLs::fromPath(path));
        return file;
    };
    // Seven files, in this row order. `huge.txt` is a sparse file of 2 << 30 bytes, that is 2 GiB.
    // `deep.webloc` and `deep.plist` nest 60000 and 200000 levels deep after the comment.
    const std::vector<QVFilePtr> files = {
        shortcutTo(folder.write("plain.txt")),
        shortcutTo(folder.write("nul.webloc", PlistFixtures::bookmarkWithNulInAKey())),
        shortcutTo(folder.write("deep.webloc",
                                PlistFixtures::deeplyNestedXmlAfter(comment.toUtf8(), 60000))),
        pointedAt(std::make_shared<QVColorFile>(),
                  folder.write("deep.plist",
                               PlistFixtures::deeplyNestedXmlAfter(comment.toUtf8(), 200000))),
        shortcutTo(folder.write("pipe.webloc")),
        pointedAt(std::make_shared<QVTextSnippetFile>(), folder.sparse("huge.txt", 2LL << 30)),
        pointedAt(std::make_shared<QVTextSnippetFile>(), folder.write("pipe.txt", "text")),
    };
    // Made pipes only now: the shortcuts' bookmarks lead back to these paths. Both
    // are made before either file goes, so that neither takes the other's inode.
    for (const char* name : {"pipe.webloc", "pipe.txt"})
        folder.fifo(QString::fromLatin1(name) + ".new");
    // Each rename replaces a written file with its FIFO under the same name; a failed rename stops
    // the test before the library is archived.
    for (const char* name : {"pipe.webloc", "pipe.txt"})
        ASSERT_EQ(std::rename(qPrintable(folder.file(QString::fromLatin1(name) + ".new")),
                              qPrintable(folder.file(name))),
                  0);
    SettingsFixture settings;
    settings.makeDefaults()->store().setObject(
        "groups", KeyedArchiver::archivedData(
                      std::vector<ArchivablePtr>{pinnedGroup(), groupNamed("Work", files)},
                      ArchiveFormat::Binary));

    auto defaults = settings.makeDefaults();
    AppDelegate delegate(*defaults);
    // The whole load must finish within 2000 ms, even with two FIFOs and a 2 GiB file in the
    // library.
    QElapsedTimer timer;
    timer.start();
    delegate.applicationWillFinishLaunching();
    EXPECT_LT(timer.elapsed(), 2000);
    ASSERT_TRUE(delegate.libraryLoaded());
    const std::vector<QVGroupPtr>& groups = QVGroupManager::sharedInstance().groups();
    ASSERT_EQ(groups.size(), 2u);
    const std::vector<QVFilePtr>& loaded = groups[1]->files();
    ASSERT_EQ(loaded.size(), files.size());
    QStringList inError;
    // The names are gathered in row order, so the expected list below also fixes which rows fail:
    // the deep property list, both pipes and the huge snippet. The plain file, the NUL-key
    // bookmark and the deep bookmark load.
    for (const QVFilePtr& file : loaded) {
        if (file->hasError())
            inError.append(file->name());
    }
    EXPECT_EQ(inError, QStringList({"deep.plist", "pipe.webloc", "huge.txt", "pipe.txt"}));
    // The bookmark whose keys hold a NUL still yields its location.
    EXPECT_EQ(loaded[1]->webLocation(), "https://example.org/");
}

} // namespace
