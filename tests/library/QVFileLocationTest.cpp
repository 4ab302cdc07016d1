/*
 * Exercises how a QVFile shortcut keeps track of what it points at: resolving links, encoding and
 * decoding its bookmark, following renames and moves while running, refusing names that are not
 * UTF-8, holding security-scoped access, and deleting only item folders inside
 * LocalFiles::folder(). Shortcuts come from shortcutTo and are round-tripped through KeyedArchiver
 * and unarchiveShortcut as a relaunch would. Moves are observed by spinning the event loop with
 * processEventsUntil while counting the change notifications the shortcut posts.
 */
#include "library/LocalFiles.h"
#include "library/QVFile.h"
#include "platform/Bookmark.h"
#include "platform/FileIcons.h"
#include "platform/KeyedArchive.h"
#include "platform/NotificationCenter.h"
#include "platform/SecurityScope.h"
#include "support/LibraryFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

// Counts "Notification.QVFileDidChange" for one shortcut.
class ChangeCounter : public QObject {
public:
    // Only notifications whose sender is this shortcut's object are counted; the counter itself is
    // the observer.
    explicit ChangeCounter(const QVFilePtr& file) {
        NotificationCenter::defaultCenter().addObserver(
            this, QVFile::didChangeNotification, [this](const Notification&) { ++count; },
            file.get());
    }
    int count = 0;
};

// Archives the shortcut in binary form and decodes a new one, as a save and relaunch would.
QVFilePtr roundTrip(const QVFilePtr& file) {
    return unarchiveShortcut(KeyedArchiver::archivedData(*file, ArchiveFormat::Binary));
}

// The icon counts as the caution icon when either its cache key or its name matches.
bool showsCaution(const QVFilePtr& file) {
    return file->image().cacheKey() == FileIcons::cautionIcon().cacheKey() ||
           file->image().name() == FileIcons::cautionIcon().name();
}

// Aimed at a link to a link, the shortcut resolves through both hops, takes the real file's name
// and records the final target in its bookmark.
TEST(QVFileAlias, ALinkPointsTheShortcutAtItsDestination) {
    Folder folder;
    const QString target = folder.write("real/Notes.txt");
    folder.link("hop2", target);
    const QString link = folder.link("Notes alias", folder.file("hop2"));
    QVFilePtr file = shortcutTo(link);
    EXPECT_TRUE(file->isAlias());
    EXPECT_EQ(file->aliasDestinationURL(), QUrl::fromLocalFile(target));
    EXPECT_EQ(file->url(), QUrl::fromLocalFile(target));
    EXPECT_EQ(file->name(), "Notes.txt");
    EXPECT_FALSE(file->hasError());
    EXPECT_EQ(Bookmark::recordedPath(file->bookmarkData()), target);

    // Pointed again with the alias check at a plain file, it is no alias any more.
    file->setUrl(QUrl::fromLocalFile(target));
    EXPECT_FALSE(file->isAlias());
    EXPECT_TRUE(file->aliasDestinationURL().isEmpty());
}

// "a" and "b" point at each other, forming a loop, and "gone" points at nothing; each must give
// the same error and the caution icon instead of passing as an alias.
TEST(QVFileAlias, LoopsAndDanglingLinksAreErrors) {
    Folder folder;
    folder.link("a", folder.file("b"));
    folder.link("b", folder.file("a"));
    const QString dangling = folder.link("gone", folder.file("nothing-here"));
    for (const QString& path : {folder.file("a"), dangling}) {
        QVFilePtr file = shortcutTo(path);
        EXPECT_TRUE(file->hasError()) << path.toStdString();
        EXPECT_EQ(file->errorMessage(), "Could not resolve alias destination. Please try again.");
        EXPECT_FALSE(file->isAlias());
        EXPECT_TRUE(showsCaution(file));
    }
}

// A bookmark that still resolves to the same path is kept byte for byte rather than rewritten.
TEST(QVFileBookmark, ADecodedShortcutFindsItsFileAgain) {
    Folder folder;
    QVFilePtr original = shortcutTo(folder.write("Report.pdf"));
    original->setDisplayName("Quarterly");
    QVFilePtr decoded = roundTrip(original);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->url(), original->url());
    EXPECT_EQ(decoded->displayName(), "Quarterly");
    EXPECT_EQ(decoded->lastKnownPath(), folder.file("Report.pdf"));
    EXPECT_FALSE(decoded->hasError());
    EXPECT_EQ(decoded->bookmarkData(), original->bookmarkData()) << "a fresh bookmark is kept";
}

// The shortcut is archived and freed before the file is removed, so decoding meets a missing file;
// the name and title still come from what was archived.
TEST(QVFileBookmark, AFileDeletedWhileAwayShowsTheCautionIconAndKeepsItsName) {
    Folder folder;
    QVFilePtr original = shortcutTo(folder.write("Gone.txt"));
    const QByteArray archived = KeyedArchiver::archivedData(*original, ArchiveFormat::Binary);
    original.reset();
    QFile::remove(folder.file("Gone.txt"));
    auto decoded = unarchiveShortcut(archived);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->hasError());
    EXPECT_TRUE(decoded->url().isEmpty());
    EXPECT_EQ(decoded->name(), "Gone.txt");
    EXPECT_EQ(decoded->title(false), "Gone");
    EXPECT_TRUE(showsCaution(decoded));
}

// A rename within the folder is followed and the bookmark rewritten with the new path. The move
// into another folder runs only as root and is skipped after the rename half has passed.
TEST(QVFileBookmark, AFileRenamedOrMovedWhileAwayIsFoundAndTheBookmarkRewritten) {
    Folder folder;
    QVFilePtr original = shortcutTo(folder.write("Draft.txt"));
    const QByteArray archived = KeyedArchiver::archivedData(*original, ArchiveFormat::Binary);
    original.reset();

    ASSERT_TRUE(QFile::rename(folder.file("Draft.txt"), folder.file("Final.txt")));
    auto renamed = unarchiveShortcut(archived);
    EXPECT_FALSE(renamed->hasError());
    EXPECT_EQ(renamed->path(), folder.file("Final.txt"));
    EXPECT_EQ(Bookmark::recordedPath(renamed->bookmarkData()), folder.file("Final.txt"));

    if (geteuid() != 0)
        GTEST_SKIP() << "following a move into another folder by file handle needs root";
    folder.makeFolder("elsewhere/deeper");
    ASSERT_TRUE(QFile::rename(folder.file("Final.txt"), folder.file("elsewhere/deeper/Final.txt")));
    auto moved = unarchiveShortcut(archived);
    EXPECT_FALSE(moved->hasError());
    EXPECT_EQ(moved->path(), folder.file("elsewhere/deeper/Final.txt"));
}

TEST(QVFileBookmark, MalformedBookmarkDataIsAnError) {
    // Empty data, four bytes of text and 64 bytes of 0xFF must each fail to decode, leaving an
    // error and an empty URL.
    for (const QByteArray& junk : {QByteArray(), QByteArray("QVBM"), QByteArray(64, '\xff')}) {
        auto file = std::make_shared<QVFile>();
        file->setBookmarkData(junk);
        file->updateURL();
        EXPECT_TRUE(file->hasError());
        EXPECT_TRUE(file->url().isEmpty());
    }
}

// The access count for a path is 1 while the shortcut points there, moves to the new path on
// setUrl, and drops to 0 when the shortcut is destroyed.
TEST(QVFileBookmark, SecurityScopeIsHeldWhilePointedAndGivenUpWhenRepointed) {
    Folder folder;
    const QString first = folder.write("one");
    const QString second = folder.write("two");
    QVFilePtr file = shortcutTo(first);
    EXPECT_EQ(SecurityScope::openAccessCount(first), 1);
    file->setUrl(QUrl::fromLocalFile(second));
    EXPECT_EQ(SecurityScope::openAccessCount(first), 0);
    EXPECT_EQ(SecurityScope::openAccessCount(second), 1);
    file.reset();
    EXPECT_EQ(SecurityScope::openAccessCount(second), 0);
}

// inbox/Letter.txt and a neighbour that has archive/ watched too.
struct WatchedFolders {
    // Two shortcuts in sibling folders, so inbox/ and archive/ are both watched and moves between
    // them are seen as they happen.
    WatchedFolders() {
        folder.makeFolder("inbox");
        folder.makeFolder("archive");
        file = shortcutTo(folder.write("inbox/Letter.txt"));
        neighbour = shortcutTo(folder.write("archive/Other.txt"));
    }
    Folder folder;
    QVFilePtr file;
    QVFilePtr neighbour;
};

// Each rename, in place and then into archive/, must bring exactly one change notification and a
// rewritten bookmark, so the final round trip finds the latest path.
TEST(QVFileMoves, RenamesAndMovesWhileRunningAreFollowed) {
    WatchedFolders watched;
    const Folder& folder = watched.folder;
    const QVFilePtr& file = watched.file;
    ChangeCounter changes(file);

    ASSERT_TRUE(QFile::rename(folder.file("inbox/Letter.txt"), folder.file("inbox/Reply.txt")));
    ASSERT_TRUE(processEventsUntil([&] { return file->name() == "Reply.txt"; }));
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(Bookmark::recordedPath(file->bookmarkData()), folder.file("inbox/Reply.txt"));

    ASSERT_TRUE(QFile::rename(folder.file("inbox/Reply.txt"), folder.file("archive/Reply.txt")));
    ASSERT_TRUE(
        processEventsUntil([&] { return file->path() == folder.file("archive/Reply.txt"); }));
    EXPECT_EQ(changes.count, 2);
    EXPECT_FALSE(file->hasError());

    // Relaunch: the rewritten bookmark leads to where the file is now.
    QVFilePtr decoded = roundTrip(file);
    EXPECT_EQ(decoded->path(), folder.file("archive/Reply.txt"));
}

// A move into a folder no shortcut watches is found by the file's identity, which needs root.
TEST(QVFileMoves, AMoveToAnUnwatchedFolderIsFollowedByIdentity) {
    if (geteuid() != 0)
        GTEST_SKIP() << "opening a file by its handle needs root";
    Folder folder;
    QVFilePtr file = shortcutTo(folder.write("Letter.txt"));
    folder.makeFolder("unwatched");
    ChangeCounter changes(file);
    ASSERT_TRUE(QFile::rename(folder.file("Letter.txt"), folder.file("unwatched/Letter.txt")));
    ASSERT_TRUE(
        processEventsUntil([&] { return file->path() == folder.file("unwatched/Letter.txt"); }));
    EXPECT_EQ(changes.count, 1);
}

// A file with a raw Latin-1 byte in its name is made beside a file named as a lossy decoding would
// read it. Pointing first at that lookalike shows the refused URL clears the old target instead of
// landing on it: no URL, no bookmark, an error and a log line.
TEST(QVFileNames, ANameThatIsNotUtf8IsRefusedAndNeverMistakenForAnother) {
    Folder folder;
    const QByteArray raw = QFile::encodeName(folder.path()) + "/caf\xe9.txt";
    FILE* out = fopen(raw.constData(), "w");
    ASSERT_TRUE(out);
    fclose(out);
    // What a lossy decoding of that name would turn into.
    const QString lookalike = folder.write(QString::fromUtf8("caf\xef\xbf\xbd.txt"));

    // Built by hand so the byte stays percent-encoded as %E9 instead of being turned into UTF-8.
    QUrl url = QUrl::fromEncoded(
        "file://" + QUrl::toPercentEncoding(QFile::encodeName(folder.path()), "/") + "/caf%E9.txt");
    LogCapture log;
    auto file = shortcutTo(lookalike); // pointed somewhere before
    file->setUrl(url);
    EXPECT_TRUE(file->hasError());
    EXPECT_TRUE(file->url().isEmpty());
    EXPECT_NE(file->path(), lookalike);
    EXPECT_TRUE(file->bookmarkData().isEmpty());
    EXPECT_TRUE(log.contains("not a local file with a UTF-8 name"));
    ::unlink(raw.constData()); // which the folder's removal cannot name
}

// A rename within inbox/ and a move into the watched archive/, both to a name made of the byte
// 0xFF, must each put the shortcut in error at once, clear its bookmark, post one change, log
// exactly one line and leave the neighbour alone.
TEST(QVFileNames, ARenameToANameThatIsNotUtf8IsAnErrorAtOnce) {
    struct Case {
        const char* what;
        const char* newFolder; // relative to the test's folder
    };
    const Case cases[] = {
        {"renamed in its folder", "inbox"},
        {"moved into another watched folder", "archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WatchedFolders watched;
        const Folder& folder = watched.folder;
        const QVFilePtr& file = watched.file;
        ChangeCounter changes(file);
        LogCapture log;
        const QString newFolder = folder.file(QString::fromLatin1(c.newFolder));
        const QByteArray renamed = QFile::encodeName(newFolder) + "/\xff.txt";
        // POSIX rename is used because the new name cannot be given as a QString.
        ASSERT_EQ(::rename(QFile::encodeName(folder.file("inbox/Letter.txt")).constData(),
                           renamed.constData()),
                  0);
        ASSERT_TRUE(processEventsUntil([&] { return file->hasError(); }));
        EXPECT_TRUE(file->url().isEmpty());
        EXPECT_TRUE(file->bookmarkData().isEmpty()) << "a relaunch must not lead to the old path";
        EXPECT_TRUE(showsCaution(file));
        EXPECT_EQ(changes.count, 1);
        EXPECT_EQ(log.lines(),
                  QStringList{"Refusing to point Letter.txt at " +
                              QUrl::fromLocalFile(newFolder).toString(QUrl::FullyEncoded) +
                              "/%FF.txt: not a local file with a UTF-8 name"});
        EXPECT_FALSE(watched.neighbour->hasError());
        ::unlink(renamed.constData()); // which the folder's removal cannot name
    }
}

// makeShortcutPath builds the path under test, using a fresh outside folder where needed; deletes
// says whether deleteLocalDataIfNeeded should remove it.
struct DeletionCase {
    const char* what;
    std::function<QString(const Folder& outside)> makeShortcutPath;
    bool deletes;
};

// Only a file in an item folder directly inside LocalFiles::folder() may be removed, and its
// folder with it; every other case resolves to a file elsewhere or lying loose, which must
// survive.
TEST(QVFileLocalData, DeletesOnlyAnItemFolderInsideTheLocalFilesFolder) {
    const QString local = LocalFiles::folder();
    // Writes "text" to a file under the local files folder, making its folders first, and returns
    // the full path.
    auto item = [&](const QString& relative) {
        const QString full = local + '/' + relative;
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        f.open(QIODevice::WriteOnly);
        f.write("text");
        return full;
    };
    const std::vector<DeletionCase> cases = {
        {"an item's file", [&](const Folder&) { return item("AAAA-1/Snippet.txt"); }, true},
        {"an ordinary user file", [&](const Folder& o) { return o.write("Mine.txt"); }, false},
        {"a path that climbs out with ..",
         [&](const Folder& o) {
             o.write("Victim.txt");
             item("AAAA-2/keep.txt");
             // The surplus ".." steps stop at the root however deep the local folder is, and the
             // absolute outside path is appended, so the whole resolves to the victim. AAAA-2 is
             // made so every step through it exists.
             return local + "/AAAA-2/../../../../../../../../.." + o.file("Victim.txt");
         },
         false},
        {"a link inside that leads out",
         [&](const Folder& o) {
             QDir().mkpath(local + "/AAAA-3");
             const QString target = o.write("Victim.txt");
             const QString link = local + "/AAAA-3/link.txt";
             [[maybe_unused]] int r =
                 symlink(target.toUtf8().constData(), link.toUtf8().constData());
             return link;
         },
         false},
        {"an item folder that is a link out",
         [&](const Folder& o) {
             QDir().mkpath(local);
             o.write("inner/Victim.txt");
             const QString link = local + "/AAAA-4";
             [[maybe_unused]] int r =
                 symlink(o.file("inner").toUtf8().constData(), link.toUtf8().constData());
             return link + "/Victim.txt";
         },
         false},
        {"a look-alike sibling folder",
         [&](const Folder&) {
             // A folder whose name merely starts with the local folder's name must not count as
             // inside it.
             const QString sibling = local + "2/AAAA-5/Victim.txt";
             QDir().mkpath(QFileInfo(sibling).path());
             QFile f(sibling);
             f.open(QIODevice::WriteOnly);
             return sibling;
         },
         false},
        {"a file lying loose in the local files folder",
         [&](const Folder&) { return item("Loose.txt"); }, false},
    };
    for (const DeletionCase& c : cases) {
        Folder outside;
        const QString path = c.makeShortcutPath(outside);
        auto file = std::make_shared<QVFile>();
        // The flags keep links unresolved, so the shortcut's path is the link itself and the
        // deletion check must see through it.
        file->setUrl(QUrl::fromLocalFile(path), true, false); // keep links as they are
        // The real file behind any link or "..", taken before deletion so its survival can be
        // checked.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        ASSERT_FALSE(canonical.isEmpty()) << c.what;
        EXPECT_EQ(file->deleteLocalDataIfNeeded(), c.deletes) << c.what;
        EXPECT_EQ(QFile::exists(canonical), !c.deletes) << c.what;
        if (c.deletes) {
            EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).path())) << c.what;
        }
    }
    // No case may remove the local files folder itself.
    EXPECT_TRUE(QFileInfo(local).isDir());
}

} // namespace
