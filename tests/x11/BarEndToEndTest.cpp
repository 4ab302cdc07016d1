/*
 * Drives the bookmarks bar on a real X desktop with fake pointer and key input: dragging a row
 * into another program's text field, a context click, and moving a floating bar by its background.
 * The fixture needs a running window manager, puts one group holding a shortcut to one file in the
 * shared group manager, records the URLs given to the workspace opener instead of opening them,
 * and sets a shared Applications object that launches nothing. TearDown destroys the bar first and
 * sets docking back to true.
 */
#include "bar/QVBookmarksWindowController.h"
#include "bar/QVOutlineView.h"
#include "library/QVGroupManager.h"
#include "platform/Applications.h"
#include "platform/FrontmostWindow.h"
#include "platform/Workspace.h"
#include "settings/WIUserDefaults.h"
#include "support/LibraryFixtures.h"
#include "support/TestSupport.h"
#include "support/X11Desktop.h"
#include "x11/PointerGestures.h"
#include "x11/TextFieldProgram.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace TestSupport;

namespace {

// Records what would be opened instead of starting programs on the test desktop.
class NoApplications : public Applications {
public:
    // Registered as the shared instance for the fixture's life and cleared on destruction; it
    // answers no application for any URL and returns 0 from launch.
    NoApplications() { Applications::setShared(this); }
    ~NoApplications() override { Applications::setShared(nullptr); }
    QUrl applicationToOpen(const QUrl&) const override { return {}; }
    qint64 launch(const QUrl&, const std::vector<QUrl>&, QString*) override { return 0; }
};

class BarEndToEnd : public testing::Test {
protected:
    // The fixture's members, the window manager among them, are built before SetUp runs, so a
    // skipped test has already tried to bring one up.
    void SetUp() override {
        if (!onX11())
            GTEST_SKIP() << "needs the X server of the test command";
        ASSERT_TRUE(windowManager.running());
        file = folder.write("notes.txt", "some notes");
        QVGroupManager::sharedInstance().updateGroups(
            {groupNamed(QStringLiteral("Things"), {shortcutTo(file)})});
        Workspace::setOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override {
        bar.reset();
        Workspace::setOpener({});
        WIUserDefaults::standardUserDefaults().setIsDocked(true);
    }

    // The bar, shown at `place` (its top-left corner) with the focus.
    void showBarAt(QPoint place) {
        bar = std::make_unique<QVBookmarksWindowController>();
        bar->window();
        bar->actuallyShowWindow(false);
        bar->window()->move(place);
        // Waits for the bar to become the active window and then 200 ms more before any fake input
        // is sent to it.
        ASSERT_TRUE(processEventsUntil([&] { return bar->window()->isActiveWindow(); }));
        processEventsFor(200);
    }
    // Maps the row's centre to global coordinates, the form TestPointer::moveTo takes as root
    // pixels.
    QPoint rowCentre(int row) const {
        QVOutlineView* outline = bar->outlineView();
        return outline->mapToGlobal(outline->rectOfRow(row).center());
    }
    void perform(std::vector<std::function<void()>> steps) { performSteps(std::move(steps), 60); }
    void dragWithPointer(QPoint from, QPoint to) {
        TestSupport::dragWithPointer(pointer, from, to);
    }

    WindowManager windowManager;
    TestPointer pointer;
    NoApplications applications;
    Folder folder;
    QString file;
    QList<QUrl> opened;
    std::unique_ptr<QVBookmarksWindowController> bar;
};

TEST_F(BarEndToEnd, ARowDraggedIntoAnotherProgramDropsItsFileAndOpensNothing) {
    TextFieldProgram target;
    ASSERT_TRUE(target.waitUntilInFront());
    // A drop point right of x = 640 puts the bar at x = 40, otherwise at x = 900.
    const QPoint drop = target.centre();
    // Beside the other program's window, not over it.
    showBarAt(QPoint(drop.x() > 640 ? 40 : 900, 100));
    dragWithPointer(rowCentre(1), drop);
    // Success is the file's path appearing anywhere in the other program's field, polled for up to
    // five seconds.
    EXPECT_TRUE(processEventsUntil([&] { return target.text().contains(file); }))
        << "the field holds \"" << target.text().toStdString() << "\"";
    EXPECT_TRUE(opened.isEmpty()) << "the press that starts a drag opens nothing";
}

TEST_F(BarEndToEnd, AContextClickShowsTheMenuAndOpensNothing) {
    showBarAt(QPoint(300, 100));
    const QPoint row = rowCentre(1);
    // The menu runs a loop of its own: what it shows is looked at from inside it.
    QMenu* menu = bar->contextMenu();
    TestKeyboard keyboard;
    const quint32 escapeKey = 0xff1b;
    bool menuShown = false;
    // Starts true so that a menu which never shows fails the check below rather than passing it.
    bool openedWithMenu = true;
    bool barWithMenu = false;
    QTimer watch;
    // Polls every 50 ms; the first tick with the menu up records what holds at that moment, stops
    // the timer so this runs once, and types Escape to end the menu's loop.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!menu->isVisible())
            return;
        menuShown = true;
        openedWithMenu = !opened.isEmpty();
        barWithMenu = bar->window()->isVisible();
        watch.stop();
        keyboard.type({}, escapeKey);
    });
    watch.start(50);
    // Button 3 gives the context click over the row.
    perform({[&] { pointer.moveTo(row.x(), row.y()); }, [&] { pointer.press(3); },
             [&] { pointer.release(3); }});
    EXPECT_TRUE(processEventsUntil([&] { return menuShown; }));
    EXPECT_FALSE(openedWithMenu) << "a context click only shows the menu";
    EXPECT_TRUE(barWithMenu);
    EXPECT_TRUE(processEventsUntil([&] { return !menu->isVisible(); }));
    // Leaves 300 ms for anything the Escape set off before the bar's visibility is checked.
    processEventsFor(300);
    EXPECT_TRUE(bar->window()->isVisible()) << "Escape in the menu closes the menu alone";
    // The same row with the default button 1 must now reach the opener.
    perform({[&] { pointer.moveTo(row.x(), row.y()); }, [&] { pointer.press(); },
             [&] { pointer.release(); }});
    EXPECT_TRUE(processEventsUntil([&] { return !opened.isEmpty(); }))
        << "a primary click opens the row";
}

TEST_F(BarEndToEnd, AFloatingBarDragsByItsBackgroundAndStaysWhereItWasLeft) {
    // Set before the bar is made so it starts floating.
    WIUserDefaults::standardUserDefaults().setIsDocked(false);
    showBarAt(QPoint(300, 100));
    ASSERT_FALSE(bar->docked());
    const QRect before = bar->window()->frameGeometry();
    // The padding under the last row is the bar's own background.
    const QPoint background(before.center().x(), before.bottom() - 3);
    // The drag is 120 right and 80 down; the checks allow 8 pixels either way, and the saved
    // undocked frame must then equal the bar's own string for its current frame.
    dragWithPointer(background, background + QPoint(120, 80));
    EXPECT_TRUE(processEventsUntil([&] { return bar->window()->pos() != before.topLeft(); }));
    EXPECT_TRUE(bar->window()->isVisible()) << "a press on the background does not hide the bar";
    const QPoint moved = bar->window()->pos();
    EXPECT_NEAR(moved.x() - before.x(), 120, 8);
    EXPECT_NEAR(moved.y() - before.y(), 80, 8);
    EXPECT_EQ(WIUserDefaults::standardUserDefaults().undockedFrame(), bar->stringWithSavedFrame());
}

} // namespace
