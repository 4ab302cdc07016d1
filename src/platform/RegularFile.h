#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QFile;

// Reading the files users' folders hold without trusting them: only regular files
// are read (a pipe, socket or device named like a document could wait forever or
// never end), and never more than the caller can use.
namespace RegularFile {

enum class Status { Read, Unreadable, NotRegular, TooLarge };

struct Contents {
    Status status = Status::Unreadable;
    QByteArray bytes;
};

// The file at `path` (links followed) opened for reading, or null when it cannot
// be opened or is not a regular file. Opening never waits.
std::unique_ptr<QFile> open(const QString& path);

// The whole file when it is a regular file of at most `maximumBytes`.
Contents read(const QString& path, qint64 maximumBytes);

} // namespace RegularFile
