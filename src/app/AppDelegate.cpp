/*
 * Runs the program's launch, activation and quit steps. Launch is two calls in order:
 * applicationWillFinishLaunching loads the library, quitting through an alert if it cannot, then
 * subscribes to notifications and settings. applicationDidFinishLaunching then registers the hot
 * key, sets the taskbar listing, builds the tray item and bar window, and decides what to show.
 * The Manage window's controller is made on first need and let go when its window closes.
 * libraryLoaded_ gates saving at quit, and hotKeyID_ ties the single pressed-block to the current
 * registration.
 */
#include "app/AppDelegate.h"

#include "app/MWHotKeyHelper.h"
#include "bar/MTStatusItem.h"
#include "bar/QVBookmarksWindowController.h"
#include "clipboard/CCSandboxHelper.h"
#include "library/QVGroupManager.h"
#include "library/StoredGroups.h"
#include "manage/WIMainWindowController.h"
#include "platform/Alert.h"
#include "platform/ApplicationWindows.h"
#include "platform/NotificationCenter.h"
#include "platform/TaskbarPresence.h"
#include "platform/UserNotifications.h"
#include "platform/Workspace.h"
#include "settings/WIUserDefaults.h"
#include "toolkit/MWCore.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>

// Opened by the first button of the load-failure alert.
const QUrl AppDelegate::supportPage(QStringLiteral("https://marrowick.com/quiverlane/support"));

namespace {
const QString hideFileMenusNotification = QStringLiteral("hideFileMenus");
const QString hideWindowNotification = QStringLiteral("hideWindow");
} // namespace

AppDelegate::AppDelegate(WIUserDefaults& defaults) : defaults_(defaults) {}

// Undoes what launch set up; the pressed-block is cleared because it captures this.
AppDelegate::~AppDelegate() {
    NotificationCenter::defaultCenter().removeObserver(this);
    // The registry outlives us: it must not call into a delegate that has gone.
    MWHotKeyHelper& helper = MWHotKeyHelper::sharedHelper();
    if (hotKeyID_ != 0)
        helper.unregisterHotkeyWithID(quint64(hotKeyID_));
    helper.setPressedBlock({});
}

void AppDelegate::applicationWillFinishLaunching() {
    // Nothing to move into place first: the package manager installed the program.
    CCSandboxHelper::sharedHelper().installAppleScriptIfNeeded();
    // The library is loaded before any observer is added. On failure nothing is subscribed, and
    // libraryLoaded_ stays false while the alert runs and the program quits.
    std::optional<std::vector<QVGroupPtr>> groups = StoredGroups::load(defaults_);
    if (!groups) {
        showLoadFailureAlertAndQuit();
        return;
    }
    QVGroupManager::sharedInstance().takeLoadedGroups(std::move(*groups));
    libraryLoaded_ = true;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, MWCWelcomeNotifications::welcomeWindowDidOpen,
                       [this](const Notification&) { welcomeWindowDidOpen(); });
    center.addObserver(this, MWCWelcomeNotifications::welcomeWindowDidClose,
                       [this](const Notification&) { welcomeWindowDidClose(); });
    center.addObserver(this, MWCWelcomeNotifications::runAtLoginDidChange,
                       [this](const Notification& note) {
                           // The welcome flow's run-at-login switch is stored straight into the
                           // defaults.
                           defaults_.setStartAtLogin(
                               note.userInfo.value(MWCWelcomeNotifications::enabledKey).toBool());
                       });
    // Changing either setting later re-runs the same step launch runs, so the taskbar listing and
    // the hot key follow the settings while running.
    defaults_.observeKey(QStringLiteral("showIconInDock"), this, [this] { showHideDockIcon(); });
    defaults_.observeKey(QStringLiteral("hotKeyCombo"), this, [this] { updateHotkeys(); });
    center.addObserver(this, QStringLiteral("Notification.openPreferences"),
                       [this](const Notification&) { openSettings(); });
    center.addObserver(this, QStringLiteral("Notification.openEdit"),
                       [this](const Notification&) { openEdit(); });
}

void AppDelegate::applicationDidFinishLaunching() {
    // quiverlane: URLs arrive through applicationOpenURL.
    updateHotkeys();
    showHideDockIcon();
    statusItem_ = std::make_unique<MTStatusItem>();
    mainWindowController_ = MWWindowController::controller<QVBookmarksWindowController>();
    mainWindowController_->window();
    mainWindowController_->setStatusItem(statusItem_.get());
    // Without a notification service the tray says it.
    UserNotifications::setFallback([this](const QString& title, const QString& text) {
        if (statusItem_ && statusItem_->statusItem())
            statusItem_->statusItem()->showMessage(title, text);
    });

    MWCConfig config;
    config.setAppStoreID(QStringLiteral("com.marrowick.quiverlane"));
    config.setShowsRunAtLoginButton(true);
    config.setAppRunsAtLogin(defaults_.startAtLogin());
    config.setIsAppStore(false);
    // No crash reporter, no updater and no application menu on Linux: the package
    // manager brings updates, and the tray menu holds the commands.
    MWCore& core = MWCore::sharedInstance();
    core.applicationDidLaunchWithConfig(config);
    defaults_.setFirstLaunch(false);
    // Only when the core allows a main window; welcomeWindowDidClose runs the same step later.
    if (core.canShowMainWindow())
        finishLaunchForceShowWindow(false);
}

// True when at least one group holds a shortcut; empty groups do not count.
bool AppDelegate::hasShortcuts() const {
    return !QVGroupManager::sharedInstance().nonEmptyGroups().empty();
}

// force overrides the hide-on-startup setting; otherwise an already built bar window is hidden.
void AppDelegate::finishLaunchForceShowWindow(bool force) {
    if (force || !defaults_.hideWindowOnStartup())
        showWindow();
    else if (mainWindowController_)
        mainWindowController_->window()->hide();
}

// The bar is shown only after the first launch and with at least one shortcut. Otherwise the
// Manage window opens on its intro module, so a new or empty library lands there.
void AppDelegate::showWindow() {
    if (!defaults_.firstLaunch() && hasShortcuts()) {
        mainWindowController_->actuallyShowWindow(false);
        return;
    }
    makePreferencesControllerIfNeeded();
    preferencesWindowController_->showModuleAtRow(WIMainWindowController::IntroModuleRow);
}

// The controller is built once and wired to the bar controller and to its own close. The hide
// notification is posted on every call, including when the controller already exists.
void AppDelegate::makePreferencesControllerIfNeeded() {
    if (!preferencesWindowController_) {
        preferencesWindowController_ = MWWindowController::controller<WIMainWindowController>();
        if (mainWindowController_)
            mainWindowController_->setPreferencesWindowController(
                preferencesWindowController_.get());
        connect(preferencesWindowController_.get(), &WIMainWindowController::windowWillClose, this,
                &AppDelegate::preferenceWindowDidClose);
    }
    NotificationCenter::defaultCenter().post(hideFileMenusNotification);
}

// The bar comes back if there is anything to show; otherwise the whole program hides.
void AppDelegate::preferenceWindowDidClose() {
    if (hasShortcuts() && mainWindowController_)
        mainWindowController_->actuallyShowWindow(true);
    else
        ApplicationWindows::hideApplication();
    if (mainWindowController_)
        mainWindowController_->setPreferencesWindowController(nullptr);
    // The window is still closing: its controller goes once that is over.
    if (WIMainWindowController* closing = preferencesWindowController_.release()) {
        // Disconnected first so nothing more from it reaches the delegate. The release above has
        // already emptied the member, so the next open builds a new controller.
        disconnect(closing, nullptr, this, nullptr);
        closing->deleteLater();
    }
}

void AppDelegate::welcomeWindowDidOpen() {
    if (mainWindowController_)
        mainWindowController_->window()->hide();
}

void AppDelegate::welcomeWindowDidClose() {
    finishLaunchForceShowWindow(false);
}

// The pressed-block is installed once and compares against hotKeyID_ at each press, so only the
// current registration opens the bar. The old combination is unregistered before the new one is
// registered, and 0 stands for no registration.
void AppDelegate::updateHotkeys() {
    MWHotKeyHelper& helper = MWHotKeyHelper::sharedHelper();
    if (!helper.pressedBlock()) {
        helper.setPressedBlock([this](quint64 identifier) {
            if (qint64(identifier) == hotKeyID_ && mainWindowController_)
                mainWindowController_->menuIconWasClicked();
        });
    }
    if (hotKeyID_ != 0)
        helper.unregisterHotkeyWithID(quint64(hotKeyID_));
    hotKeyID_ = qint64(helper.registerHotKey(defaults_.hotKeyCombo()));
}

void AppDelegate::showHideDockIcon() {
    // The taskbar is the dock here: listed like an application, or kept out like
    // a tray utility.
    TaskbarPresence::setListed(defaults_.showIconInDock());
}

// Only the first activation, at launch, is skipped through hasLaunched_; each later one goes to
// the core.
void AppDelegate::applicationDidBecomeActive() {
    // Here the program becomes active whenever the user brings one of its windows
    // forward, or a dialog of the Manage window closes: showing the bar then would
    // take the focus from the window the user chose. A new launch (reopen), the
    // tray icon and the hot key are the ways to call the bar.
    if (!hasLaunched_) {
        hasLaunched_ = true;
        return;
    }
    MWCore& core = MWCore::sharedInstance();
    if (!core.canShowMainWindow())
        core.showWindow();
    core.showAnyVisibleWindows();
}

// Returns false on every path and ignores its argument. The Manage window is raised only if it is
// loaded and visible, and the bar only when there are shortcuts.
bool AppDelegate::applicationShouldHandleReopen(bool) {
    MWCore& core = MWCore::sharedInstance();
    if (!core.canShowMainWindow()) {
        core.showWindow();
        return false;
    }
    if (preferencesWindowController_ && preferencesWindowController_->isWindowLoaded() &&
        preferencesWindowController_->window()->isVisible())
        preferencesWindowController_->actuallyShowWindow();
    if (hasShortcuts() && mainWindowController_)
        mainWindowController_->actuallyShowWindow(true);
    return false;
}

void AppDelegate::applicationOpenURL(const QString& url) {
    CCSandboxHelper::sharedHelper().handleAppleEvent(url);
}

// With a Manage controller alive, only file menus are hidden; without one, the hideWindow
// notification goes out instead.
void AppDelegate::applicationDidResignActive() {
    NotificationCenter::defaultCenter().post(
        preferencesWindowController_ ? hideFileMenusNotification : hideWindowNotification);
}

void AppDelegate::openManageWindowAtRow(int row) {
    makePreferencesControllerIfNeeded();
    preferencesWindowController_->showModuleAtRow(row);
}

void AppDelegate::openEdit() {
    openManageWindowAtRow(WIMainWindowController::EditorModuleRow);
}

// Settings and About beep instead of opening when the core allows no main window; Edit does not
// check.
void AppDelegate::openSettings() {
    if (!MWCore::sharedInstance().canShowMainWindow()) {
        QApplication::beep();
        return;
    }
    openManageWindowAtRow(WIMainWindowController::PreferencesModuleRow);
}

void AppDelegate::openAbout() {
    if (!MWCore::sharedInstance().canShowMainWindow()) {
        QApplication::beep();
        return;
    }
    openManageWindowAtRow(WIMainWindowController::AboutModuleRow);
}

// Button 0 is Contact Support and 1 is Quit; Quit is both the default and the escape button.
AlertRequest AppDelegate::loadFailureAlert() {
    AlertRequest alert{QStringLiteral("Error Loading Bookmarks Database"),
                       QStringLiteral("There was an error loading the Quiverlane database."),
                       {QStringLiteral("Contact Support"), QStringLiteral("Quit")}};
    alert.defaultButton = alert.escapeButton = 1;
    return alert;
}

// Only button 0 opens the support page. Either way, the program then ends with status 1 when an
// application object exists.
void AppDelegate::showLoadFailureAlertAndQuit() {
    const int choice = Alert::runModal(loadFailureAlert());
    if (choice == 0)
        Workspace::openURL(supportPage);
    if (Application* app = Application::shared())
        app->terminate(1);
}

void AppDelegate::applicationWillTerminate() {
    // A library that did not load is still on disk as it was: saving now would
    // replace it with an empty one.
    if (libraryLoaded_)
        QVGroupManager::sharedInstance().save();
}
