/*
 * Tests of the shortcut editor's drag and drop through EditorFixture, checking the saved settings
 * as well as the lists. validateDrop's answer is checked for each pairing of list, drop position
 * and content. Other tests cover reordering rows within a list and moving shortcuts onto another
 * group. They also cover adding dropped files and browser links, and drags that come from the bar.
 * Most tests call validateDrop and then acceptDrop directly. The last one sends real Qt drag
 * events to the list's viewport instead.
 */
#include "library/LocalFiles.h"
#include "library/LocalItems.h"
#include "manage/EditorFixture.h"
#include "platform/PropertyList.h"
#include "toolkit/PasteboardTypes.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>

using namespace TestSupport;

namespace {

using Op = MWTableViewDropOperation;
// The answer expected when a list's own rows are dropped back into it: copy, move and link are all
// allowed.
constexpr Qt::DropActions every = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// The URLs keep the order of `paths`, which DroppedFilesGoBetweenShortcutsInTheirOrder relies on.
std::unique_ptr<QMimeData> filesDrag(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// What a browser gives for a dragged link.
std::unique_ptr<QMimeData> browserLinkDrag(const QString& url, const QString& title) {
    auto data = std::make_unique<QMimeData>();
    const QString mozilla = url + u'\n' + title;
    data->setData(PasteboardType::mozillaURL,
                  QByteArray(reinterpret_cast<const char*>(mozilla.utf16()), mozilla.size() * 2));
    data->setUrls({QUrl(url)});
    data->setText(url);
    return data;
}

class EditorDragAndDrop : public EditorFixture {
protected:
    // Each name is written as a file in the test folder and wrapped in a shortcut, in the order
    // given.
    std::vector<QVFilePtr> filesNamed(const QStringList& names) {
        std::vector<QVFilePtr> files;
        for (const QString& name : names)
            files.push_back(shortcutTo(folder.write(name)));
        return files;
    }
    // Starts a drag of `rows` of `list` as a person would, and answers what it carries.
    std::unique_ptr<QMimeData> dragRows(MWDeleteTableView* list, const std::vector<int>& rows) {
        auto data = std::make_unique<QMimeData>();
        // A null result stands for a drag the editor refused to start, such as one that includes
        // the pinned group.
        if (!editor->writeRowsWithIndexes(list, rows, *data))
            return nullptr;
        return data;
    }
    // Validation comes first, as in a real drag. A refused validation is recorded as a failure,
    // but the drop is still attempted so its result can be checked as well.
    bool drop(MWDeleteTableView* list, const QMimeData& data, int row, Op operation,
              QObject* source) {
        const MWDraggingInfo info{data, source};
        EXPECT_TRUE(editor->validateDrop(list, info, row, operation)) << "the list takes it";
        return editor->acceptDrop(list, info, row, operation);
    }
    // Rereads the groups from the settings file, so the check sees what was saved rather than what
    // is in memory.
    QStringList storedPathsOfGroup(int group) { return pathsOf(storedGroups()[group]->files()); }

    Folder folder;
    // Only its address matters: as a drag source it is neither of the editor's lists.
    QObject bar; // another view of the program a drag can come from
};

TEST_F(EditorDragAndDrop, DropsAreValidatedByListPlaceAndContent) {
    openEditor(groupsNamed({"A"}));
    auto files = filesDrag({folder.write("a.txt")});
    auto web = browserLinkDrag("https://example.com/", "Example");
    QMimeData ownShortcutRows;
    ownShortcutRows.setData(PasteboardType::draggableTableView, "rows");
    QMimeData ownGroupRows;
    ownGroupRows.setData(PasteboardType::draggableTableView2, "rows");
    QMimeData text;
    text.setText("just words");
    struct Case {
        const char* name;
        MWDeleteTableView* list;
        Op operation;
        const QMimeData* data;
        Qt::DropActions answer;
    };
    MWDeleteTableView* shortcuts = filesList();
    MWDeleteTableView* groups = groupsList();
    // The shortcuts list takes files and links only between rows, and takes its own rows with any
    // action. The groups list takes files and links only on a group, and takes its own group rows
    // only between groups. Every other pairing is refused with no action.
    const Case cases[] = {
        {"files on a shortcut", shortcuts, Op::On, files.get(), {}},
        {"files between shortcuts", shortcuts, Op::Above, files.get(), Qt::CopyAction},
        {"a link between shortcuts", shortcuts, Op::Above, web.get(), Qt::CopyAction},
        {"shortcut rows between shortcuts", shortcuts, Op::Above, &ownShortcutRows, every},
        {"group rows between shortcuts", shortcuts, Op::Above, &ownGroupRows, {}},
        {"text between shortcuts", shortcuts, Op::Above, &text, {}},
        {"files between groups", groups, Op::Above, files.get(), {}},
        {"a link between groups", groups, Op::Above, web.get(), {}},
        {"group rows between groups", groups, Op::Above, &ownGroupRows, every},
        {"shortcut rows between groups", groups, Op::Above, &ownShortcutRows, {}},
        {"files on a group", groups, Op::On, files.get(), Qt::CopyAction},
        {"a link on a group", groups, Op::On, web.get(), Qt::CopyAction},
        {"group rows on a group", groups, Op::On, &ownGroupRows, {}},
        {"text on a group", groups, Op::On, &text, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Every case uses row 1 and no drag source.
        EXPECT_EQ(editor->validateDrop(test.list, {*test.data, nullptr}, 1, test.operation),
                  test.answer);
    }
}

TEST_F(EditorDragAndDrop, ShortcutsDraggedToTheTopKeepTheirOrder) {
    std::vector<QVFilePtr> files = filesNamed({"0", "1", "2", "3", "4", "5"});
    openEditor({pinnedGroup(), groupNamed("A", files)});
    filesList()->selectRowIndexes({2, 3});
    auto data = dragRows(filesList(), {2, 3});
    ASSERT_TRUE(data);
    EXPECT_EQ(editor->fileRowIndexes(), (std::vector<int>{2, 3}));
    EXPECT_TRUE(drop(filesList(), *data, 0, Op::Above, filesList()));
    EXPECT_EQ(storedPathsOfGroup(1),
              pathsOf({files[2], files[3], files[0], files[1], files[4], files[5]}));
    // The selection follows the moved block to its new rows.
    EXPECT_EQ(filesList()->selectedRowIndexes(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(editor->fileRowIndexes().has_value());
}

TEST_F(EditorDragAndDrop, ReorderingPlacesTheBlockWhereItWasDropped) {
    struct Case {
        std::vector<int> moved;
        int row;
        std::vector<int> order;
        int first;
    };
    // `row` is the drop position counted before the moved rows are taken out. For example, moving
    // {1, 4} to row 3: one moved row lies above 3, so the block goes in at 2 of [0, 2, 3, 5],
    // which gives [0, 2, 1, 4, 3, 5] with the block starting at 2. Moving {2} to row 3 changes
    // nothing.
    const Case cases[] = {
        {{0}, 6, {1, 2, 3, 4, 5, 0}, 5},
        {{1, 4}, 3, {0, 2, 1, 4, 3, 5}, 2},
        {{5}, 0, {5, 0, 1, 2, 3, 4}, 0},
        {{2}, 3, {0, 1, 2, 3, 4, 5}, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.row);
        // Each case starts from new files and a new editor, because every drop changes the saved
        // store.
        std::vector<QVFilePtr> files = filesNamed({"0", "1", "2", "3", "4", "5"});
        openEditor({pinnedGroup(), groupNamed("A", files)});
        auto data = dragRows(filesList(), test.moved);
        ASSERT_TRUE(data);
        drop(filesList(), *data, test.row, Op::Above, filesList());
        std::vector<QVFilePtr> expected;
        for (int index : test.order)
            expected.push_back(files[index]);
        EXPECT_EQ(storedPathsOfGroup(1), pathsOf(expected));
        std::vector<int> selected;
        for (int i = 0; i < int(test.moved.size()); ++i)
            selected.push_back(test.first + i);
        EXPECT_EQ(filesList()->selectedRowIndexes(), selected);
    }
}

TEST_F(EditorDragAndDrop, NoGroupGoesAboveThePinnedOne) {
    openEditor(groupsNamed({"A", "B", "C"}));
    // Row 0 is the pinned group, and it cannot be dragged even together with other rows.
    EXPECT_EQ(dragRows(groupsList(), {0}), nullptr) << "the pinned group cannot be dragged";
    EXPECT_EQ(dragRows(groupsList(), {0, 2}), nullptr);
    auto data = dragRows(groupsList(), {3});
    ASSERT_TRUE(data);
    // Dropping above row 0 puts C at row 1, just under the pinned group.
    drop(groupsList(), *data, 0, Op::Above, groupsList());
    EXPECT_EQ(storedNames(), (QStringList{"*", "C", "A", "B"}));
    EXPECT_EQ(groupsList()->selectedRowIndexes(), std::vector<int>{1});

    data = dragRows(groupsList(), {1, 2});
    // Row 4 is past the last row, so the block C, A goes to the end, giving *, B, C, A with rows 2
    // and 3 selected.
    drop(groupsList(), *data, 4, Op::Above, groupsList());
    EXPECT_EQ(storedNames(), (QStringList{"*", "B", "C", "A"}));
    EXPECT_EQ(groupsList()->selectedRowIndexes(), (std::vector<int>{2, 3}));
}

// The snippet and `shared` are dragged from A onto group B at row 2. Both leave A. `shared` was
// already in B and appears there only once, while the snippet is appended to B as the same object
// and its file stays on disk. The editor then switches to B.
TEST_F(EditorDragAndDrop, ShortcutsDroppedOnAnotherGroupMoveThere) {
    QVFilePtr snippet = LocalItems::addTextSnippet("Hello", "Hello");
    ASSERT_TRUE(snippet);
    std::vector<QVFilePtr> files = filesNamed({"a", "b"});
    QVFilePtr shared = shortcutTo(folder.write("shared"));
    QVGroupPtr a = groupNamed("A", {files[0], snippet, shared, files[1]});
    QVGroupPtr b = groupNamed("B", {shared});
    openEditor({pinnedGroup(), a, b});
    auto data = dragRows(filesList(), {1, 2});
    ASSERT_TRUE(data);
    drop(groupsList(), *data, 2, Op::On, filesList());
    EXPECT_EQ(storedPathsOfGroup(1), pathsOf({files[0], files[1]}));
    EXPECT_EQ(storedPathsOfGroup(2), pathsOf({shared, snippet})) << "its location is there once";
    EXPECT_EQ(b->files()[1], snippet) << "the same shortcut, not a copy";
    EXPECT_TRUE(QFile::exists(snippet->path())) << "its file stays";
    EXPECT_EQ(editor->currentGroup(), b);
    EXPECT_EQ(groupsList()->selectedRowIndexes(), std::vector<int>{2});
}

TEST_F(EditorDragAndDrop, DroppedFilesGoBetweenShortcutsInTheirOrder) {
    std::vector<QVFilePtr> files = filesNamed({"x", "y", "present"});
    openEditor({pinnedGroup(), groupNamed("A", files)});
    const QString one = folder.write("one");
    const QString two = folder.write("two");
    auto data = filesDrag({one, files[2]->path(), two});
    // The drop is at row 1. "one" goes in at 1. "present" is already in the group, so it is
    // skipped but moves the position on to 3. "two" then goes in at 3, which gives x, one, y, two,
    // present.
    drop(filesList(), *data, 1, Op::Above, nullptr);
    // The file already there is skipped, yet still takes its place in the count.
    EXPECT_EQ(storedPathsOfGroup(1),
              (QStringList{files[0]->path(), one, files[1]->path(), two, files[2]->path()}));
    EXPECT_EQ(filesList()->numberOfRows(), 5);
}

TEST_F(EditorDragAndDrop, AFileTheStoreHoldsIsReusedAndOneWithAnUnreadableNameIsLeftOut) {
    QVFilePtr elsewhere = shortcutTo(folder.write("elsewhere"));
    openEditor({pinnedGroup(), groupNamed("A"), groupNamed("B", {elsewhere})});
    QMimeData data;
    // The first entry has a %FF byte in its name and is left out. The second entry points at a
    // file that group B already holds.
    data.setData(PasteboardType::fileNames,
                 "file://" + QUrl::toPercentEncoding(folder.path(), "/") + "/bad%FFname\r\n" +
                     QUrl::fromLocalFile(elsewhere->path()).toEncoded() + "\r\n");
    drop(filesList(), data, 0, Op::Above, nullptr);
    ASSERT_EQ(editor->filesArray().size(), 1u);
    // The very shortcut from group B is reused, not a new one.
    EXPECT_EQ(editor->filesArray()[0], elsewhere);
}

TEST_F(EditorDragAndDrop, ABrowserLinkBecomesABookmarkFileNamedAfterItsTitle) {
    openEditor(groupsNamed({"A", "B"}));
    // In the title, "/", "*" and "?" each become "-" in the file name, and ":" is kept. The saved
    // urlName keeps the title unchanged.
    auto link = browserLinkDrag("https://example.com/a?b", "News: a/b*c?");
    drop(filesList(), *link, 0, Op::Above, nullptr);
    ASSERT_EQ(storedGroups()[1]->files().size(), 1u);
    const QString path = storedGroups()[1]->files()[0]->path();
    EXPECT_EQ(QFileInfo(path).fileName(), "News: a-b-c-.webloc");
    // The bookmark file is created inside one of the local item folders.
    EXPECT_TRUE(LocalFiles::itemFolderContaining(path).has_value());
    const std::optional<QVariant> stored = PropertyList::parseValue(readFile(path));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->toMap().value("URL").toString(), "https://example.com/a?b");
    EXPECT_EQ(stored->toMap().value("urlName").toString(), "News: a/b*c?");

    auto other = browserLinkDrag("https://example.org/", "Org");
    // Dropped on group 2, the link is added there, and the group shown in the editor gets nothing.
    drop(groupsList(), *other, 2, Op::On, nullptr);
    ASSERT_EQ(storedGroups()[2]->files().size(), 1u);
    EXPECT_EQ(QFileInfo(storedGroups()[2]->files()[0]->path()).fileName(), "Org.webloc");
    EXPECT_EQ(storedGroups()[2]->files()[0]->webLocation(), "https://example.org/");
    EXPECT_EQ(editor->filesArray().size(), 1u) << "the group being edited is unchanged";
}

TEST_F(EditorDragAndDrop, ADragFromTheBarOnlyAddsToOtherGroups) {
    std::vector<QVFilePtr> files = filesNamed({"a", "b"});
    QVFilePtr other = shortcutTo(folder.write("other"));
    openEditor({pinnedGroup(), groupNamed("A", files), groupNamed("B")});
    auto fromBar = filesDrag({other->path(), files[0]->path()});
    // Files dragged from the bar onto the shortcuts list count as a reorder, so the group does not
    // change.
    drop(filesList(), *fromBar, 0, Op::Above, &bar);
    EXPECT_EQ(storedPathsOfGroup(1), pathsOf(files)) << "treated as a reorder: nothing changes";
    // Dropped on group B, the same drag adds both files to B and removes nothing from A.
    drop(groupsList(), *fromBar, 2, Op::On, &bar);
    EXPECT_EQ(storedPathsOfGroup(2), (QStringList{other->path(), files[0]->path()}));
    EXPECT_EQ(storedPathsOfGroup(1), pathsOf(files)) << "nothing is taken from the group";
}

TEST_F(EditorDragAndDrop, ADropWithNothingUsableAddsNothing) {
    openEditor(groupsNamed({"A"}));
    const QStringList itemFoldersBefore =
        QDir(LocalFiles::folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The content is declared as web URLs with titles but cannot be parsed. The drop still reports
    // success, yet it adds no shortcut and creates no item folder.
    QMimeData broken;
    broken.setData(PasteboardType::webURLsWithTitles, "not a property list");
    EXPECT_TRUE(editor->acceptDrop(filesList(), {broken, nullptr}, 0, Op::Above));
    EXPECT_TRUE(storedGroups()[1]->files().empty());
    EXPECT_EQ(QDir(LocalFiles::folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              itemFoldersBefore);
}

// Through the list's own drop handling, as a drag from another program arrives.
TEST_F(EditorDragAndDrop, ADropInTheMiddleOfARowGoesToItsNearerEdge) {
    std::vector<QVFilePtr> files = filesNamed({"a", "b"});
    openEditor({pinnedGroup(), groupNamed("A", files)});
    const QString added = folder.write("added");
    auto data = filesDrag({added});
    const QRect second = filesList()->visualRect(filesList()->model()->index(1, 0));
    // The point is 4 pixels below the middle of row 1. That is nearer its bottom edge, so the new
    // file goes after row 1.
    const QPointF point(second.center().x(), second.top() + second.height() / 2 + 4);
    QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    // The enter event comes first, then the move event, whose acceptance the list needs before the
    // drop is delivered.
    QCoreApplication::sendEvent(filesList()->viewport(), &enter);
    QDragMoveEvent move(point.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(filesList()->viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent dropEvent(point, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(filesList()->viewport(), &dropEvent);
    EXPECT_TRUE(dropEvent.isAccepted());
    EXPECT_EQ(storedPathsOfGroup(1), (QStringList{files[0]->path(), files[1]->path(), added}));
}

} // namespace
