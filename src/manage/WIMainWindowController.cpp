/*
 * Shows a list of modules beside a content area that holds the selected module's view.
 * WIModuleListModel and WIModuleListDelegate draw their rows from the controller through
 * numberOfRowsInTableView, tableViewViewForTableColumn and tableViewRowViewForRow. A change of
 * selection in the list runs setCurrentModule, which swaps the module views, sizes the window to
 * the new module and fixes the window's size when that module is not resizable. An event filter on
 * the window handles closing, dragging by the background and state changes. mw_viewDidLoad must
 * run first: it finds the list, builds the modules and selects the intro row.
 */
#include "manage/WIMainWindowController.h"

#include "manage/MWSubviews.h"
#include "manage/WIAboutModule.h"
#include "manage/WIEditorModule.h"
#include "manage/WIIntroModule.h"
#include "manage/WIPreferencesModule.h"
#include "platform/Alert.h"
#include "settings/WIUserDefaults.h"
#include "toolkit/LayoutLoader.h"
#include "toolkit/MWWindowHelpers.h"

#include <QCloseEvent>
#include <QLayout>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

const QString WIMainWindowController::programName = QStringLiteral("Quiverlane");
const QString WIMainWindowController::suppressQuitAlertKey = QStringLiteral("SuppressQuitAlert");
const QString WIMainWindowController::moduleColumnIdentifier = QStringLiteral("ModuleCell");

WIModuleListModel::WIModuleListModel(WIMainWindowController* controller, QObject* parent)
    : QAbstractListModel(parent), controller_(controller) {}

int WIModuleListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so only the invisible root has rows.
    return parent.isValid() ? 0 : controller_->numberOfRowsInTableView();
}

QVariant WIModuleListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // A new cell is built from the module on every call; a row outside the modules gives an empty
    // text and a null icon.
    const WIModuleCell cell = controller_->tableViewViewForTableColumn(
        WIMainWindowController::moduleColumnIdentifier, index.row());
    if (role == Qt::DisplayRole)
        return cell.text;
    if (role == Qt::DecorationRole)
        return cell.image;
    return {};
}

void WIModuleListModel::reload() {
    // The empty reset pair makes the attached list drop what it knows and ask rowCount and data
    // again.
    beginResetModel();
    endResetModel();
}

WIModuleListDelegate::WIModuleListDelegate(WIMainWindowController* controller, QObject* parent)
    : QStyledItemDelegate(parent), controller_(controller) {}

DATableRowView* WIModuleListDelegate::rowViewForRow(int row) const {
    // operator[] makes an empty slot for a row not seen before, so a row's first paint asks the
    // controller for a row view and later paints reuse it.
    std::unique_ptr<DATableRowView>& rowView = rowViews_[row];
    if (!rowView)
        rowView = controller_->tableViewRowViewForRow(row);
    return rowView.get();
}

void WIModuleListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    DATableRowView* rowView = rowViewForRow(index.row());
    // The selection goes to the row view before it draws, so it paints the selected background
    // itself.
    rowView->setSelected(option.state & QStyle::State_Selected);
    painter->save();
    rowView->draw(painter, option.rect);

    const int padding = 8;
    const int imageSide = 16;
    QRect textRect = option.rect.adjusted(padding, 0, -padding, 0);
    const QIcon image = index.data(Qt::DecorationRole).value<QIcon>();
    if (!image.isNull()) {
        // The icon is centred on the row, one pixel lower. For a row at y 0 and 24 high,
        // center().y() is 11, so the icon spans y 4 to 19. The text then starts 8 + 16 + 8 = 32
        // pixels in from the row's left edge.
        const QRect imageRect(textRect.left(), option.rect.center().y() - imageSide / 2 + 1,
                              imageSide, imageSide);
        image.paint(painter, imageRect);
        textRect.setLeft(imageRect.right() + 1 + padding);
    }
    // A row view that reports interior style 1 gets white text; any other style uses the palette's
    // text colour.
    painter->setPen(rowView->interiorBackgroundStyle() == 1 ? QColor(Qt::white)
                                                            : option.palette.color(QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize WIModuleListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    // Only the height is fixed; the width is the one the base delegate computes.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), rowHeight);
}

WIMainWindowController::WIMainWindowController() = default;

// The modules go before the window (members before the base), each deleting its
// view, the current one from inside the window; the list must not report its
// selection to a controller that is half gone meanwhile.
WIMainWindowController::~WIMainWindowController() {
    if (tableView_)
        tableView_->selectionModel()->disconnect(this);
}

QWidget* WIMainWindowController::loadWindow() {
    // A window from the layout file wins; without one, the base controller builds the window.
    if (QWidget* loaded = LayoutLoader::load(QStringLiteral("WIMainWindowController")))
        return loaded;
    return MWWindowController::loadWindow();
}

void WIMainWindowController::mw_viewDidLoad() {
    MWWindowController::mw_viewDidLoad();
    QWidget* shown = window();
    contentView_ = shown;
    // Either lookup can come back null; the code below checks tableView_ and moduleContentView_
    // before each use.
    moduleContentView_ = shown->findChild<QWidget*>(QStringLiteral("moduleContentView"));
    tableView_ = shown->findChild<QListView*>(QStringLiteral("tableView"));

    // The row constants, IntroModuleRow and EditorModuleRow, index into this vector, so the order
    // here is also the list's order.
    modules_ = {MWViewController::controller<WIIntroModule>(),
                MWViewController::controller<WIEditorModule>(),
                MWViewController::controller<WIPreferencesModule>(),
                MWViewController::controller<WIAboutModule>()};
    configureWindow();

    if (tableView_) {
        // The model and delegate are parented to the list, so they are deleted along with it.
        listModel_ = new WIModuleListModel(this, tableView_);
        listDelegate_ = new WIModuleListDelegate(this, tableView_);
        tableView_->setModel(listModel_);
        tableView_->setItemDelegate(listDelegate_);
        tableView_->setSelectionMode(QAbstractItemView::SingleSelection);
        tableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // This connection is the only way a module gets shown: every change of selection ends in
        // setCurrentModule.
        connect(tableView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { tableViewSelectionDidChange(); });
    }
    // This runs after the model and delegate exist, so their reloads reach the list. The selection
    // then emits selectionChanged and shows the intro module.
    setModules(modules_);
    selectModuleAtRow(IntroModuleRow);
}

void WIMainWindowController::configureWindow() {
    QWidget* shown = window();
    shown->setWindowTitle(programName);
    // eventFilter reads this flag to turn a left press on the background into a window move.
    movableByWindowBackground_ = true;
    // Close, press and state-change events of the window reach eventFilter through this filter.
    shown->installEventFilter(this);
    mw_disableFullScreen(shown);
}

void WIMainWindowController::setModules(const std::vector<MWModuleViewControllerPtr>& modules) {
    modules_ = modules;
    // Their layouts carry their list images.
    for (const auto& module : modules_)
        module->view();
    // The delegate reloads first; the model's reset then makes the list ask for its rows and
    // repaint.
    if (listDelegate_)
        listDelegate_->reload();
    if (listModel_)
        listModel_->reload();
}

void WIMainWindowController::selectModuleAtRow(int row) {
    // Without a list nothing can be selected, so no module is shown.
    if (!tableView_)
        return;
    const QModelIndex index = listModel_->index(row);
    // ClearAndSelect emits selectionChanged only when the selection actually changes;
    // setCurrentModule also ignores the module that is already current.
    tableView_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current index, which the keyboard follows, without touching the selection
    // made above.
    tableView_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void WIMainWindowController::actuallyShowWindow() {
    QWidget* shown = window();
    // The appear callbacks bracket the show, so the module hears viewWillAppear before the window
    // is visible.
    if (currentModule_)
        currentModule_->mw_viewWillAppear();
    shown->show();
    shown->raise();
    shown->activateWindow();
    if (currentModule_)
        currentModule_->mw_viewDidAppear();
}

void WIMainWindowController::showModuleAtRow(int row) {
    window();
    selectModuleAtRow(row);
    actuallyShowWindow();
}

bool WIMainWindowController::performClose() {
    // close() passes through eventFilter's Close case, so windowShouldClose can refuse, and this
    // then answers false.
    return window()->close();
}

WIModuleCell WIMainWindowController::tableViewViewForTableColumn(const QString& identifier,
                                                                 int row) const {
    WIModuleCell cell{identifier, QString(), QIcon()};
    if (row < 0 || row >= numberOfRowsInTableView())
        return cell;
    const MWModuleViewController& module = *modules_[size_t(row)];
    cell.text = module.moduleTitle();
    cell.image = module.moduleImage();
    return cell;
}

// Every row gets a fresh default row view; the row number is not used.
std::unique_ptr<DATableRowView> WIMainWindowController::tableViewRowViewForRow(int) const {
    return std::make_unique<DATableRowView>();
}

int WIMainWindowController::selectedRow() const {
    if (!tableView_)
        return -1;
    const QModelIndexList rows = tableView_->selectionModel()->selectedRows();
    // With single selection there is at most one selected row; -1 means none.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void WIMainWindowController::tableViewSelectionDidChange() {
    const int row = selectedRow();
    // An emptied selection leaves the current module on screen.
    if (row < 0 || row >= numberOfRowsInTableView())
        return;
    const MWModuleViewControllerPtr& module = modules_[size_t(row)];
    module->setParentWindow(window());
    setCurrentModule(module);
}

void WIMainWindowController::setCurrentModule(const MWModuleViewControllerPtr& next) {
    // A copy of the pointer keeps the old module reachable after currentModule_ is replaced.
    const MWModuleViewControllerPtr previous = currentModule_;
    if (next == previous)
        return;
    // The order is: the old module will disappear, the new one will appear, the old view is
    // removed and did disappear, and the new one did appear only after its view is in place.
    if (previous)
        previous->mw_viewWillDisappear();
    if (next)
        next->mw_viewWillAppear();
    if (previous) {
        mw_removeFromSuperview(previous->view());
        previous->mw_viewDidDisappear();
        previous->setModuleIsVisible(false);
    }
    if (next)
        next->setModuleIsVisible(true);
    currentModule_ = next;
    // With no next module, the old view is gone and the window title is left as it was.
    if (!next)
        return;

    QWidget* shown = window();
    next->setParentWindow(shown);
    QWidget* moduleView = next->view();
    mw_setAutoresizesWithContainer(moduleView, true);
    // Qt's resizability is a pair of size limits: they come off for the resize and
    // go back on, at the module's own size, when the module fixes the window's size.
    mw_setResizable(shown, true);
    // A full-screen window keeps its size; a window in any other state is sized to the module.
    if (!mw_isFullScreen(shown))
        resizeWindowIfNeededForViewController(next.get(), true);
    // After the resize, the size limits are set again: fixed for a module that is not resizable,
    // lifted otherwise.
    constrainLiveResizing();
    if (moduleContentView_) {
        // The layout has to run before moduleContentView_'s size is read, so the module view fills
        // the area it really has.
        layOutNow();
        moduleView->setGeometry(QRect(QPoint(0, 0), moduleContentView_->size()));
        mw_addSubview(moduleContentView_, moduleView);
    }
    next->mw_viewDidAppear();

    // The module's window title wins, then its list title; with neither, the window keeps its old
    // title.
    const QString title =
        next->moduleWindowTitle().isEmpty() ? next->moduleTitle() : next->moduleWindowTitle();
    if (!title.isEmpty())
        shown->setWindowTitle(title);
}

namespace {
// A 0x0 minimum size means none, and the view's present size is used instead: a minimum of 0x0
// with a view of 400x300 gives 400x300.
QSize moduleSize(MWViewController* controller) {
    const QSize minimum = controller->viewMinSize();
    return minimum == QSize(0, 0) ? controller->view()->size() : minimum;
}
} // namespace

void WIMainWindowController::layOutNow() {
    // A hidden window lays itself out only when shown; the arithmetic below needs
    // the places its layout gives at the window's present size.
    if (QLayout* layout = contentView_ ? contentView_->layout() : nullptr) {
        layout->invalidate();
        layout->activate();
    }
}

QSize WIMainWindowController::windowSizeWithController(MWViewController* controller) {
    const QSize size = moduleSize(controller);
    layOutNow();
    // This is the module area's frame in contentView_'s coordinates.
    const QRect area = mw_frameInWindow(moduleContentView_, contentView_);
    const int contentHeight = contentView_ ? contentView_->height() : 0;
    // The width adds only the space left of the module area; the height adds all the vertical
    // space outside it. Worked example: a 500x400 module, an area at x 180 that is 420 high, and a
    // content view 450 high give 680x430.
    return QSize(size.width() + area.x(), size.height() + (contentHeight - area.height()));
}

bool WIMainWindowController::resizeWindowIfNeededForViewController(MWViewController* controller,
                                                                   bool animated) {
    // The area around the module has a size of its own, so a module without a size
    // is told apart before that is added.
    if (!isWindowLoaded() || moduleSize(controller) == QSize(0, 0))
        return false;
    // The animated flag is passed on unchanged to the platform helper.
    mw_originalSetContentSize(window(), windowSizeWithController(controller), animated);
    return true;
}

std::optional<QSize> WIMainWindowController::pinnedWindowSize() {
    // There is no pinned size, so resizing is free, while the window is not loaded, when it is
    // full screen, when there is no module, when the module is resizable, or when the module has
    // no size.
    if (!isWindowLoaded() || mw_isFullScreen(window()) || !currentModule_ ||
        currentModule_->moduleIsResizable() || moduleSize(currentModule_.get()) == QSize(0, 0))
        return std::nullopt;
    return windowSizeWithController(currentModule_.get());
}

QSize WIMainWindowController::windowWillResize(QWidget*, QSize proposedSize) {
    // Any size proposed during a resize is replaced by the pinned size when there is one.
    return pinnedWindowSize().value_or(proposedSize);
}

void WIMainWindowController::constrainLiveResizing() {
    QWidget* shown = window();
    if (const std::optional<QSize> pinned = pinnedWindowSize()) {
        // Equal minimum and maximum sizes fix the window at that size.
        shown->setMinimumSize(*pinned);
        shown->setMaximumSize(*pinned);
    } else {
        mw_setResizable(shown, true);
    }
}

QRect WIMainWindowController::windowWillPositionSheet(QWidget* window, QWidget*,
                                                      QRect proposedRect) const {
    // A window that knows nothing of transparent title bars draws its own title
    // area inside its content, and the sheet goes in under it (y grows downwards).
    if (window->property("titlebarAppearsTransparent").isValid())
        return proposedRect;
    // Any valid value of the property, even false, leaves the sheet where it was proposed.
    return proposedRect.translated(0, -sheetOffsetWithoutTransparentTitleBar);
}

bool WIMainWindowController::windowShouldClose(QWidget* window) {
    // The editor module can veto the close, for example to keep unsaved work; the size check
    // guards the index.
    if (modules_.size() > size_t(EditorModuleRow)) {
        if (auto* editor = dynamic_cast<WIEditorModule*>(modules_[EditorModuleRow].get())) {
            if (!editor->windowShouldClose(window))
                return false;
        }
    }
    DefaultsStore& defaults = WIUserDefaults::standardUserDefaults().store();
    // The alert comes up on every close until it is suppressed; closing only hides the window,
    // because the application does not quit when its last window closes.
    if (!defaults.boolForKey(suppressQuitAlertKey)) {
        AlertRequest request{
            QStringLiteral("%1 will continue to run in the background").arg(programName),
            QStringLiteral(
                "You can access the preferences by clicking on the icon located in the system "
                "tray."),
            {QStringLiteral("Okay")}};
        request.showsSuppressionButton = true;
        const AlertAnswer answer = Alert::runModalWithAnswer(request);
        // The choice is stored only when the single button, index 0, was chosen with the box
        // ticked.
        if (answer.button == 0 && answer.suppressionButtonOn) {
            defaults.setBool(suppressQuitAlertKey, true);
            defaults.synchronize();
        }
    }
    // After the editor's check the close always goes ahead; the alert only informs.
    return true;
}

bool WIMainWindowController::eventFilter(QObject* watched, QEvent* event) {
    // Only the window's own events are handled; all others pass on.
    if (watched != window())
        return false;
    switch (event->type()) {
    case QEvent::Close:
        if (!windowShouldClose(window())) {
            // Ignoring the event and answering true stops the close.
            event->ignore();
            return true;
        }
        // windowWillClose is emitted only when the close goes ahead; answering false lets the
        // widget close.
        Q_EMIT windowWillClose();
        return false;
    case QEvent::MouseButtonPress: {
        // A press that no view inside took lands on the window's background.
        auto* press = static_cast<QMouseEvent*>(event);
        // startSystemMove answers false where the platform cannot move the window, and the press
        // then passes on.
        if (movableByWindowBackground_ && press->button() == Qt::LeftButton &&
            window()->windowHandle() && window()->windowHandle()->startSystemMove())
            return true;
        return false;
    }
    case QEvent::WindowStateChange:
        // Entering or leaving full screen changes whether the size is pinned, so the limits are
        // set again.
        constrainLiveResizing();
        return false;
    default:
        return false;
    }
}
