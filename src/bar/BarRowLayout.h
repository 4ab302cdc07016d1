#pragma once

#include "library/QVFile.h"

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

// Where the parts of the bar's rows sit and what they show, shared by the
// painting, the tool tips and the cells handed to whoever asks for one.
namespace BarRowLayout {

constexpr int groupRowHeight = 26;
constexpr int shortcutRowHeight = 24;
constexpr int imageSize = 16;
constexpr int groupTextLeft = 26;
constexpr int shortcutTextLeft = 30;
constexpr int shortcutTextRightMargin = 8;
// What a group's name leaves free at the right end of a row without the settings button.
constexpr int groupTrailingSpace = 15;

// In the row's own coordinates.
inline QRect pinnedImageRect() {
    return {5, (groupRowHeight - imageSize) / 2, imageSize, imageSize};
}
inline QRect colorDotRect() {
    return {7, (groupRowHeight - 12) / 2, 12, 12};
}
constexpr double colorDotRadius = 3;
inline QRect shortcutImageRect() {
    return {8, (shortcutRowHeight - imageSize) / 2, imageSize, imageSize};
}
inline QRect shortcutTextRect(int rowWidth) {
    return {shortcutTextLeft, 0, std::max(0, rowWidth - shortcutTextLeft - shortcutTextRightMargin),
            shortcutRowHeight};
}

// The width a group's name may take: the first row shares its line with the
// settings button, the others keep a margin.
int groupTextSpace(int scrollWidth, bool firstRow, int settingsButtonWidth);
// The name's own width, narrowed to `space`.
int groupTextWidth(const QString& name, const QFont& font, int space);
inline QRect groupTextRect(int textWidth) {
    return {groupTextLeft, 0, textWidth, groupRowHeight};
}
// The expander image follows the name closely.
inline QRect expanderRect(int textWidth) {
    return {textWidth + groupTextLeft - 2, (groupRowHeight - imageSize) / 2, imageSize, imageSize};
}

QFont groupFont();
QFont shortcutFont();
// The bar's artwork, drawn at twice its size in points.
QPixmap image(const QString& name);
QPixmap expanderImage(bool expanded);

// What the pointer resting over a shortcut's name tells about it.
QString toolTipForFile(const QVFilePtr& file);

} // namespace BarRowLayout
