/*
 * Tests what the bookmarks bar does with clicks, keys, context menus, drags and its settings menu.
 * `FakeApplications` stands in for the shared application registry and records each launch and
 * activation. `ActingBar` subclasses the bar controller to count hides and panel runs, record
 * handed snippets, fix the screen height, and answer the alias panel. The `BarActions` fixture
 * drives a manual clock, sends the URL opener and the file revealer into lists, and writes
 * shortcut targets into a temporary folder. A test calls `showBar` first, which loads one group,
 * shows the bar and moves the clock past the ignore window; rows are then addressed with row 0 as
 * the group and files from row 1.
 */
#include "bar/QVBookmarksWindowController.h"
#include "library/QVColorFile.h"
#include "library/QVGroupManager.h"
#include "library/QVTextSnippetFile.h"
#include "platform/Alert.h"
#include "platform/Applications.h"
#include "platform/FileViewer.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "platform/Workspace.h"
#include "settings/WIUserDefaults.h"
#include "support/LibraryFixtures.h"
#include "support/ManualScheduler.h"
#include "support/NotificationServer.h"
#include "support/SnippetFolder.h"
#include "support/TestSupport.h"
#include "toolkit/MWTableCellView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMenu>
#include <QMimeData>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

using namespace TestSupport;

namespace {

// The desktop's applications as the test lays them out; records every launch.
class FakeApplications : public Applications {
public:
    // One recorded call to `launch`: the application file and the documents passed with it, in
    // order.
    struct Launch {
        QUrl application;
        std::vector<QUrl> documents;
    };
    // Looked up by exact URL; a location with no entry gets an empty `QUrl`, which the bar treats
    // as having no application.
    std::map<QUrl, QUrl> defaults;       // location -> its application
    std::vector<DesktopApplication> all; // what any location can be opened with
    QUrl fileManager = QUrl::fromLocalFile(QStringLiteral("/apps/org.files.desktop"));
    // Returned by each launch and passed to `activate` later; setting it to 0 makes `launch` fail
    // and hand back `failure` through `whyNot`.
    qint64 nextPid = 4242;
    QString failure; // why a launch fails while `nextPid` is 0
    std::vector<Launch> launches;
    std::vector<qint64> activated;

    // Becomes the shared instance for its lifetime and clears the slot on destruction, so each
    // fixture installs its own.
    FakeApplications() { Applications::setShared(this); }
    ~FakeApplications() override { Applications::setShared(nullptr); }

    QUrl applicationToOpen(const QUrl& url) const override {
        auto found = defaults.find(url);
        return found == defaults.end() ? QUrl() : found->second;
    }
    // Returns the whole `all` list for any location, which is enough for the Open With menu tests.
    std::vector<DesktopApplication> applicationsToOpen(const QUrl&) const override { return all; }
    bool isFileManager(const QUrl& application) const override {
        return application == fileManager;
    }
    qint64 launch(const QUrl& application, const std::vector<QUrl>& documents,
                  QString* whyNot) override {
        launches.push_back({application, documents});
        if (nextPid == 0 && whyNot)
            *whyNot = failure;
        return nextPid;
    }
    void activate(qint64 pid) override { activated.push_back(pid); }
};

class ActingBar : public QVBookmarksWindowController {
public:
    std::vector<std::vector<QVTextSnippetFilePtr>> handedSnippets;
    int hides = 0;
    int panels = 0;
    bool couldHideDuringPanel = true;
    std::optional<QUrl> panelAnswer;
    bool copySnippets = false; // hand them on to the copier
    bool realPanel = false;

    // Records every call; it passes the snippets on to the real handling only when `copySnippets`
    // is set, so most tests see the call without touching the clipboard.
    void handleTextSnippets(const std::vector<QVTextSnippetFilePtr>& snippets) override {
        handedSnippets.push_back(snippets);
        if (copySnippets)
            QVBookmarksWindowController::handleTextSnippets(snippets);
    }
    void windowWillHideAnimated(bool animated) override {
        ++hides;
        QVBookmarksWindowController::windowWillHideAnimated(animated);
    }

protected:
    // A fixed height, so the layout does not depend on the machine's screen.
    int visibleScreenHeight() const override { return 700; }
    // Records whether the bar could hide while the panel was up. The answer is `panelAnswer`,
    // where an empty optional acts as a cancel, unless `realPanel` asks for the real dialog.
    std::optional<QUrl> runAliasPanel() override {
        ++panels;
        couldHideDuringPanel = STDockableWindowController::canHide();
        return realPanel ? QVBookmarksWindowController::runAliasPanel() : panelAnswer;
    }
};

class BarActions : public testing::Test {
protected:
    // Starts the manual clock at 10 s and has the opener report success, so the default handling
    // succeeds unless a test replaces it.
    void SetUp() override {
        clock.advance(10);
        Workspace::setOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
        FileViewer::setRevealer([this](const QList<QUrl>& urls) { revealed.append(urls); });
    }
    // The click action lives in the standard defaults, which every test shares, so it goes back to
    // 0 here.
    void TearDown() override {
        bar.reset();
        Workspace::setOpener({});
        FileViewer::setRevealer({});
        defaults().setClickAction(0);
    }
    static WIUserDefaults& defaults() { return WIUserDefaults::standardUserDefaults(); }

    // The bar, shown, with one group of `files` (row 0 is the group).
    void showBar(std::vector<QVFilePtr> files) {
        // Replaces the shared manager's groups with this single group, builds the window, and
        // shows it without animation.
        group = groupNamed(QStringLiteral("Things"), std::move(files));
        QVGroupManager::sharedInstance().updateGroups({group});
        bar = std::make_unique<ActingBar>();
        bar->window();
        bar->actuallyShowWindow(false);
        // Past the quiet time of the group's opening at load.
        clock.advance(QVBookmarksWindowController::ignoreDoubleClickSeconds);
    }
    QVOutlineView& outline() { return *bar->outlineView(); }
    // Clicks the centre of the row, mapped from the outline's coordinates into its viewport,
    // because mouse events are delivered to the viewport.
    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(
            outline().viewport(), Qt::LeftButton, modifiers,
            outline().viewport()->mapFrom(&outline(), outline().rectOfRow(row).center()));
    }
    void pressReturn() { QTest::keyClick(&outline(), Qt::Key_Return); }

    // A shortcut to a newly written file of that name in the temporary folder.
    QVFilePtr document(const QString& name) { return shortcutTo(folder.write(name)); }
    // A shortcut to a `.desktop` file of type Application; `launchedNames` reports it as, for
    // example, "tool.desktop".
    QVFilePtr application(const QString& name) {
        return shortcutTo(folder.write(name + QStringLiteral(".desktop"),
                                       "[Desktop Entry]\nType=Application\nExec=true\n"));
    }
    // A symlink named "alias" pointing at `target.txt`; the shortcut must see it as an alias,
    // which the alias tests depend on.
    QVFilePtr alias() {
        QVFilePtr made =
            shortcutTo(folder.link(QStringLiteral("alias"), folder.write("target.txt")));
        EXPECT_TRUE(made->isAlias());
        return made;
    }
    // Writes the file, deletes it and refreshes the shortcut, so it is already in error before the
    // bar shows it.
    QVFilePtr broken() {
        QVFilePtr made = document(QStringLiteral("gone.txt"));
        QFile::remove(made->path());
        made->updateURL();
        EXPECT_TRUE(made->hasError());
        return made;
    }
    // A colour file at `red.color` set to opaque pure red; the drag test expects it to give
    // "#FF0000".
    QVFilePtr swatch() {
        auto made = std::make_shared<QVColorFile>();
        made->setUrl(QUrl::fromLocalFile(folder.write("red.color")));
        made->setColor(MWColor::rgb(1, 0, 0, 1));
        return made;
    }
    // A `.webloc` property list whose URL key holds `location`; the files are named "site 1",
    // "site 2" and so on for each test, and `extra` goes inside the dictionary after the URL.
    QVFilePtr webBookmark(const QString& location, const QByteArray& extra = {}) {
        return shortcutTo(
            folder.write(QStringLiteral("site %1.webloc").arg(++webCount),
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                         "<key>URL</key><string>" +
                             location.toUtf8() + "</string>" + extra + "</dict></plist>"));
    }
    // Who opened what: launches by application file name, then opened URLs.
    QStringList launchedNames() const {
        // For example, a launch of `editor.desktop` with `a.txt` reads "editor.desktop a.txt", and
        // an application started alone reads just its file name.
        QStringList names;
        for (const auto& launch : apps.launches) {
            QString name = launch.application.fileName();
            for (const QUrl& document : launch.documents)
                name += QStringLiteral(" ") + document.fileName();
            names.append(name);
        }
        return names;
    }

    ManualScheduler clock;
    FakeApplications apps;
    Folder folder;
    SnippetFolder snippets;
    QVGroupPtr group;
    std::unique_ptr<ActingBar> bar;
    QList<QUrl> opened;
    QList<QUrl> revealed;
    int webCount = 0;
};

// Shift alone and Ctrl alone only change the selection; Shift and Ctrl together, and Alt, still
// open.
TEST(BarSelection, OnlyPlainClicksOpen) {
    struct Case {
        const char* what;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"a plain click", Qt::NoModifier, true},
        {"Shift-click", Qt::ShiftModifier, false},
        {"Ctrl-click", Qt::ControlModifier, false},
        {"Shift and Ctrl together", Qt::ShiftModifier | Qt::ControlModifier, true},
        {"Alt-click", Qt::AltModifier, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVBookmarksWindowController::opensOnClick(c.modifiers), c.opens) << c.what;
}

// Shift-click on row 1 and Ctrl-click on row 3 select both without launching. Return then launches
// each document once, in row order, and hides the bar once.
TEST_F(BarActions, AClickOpensAtOnceWhileModifiedClicksAndArrowsOnlySelect) {
    showBar({document("a.txt"), document("b.txt"), document("c.txt")});
    const QUrl editor = QUrl::fromLocalFile(QStringLiteral("/apps/editor.desktop"));
    for (const QVFilePtr& file : group->files())
        apps.defaults[file->url()] = editor;

    click(1, Qt::ShiftModifier);
    click(3, Qt::ControlModifier);
    EXPECT_EQ(outline().selectedRows(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(apps.launches.empty());
    pressReturn();
    EXPECT_EQ(launchedNames(), (QStringList{"editor.desktop a.txt", "editor.desktop c.txt"}))
        << "Return opens the selection in row order, each document launched once with its file";
    EXPECT_EQ(bar->hides, 1);

    apps.launches.clear();
    bar->actuallyShowWindow(false);
    outline().setFocus();
    // With row 3 selected, Up moves to row 2 and Down back to row 3.
    QTest::keyClick(&outline(), Qt::Key_Up);
    EXPECT_EQ(outline().selectedRows(), std::vector<int>{2});
    QTest::keyClick(&outline(), Qt::Key_Down);
    EXPECT_EQ(outline().selectedRows(), std::vector<int>{3});
    EXPECT_TRUE(apps.launches.empty()) << "arrows move the selection without opening";

    // The selection is cleared so the plain click on row 2 opens that row alone.
    outline().clearSelection();
    click(2);
    EXPECT_EQ(launchedNames(), QStringList{"editor.desktop b.txt"});
}

TEST_F(BarActions, OnlyAPrimaryClickOnOneRowOpensIt) {
    showBar({document("a.txt"), document("b.txt")});
    const QUrl editor = QUrl::fromLocalFile(QStringLiteral("/apps/editor.desktop"));
    for (const QVFilePtr& file : group->files())
        apps.defaults[file->url()] = editor;
    QWidget* viewport = outline().viewport();
    auto at = [&](int row) {
        return viewport->mapFrom(&outline(), outline().rectOfRow(row).center());
    };

    // The press and release land on different rows, so they never form a click on one row.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(1));
    EXPECT_TRUE(apps.launches.empty()) << "a press alone, which may start a drag, opens nothing";
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(2));
    EXPECT_TRUE(apps.launches.empty()) << "released on another row: no click";

    std::vector<int> actedOn;
    // Starts at 99, so if the timer callback never runs inside the menu, the check below fails
    // instead of passing on a zero.
    size_t launchesDuringMenu = 99;
    std::vector<int> selectedDuringMenu;
    // Zero-delay timer runs inside the menu's own event loop: it records what the bar would act on
    // and what is selected, then closes the menu so `sendEvent` returns.
    QTimer::singleShot(0, [&] {
        actedOn = bar->tableViewSelectedOrClickedIndexes();
        launchesDuringMenu = apps.launches.size();
        selectedDuringMenu = outline().selectedRows();
        bar->contextMenu()->close();
    });
    const std::vector<int> selectedBefore = outline().selectedRows();
    // A context click as the window system gives it: the press, then the menu's event.
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at(2));
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at(2), viewport->mapToGlobal(at(2)));
    QApplication::sendEvent(viewport, &menuEvent);
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, at(2));
    EXPECT_EQ(launchesDuringMenu, 0u) << "a context click only shows the menu";
    EXPECT_EQ(actedOn, std::vector<int>{2}) << "the menu is the clicked row's";
    EXPECT_EQ(selectedDuringMenu, selectedBefore) << "and selects nothing";
    // The context click may have hidden the bar, so it is shown again before the middle-button and
    // left-button clicks.
    bar->actuallyShowWindow(false);
    QTest::mouseClick(viewport, Qt::MiddleButton, Qt::NoModifier, at(2));
    EXPECT_TRUE(apps.launches.empty());

    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at(2));
    EXPECT_EQ(launchedNames(), QStringList{"editor.desktop b.txt"});
}

// Each case makes one file the bar cannot open and clicks it; one notification must be added per
// case, and only the missing-file cases mark the shortcut broken.
TEST_F(BarActions, WhatCanNotBeOpenedIsToldToTheUser) {
    NotificationServer server;
    ASSERT_TRUE(server.running());
    struct Case {
        const char* what;
        std::function<QVFilePtr()> file;
        QString title;
        QString text;
        bool becomesBroken;
    };
    const std::vector<Case> cases = {
        {"a shortcut whose file has gone since",
         [&] {
             QVFilePtr gone = document("gone.txt");
             QFile::remove(gone->path());
             return gone;
         },
         "Unable to open “gone”", "This file has been deleted or moved.", true},
        {"a shortcut already broken", [&] { return broken(); }, "Unable to open “gone”",
         "This file has been deleted or moved.", true},
        {"an application that does not start",
         [&] {
             apps.nextPid = 0;
             apps.failure = QStringLiteral("Failed to execute child process “nothing”");
             return application("tool");
         },
         "Unable to open “tool”", "Failed to execute child process “nothing”", false},
        {"a folder nothing opens", [&] { return shortcutTo(folder.makeFolder("Projects")); },
         "Unable to open “Projects”", "No application could open it.", false},
        {"a web bookmark whose address is not one", [&] { return webBookmark("ht tp://bad url"); },
         "Unable to open “site 1”", "Its address is not a valid web address.", false},
    };
    // The opener fails for every URL, so a folder with no application falls through to the "No
    // application could open it." message.
    Workspace::setOpener([](const QUrl&) { return false; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count taken before each case lets the cases share one server and still check only
        // the notification that case added.
        const size_t before = server.shownSoFar().size();
        const QVFilePtr file = c.file();
        showBar({file});
        click(1);
        const std::vector<ShownNotification> shown = server.shownSoFar();
        ASSERT_EQ(shown.size(), before + 1);
        EXPECT_EQ(shown.back().title, c.title);
        EXPECT_EQ(shown.back().informativeText, c.text);
        EXPECT_EQ(file->hasError(), c.becomesBroken);
        if (c.becomesBroken) {
            QCoreApplication::processEvents();
            // Column 1 of the shortcut's row; its tooltip must already show the error text once
            // pending events are processed.
            MWTableCellView* cell = bar->outlineViewViewForItem({group, file}, 1);
            EXPECT_EQ(cell->textField()->toolTip(), c.text) << "the row says so at once";
        }
        // The application case sets `nextPid` to 0, so it is put back here for the cases that
        // follow.
        apps.nextPid = 4242;
    }
}

// Opening and closing the group starts the quiet time, so a click right after it opens nothing.
// Once the clock is past `ignoreDoubleClickSeconds`, the same click goes to the opener, since no
// application is registered.
TEST_F(BarActions, AClickRightAfterAGroupOpensOrClosesOpensNothing) {
    showBar({document("a.txt")});
    bar->toggleGroup(group);
    bar->toggleGroup(group);
    click(1);
    EXPECT_TRUE(opened.isEmpty());
    outline().clearSelection();
    clock.advance(QVBookmarksWindowController::ignoreDoubleClickSeconds);
    click(1);
    EXPECT_EQ(opened, QList<QUrl>{group->files()[0]->url()})
        << "without an application, the default handling";
}

// Every case Ctrl-selects all rows and presses Return. An alias stops the walk: first in the list,
// nothing else opens; last, the rows before it open first. Swatches and broken shortcuts do
// nothing and do not hide the bar. Click action 1 reveals the two files instead of launching them,
// and action 2 opens nothing but still hides the bar, hands on snippets, and asks about aliases.
TEST_F(BarActions, TheWalkStopsAtTheFirstAliasAndSkipsWhatCannotOpen) {
    struct Case {
        const char* what;
        std::function<std::vector<QVFilePtr>()> files;
        qint64 clickAction;
        QStringList launched;
        int revealedCount;
        int snippetCalls;
        int panels;
        int hides;
    };
    auto doc = [this] { return document(QStringLiteral("doc.txt")); };
    auto app = [this] { return application(QStringLiteral("tool")); };
    auto snip = [this] { return QVFilePtr(snippets.snippet(QStringLiteral("hello"))); };
    const std::vector<Case> cases = {
        {"alias first: only the panel",
         [&] {
             return std::vector{alias(), doc(), app()};
         },
         0,
         {},
         0,
         0,
         1,
         0},
        {"alias last: the others open first",
         [&] {
             return std::vector{doc(), app(), alias()};
         },
         0,
         {"editor.desktop doc.txt", "tool.desktop"},
         0,
         0,
         1,
         0},
        {"only swatches",
         [&] {
             return std::vector{swatch(), swatch()};
         },
         0,
         {},
         0,
         0,
         0,
         0},
        {"only broken shortcuts",
         [&] {
             return std::vector{broken(), broken()};
         },
         0,
         {},
         0,
         0,
         0,
         0},
        {"a snippet and a document",
         [&] {
             return std::vector{snip(), doc()};
         },
         0,
         {"editor.desktop doc.txt"},
         0,
         1,
         0,
         1},
        {"reveal: application and document",
         [&] {
             return std::vector{app(), doc()};
         },
         1,
         {},
         2,
         0,
         0,
         1},
        {"another action: nothing opens, the bar hides",
         [&] {
             return std::vector{app(), doc()};
         },
         2,
         {},
         0,
         0,
         0,
         1},
        {"another action still hands snippets and asks for aliases",
         [&] {
             return std::vector{snip(), alias()};
         },
         2,
         {},
         0,
         1,
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        apps.launches.clear();
        revealed.clear();
        const std::vector<QVFilePtr> files = c.files();
        // Only `doc.txt` gets the editor; the `.desktop` file is launched as itself.
        for (const QVFilePtr& file : files) {
            if (file->name() == u"doc.txt")
                apps.defaults[file->url()] = QUrl::fromLocalFile("/apps/editor.desktop");
        }
        defaults().setClickAction(c.clickAction);
        showBar(files);
        for (int row = 1; row <= int(files.size()); ++row)
            click(row, Qt::ControlModifier);
        ASSERT_EQ(outline().selectedRows().size(), files.size());
        pressReturn();
        EXPECT_EQ(launchedNames(), c.launched);
        EXPECT_EQ(revealed.size(), c.revealedCount);
        EXPECT_EQ(int(bar->handedSnippets.size()), c.snippetCalls);
        EXPECT_EQ(bar->panels, c.panels);
        EXPECT_EQ(bar->hides, c.hides);
        // The opener is never used here, because each file that opens does so through a launch.
        EXPECT_TRUE(opened.isEmpty());
    }
}

// Each case shows one shortcut and clicks it; local URLs given to the opener are compared by file
// name and web URLs by their full text.
TEST_F(BarActions, OpeningOneShortcutByKind) {
    const QUrl editor = QUrl::fromLocalFile(QStringLiteral("/apps/editor.desktop"));
    struct Case {
        const char* what;
        std::function<QVFilePtr()> file;
        std::function<void(const QVFilePtr&)> arrange;
        QStringList launched;
        QStringList opened; // what the default handling got
    };
    const std::vector<Case> cases = {
        {"a document with an application: launched once with it",
         [&] { return document("notes.txt"); },
         [&](const QVFilePtr& f) { apps.defaults[f->url()] = editor; },
         {"editor.desktop notes.txt"},
         {}},
        {"a document nothing opens: the default handling",
         [&] { return document("blob.xyz"); },
         [](const QVFilePtr&) {},
         {},
         {"blob.xyz"}},
        {"a folder: the file manager",
         [&] { return shortcutTo(folder.makeFolder("Projects")); },
         [&](const QVFilePtr& f) { apps.defaults[f->url()] = apps.fileManager; },
         {},
         {"Projects"}},
        {"a web bookmark: its location in the browser",
         [&] { return webBookmark("https://example.org/page"); },
         [&](const QVFilePtr& f) { apps.defaults[f->url()] = editor; },
         {},
         {"https://example.org/page"}},
        {"a web bookmark whose location is no URL opens nothing",
         [&] { return webBookmark("ht tp://bad url"); },
         [](const QVFilePtr&) {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        apps.launches.clear();
        opened.clear();
        const QVFilePtr file = c.file();
        c.arrange(file);
        showBar({file});
        click(1);
        EXPECT_EQ(launchedNames(), c.launched);
        QStringList openedNames;
        for (const QUrl& url : opened)
            openedNames.append(url.isLocalFile() ? url.fileName() : url.toString());
        EXPECT_EQ(openedNames, c.opened);
    }
}

// The launch returns pid 4242, which is activated 0.2 s later: nothing at 0.19 s, then once after
// another 0.01 s. A second launch that returns pid 0 is never activated, so the count stays at 1
// even a full second later.
TEST_F(BarActions, AnApplicationIsRaisedAFifthOfASecondAfterItStarted) {
    showBar({application("tool"), application("other")});
    click(1);
    ASSERT_EQ(launchedNames(), QStringList{"tool.desktop"});
    clock.advance(0.19);
    EXPECT_TRUE(apps.activated.empty());
    clock.advance(0.01);
    EXPECT_EQ(apps.activated, std::vector<qint64>{4242});

    apps.nextPid = 0; // started with nothing to tell it apart
    bar->actuallyShowWindow(false);
    click(2);
    clock.advance(1);
    EXPECT_EQ(apps.activated.size(), 1u);
}

// The first click runs the panel with no answer, which counts as a cancel. The bar cannot hide
// while the panel is up, can hide afterwards, and the shortcut stays an alias. Only the alias
// target is enabled in the panel, not its folder or another file. With the target as the answer, a
// second click points the shortcut at it, so it is no longer an alias.
TEST_F(BarActions, AnAliasPanelHoldsTheBarAndAnOkayPointsTheShortcutAtTheTarget) {
    QVFilePtr link = alias();
    const QUrl target = link->aliasDestinationURL();
    showBar({link});
    click(1);
    EXPECT_EQ(bar->panels, 1);
    EXPECT_FALSE(bar->couldHideDuringPanel);
    EXPECT_TRUE(bar->STDockableWindowController::canHide());
    EXPECT_EQ(bar->aliasDestinationURL(), target);
    EXPECT_TRUE(link->isAlias()) << "a cancelled panel changes nothing";

    EXPECT_TRUE(bar->panelShouldEnableURL(target));
    EXPECT_FALSE(bar->panelShouldEnableURL(QUrl::fromLocalFile(folder.path())));
    EXPECT_FALSE(bar->panelShouldEnableURL(QUrl::fromLocalFile(folder.write("other.txt"))));

    bar->panelAnswer = target;
    outline().clearSelection();
    click(1);
    EXPECT_EQ(link->url(), target);
    EXPECT_FALSE(link->isAlias());
}

// Uses the real file dialog. A zero-delay timer finds the modal dialog, waits until its filtered
// model lists the folder, allows 100 ms for late entries, collects the names shown, and accepts
// the dialog.
TEST_F(BarActions, TheAccessPanelOffersTheAliasTargetAlone) {
    QVFilePtr link = alias();
    const QUrl target = link->aliasDestinationURL();
    folder.write("sibling.txt");
    showBar({link});
    bar->realPanel = true;
    QStringList shown;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(panel, nullptr);
        title = panel->windowTitle();
        auto* proxy = panel->proxyModel();
        auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
        QModelIndex here;
        processEventsUntil([&] {
            here = proxy->mapFromSource(files->index(folder.path()));
            return here.isValid() && proxy->rowCount(here) > 0;
        });
        processEventsFor(100); // the rest of the folder's entries, if any were let through
        here = proxy->mapFromSource(files->index(folder.path()));
        for (int row = 0; row < proxy->rowCount(here); ++row)
            shown.append(proxy->index(row, 0, here).data().toString());
        static_cast<QDialog*>(panel)->accept(); // QFileDialog's own checks what was chosen
    });
    click(1);
    EXPECT_EQ(title, QVBookmarksWindowController::aliasPanelMessage);
    EXPECT_EQ(shown, QStringList{"target.txt"}) << "the alias and its sibling are not offered";
    EXPECT_FALSE(bar->couldHideDuringPanel);
    EXPECT_EQ(link->url(), target);
}

// Both settings are saved and turned off so the copy neither pastes nor notifies; `copySnippets`
// lets the real handling put the text on the clipboard, and the bar hides once.
TEST_F(BarActions, ASnippetIsCopiedAndTheBarHides) {
    const bool pastes = defaults().pasteDirectly();
    const bool notifies = defaults().showCopiedNotification();
    defaults().setPasteDirectly(false);
    defaults().setShowCopiedNotification(false);
    showBar({snippets.snippet("some text")});
    bar->copySnippets = true;
    click(1);
    EXPECT_EQ(QApplication::clipboard()->text(), "some text");
    EXPECT_EQ(bar->hides, 1);
    defaults().setPasteDirectly(pastes);
    defaults().setShowCopiedNotification(notifies);
}

// Menu items are looked up by their data tags. The stray "left over" item is added before
// `menuNeedsUpdate`, so `filled` shows whether the update rebuilt the Open With list: for a swatch
// it ends up empty.
TEST_F(BarActions, TheRowMenuHidesWhatTheShortcutCannotDo) {
    struct Case {
        const char* what;
        std::function<QVFilePtr()> file;
        bool openWithShown;
        bool revealShown;
        bool filled;
    };
    const std::vector<Case> cases = {
        {"a document", [&] { return document("a.txt"); }, true, true, true},
        {"a web bookmark", [&] { return webBookmark("https://example.org/"); }, false, true, true},
        {"a snippet", [&] { return QVFilePtr(snippets.snippet("x")); }, false, true, true},
        {"a swatch", [&] { return swatch(); }, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showBar({c.file()});
        EXPECT_EQ(outline().menuForEvent(outline().rectOfRow(0).center()), nullptr)
            << "group rows have no menu";
        // A point 5 pixels below the last row is on no row, so no menu is given.
        EXPECT_EQ(outline().menuForEvent(QPoint(5, outline().bottomOfLastRow() + 5)), nullptr);
        ASSERT_EQ(outline().menuForEvent(outline().rectOfRow(1).center()), bar->contextMenu());
        bar->openWithMenu()->addAction(QStringLiteral("left over"));
        bar->menuNeedsUpdate();
        std::map<int, bool> shown;
        for (QAction* item : bar->contextMenu()->actions())
            if (item->data().isValid())
                shown[item->data().toInt()] = item->isVisible();
        EXPECT_EQ(shown[1000], c.openWithShown);
        EXPECT_EQ(shown[1001], c.revealShown);
        EXPECT_EQ(bar->openWithMenu()->actions().isEmpty(), !c.filled);
        // Closing the menu after each case keeps the next `showBar` from starting with it still
        // open.
        outline().menuDidClose();
    }
}

// With no applications, the menu holds one disabled "<None>" item. With three, they are sorted by
// name regardless of case, carry their path as a tooltip, and have a 16×16 icon made from the
// 64×64 pixmap. Choosing one launches it with the file and leaves the bar open.
TEST_F(BarActions, OpenWithListsTheApplicationsByNameAndOpensWithTheChosenOne) {
    QVFilePtr file = document("a.txt");
    showBar({file});
    QMenu menu;
    bar->openWithMenuForItem(file, &menu);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("<None>"));
    EXPECT_FALSE(menu.actions()[0]->isEnabled());

    QPixmap square(64, 64);
    square.fill(Qt::red);
    for (const auto& [path, name] : std::vector<std::pair<QString, QString>>{
             {"/usr/share/applications/zed.desktop", "Zed"},
             {"/opt/Beta.desktop", "beta"},
             {"/usr/share/applications/alpha.desktop", "Alpha"}})
        apps.all.push_back({QUrl::fromLocalFile(path), name, QIcon(square)});
    bar->openWithMenuForItem(file, &menu);
    QStringList titles;
    for (QAction* item : menu.actions())
        titles.append(item->text());
    EXPECT_EQ(titles, (QStringList{"Alpha", "beta", "Zed"}));
    QAction* beta = menu.actions()[1];
    EXPECT_EQ(beta->toolTip(), QStringLiteral("/opt/Beta.desktop"));
    EXPECT_EQ(beta->icon().availableSizes(), QList<QSize>{QSize(16, 16)});

    beta->trigger();
    EXPECT_EQ(launchedNames(), QStringList{"Beta.desktop a.txt"});
    EXPECT_EQ(bar->hides, 0) << "the bar stays open";
}

TEST_F(BarActions, DraggingOutWritesEachKindInItsTypes) {
    // A carriage return, which joins the entries of the plain-text string in the expected values.
    const QString cr(QChar(0x0D));
    const QByteArray named = "<key>urlName</key><string>Example</string>";
    struct Case {
        const char* what;
        std::function<std::vector<QVFilePtr>()> files;
        bool drags;
        QStringList webURLs;
        QString plainText;
        QStringList filePaths; // file names of the uri-list
    };
    // An item list holding only the group row writes nothing and returns false. Otherwise, web
    // addresses go to the web types, the string lists addresses and paths in row order, and files
    // go to the URI list, except that a snippet's text replaces the string.
    const std::vector<Case> cases = {
        {"group rows carry nothing", [] { return std::vector<QVFilePtr>{}; }, false, {}, {}, {}},
        {"a web bookmark that does not parse goes as its file",
         [&] { return std::vector{shortcutTo(folder.write("bad.webloc", "not a property list"))}; },
         true,
         {},
         folder.file("bad.webloc"),
         {"bad.webloc"}},
        {"a web bookmark",
         [&] { return std::vector{webBookmark("https://a.org/", named)}; },
         true,
         {"https://a.org/"},
         "https://a.org/",
         {}},
        {"two bookmarks join by carriage return",
         [&] {
             return std::vector{webBookmark("https://a.org/", named),
                                webBookmark("https://b.org/", named)};
         },
         true,
         {"https://a.org/", "https://b.org/"},
         "https://a.org/" + cr + "https://b.org/",
         {}},
        {"a bookmark and a snippet: the snippet's text is the string",
         [&] {
             return std::vector<QVFilePtr>{webBookmark("https://a.org/", named),
                                           snippets.snippet("hello")};
         },
         true,
         {"https://a.org/"},
         "hello",
         {"snippet 1.txt"}},
        {"documents: paths as the string",
         [&] {
             return std::vector{document("a.txt"), document("b.txt")};
         },
         true,
         {},
         folder.file("a.txt") + cr + folder.file("b.txt"),
         {"a.txt", "b.txt"}},
        {"a bookmark with a document: the address and the path, in row order",
         [&] {
             return std::vector{webBookmark("https://a.org/", named), document("a.txt")};
         },
         true,
         {"https://a.org/"},
         "https://a.org/" + cr + folder.file("a.txt"),
         {"a.txt"}},
        {"a swatch gives its colour",
         [&] { return std::vector{swatch()}; },
         true,
         {},
         "#FF0000",
         {"red.color"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each item list starts with the group row, so the first case passes only that row.
        std::vector<QVOutlineItem> items{{group, {}}};
        for (const QVFilePtr& file : c.files())
            items.push_back({group, file});
        QMimeData data;
        // A stale format is put in first; a successful write must clear it before writing its own.
        data.setData("stale/type", "x");
        ASSERT_EQ(QVBookmarksWindowController::writeItemsToPasteboard(items, data), c.drags);
        if (!c.drags)
            continue;
        EXPECT_FALSE(data.hasFormat("stale/type"));
        EXPECT_EQ(QString::fromUtf8(data.data("text/plain;charset=utf-8")), c.plainText);
        EXPECT_EQ(data.data("text/plain"), data.data("text/plain;charset=utf-8"));
        QStringList fileNames;
        for (const QUrl& url : data.urls())
            fileNames.append(url.fileName());
        EXPECT_EQ(fileNames, c.filePaths);
        if (c.webURLs.isEmpty()) {
            EXPECT_FALSE(data.hasFormat("application/x-quiverlane-web-urls-with-titles"));
            continue;
        }
        // The titled-URL data is a property list of two parallel lists: the addresses, and one
        // title for each, taken from the bookmark's urlName key.
        const std::optional<QVariant> withTitles =
            PropertyList::parseValue(data.data("application/x-quiverlane-web-urls-with-titles"));
        ASSERT_TRUE(withTitles);
        const QVariantList lists = withTitles->toList();
        ASSERT_EQ(lists.size(), 2);
        EXPECT_EQ(lists[0].toStringList(), c.webURLs);
        EXPECT_EQ(lists[1].toStringList(), QStringList(c.webURLs.size(), "Example"));
        EXPECT_EQ(
            PropertyList::parseValue(data.data("application/x-quiverlane-urls"))->toStringList(),
            c.webURLs);
        EXPECT_EQ(data.data("application/x-quiverlane-public-url"), c.webURLs[0].toUtf8());
        EXPECT_EQ(data.data("application/x-quiverlane-public-url-name"), "Example");
        // The first six formats must appear in this order, web formats ahead of plain text.
        const QStringList order = data.formats();
        EXPECT_EQ(order.mid(0, 6),
                  (QStringList{"application/x-quiverlane-web-urls-with-titles",
                               "application/x-quiverlane-urls", "text/plain",
                               "text/plain;charset=utf-8", "application/x-quiverlane-public-url",
                               "application/x-quiverlane-public-url-name"}));
    }
}

// The settings menu holds its three commands by title. Edit and Settings post their two
// notifications in order. Support and More Apps open their fixed pages. Rating and checking for
// updates each keep the bar from hiding for exactly 0.5 s, and the update check asks through an
// alert that mentions a package manager.
TEST_F(BarActions, TheSettingsMenuCommands) {
    showBar({document("a.txt")});
    QStringList titles;
    for (QAction* item : bar->settingsMenu()->actions())
        titles.append(item->text());
    for (const char* title : {"More Apps...", "Send Feedback", "Quit Quiverlane"})
        EXPECT_TRUE(titles.contains(title)) << title;
    EXPECT_EQ(bar->joinMailingListItem()->text(), "More Apps...");
    EXPECT_EQ(bar->rateAppItem()->text(), "Send Feedback");

    QStringList posted;
    QObject context;
    for (const char* name : {"Notification.openEdit", "Notification.openPreferences"})
        NotificationCenter::defaultCenter().addObserver(
            &context, name, [&posted](const Notification& note) { posted.append(note.name); });
    bar->openEdit();
    bar->openSettings();
    EXPECT_EQ(posted, (QStringList{"Notification.openEdit", "Notification.openPreferences"}));

    bar->openCustomerSupport();
    bar->joinMailingListItem()->trigger();
    EXPECT_EQ(opened, (QList<QUrl>{QVBookmarksWindowController::supportPage,
                                   QVBookmarksWindowController::moreAppsPage}));

    // Checks that hiding is blocked right after the command and at 0.49 s, and allowed again once
    // the clock reaches 0.5 s.
    auto holdsTheBarHalfASecond = [this](const std::function<void()>& command) {
        command();
        EXPECT_FALSE(bar->STDockableWindowController::canHide());
        clock.advance(0.49);
        EXPECT_FALSE(bar->STDockableWindowController::canHide());
        clock.advance(0.01);
        EXPECT_TRUE(bar->STDockableWindowController::canHide());
    };
    holdsTheBarHalfASecond([this] { bar->rateAppItem()->trigger(); });
    EXPECT_EQ(opened.back(), QVBookmarksWindowController::feedbackPage);
    QString asked;
    Alert::setResponder([&asked](const AlertRequest& request) {
        asked = request.messageText;
        return 0;
    });
    holdsTheBarHalfASecond([this] { bar->checkForUpdates(); });
    Alert::setResponder({});
    EXPECT_TRUE(asked.contains("package manager"));
}

} // namespace
