/*
 * Keeps a colour swatch shortcut in step with its file, reading the archived colour again each
 * time a non-empty URL is set. readFile unarchives the file; on success setColor stores the
 * colour, makes the hex tool tip and builds a 16-point swatch icon at scale 2. Any failure clears
 * the colour and the tool tip and marks the shortcut with the unreadable-content error.
 */
#include "library/QVColorFile.h"

#include "library/ColorUtilities.h"
#include "library/LibraryArchive.h"
#include "platform/RegularFile.h"

#include <QPixmap>

const QString QVColorFile::unreadableMessage =
    QStringLiteral("This color swatch can not be read: its file holds no color.");

ArchivablePtr QVColorFile::decode(const KeyedUnarchiver& coder) {
    auto file = std::make_shared<QVColorFile>();
    file->initWithCoder(coder);
    return file;
}

void QVColorFile::setColor(const MWColor& color) {
    color_ = color;
    tooltip_ = mw_hexStringShowPoundSign(color, true);
    setImage(QIcon(QPixmap::fromImage(mw_colorImageWithSize(color, QSizeF(16, 16), 2.0))));
}

void QVColorFile::setUrl(const QUrl& url, bool updateBookmarkData, bool checkAlias,
                         bool useFilePresenter, bool updateIcon) {
    QVFile::setUrl(url, updateBookmarkData, checkAlias, useFilePresenter, updateIcon);
    // The base class updates the path first; an emptied URL skips the read and keeps any earlier
    // colour.
    if (!this->url().isEmpty())
        readFile();
}

void QVColorFile::readFile() {
    // An archived colour is a few hundred bytes.
    constexpr qint64 largestSwatch = 1 << 20;
    const RegularFile::Contents file = RegularFile::read(path(), largestSwatch);
    // A swatch may be read before anything else has needed the library's classes.
    registerLibraryArchiveClasses();
    try {
        // A file that could not be read, a decoding error (Unusable included) and a root of
        // another class all fall through to the error state below.
        const ArchivablePtr root = file.status == RegularFile::Status::Read
                                       ? KeyedUnarchiver::unarchiveObject(file.bytes)
                                       : nullptr;
        if (auto color = std::dynamic_pointer_cast<MWColor>(root)) {
            setColor(*color);
            return;
        }
    } catch (const ArchiveDecodingError&) {
    }
    color_.reset();
    tooltip_.clear();
    showContentError(unreadableMessage);
}
