// The bar's rows, numbered over what the outline shows: each group, then its
// shortcuts while the group is open.
#include "bar/QVOutlineView.h"
#include "support/LibraryFixtures.h"
#include "support/TestSupport.h"

#include <QMenu> // completes the outline header's menu pointer
#include <QStandardItemModel>
#include <ctime>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// Six open and closed patterns over four groups are applied to the same view in turn, so the later
// cases also check that closing and reopening renumber the rows rather than leave stale numbers.
TEST(OutlineRows, RowsIndexesAndItemsRoundTripAsGroupsOpenAndClose) {
    Folder folder;
    // Each shortcut points at a real file written into the temporary folder.
    auto shortcut = [&folder](const char* name) { return shortcutTo(folder.write(name)); };
    // "Empty" has no shortcuts, so it gives one row whether open or closed. All open gives 1+3 +
    // 1+2 + 1 + 1+1 = 10 rows; all closed gives 4.
    const std::vector<QVGroupPtr> groups = {
        groupNamed("A", {shortcut("a1"), shortcut("a2"), shortcut("a3")}),
        groupNamed("B", {shortcut("b1"), shortcut("b2")}),
        groupNamed("Empty"),
        groupNamed("C", {shortcut("c1")}),
    };
    QVOutlineView view;
    QVOutlineModel* model = view.outlineModel();
    model->setGroups(groups);
    struct Case {
        const char* what;
        std::vector<bool> open;
    };
    const std::vector<Case> cases = {
        {"all open", {true, true, true, true}},
        {"all closed", {false, false, false, false}},
        {"the first closed", {false, true, true, true}},
        {"one closed between open ones", {true, false, true, true}},
        {"only the last open", {false, false, false, true}},
        {"all open again", {true, true, true, true}},
    };
    for (const Case& c : cases) {
        std::vector<QVOutlineItem> shown;
        // The expected rows: each group as an item with an empty file, then one item per shortcut
        // only while the group is open. For "the first closed" that is A, B, b1, b2, Empty, C, c1,
        // seven rows.
        for (size_t g = 0; g < groups.size(); ++g) {
            view.setExpanded(model->index(int(g), 0), c.open[g]);
            shown.push_back({groups[g], {}});
            for (const QVFilePtr& file : groups[g]->files())
                if (c.open[g])
                    shown.push_back({groups[g], file});
        }
        ASSERT_EQ(view.numberOfRows(), int(shown.size())) << c.what;
        // Three round trips per row: row to item, item to row, and row to index and back to row.
        for (int row = 0; row < int(shown.size()); ++row) {
            EXPECT_EQ(view.itemAtRow(row), shown[size_t(row)]) << c.what << ", row " << row;
            EXPECT_EQ(view.rowForItem(shown[size_t(row)]), row) << c.what << ", row " << row;
            EXPECT_EQ(view.rowForIndex(view.indexAtRow(row)), row) << c.what << ", row " << row;
        }
        for (size_t g = 0; g < groups.size(); ++g) {
            for (const QVFilePtr& file : groups[g]->files()) {
                // A shortcut under a closed group still has a valid model index but no row, so
                // rowForItem answers -1.
                if (!c.open[g]) {
                    EXPECT_TRUE(model->indexForItem({groups[g], file}).isValid());
                    EXPECT_EQ(view.rowForItem({groups[g], file}), -1) << c.what;
                }
            }
        }
        // Before the first row, exactly one past the last, and further beyond: each must give an
        // invalid index and a null item.
        for (int outside : {-1, int(shown.size()), int(shown.size()) + 5}) {
            EXPECT_FALSE(view.indexAtRow(outside).isValid()) << c.what << ", row " << outside;
            EXPECT_TRUE(view.itemAtRow(outside).isNull()) << c.what << ", row " << outside;
        }
    }

    // A shortcut under a group that does not hold it, and another model's index.
    EXPECT_EQ(view.rowForItem({groups[0], groups[3]->files()[0]}), -1);
    // Row 1 is in range for the view too, yet an index from another model gets -1.
    QStandardItemModel other(3, 1);
    EXPECT_EQ(view.rowForIndex(other.index(1, 0)), -1);

    // New groups are numbered afresh, closed until opened.
    model->setGroups({groups[3], groups[0]});
    // C and A come back closed: two rows, with A at row 1. Opening C, at index 0, adds c1 and
    // pushes A to row 2. Opening all gives C, c1, A, a1, a2, a3, six rows.
    EXPECT_EQ(view.numberOfRows(), 2);
    EXPECT_EQ(view.itemAtRow(1), (QVOutlineItem{groups[0], {}}));
    view.expand(model->index(0, 0));
    EXPECT_EQ(view.numberOfRows(), 3);
    EXPECT_EQ(view.itemAtRow(2), (QVOutlineItem{groups[0], {}}));
    view.expandAll();
    EXPECT_EQ(view.numberOfRows(), 6);
    view.collapseAll();
    EXPECT_EQ(view.numberOfRows(), 2);
}

// Counts this thread's CPU time, not wall time, so time spent by other threads or processes does
// not skew the comparison.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Every lookup once walked all the shown rows: a reload of a large library, which
// looks rows up while it lays out and paints them, went quadratic.
TEST(OutlineRows, ALookupCostsFarLessThanWalkingTheShownRows) {
    // Ten groups of 500 shortcuts, all opened: 10 × 501 = 5010 rows.
    constexpr int groupCount = 10;
    constexpr int shortcutsPerGroup = 500;
    std::vector<QVGroupPtr> groups;
    for (int g = 0; g < groupCount; ++g) {
        std::vector<QVFilePtr> files;
        for (int i = 0; i < shortcutsPerGroup; ++i)
            files.push_back(std::make_shared<QVFile>());
        groups.push_back(groupNamed(QStringLiteral("G%1").arg(g), files));
    }
    QVOutlineView view;
    QVOutlineModel* model = view.outlineModel();
    model->setGroups(groups);
    for (int g = 0; g < groupCount; ++g)
        view.expand(model->index(g, 0));
    const int rows = view.numberOfRows();
    ASSERT_EQ(rows, groupCount * (shortcutsPerGroup + 1));

    // One walk over the shown rows, collecting their indexes.
    constexpr int walks = 20;
    // The baseline is the average cost of one full walk over the shown rows through the model,
    // over 20 walks.
    double start = threadSeconds();
    size_t walked = 0;
    for (int w = 0; w < walks; ++w) {
        std::vector<QModelIndex> shown;
        for (int g = 0; g < model->rowCount(); ++g) {
            const QModelIndex group = model->index(g, 0);
            shown.push_back(group);
            if (view.isExpanded(group)) {
                for (int f = 0; f < model->rowCount(group); ++f)
                    shown.push_back(model->index(f, 0, group));
            }
        }
        walked += shown.size();
    }
    const double walk = (threadSeconds() - start) / walks;
    ASSERT_EQ(walked, size_t(walks * rows));

    start = threadSeconds();
    int roundTrips = 0;
    // Four lookups per row, 20040 in all.
    for (int row = 0; row < rows; ++row) {
        roundTrips += view.rowForIndex(view.indexAtRow(row)) == row;
        roundTrips += view.rowForItem(view.itemAtRow(row)) == row;
    }
    const double lookups = threadSeconds() - start;
    // The bound allows all lookups less time than 501 walks, a tenth of a walk per row; lookups
    // that each walked the rows would cost about 20040 walks.
    EXPECT_EQ(roundTrips, 2 * rows);
    // Four lookups a row; with a walk in each, that would be 4 × rows walks.
    EXPECT_LT(lookups, walk * rows / 10)
        << "walk: " << walk * 1e3 << " ms, all lookups: " << lookups * 1e3 << " ms";
}

} // namespace
