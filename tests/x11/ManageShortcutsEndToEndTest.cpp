/*
 * Exercises the Manage window end to end with a real pointer on the X server. Two files are added
 * through the open panel, a link is dragged in from a separate LinkSource process, and the new
 * bookmark is dragged to the top of the list. Each step waits for the editor's filesArray to
 * change before the next, since pointer input comes back through the event loop. The result is
 * checked three ways: the library reread from the settings file, the bookmark file parsed as a
 * property list, and the bar's outline once its reload is done. SetUp seeds the shared store with
 * an unnamed pinned group followed by Work.
 */
#include "bar/QVBookmarksWindowController.h"
#include "bar/QVOutlineView.h"
#include "library/LocalFiles.h"
#include "library/QVGroupManager.h"
#include "manage/WIEditorModule.h"
#include "manage/WIMainWindowController.h"
#include "platform/DefaultsStore.h"
#include "platform/PropertyList.h"
#include "support/LibraryFixtures.h"
#include "support/TestSupport.h"
#include "support/X11Desktop.h"
#include "x11/PointerGestures.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// A browser's window in a process of its own, with one link to drag.
class LinkSource {
public:
    LinkSource(const QString& url, const QString& title)
        : program_(QStringLiteral(QUIVERLANE_LINK_SOURCE), {url, title}) {}
    // Where to press to pick the link up, once the window is shown.
    std::optional<QPoint> waitUntilShown() {
        const std::optional<QList<QByteArray>> ready = program_.waitUntilReady();
        // The ready line's fields 0 and 1 are the x and y of the link. With fewer than two fields,
        // or no ready line at all, there is no point to press.
        if (!ready || ready->size() < 2)
            return std::nullopt;
        return QPoint(ready->at(0).toInt(), ready->at(1).toInt());
    }

private:
    OtherProgram program_;
};

class ManageShortcutsEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        if (!onX11())
            GTEST_SKIP() << "needs the X server of the test command";
        // The order matters: groups[1] in the test is Work, the group the editor opens on.
        QVGroupPtr pinned = groupNamed(QString());
        pinned->setPinned(true);
        work = groupNamed(QStringLiteral("Work"));
        store().updateGroups({pinned, work});
        store().saveSilently(true);
    }
    static QVGroupManager& store() { return QVGroupManager::sharedInstance(); }

    void dragWithPointer(QPoint from, QPoint to) {
        TestSupport::dragWithPointer(pointer, from, to);
    }
    void clickWithPointer(QPoint at) { TestSupport::clickWithPointer(pointer, at); }
    // The window manager places a new window after it is shown: wait until it stays.
    static void waitUntilSettled(const QWidget* window) {
        // Frame geometry is sampled every 150 ms until two samples in a row match.
        QRect before;
        do {
            before = window->frameGeometry();
            processEventsFor(150);
        } while (window->frameGeometry() != before);
    }
    static QPoint centreOf(const QWidget* widget) {
        return widget->mapToGlobal(widget->rect().center());
    }

    QVGroupPtr work;
    TestPointer pointer;
    Folder folder;
};

TEST_F(ManageShortcutsEndToEnd, AddingDroppingAndReorderingReachTheLibraryAndTheBar) {
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.running());
    const QString alpha = folder.write("alpha.txt");
    const QString beta = folder.write("beta.txt");
    // The bar's window is created up front, so the bar exists and can take the library change made
    // in the Manage window.
    auto bar = std::make_unique<QVBookmarksWindowController>();
    bar->window();

    auto manage = MWWindowController::controller<WIMainWindowController>();
    manage->showModuleAtRow(WIMainWindowController::EditorModuleRow);
    QWidget* window = manage->window();
    auto editor = std::dynamic_pointer_cast<WIEditorModule>(manage->currentModule());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return window->isActiveWindow(); }));
    // Work is the group the files are added to and later read back from.
    ASSERT_EQ(editor->currentGroup(), work);

    // Two files through the open panel.
    waitUntilSettled(window);
    clickWithPointer(centreOf(window->findChild<QToolButton*>("filesAddButton")));
    QMenu* menu = editor->fileOptionMenu();
    ASSERT_TRUE(processEventsUntil([&] { return menu->isVisible(); }));
    QAction* addFiles = window->findChild<QAction*>("addFilesItem");
    clickWithPointer(menu->mapToGlobal(menu->actionGeometry(addFiles).center()));
    QFileDialog* panel = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        panel = window->findChild<QFileDialog*>();
        return panel && panel->isVisible();
    }));
    panel->setDirectory(folder.path());
    // Two quoted names in the file-name field select both files in one go.
    panel->findChild<QLineEdit*>("fileNameEdit")->setText("\"alpha.txt\" \"beta.txt\"");
    QPushButton* add = nullptr;
    // The Add button is found by its text. If several buttons match, the last one found is used.
    for (QPushButton* button : panel->findChildren<QPushButton*>()) {
        if (button->text() == "Add")
            add = button;
    }
    ASSERT_NE(add, nullptr);
    // A short wait before the click lets the panel finish taking the new directory and names.
    processEventsFor(200);
    clickWithPointer(centreOf(add));
    ASSERT_TRUE(processEventsUntil([&] { return editor->filesArray().size() == 2; }));

    // A link dragged from a browser onto the end of the list.
    LinkSource browser("https://example.com/news", "Example: News");
    const std::optional<QPoint> link = browser.waitUntilShown();
    ASSERT_TRUE(link);
    MWDeleteTableView* list = editor->filesTableView();
    // A point 10 pixels above the bottom of the viewport lies below the two rows, so the drop
    // lands at the end of the list.
    const QPoint listEnd = list->viewport()->mapToGlobal(
        QPoint(list->viewport()->width() / 2, list->viewport()->height() - 10));
    dragWithPointer(*link, listEnd);
    ASSERT_TRUE(processEventsUntil([&] { return editor->filesArray().size() == 3; }));
    // The dropped link becomes the third entry: a file named after the link's title, kept inside
    // an item folder.
    const QString bookmark = editor->filesArray()[2]->path();
    EXPECT_EQ(QFileInfo(bookmark).fileName(), "Example: News.webloc");
    EXPECT_TRUE(LocalFiles::itemFolderContaining(bookmark).has_value());

    // The bookmark dragged to the top of the list.
    const QRect first = list->visualRect(list->model()->index(0, 0));
    const QRect third = list->visualRect(list->model()->index(2, 0));
    // Dropping 3 pixels below the top of the first row places the bookmark above that row, not
    // after it.
    dragWithPointer(list->viewport()->mapToGlobal(third.center()),
                    list->viewport()->mapToGlobal(QPoint(first.center().x(), first.top() + 3)));
    ASSERT_TRUE(processEventsUntil([&] { return editor->filesArray()[0]->path() == bookmark; }));

    const QStringList expected{bookmark, alpha, beta};
    // The library as the next launch reads it.
    WIUserDefaults reread(
        std::make_shared<DefaultsStore>(WIUserDefaults::standardUserDefaults().store().filePath()));
    const std::vector<QVGroupPtr> groups = reloadedGroups(reread);
    // Two groups are expected, the pinned one and Work, and Work's files are compared in order.
    ASSERT_EQ(groups.size(), 2u);
    QStringList stored;
    for (const QVFilePtr& file : groups[1]->files())
        stored.append(file->path());
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(groups[1]->files()[0]->webLocation(), "https://example.com/news");
    // The bookmark file itself.
    const std::optional<QVariant> contents = PropertyList::parseValue(readFile(bookmark));
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->toMap().value("URL").toString(), "https://example.com/news");
    EXPECT_EQ(contents->toMap().value("urlName").toString(), "Example: News");
    // The bar: the group, then its shortcuts in the same order, once it has taken the change.
    ASSERT_TRUE(processEventsUntil([&] { return !bar->reloadScheduler().isPending(); }));
    QVOutlineView* outline = bar->outlineView();
    QStringList shown;
    for (int row = 0; row < outline->numberOfRows(); ++row) {
        // Group rows carry no file and are skipped, leaving only the shortcuts in row order.
        if (QVFilePtr file = outline->itemAtRow(row).file)
            shown.append(file->path());
    }
    EXPECT_EQ(shown, expected);
}

} // namespace
