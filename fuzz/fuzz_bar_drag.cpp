// A shortcut dragged out of the bar: the first byte picks the kind of file the
// rest of the input becomes, the bar writes the drag from what it read there,
// and the Manage window reads that drag as a drop.
#include "FuzzSupport.h"
#include "bar/QVBookmarksWindowController.h"
#include "library/QVColorFile.h"
#include "manage/EditorPasteboard.h"
#include "platform/FileURLs.h"

#include <QMimeData>
#include <memory>

namespace {

QVFilePtr shortcutOfKind(quint8 kind) {
    switch (kind % 4) {
    case 0:
        return std::make_shared<QVTextSnippetFile>();
    case 1:
        return std::make_shared<QVColorFile>();
    default:
        return std::make_shared<QVFile>();
    }
}

QString fileNameOfKind(quint8 kind) {
    switch (kind % 4) {
    case 0:
        return QStringLiteral("Snippet.txt");
    case 1:
        return QStringLiteral("Swatch.plist");
    case 2:
        return QStringLiteral("Bookmark.webloc");
    default:
        return QStringLiteral("Document.pdf");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const quint8 kind = data[0];
    const QString path = FuzzSupport::writeScratchFile(fileNameOfKind(kind),
                                                       FuzzSupport::bytesOf(data + 1, size - 1));
    const QVFilePtr shortcut = shortcutOfKind(kind);
    shortcut->setUrl(FileURLs::fromPath(path), false, false, false, false);
    QMimeData drag;
    if (!QVBookmarksWindowController::writeItemsToPasteboard({QVOutlineItem{nullptr, shortcut}},
                                                             drag))
        return 0;
    EditorPasteboard::senderHasWebDataWithDraggingInfo(drag);
    EditorPasteboard::webLinkWithDraggingInfo(drag);
    EditorPasteboard::pathsWithDraggingInfo(drag);
    return 0;
}
