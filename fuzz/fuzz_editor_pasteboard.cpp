// A drop on the Manage window's lists: files, a browser's link, our own web
// bookmarks or rows, in whatever mix the input's records give.
#include "FuzzSupport.h"
#include "MimeInput.h"
#include "manage/EditorPasteboard.h"
#include "toolkit/PasteboardTypes.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::unique_ptr<QMimeData> drop = MimeInput::decode(FuzzSupport::bytesOf(data, size));
    EditorPasteboard::senderHasWebDataWithDraggingInfo(*drop);
    EditorPasteboard::pathsWithDraggingInfo(*drop);
    for (const QString& rows :
         {PasteboardType::draggableTableView, PasteboardType::draggableTableView2}) {
        if (drop->hasFormat(rows))
            EditorPasteboard::unarchivedRows(drop->data(rows));
    }
    // The bookmark a dropped link becomes is written to disk; each one goes
    // again so that a long run does not fill the scratch folder.
    if (const std::optional<QString> written = EditorPasteboard::makeWebLocFileWithWithInfo(*drop))
        QDir(QFileInfo(*written).path()).removeRecursively();
    return 0;
}
