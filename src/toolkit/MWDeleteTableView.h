#pragma once

#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <optional>
#include <vector>

class MWDeleteTableView;
class QMimeData;

enum class MWTableViewDropOperation { On, Above };

// What a drop brings: its data, and the view it was dragged from when that is
// one of ours (none for a drag from another program).
struct MWDraggingInfo {
    const QMimeData& pasteboard;
    QObject* draggingSource = nullptr;
};

class MWDeleteTableViewDelegate {
public:
    virtual ~MWDeleteTableViewDelegate() = default;
    virtual void tableViewDeleteFromKeyboard(MWDeleteTableView* tableView) = 0;
};

// The controller that says what a drag out of a list carries and what a drop on
// it does.
class MWTableViewDropDelegate {
public:
    virtual ~MWTableViewDropDelegate() = default;
    // False refuses the drag.
    virtual bool writeRowsWithIndexes(MWDeleteTableView* tableView, const std::vector<int>& rows,
                                      QMimeData& pasteboard) = 0;
    // The operations the drop may do; none refuses it.
    virtual Qt::DropActions validateDrop(MWDeleteTableView* tableView, const MWDraggingInfo& info,
                                         int row, MWTableViewDropOperation operation) = 0;
    virtual bool acceptDrop(MWDeleteTableView* tableView, const MWDraggingInfo& info, int row,
                            MWTableViewDropOperation operation) = 0;
};

// A table of whole rows whose Delete and Backspace keys go to its delete delegate,
// whose right click selects the row under the pointer (unless it is selected
// already) before showing the list's menu, and whose drags and drops are decided
// by its drop delegate.
class MWDeleteTableView : public QTableView {
    Q_OBJECT
public:
    explicit MWDeleteTableView(QWidget* parent = nullptr);

    void setDeleteDelegate(MWDeleteTableViewDelegate* delegate) { deleteDelegate_ = delegate; }
    void setDropDelegate(MWTableViewDropDelegate* delegate) { dropDelegate_ = delegate; }
    // Drags are offered to drop targets only when they carry one of these types.
    void registerForDraggedTypes(const QStringList& types) { draggedTypes_ = types; }
    void setDraggingSourceOperationMask(Qt::DropActions mask) { sourceOperationMask_ = mask; }
    QMenu* menu() const { return menu_; }
    void setMenu(QMenu* menu) { menu_ = menu; }

    // The row of the context click whose menu is showing; -1 otherwise.
    int clickedRow() const { return clickedRow_; }
    void setClickedRow(int row) { clickedRow_ = row; }
    int numberOfRows() const;
    std::vector<int> selectedRowIndexes() const;
    void selectRowIndexes(const std::vector<int>& rows);

    // Keeps the selected rows that are still there.
    void reloadData();
    void mw_reloadDataSelectingRow(int row);
    void mw_reloadDataSelectingRows(int firstRow, int count);
    void mw_reloadDataMaintainingSelection();

    // Where a drop at `position` (in the viewport) would go, after the drop
    // delegate has had its say; none when it refuses the drop.
    struct DropProposal {
        int row = -1;
        MWTableViewDropOperation operation = MWTableViewDropOperation::Above;
        Qt::DropActions operations;
    };
    std::optional<DropProposal> proposeDrop(const MWDraggingInfo& info, QPoint position);

Q_SIGNALS:
    // After every reload, once the rows are there again.
    void reloaded();
    // The selected rows changed, also when a reload left none of them.
    void selectionDidChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    // The model asked again, the selection left as Qt's reset leaves it.
    void reloadRows();
    bool carriesDraggedType(const QMimeData* data) const;
    Qt::DropAction chooseAction(const QDropEvent& event, Qt::DropActions allowed) const;
    void clearDropProposal();

    MWDeleteTableViewDelegate* deleteDelegate_ = nullptr;
    MWTableViewDropDelegate* dropDelegate_ = nullptr;
    QPointer<QMenu> menu_;
    QStringList draggedTypes_;
    Qt::DropActions sourceOperationMask_ = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    int clickedRow_ = -1;
    std::optional<DropProposal> dropProposal_;
    std::vector<int> lastSelectedRows_;
};
