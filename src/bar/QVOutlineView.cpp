/*
 * Groups and their shortcuts are shown here as a two-level tree. Groups are top-level items with
 * internal id 0, and shortcuts sit under them with id equal to their group's position plus one.
 * The model also keeps a multimap from each shortcut object to every (group, row) place where it
 * appears. QVOutlineView turns tree indexes into flat row numbers and back through a cached table
 * of where each group starts, which is forgotten whenever the model or the expansion changes.
 * Per-item row views hold hover, highlight and selection state and pick the fills that drawRow
 * paints behind the delegate. Mouse and key handlers record the clicked row and the current event,
 * then emit action, doubleAction and didHoverItem.
 */
#include "bar/QVOutlineView.h"

#include "platform/VirtualKeyCodes.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

// Children carry their group's row plus one; groups carry 0.
void QVOutlineModel::setGroups(const std::vector<QVGroupPtr>& groups) {
    // Resetting makes attached views drop every index they hold, because those indexes carry ids
    // that point to positions in entries_, and those positions are about to change.
    beginResetModel();
    entries_.clear();
    places_.clear();
    for (const QVGroupPtr& group : groups) {
        const int g = int(entries_.size());
        // Each entry keeps its own vector of the group's files, so the row counts the view sees
        // change only through another setGroups.
        entries_.push_back({group, group->files()});
        const std::vector<QVFilePtr>& files = entries_.back().files;
        // places_ is a multimap: a shortcut listed in two groups gets two places, for example {g
        // 0, row 1} and {g 2, row 0}.
        for (size_t f = 0; f < files.size(); ++f)
            places_.emplace(static_cast<const QObject*>(files[f].get()), Place{g, int(f)});
    }
    endResetModel();
}

std::vector<QVGroupPtr> QVOutlineModel::groups() const {
    std::vector<QVGroupPtr> result;
    for (const Entry& entry : entries_)
        result.push_back(entry.group);
    return result;
}

// A top-level row reads its group directly. A child reads the group at id - 1. Rows past the end
// give a null item.
QVOutlineItem QVOutlineModel::itemForIndex(const QModelIndex& index) const {
    if (!index.isValid())
        return {};
    const quintptr id = index.internalId();
    if (id == 0)
        return index.row() < int(entries_.size()) ? QVOutlineItem{entries_[index.row()].group, {}}
                                                  : QVOutlineItem{};
    const Entry& entry = entries_.at(id - 1);
    if (index.row() >= int(entry.files.size()))
        return {};
    return {entry.group, entry.files[index.row()]};
}

// For a shortcut, it searches every place of that object for the one in item.group, so the same
// shortcut in two groups resolves to the row under the asked group. A null group matches nothing.
QModelIndex QVOutlineModel::indexForItem(const QVOutlineItem& item) const {
    if (item.isFile()) {
        const auto [first, last] = places_.equal_range(item.file.get());
        for (auto place = first; place != last; ++place) {
            if (entries_[place->second.group].group == item.group)
                return createIndex(place->second.row, 0, quintptr(place->second.group + 1));
        }
        return {};
    }
    for (size_t g = 0; g < entries_.size(); ++g) {
        if (entries_[g].group == item.group && item.group)
            return createIndex(int(g), 0, quintptr(0));
    }
    return {};
}

// There is one index for each place the shortcut appears, whether or not its group is expanded.
std::vector<QModelIndex> QVOutlineModel::indexesOfShortcut(const QObject* shortcut) const {
    std::vector<QModelIndex> indexes;
    const auto [first, last] = places_.equal_range(shortcut);
    for (auto place = first; place != last; ++place)
        indexes.push_back(createIndex(place->second.row, 0, quintptr(place->second.group + 1)));
    return indexes;
}

void QVOutlineModel::shortcutDidChange(const QModelIndex& index) {
    Q_EMIT dataChanged(index, index);
}

// Only column 0 exists. Children exist only under a top-level parent. Example: the third shortcut
// of the second group is row 2 with id 2.
QModelIndex QVOutlineModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < int(entries_.size()) ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    if (parent.internalId() != 0 || parent.row() >= int(entries_.size()))
        return {};
    if (row >= int(entries_[parent.row()].files.size()))
        return {};
    return createIndex(row, 0, quintptr(parent.row() + 1));
}

// The parent is recovered from the id alone: id 2 means group row 1.
QModelIndex QVOutlineModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int QVOutlineModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return int(entries_.size());
    if (parent.internalId() != 0 || parent.row() >= int(entries_.size()))
        return 0;
    return int(entries_[parent.row()].files.size());
}

int QVOutlineModel::columnCount(const QModelIndex&) const {
    return 1;
}

// Going through rowCount means a group without shortcuts shows no children, and a shortcut never
// has any.
bool QVOutlineModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

QVariant QVOutlineModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    const QVOutlineItem item = itemForIndex(index);
    if (item.isFile())
        return item.file->name();
    if (item.isGroup())
        return item.group->name();
    return {};
}

// Groups are only enabled, never selectable, so clicks and drags select only shortcut rows. A null
// index gets no flags.
Qt::ItemFlags QVOutlineModel::flags(const QModelIndex& index) const {
    const QVOutlineItem item = itemForIndex(index);
    if (item.isFile())
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
               Qt::ItemNeverHasChildren;
    return item.isGroup() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// One blue serves every row state, and only its alpha changes: 0.2 for hover, 0.4 for highlight,
// 1.0 for selection.
QColor QVRowView::accentBlue(double alpha) {
    return QColor::fromRgbF(0.2199f, 0.4789f, 0.9542f, float(alpha));
}

QColor QVRowView::lightSelectionGrey() {
    return QColor::fromRgbF(0.9255f, 0.9412f, 0.9451f, 1.0f);
}

// The redraw is requested only when the state actually changes.
void QVRowView::setSelected(bool selected) {
    if (selected_ == selected)
        return;
    selected_ = selected;
    needsDisplay();
}

// This does not check whether the row is selected. drawRow calls it only for selected rows.
std::optional<QColor> QVTableRowView::selectionFill(bool) const {
    return accentBlue(1.0);
}

// While a row is selected, hover changes are ignored, so a selected row never shows the hover
// fill.
void QVHoverRowView::setIsHovered(bool hovered) {
    if (hovered == isHovered_ || selected_)
        return;
    isHovered_ = hovered;
    needsDisplay();
}

// Unlike hover, this redraws on every call, even when nothing changes.
void QVHoverRowView::setIsHighlighted(bool highlighted) {
    if (selected_)
        return;
    isHighlighted_ = highlighted;
    needsDisplay();
}

// A change of selection clears the hover flag. Because trackPointer sets hover only when the
// pointer enters a new row, a row deselected under the pointer stays unhovered until the pointer
// leaves and comes back.
void QVHoverRowView::setSelected(bool selected) {
    if (selected != selected_)
        isHovered_ = false;
    QVRowView::setSelected(selected);
}

// Highlight takes precedence over hover.
std::optional<QColor> QVHoverRowView::backgroundFill() const {
    if (isHighlighted_)
        return accentBlue(0.4);
    if (isHovered_)
        return accentBlue(0.2);
    return std::nullopt;
}

// When interiorBackgroundStyle() is 1 the selection is full blue. Otherwise it is translucent
// black in dark mode or light grey in light mode.
std::optional<QColor> QVHoverRowView::selectionFill(bool darkMode) const {
    if (!selected_)
        return std::nullopt;
    if (interiorBackgroundStyle() == 1)
        return accentBlue(1.0);
    return darkMode ? QColor::fromRgbF(0, 0, 0, 0.3f) : lightSelectionGrey();
}

// Rows are laid out flat, without expand arrows or indentation. The background is transparent so
// that only the row views' fills show.
QVOutlineView::QVOutlineView(QWidget* parent)
    : QTreeView(parent), model_(new QVOutlineModel(this)) {
    setModel(model_);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(true);
    // A double click emits doubleAction instead of toggling a group.
    setExpandsOnDoubleClick(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(true);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QTreeView { background: transparent; border: none; }"));
    // Row views are keyed by item objects from the old data, so they and the tracked row are
    // dropped along with the group-row table.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        forgetGroupRows();
        rowViews_.clear();
        trackedRow_ = -1;
    });
    connect(model_, &QAbstractItemModel::layoutChanged, this, &QVOutlineView::forgetGroupRows);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &QVOutlineView::forgetGroupRows);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &QVOutlineView::forgetGroupRows);
    connect(model_, &QAbstractItemModel::rowsMoved, this, &QVOutlineView::forgetGroupRows);
    // Connected first, so that rows are counted afresh for whoever is told next.
    connect(this, &QTreeView::expanded, this, &QVOutlineView::forgetGroupRows);
    connect(this, &QTreeView::collapsed, this, &QVOutlineView::forgetGroupRows);
    // The view is made exactly as tall as its rows, so it never scrolls itself; with its scroll
    // bars off, whatever holds it does the scrolling.
    connect(this, &QTreeView::expanded, this, &QVOutlineView::sizeToFitRows);
    connect(this, &QTreeView::collapsed, this, &QVOutlineView::sizeToFitRows);
}

// The hover timer's callback captures this, so it is stopped before the view goes away.
QVOutlineView::~QVOutlineView() {
    if (hoverTimer_)
        hoverTimer_->invalidate();
}

// The cached row table is forgotten after the bulk expansion change, whatever signals the base
// class sends.
void QVOutlineView::expandAll() {
    QTreeView::expandAll();
    forgetGroupRows();
}

void QVOutlineView::collapseAll() {
    QTreeView::collapseAll();
    forgetGroupRows();
}

void QVOutlineView::expandToDepth(int depth) {
    QTreeView::expandToDepth(depth);
    forgetGroupRows();
}

// Entry g is the flat row of group g, and the last entry is the total row count. Example: A
// expanded with 2 shortcuts and B collapsed with 3 gives [0, 3, 4].
const std::vector<int>& QVOutlineView::groupRows() const {
    if (groupRowsKnown_)
        return groupRows_;
    const int groups = model_->rowCount();
    groupRows_.resize(size_t(groups) + 1);
    int row = 0;
    for (int g = 0; g < groups; ++g) {
        groupRows_[size_t(g)] = row;
        const QModelIndex group = model_->index(g, 0);
        row += 1 + (isExpanded(group) ? model_->rowCount(group) : 0);
    }
    groupRows_[size_t(groups)] = row;
    groupRowsKnown_ = true;
    return groupRows_;
}

// With no groups the table is [0], so this is 0.
int QVOutlineView::numberOfRows() const {
    return groupRows().back();
}

// The search excludes the final total. With [0, 3, 4], row 2 gives g 0, and child 2 - 0 - 1 = 1 is
// A's second shortcut. Row 3 gives g 1 and lands on B itself.
QModelIndex QVOutlineView::indexAtRow(int row) const {
    const std::vector<int>& rows = groupRows();
    if (row < 0 || row >= rows.back())
        return {};
    // The last group starting at or above the row holds it.
    const auto next = std::upper_bound(rows.begin(), rows.end() - 1, row);
    const int g = int(next - rows.begin()) - 1;
    const QModelIndex group = model_->index(g, 0);
    return row == rows[size_t(g)] ? group : model_->index(row - rows[size_t(g)] - 1, 0, group);
}

QVOutlineItem QVOutlineView::itemAtRow(int row) const {
    return model_->itemForIndex(indexAtRow(row));
}

// This is the inverse of indexAtRow. A's second shortcut maps to 0 + 1 + 1 = 2. A shortcut inside
// a collapsed group has no row, so it gives -1.
int QVOutlineView::rowForIndex(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != model_ || index.column() != 0)
        return -1;
    const std::vector<int>& rows = groupRows();
    const QModelIndex group = index.parent();
    if (!group.isValid())
        return index.row() < int(rows.size()) - 1 ? rows[size_t(index.row())] : -1;
    if (group.row() >= int(rows.size()) - 1 || !isExpanded(group) ||
        index.row() >= model_->rowCount(group))
        return -1;
    return rows[size_t(group.row())] + 1 + index.row();
}

int QVOutlineView::rowForItem(const QVOutlineItem& item) const {
    return rowForIndex(model_->indexForItem(item));
}

void QVOutlineView::redrawRows(const std::vector<QModelIndex>& indexes) {
    // Qt finds each changed row by adding up the heights of all rows above it;
    // past a few hundred rows, measuring the whole list once costs less.
    constexpr size_t rowsWorthOneLayout = 256;
    if (indexes.size() > rowsWorthOneLayout)
        scheduleDelayedItemsLayout();
    // Each index is announced separately, even when the layout is redone once.
    for (const QModelIndex& index : indexes)
        model_->shortcutDidChange(index);
}

// The rect spans the viewport's whole width and is moved by the viewport's origin, so it is in the
// view's own coordinates. A row that does not exist gives an empty rect.
QRect QVOutlineView::rectOfRow(int row) const {
    const QModelIndex index = indexAtRow(row);
    if (!index.isValid())
        return {};
    const QRect cell = visualRect(index);
    const QPoint origin = viewport()->geometry().topLeft();
    return QRect(origin.x(), origin.y() + cell.y(), viewport()->width(), cell.height());
}

// The point is in the view's coordinates. A point outside the widget, or in the space below the
// last row, gives -1.
int QVOutlineView::rowAtPoint(QPoint point) const {
    if (!rect().contains(point))
        return -1;
    return rowForIndex(indexAt(viewport()->mapFrom(this, point)));
}

// Selected shortcuts inside collapsed groups have no row and drop out. The rest are returned in
// ascending order.
std::vector<int> QVOutlineView::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        const int row = rowForIndex(index);
        if (row != -1)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void QVOutlineView::selectRow(int row) {
    selectionModel()->setCurrentIndex(indexAtRow(row), QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
}

// An empty list gives 0, so sizeToFitRows collapses the view to no height.
int QVOutlineView::bottomOfLastRow() const {
    const int rows = numberOfRows();
    if (rows == 0)
        return 0;
    const QRect last = rectOfRow(rows - 1);
    return last.y() + last.height();
}

void QVOutlineView::sizeToFitRows() {
    setFixedHeight(bottomOfLastRow());
}

// Row views are cached by the item's object rather than by row number, so they survive expanding
// or collapsing groups above them. A new view is made lazily through the factory, starts with the
// current selection, and redraws by updating the viewport. The QPointer keeps that callback
// harmless once the viewport is gone.
QVRowView* QVOutlineView::rowViewForIndex(const QModelIndex& index) const {
    const QVOutlineItem item = model_->itemForIndex(index);
    if (item.isNull())
        return nullptr;
    const void* key = item.isFile() ? static_cast<const void*>(item.file.get()) : item.group.get();
    auto found = rowViews_.find(key);
    if (found != rowViews_.end())
        return found->second.get();
    if (!rowViewFactory_)
        return nullptr;
    std::unique_ptr<QVRowView> made = rowViewFactory_(item);
    if (!made)
        return nullptr;
    made->setSelected(selectionModel()->isSelected(index));
    QPointer<QWidget> surface = viewport();
    made->setNeedsDisplay([surface] {
        if (surface)
            surface->update();
    });
    return rowViews_.emplace(key, std::move(made)).first->second.get();
}

// Without makeIfNecessary this only looks a view up, so clearing state on a row that was never
// painted builds nothing.
QVRowView* QVOutlineView::rowViewAtRow(int row, bool makeIfNecessary) {
    const QModelIndex index = indexAtRow(row);
    if (!index.isValid())
        return nullptr;
    if (!makeIfNecessary) {
        const QVOutlineItem item = model_->itemForIndex(index);
        const void* key =
            item.isFile() ? static_cast<const void*>(item.file.get()) : item.group.get();
        auto found = rowViews_.find(key);
        return found == rowViews_.end() ? nullptr : found->second.get();
    }
    return rowViewForIndex(index);
}

// Every row view is remade from the factory on the next paint. Resetting trackedRow_ lets the next
// pointer move apply hover afresh.
void QVOutlineView::reloadRows() {
    rowViews_.clear();
    trackedRow_ = -1;
    viewport()->update();
}

void QVOutlineView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    // The row starts at x 0 and spans the viewport, whatever option.rect's x is. The background
    // fill is painted first, then the selection fill over it.
    const QRect row(0, option.rect.y(), viewport()->width(), option.rect.height());
    if (QVRowView* rowView = rowViewForIndex(index)) {
        if (const std::optional<QColor> fill = rowView->backgroundFill())
            painter->fillRect(row, *fill);
        if (rowView->isSelected()) {
            if (const std::optional<QColor> fill =
                    rowView->selectionFill(isDarkMode_ ? isDarkMode_() : false))
                painter->fillRect(row, *fill);
        }
    }
    // The row views above are the whole background: the style draws none.
    QStyleOptionViewItem cell = option;
    cell.rect = row;
    cell.state.setFlag(QStyle::State_Selected, selectionModel()->isSelected(index));
    // Hover is drawn by the row view's background fill, not by the style.
    cell.state.setFlag(QStyle::State_MouseOver, false);
    itemDelegateForIndex(index)->paint(painter, cell, index);
}

QPoint QVOutlineView::pointerLocation() const {
    return QCursor::pos();
}

// This emits only when the resting row differs from the last one, so resting on one row emits
// once. Resting below the rows sets -1, so returning to the same row emits again.
void QVOutlineView::hoverTimerDidFire() {
    const int row = rowAtPoint(mapFromGlobal(pointerLocation()));
    if (row != -1 && row != hoveredRow_)
        Q_EMIT didHoverItem(itemAtRow(row));
    hoveredRow_ = row;
}

// A point of (-1, -1), sent on leave, lies outside rect() and clears the hover. Repeated moves
// within one row do nothing.
void QVOutlineView::trackPointer(QPoint point) {
    const int row = rowAtPoint(point);
    if (row == trackedRow_)
        return;
    // Every row does something when clicked; the space below them does not.
    if (row == -1)
        viewport()->unsetCursor();
    else
        viewport()->setCursor(Qt::PointingHandCursor);
    if (auto* old = dynamic_cast<QVHoverRowView*>(rowViewAtRow(trackedRow_, false)))
        old->setIsHovered(false);
    if (auto* entered = dynamic_cast<QVHoverRowView*>(rowViewAtRow(row, true)))
        entered->setIsHovered(true);
    trackedRow_ = row;
}

// The single-shot timer restarts on every move, so didHoverItem fires only after the pointer has
// rested for hoverSeconds.
void QVOutlineView::mouseMoveEvent(QMouseEvent* event) {
    trackPointer(viewport()->mapTo(this, event->position().toPoint()));
    if (hoverTimer_)
        hoverTimer_->invalidate();
    hoverTimer_ =
        MWTimer::timerWithInterval(hoverSeconds, false, [this](MWTimer&) { hoverTimerDidFire(); });
    QTreeView::mouseMoveEvent(event);
}

void QVOutlineView::leaveEvent(QEvent* event) {
    trackPointer(QPoint(-1, -1));
    QTreeView::leaveEvent(event);
}

// The previous event is saved and restored, so a nested handling call leaves the outer event in
// place afterwards. Anything called inside handle() can read currentEvent_.
template <typename Handle> void QVOutlineView::handling(const CurrentEvent& event, Handle handle) {
    const CurrentEvent outer = currentEvent_;
    currentEvent_ = event;
    handle();
    currentEvent_ = outer;
}

// clickedRow_ records the row the press lands on, for whoever reads it during the press. A new
// press also clears any earlier drag.
void QVOutlineView::mousePressEvent(QMouseEvent* event) {
    const int row = rowAtPoint(viewport()->mapTo(this, event->position().toPoint()));
    clickedRow_ = row;
    dragStarted_ = false;
    pressedRow_ = event->button() == Qt::LeftButton ? row : -1;
    // Only the primary button selects: a context click acts on its row alone
    // (the menu follows), and the others do nothing here.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    handling({event->type(), event->modifiers()}, [&] { QTreeView::mousePressEvent(event); });
}

// The release goes through the base class first, so the selection it makes is already in place
// when action is emitted.
void QVOutlineView::mouseReleaseEvent(QMouseEvent* event) {
    const CurrentEvent release{event->type(), event->modifiers()};
    handling(release, [&] { QTreeView::mouseReleaseEvent(event); });
    const int row = rowAtPoint(viewport()->mapTo(this, event->position().toPoint()));
    // A click is a press and a release on the same row, without a drag between.
    const bool click = event->button() == Qt::LeftButton && clickedRow_ != -2 && !dragStarted_ &&
                       pressedRow_ != -1 && row == pressedRow_;
    // Clearing these after each release keeps a stale row from being read later. It also ends the
    // double-click mark of -2.
    pressedRow_ = -1;
    if (click) {
        clickedRow_ = row;
        handling(release, [&] { Q_EMIT action(row); });
    }
    clickedRow_ = -1;
}

// The row is -1 when the double click lands below the rows. Listeners then see the same -1 that
// Return sends.
void QVOutlineView::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = rowAtPoint(viewport()->mapTo(this, event->position().toPoint()));
    clickedRow_ = row;
    Q_EMIT doubleAction(row);
    // The release that ends a double click is not a click of its own.
    clickedRow_ = -2;
    event->accept();
}

// Return and keypad Enter act like a double click with no row, and listeners fall back on the
// selection. Other keys first move the selection to the shortcut under the pointer.
void QVOutlineView::keyPressEvent(QKeyEvent* event) {
    const qint64 code = VirtualKeyCodes::fromQt(event->key(), event->modifiers());
    if (code == VirtualKeyCodes::returnKey || code == VirtualKeyCodes::keypadEnter) {
        Q_EMIT doubleAction(-1);
        event->accept();
        return;
    }
    handling({event->type(), event->modifiers(), event->key()}, [&] {
        // Keys go on from the row under the pointer, where the user is looking.
        if (hoveredRow_ != -1 && itemAtRow(hoveredRow_).isFile())
            selectRow(hoveredRow_);
        hoveredRow_ = -1;
        QTreeView::keyPressEvent(event);
    });
}

void QVOutlineView::keyReleaseEvent(QKeyEvent* event) {
    handling({event->type(), event->modifiers(), event->key()},
             [&] { QTreeView::keyReleaseEvent(event); });
}

// Group rows and the empty space get no menu. clickedRow_ is set so the menu's actions know which
// row it was opened on.
QMenu* QVOutlineView::menuForEvent(QPoint point) {
    const int row = rowAtPoint(point);
    if (row == -1 || itemAtRow(row).isGroup() || !rowMenu_)
        return nullptr;
    clickedRow_ = row;
    return rowMenu_;
}

void QVOutlineView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = menuForEvent(viewport()->mapTo(this, event->pos()));
    if (!menu)
        return;
    // exec blocks until the menu closes, so menuDidClose runs after any chosen action.
    menu->exec(event->globalPos());
    menuDidClose();
}

// Dragged items follow the selected rows from top to bottom.
std::vector<QVOutlineItem> QVOutlineView::draggedItems() const {
    std::vector<QVOutlineItem> items;
    for (int row : selectedRows())
        items.push_back(itemAtRow(row));
    return items;
}

void QVOutlineView::startDrag(Qt::DropActions) {
    // This is set before anything else, so the release that ends the gesture is not taken as a
    // click, even when nothing is dragged.
    dragStarted_ = true;
    QMimeData* data = dragSource_ ? dragSource_(draggedItems()) : nullptr;
    if (!data)
        return;
    auto* drag = new QDrag(this);
    // The drag takes the mime data, and the drag itself is parented to this view.
    // dragOperationMask limits the allowed operations, with copy as the default.
    drag->setMimeData(data);
    drag->exec(dragOperationMask, Qt::CopyAction);
}

// Left and right keep the current index, so no key collapses or expands a group. Example with rows
// [A, a1, B, b1]: down from a1 skips group B and lands on b1. With nothing current, down starts at
// the top and up at the bottom. If no shortcut lies that way, the cursor stays put.
QModelIndex QVOutlineView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const bool down = cursorAction == MoveDown || cursorAction == MoveNext;
    const bool up = cursorAction == MoveUp || cursorAction == MovePrevious;
    if (!down && !up) {
        if (cursorAction == MoveLeft || cursorAction == MoveRight)
            return currentIndex();
        return QTreeView::moveCursor(cursorAction, modifiers);
    }
    // Only shortcuts are selectable: step over the group rows.
    const int rows = numberOfRows();
    int row = rowForIndex(currentIndex());
    if (row == -1)
        row = down ? -1 : rows;
    for (int next = down ? row + 1 : row - 1; next >= 0 && next < rows; next += down ? 1 : -1) {
        if (itemAtRow(next).isFile())
            return indexAtRow(next);
    }
    return currentIndex();
}

// Only row views that already exist are updated here. Views made later take their selection in
// rowViewForIndex.
void QVOutlineView::selectionChanged(const QItemSelection& selected,
                                     const QItemSelection& deselected) {
    QTreeView::selectionChanged(selected, deselected);
    for (const QModelIndex& index : deselected.indexes()) {
        if (QVRowView* rowView = rowViewAtRow(rowForIndex(index), false))
            rowView->setSelected(false);
    }
    for (const QModelIndex& index : selected.indexes()) {
        if (QVRowView* rowView = rowViewAtRow(rowForIndex(index), false))
            rowView->setSelected(true);
    }
    Q_EMIT selectionDidChange();
}
