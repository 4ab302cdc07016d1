// A web bookmark's file: the property list itself, and the shortcut that reads
// its address from it.
#include "FuzzSupport.h"
#include "LibraryUse.h"
#include "platform/FileURLs.h"
#include "platform/PropertyList.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = FuzzSupport::bytesOf(data, size);
    PropertyList::parseValue(bytes);
    const QString path = FuzzSupport::writeScratchFile(QStringLiteral("Bookmark.webloc"), bytes);
    auto bookmark = std::make_shared<QVFile>();
    bookmark->setUrl(FileURLs::fromPath(path), false, false, false, false);
    LibraryUse::showShortcuts({bookmark});
    return 0;
}
