#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <functional>

class QVOutlineView;
struct QVOutlineItem;

// Paints the bar's rows straight from what each row shows, with the list's own
// style: no widget is configured or rendered per row. The row's background
// (hover, highlight, selection) is the list's to draw; this paints what lies on it.
class BarRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `groupTextSpace` gives the width a group's name may take on a row;
    // `showExtensions` tells how shortcuts are titled.
    BarRowDelegate(QVOutlineView* outline, std::function<int(int row)> groupTextSpace,
                   std::function<bool()> showExtensions);

    // The names' colour on a row that is not selected.
    void setTextColor(const QColor& color) { textColor_ = color; }
    QColor textColor() const { return textColor_; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // A shortcut's tool tip shows only over its name, where the user reads it.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    void paintGroup(QPainter* painter, const QStyleOptionViewItem& option,
                    const QVOutlineItem& item, int row) const;
    void paintShortcut(QPainter* painter, const QStyleOptionViewItem& option,
                       const QVOutlineItem& item) const;
    void paintName(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                   const QFont& font, const QString& name) const;

    QVOutlineView* outline_;
    std::function<int(int row)> groupTextSpace_;
    std::function<bool()> showExtensions_;
    QColor textColor_ = Qt::black;
    QFont groupFont_;
    QFont shortcutFont_;
    QPixmap pinnedImage_;
    QPixmap expandedImage_;
    QPixmap collapsedImage_;
};
