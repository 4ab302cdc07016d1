// How the bar takes the library's change notifications: gathered into one
// reload per turn of the event loop, a shortcut's own change redrawing its row.
#include "bar/QVBookmarksWindowController.h"
#include "library/QVGroupManager.h"
#include "platform/NotificationCenter.h"
#include "support/LibraryFixtures.h"
#include "support/ManualScheduler.h"
#include "support/TestSupport.h"
#include "toolkit/MWNoScrollView.h"
#include "toolkit/MWTableCellView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>

using namespace TestSupport;

namespace {

// The shared group store: makeBar replaces its groups, and a posted notification about it is what
// makes the bar reload.
QVGroupManager& store() {
    return QVGroupManager::sharedInstance();
}

// With no object the notification names no shortcut, and the first test expects a full reload for
// that case rather than a row redraw.
void post(const QString& name, QObject* object = nullptr) {
    NotificationCenter::defaultCenter().post(name, object);
}

// The bar on a screen of a chosen height.
class ScreenBar : public QVBookmarksWindowController {
public:
    // visibleScreenHeight returns this value, so the bar's height cap depends on the test and not
    // on the real screen.
    int screenHeight = 700;

protected:
    int visibleScreenHeight() const override { return screenHeight; }
};

class BarReloading : public testing::Test {
protected:
    // The groups are stored before the bar exists, so the bar builds from them; advance(0) then
    // finishes the first turn after showing, and the spies are attached only afterwards, so they
    // count just what each test causes.
    void makeBar(std::vector<QVGroupPtr> groups, int screenHeight = 700) {
        store().updateGroups(groups);
        bar = std::make_unique<ScreenBar>();
        bar->screenHeight = screenHeight;
        bar->window();
        bar->actuallyShowWindow(false);
        clock.advance(0);
        // resets counts modelReset, meaning full reloads; redrawn counts dataChanged, meaning rows
        // redrawn in place.
        resets.emplace(model(), &QAbstractItemModel::modelReset);
        redrawn.emplace(model(), &QAbstractItemModel::dataChanged);
    }
    QVOutlineView& outline() { return *bar->outlineView(); }
    QVOutlineModel* model() { return outline().outlineModel(); }
    // Writes a file into the temporary folder and returns a shortcut to it.
    QVFilePtr file(const QString& name) { return shortcutTo(folder.write(name)); }
    // The file renamed on disk, as the shortcut learns of it (it tells the bar itself).
    void rename(const QVFilePtr& shortcut, const QString& name) {
        // The file moves on disk first and the shortcut is told afterwards; if the move fails,
        // ASSERT_TRUE returns from this helper before the shortcut hears anything.
        const QString moved = folder.file(name);
        ASSERT_TRUE(QFile::rename(shortcut->path(), moved));
        shortcut->presentedItemDidMoveTo(moved);
    }
    // The row's cell as the outline draws it.
    const QLabel* shownText(const QVGroupPtr& group, const QVFilePtr& shortcut) {
        // The row is looked up afresh, so after a rename or reload this gives the cell for
        // wherever the item now sits.
        const int row = outline().rowForItem({group, shortcut});
        return bar->outlineViewViewForItem({group, shortcut}, row)->textField();
    }
    // Turns each dataChanged emission into the one row it covers; an emission spanning several
    // indexes becomes -2, so a ranged redraw cannot pass for a single row.
    std::set<int> redrawnRows() const {
        std::set<int> rows;
        for (const QList<QVariant>& emitted : *redrawn) {
            const auto top = emitted.at(0).value<QModelIndex>();
            const auto bottom = emitted.at(1).value<QModelIndex>();
            // For example, top and bottom both at row 3 give 3, and top at row 1 with bottom at
            // row 4 gives -2.
            rows.insert(top == bottom ? bar->outlineView()->rowForIndex(top) : -2);
        }
        return rows;
    }

    // Time moves only when a test advances it: advance(0) runs what waits for the next turn, and
    // advance(1) runs whatever is due within a second.
    ManualScheduler clock;
    Folder folder;
    std::unique_ptr<ScreenBar> bar;
    // Optional, because the spies need the model, which exists only once makeBar has built the
    // bar.
    std::optional<QSignalSpy> resets;
    std::optional<QSignalSpy> redrawn;
};

TEST_F(BarReloading, ABurstOfChangesIsOneReloadOnTheNextTurnOfTheEventLoop) {
    // Enough shortcuts that redrawing all of them takes the list's other way.
    std::vector<QVFilePtr> files;
    // 300 rows, so redrawing every shortcut takes the list's other way.
    for (int i = 0; i < 300; ++i)
        files.push_back(file(QStringLiteral("file %1.txt").arg(i)));
    makeBar({groupNamed("G", files)});
    // Posts one change notification for each of the first count shortcuts, in order.
    auto change = [&files](int count) {
        for (int i = 0; i < count; ++i)
            post(QVFile::didChangeNotification, files[size_t(i)].get());
    };
    // reloads is the expected number of modelReset signals and redrawnRows the expected number of
    // dataChanged signals after one turn.
    struct Case {
        const char* what;
        std::function<void()> burst;
        int reloads;
        int redrawnRows;
    };
    // Repeats merge: fifty group changes make one reset, and the same ten shortcuts three times
    // make ten redraws, not thirty. A group change anywhere in the burst, or a notification naming
    // no shortcut, turns the whole burst into one reset with no row redraws.
    const std::vector<Case> cases = {
        {"the groups, fifty times",
         [] {
             for (int i = 0; i < 50; ++i)
                 post(QVGroupManager::groupsDidChangeNotification);
         },
         1, 0},
        {"ten shortcuts, three times",
         [&] {
             for (int i = 0; i < 3; ++i)
                 change(10);
         },
         0, 10},
        {"every shortcut, twice",
         [&] {
             change(300);
             change(300);
         },
         0, 300},
        {"shortcuts around a change of the groups",
         [&] {
             change(10);
             post(QVGroupManager::groupsDidChangeNotification);
             change(10);
         },
         1, 0},
        {"a shortcut change that names none",
         [&] {
             change(10);
             post(QVFile::didChangeNotification);
         },
         1, 0},
    };
    // The last row's rectangle is taken once, so every case also checks that row geometry comes
    // through the redraw or reload unchanged.
    const QRect lastRow = outline().rectOfRow(outline().numberOfRows() - 1);
    for (const Case& c : cases) {
        resets->clear();
        redrawn->clear();
        c.burst();
        // Posting alone changes nothing; the bar only schedules work.
        EXPECT_EQ(resets->count(), 0) << c.what << ": nothing before the next turn";
        EXPECT_EQ(redrawn->count(), 0) << c.what << ": nothing before the next turn";
        EXPECT_TRUE(bar->reloadScheduler().isPending()) << c.what;
        // Runs the single pending turn, where the whole burst is applied at once.
        clock.advance(0);
        EXPECT_EQ(resets->count(), c.reloads) << c.what;
        EXPECT_EQ(redrawn->count(), c.redrawnRows) << c.what;
        EXPECT_EQ(outline().rectOfRow(outline().numberOfRows() - 1), lastRow) << c.what;
        // A further second shows that nothing was split off to run later.
        clock.advance(1);
        EXPECT_EQ(resets->count(), c.reloads) << c.what << ": nothing left for later";
        EXPECT_EQ(redrawn->count(), c.redrawnRows) << c.what << ": nothing left for later";
    }
}

TEST_F(BarReloading, AShortcutsChangeRedrawsItsOwnRowAndLeavesTheRestAsItWas) {
    QVFilePtr report = file("report.txt");
    QVFilePtr notes = file("notes.txt");
    QVFilePtr draft = file("draft.txt");
    std::vector<QVFilePtr> files = {report, notes, draft, file("the longest name of all.txt")};
    // Thirty more rows on a 300-high screen make the list taller than the bar, so it scrolls.
    for (int i = 0; i < 30; ++i)
        files.push_back(file(QStringLiteral("file %1.txt").arg(i)));
    QVGroupPtr group = groupNamed("G", files);
    makeBar({group}, 300);
    QScrollBar* scroll = bar->scrollView()->verticalScrollBar();
    // Scrolled away from the top, so a redraw that rebuilt the list would show up as a jump back
    // to 0.
    scroll->setValue(100);
    const int notesRow = outline().rowForItem({group, notes});
    // Passing true makes the row view if needed; marking it hovered lets the test check that the
    // same view keeps its state.
    auto* hovered = dynamic_cast<QVHoverRowView*>(outline().rowViewAtRow(notesRow, true));
    ASSERT_TRUE(hovered);
    hovered->setIsHovered(true);
    // The longest name is another shortcut's, so neither change should resize the window.
    const QRect frame = bar->window()->geometry();

    // No notification is posted for this rename; the shortcut reports the move to the bar itself.
    rename(report, "summary.txt");
    // After the file is deleted, updateURL marks the shortcut as errored before its change is
    // posted.
    QFile::remove(draft->path());
    draft->updateURL();
    ASSERT_TRUE(draft->hasError());
    post(QVFile::didChangeNotification, draft.get());
    clock.advance(0);

    // Exactly the two changed rows are redrawn: the renamed shortcut and the deleted one.
    EXPECT_EQ(resets->count(), 0) << "no reload";
    EXPECT_EQ(redrawnRows(), (std::set<int>{outline().rowForItem({group, report}),
                                            outline().rowForItem({group, draft})}));
    EXPECT_EQ(shownText(group, report)->text(), "summary");
    EXPECT_EQ(shownText(group, report)->toolTip(), report->path());
    EXPECT_EQ(shownText(group, draft)->toolTip(), "This file has been deleted or moved.");
    // Called with false, so no view is created: the same object coming back shows the row view was
    // kept, not rebuilt.
    EXPECT_EQ(outline().rowViewAtRow(notesRow, false), hovered) << "other rows keep their state";
    EXPECT_TRUE(hovered->isHovered());
    EXPECT_EQ(scroll->value(), 100) << "the list stays where the user scrolled it";
    EXPECT_EQ(bar->window()->geometry(), frame) << "the longest name is the same";

    // A change of the groups still rebuilds everything, from the top.
    post(QVGroupManager::groupsDidChangeNotification);
    clock.advance(0);
    // The group change does a full reset, which sends the scroll back to the top and drops the row
    // views.
    EXPECT_EQ(resets->count(), 1);
    EXPECT_EQ(scroll->value(), 0);
    EXPECT_EQ(outline().rowViewAtRow(notesRow, false), nullptr);
    // The rename is still shown, since the shortcut itself carries its new path.
    EXPECT_EQ(shownText(group, report)->text(), "summary");
}

TEST_F(BarReloading, ANewLongestNameRefitsTheWidthAsAFullReloadWould) {
    QVFilePtr changing = file("a.txt");
    QVGroupPtr group = groupNamed("G", {changing, file("b.txt")});
    makeBar({group});
    // Both names are short, so the bar starts at its minimum width.
    ASSERT_EQ(bar->window()->width(), QVBookmarksWindowController::minimumWidth);
    struct Case {
        const char* what;
        QString name;
    };
    // Each rename must give the geometry a full reload would: a longer name, one with as many
    // characters but wider letters, one past the width cap, and a short name that brings back the
    // minimum.
    const std::vector<Case> cases = {
        {"longer", "a considerably longer name for it.txt"},
        {"as many characters, wider letters", "W considerably longer name for it.txt"},
        {"at the width's cap", QString(90, u'x') + ".txt"},
        {"short again", "c.txt"},
    };
    for (const Case& c : cases) {
        rename(changing, c.name);
        // The rename redraws only its row, so no reset is expected, yet the window width must
        // already be refitted.
        clock.advance(0);
        EXPECT_EQ(resets->count(), 0) << c.what;
        const QRect updated = bar->window()->geometry();
        // A real full reload gives the reference geometry; its own modelReset is cleared below so
        // the next case starts at zero.
        bar->reloadData();
        EXPECT_EQ(updated, bar->window()->geometry()) << c.what;
        resets->clear();
    }
    // After the last, short name the width is back at the minimum, so a shrinking width is
    // refitted as well as a growing one.
    EXPECT_EQ(bar->window()->width(), QVBookmarksWindowController::minimumWidth);
}

// The store changed without saying so: only a reload shows the shortcut where it is.
TEST_F(BarReloading, AChangedShortcutWithoutARowReloadsTheBar) {
    // The group starts with one shortcut, so the added shortcut has no row when its change
    // arrives.
    QVGroupPtr group = groupNamed("G", {file("a.txt")});
    makeBar({group});
    QVFilePtr added = file("b.txt");
    // Changed directly on the group, so the store sends no notification of its own.
    group->addFile(added);
    post(QVFile::didChangeNotification, added.get());
    clock.advance(0);
    EXPECT_EQ(resets->count(), 1);
    // Row 2 comes after the group's row 0 and a.txt at row 1, which shows the reload picked the
    // new shortcut up.
    EXPECT_EQ(outline().rowForItem({group, added}), 2);
}

// Whatever waits for the next turn is done before the user acts on the rows.
TEST_F(BarReloading, PendingChangesAreShownBeforeTheBarIsUsedOrShown) {
    makeBar({groupNamed("G", {file("a.txt")})});
    // sendEvent delivers at once, so each kind of use meets the reload still pending.
    auto send = [](QObject* receiver, QEvent&& event) {
        QApplication::sendEvent(receiver, &event);
    };
    struct Case {
        const char* what;
        std::function<void()> use;
    };
    // Every case is a way of using or showing the bar; each must first apply the reload waiting
    // for the next turn.
    const std::vector<Case> cases = {
        {"a press",
         [&] {
             // On the first group's row, with the button that opens nothing.
             QWidget* viewport = outline().viewport();
             // The centre of row 0, mapped from the outline into the viewport's coordinates, which
             // is where mouse events go.
             const QPointF at = viewport->mapFrom(&outline(), outline().rectOfRow(0).center());
             send(viewport, QMouseEvent(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at),
                                        Qt::RightButton, Qt::RightButton, Qt::NoModifier));
         }},
        {"a key",
         [&] { send(&outline(), QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier)); }},
        {"a context click below the rows",
         [&] {
             // Five points below the bottom of the viewport, where there are no rows.
             const QPoint below(1, outline().viewport()->height() + 5);
             send(outline().viewport(),
                  QContextMenuEvent(QContextMenuEvent::Mouse, below, below, Qt::NoModifier));
         }},
        {"showing",
         [&] {
             bar->window()->hide();
             bar->window()->show();
         }},
    };
    for (const Case& c : cases) {
        // Each case adds a group named after itself and saves; the assertion below checks that
        // this left a reload waiting rather than applied.
        store().addGroup(groupNamed(c.what));
        store().save();
        const int before = outline().numberOfRows();
        ASSERT_TRUE(bar->reloadScheduler().isPending()) << c.what;
        c.use();
        // One more row, the new group's, shows the pending reload ran during the event itself.
        EXPECT_EQ(outline().numberOfRows(), before + 1) << c.what;
        EXPECT_FALSE(bar->reloadScheduler().isPending()) << c.what;
    }
}

} // namespace
