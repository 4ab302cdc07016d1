/*
 * Declares the editor controller that shows the store's groups in one table and the chosen group's
 * shortcuts in another, serving as the delete, drop and preview data source for both. The tables
 * read their rows from groupsArray_ and filesArray_, which mirror the store in display order. So
 * each change is written to the store, saved, copied back into these vectors and only then
 * followed by a table reload. currentGroup_ names whose shortcuts filesArray_ holds, and
 * fileRowIndexes_ carries the rows of a shortcut drag from its start to its drop.
 */
#pragma once

#include "library/QVGroup.h"
#include "manage/MWModuleViewController.h"
#include "platform/PreviewPanel.h"
#include "toolkit/MWDeleteTableView.h"

#include <QLineEdit>
#include <QPointer>
#include <QSize>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

class MWTableDataModel;
class QAction;
class QMenu;
class QVColorWell;
class QWidget;

// The group and shortcut editor: the groups on the left, the shortcuts of the
// chosen group on the right. It edits the shared store directly and saves it
// after every change it commits, which the bar follows at once.
class WIEditorModule : public MWModuleViewController,
                       public MWDeleteTableViewDelegate,
                       public MWTableViewDropDelegate,
                       public PreviewPanelDataSource {
    Q_OBJECT
public:
    // Returned by viewMinSize: the module is resizable, but not below this size.
    static constexpr QSize minimumAreaSize{811, 500};
    static constexpr int groupNameMaxLength = 45;
    enum GroupColumn { GroupMarkColumn = 0, GroupNameColumn = 1 };

    WIEditorModule();
    ~WIEditorModule() override;

    bool moduleIsResizable() const override { return true; }
    QSize viewMinSize() const override { return minimumAreaSize; }
    void mw_viewDidLoad() override;
    void mw_viewWillAppear() override;

    // The layout's parts.
    MWDeleteTableView* groupsTableView() const { return groupsTableView_; }
    MWDeleteTableView* filesTableView() const { return filesTableView_; }
    QMenu* groupsMenu() const { return groupsMenu_.get(); }
    QMenu* filesMenu() const { return filesMenu_.get(); }
    QMenu* fileOptionMenu() const { return fileOptionMenu_.get(); }
    QAction* renameGroupItem() const { return renameGroupItem_; }
    QAction* deleteGroupItem() const { return deleteGroupItem_; }
    QAction* deleteFilesItem() const { return deleteFilesItem_; }

    const std::vector<QVGroupPtr>& groupsArray() const { return groupsArray_; }
    const std::vector<QVFilePtr>& filesArray() const { return filesArray_; }
    // Null when no group is chosen or the chosen group no longer exists, so callers check it
    // before use.
    QVGroupPtr currentGroup() const { return currentGroup_.lock(); }
    QLineEdit* editingTextField() const { return editingTextField_; }
    // Set by writeRowsWithIndexes when dragged shortcuts carry file paths. acceptDrop reads and
    // clears it to know which rows leave the current group.
    const std::optional<std::vector<int>>& fileRowIndexes() const { return fileRowIndexes_; }
    // Destination of the alias being granted access. grantAccessToAlias stores it before its panel
    // opens, so panelShouldEnableURL can compare each choice against it.
    QUrl aliasDestinationURL() const { return aliasDestinationURL_; }
    // The colour well of a group's row; none for the pinned group.
    QVColorWell* colorWellAtRow(int row) const;

    // Groups.
    void groupsActionWasClicked(int segment);
    void renameGroup();
    void groupsWasDoubleClicked() { renameGroup(); }
    void moveGroupUp();
    void moveGroupDown();
    void deleteGroup() { deleteSelectedGroups(); }
    // The one-argument form passes shouldReload as true.
    void didEditGroupName(QLineEdit* field) { didEditGroupName(field, true); }
    void didEditGroupName(QLineEdit* field, bool shouldReload);
    void didChangeGroupColor(QVColorWell* well);
    void menuNeedsUpdate(QMenu* menu);
    std::vector<int> tableViewSelectedOrClickedIndexes(const MWDeleteTableView* tableView) const;
    void reloadGroups();
    void reloadGroupsTableViewAndSelectLastRow();
    void deleteSelectedGroups();
    void showGroupDeleteWarningMessage();
    // Asked before the Manage window closes; NO keeps it open while a new group
    // still has no name.
    virtual bool windowShouldClose(QWidget* window);
    void controlTextDidEndEditing(QLineEdit* field) { didEditGroupName(field); }
    // Ignores the field it is given and finishes the edit of editingTextField_ instead.
    void cancelOperation(QLineEdit*) { didEditGroupName(editingTextField_); }
    void tableViewSelectionDidChange(MWDeleteTableView* tableView);

    // Shortcuts.
    void filesActionWasClicked(int segment);
    void addFiles();
    void addTextSnippet();
    void addWebLoc();
    void addColorSwatch();
    void edit();
    void filesWasDoubleClicked();
    void showInFinder();
    void quickLook();
    void moveFilesUp();
    void moveFilesDown();
    void deleteFiles() { deleteSelectedFiles(); }
    void deleteSelectedFiles();
    // With showAlert false, or the alert suppressed in the user defaults, the rows go at once;
    // otherwise a confirmation sheet asks first.
    void deletedFilesWithIndexes(const std::vector<int>& rows, bool showAlert);
    void filesDidChange();
    void tableViewDeleteFromKeyboard(MWDeleteTableView* tableView) override;

    // What one shortcut row shows. fileValue hands title to the display role, image to the
    // decoration role, and detail to both the detail and tooltip roles.
    struct DetailCell {
        QString title;
        QString detail;
        QIcon image;
    };
    // row must be a valid index into filesArray_; it is not checked.
    DetailCell configureDetailCell(int row) const;
    // Whether the grant-access panel lets `url` be chosen: the alias's destination only.
    bool panelShouldEnableURL(const QUrl& url) const;

    // Dragging and dropping, on both lists.
    bool writeRowsWithIndexes(MWDeleteTableView* tableView, const std::vector<int>& rows,
                              QMimeData& pasteboard) override;
    Qt::DropActions validateDrop(MWDeleteTableView* tableView, const MWDraggingInfo& info, int row,
                                 MWTableViewDropOperation operation) override;
    bool acceptDrop(MWDeleteTableView* tableView, const MWDraggingInfo& info, int row,
                    MWTableViewDropOperation operation) override;
    // Adds the dragged paths to group. Returns false, changing nothing, when group is null or the
    // drag brings no paths, and acceptDrop then treats the drop as a reorder.
    bool acceptFilesTableViewDrop(const MWDraggingInfo& info, int row,
                                  MWTableViewDropOperation operation, const QVGroupPtr& group);

    // The preview of the shortcut acted on.
    int numberOfPreviewItems() override { return 1; }
    std::optional<PreviewItem> previewItemAtIndex(int index) override;
    bool previewPanelHandleEvent(QKeyEvent* event) override;

protected:
    // The space bar, application-wide while the editor exists.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpGroupsTableView();
    void setUpFilesTableView();
    void setUpButtonsAndMenus();
    QVariant groupValue(int row, int column, int role) const;
    QVariant fileValue(int row, int role) const;
    void installColorWells();
    void editNameAtRow(int row);
    void moveGroup(int from, int to);
    void moveFile(int from, int to);
    void reloadFilesFromCurrentGroup();
    void removeGroups(const std::vector<QVGroupPtr>& groups);
    void removeFiles(const std::vector<int>& rows);
    void grantAccessToAlias(const QVFilePtr& file);
    void reorderRows(MWDeleteTableView* tableView, const MWDraggingInfo& info, int row);
    // Returns false as written, so the checks on it in quickLook and eventFilter never stop them.
    bool anySheetIsOpen() const { return false; }
    QAction* addMenuItem(QMenu* menu, const QString& title, void (WIEditorModule::*action)());
    void updateGroupsMenu(QMenu* menu);
    void updateFilesMenu(QMenu* menu);
    QVFilePtr firstActedOnFile() const;

    // These QPointer members turn null when Qt deletes the widget or action, which is why
    // filesDidChange and previewPanelHandleEvent test filesTableView_ before using it.
    QPointer<MWDeleteTableView> groupsTableView_;
    QPointer<MWDeleteTableView> filesTableView_;
    // The files model reads its row count and values from filesArray_ on demand.
    MWTableDataModel* groupsModel_ = nullptr;
    MWTableDataModel* filesModel_ = nullptr;
    QPointer<QAction> renameGroupItem_;
    QPointer<QAction> deleteGroupItem_;
    QPointer<QAction> deleteFilesItem_;
    std::unique_ptr<QMenu> groupsMenu_;
    std::unique_ptr<QMenu> filesMenu_;
    std::unique_ptr<QMenu> fileOptionMenu_;
    QIcon pinnedGroupImage_;

    // Row i of the groups table is groupsArray_[i]. Row 0 is the pinned group: the drag code
    // refuses to move it and never places another group above it.
    std::vector<QVGroupPtr> groupsArray_;
    // Copy of the current group's shortcuts, row i being filesArray_[i]; refreshed from the group
    // after each change.
    std::vector<QVFilePtr> filesArray_;
    // A weak reference, so the editor does not keep a group alive; lock yields null once no owner
    // holds it.
    std::weak_ptr<QVGroup> currentGroup_;
    // Non-null while a group name is being typed. filesDidChange leaves the groups table
    // unreloaded then, so the field survives.
    QPointer<QLineEdit> editingTextField_;
    QUrl aliasDestinationURL_;
    std::optional<std::vector<int>> fileRowIndexes_;
    bool localEventListener_ = false;
};
