#pragma once

#include <QStyledItemDelegate>

class QLineEdit;

// The roles the editor's lists answer beyond Qt's own.
namespace EditorRole {
// The second line of a shortcut's row.
constexpr int Detail = Qt::UserRole + 1;
} // namespace EditorRole

// A shortcut's row: its image, its title and, under it, the detail line.
class ErrorCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 45;
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The name of a group, edited in place in a field that takes at most
// `maxLength` characters and carries its row as its "tag". The field's text is
// never written back by the delegate: the editor commits it (commitData), and
// Escape asks it to commit the text typed so far too.
class GroupNameDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GroupNameDelegate(int maxLength, QObject* parent);

    static int tagOf(const QLineEdit* field);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

Q_SIGNALS:
    void cancelOperation(QLineEdit* field);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    int maxLength_;
};
