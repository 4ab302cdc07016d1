/*
 * Turns QTableView into a whole-row list whose Delete key, context menu and drag and drop are
 * handed to delegate objects. Reloads go through MWTableDataModel::reloadData, a model reset, and
 * then rebuild a selection from lastSelectedRows_. selectionChanged keeps that list current, and
 * it survives the reset. During a drag, dragMoveEvent stores a DropProposal from proposeDrop,
 * which consults the drop delegate, and paintEvent draws it as a line or a box. dropEvent
 * recomputes the proposal at the drop point and passes its row and operation to acceptDrop.
 */
#include "toolkit/MWDeleteTableView.h"

#include "toolkit/MWTableDataModel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <algorithm>

MWDeleteTableView::MWDeleteTableView(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(DragDrop);
    // Painted here, where the drop will really go.
    setDropIndicatorShown(false);
}

int MWDeleteTableView::numberOfRows() const {
    // Zero when no model is set, so the range checks below fail for every row.
    return model() ? model()->rowCount() : 0;
}

std::vector<int> MWDeleteTableView::selectedRowIndexes() const {
    std::vector<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Qt returns only rows whose every column is selected, in no set order; sorting puts the
    // lowest row first.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void MWDeleteTableView::selectRowIndexes(const std::vector<int>& rows) {
    if (!selectionModel())
        return;
    QItemSelection selection;
    const int columns = model()->columnCount();
    for (int row : rows) {
        if (row >= 0 && row < numberOfRows())
            selection.select(model()->index(row, 0), model()->index(row, columns - 1));
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // Rows outside the model are skipped, and ClearAndSelect replaces the whole selection. The
    // first row given, when valid, becomes current with NoUpdate so that the selection is not
    // changed a second time.
    if (!rows.empty() && rows.front() >= 0 && rows.front() < numberOfRows())
        selectionModel()->setCurrentIndex(model()->index(rows.front(), 0),
                                          QItemSelectionModel::NoUpdate);
}

void MWDeleteTableView::reloadRows() {
    if (auto* data = qobject_cast<MWTableDataModel*>(model()))
        data->reloadData();
    Q_EMIT reloaded();
}

void MWDeleteTableView::reloadData() {
    // As last selected: the controller's rows may have changed already, and Qt's
    // selection answers only for rows the model still has.
    const std::vector<int> selected = lastSelectedRows_;
    reloadRows();
    std::vector<int> kept;
    // Drops rows past the new count: remembered {2, 5} with 4 rows now keeps {2}.
    std::copy_if(selected.begin(), selected.end(), std::back_inserter(kept),
                 [rows = numberOfRows()](int row) { return row < rows; });
    // A reset drops the selection without a word: say so when nothing comes back.
    if (kept.empty() && !selected.empty()) {
        lastSelectedRows_.clear();
        Q_EMIT selectionDidChange();
    } else
        selectRowIndexes(kept);
}

void MWDeleteTableView::selectionChanged(const QItemSelection& selected,
                                         const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    // The new selection is remembered here because a model reset later clears Qt's own selection.
    lastSelectedRows_ = selectedRowIndexes();
    Q_EMIT selectionDidChange();
}

void MWDeleteTableView::mw_reloadDataSelectingRow(int row) {
    mw_reloadDataSelectingRows(row, 1);
}

void MWDeleteTableView::mw_reloadDataSelectingRows(int firstRow, int count) {
    // Straight to the new rows: bringing the old selection back first would have
    // the list's controller follow it for nothing.
    reloadRows();
    std::vector<int> rows;
    // For example, firstRow 3 and count 2 give {3, 4}. A count of 0 gives none, which clears the
    // selection.
    for (int row = firstRow; row < firstRow + count; ++row)
        rows.push_back(row);
    selectRowIndexes(rows);
    // If no requested row exists now but a selection was remembered, the reset dropped it
    // silently, so listeners are told here.
    if (selectedRowIndexes().empty() && !lastSelectedRows_.empty()) {
        lastSelectedRows_.clear();
        Q_EMIT selectionDidChange();
    }
}

void MWDeleteTableView::mw_reloadDataMaintainingSelection() {
    reloadData();
}

void MWDeleteTableView::keyPressEvent(QKeyEvent* event) {
    // Without a delete delegate these keys go to QTableView like any other key.
    if ((event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) && deleteDelegate_) {
        deleteDelegate_->tableViewDeleteFromKeyboard(this);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void MWDeleteTableView::contextMenuEvent(QContextMenuEvent* event) {
    // With no menu set, the event gets no menu.
    if (!menu_)
        return;
    const int row = rowAt(event->pos().y());
    const std::vector<int> selected = selectedRowIndexes();
    // A right click on a row that is already selected keeps a multi-row selection. A click below
    // the rows (row -1) leaves the selection alone.
    if (row >= 0 && std::find(selected.begin(), selected.end(), row) == selected.end())
        selectRowIndexes({row});
    setFocus(Qt::MouseFocusReason);
    clickedRow_ = row;
    // Blocking, so that the chosen entry still sees which row was clicked.
    menu_->exec(event->globalPos());
    // The clicked row is -1 again once exec returns, whichever entry was chosen.
    clickedRow_ = -1;
}

void MWDeleteTableView::startDrag(Qt::DropActions) {
    if (!dropDelegate_)
        return;
    auto data = std::make_unique<QMimeData>();
    // The delegate fills the MIME data; if it refuses, no drag starts.
    if (!dropDelegate_->writeRowsWithIndexes(this, selectedRowIndexes(), *data))
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data.release());
    // The offered actions come from sourceOperationMask_, not from Qt's supportedActions argument,
    // and Move is the default. The QDrag now owns the MIME data.
    drag->exec(sourceOperationMask_, Qt::MoveAction);
}

bool MWDeleteTableView::carriesDraggedType(const QMimeData* data) const {
    if (!data)
        return false;
    return std::any_of(draggedTypes_.begin(), draggedTypes_.end(),
                       [data](const QString& type) { return data->hasFormat(type); });
}

std::optional<MWDeleteTableView::DropProposal>
MWDeleteTableView::proposeDrop(const MWDraggingInfo& info, QPoint position) {
    if (!dropDelegate_)
        return std::nullopt;
    auto ask = [&](int row, MWTableViewDropOperation operation) -> std::optional<DropProposal> {
        const Qt::DropActions allowed = dropDelegate_->validateDrop(this, info, row, operation);
        if (!allowed)
            return std::nullopt;
        return DropProposal{row, operation, allowed};
    };
    const int row = rowAt(position.y());
    // A position where no row is appends: the drop goes above the row one past the last.
    if (row < 0)
        return ask(numberOfRows(), MWTableViewDropOperation::Above);
    const QRect rect = visualRect(model()->index(row, 0));
    // The edge band scales with row height: 22 px gives int(4.0) = 4. 8 px gives 1, which is
    // clamped to 2, and 100 px gives 18, clamped to 12.
    const int margin = std::clamp(int(rect.height() / 5.5), 2, 12);
    if (position.y() - rect.top() < margin)
        return ask(row, MWTableViewDropOperation::Above);
    if (rect.bottom() - position.y() < margin)
        return ask(row + 1, MWTableViewDropOperation::Above);
    // Between the bands, a drop onto the row is tried first.
    if (std::optional<DropProposal> on = ask(row, MWTableViewDropOperation::On))
        return on;
    // A list that takes nothing on its rows takes the drop at the nearer edge.
    return ask(position.y() < rect.center().y() ? row : row + 1, MWTableViewDropOperation::Above);
}

Qt::DropAction MWDeleteTableView::chooseAction(const QDropEvent& event,
                                               Qt::DropActions allowed) const {
    const Qt::DropActions possible = event.possibleActions() & allowed;
    // A target that allows only Copy always gets Copy.
    if (allowed == Qt::CopyAction)
        return Qt::CopyAction;
    // A drag from inside this program (the source is set) moves when moving is allowed.
    if (event.source() && (possible & Qt::MoveAction))
        return Qt::MoveAction;
    if (possible & event.proposedAction())
        return event.proposedAction();
    // Otherwise the proposed action is used if allowed. Failing that, the first allowed action in
    // the order Copy, Move, Link. For example, Copy|Link proposing Move gives Copy.
    for (Qt::DropAction action : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction}) {
        if (possible & action)
            return action;
    }
    return Qt::CopyAction;
}

void MWDeleteTableView::dragEnterEvent(QDragEnterEvent* event) {
    if (!carriesDraggedType(event->mimeData())) {
        event->ignore();
        return;
    }
    QTableView::dragEnterEvent(event);
    // Enter accepts any drag that carries a registered type; the real verdict is made on each
    // move.
    event->acceptProposedAction();
}

void MWDeleteTableView::dragMoveEvent(QDragMoveEvent* event) {
    QTableView::dragMoveEvent(event); // scrolls near the edges
    const MWDraggingInfo info{*event->mimeData(), event->source()};
    dropProposal_ = carriesDraggedType(event->mimeData())
                        ? proposeDrop(info, event->position().toPoint())
                        : std::nullopt;
    // Repaints on every move, so that an indicator from the previous position is erased.
    viewport()->update();
    if (!dropProposal_) {
        event->ignore();
        return;
    }
    event->setDropAction(chooseAction(*event, dropProposal_->operations));
    event->accept();
}

void MWDeleteTableView::dragLeaveEvent(QDragLeaveEvent* event) {
    QTableView::dragLeaveEvent(event);
    clearDropProposal();
}

void MWDeleteTableView::dropEvent(QDropEvent* event) {
    const MWDraggingInfo info{*event->mimeData(), event->source()};
    const std::optional<DropProposal> proposal =
        carriesDraggedType(event->mimeData()) ? proposeDrop(info, event->position().toPoint())
                                              : std::nullopt;
    // The stored proposal is cleared and the state left so that paintEvent stops drawing.
    // QTableView::dropEvent is never called, so the model never sees the drop and acceptDrop alone
    // performs it.
    clearDropProposal();
    setState(NoState);
    if (!proposal || !dropDelegate_) {
        event->ignore();
        return;
    }
    event->setDropAction(chooseAction(*event, proposal->operations));
    if (dropDelegate_->acceptDrop(this, info, proposal->row, proposal->operation))
        event->accept();
    else
        event->ignore();
}

void MWDeleteTableView::clearDropProposal() {
    dropProposal_.reset();
    viewport()->update();
}

void MWDeleteTableView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    // The indicator is drawn only while Qt's drag state holds; dropEvent's setState(NoState) ends
    // it.
    if (!dropProposal_ || state() != DraggingState)
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    const int rows = numberOfRows();
    if (dropProposal_->operation == MWTableViewDropOperation::On) {
        QRect rect = visualRect(model()->index(dropProposal_->row, 0));
        rect.setLeft(0);
        rect.setRight(viewport()->width() - 1);
        painter.drawRect(rect.adjusted(1, 1, -1, -1));
        return;
    }
    // A line at the top of the target row, at the bottom of the last row when appending, or at y =
    // 1 in an empty list.
    int y = 1;
    if (rows > 0 && dropProposal_->row < rows)
        y = visualRect(model()->index(dropProposal_->row, 0)).top();
    else if (rows > 0)
        y = visualRect(model()->index(rows - 1, 0)).bottom();
    painter.drawLine(0, y, viewport()->width(), y);
}
