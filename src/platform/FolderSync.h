#pragma once

#include <QString>

// A file renamed into a folder is only certain to be there after a crash once
// the folder itself has reached the disk.
namespace FolderSync {
// Answers whether the folder could be opened and flushed; errno says why not.
bool flush(const QString& folder);
} // namespace FolderSync
