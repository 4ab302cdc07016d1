/*
 * Tests the table view that hands delete keys to a delegate, selects a row on right click and
 * keeps its selection across reloads. The fixture builds a one-column model whose row count comes
 * from a lambda returning the fixture's `rows` field, so a test shrinks the table by changing that
 * field and calling reloadData.
 */
#include "toolkit/MWDeleteTableView.h"
#include "toolkit/MWTableDataModel.h"

#include "support/TestSupport.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Keeps the selection at the moment of each delete request, so two keys give two entries.
class DeleteRecorder : public MWDeleteTableViewDelegate {
public:
    void tableViewDeleteFromKeyboard(MWDeleteTableView* tableView) override {
        deletedRows.push_back(tableView->selectedRowIndexes());
    }
    std::vector<std::vector<int>> deletedRows;
};

class DeleteTableView : public testing::Test {
protected:
    void SetUp() override {
        model = new MWTableDataModel(
            1, [this] { return rows; },
            [](int row, int, int role) {
                return role == Qt::DisplayRole ? QVariant(QString::number(row)) : QVariant();
            },
            &view);
        view.setModel(model);
        view.setDeleteDelegate(&recorder);
        view.setMenu(&menu);
        view.resize(200, 300);
        view.show();
    }
    // A right click on `row`, answering which row the menu saw as clicked.
    int rightClick(int row) {
        // -2 remains if the menu never showed, apart from the -1 that clickedRow gives with no
        // menu up.
        int seen = -2;
        // The zero-delay timer is queued before the event is sent, so it can fire while the menu
        // is up, read the clicked row there and close the menu so the send returns.
        QTimer::singleShot(0, [&] {
            seen = view.clickedRow();
            menu.close();
        });
        const QPoint at = view.visualRect(model->index(row, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view.viewport(), &event);
        return seen;
    }

    int rows = 5;
    MWDeleteTableView view;
    MWTableDataModel* model = nullptr;
    DeleteRecorder recorder;
    QMenu menu;
};

TEST_F(DeleteTableView, TheDeleteKeysGoToTheDelegate) {
    menu.addAction("Entry");
    view.selectRowIndexes({1, 3});
    QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(recorder.deletedRows, (std::vector<std::vector<int>>{{1, 3}, {1, 3}}));
}

TEST_F(DeleteTableView, ARightClickSelectsItsRowUnlessItIsSelectedAlready) {
    menu.addAction("Entry");
    view.selectRowIndexes({1, 3});
    EXPECT_EQ(rightClick(3), 3);
    EXPECT_EQ(view.selectedRowIndexes(), (std::vector<int>{1, 3})) << "kept as it was";
    EXPECT_EQ(rightClick(4), 4);
    EXPECT_EQ(view.selectedRowIndexes(), std::vector<int>{4});
    EXPECT_EQ(view.clickedRow(), -1) << "only while the menu is up";
}

// From {2, 4}, shrinking to three rows keeps 2; shrinking to one row drops 2 as well, and that
// change must be reported exactly once.
TEST_F(DeleteTableView, AReloadKeepsTheRowsThatAreStillThereAndSaysWhenNoneAre) {
    view.selectRowIndexes({2, 4});
    int changes = 0;
    QObject::connect(&view, &MWDeleteTableView::selectionDidChange, [&] { ++changes; });
    rows = 3;
    view.reloadData();
    EXPECT_EQ(view.selectedRowIndexes(), std::vector<int>{2});
    EXPECT_GE(changes, 1);
    changes = 0;
    rows = 1;
    view.reloadData();
    EXPECT_TRUE(view.selectedRowIndexes().empty());
    EXPECT_EQ(changes, 1);
}

} // namespace
