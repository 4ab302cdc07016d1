/*
 * Adapts callbacks to QAbstractTableModel. The row count and every cell value come from
 * std::function objects called on each request, so the model stores no rows. A change in the
 * controller shows only after reloadData resets the model. Flags allow selection, dragging and
 * dropping on every cell, and editing only where setEditableColumn's column and predicate agree.
 */
#include "toolkit/MWTableDataModel.h"

MWTableDataModel::MWTableDataModel(int columns, RowCount rowCount, Value value, QObject* parent)
    : QAbstractTableModel(parent), columns_(columns), rowCount_(std::move(rowCount)),
      value_(std::move(value)) {}

void MWTableDataModel::setEditableColumn(int column, std::function<bool(int)> isEditable) {
    editableColumn_ = column;
    isEditable_ = std::move(isEditable);
}

void MWTableDataModel::reloadData() {
    // An empty reset makes views drop their indexes and selection and ask rowCount and data again.
    beginResetModel();
    endResetModel();
}

int MWTableDataModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rowCount_();
}

int MWTableDataModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant MWTableDataModel::data(const QModelIndex& index, int role) const {
    // An index from before the controller's rows shrank returns an empty QVariant and never
    // reaches value_.
    if (!index.isValid() || index.row() >= rowCount_())
        return {};
    return value_(index.row(), index.column(), role);
}

Qt::ItemFlags MWTableDataModel::flags(const QModelIndex& index) const {
    // The space below the last row takes drops too: a drop there goes to the end.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.column() == editableColumn_ && isEditable_ && isEditable_(index.row()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

Qt::DropActions MWTableDataModel::supportedDropActions() const {
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

Qt::DropActions MWTableDataModel::supportedDragActions() const {
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}
