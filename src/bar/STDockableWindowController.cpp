/*
 * Builds the bar window, keeps it either docked under the tray icon or floating at a saved frame,
 * and shows or hides it with an opacity fade. mw_viewDidLoad hides the new window, connects the
 * QVWindow's move and activation signals, reads the docked setting and subscribes to the auto-hide
 * notifications. setStatusItem makes the controller the tray item's delegate, so icon clicks
 * arrive at menuIconWasClicked, which chooses between actuallyShowWindow and actuallyHideWindow.
 * The controller's docked_, canHide_ and fade_ are shared by these paths. When animated, frame
 * changes and the final hide are deferred by fadeSeconds through the Scheduler, so they happen
 * after the fade has run.
 */
#include "bar/STDockableWindowController.h"

#include "bar/DockedFrame.h"
#include "bar/QVWindow.h"
#include "platform/Application.h"
#include "platform/ApplicationWindows.h"
#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"
#include "platform/TaskbarPresence.h"
#include "settings/WIUserDefaults.h"
#include "toolkit/MWCore.h"
#include "toolkit/MWView.h"
#include "toolkit/MWWindowHelpers.h"
#include "toolkit/SavedFrame.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPropertyAnimation>
#include <QScreen>
#include <QVBoxLayout>
#include <optional>

namespace {
// Shared by every path that toggles the bar: the icon, the hot key, Escape.
std::optional<double> previousClickTime;
} // namespace

// Clears the time of the last icon click, so the next click fades as if no click came before it.
void STDockableWindowController::forgetPreviousClickForTesting() {
    previousClickTime.reset();
}

// The action exists from construction so that the default menu can hold it; its text is set again
// in mw_viewDidLoad once the saved docked setting has been read.
STDockableWindowController::STDockableWindowController() : toggleDockedAction_(new QAction(this)) {
    connect(toggleDockedAction_, &QAction::triggered, this,
            &STDockableWindowController::toggleDocked);
    updateToggleDockedAction();
}

// The text names what a trigger would do, so a docked bar offers to float.
void STDockableWindowController::updateToggleDockedAction() {
    toggleDockedAction_->setText(docked_ ? QStringLiteral("Float the Bar")
                                         : QStringLiteral("Dock the Bar Under the Icon"));
}

// Built once, on first use. The menu has no parent, so the destroyed connection is what schedules
// its deletion with the controller. Quit does nothing when there is no shared Application.
QMenu* STDockableWindowController::defaultContextMenu() {
    if (!defaultContextMenu_) {
        defaultContextMenu_ = new QMenu;
        connect(this, &QObject::destroyed, defaultContextMenu_, &QObject::deleteLater);
        defaultContextMenu_->addAction(toggleDockedAction_);
        defaultContextMenu_->addSeparator();
        defaultContextMenu_->addAction(QStringLiteral("Quit Quiverlane"), [] {
            if (Application* application = Application::shared())
                application->terminate();
        });
    }
    return defaultContextMenu_;
}

// The tray item's delegate is cleared only while it still points here, so a delegate set by other
// code is left alone.
STDockableWindowController::~STDockableWindowController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    if (statusItem_ && statusItem_->delegate() == this)
        statusItem_->setDelegate(nullptr);
}

WIUserDefaults& STDockableWindowController::defaults() const {
    return WIUserDefaults::standardUserDefaults();
}

// roundCornersAwayFromPanel finds the content view by the name "contentView", so renaming it stops
// the corner updates. The 200×300 size holds only until the bar is docked or given its saved
// frame.
QWidget* STDockableWindowController::loadWindow() {
    auto* bar = new QVWindow;
    auto* layout = new QVBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QVWindowView(bar);
    content->setObjectName(QStringLiteral("contentView"));
    // The window itself is clear so that the rounded corners show the desktop.
    content->setBackgroundColor(bar->palette().color(QPalette::Window));
    layout->addWidget(content);
    bar->resize(200, 300);
    TaskbarPresence::neverList(bar);
    return bar;
}

// The bar starts hidden at opacity 0; actuallyShowWindow raises it to 1. A window that is not a
// QVWindow gets no move or activation handling. A floating bar gets its saved frame at once,
// without a fade.
void STDockableWindowController::mw_viewDidLoad() {
    MWWindowController::mw_viewDidLoad();
    canHide_ = true;
    QWidget* bar = window();
    bar->setWindowOpacity(0);
    bar->hide();
    if (auto* qvWindow = qobject_cast<QVWindow*>(bar)) {
        connect(qvWindow, &QVWindow::windowDidMove, this,
                &STDockableWindowController::windowDidMove);
        connect(qvWindow, &QVWindow::windowDidBecomeKey, this,
                &STDockableWindowController::windowDidBecomeKey);
        connect(qvWindow, &QVWindow::windowDidResignKey, this,
                &STDockableWindowController::windowDidResignKey);
    }
    setWindowLevel();
    docked_ = defaults().isDocked();
    updateToggleDockedAction();
    if (!docked_)
        undockWindowAnimated(false);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, QStringLiteral("Notification.disableWindowClosing"),
                       [this](const Notification&) { disableAutoHide(); });
    center.addObserver(this, QStringLiteral("Notification.enableWindowClosing"),
                       [this](const Notification&) { enableAutoHide(); });
    defaults().observeKey(QStringLiteral("shouldKeepAbove"), this, [this] { setWindowLevel(); });
}

// Detaching from the old item removes its length observer and its signal connections, so an old
// icon can no longer move the bar. A null item leaves the controller without an icon. A context
// menu the item already has is kept; otherwise the default menu is given to it.
void STDockableWindowController::setStatusItem(MTStatusItem* item) {
    if (statusItem_) {
        if (statusItem_->delegate() == this)
            statusItem_->setDelegate(nullptr);
        NotificationCenter::defaultCenter().removeObserver(
            this, MTStatusItem::lengthDidChangeNotification);
        disconnect(statusItem_, nullptr, this, nullptr);
    }
    statusItem_ = item;
    if (!item)
        return;
    item->setDelegate(this);
    if (!item->contextMenu())
        item->setContextMenu(defaultContextMenu());
    NotificationCenter::defaultCenter().addObserver(
        this, MTStatusItem::lengthDidChangeNotification,
        [this](const Notification&) { repositionDockedWindow(); }, item);
    connect(item, &MTStatusItem::frameChanged, this,
            &STDockableWindowController::repositionDockedWindow);
}

// Only the bar's size is used; where the bar goes comes entirely from DockedFrame, which works
// from the icon and the screen.
QRect STDockableWindowController::dockedWindowFrame(const QRect& bar, const QRect& icon,
                                                    const QRect& screen, const QRect& available) {
    return DockedFrame::frame(bar.size(), icon, screen, available);
}

// The screen is the one under the icon's centre, or the primary screen when none contains that
// point. With no screen at all, both screen rects stay empty.
STDockableWindowController::IconPlace STDockableWindowController::iconPlace() const {
    IconPlace place;
    place.icon = statusItem_ ? statusItem_->frame() : QRect();
    QScreen* screen = QGuiApplication::screenAt(place.icon.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        place.screen = screen->geometry();
        place.available = screen->availableGeometry();
    }
    return place;
}

// window() is not const, hence the cast.
QRect STDockableWindowController::dockedWindowFrame() const {
    const IconPlace place = iconPlace();
    return dockedWindowFrame(const_cast<STDockableWindowController*>(this)->window()->geometry(),
                             place.icon, place.screen, place.available);
}

// A floating bar, or one with no icon rect, keeps the default of rounded bottom corners, which
// also suits a panel along the top.
void STDockableWindowController::roundCornersAwayFromPanel() {
    // Square against the panel, rounded on the sides that stand free.
    int corners = MWView::BottomLeft | MWView::BottomRight;
    const IconPlace place = iconPlace();
    if (docked_ && !place.icon.isNull()) {
        switch (DockedFrame::panelEdge(place.icon, place.screen, place.available)) {
        case DockedFrame::PanelEdge::Top:
            break;
        case DockedFrame::PanelEdge::Bottom:
            corners = MWView::TopLeft | MWView::TopRight;
            break;
        case DockedFrame::PanelEdge::Left:
            corners = MWView::TopRight | MWView::BottomRight;
            break;
        case DockedFrame::PanelEdge::Right:
            corners = MWView::TopLeft | MWView::BottomLeft;
            break;
        }
    }
    if (auto* content = window()->findChild<MWView*>(QStringLiteral("contentView")))
        content->setRoundedCorners(corners);
}

// The frame is computed now, not when the deferred placement runs. The QPointer makes that
// placement do nothing if the window is gone by then. Docking leaves the opacity as it is.
void STDockableWindowController::dockWindowAnimated(bool animated, bool showWindow) {
    const QRect frame = dockedWindowFrame();
    QPointer<QWidget> bar = window();
    roundCornersAwayFromPanel();
    auto place = [bar, frame] {
        if (bar)
            bar->setGeometry(frame);
    };
    if (animated)
        Scheduler::shared().schedule(fadeSeconds, false, place);
    else
        place();
    if (showWindow) {
        setMovable(false);
        ApplicationWindows::activate(bar);
    }
}

// Only a QVWindow can be dragged by its background; other windows ignore this.
void STDockableWindowController::setMovable(bool movable) {
    if (auto* qvWindow = qobject_cast<QVWindow*>(window()))
        qvWindow->setMovableByWindowBackground(movable);
}

QString STDockableWindowController::undockedFrameString() const {
    return defaults().undockedFrame();
}

// The available area of the bar's current screen is saved with the frame, so that
// setFrameFromString can fit the frame to a screen later.
QString STDockableWindowController::stringWithSavedFrame() const {
    QWidget* bar = const_cast<STDockableWindowController*>(this)->window();
    QScreen* screen = bar->screen();
    return SavedFrame::format(bar->geometry(), screen ? screen->availableGeometry() : QRect());
}

// Text that does not parse leaves the geometry unchanged. The screen is picked by the saved
// frame's centre, and placeOn fits the frame into that screen's available area.
void STDockableWindowController::setFrameFromString(const QString& text) {
    const std::optional<SavedFrame::Parsed> saved = SavedFrame::parse(text);
    if (!saved)
        return;
    QScreen* screen = QGuiApplication::screenAt(saved->frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    window()->setGeometry(
        SavedFrame::placeOn(saved->frame, screen ? screen->availableGeometry() : QRect()));
}

// The bar fades out, jumps to its saved frame after fadeSeconds and fades back in, so the jump is
// hidden. It becomes movable at once, before the move.
void STDockableWindowController::undockWindowAnimated(bool animated) {
    setWindowAlpha(0, animated);
    auto restore = [this, animated] {
        setFrameFromString(undockedFrameString());
        setWindowAlpha(1.0, animated);
    };
    if (animated)
        Scheduler::shared().schedule(fadeSeconds, false, restore);
    else
        restore();
    setMovable(true);
}

// docked_ flips first so that windowDidMove, which saves only while undocked, ignores the moves
// that docking makes. The floating frame is saved before docking moves the bar.
void STDockableWindowController::toggleDocked() {
    docked_ = !docked_;
    if (docked_) {
        defaults().setUndockedFrame(stringWithSavedFrame());
        dockWindowAnimated(true, true);
    } else {
        undockWindowAnimated(true);
    }
    defaults().setIsDocked(docked_);
    updateToggleDockedAction();
}

bool STDockableWindowController::menuShouldShow() {
    return MWCore::sharedInstance().canShowMainWindow();
}

bool STDockableWindowController::managerWindowVisible() const {
    return preferencesWindowController_ && preferencesWindowController_->isWindowLoaded() &&
           preferencesWindowController_->window()->isVisible();
}

// A second click sooner than doubleClickSeconds after the previous one shows or hides without a
// fade. In full screen the bar is only brought forward, and that click is not recorded.
void STDockableWindowController::menuIconWasClicked() {
    MWCore& core = MWCore::sharedInstance();
    if (!core.canShowMainWindow()) {
        core.showWindow();
        return;
    }
    QWidget* bar = window();
    if (mw_isFullScreen(bar)) {
        ApplicationWindows::activate(bar);
        return;
    }
    const double now = Scheduler::shared().now();
    const bool animated = !previousClickTime || now - *previousClickTime >= doubleClickSeconds;
    previousClickTime = now;
    // A shown bar always goes, the Manage window or not: it stays where it is.
    if (bar->isVisible() && canHide()) {
        actuallyHideWindow(animated);
        return;
    }
    actuallyShowWindow(animated);
    core.showAnyVisibleWindows();
}

// The flag is ignored: showing never fades in, and the opacity goes straight to 1. Stopping fade_
// first keeps a running fade-out from carrying on after the show.
void STDockableWindowController::actuallyShowWindow(bool) {
    if (statusItem_)
        statusItem_->setActive(true);
    windowWillShow();
    // The tray says nothing when its icon moves; its place is read at each showing.
    repositionDockedWindow();
    roundCornersAwayFromPanel();
    QWidget* bar = window();
    if (fade_)
        fade_->stop();
    bar->show();
    bar->raise();
    if (mw_isFullScreen(bar)) {
        ApplicationWindows::activate(bar);
        return;
    }
    if (statusItem_)
        statusItem_->setActive(true);
    ApplicationWindows::activate(bar);
    bar->setWindowOpacity(1.0);
    windowDidShow();
}

// The QPointer guard lets the deferred finish do nothing if the controller is deleted during the
// fade. When the bar may be handed back, the whole application is hidden unless the Manage window
// is showing.
void STDockableWindowController::actuallyHideWindow(bool animated) {
    if (statusItem_)
        statusItem_->setActive(false);
    windowWillHideAnimated(animated);
    setWindowAlpha(0, animated);
    QPointer<STDockableWindowController> self(this);
    auto finish = [self] {
        if (!self)
            return;
        const bool handBack = MWCore::sharedInstance().canShowMainWindow() && self->canHide();
        // The Manage window is the user's to close: only the bar goes.
        if (handBack && self->managerWindowVisible()) {
            ApplicationWindows::hideWindow(self->window());
            self->windowDidHide();
            return;
        }
        self->window()->hide();
        self->windowDidHide();
        if (handBack)
            ApplicationWindows::hideApplication();
    };
    if (animated)
        Scheduler::shared().schedule(fadeSeconds, false, finish);
    else
        finish();
}

// Each call stops the previous fade, so only one animation drives the opacity at a time. No start
// value is given, so the fade begins at the current opacity. DeleteWhenStopped makes the animation
// delete itself when it ends.
void STDockableWindowController::setWindowAlpha(double alpha, bool animated) {
    QWidget* bar = window();
    if (fade_)
        fade_->stop();
    if (!animated) {
        bar->setWindowOpacity(alpha);
        return;
    }
    fade_ = new QPropertyAnimation(bar, "windowOpacity", this);
    fade_->setDuration(int(fadeSeconds * 1000));
    fade_->setEndValue(alpha);
    fade_->start(QAbstractAnimation::DeleteWhenStopped);
}

// Only floating positions are saved; a docked bar is placed from the icon.
void STDockableWindowController::windowDidMove() {
    if (!docked_)
        defaults().setUndockedFrame(stringWithSavedFrame());
}

void STDockableWindowController::windowDidBecomeKey() {
    if (statusItem_)
        statusItem_->setActive(true);
}

// Losing focus hides the bar without a fade, unless auto-hide is off or the rating window is
// showing. For a background app only the icon's active state is cleared.
void STDockableWindowController::windowDidResignKey() {
    if (!canHide())
        return;
    if (MWCHappinessManager::ratingWindowIsVisible())
        return;
    // A click elsewhere, even into the Manage window, is the user leaving the bar.
    if (statusItem_)
        statusItem_->setActive(false);
    if (!defaults().isBackgroundApp())
        actuallyHideWindow(false);
}

// In Qt, changing a window flag hides a visible widget, so the bar is shown again when it was
// visible before.
void STDockableWindowController::setWindowLevel() {
    QWidget* bar = window();
    const bool wasVisible = bar->isVisible();
    bar->setWindowFlag(Qt::WindowStaysOnTopHint, defaults().shouldKeepAbove());
    if (wasVisible)
        bar->show();
}

void STDockableWindowController::disableAutoHide() {
    // The application stays in front: a window of someone else's is over the bar.
    if (window()->isVisible())
        ApplicationWindows::activate(window());
    canHide_ = false;
}

void STDockableWindowController::enableAutoHide() {
    canHide_ = true;
}

// A floating bar ignores icon moves; a docked one is placed at once, without being shown or
// activated.
void STDockableWindowController::repositionDockedWindow() {
    if (docked_)
        dockWindowAnimated(false, false);
}
