#include "platform/DefaultsStore.h"
#include "platform/FolderSync.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

// What the test does when the process flushes a path; answers 0, or the error
// that flush is to fail with.
std::mutex watchLock;
std::function<int(const QString& path)> watch;

// Watches the process's flushes for as long as it lives.
class FlushWatch {
public:
    explicit FlushWatch(std::function<int(const QString& path)> onFlush) {
        const std::lock_guard<std::mutex> lock(watchLock);
        watch = std::move(onFlush);
    }
    ~FlushWatch() {
        const std::lock_guard<std::mutex> lock(watchLock);
        watch = nullptr;
    }
};

} // namespace

// Defined in the executable, this comes before the C library's for every caller
// linked into it; it only watches, and then flushes as the C library would.
extern "C" int fsync(int fd) {
    {
        const std::lock_guard<std::mutex> lock(watchLock);
        if (watch) {
            const QString path = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
            if (const int error = watch(path)) {
                errno = error;
                return -1;
            }
        }
    }
    return int(::syscall(SYS_fsync, fd));
}

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is renamed into place: until its folder is flushed, a crash can
// leave the folder naming the old file.
TEST(SettingsFlush, ASaveFlushesTheFolderOnceTheNewFileIsInIt) {
    Folder folder;
    const QString settings = folder.file("Marrowick/Quiverlane.conf");
    const QString settingsFolder = QFileInfo(settings).absolutePath();
    QList<QByteArray> seenAtFolderFlush;
    {
        DefaultsStore store(settings);
        const FlushWatch watching([&](const QString& path) {
            if (path == settingsFolder)
                seenAtFolderFlush.append(contents(settings));
            return 0;
        });
        store.setObject("clickAction", 2);
        ASSERT_FALSE(seenAtFolderFlush.isEmpty()) << "the folder was never flushed";
        EXPECT_TRUE(seenAtFolderFlush.last().contains("clickAction=2"))
            << "the folder was flushed before the new file was in it";
        seenAtFolderFlush.clear();
        EXPECT_TRUE(store.synchronize());
        EXPECT_TRUE(seenAtFolderFlush.isEmpty()) << "flushed again with nothing written";
    }
    EXPECT_TRUE(contents(settings).contains("clickAction=2"));
}

TEST(SettingsFlush, AFolderThatCannotBeFlushedFailsTheSaveAndSaysSo) {
    Folder folder;
    const QString settings = folder.file("Quiverlane.conf");
    DefaultsStore store(settings);
    LogCapture log;
    const FlushWatch failing([&](const QString& path) { return path == folder.path() ? EIO : 0; });
    store.setObject("clickAction", 2);
    EXPECT_FALSE(store.synchronize());
    EXPECT_TRUE(log.contains(settings)) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(contents(settings).contains("clickAction=2")) << "written, if not for certain";
}

TEST(FolderSync, FlushesAFolderAndNothingElse) {
    Folder folder;
    const QString file = folder.write("a file");
    const struct {
        QString path;
        bool flushed;
        int error;
    } cases[] = {
        {folder.path(), true, 0},
        {folder.file("missing"), false, ENOENT},
        {file, false, ENOTDIR},
    };
    for (const auto& test : cases) {
        errno = 0;
        EXPECT_EQ(FolderSync::flush(test.path), test.flushed) << test.path.toStdString();
        if (!test.flushed) {
            EXPECT_EQ(errno, test.error) << test.path.toStdString();
        }
    }
}

} // namespace
