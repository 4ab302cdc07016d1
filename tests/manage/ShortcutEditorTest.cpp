/*
 * Tests the shortcut editor on a group "A", which always sits at index 1 after the pinned group.
 * The tests cover detail cells, the files menu, removal and the selection it leaves, moves,
 * revealing in the file manager, adding through a file dialog, alias access grants, the shared
 * preview panel and tracking a file renamed on disk. Results are read back from the stored groups,
 * not only from the view. TearDown drops any revealer a test installed and hides the shared
 * preview panel before the base fixture tears down, so neither leaks into the next test.
 */
#include "library/LocalItems.h"
#include "manage/EditorFixture.h"
#include "platform/FileViewer.h"
#include "platform/PreviewPanel.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QTest>

using namespace TestSupport;

namespace {

class ShortcutEditor : public EditorFixture {
protected:
    void TearDown() override {
        FileViewer::setRevealer({});
        if (PreviewPanel::sharedPreviewPanelExists())
            PreviewPanel::sharedPreviewPanel()->orderOut();
        EditorFixture::TearDown();
    }
    // A group "A" of `count` files, chosen in the editor.
    std::vector<QVFilePtr> openWithFiles(int count) {
        // Files are named "file 0.txt", "file 1.txt" and so on, so the returned order is the order
        // in the group.
        std::vector<QVFilePtr> files;
        for (int i = 0; i < count; ++i)
            files.push_back(shortcutTo(folder.write(QStringLiteral("file %1.txt").arg(i))));
        openEditor({pinnedGroup(), groupNamed("A", files)});
        return files;
    }
    // A shortcut to a file deleted while the program was not running.
    QVFilePtr deletedWhileAway(const QString& name) {
        // The shortcut is archived while its file exists, and the file is removed before
        // unarchiving, so the restored shortcut comes back in error.
        const QString path = folder.write(name);
        const QByteArray archived =
            KeyedArchiver::archivedData(*shortcutTo(path), ArchiveFormat::Binary);
        QFile::remove(path);
        QVFilePtr file = unarchiveShortcut(archived);
        EXPECT_TRUE(file && file->hasError());
        return file;
    }
    QStringList storedPathsOfGroup(int group) { return pathsOf(storedGroups()[group]->files()); }
    // Selects the row, makes the editor rebuild its files menu and lists the titles with "-" for
    // separators, so a test can compare the whole menu at once.
    QStringList fileMenuForRow(int row) {
        filesList()->selectRowIndexes({row});
        editor->menuNeedsUpdate(editor->filesMenu());
        QStringList titles;
        for (const QAction* item : editor->filesMenu()->actions())
            titles.append(item->isSeparator() ? QStringLiteral("-") : item->text());
        return titles;
    }

    Folder folder;
};

TEST_F(ShortcutEditor, EachRowSaysWhatItsShortcutIs) {
    const QString plain = folder.write("notes.txt", "x");
    const QString target = folder.write("target.txt", "x");
    QVFilePtr alias = shortcutTo(folder.link("alias", target));
    QVFilePtr missing = deletedWhileAway("gone.txt");
    QVFilePtr dangling = shortcutTo(folder.link("dangling", folder.file("nothing here")));
    QVFilePtr bookmark = LocalItems::addWebBookmark("Example", "https://example.com/");
    QVFilePtr snippet = LocalItems::addTextSnippet("Greeting", "Hello there");
    QVFilePtr swatch = LocalItems::addColorSwatch("Sky", MWColor::rgb(0.2, 0.4, 0.8));
    ASSERT_TRUE(bookmark && snippet && swatch);
    // 0.2, 0.4 and 0.8 times 255 give 51, 102 and 204, which are 0x33, 0x66 and 0xCC.
    ASSERT_EQ(std::static_pointer_cast<QVColorFile>(swatch)->tooltip(), "#3366CC");
    ASSERT_TRUE(missing->hasError());
    ASSERT_TRUE(alias->isAlias());
    ASSERT_TRUE(missing->errorMessage().isEmpty());
    ASSERT_FALSE(dangling->errorMessage().isEmpty());
    openEditor({pinnedGroup(), groupNamed("A", {shortcutTo(plain), alias, missing, bookmark,
                                                snippet, swatch, dangling})});

    // One expected detail per row, in group order. The missing file has an empty error message yet
    // shows the moved-or-deleted text, while the dangling link shows its own error message.
    const QString expected[] = {
        plain,
        "Double click to give Quiverlane access to the location the alias points to.",
        "This file has been moved or deleted.",
        "https://example.com/",
        "Hello there",
        std::static_pointer_cast<QVColorFile>(swatch)->tooltip(),
        dangling->errorMessage(),
    };
    for (int row = 0; row < 7; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(editor->configureDetailCell(row).detail, expected[row]);
    }
    EXPECT_EQ(editor->configureDetailCell(3).title, "Example") << "a bookmark never shows .webloc";
    // The title follows the show-extensions default each time a cell is configured.
    defaults().setShowExtensions(true);
    EXPECT_EQ(editor->configureDetailCell(0).title, "notes.txt");
    defaults().setShowExtensions(false);
    EXPECT_EQ(editor->configureDetailCell(0).title, "notes");
    EXPECT_EQ(filesList()->rowHeight(0), 45);
}

TEST_F(ShortcutEditor, TheMenuFitsTheShortcut) {
    QVFilePtr missing = deletedWhileAway("gone.txt");
    QVFilePtr bookmark = LocalItems::addWebBookmark("Example", "https://example.com/");
    openEditor({pinnedGroup(),
                groupNamed("A", {shortcutTo(folder.write("plain.txt")), missing, bookmark})});
    const QStringList common{
        "-", "Show in File Manager", "Preview", "-", "Move Up", "Move Down", "-", "Remove"};
    EXPECT_EQ(fileMenuForRow(0), QStringList{"Edit Display Name"} + common);
    // The shortcut in error offers no Edit, Show, Preview or Move items.
    EXPECT_EQ(fileMenuForRow(1), QStringList{"Remove"}) << "a shortcut in error can only go";
    EXPECT_EQ(fileMenuForRow(2), QStringList{"Edit"} + common);
    filesList()->clearSelection();
    editor->menuNeedsUpdate(editor->filesMenu());
    EXPECT_TRUE(editor->filesMenu()->actions().isEmpty());
}

TEST_F(ShortcutEditor, RemovingSelectsTheRowThatFollows) {
    struct Case {
        std::vector<int> removed;
        int selected; // -1: nothing left
    };
    // Removed rows are given with the row selected afterwards. The selection lands on the row that
    // followed the last removed one. For {1, 3}, old rows 0, 2, 4 and 5 remain, and old row 4 is
    // now row 2. If nothing follows, as with {5} or {4, 5}, the new last row is selected.
    const Case cases[] = {
        {{2, 3}, 2}, {{5}, 4}, {{0}, 0}, {{4, 5}, 3}, {{1, 3}, 2}, {{0, 1, 2, 3, 4, 5}, -1},
    };
    // With the alert suppressed, removal goes straight through, which the empty-alerts check at
    // the end confirms.
    defaults().setSuppressFileDeletionAlert(true);
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::PrintToString(test.removed));
        // Each case opens a fresh editor on six new files.
        std::vector<QVFilePtr> files = openWithFiles(6);
        editor->deletedFilesWithIndexes(test.removed, true);
        QStringList expected = pathsOf(files);
        // Removing from the back keeps the earlier indexes valid.
        for (auto row = test.removed.rbegin(); row != test.removed.rend(); ++row)
            expected.removeAt(*row);
        EXPECT_EQ(storedPathsOfGroup(1), expected);
        const std::vector<int> selected = filesList()->selectedRowIndexes();
        if (test.selected < 0)
            EXPECT_TRUE(selected.empty());
        else
            EXPECT_EQ(selected, std::vector<int>{test.selected});
    }
    EXPECT_TRUE(alerts.empty());
}

TEST_F(ShortcutEditor, RemovingAsksFirstInTheRightNumber) {
    std::vector<QVFilePtr> files = openWithFiles(4);
    // Button 1 is Cancel. Both prompts are cancelled, the wording depends on whether one row or
    // several are selected, and all four files remain.
    answerButton = 1;
    filesList()->selectRowIndexes({0});
    editor->deleteFiles();
    filesList()->selectRowIndexes({1, 2, 3});
    editor->deleteFiles();
    settle();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].messageText, "Are you sure you want to remove this file?");
    EXPECT_EQ(alerts[1].messageText, "Are you sure you want to remove these files?");
    EXPECT_EQ(alerts[1].informativeText, "This action can not be undone.");
    EXPECT_EQ(alerts[1].buttons, (QStringList{"Remove", "Cancel"}));
    EXPECT_EQ(storedPathsOfGroup(1).size(), 4) << "Cancel removes nothing";

    // Button 0 is Remove, and ticking the box turns the stored suppression default on.
    answerButton = 0;
    tickSuppressionBox = true;
    filesList()->selectRowIndexes({1});
    editor->deleteFiles();
    settle();
    EXPECT_EQ(storedPathsOfGroup(1),
              (QStringList{files[0]->path(), files[2]->path(), files[3]->path()}));
    EXPECT_TRUE(defaults().suppressFileDeletionAlert());
}

TEST_F(ShortcutEditor, RemovingASnippetDeletesItsFile) {
    QVFilePtr snippet = LocalItems::addTextSnippet("Greeting", "Hello");
    ASSERT_TRUE(snippet);
    const QString path = snippet->path();
    openEditor({pinnedGroup(), groupNamed("A", {snippet})});
    defaults().setSuppressFileDeletionAlert(true);
    filesList()->selectRowIndexes({0});
    // Removing a snippet deletes its file on disk as well as its entry in the group.
    editor->tableViewDeleteFromKeyboard(filesList());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(storedPathsOfGroup(1).isEmpty());
}

TEST_F(ShortcutEditor, BackspaceRemovesTheSelection) {
    openWithFiles(2);
    defaults().setSuppressFileDeletionAlert(true);
    filesList()->selectRowIndexes({1});
    filesList()->setFocus();
    QTest::keyClick(filesList(), Qt::Key_Backspace);
    EXPECT_EQ(storedPathsOfGroup(1).size(), 1);
}

// Row 0 cannot move up, and moving it down swaps it with row 1 and carries the selection along.
// The last row cannot move down.
TEST_F(ShortcutEditor, MovesStayInsideTheList) {
    std::vector<QVFilePtr> files = openWithFiles(3);
    filesList()->selectRowIndexes({0});
    editor->moveFilesUp();
    EXPECT_EQ(storedPathsOfGroup(1), pathsOf(files));
    editor->moveFilesDown();
    EXPECT_EQ(storedPathsOfGroup(1), pathsOf({files[1], files[0], files[2]}));
    EXPECT_EQ(filesList()->selectedRowIndexes(), std::vector<int>{1});
    filesList()->selectRowIndexes({2});
    editor->moveFilesDown();
    EXPECT_EQ(storedPathsOfGroup(1), pathsOf({files[1], files[0], files[2]}));
}

TEST_F(ShortcutEditor, ActingOnNothingChangesNothing) {
    std::vector<QVFilePtr> files = openWithFiles(2);
    filesList()->clearSelection();
    // A sentinel URL shows whether the revealer was called at all.
    QList<QUrl> revealed{QUrl("file:///untouched")};
    FileViewer::setRevealer([&](const QList<QUrl>& urls) { revealed = urls; });
    // Each action is called through a member pointer with nothing selected. None of them may
    // change the group, reveal anything, raise an alert or show the preview.
    for (auto action :
         {&WIEditorModule::moveFilesUp, &WIEditorModule::moveFilesDown,
          &WIEditorModule::deleteFiles, &WIEditorModule::showInFinder, &WIEditorModule::quickLook})
        (editor.get()->*action)();
    settle();
    EXPECT_EQ(storedPathsOfGroup(1), pathsOf(files));
    EXPECT_EQ(revealed, QList<QUrl>{QUrl("file:///untouched")});
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(PreviewPanel::sharedPreviewPanelExists() &&
                 PreviewPanel::sharedPreviewPanel()->isVisible());
}

TEST_F(ShortcutEditor, ShowInFinderRevealsEveryShortcutActedOn) {
    std::vector<QVFilePtr> files = openWithFiles(3);
    QList<QUrl> revealed;
    FileViewer::setRevealer([&](const QList<QUrl>& urls) { revealed = urls; });
    filesList()->selectRowIndexes({0, 2});
    editor->showInFinder();
    EXPECT_EQ(revealed, (QList<QUrl>{files[0]->url(), files[2]->url()}));
}

TEST_F(ShortcutEditor, FilesChosenInThePanelJoinTheGroup) {
    std::vector<QVFilePtr> files = openWithFiles(1);
    const QString added = folder.write("added.txt");
    const QString subfolder = folder.makeFolder("Projects");
    editor->addFiles();
    auto* panel = window->findChild<QFileDialog*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowTitle(), "Select a file you wish to add");
    EXPECT_EQ(panel->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    panel->setDirectory(folder.path());
    // The one already in the group is not added twice.
    panel->selectFile(QStringLiteral("\"added.txt\" \"Projects\" \"file 0.txt\""));
    static_cast<QDialog*>(panel)->accept(); // as the Add button does
    settle();
    EXPECT_EQ(storedPathsOfGroup(1), (QStringList{files[0]->path(), added, subfolder}));
    EXPECT_EQ(filesList()->numberOfRows(), 3);
}

TEST_F(ShortcutEditor, ACancelledPanelAddsNothing) {
    openWithFiles(1);
    editor->addFiles();
    auto* panel = window->findChild<QFileDialog*>();
    ASSERT_NE(panel, nullptr);
    panel->selectFile(folder.write("other.txt"));
    panel->reject();
    settle();
    EXPECT_EQ(storedPathsOfGroup(1).size(), 1);
}

TEST_F(ShortcutEditor, AnAliasIsGrantedThroughAPanelLimitedToItsDestination) {
    const QString target = folder.write("target.txt");
    QVFilePtr alias = shortcutTo(folder.link("alias", target));
    ASSERT_TRUE(alias->isAlias());
    openEditor({pinnedGroup(), groupNamed("A", {alias})});
    filesList()->selectRowIndexes({0});
    // Double-clicking an alias row opens a panel that enables only the alias's destination URL.
    editor->filesWasDoubleClicked();
    EXPECT_EQ(editor->aliasDestinationURL(), alias->aliasDestinationURL());
    EXPECT_TRUE(editor->panelShouldEnableURL(QUrl::fromLocalFile(target)));
    EXPECT_FALSE(editor->panelShouldEnableURL(QUrl::fromLocalFile(folder.write("other.txt"))));
    auto* panel = window->findChild<QFileDialog*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowTitle(), "Click okay to allow Quiverlane to access this file");
    panel->selectFile(target);
    static_cast<QDialog*>(panel)->accept();
    settle();
    // Accepting the panel turns the shortcut into a plain one at the target path, and that path is
    // what gets stored.
    EXPECT_FALSE(alias->isAlias());
    EXPECT_EQ(alias->path(), target);
    EXPECT_EQ(storedPathsOfGroup(1), QStringList{target});
}

TEST_F(ShortcutEditor, SpaceTogglesThePreviewUnlessTextIsTyped) {
    openWithFiles(2);
    window->activateWindow();
    filesList()->selectRowIndexes({1});
    filesList()->setFocus();
    QTest::keyClick(filesList(), Qt::Key_Space);
    ASSERT_TRUE(PreviewPanel::sharedPreviewPanelExists());
    PreviewPanel* panel = PreviewPanel::sharedPreviewPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->dataSource(), editor.get());
    // Preview item 0 is the selected row, which here is row 1.
    EXPECT_EQ(editor->previewItemAtIndex(0)->url, editor->filesArray()[1]->url());
    QTest::keyClick(filesList(), Qt::Key_Space);
    EXPECT_FALSE(panel->isVisible());

    // The comma operator starts renaming group 0 and then takes its text field. A space typed
    // there goes into the text and leaves the preview hidden.
    QLineEdit* field = (editor->groupsActionWasClicked(0), editor->editingTextField());
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, "a b");
    EXPECT_EQ(field->text(), "a b");
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(ShortcutEditor, KeysInThePreviewMoveTheListAndThePreviewFollows) {
    std::vector<QVFilePtr> files = openWithFiles(3);
    filesList()->selectRowIndexes({0});
    editor->quickLook();
    PreviewPanel* panel = PreviewPanel::sharedPreviewPanel();
    ASSERT_TRUE(panel->isVisible());
    // Down pressed in the preview panel moves the list selection, and the previewed item follows
    // it.
    QTest::keyClick(panel, Qt::Key_Down);
    EXPECT_EQ(filesList()->selectedRowIndexes(), std::vector<int>{1});
    EXPECT_EQ(editor->previewItemAtIndex(0)->url, files[1]->url());
}

TEST_F(ShortcutEditor, AChangedShortcutIsShownAndSaved) {
    std::vector<QVFilePtr> files = openWithFiles(2);
    filesList()->selectRowIndexes({1});
    const QString moved = folder.file("renamed.txt");
    ASSERT_TRUE(QFile::rename(files[1]->path(), moved));
    // The first wait is for the shortcut to notice the rename, and the second is for the store to
    // save the new path.
    ASSERT_TRUE(processEventsUntil([&] { return files[1]->path() == moved; }));
    EXPECT_TRUE(processEventsUntil([&] { return storedPathsOfGroup(1).contains(moved); }));
    EXPECT_EQ(editor->configureDetailCell(1).detail, moved);
    EXPECT_EQ(filesList()->selectedRowIndexes(), std::vector<int>{1});
}

} // namespace
