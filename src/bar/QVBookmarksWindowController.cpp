/*
 * Runs the bar of shortcut groups. loadWindow builds the scroll area, outline view, settings
 * button and one reusable cell per row kind, and mw_viewDidLoad wires the menus, row delegate,
 * notifications and event filters before the first reloadData. reloadData sizes the bar to the
 * longest name and the rows, capped by heightLimit, and turns on the scroll arrows when the rows
 * are taller. Library change notifications go to reloads_, which later emits either a full reload
 * or a list of shortcuts whose rows are redrawn. Hovering a folder or colour file opens a popup
 * beside its row, which blocks hiding and is closed whenever the bar hides, reloads or another row
 * is hovered.
 */
#include "bar/QVBookmarksWindowController.h"

#include "bar/BarRowDelegate.h"
#include "bar/BarRowLayout.h"
#include "bar/OpenWithMenu.h"
#include "bar/QVFileListCache.h"
#include "bar/QVWindow.h"
#include "bar/ScrollArrows.h"
#include "bar/ShortcutDragData.h"
#include "bar/ShortcutOpener.h"
#include "library/AliasAccess.h"
#include "library/QVColorFile.h"
#include "library/QVGroupManager.h"
#include "library/QVHelpers.h"
#include "platform/Alert.h"
#include "platform/Appearance.h"
#include "platform/Application.h"
#include "platform/ApplicationWindows.h"
#include "platform/Applications.h"
#include "platform/NotificationCenter.h"
#include "platform/OpenPanel.h"
#include "platform/Scheduler.h"
#include "platform/TaskbarPresence.h"
#include "platform/VirtualKeyCodes.h"
#include "platform/Workspace.h"
#include "settings/WIUserDefaults.h"
#include "toolkit/MWCore.h"
#include "toolkit/MWNoScrollView.h"
#include "toolkit/MWTableCellView.h"
#include "toolkit/MWView.h"
#include "toolkit/MWWindowHelpers.h"
#include "toolkit/RowsToActOn.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {
using namespace BarRowLayout;
const QString groupCellIdentifier = QStringLiteral("GroupCell");
// A shortcut cell switches between these two identifiers, depending on whether its file opens a
// popup.
const QString folderCellIdentifier = QStringLiteral("FolderCell");
const QString columnIdentifier = QStringLiteral("MainColumn");

// True for a directory with a non-empty URL or for a colour file. It only picks the cell
// identifier; outlineViewDidHoverItem applies a stricter test that also excludes files with an
// error.
bool opensPopup(const QVFile& file) {
    return (file.isDirectory() && !file.url().isEmpty()) ||
           dynamic_cast<const QVColorFile*>(&file) != nullptr;
}
} // namespace

const QString QVBookmarksWindowController::aliasPanelMessage = AliasAccess::panelMessage;
// Pages opened from the settings menu's Support, More Apps and Send Feedback entries.
const QUrl QVBookmarksWindowController::supportPage(
    QStringLiteral("https://marrowick.com/quiverlane/support"));
const QUrl QVBookmarksWindowController::moreAppsPage(
    QStringLiteral("https://marrowick.com/quiverlane/apps"));
const QUrl QVBookmarksWindowController::feedbackPage(
    QStringLiteral("https://marrowick.com/quiverlane/feedback"));

// Compares by character count, not by drawn width. Only a strictly longer name replaces the
// current one, so the first of equally long names wins. With no groups the result is empty.
QString QVBookmarksWindowController::longestName(const std::vector<QVGroupPtr>& groups) {
    QString longest;
    auto consider = [&longest](const QString& name) {
        if (name.size() > longest.size())
            longest = name;
    };
    for (const QVGroupPtr& group : groups) {
        consider(group->name());
        for (const QVFilePtr& file : group->files())
            consider(file->name());
    }
    return longest;
}

int QVBookmarksWindowController::widthForNameWidth(double nameWidth) {
    // For example, a drawn width of 120.2 becomes 121 plus widthPadding, then is capped at
    // maximumWidth. A very long name is therefore cut at the cap instead of widening the bar
    // further.
    return std::min(int(std::ceil(nameWidth)) + widthPadding, maximumWidth);
}

int QVBookmarksWindowController::heightLimit(int visibleScreenHeight) {
    // The factor is the single-precision 0.9: an 800-point screen gives 719.
    const int limit = int(std::floor(double(visibleScreenHeight) * double(0.9f)));
    // A zero limit falls back, for example when visibleScreenHeight finds no screen and returns 0,
    // or a 1-point height floors 0.9 to 0.
    return limit == 0 ? fallbackHeightLimit : limit;
}

QFont QVBookmarksWindowController::nameFont() {
    return shortcutFont();
}

// Dark mode follows the helper's reading of the interface style until setDarkModeSource replaces
// it.
QVBookmarksWindowController::QVBookmarksWindowController() : isDarkMode_(&QVHelpers::isDarkMode) {}

// The click timer's callback captures this, so it is invalidated before destruction. Open popups
// are closed the same way as when the bar hides.
QVBookmarksWindowController::~QVBookmarksWindowController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    if (clickTimer_)
        clickTimer_->invalidate();
    closePopups();
}

QWidget* QVBookmarksWindowController::loadWindow() {
    // The base controller builds the bar; the list goes inside its child named "contentView",
    // which is used below without a null check.
    QWidget* bar = STDockableWindowController::loadWindow();
    contentView_ = bar->findChild<MWView*>(QStringLiteral("contentView"));
    auto* layout = new QVBoxLayout(contentView_);
    layout->setContentsMargins(0, 0, 0, 0);
    scrollView_ = new MWNoScrollView(contentView_);
    scrollView_->setObjectName(QStringLiteral("scrollView"));
    scrollView_->setFrameShape(QFrame::NoFrame);
    scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars stay off; when the rows overflow, ScrollArrows does the scrolling instead.
    scrollView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The outline view is resized along with the scroll area's viewport.
    scrollView_->setWidgetResizable(true);
    // The rows decide the bar's height, not the scroll area's idea of its smallest size.
    scrollView_->setMinimumSize(1, 1);
    scrollView_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scrollView_->viewport()->setAutoFillBackground(false);
    layout->addWidget(scrollView_);
    outlineView_ = new QVOutlineView;
    outlineView_->setObjectName(QStringLiteral("outlineView"));
    scrollView_->setWidget(outlineView_);
    // Lives on the outline's viewport; placeSettingsButton moves it to the first row's right end
    // after each height change.
    settingsButton_ = new QToolButton(outlineView_->viewport());
    settingsButton_->setObjectName(QStringLiteral("settingsButton"));
    settingsButton_->setAutoRaise(true);
    settingsButton_->setFixedSize(settingsButtonWidth, groupRowHeight);
    settingsButton_->setIconSize(QSize(imageSize, imageSize));
    settingsButton_->setCursor(Qt::PointingHandCursor);
    // Shares the bar, scroll view and outline view. setScrolling attaches and detaches it, and
    // pointer moves and scroll events are forwarded to it.
    arrows_ = std::make_unique<ScrollArrows>(bar, scrollView_, outlineView_, heightPadding);

    // One cell per kind serves every row: outlineViewViewForItem reconfigures and returns the same
    // object each time, so a returned cell is only valid until the next call.
    groupCell_ = std::make_unique<MWColorWellTableCellView>(groupCellIdentifier);
    groupCell_->imageView()->setGeometry(pinnedImageRect());
    groupCell_->imageView()->setPixmap(image(QStringLiteral("icon-pinned")));
    groupCell_->colorWell()->setGeometry(colorDotRect());
    groupCell_->expandoImageView()->resize(imageSize, imageSize);
    groupCell_->textField()->setFont(groupFont());
    groupCell_->textField()->move(groupTextLeft, 0);
    shortcutCell_ = std::make_unique<MWTableCellView>(columnIdentifier);
    shortcutCell_->imageView()->setGeometry(shortcutImageRect());
    shortcutCell_->textField()->setFont(shortcutFont());
    shortcutCell_->textField()->move(shortcutTextLeft, 0);
    return bar;
}

void QVBookmarksWindowController::mw_viewDidLoad() {
    STDockableWindowController::mw_viewDidLoad();
    QWidget* bar = window();
    bar->setAttribute(Qt::WA_TranslucentBackground);
    buildMenus();
    // The tray icon's right-click menu is the settings menu. setStatusItem does the same for an
    // item that arrives after loading.
    if (statusItem())
        statusItem()->setContextMenu(&settingsMenu_);
    connect(settingsButton_, &QToolButton::clicked, this,
            &QVBookmarksWindowController::showSettingsMenu);

    outlineView_->setDarkMode([this] { return isDarkMode(); });
    outlineView_->setRowViewFactory(
        [this](const QVOutlineItem& item) { return outlineViewRowViewForItem(item); });
    // The delegate calls back while drawing, for a group row's text space and for whether
    // extensions are shown, so both follow the current width and setting.
    rowDelegate_ = new BarRowDelegate(
        outlineView_, [this](int row) { return groupTextSpace(row); },
        [this] { return defaults().showExtensions(); });
    outlineView_->setItemDelegate(rowDelegate_);
    connect(outlineView_, &QVOutlineView::didHoverItem, this,
            [this](const QVOutlineItem& item) { outlineViewDidHoverItem(outlineView_, item); });
    // Must follow loadWindow and the delegate's creation, since it sets colours on rowDelegate_,
    // arrows_, the content view and both cells.
    appearanceDidChange();
    connect(outlineView_, &QVOutlineView::action, this, &QVBookmarksWindowController::didClick);
    connect(outlineView_, &QVOutlineView::doubleAction, this,
            &QVBookmarksWindowController::didDoubleClick);
    // The data passes to the caller only when writing succeeds; otherwise the unique_ptr frees it
    // here and null is returned.
    outlineView_->setDragSource([](const std::vector<QVOutlineItem>& items) -> QMimeData* {
        auto data = std::make_unique<QMimeData>();
        return writeItemsToPasteboard(items, *data) ? data.release() : nullptr;
    });
    connect(outlineView_, &QTreeView::expanded, this,
            &QVBookmarksWindowController::outlineViewItemDidExpand);
    connect(outlineView_, &QTreeView::collapsed, this,
            &QVBookmarksWindowController::outlineViewItemDidCollapse);

    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Group changes and single shortcut changes both go through reloads_, which answers later with
    // reloadDue or shortcutsDue.
    center.addObserver(this, QVGroupManager::groupsDidChangeNotification,
                       [this](const Notification&) { reloads_.groupsDidChange(); });
    center.addObserver(this, QVFile::didChangeNotification, [this](const Notification& changed) {
        reloads_.shortcutDidChange(changed.object);
    });
    connect(&reloads_, &BarReloadScheduler::reloadDue, this,
            &QVBookmarksWindowController::reloadData);
    connect(&reloads_, &BarReloadScheduler::shortcutsDue, this,
            &QVBookmarksWindowController::reloadChangedShortcuts);
    for (QWidget* used : {bar, static_cast<QWidget*>(outlineView_), outlineView_->viewport()})
        reloads_.flushBeforeUseOf(used);
    center.addObserver(this, QStringLiteral("hideWindow"),
                       [this](const Notification&) { actuallyHideWindow(); });
    center.addObserver(this, QStringLiteral("hideFileMenus"),
                       [this](const Notification&) { hideFileMenus(); });
    defaults().observeKey(QStringLiteral("showExtensions"), this,
                          [this] { outlineView_->reloadRows(); });
    // The first fill comes only after every observer and signal is connected, so no change is
    // missed in between.
    reloadData();

    // The bar's own moves, wherever in it the pointer is; the list reports its own.
    bar->setMouseTracking(true);
    // The viewport reports moves over the rows, and the bar's own filter covers its margins; both
    // reach mouseMoved.
    for (QObject* watched :
         {static_cast<QObject*>(bar), static_cast<QObject*>(outlineView_->viewport())})
        watched->installEventFilter(this);
    if (auto* qvWindow = qobject_cast<QVWindow*>(bar)) {
        // A hidden bar's move leaves the arrow windows where they are.
        connect(qvWindow, &QVWindow::windowDidMove, this, [this] {
            if (window()->isVisible())
                positionArrowWindows();
        });
    }
    connect(&Appearance::shared(), &Appearance::interfaceStyleChanged, this,
            &QVBookmarksWindowController::appearanceDidChange);
    // Every key of the application passes here before its window sees it.
    qApp->installEventFilter(this);
}

void QVBookmarksWindowController::setStatusItem(MTStatusItem* item) {
    STDockableWindowController::setStatusItem(item);
    // Only after loading, because buildMenus fills settingsMenu_ in mw_viewDidLoad, which itself
    // hands the menu to an item already set.
    if (item && mwViewIsLoaded())
        item->setContextMenu(&settingsMenu_);
}

void QVBookmarksWindowController::setDarkModeSource(std::function<bool()> isDarkMode) {
    isDarkMode_ = std::move(isDarkMode);
    // Before loading, the button, cells and delegate that appearanceDidChange touches do not
    // exist; mw_viewDidLoad applies the source then.
    if (mwViewIsLoaded())
        appearanceDidChange();
}

bool QVBookmarksWindowController::isDarkMode() const {
    // An empty source counts as light mode.
    return isDarkMode_ && isDarkMode_();
}

int QVBookmarksWindowController::visibleScreenHeight() const {
    // Uses the screen under the tray icon's centre, else the primary screen. With no screen at all
    // it returns 0, which heightLimit maps to its fallback.
    QScreen* screen = nullptr;
    if (statusItem())
        screen = QGuiApplication::screenAt(statusItem()->frame().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() : 0;
}

int QVBookmarksWindowController::currentHeightLimit() const {
    return heightLimit(visibleScreenHeight());
}

void QVBookmarksWindowController::applyContentSize(QSize size) {
    QWidget* bar = window();
    // mw_setContentSize may move the window, so the old top-left is kept to put a floating bar
    // back.
    const QPoint topLeft = bar->pos();
    mw_setContentSize(bar, size, false);
    // A floating bar stays where the user put it; only a docked one hangs from the icon.
    if (docked())
        bar->setGeometry(dockedWindowFrame());
    else
        bar->move(topLeft);
}

void QVBookmarksWindowController::setScrolling(bool enabled) {
    if (enabled) {
        addArrowsIfNeeded();
    } else {
        // Turning scrolling off also detaches the arrow windows, so none stay behind next to a bar
        // that now fits.
        removeAllChildWindows();
    }
    scrollView_->setScrollingEnabled(enabled);
}

void QVBookmarksWindowController::reloadData() {
    // Whatever was waiting for the next turn of the event loop is shown by this one.
    reloads_.cancel();
    // Popups and the cached file lists go first, since the folders they list may have changed.
    hideFileWindow();
    QVFileListCache::sharedInstance().invalidateCache();
    const std::vector<QVGroupPtr> groups = QVGroupManager::sharedInstance().nonEmptyGroups();
    const QString longest = longestName(groups);
    // The bar is hidden rather than shrunk; menuIconWasClicked then shows the settings menu for an
    // empty library.
    if (groups.empty()) {
        // Nothing to show: the icon offers the settings menu instead.
        window()->hide();
        return;
    }
    const int width = widthForNameWidth(mw_stringWidthWithFont(longest, nameFont()));
    // The rows of before; the fitting at the end measures the new ones.
    int height = outlineView_->bottomOfLastRow() + heightPadding;
    const int limit = currentHeightLimit();
    // For example, rows ending at 900 with a 719 limit give height 719 with scrolling on; rows
    // ending at 500 keep 500 with scrolling off.
    const bool tooTall = height > limit;
    if (tooTall)
        height = limit;
    setScrolling(tooTall);
    applyContentSize(QSize(width, height));
    positionArrowWindows();

    // data_ and longestShownName_ let reloadChangedShortcuts tell whether a rename changes the
    // bar's width.
    data_ = groups;
    longestShownName_ = longest;
    outlineView_->outlineModel()->setGroups(groups);
    // Each group's saved expansion state is applied to the freshly set model.
    for (const QVGroupPtr& group : groups) {
        const QModelIndex index = outlineView_->outlineModel()->indexForItem({group, {}});
        if (group->isExpanded())
            outlineView_->expand(index);
        else
            outlineView_->collapse(index);
    }
    scrollView_->verticalScrollBar()->setValue(0);
    // The final fit runs after the groups are expanded, so it measures the rows that are actually
    // shown.
    autoAdjustHeight();
}

// First collects the rows of every changed shortcut; a single one that cannot be found turns the
// whole batch into a full reload.
void QVBookmarksWindowController::reloadChangedShortcuts(const QList<const QObject*>& shortcuts) {
    QVOutlineModel* model = outlineView_->outlineModel();
    std::vector<QModelIndex> rows;
    for (const QObject* shortcut : shortcuts) {
        const std::vector<QModelIndex> found = model->indexesOfShortcut(shortcut);
        if (found.empty()) {
            // The library changed around it: only a reload shows where it is now.
            reloadData();
            return;
        }
        // One shortcut can sit in several groups, so each of its rows is redrawn.
        rows.insert(rows.end(), found.begin(), found.end());
    }
    // What a reload does first, since the shortcut may be the folder a popup lists.
    hideFileWindow();
    QVFileListCache::sharedInstance().invalidateCache();
    outlineView_->redrawRows(rows);
    // The rows keep their heights; only a new longest name changes the bar's size.
    const QString longest = longestName(data_);
    // For example, renaming a shortcut that neither was nor becomes the longest name leaves the
    // size untouched.
    if (longest == longestShownName_)
        return;
    longestShownName_ = longest;
    const int width = widthForNameWidth(mw_stringWidthWithFont(longest, nameFont()));
    // Only the width is set here; autoAdjustHeight then fits the height to the rows.
    applyContentSize(QSize(width, window()->height()));
    autoAdjustHeight();
}

void QVBookmarksWindowController::autoAdjustHeight() {
    outlineView_->sizeToFitRows();
    const int limit = currentHeightLimit();
    // For example, rows ending at 600 under a 719 limit give 600 plus heightPadding, unless that
    // exceeds the limit.
    const int height = std::min(outlineView_->bottomOfLastRow() + heightPadding, limit);
    // The width never drops below minimumWidth, even when widthForNameWidth returned less.
    const int width = std::max(window()->width(), int(minimumWidth));
    applyContentSize(QSize(width, height));
    // The >= test turns arrows on for a list that exactly reaches the limit, unlike reloadData's
    // strict test.
    setScrolling(height >= limit);
    positionArrowWindows();
    placeSettingsButton();
}

void QVBookmarksWindowController::placeSettingsButton() {
    const QRect first = outlineView_->rectOfRow(0);
    // With no rows the first rect is empty and the button is hidden.
    settingsButton_->setVisible(!first.isEmpty());
    settingsButton_->move(window()->width() - settingsButtonWidth, first.y());
}

void QVBookmarksWindowController::toggleGroup(const QVGroupPtr& group) {
    const QModelIndex index = outlineView_->outlineModel()->indexForItem({group, {}});
    if (!index.isValid())
        return;
    // The view's state decides the direction. The group's flag is set and saved before the view
    // changes, so the expanded or collapsed signal fires with the flag already matching.
    const bool expanded = outlineView_->isExpanded(index);
    group->setIsExpanded(!expanded);
    QVGroupManager::sharedInstance().saveSilently(true);
    if (expanded)
        outlineView_->collapse(index);
    else
        outlineView_->expand(index);
    outlineView_->reloadRows();
}

void QVBookmarksWindowController::outlineViewItemDidExpand() {
    didExpandOrCollapse();
}

void QVBookmarksWindowController::outlineViewItemDidCollapse() {
    didExpandOrCollapse();
}

void QVBookmarksWindowController::didExpandOrCollapse() {
    // The second click of a double click that opened a group must not act again.
    ignoreDoubleClick_ = true;
    autoAdjustHeight();
    if (clickTimer_)
        clickTimer_->invalidate();
    // Each expand or collapse restarts a one-shot timer. Until it fires, didDoubleClick and
    // openClickedOrSelectedFilesWithAction do nothing.
    clickTimer_ = MWTimer::timerWithInterval(ignoreDoubleClickSeconds, false,
                                             [this](MWTimer&) { ignoreDoubleClick_ = false; });
}

void QVBookmarksWindowController::didClick(int row) {
    const QVOutlineItem item = outlineView_->itemAtRow(row);
    // A group toggles on every click. A file opens on a click unless the modifiers are exactly
    // Shift or exactly Ctrl.
    if (item.isGroup())
        toggleGroup(item.group);
    else if (item.isFile() && opensOnClick(outlineView_->currentEvent().modifiers))
        openClickedOrSelectedFiles();
}

void QVBookmarksWindowController::didDoubleClick(int row) {
    // The first click of a double click on a group already toggled it through didClick, which set
    // this flag, so the second click cannot toggle it back.
    if (ignoreDoubleClick_)
        return;
    const QVOutlineItem item = outlineView_->itemAtRow(row);
    if (item.isGroup())
        toggleGroup(item.group);
    else
        openClickedOrSelectedFiles();
}

std::unique_ptr<QVRowView>
QVBookmarksWindowController::outlineViewRowViewForItem(const QVOutlineItem& item) const {
    // Shortcut rows get a hover row view, which outlineViewDidHoverItem highlights while its popup
    // is open; group rows get a plain one.
    if (item.isGroup())
        return std::make_unique<QVTableRowView>();
    return std::make_unique<QVHoverRowView>();
}

int QVBookmarksWindowController::groupTextSpace(int row) const {
    // Row 0 also holds the settings button, so its name gets the button's width less room.
    return BarRowLayout::groupTextSpace(scrollView_->width(), row == 0, settingsButton_->width());
}

MWTableCellView* QVBookmarksWindowController::outlineViewViewForItem(const QVOutlineItem& item,
                                                                     int row) {
    const int width = outlineView_->viewport()->width();
    if (item.isGroup()) {
        const QVGroup& group = *item.group;
        MWColorWellTableCellView* cell = groupCell_.get();
        cell->resize(width, groupRowHeight);
        QLabel* text = cell->textField();
        text->setText(group.name());
        const bool pinned = group.isPinned();
        cell->imageView()->setVisible(pinned);
        cell->colorWell()->setVisible(!pinned);
        // A pinned group shows the pin image instead of the colour dot; an uncoloured group gets a
        // transparent dot.
        cell->colorWell()->setBackgroundColor(group.color() ? group.color()->toQColor()
                                                            : QColor(Qt::transparent));
        // The name's width within the available space also places the expander arrow just after
        // the text.
        const int textWidth = groupTextWidth(group.name(), text->font(), groupTextSpace(row));
        text->setGeometry(groupTextRect(textWidth));
        QLabel* expando = cell->expandoImageView();
        expando->setGeometry(expanderRect(textWidth));
        expando->setPixmap(expanderImage(group.isExpanded()));
        expando->show();
        return cell;
    }
    const QVFilePtr& file = item.file;
    MWTableCellView* cell = shortcutCell_.get();
    cell->setIdentifier(opensPopup(*file) ? folderCellIdentifier : columnIdentifier);
    cell->resize(width, shortcutRowHeight);
    cell->textField()->setGeometry(shortcutTextRect(width));
    cell->textField()->setText(file->title(defaults().showExtensions()));
    cell->textField()->setToolTip(toolTipForFile(file));
    cell->imageView()->setPixmap(file->image().pixmap(QSize(imageSize, imageSize)));
    return cell;
}

void QVBookmarksWindowController::removeAllChildWindows() {
    arrows_->detach();
}

void QVBookmarksWindowController::addArrowsIfNeeded() {
    // The arrow windows stay on top only when the bar itself has the stays-on-top flag.
    arrows_->attach(window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

void QVBookmarksWindowController::positionArrowWindows() {
    arrows_->position();
}

void QVBookmarksWindowController::showHideScrollArrows() {
    arrows_->update();
}

void QVBookmarksWindowController::mouseMoved(QPoint globalPosition) {
    // Pointer moves only matter to the arrows while scrolling is on.
    if (scrollView_->scrollingEnabled())
        arrows_->pointerMoved(globalPosition);
}

void QVBookmarksWindowController::autoScrollUp(bool up) {
    arrows_->startScrolling(up);
}

void QVBookmarksWindowController::scrollViewDidScroll() {
    arrows_->areaDidScroll();
}

std::unique_ptr<QVPopupWindowController>
QVBookmarksWindowController::makeFolderPopup(const QString& rootPath) {
    // The folder-browser popup is not built yet.
    (void)rootPath;
    return nullptr;
}

std::unique_ptr<QVPopupWindowController>
QVBookmarksWindowController::makeColorExportPopup(const std::shared_ptr<QVColorFile>& colorFile) {
    // The colour export popup is not built yet.
    (void)colorFile;
    return nullptr;
}

void QVBookmarksWindowController::outlineViewDidHoverItem(QVOutlineView*,
                                                          const QVOutlineItem& item) {
    // Any open popup is closed on every hover, so at most one exists afterwards. Hovering a group
    // or a plain file only closes popups.
    if (fileListWindowController_ || colorExportWindowController_)
        resetFileWindow();
    // While the bar is hiding, no new popup may open.
    if (windowIsClosing_ || !item.isFile())
        return;
    auto colorFile = std::dynamic_pointer_cast<QVColorFile>(item.file);
    // A folder opens a popup only without an error and with a non-empty URL.
    const bool folder =
        item.file->isDirectory() && !item.file->hasError() && !item.file->url().isEmpty();
    if (!colorFile && !folder)
        return;
    // No popup opens while the preferences window is open.
    if (preferencesWindowController())
        return;
    std::unique_ptr<QVPopupWindowController> popup =
        colorFile ? makeColorExportPopup(colorFile) : makeFolderPopup(item.file->path());
    // When the factory gives no popup, nothing is shown and no row is highlighted.
    if (!popup)
        return;
    popup->setParentWindow(window());
    popup->setParentWindowController(this);
    // Left of the bar, its bottom on the row's bottom.
    const int row = outlineView_->rowForItem(item);
    const QRect rect = outlineView_->rectOfRow(row);
    QWidget* popupWindow = popup->window();
    // For example, a row at y 40 with height 24 and a 300-wide popup anchors at x -300, y 64 in
    // list coordinates. The window is then raised by its own height, so its bottom meets the row's
    // bottom.
    const QPoint anchor = outlineView_->mapToGlobal(
        QPoint(rect.x() - popupWindow->width(), rect.y() + rect.height()));
    popup->setWindowPosition(QVPopupWindowController::LeftOfAnchor);
    popup->setAnchorPoint(anchor);
    popupWindow->move(anchor.x(), anchor.y() - popupWindow->height());
    QVPopupWindowController* shown = popup.get();
    (colorFile ? colorExportWindowController_ : fileListWindowController_) = std::move(popup);
    shown->actuallyShowWindow(false);
    if (auto* rowView = dynamic_cast<QVHoverRowView*>(outlineView_->rowViewAtRow(row, true)))
        rowView->setIsHighlighted(true);
}

void QVBookmarksWindowController::closePopups() {
    if (fileListWindowController_) {
        // The file-list popup is cancelled before hiding; the colour popup is only hidden.
        fileListWindowController_->cancel();
        fileListWindowController_->actuallyHideWindow(false);
        fileListWindowController_.reset();
    }
    if (colorExportWindowController_) {
        colorExportWindowController_->window()->hide();
        colorExportWindowController_.reset();
    }
}

void QVBookmarksWindowController::resetFileWindow() {
    closePopups();
    // Clears the hover highlight of the row that owned the popup, then forgets the hovered row.
    const int hovered = outlineView_->hoveredRow();
    if (hovered != -1) {
        if (auto* rowView =
                dynamic_cast<QVHoverRowView*>(outlineView_->rowViewAtRow(hovered, false)))
            rowView->setIsHighlighted(false);
    }
    outlineView_->setHoveredRow(-1);
    outlineView_->reloadRows();
}

void QVBookmarksWindowController::hideFileWindow() {
    closePopups();
    QWidget* bar = window();
    // Never from another program, or from the Manage window: only back from a popup.
    if (bar->isVisible() && !preferencesWindowController() && QApplication::activeWindow())
        ApplicationWindows::activate(bar);
}

void QVBookmarksWindowController::appearanceDidChange() {
    const bool dark = isDarkMode();
    settingsButton_->setIcon(QIcon(
        image(dark ? QStringLiteral("icon-settings-dark") : QStringLiteral("icon-settings"))));
    // A dark grey in dark mode, white otherwise; the arrows share it so they blend with the list.
    const QColor background = dark ? QColor::fromRgbF(0.1f, 0.1f, 0.1f, 1.0f) : QColor(Qt::white);
    contentView_->setBackgroundColor(background);
    arrows_->setBackgroundColor(background);
    // The names' own colours, which a selected row turns white for a while.
    const QColor text = dark ? QColor(236, 236, 240) : QColor(28, 28, 30);
    rowDelegate_->setTextColor(text);
    for (MWTableCellView* cell :
         {static_cast<MWTableCellView*>(groupCell_.get()), shortcutCell_.get()}) {
        cell->setBackgroundStyle(MWTableCellView::Light);
        MWTableCellView::setTextColor(cell->textField(), text);
        cell->awakeFromNib();
    }
    outlineView_->reloadRows();
}

std::vector<int> QVBookmarksWindowController::tableViewSelectedOrClickedIndexes() const {
    // rowsToActOn chooses between the selection and the clicked row.
    return rowsToActOn(outlineView_->selectedRows(), outlineView_->clickedRow(),
                       outlineView_->numberOfRows());
}

bool QVBookmarksWindowController::keyDown(qint64 keyCode) {
    // Only the right arrow is handled. It opens the popup of the first selected or clicked row, as
    // if that row were hovered. It returns false when no row applies or a popup is already open.
    if (keyCode != VirtualKeyCodes::rightArrow)
        return false;
    const std::vector<int> rows = tableViewSelectedOrClickedIndexes();
    if (rows.empty() || fileListWindowController_ || colorExportWindowController_)
        return false;
    outlineViewDidHoverItem(outlineView_, outlineView_->itemAtRow(rows.front()));
    return true;
}

bool QVBookmarksWindowController::eventFilter(QObject* watched, QEvent* event) {
    // A key reaches its window first, once; its widgets see it after that.
    // A menu of ours takes its own keys: Escape there closes the menu alone.
    if (event->type() == QEvent::KeyPress && qobject_cast<QWindow*>(watched) &&
        !QApplication::activePopupWidget()) {
        // Escape acts like clicking the tray icon and is consumed.
        const auto* key = static_cast<QKeyEvent*>(event);
        const qint64 code = VirtualKeyCodes::fromQt(key->key(), key->modifiers());
        if (code == VirtualKeyCodes::escape) {
            menuIconWasClicked();
            return true;
        }
        // keyDown's result is ignored, so the key still reaches its widgets.
        keyDown(code);
        return false;
    }
    if (event->type() == QEvent::MouseMove &&
        (watched == window() || watched == outlineView_->viewport()))
        mouseMoved(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    return false;
}

void QVBookmarksWindowController::windowWillShow() {
    // Cleared so hovering can open popups again after a previous hide.
    windowIsClosing_ = false;
    if (mwViewIsLoaded()) {
        // Refit before showing, since the screen or rows may have changed while the bar was
        // hidden.
        autoAdjustHeight();
        showHideScrollArrows();
    }
}

void QVBookmarksWindowController::windowDidShow() {
    // Popups still held when the bar appears are shown again with it.
    for (QVPopupWindowController* popup :
         {fileListWindowController_.get(), colorExportWindowController_.get()}) {
        if (popup)
            popup->actuallyShowWindow(false);
    }
}

void QVBookmarksWindowController::windowWillHideAnimated(bool) {
    // Set before resetFileWindow, so hovers during the hide cannot open new popups.
    windowIsClosing_ = true;
    resetFileWindow();
    arrows_->hide();
}

void QVBookmarksWindowController::windowDidHide() {
    outlineView_->clearSelection();
    resetFileWindow();
    QVFileListCache::sharedInstance().invalidateCache();
}

void QVBookmarksWindowController::repositionDockedWindow() {
    // Only an active bar is moved back under the icon.
    if (window()->isActiveWindow())
        STDockableWindowController::repositionDockedWindow();
}

bool QVBookmarksWindowController::canHide() const {
    // Hiding is refused while a modal widget is up or a popup is open. When the main window cannot
    // be shown, the core's window is shown instead and hiding is refused.
    if (QApplication::activeModalWidget())
        return false;
    MWCore& core = MWCore::sharedInstance();
    if (!core.canShowMainWindow()) {
        core.showWindow();
        return false;
    }
    if (fileListWindowController_ || colorExportWindowController_)
        return false;
    return STDockableWindowController::canHide();
}

void QVBookmarksWindowController::menuIconWasClicked() {
    MWCore& core = MWCore::sharedInstance();
    if (!core.canShowMainWindow()) {
        core.showWindow();
        ApplicationWindows::activate(QApplication::activeWindow());
        return;
    }
    // An empty library has no bar to show, since reloadData hid it, so the tray menu opens
    // instead.
    if (QVGroupManager::sharedInstance().nonEmptyGroups().empty()) {
        if (statusItem())
            statusItem()->showMenu();
        return;
    }
    resetFileWindow();
    STDockableWindowController::menuIconWasClicked();
}

void QVBookmarksWindowController::buildMenus() {
    settingsMenu_.addAction(QStringLiteral("Manage Shortcuts..."), this,
                            &QVBookmarksWindowController::openEdit);
    settingsMenu_.addAction(QStringLiteral("Settings..."), this,
                            &QVBookmarksWindowController::openSettings);
    settingsMenu_.addSeparator();
    settingsMenu_.addAction(toggleDockedAction());
    settingsMenu_.addSeparator();
    joinMailingListItem_ =
        settingsMenu_.addAction(QString(), this, &QVBookmarksWindowController::openWelcomeWindow);
    joinMailingListItem_->setText(QStringLiteral("More Apps..."));
    rateAppItem_ = settingsMenu_.addAction(QString(), this, &QVBookmarksWindowController::rateApp);
    rateAppItem_->setText(QStringLiteral("Send Feedback"));
    settingsMenu_.addAction(QStringLiteral("Support"), this,
                            &QVBookmarksWindowController::openCustomerSupport);
    updateSepItem_ = settingsMenu_.addSeparator();
    updateItem_ = settingsMenu_.addAction(QStringLiteral("Check for Updates..."), this,
                                          &QVBookmarksWindowController::checkForUpdates);
    settingsMenu_.addSeparator();
    settingsMenu_.addAction(QStringLiteral("Quit Quiverlane"), this,
                            &QVBookmarksWindowController::quitApp);

    contextMenu_.addAction(QStringLiteral("Open"), this,
                           &QVBookmarksWindowController::openClickedOrSelectedFiles);
    openWithMenu_.setTitle(QStringLiteral("Open With"));
    // The tags in the actions' data let menuNeedsUpdate find these entries among the menu's
    // actions.
    contextMenu_.addMenu(&openWithMenu_)->setData(openWithItemTag);
    contextMenu_
        .addAction(QStringLiteral("Show in File Manager"), this,
                   &QVBookmarksWindowController::showInFinder)
        ->setData(showInFileManagerItemTag);
    // Entries and the open-with list are rebuilt just before each showing, for the row clicked
    // then.
    connect(&contextMenu_, &QMenu::aboutToShow, this,
            &QVBookmarksWindowController::menuNeedsUpdate);
    outlineView_->setRowMenu(&contextMenu_);
}

// For example, Shift and Ctrl held together still open, since only exactly one of them is
// excluded.
bool QVBookmarksWindowController::opensOnClick(Qt::KeyboardModifiers modifiers) {
    // Shift- and Ctrl-clicks build a selection for Return to open.
    return modifiers != Qt::ShiftModifier && modifiers != Qt::ControlModifier;
}

void QVBookmarksWindowController::openClickedOrSelectedFiles() {
    openClickedOrSelectedFilesWithAction(defaults().clickAction());
}

void QVBookmarksWindowController::openClickedOrSelectedFilesWithAction(qint64 action) {
    if (ignoreDoubleClick_)
        return;
    const std::vector<int> rows = tableViewSelectedOrClickedIndexes();
    // Rows are read before resetFileWindow, which clears the hover and reloads the rows.
    resetFileWindow();
    std::vector<QVFilePtr> files;
    for (int row : rows) {
        // Group rows carry no file and are skipped.
        if (QVFilePtr file = outlineView_->itemAtRow(row).file)
            files.push_back(std::move(file));
    }
    const ShortcutOpener::Walk walk = ShortcutOpener::open(files, action);
    if (!walk.snippets.empty())
        handleTextSnippets(walk.snippets);
    // A shortcut that needs access runs the panel and stops there, so the bar stays open.
    if (walk.alias) {
        resolveAliasWithFile(walk.alias);
        return;
    }
    // The bar hides only when something was opened by location; snippets alone leave it up.
    if (!walk.locations.isEmpty())
        actuallyHideWindow(false);
}

void QVBookmarksWindowController::resolveAliasWithFile(const QVFilePtr& file) {
    aliasDestinationURL_ = file->aliasDestinationURL();
    // Hiding is blocked while the modal panel runs.
    setCanHide(false);
    const std::optional<QUrl> chosen = runAliasPanel();
    setCanHide(true);
    // Access is granted only for a URL that passed panelShouldEnableURL, after which the rows
    // redraw.
    if (chosen && AliasAccess::grant(file, *chosen))
        outlineView_->reloadRows();
}

bool QVBookmarksWindowController::panelShouldEnableURL(const QUrl& url) const {
    return AliasAccess::isSameFile(url, aliasDestinationURL_);
}

std::optional<QUrl> QVBookmarksWindowController::runAliasPanel() {
    const std::unique_ptr<QFileDialog> panel(
        OpenPanel::make(AliasAccess::panelOptions(aliasDestinationURL_)));
    if (panel->exec() != QDialog::Accepted)
        return std::nullopt;
    const QList<QUrl> chosen = panel->selectedUrls();
    // Only the first chosen URL counts, and only if it is the same file as the shortcut's
    // destination.
    if (chosen.isEmpty() || !panelShouldEnableURL(chosen.front()))
        return std::nullopt;
    return chosen.front();
}

void QVBookmarksWindowController::menuNeedsUpdate() {
    openWithMenu_.clear();
    const std::vector<int> rows = tableViewSelectedOrClickedIndexes();
    if (rows.empty())
        return;
    const QVFilePtr file = outlineView_->itemAtRow(rows.front()).file;
    if (!file)
        return;
    const bool swatch = std::dynamic_pointer_cast<QVColorFile>(file) != nullptr;
    const bool snippet = std::dynamic_pointer_cast<QVTextSnippetFile>(file) != nullptr;
    for (QAction* item : contextMenu_.actions()) {
        // Open With is hidden for web locations, snippets and colour files; Show in File Manager
        // is hidden only for colour files.
        if (item->data() == openWithItemTag)
            item->setVisible(!(file->isWebLoc() || snippet || swatch));
        else if (item->data() == showInFileManagerItemTag)
            item->setVisible(!swatch);
    }
    if (!swatch)
        openWithMenuForItem(file, &openWithMenu_);
}

void QVBookmarksWindowController::openWithMenuForItem(const QVFilePtr& file, QMenu* menu) {
    // With this as receiver, the entries' callbacks disconnect once the controller is gone.
    OpenWithMenu::fill(*menu, file, this, [this](const QAction* item) { openWith(item); });
}

void QVBookmarksWindowController::openWith(const QAction* item) {
    const auto openWithItem = item->data().value<QVOpenWithItem>();
    // The item holds a weak reference, so a shortcut removed since the menu was built opens
    // nothing.
    if (const QVFilePtr file = openWithItem.file.lock())
        ShortcutOpener::openWith(file, openWithItem.openWithURL);
}

bool QVBookmarksWindowController::writeItemsToPasteboard(const std::vector<QVOutlineItem>& items,
                                                         QMimeData& pasteboard) {
    std::vector<QVFilePtr> files;
    for (const QVOutlineItem& item : items)
        files.push_back(item.file);
    return ShortcutDragData::write(files, pasteboard);
}

void QVBookmarksWindowController::showSettingsMenu() {
    settingsMenu_.popup(QCursor::pos());
}

void QVBookmarksWindowController::openEdit() {
    // The Manage and Settings windows open through notifications handled elsewhere.
    NotificationCenter::defaultCenter().post(QStringLiteral("Notification.openEdit"));
}

void QVBookmarksWindowController::openSettings() {
    NotificationCenter::defaultCenter().post(QStringLiteral("Notification.openPreferences"));
}

void QVBookmarksWindowController::openCustomerSupport() {
    Workspace::openURL(supportPage);
}

void QVBookmarksWindowController::openWelcomeWindow() {
    Workspace::openURL(moreAppsPage);
}

void QVBookmarksWindowController::holdOpenBriefly() {
    // The controller may be destroyed before the delay ends; the QPointer turns the callback into
    // a no-op then.
    QPointer<QVBookmarksWindowController> self(this);
    Scheduler::shared().schedule(canHideRestoreSeconds, false, [self] {
        if (self)
            self->setCanHide(true);
    });
}

void QVBookmarksWindowController::rateApp() {
    // The bar stays up while the browser opens, and hiding is allowed again after
    // canHideRestoreSeconds.
    setCanHide(false);
    Workspace::openURL(feedbackPage);
    holdOpenBriefly();
}

void QVBookmarksWindowController::checkForUpdates() {
    setCanHide(false);
    // Runs modally with hiding blocked, then releases it after the same delay as rateApp.
    Alert::runModal({QStringLiteral("Updates come from your package manager"),
                     QStringLiteral("Quiverlane is updated along with the rest of the system "
                                    "by its package manager."),
                     {QStringLiteral("OK")}});
    holdOpenBriefly();
}

void QVBookmarksWindowController::quitApp() {
    if (Application* application = Application::shared())
        application->terminate();
}
