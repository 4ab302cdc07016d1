/*
 * Drives the shortcut editor's two lists: groups, each with a pin mark or a colour well and a
 * name, and the files of the selected group. Groups live in the shared QVGroupManager. The module
 * keeps a copy in groupsArray_ that reloadGroups refreshes, and the list model reads its rows
 * straight from that copy. A change therefore goes to the store and is usually saved, and then the
 * copy is reloaded before the list. Selecting a group copies its files into filesArray_. Name
 * edits come back from GroupNameDelegate through commitData and are queued until the list has
 * closed the field; they end in didEditGroupName. Colour wells are rebuilt after every reload of
 * the group list.
 */
#include "manage/WIEditorModule.h"

#include "library/QVGroupManager.h"
#include "manage/EditorCellDelegates.h"
#include "manage/EditorPasteboard.h"
#include "manage/QVColorWell.h"
#include "platform/Alert.h"
#include "platform/NotificationCenter.h"
#include "settings/WIUserDefaults.h"
#include "toolkit/MWTableDataModel.h"
#include "toolkit/PasteboardTypes.h"
#include "toolkit/RowsToActOn.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {
// The well is 14 pixels square, centred in the 30-pixel mark column.
constexpr int colorWellSize = 14;
constexpr int groupMarkColumnWidth = 30;

// Every read and write of groups goes through this one shared store.
QVGroupManager& store() {
    return QVGroupManager::sharedInstance();
}

template <class T> T* childNamed(QWidget* view, const char* name) {
    return view->findChild<T*>(QString::fromLatin1(name));
}
} // namespace

WIEditorModule::WIEditorModule() {
    setModuleTitle(QStringLiteral("Manage Shortcuts"));
}

WIEditorModule::~WIEditorModule() {
    // The flag is set only when mw_viewDidLoad got far enough to install the filter, so only an
    // installed filter is removed.
    if (localEventListener_)
        qApp->removeEventFilter(this);
    NotificationCenter::defaultCenter().removeObserver(this);
    // The shared preview panel is detached only if it exists and is fed by this module.
    if (PreviewPanel::sharedPreviewPanelExists() &&
        PreviewPanel::sharedPreviewPanel()->dataSource() == this) {
        PreviewPanel::sharedPreviewPanel()->setDataSource(nullptr);
        PreviewPanel::sharedPreviewPanel()->orderOut();
    }
}

void WIEditorModule::mw_viewDidLoad() {
    MWModuleViewController::mw_viewDidLoad();
    QWidget* root = view();
    groupsTableView_ = childNamed<MWDeleteTableView>(root, "groupsTableView");
    filesTableView_ = childNamed<MWDeleteTableView>(root, "filesTableView");
    renameGroupItem_ = childNamed<QAction>(root, "renameGroupItem");
    deleteGroupItem_ = childNamed<QAction>(root, "deleteGroupItem");
    deleteFilesItem_ = childNamed<QAction>(root, "deleteFilesItem");
    pinnedGroupImage_ = QIcon::fromTheme(root->property("pinnedGroupImage").toString());
    // If any named part is missing, the module stays inert: no filter, observer, models or
    // connections are set up.
    if (!groupsTableView_ || !filesTableView_ || !renameGroupItem_ || !deleteGroupItem_ ||
        !deleteFilesItem_)
        return;

    qApp->installEventFilter(this);
    localEventListener_ = true;
    NotificationCenter::defaultCenter().addObserver(
        this, QVFile::didChangeNotification, [this](const Notification&) { filesDidChange(); });
    setUpFilesTableView();
    setUpGroupsTableView();
    setUpButtonsAndMenus();

    // Nothing is in the files list until a group is selected.
    filesArray_.clear();
    reloadGroups();
    groupsTableView_->reloadData();
    // With more than one group, row 1 (the first below the top row) is selected; with one group,
    // nothing is.
    if (groupsTableView_->numberOfRows() > 1)
        groupsTableView_->selectRowIndexes({1});
}

void WIEditorModule::mw_viewWillAppear() {
    MWModuleViewController::mw_viewWillAppear();
    // The files list is refreshed from filesArray_ each time the module appears.
    if (filesTableView_)
        filesTableView_->reloadData();
}

void WIEditorModule::setUpGroupsTableView() {
    MWDeleteTableView* list = groupsTableView_;
    // Two columns. The row count and the values are read live from groupsArray_, so the copy must
    // be up to date before any reloadData.
    groupsModel_ = new MWTableDataModel(
        2, [this] { return int(groupsArray_.size()); },
        [this](int row, int column, int role) { return groupValue(row, column, role); }, list);
    // Only unpinned rows let their name be edited.
    groupsModel_->setEditableColumn(GroupNameColumn,
                                    [this](int row) { return !groupsArray_[row]->isPinned(); });
    list->setModel(groupsModel_);
    list->horizontalHeader()->setSectionResizeMode(GroupMarkColumn, QHeaderView::Fixed);
    list->horizontalHeader()->resizeSection(GroupMarkColumn, groupMarkColumnWidth);
    auto* names = new GroupNameDelegate(groupNameMaxLength, list);
    list->setItemDelegateForColumn(GroupNameColumn, names);
    // Queued: the list first closes the field as its own, then the commit may
    // reload the list (which would otherwise take the field from under it).
    connect(
        names, &QAbstractItemDelegate::commitData, this,
        [this](QWidget* editor) {
            // A QPointer, because the field may be destroyed before the queued call runs;
            // didEditGroupName returns on null.
            QPointer<QLineEdit> field = qobject_cast<QLineEdit*>(editor);
            QMetaObject::invokeMethod(
                this, [this, field] { controlTextDidEndEditing(field); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    connect(names, &GroupNameDelegate::cancelOperation, this, &WIEditorModule::cancelOperation);
    list->setDeleteDelegate(this);
    list->setDropDelegate(this);
    list->registerForDraggedTypes(
        EditorPasteboard::draggedTypes(PasteboardType::draggableTableView2));
    connect(list, &QAbstractItemView::doubleClicked, this, [this] { groupsWasDoubleClicked(); });
    // Every reload installs fresh wells, whose tags are the new row numbers.
    connect(list, &MWDeleteTableView::reloaded, this, &WIEditorModule::installColorWells);
    connect(list, &MWDeleteTableView::selectionDidChange, this,
            [this] { tableViewSelectionDidChange(groupsTableView_); });
}

QVariant WIEditorModule::groupValue(int row, int column, int role) const {
    // The row is taken to be in range, because the model's row count comes from the same array.
    const QVGroupPtr& group = groupsArray_[row];
    if (column == GroupMarkColumn)
        return role == Qt::DecorationRole && group->isPinned() ? QVariant(pinnedGroupImage_)
                                                               : QVariant();
    // The name serves both for display and as the editor's starting text.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return group->name();
    return {};
}

void WIEditorModule::installColorWells() {
    for (int row = 0; row < int(groupsArray_.size()); ++row) {
        const QVGroupPtr& group = groupsArray_[row];
        const QModelIndex index = groupsModel_->index(row, GroupMarkColumn);
        if (group->isPinned()) {
            // A pinned row gets no well; passing nullptr removes any widget left there by an
            // earlier reload.
            groupsTableView_->setIndexWidget(index, nullptr);
            continue;
        }
        // The well keeps its round shape in the middle of the cell; the space
        // around it still selects the row.
        auto* cell = new QWidget;
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* well = new QVColorWell(cell);
        well->setFixedSize(colorWellSize, colorWellSize);
        // The tag lets didChangeGroupColor find the group; it holds until the next reload rebuilds
        // the wells.
        well->setTag(row);
        // A group without a colour shows the clear colour.
        well->setColor(group->color().value_or(MWColor::clearColor()));
        layout->addWidget(well, 0, Qt::AlignCenter);
        connect(well, &QVColorWell::action, this, [this, well] { didChangeGroupColor(well); });
        groupsTableView_->setIndexWidget(index, cell);
    }
}

QVColorWell* WIEditorModule::colorWellAtRow(int row) const {
    QWidget* cell = groupsTableView_->indexWidget(groupsModel_->index(row, GroupMarkColumn));
    return cell ? cell->findChild<QVColorWell*>() : nullptr;
}

void WIEditorModule::setUpButtonsAndMenus() {
    QWidget* root = view();
    // A missing button is skipped without error; the button itself is the context of the
    // connection.
    auto button = [root](const char* name, auto&& action) {
        if (auto* found = childNamed<QToolButton>(root, name))
            QObject::connect(found, &QToolButton::clicked, found, action);
    };
    // Segment 0 adds and segment 1 removes, as groupsActionWasClicked and filesActionWasClicked
    // read it.
    button("groupsAddButton", [this] { groupsActionWasClicked(0); });
    button("groupsRemoveButton", [this] { groupsActionWasClicked(1); });
    button("filesAddButton", [this] { filesActionWasClicked(0); });
    button("filesRemoveButton", [this] { filesActionWasClicked(1); });

    connect(renameGroupItem_, &QAction::triggered, this, &WIEditorModule::renameGroup);
    connect(deleteGroupItem_, &QAction::triggered, this, &WIEditorModule::deleteGroup);
    connect(deleteFilesItem_, &QAction::triggered, this, &WIEditorModule::deleteFiles);

    // The module owns both context menus, whose items are rebuilt in menuNeedsUpdate each time one
    // opens.
    groupsMenu_ = std::make_unique<QMenu>();
    filesMenu_ = std::make_unique<QMenu>();
    connect(groupsMenu_.get(), &QMenu::aboutToShow, this,
            [this] { menuNeedsUpdate(groupsMenu_.get()); });
    connect(filesMenu_.get(), &QMenu::aboutToShow, this,
            [this] { menuNeedsUpdate(filesMenu_.get()); });
    groupsTableView_->setMenu(groupsMenu_.get());
    filesTableView_->setMenu(filesMenu_.get());

    fileOptionMenu_ = std::make_unique<QMenu>();
    // Each pair is an action's object name and the slot it triggers.
    const std::pair<const char*, void (WIEditorModule::*)()> adders[] = {
        {"addFilesItem", &WIEditorModule::addFiles},
        {"addWebLocItem", &WIEditorModule::addWebLoc},
        {"addTextSnippetItem", &WIEditorModule::addTextSnippet},
        {"addColorSwatchItem", &WIEditorModule::addColorSwatch},
    };
    for (const auto& [name, action] : adders) {
        QAction* item = childNamed<QAction>(root, name);
        if (!item)
            continue;
        connect(item, &QAction::triggered, this, action);
        // Bookmarks, snippets and swatches are typed in sheets not built yet.
        item->setEnabled(action == &WIEditorModule::addFiles);
        fileOptionMenu_->addAction(item);
    }
}

std::vector<int>
WIEditorModule::tableViewSelectedOrClickedIndexes(const MWDeleteTableView* tableView) const {
    return rowsToActOn(tableView->selectedRowIndexes(), tableView->clickedRow(),
                       tableView->numberOfRows());
}

void WIEditorModule::reloadGroups() {
    // Replaces the whole copy; row numbers held elsewhere, such as tags or the selection, may then
    // point at other groups.
    groupsArray_ = store().groups();
}

void WIEditorModule::reloadGroupsTableViewAndSelectLastRow() {
    reloadGroups();
    groupsTableView_->reloadData();
    if (!groupsArray_.empty()) {
        // With groups, the last row is selected. With none, the current group and the files are
        // cleared here directly, since there is no row to select.
        groupsTableView_->selectRowIndexes({int(groupsArray_.size()) - 1});
        return;
    }
    currentGroup_.reset();
    filesArray_.clear();
    filesTableView_->reloadData();
}

void WIEditorModule::tableViewSelectionDidChange(MWDeleteTableView* tableView) {
    if (tableView != groupsTableView_)
        return;
    const std::vector<int> rows = groupsTableView_->selectedRowIndexes();
    // A first row past the end of the copy is treated as no selection.
    if (!rows.empty() && rows.front() < int(groupsArray_.size())) {
        currentGroup_ = groupsArray_[rows.front()];
        filesArray_ = groupsArray_[rows.front()]->files();
    } else {
        currentGroup_.reset();
        filesArray_.clear();
    }
    filesTableView_->reloadData();
}

void WIEditorModule::groupsActionWasClicked(int segment) {
    if (segment != 0) {
        deleteSelectedGroups();
        return;
    }
    // The new group starts without a name; if its name is still empty when committed,
    // didEditGroupName removes it again.
    store().addGroup(std::make_shared<QVGroup>());
    reloadGroupsTableViewAndSelectLastRow();
    // The last row is the new group, which the reload has just selected.
    editNameAtRow(int(groupsArray_.size()) - 1);
}

void WIEditorModule::editNameAtRow(int row) {
    const QModelIndex index = groupsModel_->index(row, GroupNameColumn);
    groupsTableView_->edit(index);
    // The editor is fetched through indexWidget after edit(); it is null when editing did not
    // start, as on a pinned row.
    auto* field = qobject_cast<QLineEdit*>(groupsTableView_->indexWidget(index));
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    // Remembered so that windowShouldClose can commit or block on a name still being typed.
    editingTextField_ = field;
}

void WIEditorModule::renameGroup() {
    const std::vector<int> rows = tableViewSelectedOrClickedIndexes(groupsTableView_);
    if (rows.empty() || groupsArray_[rows.front()]->isPinned()) {
        QApplication::beep();
        return;
    }
    editNameAtRow(rows.front());
}

void WIEditorModule::moveGroupUp() {
    const std::vector<int> rows = tableViewSelectedOrClickedIndexes(groupsTableView_);
    // The pinned group stays first: it is never moved, and nothing goes above it.
    if (rows.empty() || groupsArray_[rows.front()]->isPinned()) {
        QApplication::beep();
        return;
    }
    // Clamped to 1 so that a group never moves into row 0; from row 1 this is a move to itself,
    // which still saves and reloads.
    moveGroup(rows.front(), std::max(rows.front() - 1, 1));
}

void WIEditorModule::moveGroupDown() {
    const std::vector<int> rows = tableViewSelectedOrClickedIndexes(groupsTableView_);
    if (rows.empty() || groupsArray_[rows.front()]->isPinned()) {
        QApplication::beep();
        return;
    }
    // From the last row the target is that same row, so the move changes nothing.
    moveGroup(rows.front(), std::min(rows.front() + 1, int(groupsArray_.size()) - 1));
}

void WIEditorModule::moveGroup(int from, int to) {
    // The store is updated and saved from a copy first; only then are the module's array and
    // selection replaced.
    std::vector<QVGroupPtr> groups = groupsArray_;
    QVGroupPtr moved = groups[from];
    groups.erase(groups.begin() + from);
    // Erase, then insert at the target: moving from 2 to 3 in [A, B, C, D] gives [A, B, D, C].
    groups.insert(groups.begin() + to, moved);
    store().updateGroups(groups);
    store().save();
    groupsArray_ = groups;
    groupsTableView_->mw_reloadDataSelectingRow(to);
}

void WIEditorModule::didEditGroupName(QLineEdit* field, bool shouldReload) {
    // Null when the field was destroyed after the commit was queued.
    if (!field)
        return;
    const int tag = GroupNameDelegate::tagOf(field);
    // The tag may be stale if the list shrank while the field was open.
    if (tag < 0 || tag >= int(groupsArray_.size()))
        return;
    const QString name = field->text().trimmed();
    const QVGroupPtr group = groupsArray_[tag];
    // A pinned group is never renamed; it still ends the edit and reloads below.
    if (group->isPinned()) {
        QApplication::beep();
    } else if (name.isEmpty()) {
        editingTextField_ = nullptr;
        // A blank name on a named group puts the old name back in the field and returns without
        // saving or reloading; on an unnamed group it deletes the group.
        if (!group->name().isEmpty()) {
            field->setText(group->name());
            return;
        }
        store().removeGroup(group);
        store().save();
        if (shouldReload)
            reloadGroupsTableViewAndSelectLastRow();
        return;
    } else {
        // The trimmed name is kept: "  Work " is stored as "Work".
        group->setName(name);
        store().save();
    }
    editingTextField_ = nullptr;
    if (shouldReload)
        reloadGroupsTableViewAndSelectLastRow();
}

void WIEditorModule::didChangeGroupColor(QVColorWell* well) {
    const int tag = well->tag();
    if (tag < 0 || tag >= int(groupsArray_.size()))
        return;
    // The tag was set by installColorWells and is range-checked above.
    groupsArray_[tag]->setColor(well->color());
    store().save();
}

bool WIEditorModule::windowShouldClose(QWidget*) {
    // Closing goes ahead unless the module is visible with a name field open.
    if (!moduleIsVisible() || !editingTextField_)
        return true;
    if (!editingTextField_->text().trimmed().isEmpty()) {
        // A typed name is committed without a reload, since the window is closing.
        didEditGroupName(editingTextField_, false);
        return true;
    }
    // A blank name blocks the close and shows an alert whose answer is ignored.
    Alert::beginSheetModalForWindow({QStringLiteral("Please enter a group name"), {}, {}},
                                    parentWindow(), [](int, bool) {});
    return false;
}

void WIEditorModule::menuNeedsUpdate(QMenu* menu) {
    // Cleared on every opening, so the items always match the rows at that moment.
    menu->clear();
    if (menu == groupsMenu_.get())
        updateGroupsMenu(menu);
    else
        updateFilesMenu(menu);
}

QAction* WIEditorModule::addMenuItem(QMenu* menu, const QString& title,
                                     void (WIEditorModule::*action)()) {
    QAction* item = menu->addAction(title);
    // addAction(title) makes the menu own the item, so the next clear() deletes it;
    // renameGroupItem_ and deleteGroupItem_ are only removed by clear(), not deleted.
    connect(item, &QAction::triggered, this, action);
    return item;
}

void WIEditorModule::updateGroupsMenu(QMenu* menu) {
    const std::vector<int> rows = tableViewSelectedOrClickedIndexes(groupsTableView_);
    // With no row, a stale row or the pinned group, the menu opens empty.
    if (rows.empty() || rows.front() >= int(groupsArray_.size()) ||
        groupsArray_[rows.front()]->isPinned())
        return;
    menu->addAction(renameGroupItem_);
    menu->addSeparator();
    addMenuItem(menu, QStringLiteral("Move Up"), &WIEditorModule::moveGroupUp);
    addMenuItem(menu, QStringLiteral("Move Down"), &WIEditorModule::moveGroupDown);
    menu->addSeparator();
    menu->addAction(deleteGroupItem_);
}

void WIEditorModule::deleteSelectedGroups() {
    // Dropped first, so windowShouldClose never commits a name for a group about to go.
    editingTextField_ = nullptr;
    const std::vector<int> rows = tableViewSelectedOrClickedIndexes(groupsTableView_);
    if (rows.empty()) {
        QApplication::beep();
        return;
    }
    std::vector<QVGroupPtr> groups;
    for (int row : rows)
        groups.push_back(groupsArray_[row]);
    // Only the first chosen row is checked for the pin; if it is pinned, nothing is deleted.
    if (groups.front()->isPinned()) {
        showGroupDeleteWarningMessage();
        return;
    }
    WIUserDefaults& defaults = WIUserDefaults::standardUserDefaults();
    // With the alert suppressed, the groups are removed at once.
    if (defaults.suppressGroupDeletionAlert()) {
        removeGroups(groups);
        return;
    }
    AlertRequest request{QStringLiteral("Are you sure you want to delete this group?"),
                         QStringLiteral("This action can not be undone."),
                         {QStringLiteral("Delete"), QStringLiteral("Cancel")},
                         true};
    // The sheet may answer after the module is gone; the QPointer turns null and the callback then
    // does nothing.
    QPointer<WIEditorModule> self = this;
    Alert::beginSheetModalForWindow(request, parentWindow(),
                                    [self, groups, &defaults](int returnCode, bool suppress) {
                                        if (!self || returnCode != Alert::firstButtonReturn)
                                            return;
                                        // The "don't ask again" choice is stored only when Delete
                                        // is chosen.
                                        defaults.setSuppressGroupDeletionAlert(suppress);
                                        self->removeGroups(groups);
                                    });
}

void WIEditorModule::removeGroups(const std::vector<QVGroupPtr>& groups) {
    // Each group is removed, the store is saved once, and the list reloads with the last row
    // selected.
    for (const QVGroupPtr& group : groups)
        store().removeGroup(group);
    store().save();
    reloadGroupsTableViewAndSelectLastRow();
}

void WIEditorModule::showGroupDeleteWarningMessage() {
    Alert::beginSheetModalForWindow(
        {QStringLiteral("The pinned group can not be deleted."), {}, {}}, parentWindow(),
        [](int, bool) {});
}
