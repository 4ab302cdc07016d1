/*
 * Folder helpers create files, folders, symlinks, FIFOs and sparse files at paths relative to the
 * folder. Each creates missing parent folders first and returns the full path whether or not the
 * creation worked. readFile reads a whole file.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

QString Folder::write(const QString& relative, const QByteArray& contents) const {
    const QString full = file(relative);
    QDir().mkpath(QFileInfo(full).path());
    QFile out(full);
    // A file that cannot be opened is left unwritten, yet its path is still returned.
    if (out.open(QIODevice::WriteOnly))
        out.write(contents);
    return full;
}

QString Folder::makeFolder(const QString& relative) const {
    const QString full = file(relative);
    QDir().mkpath(full);
    return full;
}

QString Folder::link(const QString& relative, const QString& target) const {
    const QString full = file(relative);
    QDir().mkpath(QFileInfo(full).path());
    // The result is ignored: an existing path is not replaced, and a relative target resolves from
    // the link's own folder.
    [[maybe_unused]] int result = ::symlink(target.toUtf8().constData(), full.toUtf8().constData());
    return full;
}

QString Folder::fifo(const QString& relative) const {
    const QString full = file(relative);
    QDir().mkpath(QFileInfo(full).path());
    // Mode 0600 is further narrowed by the umask.
    [[maybe_unused]] int result = ::mkfifo(full.toUtf8().constData(), 0600);
    return full;
}

QString Folder::sparse(const QString& relative, qint64 size) const {
    // Resizing the empty file extends it without writing data.
    const QString full = write(relative, QByteArray());
    QFile(full).resize(size);
    return full;
}

QByteArray readFile(const QString& path) {
    QFile in(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace TestSupport
