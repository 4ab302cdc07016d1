/*
 * Computes the width-dependent parts of the row layout and builds the fonts, artwork and tool-tip
 * texts shared by everything that shows bar rows.
 */
#include "bar/BarRowLayout.h"

#include "library/QVColorFile.h"
#include "library/QVTextSnippetFile.h"
#include "toolkit/MWWindowHelpers.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

namespace BarRowLayout {

int groupTextSpace(int scrollWidth, bool firstRow, int settingsButtonWidth) {
    // Example: a scroll width of 250 gives 250 − 26 − 15 = 209 on an ordinary row. On the first
    // row with a settings button 40 wide it gives 250 − 26 − 40 = 184.
    return scrollWidth - groupTextLeft - (firstRow ? settingsButtonWidth : groupTrailingSpace);
}

int groupTextWidth(const QString& name, const QFont& font, int space) {
    // The measured width is rounded up to whole pixels and capped at `space`. It is never
    // negative, even when `space` is.
    return std::max(0, std::min(space, int(std::ceil(mw_stringWidthWithFont(name, font)))));
}

QFont shortcutFont() {
    QFont font = QApplication::font();
    font.setPixelSize(13);
    return font;
}

QFont groupFont() {
    // The group font starts from the shortcut font, so both follow the application's family; it is
    // then set to 12 px and bold.
    QFont font = shortcutFont();
    font.setPixelSize(12);
    font.setBold(true);
    return font;
}

QPixmap image(const QString& name) {
    QPixmap image(QStringLiteral(":/images/") + name + QStringLiteral(".png"));
    // A ratio of 2 makes the artwork take half its pixel size in points.
    image.setDevicePixelRatio(2);
    return image;
}

QPixmap expanderImage(bool expanded) {
    return image(expanded ? QStringLiteral("icon-expanded") : QStringLiteral("icon-collapsed"));
}

QString toolTipForFile(const QVFilePtr& file) {
    // The checks run in order, so an error wins over every other kind. An empty error message
    // falls back to the fixed text, and a file matching none of the checks shows its path.
    if (file->hasError())
        return file->errorMessage().isEmpty()
                   ? QStringLiteral("This file has been deleted or moved.")
                   : file->errorMessage();
    if (file->isAlias())
        return QStringLiteral(
            "Click to allow Quiverlane access to the location the alias points to.");
    if (file->isWebLoc() && !file->webLocation().isEmpty())
        return file->webLocation();
    if (auto snippet = std::dynamic_pointer_cast<QVTextSnippetFile>(file))
        return snippet->snippet();
    if (auto swatch = std::dynamic_pointer_cast<QVColorFile>(file))
        return swatch->tooltip();
    return file->path();
}

} // namespace BarRowLayout
