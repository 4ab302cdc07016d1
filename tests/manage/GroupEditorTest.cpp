/*
 * Tests the Manage window's group editor through EditorFixture. Each test opens the editor on a
 * list of groups and drives it with its slots or with simulated keys. It then checks the groups
 * held in memory (storeNames), the groups written out (storedNames), the list selection and any
 * alerts. In every expectation here the pinned group is row 0 and is listed as "*", so user groups
 * start at row 1. The fixture adds helpers that start a new group, type and end a name, and read
 * the context menu built for one row.
 */
#include "manage/EditorFixture.h"
#include "manage/QVColorWell.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace TestSupport;

namespace {

class GroupEditor : public EditorFixture {
protected:
    // Group action 0 appends an unnamed group to the store, as
    // ANewGroupIsNamedInPlaceAndSavedTrimmed shows with its empty name. The helper returns the
    // in-place name field, or null if no edit began.
    QLineEdit* startNewGroup() {
        editor->groupsActionWasClicked(0);
        return editor->editingTextField();
    }
    // Types into the name field and ends the edit with `key`.
    void typeName(QLineEdit* field, const QString& text, Qt::Key key) {
        // Clearing first means the typed text replaces whatever the field already held, rather
        // than being added to it.
        field->clear();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, key);
        // Settling after the ending key lets whatever that key sets off finish before the caller
        // checks the store or the selection.
        settle();
    }
    // Separators become "-" so a whole menu compares as one flat list, for example {"Rename
    // Group", "-", "Move Up", ...}.
    static QStringList titlesOf(const QMenu& menu) {
        QStringList titles;
        for (const QAction* item : menu.actions())
            titles.append(item->isSeparator() ? QStringLiteral("-") : item->text());
        return titles;
    }
    // The clicked row is set only while the menu is rebuilt. It is then reset to -1, meaning no
    // clicked row, so a stale click cannot steer later calls.
    QStringList groupMenuForRow(int row) {
        groupsList()->setClickedRow(row);
        editor->menuNeedsUpdate(editor->groupsMenu());
        groupsList()->setClickedRow(-1);
        return titlesOf(*editor->groupsMenu());
    }
};

// The pinned group sits at row 0 but is not chosen on opening; row 1 is. The files list shows the
// single shortcut of "Work".
TEST_F(GroupEditor, OpensWithTheFirstGroupAfterThePinnedOneChosen) {
    QVGroupPtr work = groupNamed("Work", {shortcutTo("/tmp")});
    openEditor({pinnedGroup(), work, groupNamed("Home")});
    EXPECT_EQ(groupsList()->selectedRowIndexes(), std::vector<int>{1});
    EXPECT_EQ(editor->currentGroup(), work);
    EXPECT_EQ(filesList()->numberOfRows(), 1);
    // A colour well exists for every group row except the pinned one.
    EXPECT_EQ(editor->colorWellAtRow(0), nullptr) << "the pinned group has no colour";
    EXPECT_NE(editor->colorWellAtRow(1), nullptr);
}

TEST_F(GroupEditor, ANewGroupIsNamedInPlaceAndSavedTrimmed) {
    openEditor(groupsNamed({"A"}));
    QLineEdit* field = startNewGroup();
    ASSERT_NE(field, nullptr);
    // Starting a group puts an empty name into the store at once, but nothing reaches the saved
    // groups until the name is committed.
    EXPECT_EQ(storeNames(), (QStringList{"*", "A", ""})) << "in the store, not saved yet";
    EXPECT_EQ(storedNames(), (QStringList{"*", "A"}));
    EXPECT_EQ(editor->currentGroup(), store().groups().back());

    // The surrounding spaces are trimmed, so "  Work  " is stored as "Work". The new group's row,
    // 2, stays selected.
    typeName(field, "  Work  ", Qt::Key_Return);
    EXPECT_EQ(storeNames(), (QStringList{"*", "A", "Work"}));
    EXPECT_EQ(storedNames(), (QStringList{"*", "A", "Work"}));
    EXPECT_EQ(editor->editingTextField(), nullptr);
    EXPECT_EQ(groupsList()->selectedRowIndexes(), std::vector<int>{2});
}

TEST_F(GroupEditor, ANewGroupLeftWithoutANameGoesAgain) {
    openEditor(groupsNamed({"A"}));
    // Three spaces trim to an empty name, so the new group is removed from the store altogether
    // and the selection falls back to row 1.
    typeName(startNewGroup(), "   ", Qt::Key_Return);
    EXPECT_EQ(storeNames(), (QStringList{"*", "A"}));
    EXPECT_EQ(storedNames(), (QStringList{"*", "A"}));
    EXPECT_EQ(groupsList()->selectedRowIndexes(), std::vector<int>{1});
}

TEST_F(GroupEditor, EscapeCommitsWhatWasTyped) {
    openEditor(groupsNamed({"A"}));
    // Escape ends the edit by keeping the text, not by cancelling it.
    typeName(startNewGroup(), "Trips", Qt::Key_Escape);
    EXPECT_EQ(storedNames(), (QStringList{"*", "A", "Trips"}));
}

// Qt's complaints while it lives, such as a list handed a field it no longer has.
class QtWarnings {
public:
    // Installs record as the process-wide handler and keeps the one it replaced, so the destructor
    // can put it back. Nested instances must therefore end in reverse order of creation.
    QtWarnings() { previous_ = qInstallMessageHandler(&QtWarnings::record); }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    // The list is a function-local static because the handler is a plain function pointer with no
    // instance to reach. The list outlives each QtWarnings and has to be cleared by hand.
    static QStringList& lines() {
        static QStringList recorded;
        return recorded;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& message) {
        // Debug and info output is dropped; everything else is kept. Nothing is passed on to the
        // previous handler, so recorded messages are also kept off the console.
        if (type != QtDebugMsg && type != QtInfoMsg)
            lines().append(message);
    }
    QtMessageHandler previous_;
};

TEST_F(GroupEditor, EveryWayOfEndingANameCommitsItOnceAndCleanly) {
    struct Case {
        const char* name;
        std::function<void(QLineEdit*)> end;
    };
    const Case cases[] = {
        {"Return", [](QLineEdit* field) { QTest::keyClick(field, Qt::Key_Return); }},
        {"Escape", [](QLineEdit* field) { QTest::keyClick(field, Qt::Key_Escape); }},
        {"focus elsewhere", [this](QLineEdit*) { filesList()->setFocus(); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        openEditor(groupsNamed({"A"}));
        // The focus-elsewhere case only ends the edit if the window is active, because Qt delivers
        // focus changes to the active window.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QtWarnings warnings;
        // Cleared for each case, because the static list still holds the lines of the case before.
        QtWarnings::lines().clear();
        QLineEdit* field = startNewGroup();
        ASSERT_NE(field, nullptr);
        // " Trips " must arrive as "Trips" whichever way the edit ends.
        QTest::keyClicks(field, " Trips ");
        test.end(field);
        settle();
        EXPECT_EQ(storedNames(), (QStringList{"*", "A", "Trips"}));
        // An ending path that tears down the field twice would show up here as a Qt warning.
        EXPECT_EQ(QtWarnings::lines(), QStringList());
        EXPECT_EQ(editor->editingTextField(), nullptr);
    }
}

TEST_F(GroupEditor, AnEmptyRenameKeepsTheOldName) {
    openEditor(groupsNamed({"A", "B"}));
    // Row 1 is "A", the first group after the pinned one.
    selectGroup(1);
    editor->renameGroup();
    QLineEdit* field = editor->editingTextField();
    ASSERT_NE(field, nullptr);
    field->clear();
    // didEditGroupName is called directly with an emptied field. The field is put back to the old
    // name and no group is removed.
    editor->didEditGroupName(field);
    EXPECT_EQ(field->text(), "A");
    EXPECT_EQ(storeNames(), (QStringList{"*", "A", "B"}));
    EXPECT_EQ(editor->editingTextField(), nullptr);
}

TEST_F(GroupEditor, NamesStopAtFortyFiveCharacters) {
    openEditor(groupsNamed({}));
    QLineEdit* field = startNewGroup();
    const QString fifty(50, u'n');
    // A 50-character insert is cut to the field's limit of 45, and exactly those 45 characters are
    // saved.
    field->insert(fifty);
    EXPECT_EQ(field->text(), fifty.left(45));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(storedNames(), (QStringList{"*", fifty.left(45)}));
}

TEST_F(GroupEditor, ThePinnedGroupCannotBeRenamed) {
    openEditor(groupsNamed({"A"}));
    selectGroup(0);
    // renameGroup on the pinned row opens no field. The model also marks the name cell as not
    // editable, so the view's own edit triggers cannot rename it either.
    editor->renameGroup();
    EXPECT_EQ(editor->editingTextField(), nullptr);
    const QModelIndex name = groupsList()->model()->index(0, WIEditorModule::GroupNameColumn);
    EXPECT_FALSE(name.flags() & Qt::ItemIsEditable);
}

TEST_F(GroupEditor, TheWindowStaysOpenWhileANewGroupHasNoName) {
    openEditor(groupsNamed({"A"}));
    QLineEdit* field = startNewGroup();
    // Closing is refused while a new group has no name. The single alert is checked after
    // settle().
    EXPECT_FALSE(editor->windowShouldClose(window.get()));
    settle();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].messageText, "Please enter a group name");
    EXPECT_TRUE(alerts[0].informativeText.isEmpty());

    // Once the field has a name, closing is allowed, commits "Later", and raises no second alert.
    field->setText("Later");
    EXPECT_TRUE(editor->windowShouldClose(window.get()));
    EXPECT_EQ(storedNames(), (QStringList{"*", "A", "Later"}));
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(GroupEditor, AHiddenEditorNeverHoldsTheWindow) {
    openEditor(groupsNamed({"A"}));
    startNewGroup();
    // A hidden editor lets the window close even with an unnamed new group pending.
    editor->setModuleIsVisible(false);
    EXPECT_TRUE(editor->windowShouldClose(window.get()));
}

TEST_F(GroupEditor, MovesKeepThePinnedGroupFirst) {
    struct Case {
        const char* name;
        int row;
        void (WIEditorModule::*move)();
        QStringList order;
        int selected;
    };
    // Moves at either end are no-ops, and the pinned row never moves. Worked case: "up" from row 3
    // swaps C with B to give *, A, C, B, and the selection follows C to row 2.
    const Case cases[] = {
        {"up from the top", 1, &WIEditorModule::moveGroupUp, {"*", "A", "B", "C"}, 1},
        {"down from the bottom", 3, &WIEditorModule::moveGroupDown, {"*", "A", "B", "C"}, 3},
        {"up", 3, &WIEditorModule::moveGroupUp, {"*", "A", "C", "B"}, 2},
        {"down", 1, &WIEditorModule::moveGroupDown, {"*", "B", "A", "C"}, 2},
        {"the pinned group", 0, &WIEditorModule::moveGroupDown, {"*", "A", "B", "C"}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        openEditor(groupsNamed({"A", "B", "C"}));
        selectGroup(test.row);
        (editor.get()->*test.move)();
        EXPECT_EQ(storedNames(), test.order);
        EXPECT_EQ(groupsList()->selectedRowIndexes(), std::vector<int>{test.selected});
    }
}

TEST_F(GroupEditor, DeletingAsksFirstUnlessToldNotTo) {
    openEditor(groupsNamed({"A", "B", "C"}));
    selectGroup(2);
    answerButton = 1; // Cancel
    editor->deleteGroup();
    settle();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].messageText, "Are you sure you want to delete this group?");
    EXPECT_EQ(alerts[0].informativeText, "This action can not be undone.");
    EXPECT_EQ(alerts[0].buttons, (QStringList{"Delete", "Cancel"}));
    EXPECT_TRUE(alerts[0].showsSuppressionButton);
    // Cancel leaves all groups in place and does not record suppression.
    EXPECT_EQ(storedNames(), (QStringList{"*", "A", "B", "C"}));
    EXPECT_FALSE(defaults().suppressGroupDeletionAlert());

    // Button 0 deletes. With the box ticked, the choice to skip the question is saved to the
    // defaults.
    answerButton = 0;
    tickSuppressionBox = true;
    editor->deleteGroup();
    settle();
    EXPECT_EQ(storedNames(), (QStringList{"*", "A", "C"}));
    // After B, the old row 2, is removed, row 2 holds C, which is now the last row.
    EXPECT_EQ(groupsList()->selectedRowIndexes(), std::vector<int>{2}) << "the last row";
    EXPECT_TRUE(defaults().suppressGroupDeletionAlert());

    selectGroup(1);
    // The alert count stays at 2, so this delete runs without asking.
    editor->deleteGroup();
    settle();
    EXPECT_EQ(alerts.size(), 2u) << "no question once the box was ticked";
    EXPECT_EQ(storedNames(), (QStringList{"*", "C"}));
}

TEST_F(GroupEditor, ThePinnedGroupIsNeverDeleted) {
    openEditor(groupsNamed({"A"}));
    // With rows 0 and 1 selected, the pinned group blocks the whole delete: one alert, and "A"
    // survives as well.
    groupsList()->selectRowIndexes({0, 1});
    editor->deleteSelectedGroups();
    settle();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].messageText, "The pinned group can not be deleted.");
    EXPECT_EQ(storedNames(), (QStringList{"*", "A"}));
}

TEST_F(GroupEditor, TheMenuOffersEverythingButForThePinnedGroup) {
    openEditor(groupsNamed({"A"}));
    // The menu is empty both for the pinned row and when no row is clicked or selected.
    EXPECT_TRUE(groupMenuForRow(0).isEmpty());
    EXPECT_EQ(groupMenuForRow(1),
              (QStringList{"Rename Group", "-", "Move Up", "Move Down", "-", "Delete Group"}));
    groupsList()->clearSelection();
    EXPECT_TRUE(groupMenuForRow(-1).isEmpty());
}

TEST_F(GroupEditor, TheClickedRowIsActedOnWhenItIsNotSelected) {
    openEditor(groupsNamed({"A", "B"}));
    selectGroup(1);
    // A clicked row outside the selection is acted on alone. A clicked row inside the selection
    // yields the whole selection.
    groupsList()->setClickedRow(2);
    EXPECT_EQ(editor->tableViewSelectedOrClickedIndexes(groupsList()), std::vector<int>{2});
    groupsList()->selectRowIndexes({1, 2});
    EXPECT_EQ(editor->tableViewSelectedOrClickedIndexes(groupsList()), (std::vector<int>{1, 2}));
}

TEST_F(GroupEditor, AColourChosenFromTheWellIsSaved) {
    openEditor(groupsNamed({"A", "B"}));
    // Row 2 is group "B", whose well is stored at index 2 of the saved groups.
    QVColorWell* well = editor->colorWellAtRow(2);
    ASSERT_NE(well, nullptr);
    QAction* red = nullptr;
    for (QAction* item : well->dropdownMenu()->actions()) {
        if (item->text() == "Red")
            red = item;
    }
    ASSERT_NE(red, nullptr);
    red->trigger();
    std::vector<QVGroupPtr> stored = storedGroups();
    ASSERT_EQ(stored.size(), 3u);
    ASSERT_TRUE(stored[2]->color().has_value());
    // The saved components match the menu's Red entry.
    EXPECT_NEAR(stored[2]->color()->red(), 1.0, 1e-9);
    EXPECT_NEAR(stored[2]->color()->green(), 0.3843, 1e-9);

    well->clearColorItem()->trigger();
    stored = storedGroups();
    ASSERT_TRUE(stored[2]->color().has_value());
    // "No Color" saves a colour with zero alpha, not the absence of a colour.
    EXPECT_EQ(stored[2]->color()->alpha(), 0.0) << "No Color stores the clear colour";
}

} // namespace
