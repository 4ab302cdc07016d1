/*
 * Runs the program's launch in the test process on a real X server. Settings are written first,
 * then an AppDelegate is driven through its launch callbacks in the order the tests call them, and
 * the bar and Manage windows it creates are checked. The library lives in QVGroupManager's shared
 * instance and in the standard user defaults, both reused across tests, so TearDown empties both.
 * Hot-key tests type real keys through TestKeyboard and then wait on window visibility, since the
 * key arrives through the event loop.
 */
#include "app/AppDelegate.h"
#include "bar/QVBookmarksWindowController.h"
#include "bar/QVOutlineView.h"
#include "library/QVGroupManager.h"
#include "library/StoredGroups.h"
#include "manage/WIMainWindowController.h"
#include "platform/ModifierFlags.h"
#include "settings/WIUserDefaults.h"
#include "support/LibraryFixtures.h"
#include "support/TestSupport.h"
#include "support/X11Desktop.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// These are the keys TestKeyboard::type presses. The tests expect Control+Shift+space typed this
// way to trigger the stored combination of command|shift with spaceCode.
constexpr quint32 controlL = 0xffe3, shiftL = 0xffe1, space = ' ';
constexpr qint64 spaceCode = 49;

bool barLists(QVBookmarksWindowController& bar, const QString& path) {
    QVOutlineView* outline = bar.outlineView();
    // With no outline view the loop does not run and the result is false. Group rows are skipped,
    // since only file items are compared by path.
    for (int row = 0; outline && row < outline->numberOfRows(); ++row) {
        const QVOutlineItem item = outline->itemAtRow(row);
        if (item.isFile() && item.file->path() == path)
            return true;
    }
    return false;
}

// The program's launch in this process, on the real X server: the library comes
// from the settings, the hot key from the settings too.
class Launch : public testing::Test {
protected:
    void SetUp() override {
        if (!onX11())
            GTEST_SKIP() << "needs the X server of the test command";
        ASSERT_TRUE(windowManager.running());
    }
    // The library a launch loaded stays in the shared store: the next launch in
    // this process must not find it there.
    void TearDown() override {
        // Both the in-memory groups and the saved groups are cleared, because a later delegate
        // reads from the settings again.
        QVGroupManager::sharedInstance().updateGroups({});
        StoredGroups::save(settings, {});
    }

    WindowManager windowManager;
    // This is a reference to the standard defaults, so what one test writes stays visible to the
    // next until TearDown clears it.
    WIUserDefaults& settings = WIUserDefaults::standardUserDefaults();
};

TEST_F(Launch, TheHotKeyShowsTheBarWithTheLibrarysShortcutsAndHidesItAgain) {
    Folder folder;
    const QString report = folder.write("Report.txt");
    StoredGroups::save(settings, {groupNamed("Pinned", {shortcutTo(report)})});
    // The combination must be stored before the delegate is built, so that the launch registers
    // it.
    settings.setHotKeyCombo({ModifierFlags::command | ModifierFlags::shift, spaceCode});
    settings.setFirstLaunch(false);
    settings.setHideWindowOnStartup(true);

    AppDelegate delegate(settings);
    // applicationWillFinishLaunching loads the library and applicationDidFinishLaunching registers
    // the hot key. A positive id means registration succeeded.
    delegate.applicationWillFinishLaunching();
    ASSERT_TRUE(delegate.libraryLoaded());
    delegate.applicationDidFinishLaunching();
    ASSERT_GT(delegate.hotKeyID(), 0);
    QVBookmarksWindowController* bar = delegate.mainWindowController();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->window()->isVisible()) << "hidden at launch as the setting says";
    // Launching the program again brings the bar.
    EXPECT_FALSE(delegate.applicationShouldHandleReopen(false));
    EXPECT_TRUE(bar->window()->isVisible());
    // The bar is hidden again so that the first hot-key press below has to show it.
    bar->actuallyHideWindow(false);

    TestKeyboard keyboard;
    keyboard.type({controlL, shiftL}, space);
    ASSERT_TRUE(processEventsUntil([&] { return bar->window()->isVisible(); }));
    EXPECT_TRUE(barLists(*bar, report));

    // The 400 ms gap makes the second press a separate one that toggles the bar hidden.
    processEventsFor(400); // a later press, not a double press
    keyboard.type({controlL, shiftL}, space);
    EXPECT_TRUE(processEventsUntil([&] { return !bar->window()->isVisible(); }));

    // Another combination recorded in the settings replaces the first at once.
    const qint64 first = delegate.hotKeyID();
    // Storing a new combination re-registers at once, and the id advances by one, for example from
    // 3 to 4.
    settings.setHotKeyCombo({ModifierFlags::command | ModifierFlags::option, spaceCode});
    EXPECT_EQ(delegate.hotKeyID(), first + 1);
    processEventsFor(300);
    // The old combination is typed between two waits; if it were still registered, the bar would
    // show.
    keyboard.type({controlL, shiftL}, space);
    processEventsFor(300);
    EXPECT_FALSE(bar->window()->isVisible()) << "the old combination is let go";
    // The empty combination leaves no hot key registered for the following tests.
    settings.setHotKeyCombo({});
}

TEST_F(Launch, TheProgramComingForwardLeavesTheBarAloneWhileTheManageWindowIsUsed) {
    Folder folder;
    StoredGroups::save(settings, {groupNamed("Pinned", {shortcutTo(folder.write("a.txt"))})});
    settings.setFirstLaunch(false);
    settings.setHideWindowOnStartup(true);
    AppDelegate delegate(settings);
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    // The launch's own activation is reported before the Manage window opens, so the
    // resign/become-active pair below is a second activation.
    delegate.applicationDidBecomeActive(); // the launch's own activation
    QVBookmarksWindowController* bar = delegate.mainWindowController();
    delegate.openEdit();
    WIMainWindowController* manage = delegate.preferencesWindowController();
    ASSERT_TRUE(manage);
    ASSERT_TRUE(processEventsUntil([&] { return manage->window()->isActiveWindow(); }));

    // What a dialog of the Manage window closing, or the user clicking into it,
    // makes of the program: inactive for a moment, then active again.
    delegate.applicationDidResignActive();
    // This becomes-active, after a resign, is the one that must leave the bar hidden and the
    // Manage window active.
    delegate.applicationDidBecomeActive();
    processEventsFor(300);
    EXPECT_FALSE(bar->window()->isVisible()) << "the bar does not pop up by itself";
    EXPECT_TRUE(manage->window()->isActiveWindow()) << "and takes no focus from the Manage window";
}

TEST_F(Launch, AFirstLaunchShowsTheManageWindowAndClosingItWithoutShortcutsHidesEverything) {
    StoredGroups::save(settings, {});
    settings.setFirstLaunch(true);
    settings.setHideWindowOnStartup(false);
    // The quit alert is suppressed through its settings key, so performClose below closes the
    // window without a dialog.
    settings.store().setBool(WIMainWindowController::suppressQuitAlertKey, true);

    AppDelegate delegate(settings);
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    WIMainWindowController* manage = delegate.preferencesWindowController();
    ASSERT_TRUE(manage);
    ASSERT_TRUE(processEventsUntil([&] { return manage->window()->isVisible(); }));
    // The launch clears the first-launch flag once it has shown the Manage window.
    EXPECT_FALSE(settings.firstLaunch());
    EXPECT_FALSE(delegate.mainWindowController()->window()->isVisible());

    EXPECT_TRUE(manage->performClose());
    // The delegate drops its controller once the window has closed, so a null pointer marks the
    // close as done.
    EXPECT_TRUE(processEventsUntil([&] { return !delegate.preferencesWindowController(); }));
    EXPECT_FALSE(delegate.mainWindowController()->window()->isVisible())
        << "no shortcuts: no empty bar";
}

} // namespace
