/*
 * Handles dragging and dropping rows on both tables. A drag out writes the row indexes under a
 * type private to each table: draggableTableView2 for groups and draggableTableView for shortcuts.
 * Shortcut drags also write their file URLs. validateDrop picks the allowed actions from what the
 * drag carries and where it lands. acceptDrop then either reorders rows within a table or adds the
 * dropped paths to a group, and a drag of shortcuts from the list onto another group also takes
 * them out of the current one. Every change goes into the shared store, which is saved before the
 * tables reload.
 */
#include "manage/WIEditorModule.h"

#include "library/QVGroupManager.h"
#include "manage/EditorPasteboard.h"
#include "toolkit/PasteboardTypes.h"

#include <QMimeData>
#include <algorithm>

namespace {
// Offered for drags of a table's own rows, which become reorders.
constexpr Qt::DropActions everyOperation = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

QVGroupManager& store() {
    return QVGroupManager::sharedInstance();
}

// True when the drag carries paths or web data, the content that becomes new shortcuts rather than
// a reorder.
bool bringsFiles(const QMimeData& pasteboard) {
    return EditorPasteboard::pathsWithDraggingInfo(pasteboard).has_value() ||
           EditorPasteboard::senderHasWebDataWithDraggingInfo(pasteboard);
}

// The block of `moved` rows taken out of `items` and put back, in their order,
// at `destination` of what is left.
template <class T>
std::vector<T> reordered(std::vector<T> items, const std::vector<int>& moved, int destination) {
    // Expects moved sorted ascending, without repeats and in range: erasing from the last index
    // back keeps the earlier indexes valid. For items [A,B,C,D,E], moved {1,3} and destination 2,
    // the block is [B,D], what is left is [A,C,E], and the result is [A,C,B,D,E].
    std::vector<T> block;
    for (int row : moved)
        block.push_back(items[row]);
    for (auto row = moved.rbegin(); row != moved.rend(); ++row)
        items.erase(items.begin() + *row);
    // A destination past the remaining items appends the block.
    destination = std::clamp(destination, 0, int(items.size()));
    items.insert(items.begin() + destination, block.begin(), block.end());
    return items;
}
} // namespace

bool WIEditorModule::writeRowsWithIndexes(MWDeleteTableView* tableView,
                                          const std::vector<int>& rows, QMimeData& pasteboard) {
    // Cleared at each drag start, so indexes from a drag that never dropped cannot reach the next
    // drop.
    fileRowIndexes_.reset();
    if (rows.empty())
        return false;
    const bool groups = tableView == groupsTableView_;
    // A drag whose first row is the pinned group is refused.
    if (groups && groupsArray_[rows.front()]->isPinned())
        return false;
    pasteboard.setData(groups ? PasteboardType::draggableTableView2
                              : PasteboardType::draggableTableView,
                       EditorPasteboard::archivedRows(rows));
    if (groups)
        return true;
    // Shortcuts also go out as file URLs, so a drop outside the editor receives the files; those
    // without a path are left out.
    QList<QUrl> paths;
    for (int row : rows) {
        const QString path = filesArray_[row]->url().path();
        if (!path.isEmpty())
            paths.append(QUrl::fromLocalFile(path));
    }
    if (!paths.isEmpty()) {
        pasteboard.setUrls(paths);
        // Recorded only when some path went out, so acceptDrop can later take exactly these rows
        // out of the current group.
        fileRowIndexes_ = rows;
    }
    return true;
}

Qt::DropActions WIEditorModule::validateDrop(MWDeleteTableView* tableView,
                                             const MWDraggingInfo& info, int,
                                             MWTableViewDropOperation operation) {
    const QMimeData& pasteboard = info.pasteboard;
    const bool on = operation == MWTableViewDropOperation::On;
    // On the shortcut list, a drop onto a row is refused. Outside files are copied in between
    // rows, and the list's own row data may be reordered with any action.
    if (tableView == filesTableView_) {
        if (on)
            return {};
        if (bringsFiles(pasteboard))
            return Qt::CopyAction;
        return pasteboard.hasFormat(PasteboardType::draggableTableView) ? everyOperation
                                                                        : Qt::DropActions();
    }
    // On the groups table, files may only be dropped onto a group, and only group row data may
    // land between groups.
    if (on)
        return bringsFiles(pasteboard) ? Qt::CopyAction : Qt::DropActions();
    if (bringsFiles(pasteboard))
        return {};
    return pasteboard.hasFormat(PasteboardType::draggableTableView2) ? everyOperation
                                                                     : Qt::DropActions();
}

bool WIEditorModule::acceptDrop(MWDeleteTableView* tableView, const MWDraggingInfo& info, int row,
                                MWTableViewDropOperation operation) {
    // The target is the current group, unless files land on the groups table. There it is the
    // group at the drop row, or null for a row out of range.
    const QVGroupPtr current = currentGroup();
    QVGroupPtr target = current;
    if (tableView == groupsTableView_ && bringsFiles(info.pasteboard))
        target = row >= 0 && row < int(groupsArray_.size()) ? groupsArray_[row] : nullptr;
    // Kept locally and cleared at once, so every exit below leaves no indexes behind.
    const std::optional<std::vector<int>> dragged = fileRowIndexes_;
    fileRowIndexes_.reset();

    // A drag from inside the application into the group already shown is a reorder of this table's
    // rows.
    if (target == current && info.draggingSource) {
        reorderRows(tableView, info, row);
        return true;
    }
    // With no target group or no paths nothing is added, and the drag is tried as a reorder; that
    // only reloads the table when the drag carries none of this table's row data.
    if (!acceptFilesTableViewDrop(info, row, operation, target)) {
        reorderRows(tableView, info, row);
        return true;
    }
    // Reaching here with the shortcut list as source means the target differs from the current
    // group, so the drop was on another group's row, and the dragged shortcuts move there.
    if (info.draggingSource == filesTableView_ && current && dragged) {
        std::vector<QVFilePtr> moved;
        for (int index : *dragged) {
            // Indexes past the end of the list are skipped.
            if (index < int(filesArray_.size()))
                moved.push_back(filesArray_[index]);
        }
        // The same shortcuts now live in the target group: their files stay.
        for (const QVFilePtr& file : moved)
            current->removeFile(file, false);
        store().save();
        filesArray_ = current->files();
        filesTableView_->reloadData();
        // Selects the group the shortcuts were dropped on.
        groupsTableView_->selectRowIndexes({row});
    }
    return true;
}

void WIEditorModule::reorderRows(MWDeleteTableView* tableView, const MWDraggingInfo& info,
                                 int row) {
    const bool groups = tableView == groupsTableView_;
    const QString type =
        groups ? PasteboardType::draggableTableView2 : PasteboardType::draggableTableView;
    // The moved rows come only from this table's own type, so a group drag is never applied to the
    // shortcut list, or the reverse.
    const std::optional<std::vector<int>> moved =
        info.pasteboard.hasFormat(type)
            ? EditorPasteboard::unarchivedRows(info.pasteboard.data(type))
            : std::nullopt;
    const int count = groups ? int(groupsArray_.size()) : int(filesArray_.size());
    const QVGroupPtr current = currentGroup();
    // Bails with a plain reload in four cases: no rows can be read, the last row is past the end,
    // the shortcut list has no group, or the block starts at the pinned group.
    if (!moved || moved->empty() || moved->back() >= count || (!groups && !current) ||
        (groups && moved->front() == 0)) {
        tableView->reloadData();
        return;
    }
    // Rows removed from above the drop row shift it up. Moving rows {1,2} to drop row 4 of six
    // gives before 2 and destination 2: [0,1,2,3,4,5] becomes [0,3,1,2,4,5], the block sitting
    // just above the old row 4.
    const int before =
        int(std::count_if(moved->begin(), moved->end(), [row](int index) { return index < row; }));
    int destination = row - before;
    // Nothing goes above the pinned group.
    if (groups && destination == 0)
        destination = 1;
    // The block must still fit at the end of the list: with 6 rows and 2 moved, the highest start
    // is 4.
    destination = std::min(destination, count - int(moved->size()));
    if (groups) {
        groupsArray_ = reordered(groupsArray_, *moved, destination);
        store().updateGroups(groupsArray_);
    } else {
        filesArray_ = reordered(filesArray_, *moved, destination);
        current->updateFiles(filesArray_);
    }
    store().save();
    // Selects the moved block in its new place.
    tableView->mw_reloadDataSelectingRows(destination, int(moved->size()));
}

bool WIEditorModule::acceptFilesTableViewDrop(const MWDraggingInfo& info, int row,
                                              MWTableViewDropOperation, const QVGroupPtr& group) {
    if (!group)
        return false;
    QStringList paths =
        EditorPasteboard::pathsWithDraggingInfo(info.pasteboard).value_or(QStringList());
    // Web data becomes a bookmark file whose path joins the dropped paths.
    if (EditorPasteboard::senderHasWebDataWithDraggingInfo(info.pasteboard)) {
        if (std::optional<QString> bookmark =
                EditorPasteboard::makeWebLocFileWithWithInfo(info.pasteboard))
            paths.append(*bookmark);
    }
    if (paths.isEmpty())
        return false;
    std::vector<QVFilePtr> files = group->files();
    for (int k = 0; k < paths.size(); ++k) {
        const QString& path = paths[k];
        // Paths the group already holds are skipped, compared by URL path.
        const bool present =
            std::any_of(files.begin(), files.end(),
                        [&path](const QVFilePtr& file) { return file->url().path() == path; });
        if (present)
            continue;
        // An existing store shortcut for the path is reused before a new one is made.
        QVFilePtr file = store().fileWithPath(path);
        if (!file) {
            file = std::make_shared<QVFile>();
            file->setUrl(QUrl::fromLocalFile(path));
        }
        // Each kept path goes at row + k, so the dropped order is kept: row 2 with paths [p,q]
        // into [a,b,c] gives [a,b,p,c] and then [a,b,p,q,c]. A negative row, or one past the end,
        // appends.
        const size_t position = size_t(row + k);
        if (row >= 0 && files.size() >= position)
            files.insert(files.begin() + position, file);
        else
            files.push_back(file);
    }
    group->updateFiles(files);
    store().save();
    // The shortcut list is refreshed only if the group is the one it shows.
    if (group == currentGroup()) {
        filesArray_ = group->files();
        filesTableView_->reloadData();
    }
    return true;
}
