#include "settings/WIUserDefaults.h"
#include "bar/QVBookmarksWindowController.h"
#include "bar/QVOutlineView.h"
#include "library/QVGroupManager.h"
#include "platform/Applications.h"
#include "platform/FrontmostWindow.h"
#include "platform/Workspace.h"
#include "support/LibraryFixtures.h"
#include "support/TestSupport.h"
#include "support/X11Desktop.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace TestSupport;

namespace {

// The text field of another program, in a process of its own.
class DropTarget {
public:
    DropTarget() : program_(QStringLiteral(QUIVERLANE_PASTE_TARGET), {output_.file("received")}) {}
    bool waitUntilInFront() {
        const std::optional<QList<QByteArray>> ready = program_.waitUntilReady();
        if (!ready)
            return false;
        window_ = FrontmostWindow::WindowId(ready->value(0).toULong());
        return processEventsUntil([this] { return FrontmostWindow::active() == window_; });
    }
    // The middle of its window, in the root window's pixels.
    QPoint centre() const {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        QPoint centre;
        xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(
            connection, xcb_get_geometry(connection, xcb_window_t(window_)), nullptr);
        xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, xcb_window_t(window_), root, 0, 0),
            nullptr);
        if (size && place)
            centre = QPoint(place->dst_x + size->width / 2, place->dst_y + size->height / 2);
        free(size);
        free(place);
        xcb_disconnect(connection);
        return centre;
    }
    QString text() const { return QString::fromUtf8(readFile(output_.file("received"))); }

private:
    Folder output_;
    OtherProgram program_;
    FrontmostWindow::WindowId window_ = 0;
};

// Records what would be opened instead of starting programs on the test desktop.
class NoApplications : public Applications {
public:
    NoApplications() { Applications::setShared(this); }
    ~NoApplications() override { Applications::setShared(nullptr); }
    QUrl applicationToOpen(const QUrl&) const override { return {}; }
    qint64 launch(const QUrl&, const std::vector<QUrl>&, QString*) override { return 0; }
};

class BarEndToEnd : public testing::Test {
protected:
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
        ASSERT_TRUE(processEventsUntil([&] { return bar->window()->isActiveWindow(); }));
        processEventsFor(200);
    }
    QPoint rowCentre(int row) const {
        QVOutlineView* outline = bar->outlineView();
        return outline->mapToGlobal(outline->rectOfRow(row).center());
    }
    // Pointer steps a person makes, run from the event loop: a drag of ours runs
    // a loop of its own and must still see them.
    void perform(std::vector<std::function<void()>> steps, int intervalMs = 60) {
        for (size_t i = 0; i < steps.size(); ++i)
            QTimer::singleShot(int(i + 1) * intervalMs, steps[i]);
        processEventsFor(int(steps.size() + 3) * intervalMs);
    }
    void dragWithPointer(QPoint from, QPoint to) {
        std::vector<std::function<void()>> steps{
            [this, from] { pointer.moveTo(from.x(), from.y()); }, [this] { pointer.press(); }};
        const int count = 16;
        for (int i = 1; i <= count; ++i) {
            const QPoint at = from + (to - from) * i / count;
            steps.push_back([this, at] { pointer.moveTo(at.x(), at.y()); });
        }
        steps.push_back([this] { pointer.release(); });
        perform(std::move(steps));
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
    DropTarget target;
    ASSERT_TRUE(target.waitUntilInFront());
    const QPoint drop = target.centre();
    // Beside the other program's window, not over it.
    showBarAt(QPoint(drop.x() > 640 ? 40 : 900, 100));
    dragWithPointer(rowCentre(1), drop);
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
    bool openedWithMenu = true;
    bool barWithMenu = false;
    QTimer watch;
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
    perform({[&] { pointer.moveTo(row.x(), row.y()); }, [&] { pointer.press(3); },
             [&] { pointer.release(3); }});
    EXPECT_TRUE(processEventsUntil([&] { return menuShown; }));
    EXPECT_FALSE(openedWithMenu) << "a context click only shows the menu";
    EXPECT_TRUE(barWithMenu);
    EXPECT_TRUE(processEventsUntil([&] { return !menu->isVisible(); }));
    processEventsFor(300);
    EXPECT_TRUE(bar->window()->isVisible()) << "Escape in the menu closes the menu alone";
    perform({[&] { pointer.moveTo(row.x(), row.y()); }, [&] { pointer.press(); },
             [&] { pointer.release(); }});
    EXPECT_TRUE(processEventsUntil([&] { return !opened.isEmpty(); }))
        << "a primary click opens the row";
}

TEST_F(BarEndToEnd, AFloatingBarDragsByItsBackgroundAndStaysWhereItWasLeft) {
    WIUserDefaults::standardUserDefaults().setIsDocked(false);
    showBarAt(QPoint(300, 100));
    ASSERT_FALSE(bar->docked());
    const QRect before = bar->window()->frameGeometry();
    // The padding under the last row is the bar's own background.
    const QPoint background(before.center().x(), before.bottom() - 3);
    dragWithPointer(background, background + QPoint(120, 80));
    EXPECT_TRUE(processEventsUntil([&] { return bar->window()->pos() != before.topLeft(); }));
    EXPECT_TRUE(bar->window()->isVisible()) << "a press on the background does not hide the bar";
    const QPoint moved = bar->window()->pos();
    EXPECT_NEAR(moved.x() - before.x(), 120, 8);
    EXPECT_NEAR(moved.y() - before.y(), 80, 8);
    EXPECT_EQ(WIUserDefaults::standardUserDefaults().undockedFrame(), bar->stringWithSavedFrame());
}

} // namespace
