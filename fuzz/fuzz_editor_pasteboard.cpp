// A drop on the Manage window's lists: files, a browser's link, our own web
// bookmarks or rows, in whatever mix the input's records give.
#include "FuzzSupport.h"
#include "MimeInput.h"
#include "library/QVFile.h"
#include "manage/EditorPasteboard.h"
#include "platform/FileURLs.h"
#include "toolkit/PasteboardTypes.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::unique_ptr<QMimeData> drop = MimeInput::decode(FuzzSupport::bytesOf(data, size));
    EditorPasteboard::senderHasWebDataWithDraggingInfo(*drop);
    EditorPasteboard::pathsWithDraggingInfo(*drop);
    for (const QString& rows :
         {PasteboardType::draggableTableView, PasteboardType::draggableTableView2}) {
        if (drop->hasFormat(rows))
            EditorPasteboard::unarchivedRows(drop->data(rows));
    }
    const std::optional<QString> written = EditorPasteboard::makeWebLocFileWithWithInfo(*drop);
    if (!written)
        return 0;
    // The bookmark a dropped link becomes must lead back to that link.
    auto bookmark = std::make_shared<QVFile>();
    bookmark->setUrl(FileURLs::fromPath(*written), false, false, false, false);
    const std::optional<EditorPasteboard::WebLink> link =
        EditorPasteboard::webLinkWithDraggingInfo(*drop);
    const bool leadsBack = link && bookmark->webLocation() == link->url;
    // Each bookmark goes again, or a long run would fill the scratch folder.
    QDir(QFileInfo(*written).path()).removeRecursively();
    if (!leadsBack)
        abort();
    return 0;
}
