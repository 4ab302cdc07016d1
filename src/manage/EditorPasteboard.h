#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QMimeData;

// What the editor's lists read from a drag.
namespace EditorPasteboard {

struct WebLink {
    QString url;
    QString title;
};

// A browser's link, one of our bar's web bookmarks, or a web address among the
// dropped locations.
bool senderHasWebDataWithDraggingInfo(const QMimeData& pasteboard);
// The dropped files and folders; none when there are none. A location that is not
// on this machine or whose name is not UTF-8 is left out.
std::optional<QStringList> pathsWithDraggingInfo(const QMimeData& pasteboard);
// The address and title the drag's web data names, when it names both.
std::optional<WebLink> webLinkWithDraggingInfo(const QMimeData& pasteboard);
// Writes the web bookmark file for the drag's web data; its path, or none.
std::optional<QString> makeWebLocFileWithWithInfo(const QMimeData& pasteboard);

// What the editor's lists take: files, links and, for reordering, their own rows
// of `ownRowsType`.
QStringList draggedTypes(const QString& ownRowsType);

// The rows of a drag inside one of the editor's lists, as a keyed archive.
QByteArray archivedRows(const std::vector<int>& rows);
// Sorted and without repeats; none when the data is not such an archive.
std::optional<std::vector<int>> unarchivedRows(const QByteArray& data);

} // namespace EditorPasteboard
