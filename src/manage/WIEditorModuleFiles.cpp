/*
 * Runs the editor's shortcut list: its table model, the actions of its buttons and menu, the
 * preview panel and the space bar. The model reads rows live from filesArray_ through
 * configureDetailCell. So every edit is applied to the current group, the store is saved,
 * filesArray_ is copied back from the group, and only then is the table reloaded. Actions work on
 * the rows from tableViewSelectedOrClickedIndexes, several of them only on the first. Panels and
 * alerts answer later through callbacks that hold the editor by QPointer and do nothing once it is
 * gone.
 */
#include "manage/WIEditorModule.h"

#include "library/AliasAccess.h"
#include "library/QVColorFile.h"
#include "library/QVGroupManager.h"
#include "library/QVTextSnippetFile.h"
#include "manage/EditorCellDelegates.h"
#include "manage/EditorPasteboard.h"
#include "platform/Alert.h"
#include "platform/FileViewer.h"
#include "platform/OpenPanel.h"
#include "settings/WIUserDefaults.h"
#include "toolkit/MWTableDataModel.h"
#include "toolkit/PasteboardTypes.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
QVGroupManager& store() {
    return QVGroupManager::sharedInstance();
}

// Bookmarks, snippets and swatches have an editor of their own for what they hold.
bool hasContentEditor(const QVFilePtr& file) {
    // Chooses between the Edit and Edit Display Name titles in the shortcut menu.
    return file->isWebLoc() || std::dynamic_pointer_cast<QVTextSnippetFile>(file) ||
           std::dynamic_pointer_cast<QVColorFile>(file);
}

// Widgets in which the space bar types, so eventFilter leaves it to them.
bool isEditingText(const QWidget* focus) {
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
           qobject_cast<const QPlainTextEdit*>(focus) ||
           qobject_cast<const QAbstractSpinBox*>(focus);
}
} // namespace

// Needs filesTableView_ to exist. The model has one column, and its row count and values are read
// from filesArray_ on demand, so filesArray_ must be updated before each reload. Rows take the
// fixed height ErrorCellDelegate::rowHeight, and the table accepts the drag types built from
// draggableTableView.
void WIEditorModule::setUpFilesTableView() {
    MWDeleteTableView* list = filesTableView_;
    filesModel_ = new MWTableDataModel(
        1, [this] { return int(filesArray_.size()); },
        [this](int row, int, int role) { return fileValue(row, role); }, list);
    list->setModel(filesModel_);
    list->setItemDelegate(new ErrorCellDelegate(list));
    list->verticalHeader()->setDefaultSectionSize(ErrorCellDelegate::rowHeight);
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->setDeleteDelegate(this);
    list->setDropDelegate(this);
    list->registerForDraggedTypes(
        EditorPasteboard::draggedTypes(PasteboardType::draggableTableView));
    list->setDraggingSourceOperationMask(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    connect(list, &QAbstractItemView::doubleClicked, this, [this] { filesWasDoubleClicked(); });
}

QVariant WIEditorModule::fileValue(int row, int role) const {
    // Other roles return an empty value before any cell is built.
    if (role != Qt::DisplayRole && role != Qt::DecorationRole && role != EditorRole::Detail &&
        role != Qt::ToolTipRole)
        return {};
    const DetailCell cell = configureDetailCell(row);
    switch (role) {
    case Qt::DisplayRole:
        return cell.title;
    case Qt::DecorationRole:
        return cell.image;
    // The detail role and the tooltip both show the detail text.
    default:
        return cell.detail;
    }
}

WIEditorModule::DetailCell WIEditorModule::configureDetailCell(int row) const {
    const QVFilePtr& file = filesArray_[row];
    DetailCell cell;
    // The title follows the user's show-extensions setting.
    cell.title = file->title(WIUserDefaults::standardUserDefaults().showExtensions());
    cell.image = file->image();
    // The detail is the first case that fits, in this order: an error message, with a default when
    // the shortcut gives none; access advice for an alias; the web address of a bookmark that has
    // one; a snippet's text; a swatch's tooltip; else the file path.
    if (file->hasError()) {
        cell.detail = file->errorMessage().isEmpty()
                          ? QStringLiteral("This file has been moved or deleted.")
                          : file->errorMessage();
    } else if (file->isAlias()) {
        cell.detail = QStringLiteral(
            "Double click to give Quiverlane access to the location the alias points to.");
    } else if (file->isWebLoc() && !file->webLocation().isEmpty()) {
        cell.detail = file->webLocation();
    } else if (auto snippet = std::dynamic_pointer_cast<QVTextSnippetFile>(file)) {
        cell.detail = snippet->snippet();
    } else if (auto swatch = std::dynamic_pointer_cast<QVColorFile>(file)) {
        cell.detail = swatch->tooltip();
    } else {
        cell.detail = file->url().path();
    }
    return cell;
}

// Null when nothing is selected or clicked, or the first row is out of range.
QVFilePtr WIEditorModule::firstActedOnFile() const {
    const std::vector<int> rows = tableViewSelectedOrClickedIndexes(filesTableView_);
    if (rows.empty() || rows.front() >= int(filesArray_.size()))
        return nullptr;
    return filesArray_[rows.front()];
}

void WIEditorModule::reloadFilesFromCurrentGroup() {
    const QVGroupPtr group = currentGroup();
    // Empty when no group is chosen.
    filesArray_ = group ? group->files() : std::vector<QVFilePtr>{};
}

void WIEditorModule::filesActionWasClicked(int segment) {
    // Segment 0 opens the option menu at the pointer; any other segment deletes.
    if (segment == 0)
        fileOptionMenu_->popup(QCursor::pos());
    else
        deleteSelectedFiles();
}

void WIEditorModule::addFiles() {
    OpenPanelOptions options;
    options.title = options.message = QStringLiteral("Select a file you wish to add");
    options.prompt = QStringLiteral("Add");
    // Folders can be added as well as files, several at once.
    options.canChooseFiles = options.canChooseDirectories = true;
    options.allowsMultipleSelection = true;
    QPointer<WIEditorModule> self = this;
    OpenPanel::beginSheetModalForWindow(options, parentWindow(), [self](const QList<QUrl>& urls) {
        // The group is looked up when the panel closes, so the files go to whichever group is
        // current then.
        const QVGroupPtr group = self ? self->currentGroup() : nullptr;
        if (urls.isEmpty() || !group)
            return;
        for (const QUrl& url : urls) {
            auto file = std::make_shared<QVFile>();
            file->setUrl(url);
            group->addFile(file);
        }
        // Saved once, after all files are added.
        store().save();
        self->reloadFilesFromCurrentGroup();
        self->filesTableView_->reloadData();
    });
}

// The sheets that type in a bookmark, a snippet or a swatch, or a new display
// name, are not part of the program yet: their entries are disabled.
void WIEditorModule::addTextSnippet() {}
void WIEditorModule::addWebLoc() {}
void WIEditorModule::addColorSwatch() {}

void WIEditorModule::edit() {
    if (!firstActedOnFile())
        QApplication::beep();
}

void WIEditorModule::filesWasDoubleClicked() {
    const QVFilePtr file = firstActedOnFile();
    if (!file) {
        QApplication::beep();
        return;
    }
    // Aliases open the access panel; other shortcuts go to edit.
    if (file->isAlias())
        grantAccessToAlias(file);
    else
        edit();
}

bool WIEditorModule::panelShouldEnableURL(const QUrl& url) const {
    return AliasAccess::isSameFile(url, aliasDestinationURL_);
}

void WIEditorModule::grantAccessToAlias(const QVFilePtr& file) {
    // Stored before the panel opens, because panelShouldEnableURL checks each choice against it.
    aliasDestinationURL_ = file->aliasDestinationURL();
    QPointer<WIEditorModule> self = this;
    // Held weakly, so the callback does not keep a removed shortcut alive.
    std::weak_ptr<QVFile> weakFile = file;
    OpenPanel::beginSheetModalForWindow(AliasAccess::panelOptions(aliasDestinationURL_),
                                        parentWindow(), [self, weakFile](const QList<QUrl>& urls) {
                                            // The list reloads only when access was granted to the
                                            // first chosen URL.
                                            if (self && !urls.isEmpty() &&
                                                AliasAccess::grant(weakFile.lock(), urls.front()))
                                                self->filesTableView_->reloadData();
                                        });
}

void WIEditorModule::showInFinder() {
    // Works on every selected or clicked row, not just the first.
    const std::vector<int> rows = tableViewSelectedOrClickedIndexes(filesTableView_);
    if (rows.empty()) {
        QApplication::beep();
        return;
    }
    QList<QUrl> urls;
    for (int row : rows)
        urls.append(filesArray_[row]->url());
    FileViewer::activateFileViewerSelectingURLs(urls);
}

void WIEditorModule::quickLook() {
    if (anySheetIsOpen())
        return;
    // Preview toggles: an open panel is closed and detached from this editor.
    if (PreviewPanel::sharedPreviewPanelExists() &&
        PreviewPanel::sharedPreviewPanel()->isVisible()) {
        PreviewPanel::sharedPreviewPanel()->orderOut();
        PreviewPanel::sharedPreviewPanel()->setDataSource(nullptr);
        return;
    }
    // Beeps instead of opening when no shortcut is acted on.
    if (!firstActedOnFile()) {
        QApplication::beep();
        return;
    }
    PreviewPanel* panel = PreviewPanel::sharedPreviewPanel();
    panel->setDataSource(this);
    panel->makeKeyAndOrderFront();
}

// The index is ignored. The acted-on shortcut is read anew on each call, so after the list's
// selection moves, reloadData shows the new one.
std::optional<PreviewItem> WIEditorModule::previewItemAtIndex(int) {
    const QVFilePtr file = firstActedOnFile();
    if (!file)
        return std::nullopt;
    return PreviewItem{file->previewItemURL(), file->previewItemTitle(), file->image()};
}

bool WIEditorModule::previewPanelHandleEvent(QKeyEvent* event) {
    // Escape is the panel's own: it closes the preview.
    if (event->key() == Qt::Key_Escape || !filesTableView_)
        return false;
    // Other keys, such as arrows, go to the shortcut list as a fresh event with the same key,
    // modifiers, text, repeat flag and count. The preview then reloads to follow the new
    // selection, and true marks the key handled.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                   event->isAutoRepeat(), ushort(event->count()));
    QCoreApplication::sendEvent(filesTableView_, &copy);
    PreviewPanel::sharedPreviewPanel()->reloadData();
    return true;
}

bool WIEditorModule::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Only an unmodified space key press is taken.
    if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target)
        return false;
    // The space bar belongs to the editor only in its own window and its preview.
    QWidget* window = target->window();
    const bool inPreview =
        PreviewPanel::sharedPreviewPanelExists() && window == PreviewPanel::sharedPreviewPanel();
    if (window != parentWindow() && !inPreview)
        return false;
    // The space bar is left alone where it types text, whether in the widget hit or the focused
    // one.
    if (isEditingText(target) || isEditingText(QApplication::focusWidget()) || anySheetIsOpen())
        return false;
    // Auto-repeats are swallowed without toggling, so holding space does not flash the panel open
    // and closed; true stops the key here.
    if (!key->isAutoRepeat())
        quickLook();
    return true;
}

void WIEditorModule::moveFilesUp() {
    const std::vector<int> rows = tableViewSelectedOrClickedIndexes(filesTableView_);
    if (rows.empty()) {
        QApplication::beep();
        return;
    }
    // Only the first acted-on row moves, one step, clamped so row 0 stays at 0.
    moveFile(rows.front(), std::max(rows.front() - 1, 0));
}

void WIEditorModule::moveFilesDown() {
    const std::vector<int> rows = tableViewSelectedOrClickedIndexes(filesTableView_);
    if (rows.empty()) {
        QApplication::beep();
        return;
    }
    // Clamped to the last row.
    moveFile(rows.front(), std::min(rows.front() + 1, int(filesArray_.size()) - 1));
}

void WIEditorModule::moveFile(int from, int to) {
    const QVGroupPtr group = currentGroup();
    if (!group)
        return;
    // After erasing, inserting at to puts the shortcut at that row: [a,b,c] from 0 to 1 becomes
    // [b,c], then [b,a,c]. from and to must lie within the list.
    std::vector<QVFilePtr> files = filesArray_;
    QVFilePtr moved = files[from];
    files.erase(files.begin() + from);
    files.insert(files.begin() + to, moved);
    group->updateFiles(files);
    store().save();
    filesArray_ = files;
    // Selects the moved row.
    filesTableView_->mw_reloadDataSelectingRow(to);
}

void WIEditorModule::deleteSelectedFiles() {
    const std::vector<int> rows = tableViewSelectedOrClickedIndexes(filesTableView_);
    if (rows.empty()) {
        QApplication::beep();
        return;
    }
    // True asks for confirmation, unless the user has suppressed it.
    deletedFilesWithIndexes(rows, true);
}

void WIEditorModule::tableViewDeleteFromKeyboard(MWDeleteTableView* tableView) {
    // The Delete key works on the table that has it.
    if (tableView == groupsTableView_)
        deleteSelectedGroups();
    else
        deleteSelectedFiles();
}

void WIEditorModule::deletedFilesWithIndexes(const std::vector<int>& rows, bool showAlert) {
    WIUserDefaults& defaults = WIUserDefaults::standardUserDefaults();
    if (!showAlert || defaults.suppressFileDeletionAlert()) {
        removeFiles(rows);
        return;
    }
    const bool one = rows.size() == 1;
    // One row gives "this file" and several give "these files" in the question.
    AlertRequest request{QStringLiteral("Are you sure you want to remove %1 file%2?")
                             .arg(one ? QStringLiteral("this") : QStringLiteral("these"),
                                  one ? QString() : QStringLiteral("s")),
                         QStringLiteral("This action can not be undone."),
                         {QStringLiteral("Remove"), QStringLiteral("Cancel")},
                         true};
    // The rows are those of the list as it was asked about; the shortcuts are
    // taken again only if the list still shows the same ones.
    std::vector<QVFilePtr> asked;
    for (int row : rows)
        asked.push_back(filesArray_[row]);
    QPointer<WIEditorModule> self = this;
    Alert::beginSheetModalForWindow(request, parentWindow(),
                                    [self, rows, asked, &defaults](int returnCode, bool suppress) {
                                        // Only the first button, Remove, acts; the suppression
                                        // choice is stored only then.
                                        if (!self || returnCode != Alert::firstButtonReturn)
                                            return;
                                        defaults.setSuppressFileDeletionAlert(suppress);
                                        for (size_t i = 0; i < rows.size(); ++i) {
                                            if (rows[i] >= int(self->filesArray_.size()) ||
                                                self->filesArray_[rows[i]] != asked[i])
                                                return;
                                        }
                                        self->removeFiles(rows);
                                    });
}

void WIEditorModule::removeFiles(const std::vector<int>& rows) {
    const QVGroupPtr group = currentGroup();
    if (!group || rows.empty())
        return;
    std::vector<QVFilePtr> removed;
    for (int row : rows) {
        // Rows out of range are skipped.
        if (row >= 0 && row < int(filesArray_.size()))
            removed.push_back(filesArray_[row]);
    }
    for (const QVFilePtr& file : removed)
        group->removeFile(file);
    store().save();
    filesArray_ = group->files();
    // An empty list has nothing to select.
    if (filesArray_.empty()) {
        filesTableView_->reloadData();
        return;
    }
    // Selects the row that now follows the removed block. Removing rows {2,3,4} of seven gives 4 +
    // 1 - 3 = 2, and row 2 of the four left is the shortcut that followed. Removing row 6 of seven
    // gives 6, brought down to the last row, 5.
    int last = rows.back();
    if (rows.size() > 1)
        last = last + 1 - int(rows.size());
    last = std::max(last, 0);
    if (last >= int(filesArray_.size()))
        last = int(filesArray_.size()) - 1;
    filesTableView_->mw_reloadDataSelectingRow(last);
}

void WIEditorModule::filesDidChange() {
    if (!filesTableView_)
        return;
    // A group's name being typed would be lost with its field in a reload.
    if (!editingTextField_)
        groupsTableView_->mw_reloadDataMaintainingSelection();
    // Reloads keep the selection, and the store is saved after them.
    filesTableView_->mw_reloadDataMaintainingSelection();
    store().save();
}

void WIEditorModule::updateFilesMenu(QMenu* menu) {
    const QVFilePtr file = firstActedOnFile();
    // With no shortcut acted on, no entries are added.
    if (!file)
        return;
    // A broken shortcut offers only its removal.
    if (file->hasError()) {
        menu->addAction(deleteFilesItem_);
        return;
    }
    const QString editTitle =
        hasContentEditor(file) ? QStringLiteral("Edit") : QStringLiteral("Edit Display Name");
    // The sheets that edit are not part of the program yet.
    addMenuItem(menu, editTitle, &WIEditorModule::edit)->setEnabled(false);
    menu->addSeparator();
    addMenuItem(menu, QStringLiteral("Show in File Manager"), &WIEditorModule::showInFinder);
    addMenuItem(menu, QStringLiteral("Preview"), &WIEditorModule::quickLook);
    menu->addSeparator();
    addMenuItem(menu, QStringLiteral("Move Up"), &WIEditorModule::moveFilesUp);
    addMenuItem(menu, QStringLiteral("Move Down"), &WIEditorModule::moveFilesDown);
    menu->addSeparator();
    menu->addAction(deleteFilesItem_);
}
