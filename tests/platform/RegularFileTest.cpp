/*
 * Tests RegularFile::read, which reports a status and the bytes a path holds up to a byte limit.
 * It also tests RegularFile::open, which is expected to give a file exactly when read reaches the
 * file's contents. Each parameterised case builds its path inside a fresh Folder and names the
 * expected status and bytes. The cases cover plain files, sizes around the limit, links, pipes,
 * folders, devices, missing paths, link loops and an empty path.
 */
#include "platform/RegularFile.h"
#include "support/TestNames.h"
#include "support/TestSupport.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace TestSupport;
using RegularFile::Status;

namespace {

// Kept small so the exact-limit and one-over cases need only 16 and 17 bytes.
constexpr qint64 limit = 16;

struct Case {
    const char* what;
    std::function<QString(const Folder&)> make;
    Status status;
    QByteArray bytes;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class RegularFileRead : public testing::TestWithParam<Case> {};

// A pipe, a folder or a device among these would have kept a plain open or read
// waiting: each answers at once.
TEST_P(RegularFileRead, AnswersAtOnceWithWhatThePathHolds) {
    Folder folder;
    const Case& c = GetParam();
    const QString path = c.make(folder);
    const RegularFile::Contents contents = RegularFile::read(path, limit);
    EXPECT_EQ(contents.status, c.status) << c.what;
    EXPECT_EQ(contents.bytes, c.bytes) << c.what;
    // Non-null only for Read or TooLarge, so a too-large file can still be opened while pipes,
    // folders and missing paths cannot.
    EXPECT_EQ(RegularFile::open(path) != nullptr,
              c.status == Status::Read || c.status == Status::TooLarge)
        << c.what;
}

// A 16-byte file is Read and a 17-byte one is TooLarge with no bytes. The sparse file is
// 2147483648 bytes long but takes almost no disk. A pipe named like a document is still
// NotRegular, links are followed to what they name, and an empty path is Unreadable.
INSTANTIATE_TEST_SUITE_P(
    Paths, RegularFileRead,
    testing::Values(
        Case{"a small file", [](const Folder& f) { return f.write("a.txt", "hello"); },
             Status::Read, "hello"},
        Case{"a file of exactly the limit",
             [](const Folder& f) { return f.write("a.txt", QByteArray(limit, 'x')); }, Status::Read,
             QByteArray(limit, 'x')},
        Case{"a file one byte over",
             [](const Folder& f) { return f.write("a.txt", QByteArray(limit + 1, 'x')); },
             Status::TooLarge,
             {}},
        Case{"a sparse file of 2 GiB",
             [](const Folder& f) { return f.sparse("big.txt", qint64(2) << 30); },
             Status::TooLarge,
             {}},
        Case{"an empty file",
             [](const Folder& f) { return f.write("a.txt", ""); },
             Status::Read,
             {}},
        Case{"a link to a file",
             [](const Folder& f) { return f.link("l.txt", f.write("a.txt", "linked")); },
             Status::Read, "linked"},
        Case{"a pipe", [](const Folder& f) { return f.fifo("p.webloc"); }, Status::NotRegular, {}},
        Case{"a link to a pipe",
             [](const Folder& f) { return f.link("l.txt", f.fifo("p")); },
             Status::NotRegular,
             {}},
        Case{"a folder",
             [](const Folder& f) { return f.makeFolder("d.txt"); },
             Status::NotRegular,
             {}},
        Case{"a character device",
             [](const Folder&) { return QStringLiteral("/dev/zero"); },
             Status::NotRegular,
             {}},
        Case{"a missing file",
             [](const Folder& f) { return f.file("gone.txt"); },
             Status::Unreadable,
             {}},
        Case{"a link loop",
             [](const Folder& f) {
                 // b is made first and points at a, which does not yet exist; a then points back
                 // at b, closing the loop.
                 f.link("b", f.file("a"));
                 return f.link("a", f.file("b"));
             },
             Status::Unreadable,
             {}},
        Case{"no path", [](const Folder&) { return QString(); }, Status::Unreadable, {}}),
    [](const testing::TestParamInfo<Case>& info) {
        return TestNames::identifier(info.param.what);
    });

TEST(RegularFileOpen, GivesAFileThatReadsFromTheStart) {
    Folder folder;
    const std::unique_ptr<QFile> file = RegularFile::open(folder.write("a.txt", "abc"));
    ASSERT_TRUE(file);
    // Opening must leave the position at the start, so readAll returns the whole file.
    EXPECT_EQ(file->readAll(), "abc");
}

} // namespace
