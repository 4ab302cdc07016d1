#pragma once

#include <QAbstractTableModel>
#include <functional>

// A table model that asks its controller for everything, as a table view asks its
// data source: the controller keeps the rows, the model only forwards.
class MWTableDataModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using RowCount = std::function<int()>;
    using Value = std::function<QVariant(int row, int column, int role)>;

    MWTableDataModel(int columns, RowCount rowCount, Value value, QObject* parent = nullptr);

    // Every row may be dragged and dropped on; `editableColumn` (or none, -1) may
    // be edited where `isEditable` agrees.
    void setEditableColumn(int column, std::function<bool(int row)> isEditable);

    // Asks the controller again for everything.
    void reloadData();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    // The list's controller decides what may be dropped; the view asks it.
    bool canDropMimeData(const QMimeData*, Qt::DropAction, int, int,
                         const QModelIndex&) const override {
        return true;
    }
    QStringList mimeTypes() const override { return {}; }

private:
    int columns_;
    RowCount rowCount_;
    Value value_;
    int editableColumn_ = -1;
    std::function<bool(int)> isEditable_;
};
