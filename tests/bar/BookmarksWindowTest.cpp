/*
 * Tests how the bookmarks bar window sizes itself from its longest name and the screen height,
 * which cell each kind of shortcut gets, how its arrows scroll, and how hover, keys, appearance
 * and row fills behave. TestBar overrides the screen height and the two popup factories, so each
 * popup is a FakePopup that records into a PopupLog it shares with the bar. BarContents stores the
 * groups after an empty pinned group and builds the bar over them, and showBar shows it and runs
 * the next turn. ManualScheduler moves time only when a test advances it, so hover delays, arrow
 * stepping and double-click windows are checked at exact times.
 */
#include "bar/BarRowLayout.h"
#include "bar/QVBookmarksWindowController.h"
#include "library/QVColorFile.h"
#include "library/QVGroupManager.h"
#include "library/QVTextSnippetFile.h"
#include "platform/Appearance.h"
#include "platform/NotificationCenter.h"
#include "settings/WIUserDefaults.h"
#include "support/LibraryFixtures.h"
#include "support/ManualScheduler.h"
#include "support/TestSupport.h"
#include "toolkit/MWNoScrollView.h"
#include "toolkit/MWTableCellView.h"
#include "toolkit/MWView.h"
#include "toolkit/MWWindowHelpers.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// The shared group store that makeBar fills and the bar reads.
QVGroupManager& store() {
    return QVGroupManager::sharedInstance();
}

// makeBar puts one of these, empty, in front of every test's groups; an empty pinned group gets no
// row, so the tests' own groups start at row 0.
QVGroupPtr pinnedGroup(std::vector<QVFilePtr> files = {}) {
    QVGroupPtr group = groupNamed(QStringLiteral("Pinned"), std::move(files));
    group->setPinned(true);
    return group;
}

// What the popups the bar opened went through.
struct PopupLog {
    QStringList opened;
    int cancels = 0;
    int hides = 0;
    int shows = 0;
};

// Counts cancel, show and hide, and also really shows or hides its window, so the tests can check
// its geometry.
class FakePopup : public QVPopupWindowController {
public:
    std::shared_ptr<PopupLog> log;
    void cancel() override { ++log->cancels; }
    void actuallyShowWindow(bool) override {
        ++log->shows;
        window()->show();
    }
    void actuallyHideWindow(bool) override {
        ++log->hides;
        window()->hide();
    }

protected:
    // A frameless tool window of fixed size, so the positions checked against it do not depend on
    // any real popup's contents.
    QWidget* loadWindow() override {
        auto* popup = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        popup->resize(120, 80);
        return popup;
    }
};

// The bar on a screen of a chosen height, with stand-ins for the popups.
class TestBar : public QVBookmarksWindowController {
public:
    int screenHeight = 700;
    // Made together with the bar and handed to every popup the bar opens.
    std::shared_ptr<PopupLog> popups = std::make_shared<PopupLog>();

protected:
    int visibleScreenHeight() const override { return screenHeight; }
    // Records "folder " and the root path; the hover test compares this entry.
    std::unique_ptr<QVPopupWindowController> makeFolderPopup(const QString& rootPath) override {
        return make(QStringLiteral("folder ") + rootPath);
    }
    std::unique_ptr<QVPopupWindowController>
    makeColorExportPopup(const std::shared_ptr<QVColorFile>& colorFile) override {
        return make(QStringLiteral("colour ") + colorFile->tooltip());
    }

private:
    // Logs the description, builds a FakePopup through controller<>, and points it at the bar's
    // shared log.
    std::unique_ptr<QVPopupWindowController> make(const QString& what) {
        popups->opened.append(what);
        auto popup = MWWindowController::controller<FakePopup>();
        popup->log = popups;
        return popup;
    }
};

class BarContents : public testing::Test {
protected:
    void SetUp() override {
        clock.advance(10); // far from any earlier icon click
    }
    // The bar goes first, then the extensions setting is turned off again, because it lives in the
    // shared user defaults and tests here turn it on.
    void TearDown() override {
        bar.reset();
        WIUserDefaults::standardUserDefaults().setShowExtensions(false);
    }

    // The store holds `groups` (after an empty pinned group) and the bar is made over it.
    void makeBar(std::vector<QVGroupPtr> groups, int screenHeight = 700) {
        groups.insert(groups.begin(), pinnedGroup());
        store().updateGroups(groups);
        bar = std::make_unique<TestBar>();
        bar->screenHeight = screenHeight;
        // Loads the window without showing it; tests that need it shown call showBar.
        bar->window();
    }
    void showBar() {
        bar->actuallyShowWindow(false);
        // Runs the turn after showing, so anything the bar scheduled on showing has finished.
        clock.advance(0);
    }
    QVFilePtr file(const QString& name) { return shortcutTo(folder.write(name)); }
    // Shortcuts named "file 0", "file 1" and so on, without extensions.
    std::vector<QVFilePtr> files(int count) {
        std::vector<QVFilePtr> made;
        for (int i = 0; i < count; ++i)
            made.push_back(file(QStringLiteral("file %1").arg(i)));
        return made;
    }
    QVOutlineView& outline() { return *bar->outlineView(); }
    QRect barFrame() { return bar->window()->geometry(); }

    // The pointer comes to rest over the row and moves there once.
    void movePointerOverRow(int row) {
        const QRect rect = outline().rectOfRow(row);
        const QPoint local = rect.center();
        QCursor::setPos(outline().mapToGlobal(local));
        QWidget* viewport = outline().viewport();
        const QPointF inViewport = viewport->mapFrom(&outline(), local);
        QMouseEvent move(QEvent::MouseMove, inViewport, viewport->mapToGlobal(inViewport),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }

    ManualScheduler clock;
    Folder folder;
    std::unique_ptr<TestBar> bar;
};

TEST(BarSizing, TheLongestNameIsCountedInCharactersAndTheFirstWins) {
    Folder folder;
    auto named = [&folder](const char* name) { return shortcutTo(folder.write(name)); };
    struct Case {
        const char* what;
        std::vector<QVGroupPtr> groups;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"no groups", {}, ""},
        {"a shortcut longer than its group", {groupNamed("Ab", {named("abc")})}, "abc"},
        {"the group met first of two as long", {groupNamed("Work", {named("abcd")})}, "Work"},
        {"a later group's shortcut before a later group",
         {groupNamed("A", {named("wxyz")}), groupNamed("Home", {named("qrst")})},
         "wxyz"},
        {"characters, not width", {groupNamed("WWW", {named("iiii")})}, "iiii"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVBookmarksWindowController::longestName(c.groups), c.expected) << c.what;
}

TEST(BarSizing, WidthAndHeightLimits) {
    // Width is the name width rounded up plus 70, capped at 350: 100.2 gives 101 + 70 = 171, and
    // 281 would give 351, so it gives 350. widthForNameWidth has no floor of its own; 0 gives 70.
    const std::vector<std::pair<double, int>> widths = {{0, 70},    {100, 170}, {100.2, 171},
                                                        {280, 350}, {281, 350}, {1000, 350}};
    for (const auto& [nameWidth, expected] : widths)
        EXPECT_EQ(QVBookmarksWindowController::widthForNameWidth(nameWidth), expected) << nameWidth;
    // The single-precision 0.9 is a hair below 0.9: whole tenths round down one more.
    const std::vector<std::pair<int, int>> limits = {
        {800, 719}, {1000, 899}, {600, 539}, {777, 699}, {10, 8}, {1, 500}, {0, 500}};
    for (const auto& [screen, expected] : limits)
        EXPECT_EQ(QVBookmarksWindowController::heightLimit(screen), expected) << screen;
}

TEST_F(BarContents, ShortNamesGiveTheNarrowestBarAndTheHeightFollowsTheRows) {
    QVGroupPtr group = groupNamed("A", {file("b"), file("c")});
    makeBar({group});
    showBar();
    // Two one-letter names give the narrowest bar, 150.
    EXPECT_EQ(barFrame().width(), 150);
    EXPECT_EQ(outline().numberOfRows(), 3);
    const int expanded = barFrame().height();
    // The height is the bottom of the last row plus 10.
    EXPECT_EQ(expanded, outline().bottomOfLastRow() + 10);

    // Collapsing leaves only the group's row; the height shrinks to that row plus the same 10, and
    // expanding gives back the earlier height.
    bar->toggleGroup(group);
    EXPECT_EQ(outline().numberOfRows(), 1);
    EXPECT_EQ(barFrame().height(), outline().rectOfRow(0).height() + 10);
    EXPECT_LT(barFrame().height(), expanded);
    EXPECT_EQ(barFrame().width(), 150) << "collapsing keeps the width";
    bar->toggleGroup(group);
    EXPECT_EQ(barFrame().height(), expanded);
}

TEST_F(BarContents, ALongNameCapsTheWidthAndTheWidthComesFromTheLongestName) {
    makeBar({groupNamed("G", {file(QString(80, u'x'))})});
    // Eighty characters reach the 350 cap.
    EXPECT_EQ(barFrame().width(), 350);
    makeBar({groupNamed("G", {file("abcdefghijklmnopqrstuvwxyzabcdefghij")})});
    const double measured = mw_stringWidthWithFont("abcdefghijklmnopqrstuvwxyzabcdefghij",
                                                   QVBookmarksWindowController::nameFont());
    // Below the cap the width is the name's measured width in nameFont, rounded up, plus 70, and
    // never under 150.
    EXPECT_EQ(barFrame().width(), std::max(150, int(std::ceil(measured)) + 70));
}

TEST_F(BarContents, ContentsTallerThanTheScreenLimitScrollWithArrows) {
    QVGroupPtr group = groupNamed("Many", files(30));
    makeBar({group}, 300);
    showBar();
    // 269 is heightLimit(300): 300 times the single-precision 0.9 falls just under 270 and rounds
    // down.
    EXPECT_EQ(barFrame().height(), 269);
    EXPECT_TRUE(bar->scrollView()->scrollingEnabled());
    // The two arrows are child windows at the bar's top and bottom edges, as wide as the bar.
    ASSERT_EQ(bar->childWindows().size(), 2u);
    EXPECT_EQ(bar->upArrowWindow()->windowOpacity(), 0) << "at the top there is nothing above";
    EXPECT_EQ(bar->downArrowWindow()->windowOpacity(), 1);
    EXPECT_EQ(bar->upArrowWindow()->geometry().top(), barFrame().top());
    EXPECT_EQ(bar->downArrowWindow()->geometry().bottom(), barFrame().bottom());
    EXPECT_EQ(bar->downArrowWindow()->width(), barFrame().width());

    // Once the group collapses everything fits, so scrolling stops, the arrows are detached and
    // the down arrow is hidden.
    bar->toggleGroup(group);
    EXPECT_FALSE(bar->scrollView()->scrollingEnabled());
    EXPECT_TRUE(bar->childWindows().empty());
    EXPECT_FALSE(bar->downArrowWindow()->isVisible());
}

TEST_F(BarContents, RestingOnAnArrowScrollsTwentyPointsEveryTenthOfASecond) {
    makeBar({groupNamed("Many", files(30))}, 300);
    showBar();
    QScrollBar* scroll = bar->scrollView()->verticalScrollBar();
    const QPoint overDownArrow = bar->downArrowWindow()->geometry().center();
    bar->mouseMoved(overDownArrow);
    // Resting on the down arrow scrolls one 20-point step at once, then another every 0.1 s: 0.1 s
    // later 40, 0.2 s more 80.
    EXPECT_EQ(scroll->value(), 20) << "the first step is at once";
    clock.advance(0.1);
    EXPECT_EQ(scroll->value(), 40);
    clock.advance(0.2);
    EXPECT_EQ(scroll->value(), 80);
    EXPECT_EQ(bar->upArrowWindow()->windowOpacity(), 1);

    // A move into the body of the bar ends the stepping, and the further half second shows no step
    // was left running.
    bar->mouseMoved(barFrame().center());
    EXPECT_FALSE(bar->isAutoScrolling());
    clock.advance(0.5);
    EXPECT_EQ(scroll->value(), 80) << "leaving the arrow stops";

    bar->mouseMoved(bar->upArrowWindow()->geometry().center());
    // From 80 the up arrow steps at once to 60, then 40, 20 and 0 over 0.3 s, and at the top it is
    // transparent again.
    clock.advance(0.3);
    EXPECT_EQ(scroll->value(), 0);
    EXPECT_EQ(bar->upArrowWindow()->windowOpacity(), 0);

    // Scrolling any other way stops the arrows' stepping.
    bar->mouseMoved(overDownArrow);
    // Moving the scroll bar directly also stops the stepping; at the maximum nothing is below, so
    // the down arrow is transparent.
    scroll->setValue(scroll->maximum());
    EXPECT_FALSE(bar->isAutoScrolling());
    EXPECT_EQ(bar->downArrowWindow()->windowOpacity(), 0) << "at the bottom nothing is below";
}

TEST_F(BarContents, AnEmptyLibraryShowsNoBarAndTheIconOffersTheSettingsMenu) {
    // The store holds only the empty pinned group, which has no row.
    makeBar({});
    MTStatusItem item([] { return false; });
    bar->setStatusItem(&item);
    EXPECT_EQ(item.contextMenu(), bar->settingsMenu());
    QStringList titles;
    for (QAction* action : bar->settingsMenu()->actions())
        titles.append(action->text());
    EXPECT_TRUE(titles.contains("Float the Bar"));
    EXPECT_TRUE(titles.contains("Quit Quiverlane"));

    // With nothing to show, a click on the icon leaves the bar hidden.
    bar->menuIconWasClicked();
    EXPECT_FALSE(bar->window()->isVisible());

    // An empty group of the user's own is still something to show.
    store().addGroup(groupNamed("Empty"));
    store().save();
    bar->menuIconWasClicked();
    EXPECT_TRUE(bar->window()->isVisible());
    // The bar now shows one row, the new empty group.
    EXPECT_EQ(outline().numberOfRows(), 1);
    // The menu is closed and the status item detached before the item on the stack is destroyed.
    bar->settingsMenu()->hide();
    bar->setStatusItem(nullptr);
}

TEST_F(BarContents, ShortcutRowsTitlesToolTipsAndCells) {
    const QString note = folder.write("notes.txt");
    QVFilePtr plain = shortcutTo(note);
    QVFilePtr named = shortcutTo(folder.write("report.pdf"));
    named->setDisplayName("My Report");
    QVFilePtr gone = shortcutTo(folder.write("gone.txt"));
    QFile::remove(gone->path());
    gone->updateURL();
    QVFilePtr alias = shortcutTo(folder.link("alias", note));
    // A web bookmark file whose tooltip is the URL it holds.
    QVFilePtr web = shortcutTo(folder.write(
        "site.webloc", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                       "<key>URL</key><string>https://example.org/</string></dict></plist>"));
    auto snippet = std::make_shared<QVTextSnippetFile>();
    // The snippet's tooltip is its first line that is not blank, "Hello there", after an empty
    // line and a line of spaces.
    snippet->setUrl(QUrl::fromLocalFile(folder.write("snippet.txt", "\n  \nHello there\nmore")));
    auto swatch = std::make_shared<QVColorFile>();
    swatch->setColor(MWColor::rgb(1, 0, 0, 1));
    QVFilePtr directory = shortcutTo(folder.makeFolder("Projects.d"));
    ASSERT_TRUE(gone->hasError());
    ASSERT_TRUE(alias->isAlias());
    ASSERT_TRUE(web->isWebLoc());

    struct Case {
        const char* what;
        QVFilePtr file;
        QString title;
        QString titleWithExtensions;
        QString toolTip;
        QString identifier;
    };
    // Titles drop the extension only while extensions are hidden; a web bookmark shows "site"
    // either way, and "Projects.d" keeps its suffix. A swatch has no title and its hex colour as
    // tooltip; swatches and folders get FolderCell and everything else MainColumn.
    const std::vector<Case> cases = {
        {"plain", plain, "notes", "notes.txt", note, "MainColumn"},
        {"display name", named, "My Report", "My Report", named->path(), "MainColumn"},
        {"deleted", gone, "gone", "gone.txt", "This file has been deleted or moved.", "MainColumn"},
        {"alias", alias, "notes", "notes.txt",
         "Click to allow Quiverlane access to the location the alias points to.", "MainColumn"},
        {"web bookmark", web, "site", "site", "https://example.org/", "MainColumn"},
        {"snippet", snippet, "snippet", "snippet.txt", "Hello there", "MainColumn"},
        {"swatch", swatch, "", "", "#FF0000", "FolderCell"},
        {"folder", directory, "Projects.d", "Projects.d", directory->path(), "FolderCell"},
    };
    std::vector<QVFilePtr> all;
    for (const Case& c : cases)
        all.push_back(c.file);
    QVGroupPtr group = groupNamed("G", all);
    makeBar({group});
    WIUserDefaults& settings = WIUserDefaults::standardUserDefaults();
    for (bool extensions : {false, true}) {
        settings.setShowExtensions(extensions);
        for (const Case& c : cases) {
            // The same row number is passed for every shortcut; the title, tooltip and identifier
            // come from the shortcut itself.
            MWTableCellView* cell = bar->outlineViewViewForItem({group, c.file}, 1);
            EXPECT_EQ(cell->textField()->text(), extensions ? c.titleWithExtensions : c.title)
                << c.what;
            EXPECT_EQ(cell->textField()->toolTip(), c.toolTip) << c.what;
            EXPECT_EQ(cell->identifier(), c.identifier) << c.what;
        }
    }
}

// The same picture up to rounding: a premultiplied round trip rounds differently
// with the processor's instruction set.
bool lookAlike(const QImage& shown, const QImage& expected) {
    const QImage a = shown.convertToFormat(QImage::Format_ARGB32);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32);
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                std::abs(qBlue(p) - qBlue(q)) > 2 || std::abs(qAlpha(p) - qAlpha(q)) > 2)
                return false;
        }
    }
    return true;
}

TEST_F(BarContents, GroupCellsNarrowTheirNameAndShowWhetherTheyAreOpen) {
    // Sixty wide letters are far too wide for the bar, so this group's name has to be narrowed to
    // fit.
    const QString longName(60, u'W');
    QVGroupPtr pinned = pinnedGroup({file("a")});
    QVGroupPtr second = groupNamed(longName);
    second->setIsExpanded(false);
    store().updateGroups({pinned, second});
    bar = std::make_unique<TestBar>();
    bar->window();
    showBar();

    auto* first =
        static_cast<MWColorWellTableCellView*>(bar->outlineViewViewForItem({pinned, {}}, 0));
    EXPECT_FALSE(first->imageView()->isHidden()) << "the pinned group shows its image";
    EXPECT_TRUE(first->colorWell()->isHidden());
    const QLabel* text = first->textField();
    // The pinned group's label is exactly as wide as "Pinned", and the disclosure image follows
    // it, 2 points back from the label's end.
    EXPECT_EQ(text->width(), int(std::ceil(mw_stringWidthWithFont("Pinned", text->font()))));
    EXPECT_EQ(first->expandoImageView()->x(), text->width() + text->x() - 2);
    EXPECT_TRUE(lookAlike(first->expandoImageView()->pixmap().toImage(),
                          QImage(":/images/icon-expanded.png")));

    const int scrollWidth = bar->scrollView()->width();
    auto* atTop =
        static_cast<MWColorWellTableCellView*>(bar->outlineViewViewForItem({second, {}}, 0));
    // At row 0 the long name stops where the settings button begins; at row 2 it stops 15 points
    // from the right edge.
    EXPECT_EQ(atTop->textField()->width(),
              scrollWidth - atTop->textField()->x() - bar->settingsButton()->width());
    auto* lower =
        static_cast<MWColorWellTableCellView*>(bar->outlineViewViewForItem({second, {}}, 2));
    EXPECT_EQ(lower->textField()->width(), scrollWidth - lower->textField()->x() - 15);
    EXPECT_TRUE(lower->imageView()->isHidden());
    EXPECT_FALSE(lower->colorWell()->isHidden());
    // The second group was stored collapsed, so it shows the collapsed image, while the pinned
    // group shows the expanded one.
    EXPECT_TRUE(lookAlike(lower->expandoImageView()->pixmap().toImage(),
                          QImage(":/images/icon-collapsed.png")));
}

// Counts the paints a widget and its children receive.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Watches the widget and every child it has at this moment; widgets added later are not
    // counted.
    void watch(QWidget* widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>())
            child->installEventFilter(this);
    }

protected:
    // Returns false, so every event, paints included, still reaches its widget.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Whether some opaque pixel of `area` has the colour, up to rounding.
bool showsColour(const QImage& image, const QRect& area, const QColor& colour) {
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = pixels.pixel(x, y);
            if (qAlpha(p) == 255 && std::abs(qRed(p) - colour.red()) <= 2 &&
                std::abs(qGreen(p) - colour.green()) <= 2 &&
                std::abs(qBlue(p) - colour.blue()) <= 2)
                return true;
        }
    }
    return false;
}

TEST_F(BarContents, RowsPaintTheirNamesWhiteWhenSelectedWithoutTheCellWidgets) {
    QVFilePtr chosen = file("chosen");
    QVFilePtr other = file("other");
    QVGroupPtr group = groupNamed("G", {chosen, other});
    makeBar({group});
    bool dark = false;
    bar->setDarkModeSource([&dark] { return dark; });
    showBar();
    const int chosenRow = outline().rowForItem({group, chosen});
    const int otherRow = outline().rowForItem({group, other});
    outline().selectRow(chosenRow);
    // The shared cells as a caller left them: painting the rows must not use them.
    MWTableCellView* cell = bar->outlineViewViewForItem({group, other}, otherRow);
    PaintCounter counter;
    counter.watch(cell);
    counter.watch(bar->outlineViewViewForItem({group, {}}, 1));
    QWidget* viewport = outline().viewport();
    // The shortcut text area for the viewport's width, shifted to the row's top-left in viewport
    // coordinates.
    auto textArea = [&](int row) {
        const QRect rect = outline().rectOfRow(row);
        return BarRowLayout::shortcutTextRect(viewport->width())
            .translated(viewport->mapFrom(&outline(), rect.topLeft()));
    };
    const QColor white(Qt::white);
    for (const auto& [isDark, name] :
         {std::pair{false, QColor(28, 28, 30)}, std::pair{true, QColor(236, 236, 240)}}) {
        dark = isDark;
        // The signal makes the bar read the dark-mode source again before the viewport is grabbed.
        Q_EMIT Appearance::shared().interfaceStyleChanged();
        const QImage shown = viewport->grab().toImage();
        // In each appearance the selected row's name is white and never the name colour, and the
        // other row's is the reverse.
        EXPECT_TRUE(showsColour(shown, textArea(chosenRow), white)) << isDark;
        EXPECT_FALSE(showsColour(shown, textArea(chosenRow), name)) << isDark;
        EXPECT_TRUE(showsColour(shown, textArea(otherRow), name)) << isDark;
        EXPECT_FALSE(showsColour(shown, textArea(otherRow), white)) << isDark;
    }
    EXPECT_EQ(counter.paints, 0);
    // The cell keeps the text it had, so painting did not fill the shared cell with another row's
    // title.
    EXPECT_EQ(cell->textField()->text(), "other");
}

TEST_F(BarContents, TogglingAGroupSavesSilentlyAndIgnoresDoubleClicksForTwoTenths) {
    QVGroupPtr group = groupNamed("G", {file("a")});
    makeBar({group});
    // One second moves the clock away from the bar's setup, so the ignore window below starts at
    // the toggle.
    clock.advance(1);
    int announced = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(
        &observer, QVGroupManager::groupsDidChangeNotification,
        [&announced](const Notification&) { ++announced; });

    bar->toggleGroup(group);
    EXPECT_FALSE(group->isExpanded());
    EXPECT_EQ(announced, 0);
    // Reads the groups back from the settings: the pinned group and G, and G's collapsed state is
    // saved though no notification went out.
    const std::vector<QVGroupPtr> saved = reloadedGroups(WIUserDefaults::standardUserDefaults());
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_FALSE(saved[1]->isExpanded()) << "the state is in the settings";
    EXPECT_TRUE(bar->ignoreDoubleClick());

    // The second click of a double click that collapsed the group.
    Q_EMIT outline().doubleAction(0);
    EXPECT_EQ(outline().numberOfRows(), 1) << "still collapsed";
    // The window lasts two tenths: at 0.19 s the bar still ignores, at 0.21 s it no longer does.
    clock.advance(0.19);
    EXPECT_TRUE(bar->ignoreDoubleClick());
    clock.advance(0.02);
    EXPECT_FALSE(bar->ignoreDoubleClick());
    Q_EMIT outline().doubleAction(0);
    EXPECT_EQ(outline().numberOfRows(), 2);
    EXPECT_TRUE(bar->ignoreDoubleClick()) << "every expand starts it again";

    // A single click on a group row toggles it, here collapsing it again.
    Q_EMIT outline().action(0);
    EXPECT_EQ(outline().numberOfRows(), 1) << "a click on a group toggles it";
}

TEST_F(BarContents, ReloadsOnLibraryChangesAndFollowsTheSettings) {
    QVGroupPtr group = groupNamed("G", {file("a")});
    makeBar({group});
    EXPECT_EQ(outline().numberOfRows(), 2);
    for (const QString& name :
         {QVGroupManager::groupsDidChangeNotification, QVFile::didChangeNotification}) {
        store().addGroup(groupNamed(name));
        const int before = outline().numberOfRows();
        NotificationCenter::defaultCenter().post(name);
        clock.advance(0); // the reload waits for the next turn of the event loop
        EXPECT_EQ(outline().numberOfRows(), before + 1) << qPrintable(name);
    }

    // A new title for every row: rows are made afresh.
    auto* row = dynamic_cast<QVHoverRowView*>(outline().rowViewAtRow(1, true));
    ASSERT_TRUE(row);
    row->setIsHighlighted(true);
    WIUserDefaults::standardUserDefaults().setShowExtensions(true);
    EXPECT_EQ(outline().rowViewAtRow(1, false), nullptr);

    showBar();
    // Posting the hideWindow notification hides the bar.
    NotificationCenter::defaultCenter().post("hideWindow");
    EXPECT_FALSE(bar->window()->isVisible());
}

TEST_F(BarContents, RestingOnAFolderOpensItsPopupBesideTheRow) {
    QVFilePtr projects = shortcutTo(folder.makeFolder("Projects"));
    auto swatch = std::make_shared<QVColorFile>();
    swatch->setColor(MWColor::rgb(0, 0, 1, 1));
    makeBar({groupNamed("G", {projects, file("plain.txt"), swatch})});
    showBar();

    movePointerOverRow(1);
    // At 0.29 s nothing has opened; by 0.31 s the folder's popup has.
    clock.advance(0.29);
    EXPECT_TRUE(bar->popups->opened.isEmpty()) << "the pointer must rest 0.3 s";
    clock.advance(0.02);
    ASSERT_EQ(bar->popups->opened, QStringList{"folder " + projects->path()});
    QVPopupWindowController* popup = bar->fileListWindowController();
    ASSERT_TRUE(popup);
    const QRect row = outline().rectOfRow(1);
    // The anchor is 120 points left of the row, at the row's bottom; with the popup left of the
    // anchor, its right edge meets the row's left edge in the bar and its bottom meets the anchor.
    const QPoint anchor = outline().mapToGlobal(QPoint(row.x() - 120, row.y() + row.height()));
    EXPECT_EQ(popup->anchorPoint(), anchor);
    EXPECT_EQ(popup->windowPosition(), QVPopupWindowController::LeftOfAnchor);
    EXPECT_EQ(popup->window()->geometry().right() + 1, barFrame().left() + row.x());
    EXPECT_EQ(popup->window()->geometry().bottom() + 1, anchor.y());
    EXPECT_EQ(popup->parentWindowController(), bar.get());
    // While the popup is open the bar cannot hide, and the row it belongs to stays highlighted and
    // hovered.
    EXPECT_FALSE(bar->canHide()) << "an open popup holds the bar";
    auto* highlighted = dynamic_cast<QVHoverRowView*>(outline().rowViewAtRow(1, false));
    ASSERT_TRUE(highlighted);
    EXPECT_TRUE(highlighted->isHighlighted());
    EXPECT_EQ(outline().hoveredRow(), 1);

    // Resting on a plain file cancels and hides the folder's popup and opens nothing in its place.
    movePointerOverRow(2);
    clock.advance(0.3);
    EXPECT_EQ(bar->popups->cancels, 1);
    EXPECT_EQ(bar->popups->hides, 1);
    EXPECT_FALSE(bar->fileListWindowController());
    EXPECT_EQ(bar->popups->opened.size(), 1) << "a plain file opens nothing";

    movePointerOverRow(3);
    clock.advance(0.3);
    EXPECT_EQ(bar->popups->opened.last(), "colour #0000FF");
    EXPECT_TRUE(bar->colorExportWindowController());
    // The hideFileMenus notification closes the colour popup and clears the hovered row.
    NotificationCenter::defaultCenter().post("hideFileMenus");
    EXPECT_FALSE(bar->colorExportWindowController());
    EXPECT_EQ(outline().hoveredRow(), -1);

    // Nothing opens while the Manage window exists, over a group, or once hiding began.
    auto manage = MWWindowController::controller<MWWindowController>();
    // The last checks are resting on the folder while the preferences window is set, then resting
    // on group row 0, then a direct hover after hiding began; none of them opens a popup, so the
    // count stays 2.
    bar->setPreferencesWindowController(manage.get());
    movePointerOverRow(1);
    clock.advance(0.3);
    bar->setPreferencesWindowController(nullptr);
    movePointerOverRow(0);
    clock.advance(0.3);
    bar->windowWillHideAnimated(false);
    bar->outlineViewDidHoverItem(&outline(), outline().itemAtRow(1));
    EXPECT_EQ(bar->popups->opened.size(), 2);
}

TEST_F(BarContents, KeysEscapeToggleRightArrowOpensReturnActs) {
    QVFilePtr projects = shortcutTo(folder.makeFolder("Projects"));
    makeBar({groupNamed("G", {projects, file("plain.txt")})});
    showBar();
    QWindow* window = bar->window()->windowHandle();
    ASSERT_TRUE(window);

    outline().selectRow(2);
    // Right arrow opens a popup only for a folder, and only when no popup is open.
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_TRUE(bar->popups->opened.isEmpty()) << "a plain file has no popup";
    outline().selectRow(1);
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(bar->popups->opened.size(), 1);
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(bar->popups->opened.size(), 1) << "not while a popup is open";
    // Drops the open popup so the key checks below start with none.
    bar->resetFileWindow();

    QSignalSpy acted(&outline(), &QVOutlineView::doubleAction);
    struct KeyCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int acts;
    };
    // Return, and Enter with the keypad modifier, each send one doubleAction; Space sends none.
    for (const KeyCase& c : std::vector<KeyCase>{{Qt::Key_Return, Qt::NoModifier, 1},
                                                 {Qt::Key_Enter, Qt::KeypadModifier, 1},
                                                 {Qt::Key_Space, Qt::NoModifier, 0}}) {
        acted.clear();
        QTest::keyClick(&outline(), c.key, c.modifiers);
        EXPECT_EQ(acted.size(), c.acts) << c.key;
    }

    // Keys carry on from the row under the pointer.
    outline().selectRow(1);
    // Row 1 is selected and row 2 hovered; Up moves from the hovered row, to row 1, and clears the
    // hover.
    outline().setHoveredRow(2);
    QTest::keyClick(&outline(), Qt::Key_Up);
    EXPECT_EQ(outline().selectedRows(), std::vector<int>{1});
    EXPECT_EQ(outline().hoveredRow(), -1);

    QTest::keyClick(window, Qt::Key_Escape);
    clock.advance(0.3);
    // Escape is taken as a click on the icon; the bar has hidden 0.3 s later.
    EXPECT_FALSE(bar->window()->isVisible()) << "Escape acts as a click on the icon";
    clock.advance(1);
    // A second Escape, a second later, shows the bar again.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(bar->window()->isVisible());
}

TEST_F(BarContents, TheAppearanceRestylesAtOnce) {
    bool dark = false;
    makeBar({groupNamed("G", {file("a")})});
    bar->setDarkModeSource([&dark] { return dark; });
    EXPECT_EQ(bar->contentView()->backgroundColor(), QColor(Qt::white));
    dark = true;
    Q_EMIT Appearance::shared().interfaceStyleChanged();
    const QColor darkGrey = QColor::fromRgbF(0.1f, 0.1f, 0.1f);
    // Turning dark repaints the bar and both arrow windows in the same dark grey at once, without
    // a reload.
    EXPECT_EQ(bar->contentView()->backgroundColor(), darkGrey);
    for (QWidget* arrow : {bar->upArrowWindow(), bar->downArrowWindow()})
        EXPECT_EQ(arrow->findChild<MWView*>("contentView")->backgroundColor(), darkGrey);
    // The down arrow's content view rounds all four corners.
    EXPECT_EQ(bar->downArrowWindow()->findChild<MWView*>("contentView")->roundedCorners(),
              MWView::AllCorners);
    QPixmap darkSettings(":/images/icon-settings-dark.png");
    darkSettings.setDevicePixelRatio(2);
    // The settings button takes the dark icon, loaded at device pixel ratio 2.
    EXPECT_EQ(bar->settingsButton()->icon().pixmap(16).toImage(),
              QIcon(darkSettings).pixmap(16).toImage());
}

TEST(BarRows, HoverHighlightAndSelectionFills) {
    const QColor blue = QColor::fromRgbF(0.2199f, 0.4789f, 0.9542f);
    auto withAlpha = [](QColor color, double alpha) {
        color.setAlphaF(float(alpha));
        return color;
    };
    struct Case {
        const char* what;
        bool hover, highlight, select;
        std::optional<QColor> background;
    };
    // A hover fills blue at alpha 0.2 and a highlight at 0.4, and the highlight wins when both are
    // set; a selected row has no background fill but does have a selection fill.
    const std::vector<Case> cases = {
        {"idle", false, false, false, std::nullopt},
        {"hovered", true, false, false, withAlpha(blue, 0.2)},
        {"highlighted", false, true, false, withAlpha(blue, 0.4)},
        {"both", true, true, false, withAlpha(blue, 0.4)},
        {"selected clears the hover", true, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        QVHoverRowView row;
        row.setIsHovered(c.hover);
        row.setIsHighlighted(c.highlight);
        row.setSelected(c.select);
        EXPECT_EQ(row.backgroundFill(), c.background) << c.what;
        EXPECT_EQ(row.selectionFill(false).has_value(), c.select) << c.what;
    }
    QVHoverRowView selected;
    selected.setSelected(true);
    selected.setIsHovered(true);
    selected.setIsHighlighted(true);
    // Once a row is selected, setting hover or highlight on it has no effect.
    EXPECT_FALSE(selected.isHovered()) << "a selected row takes no hover";
    EXPECT_FALSE(selected.isHighlighted());
    EXPECT_EQ(selected.interiorBackgroundStyle(), 1);
    // The selection fill is the same blue in light and dark.
    for (bool dark : {false, true})
        EXPECT_EQ(selected.selectionFill(dark), blue) << dark;
    // A plain row view has no background fill.
    EXPECT_EQ(QVTableRowView().backgroundFill(), std::nullopt);
}

TEST(BarRows, CellTextTurnsWhiteOnASelectedRowAndComesBack) {
    MWTableCellView cell("Cell");
    auto* extra = new QLabel(&cell);
    MWTableCellView::setTextColor(cell.textField(), QColor(10, 20, 30));
    MWTableCellView::setTextColor(extra, QColor(200, 0, 0));
    // After awakeFromNib, the Dark style turns every label in the cell white, including the one
    // added by hand, and Light gives each label back the colour it had before.
    cell.awakeFromNib();
    cell.setBackgroundStyle(MWTableCellView::Dark);
    EXPECT_EQ(MWTableCellView::textColor(cell.textField()), QColor(Qt::white));
    EXPECT_EQ(MWTableCellView::textColor(extra), QColor(Qt::white));
    cell.setBackgroundStyle(MWTableCellView::Light);
    EXPECT_EQ(MWTableCellView::textColor(cell.textField()), QColor(10, 20, 30));
    EXPECT_EQ(MWTableCellView::textColor(extra), QColor(200, 0, 0));
}

} // namespace
