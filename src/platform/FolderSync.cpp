/*
 * Opens a folder read-only and fsyncs it so that renames into it survive a crash; fsync's errno is
 * kept across close.
 */
#include "platform/FolderSync.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace FolderSync {

bool flush(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return flushed;
}

} // namespace FolderSync
