/*
 * Checks that TaskbarPresence decides whether windows carry _NET_WM_STATE_SKIP_TASKBAR, reading
 * that state directly from the X server. skipsTaskbar fetches a window's _NET_WM_STATE atoms and
 * looks for the skip atom. Both tests end with setListed(true), so later tests in the process find
 * the program listed again.
 */
#include "platform/TaskbarPresence.h"
#include "bar/QVBookmarksWindowController.h"
#include "library/QVGroupManager.h"
#include "platform/X11Session.h"
#include "support/LibraryFixtures.h"
#include "support/TestSupport.h"
#include "support/X11Desktop.h"

#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace TestSupport;

namespace {

bool skipsTaskbar(const QWidget& window) {
    xcb_connection_t* connection = X11Session::connection();
    const xcb_atom_t skip = X11Session::atom("_NET_WM_STATE_SKIP_TASKBAR");
    // The length is in 32-bit units, so up to 32 atoms are read. Passing delete = 0 leaves the
    // property in place.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, xcb_window_t(window.winId()),
                         X11Session::atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 32),
        nullptr);
    bool found = false;
    if (reply) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The value length is in bytes, so dividing by four counts the atoms; 8 bytes give 2
        // atoms. A failed reply leaves found false.
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            found = found || atoms[i] == skip;
        free(reply);
    }
    return found;
}

TEST(TaskbarPresence, WindowsLeaveAndRejoinTheTaskbar) {
    if (!onX11())
        GTEST_SKIP() << "needs the X server of the test command";
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.running());
    // The program is unlisted before the window is shown, so the state must already apply to a
    // newly shown window.
    TaskbarPresence::setListed(false);
    QWidget manage;
    manage.resize(300, 200);
    manage.show();
    EXPECT_TRUE(processEventsUntil([&] { return skipsTaskbar(manage); }))
        << "a window shown while unlisted stays out of the taskbar";
    // Switching back and forth checks that an already shown window follows each change.
    TaskbarPresence::setListed(true);
    EXPECT_TRUE(processEventsUntil([&] { return !skipsTaskbar(manage); }));
    TaskbarPresence::setListed(false);
    EXPECT_TRUE(processEventsUntil([&] { return skipsTaskbar(manage); }));
    TaskbarPresence::setListed(true);
}

TEST(TaskbarPresence, TheBarAndItsArrowsAreNeverListed) {
    if (!onX11())
        GTEST_SKIP() << "needs the X server of the test command";
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.running());
    QVGroupManager::sharedInstance().updateGroups({groupNamed(QStringLiteral("Things"))});
    // Both settings are tried: the bar and its arrow window skip the taskbar either way.
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "the program listed" : "the program kept out");
        TaskbarPresence::setListed(listed);
        QVBookmarksWindowController bar;
        bar.actuallyShowWindow(false);
        EXPECT_TRUE(processEventsUntil([&] { return skipsTaskbar(*bar.window()); }));
        // The arrow windows are created first, then the down arrow is shown so its state can be
        // read.
        bar.addArrowsIfNeeded();
        bar.downArrowWindow()->show();
        EXPECT_TRUE(processEventsUntil([&] { return skipsTaskbar(*bar.downArrowWindow()); }));
    }
    TaskbarPresence::setListed(true);
}

} // namespace
