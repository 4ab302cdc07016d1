#include "platform/RegularFile.h"

#include "platform/ResourceValues.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {
namespace {

// A descriptor of the regular file at `path`, or -1. Without O_NONBLOCK, opening
// a pipe that no one writes to would wait for a writer.
int openDescriptor(const QString& path, Status& status) {
    const int fd =
        ::open(FileNames::encode(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        status = Status::Unreadable;
        return -1;
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        status = known ? Status::NotRegular : Status::Unreadable;
        ::close(fd);
        return -1;
    }
    status = Status::Read;
    return fd;
}

std::unique_ptr<QFile> openFile(const QString& path, Status& status) {
    status = Status::Unreadable;
    if (path.isEmpty())
        return nullptr;
    const int fd = openDescriptor(path, status);
    if (fd < 0)
        return nullptr;
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        status = Status::Unreadable;
        return nullptr;
    }
    return file;
}

} // namespace

std::unique_ptr<QFile> open(const QString& path) {
    Status status;
    return openFile(path, status);
}

Contents read(const QString& path, qint64 maximumBytes) {
    Contents contents;
    const std::unique_ptr<QFile> file = openFile(path, contents.status);
    if (!file)
        return contents;
    if (file->size() > maximumBytes) {
        contents.status = Status::TooLarge;
        return contents;
    }
    // A byte more than the size said shows a file that grew past the limit meanwhile.
    contents.bytes = file->read(file->size() + 1);
    if (file->error() != QFileDevice::NoError)
        contents = Contents{Status::Unreadable, {}};
    else if (contents.bytes.size() > maximumBytes)
        contents = Contents{Status::TooLarge, {}};
    return contents;
}

} // namespace RegularFile
