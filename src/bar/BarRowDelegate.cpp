/*
 * Paints each bar row from the item the outline's model holds for the index, using rectangles from
 * BarRowLayout in the row's own coordinates. A group gets a pinned image or colour dot, then its
 * name narrowed to the width groupTextSpace_ gives, then an expander. A shortcut gets its image
 * and title. Artwork is scaled once, at construction, to the outline's pixel ratio. Tool tips use
 * the same layout, so they appear only over a shortcut's name.
 */
#include "bar/BarRowDelegate.h"

#include "bar/BarRowLayout.h"
#include "bar/QVOutlineView.h"
#include "library/QVGroup.h"

#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

using namespace BarRowLayout;

namespace {
// The artwork at the screen's own resolution, smoothly: scaled at paint time it
// would be sampled roughly and land a pixel off where a label puts it.
QPixmap forScreen(const QPixmap& artwork, qreal screenRatio) {
    // Artwork already at the screen's ratio is returned as is. For example, artwork 16×16 points
    // wide at ratio 1.5 becomes 24×24 pixels with ratio 1.5, still 16×16 points.
    if (qFuzzyCompare(artwork.devicePixelRatio(), screenRatio))
        return artwork;
    QPixmap scaled = artwork.scaled(artwork.deviceIndependentSize().toSize() * screenRatio,
                                    Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(screenRatio);
    return scaled;
}
} // namespace

// Fonts and pixmaps are built once here, and the pixmaps take the pixel ratio the outline has at
// this moment.
BarRowDelegate::BarRowDelegate(QVOutlineView* outline, std::function<int(int row)> groupTextSpace,
                               std::function<bool()> showExtensions)
    : QStyledItemDelegate(outline), outline_(outline), groupTextSpace_(std::move(groupTextSpace)),
      showExtensions_(std::move(showExtensions)), groupFont_(groupFont()),
      shortcutFont_(shortcutFont()),
      pinnedImage_(forScreen(image(QStringLiteral("icon-pinned")), outline->devicePixelRatioF())),
      expandedImage_(forScreen(expanderImage(true), outline->devicePixelRatioF())),
      collapsedImage_(forScreen(expanderImage(false), outline->devicePixelRatioF())) {}

// The height depends only on the row's kind: 26 for a group and 24 for a shortcut. The width
// follows the option's rectangle.
QSize BarRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const bool group = outline_->outlineModel()->itemForIndex(index).isGroup();
    return QSize(option.rect.width(), group ? groupRowHeight : shortcutRowHeight);
}

void BarRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    const QVOutlineItem item = outline_->outlineModel()->itemForIndex(index);
    // An index with no item paints nothing; the list still draws the background.
    if (item.isNull())
        return;
    // The painter is saved and restored around the translation so the next row starts from the
    // list's own state.
    painter->save();
    painter->translate(option.rect.topLeft());
    if (item.isGroup())
        paintGroup(painter, option, item, outline_->rowForIndex(index));
    else
        paintShortcut(painter, option, item);
    painter->restore();
}

void BarRowDelegate::paintGroup(QPainter* painter, const QStyleOptionViewItem& option,
                                const QVOutlineItem& item, int row) const {
    const QVGroup& group = *item.group;
    QStyle* style = outline_->style();
    if (group.isPinned()) {
        style->drawItemPixmap(painter, pinnedImageRect(), Qt::AlignCenter, pinnedImage_);
    } else if (group.color()) {
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath dot;
        dot.addRoundedRect(QRectF(colorDotRect()), colorDotRadius, colorDotRadius);
        painter->fillPath(dot, group.color()->toQColor());
    }
    // groupTextSpace_ is optional. Without it the space is 0, so the width is 0: paintName draws
    // nothing and the expander sits at x = 0 + 26 − 2 = 24.
    const int textWidth =
        groupTextWidth(group.name(), groupFont_, groupTextSpace_ ? groupTextSpace_(row) : 0);
    paintName(painter, option, groupTextRect(textWidth), groupFont_, group.name());
    // The expander is placed from the name's drawn width, not from the space, so it follows a
    // short name closely.
    style->drawItemPixmap(painter, expanderRect(textWidth), Qt::AlignCenter,
                          group.isExpanded() ? expandedImage_ : collapsedImage_);
}

void BarRowDelegate::paintShortcut(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QVOutlineItem& item) const {
    const QVFile& file = *item.file;
    outline_->style()->drawItemPixmap(painter, shortcutImageRect(), Qt::AlignCenter,
                                      file.image().pixmap(QSize(imageSize, imageSize)));
    paintName(painter, option, shortcutTextRect(option.rect.width()), shortcutFont_,
              file.title(showExtensions_ && showExtensions_()));
}

void BarRowDelegate::paintName(QPainter* painter, const QStyleOptionViewItem& option,
                               const QRect& rect, const QFont& font, const QString& name) const {
    // An empty rectangle (no space left for the name) or an empty name draws nothing.
    if (rect.isEmpty() || name.isEmpty())
        return;
    painter->setFont(font);
    // A selected row is filled with the accent colour, on which names read in white.
    painter->setPen(option.state.testFlag(QStyle::State_Selected) ? QColor(Qt::white) : textColor_);
    // The name is cut with an ellipsis to the rectangle's width, so a long name ends before the
    // expander or the row's right margin.
    const QString shown = QFontMetrics(font).elidedText(name, Qt::ElideRight, rect.width());
    outline_->style()->drawItemText(painter, rect, Qt::AlignLeft | Qt::AlignVCenter, option.palette,
                                    true, shown, QPalette::NoRole);
}

bool BarRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                               const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Only tool-tip requests are handled here; every other help event goes to the base class.
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QVOutlineItem item = outline_->outlineModel()->itemForIndex(index);
    // The point is made row-relative to match shortcutTextRect. On a row 200 wide the name spans x
    // 30 to 192 (width 200 − 30 − 8 = 162).
    const QPoint inRow = event->pos() - option.rect.topLeft();
    const QString tip = item.isFile() && shortcutTextRect(option.rect.width()).contains(inRow)
                            ? toolTipForFile(item.file)
                            : QString();
    // Returning true even when the tip is hidden keeps the base class from showing any other tip
    // elsewhere on the row.
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), tip, view);
    return true;
}
