/*
 * Parameterised tests that build shortcuts over files that cannot be used: pipes, files past the
 * snippet size limit, property lists nested very deep after a long comment, and a bookmark with a
 * NUL in a key. Each case makes its file in a fresh Folder through its `make` function and builds
 * the matching shortcut. It then checks that building returned within two seconds, that the error
 * text matches, that the web location matches, and that the URL is kept. A separate test shows a
 * snippet keeping its last good text when its file later turns into a pipe.
 */
#include "library/LibraryArchive.h"
#include "library/QVColorFile.h"
#include "library/QVTextSnippetFile.h"
#include "platform/FileURLs.h"
#include "support/LibraryFixtures.h"
#include "support/PlistFixtures.h"
#include "support/TestNames.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// "</" repeated 100,000 times gives 200,000 bytes of would-be closing tags, 200,007 with the
// comment delimiters. A parser has to pass all of them before it reaches the nesting that follows.
QByteArray commentOfClosingTags() {
    return "<!--" + QByteArray("</").repeated(100000) + "-->";
}

enum class Kind { Snippet, Swatch, Bookmark };

// Snippets and swatches get their own subclasses, and a bookmark is a plain QVFile. The elapsed
// time measured by the test covers both this construction and the setUrl call.
QVFilePtr shortcutOfKind(Kind kind, const QString& path) {
    QVFilePtr file;
    switch (kind) {
    case Kind::Snippet:
        file = std::make_shared<QVTextSnippetFile>();
        break;
    case Kind::Swatch:
        file = std::make_shared<QVColorFile>();
        break;
    case Kind::Bookmark:
        file = std::make_shared<QVFile>();
        break;
    }
    file->setUrl(FileURLs::fromPath(path));
    return file;
}

// One row of the table. `what` names the case in failure output and in the generated test name.
// `make` creates the file inside the given folder and returns its path. `webLocation` is the
// address expected from the shortcut, and it is empty when none is expected.
struct Case {
    const char* what;
    Kind kind;
    std::function<QString(const Folder&)> make;
    // Empty: the shortcut is not in error.
    QString errorMessage;
    QString webLocation;
};

// gtest calls this to print a parameter, so a failure shows the case description instead of the
// struct's raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class UnusableItemFile : public testing::TestWithParam<Case> {
protected:
    // Runs before every case, so registration happens before any shortcut is built.
    void SetUp() override { registerLibraryArchiveClasses(); }
};

// Each of these once ended the program, hung it or held up its start for a minute.
TEST_P(UnusableItemFile, ShowsItsStateAtOnceAndKeepsFollowingTheFile) {
    const Case& c = GetParam();
    Folder folder;
    const QString path = c.make(folder);
    // An empty path means the fixture could not create the file, so the remaining checks would say
    // nothing about it.
    ASSERT_FALSE(path.isEmpty());
    QElapsedTimer timer;
    timer.start();
    const QVFilePtr file = shortcutOfKind(c.kind, path);
    EXPECT_LT(timer.elapsed(), 2000) << c.what;
    // Whether an error is expected is derived from the message: an empty message means no error.
    EXPECT_EQ(file->hasError(), !c.errorMessage.isEmpty()) << c.what;
    EXPECT_EQ(file->errorMessage(), c.errorMessage) << c.what;
    EXPECT_EQ(file->webLocation(), c.webLocation) << c.what;
    EXPECT_FALSE(file->url().isEmpty()) << "still pointing at its file: " << c.what;
    // The contents of a snippet are only required to be empty when it is in error. A snippet at
    // exactly the size limit has no error, so its contents are not checked.
    if (auto snippet = std::dynamic_pointer_cast<QVTextSnippetFile>(file);
        snippet && file->hasError()) {
        EXPECT_TRUE(snippet->contents().isEmpty()) << c.what;
    }
    // A swatch in error must report no colour at all, rather than some default colour.
    if (auto swatch = std::dynamic_pointer_cast<QVColorFile>(file); swatch && file->hasError()) {
        EXPECT_FALSE(swatch->color().has_value()) << c.what;
    }
}

// Texts, not the classes' constants: the table is made before those may be.
const char* const snippetTooLarge = "This snippet is larger than 4 MiB and can not be copied.";
const char* const snippetUnreadable = "This snippet's file can not be read.";
const char* const swatchUnreadable = "This color swatch can not be read: its file holds no color.";
const char* const bookmarkNotAFile = "This web bookmark can not be read: it is not a regular file.";

// The last argument turns each description into the test's name through TestNames::identifier.
INSTANTIATE_TEST_SUITE_P(
    Files, UnusableItemFile,
    testing::Values(
        Case{"a snippet that is a pipe",
             Kind::Snippet,
             [](const Folder& f) { return f.fifo("s.txt"); },
             snippetUnreadable,
             {}},
        Case{"a snippet of 2 GiB",
             Kind::Snippet,
             [](const Folder& f) { return f.sparse("s.txt", qint64(2) << 30); },
             snippetTooLarge,
             {}},
        Case{"a snippet one byte over the limit",
             Kind::Snippet,
             [](const Folder& f) {
                 // Together with the next case, this pins the boundary: largestSnippet + 1 bytes
                 // is an error, while exactly largestSnippet bytes is not.
                 return f.sparse("s.txt", QVTextSnippetFile::largestSnippet + 1);
             },
             snippetTooLarge,
             {}},
        Case{"a snippet of exactly the limit",
             Kind::Snippet,
             [](const Folder& f) { return f.sparse("s.txt", QVTextSnippetFile::largestSnippet); },
             {},
             {}},
        Case{"a swatch that is a pipe",
             Kind::Swatch,
             [](const Folder& f) { return f.fifo("c.plist"); },
             swatchUnreadable,
             {}},
        Case{"a swatch nested 200,000 deep behind a comment",
             Kind::Swatch,
             [](const Folder& f) {
                 // 200,000 levels of nesting after the 200,007-byte comment must still give the
                 // plain "holds no color" error within the time bound.
                 return f.write("c.plist", PlistFixtures::deeplyNestedXmlAfter(
                                               commentOfClosingTags(), 200000));
             },
             swatchUnreadable,
             {}},
        Case{"a swatch nested 50,000 deep behind a comment, under the size limit",
             Kind::Swatch,
             [](const Folder& f) {
                 return f.write("c.plist",
                                PlistFixtures::deeplyNestedXmlAfter(commentOfClosingTags(), 50000));
             },
             swatchUnreadable,
             {}},
        Case{"a swatch holding no colour",
             Kind::Swatch,
             [](const Folder& f) { return f.write("c.plist", "not an archive"); },
             swatchUnreadable,
             {}},
        Case{"a bookmark that is a pipe",
             Kind::Bookmark,
             [](const Folder& f) { return f.fifo("b.webloc"); },
             bookmarkNotAFile,
             {}},
        Case{"a link to a bookmark that is a pipe",
             Kind::Bookmark,
             [](const Folder& f) { return f.link("l.webloc", f.fifo("b.webloc")); },
             bookmarkNotAFile,
             {}},
        Case{"a bookmark with U+0000 in a key",
             Kind::Bookmark,
             [](const Folder& f) {
                 return f.write("b.webloc", PlistFixtures::bookmarkWithNulInAKey());
             },
             {},
             "https://example.org/"},
        Case{"a bookmark nested 60,000 deep behind a comment",
             Kind::Bookmark,
             [](const Folder& f) {
                 // Here the bookmark has neither an error nor a web location.
                 return f.write("b.webloc",
                                PlistFixtures::deeplyNestedXmlAfter(commentOfClosingTags(), 60000));
             },
             {},
             {}}),
    [](const testing::TestParamInfo<Case>& info) {
        return TestNames::identifier(info.param.what);
    });

// The first setUrl reads "kept". The file is then replaced by a pipe at the same path, and setUrl
// is called again. That second read fails and sets the error, but both contents() and snippet()
// still return the earlier text.
TEST(UnusableSnippet, AFileThatCannotBeReadNowKeepsTheTextOfTheLastRead) {
    Folder folder;
    const QString path = folder.write("s.txt", "kept");
    auto snippet = std::make_shared<QVTextSnippetFile>();
    snippet->setUrl(FileURLs::fromPath(path));
    ASSERT_EQ(snippet->contents(), "kept");
    QFile::remove(path);
    folder.fifo("s.txt");
    snippet->setUrl(FileURLs::fromPath(path));
    EXPECT_TRUE(snippet->hasError());
    EXPECT_EQ(snippet->contents(), "kept");
    EXPECT_EQ(snippet->snippet(), "kept");
}

} // namespace
