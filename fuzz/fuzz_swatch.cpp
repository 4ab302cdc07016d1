// A colour swatch's file: a keyed archive of one colour, read by the swatch
// shortcut pointed at it, then shown in every form.
#include "FuzzSupport.h"
#include "LibraryUse.h"
#include "library/QVColorFile.h"
#include "platform/FileURLs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = FuzzSupport::writeScratchFile(QStringLiteral("Swatch.plist"),
                                                       FuzzSupport::bytesOf(data, size));
    QVColorFile swatch;
    swatch.setUrl(FileURLs::fromPath(path), false, false, false, false);
    if (swatch.color())
        LibraryUse::showColor(*swatch.color());
    return 0;
}
