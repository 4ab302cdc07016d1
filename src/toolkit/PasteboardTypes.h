#pragma once

#include <QString>

// The types a drag or the clipboard carries, as MIME types. The desktop's own
// stand for the system's types; ours carry what only this program reads back.
namespace PasteboardType {
inline const QString webURLsWithTitles =
    QStringLiteral("application/x-quiverlane-web-urls-with-titles");
inline const QString urls = QStringLiteral("application/x-quiverlane-urls");
inline const QString string = QStringLiteral("text/plain");
inline const QString utf8PlainText = QStringLiteral("text/plain;charset=utf-8");
inline const QString publicURL = QStringLiteral("application/x-quiverlane-public-url");
inline const QString publicURLName = QStringLiteral("application/x-quiverlane-public-url-name");
inline const QString fileNames = QStringLiteral("text/uri-list");
// What browsers write for a dragged link: UTF-16 "address\ntitle" ...
inline const QString mozillaURL = QStringLiteral("text/x-moz-url");
// ... and the older form of it, in 8-bit text.
inline const QString netscapeURL = QStringLiteral("_NETSCAPE_URL");
// The rows being dragged inside the Manage window's shortcut list and group list.
inline const QString draggableTableView =
    QStringLiteral("application/x-quiverlane-draggable-table-view-type");
inline const QString draggableTableView2 =
    QStringLiteral("application/x-quiverlane-draggable-table-view-type2");
} // namespace PasteboardType
