/*
 * Two item delegates for the editor's lists. ErrorCellDelegate paints each row itself. The style
 * draws only the row's background and selection state. On top of that go a 32-pixel image at the
 * left and two elided text lines, a title over a smaller, dimmed detail line, centred as one block
 * in a row of fixed height. GroupNameDelegate hands out a frameless QLineEdit that is bounded by a
 * QVMaxLengthFormatter and stamped with its row as the "tag" property, and it never writes the
 * model. Its event filter turns Escape into cancelOperation, then closes the field if it is still
 * shown.
 */
#include "manage/EditorCellDelegates.h"

#include "manage/QVMaxLengthFormatter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace {
// The image is always drawn as a 32 by 32 square, centred vertically in the cell.
constexpr int imageSize = 32;
constexpr int padding = 6;
} // namespace

void ErrorCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // A copy with text and icon cleared, so the style paints the background and selection without
    // drawing the title or image a second time.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    // The view's own style is preferred so the row matches its widget; the application style is
    // used when there is no widget.
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const QRect cell = option.rect;
    // In a 45-pixel row the image's top sits (45 - 32) / 2 = 6 pixels down, and its left edge sits
    // 6 pixels in.
    const QRect imageRect(cell.left() + padding, cell.top() + (cell.height() - imageSize) / 2,
                          imageSize, imageSize);
    const QIcon image = index.data(Qt::DecorationRole).value<QIcon>();
    if (!image.isNull())
        image.paint(painter, imageRect);

    // A selected row uses HighlightedText, others use Text, taken from the Active or Inactive
    // group according to the window's state.
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    const QColor titleColor =
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    QColor detailColor = titleColor;
    // The detail line has the title's colour at 60% opacity.
    detailColor.setAlphaF(0.6f);

    // QRect::right() is left + width - 1, so with the cell at x = 0 the image ends at 37 and the
    // text starts at 37 + 6 + 2 = 45.
    const int textLeft = imageRect.right() + padding + 2;
    // Clamped at 0 so that a cell narrower than the image and paddings gives an empty width rather
    // than a negative one.
    const int textWidth = std::max(0, cell.right() - padding - textLeft);
    QFont titleFont = option.font;
    QFont detailFont = option.font;
    // The detail is 1.5 points smaller but never below 7: a 10-point font gives 8.5, and an
    // 8-point font gives 7.
    detailFont.setPointSizeF(std::max(7.0, option.font.pointSizeF() - 1.5));
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics detailMetrics(detailFont);
    const int textHeight = titleMetrics.height() + detailMetrics.height();
    // Both lines are centred together as one block, not each line on its own.
    const int top = cell.top() + (cell.height() - textHeight) / 2;

    // save/restore keeps the font and pen set below from reaching whatever the view paints next.
    painter->save();
    painter->setFont(titleFont);
    painter->setPen(titleColor);
    painter->drawText(QRect(textLeft, top, textWidth, titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                              Qt::ElideMiddle, textWidth));
    painter->setFont(detailFont);
    painter->setPen(detailColor);
    painter->drawText(
        QRect(textLeft, top + titleMetrics.height(), textWidth, detailMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        detailMetrics.elidedText(index.data(EditorRole::Detail).toString().simplified(),
                                 Qt::ElideRight, textWidth));
    painter->restore();
}

QSize ErrorCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    // The width comes from the base class; the height is always rowHeight, whatever the content.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), rowHeight);
}

GroupNameDelegate::GroupNameDelegate(int maxLength, QObject* parent)
    : QStyledItemDelegate(parent), maxLength_(maxLength) {}

int GroupNameDelegate::tagOf(const QLineEdit* field) {
    // Gives -1 for no field; a field without the property gives 0, because an empty QVariant
    // converts to 0.
    return field ? field->property("tag").toInt() : -1;
}

QWidget* GroupNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
    auto* field = new QLineEdit(parent);
    field->setFrame(false);
    // The row at the moment the field is made; the module reads it back through tagOf to find the
    // group.
    field->setProperty("tag", index.row());
    auto* formatter = new QVMaxLengthFormatter(field);
    formatter->setMaxLength(maxLength_);
    // The validator cuts text that runs past maxLength_ instead of rejecting the keystroke or
    // paste.
    field->setValidator(formatter);
    return field;
}

void GroupNameDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // Only a QLineEdit receives the text; any other editor is left as it is.
    if (auto* field = qobject_cast<QLineEdit*>(editor))
        field->setText(index.data(Qt::EditRole).toString());
}

bool GroupNameDelegate::eventFilter(QObject* object, QEvent* event) {
    // Returning false here also keeps the base filter from seeing the event, which would otherwise
    // commit and close the field.
    auto* field = qobject_cast<QLineEdit*>(object);
    // A field the list has let go of loses the focus as it hides or goes away:
    // that is no end of editing to commit.
    if (!field || (event->type() == QEvent::FocusOut && !field->isVisible()))
        return false;
    if (field && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // The cancelOperation handler may reload the list and delete the field; the QPointer then
        // turns null and no close is sent.
        QPointer<QLineEdit> guard = field;
        Q_EMIT cancelOperation(field);
        // Committed like Return; the field then closes unless a reload has taken it.
        if (guard && guard->isVisible())
            Q_EMIT closeEditor(guard);
        // Consuming Escape keeps the base filter from handling it as its own cancel.
        return true;
    }
    // Return, Tab and focus loss from a visible field reach the base filter, which commits and
    // closes the editor through the usual signals.
    return QStyledItemDelegate::eventFilter(object, event);
}
