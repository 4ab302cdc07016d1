/*
 * Checks where the dockable bar controller places its window and how it moves between shown,
 * hidden, docked and floating. A table of icon, screen and free-area layouts pins the static
 * dockedWindowFrame placement for a 200×300 bar. The BarStates fixture drives a RecordingBar
 * through icon clicks, focus loss, notifications and dock toggles, and time moves only when a test
 * advances its ManualScheduler. The tests share standardUserDefaults, so those that turn on
 * background-app mode or undock the bar put that setting back before they end.
 */
#include "bar/QVWindow.h"
#include "bar/STDockableWindowController.h"
#include "platform/NotificationCenter.h"
#include "settings/WIUserDefaults.h"
#include "support/ManualScheduler.h"
#include "support/TestSupport.h"
#include "toolkit/SavedFrame.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(DockedFrame, HangsFromTheIconAwayFromThePanelInsideTheFreeArea) {
    const QRect screen(0, 0, 1280, 800);
    const QSize bar(200, 300);
    struct Case {
        const char* what;
        QRect icon;
        QRect available;
        QRect expected;
    };
    // Worked through the rows: the bar starts at the icon's left, but when that would cross the
    // free area's right edge it ends at the icon's right instead, so an icon at x 1200 gives 1224
    // − 200 = 1024, while one at 1080 just fits (1080 + 200 = 1280). Vertically it hangs from the
    // free area's top below a top panel and ends at the free area's bottom above a bottom panel
    // (764 − 300 = 464). Beside a right panel it ends at the free area's right (1248 − 200 = 1048)
    // and at the icon's bottom (724 − 300 = 424).
    const std::vector<Case> cases = {
        {"top panel, room to the right", QRect(600, 0, 24, 22), QRect(0, 22, 1280, 778),
         QRect(600, 22, 200, 300)},
        {"top panel, too close to the right edge", QRect(1200, 0, 24, 22), QRect(0, 22, 1280, 778),
         QRect(1024, 22, 200, 300)},
        {"top panel, exactly fits", QRect(1080, 0, 24, 22), QRect(0, 22, 1280, 778),
         QRect(1080, 22, 200, 300)},
        {"top panel taller than the icon: below the panel", QRect(600, 4, 24, 22),
         QRect(0, 30, 1280, 770), QRect(600, 30, 200, 300)},
        {"bottom panel: above the icon", QRect(1200, 770, 24, 30), QRect(0, 0, 1280, 770),
         QRect(1024, 470, 200, 300)},
        {"bottom panel taller than the icon: above the panel", QRect(600, 774, 24, 22),
         QRect(0, 0, 1280, 764), QRect(600, 464, 200, 300)},
        {"left panel: to its right", QRect(4, 400, 24, 24), QRect(32, 0, 1248, 800),
         QRect(32, 400, 200, 300)},
        {"right panel near the bottom: to its left, standing on the free area's bottom",
         QRect(1252, 700, 24, 24), QRect(0, 0, 1248, 800), QRect(1048, 424, 200, 300)},
        {"no panel known: the nearest edge", QRect(1250, 780, 1, 1), QRect(),
         QRect(1051, 480, 200, 300)},
    };
    // Each failure is tagged with its case's text. In the last row the free area is empty and the
    // nearest screen edge decides: the icon at (1250, 780) is 20 from the bottom and 30 from the
    // right, so the bar sits above it at 780 − 300 = 480 and ends at its right at 1251 − 200 =
    // 1051.
    for (const Case& c : cases)
        EXPECT_EQ(STDockableWindowController::dockedWindowFrame(QRect(QPoint(), bar), c.icon,
                                                                screen, c.available),
                  c.expected)
            << c.what;
    // With neither a screen nor a free area there is nothing to clamp against, so x stays 1200
    // even though the bar then reaches 1400.
    EXPECT_EQ(STDockableWindowController::dockedWindowFrame(
                  QRect(0, 0, 200, 300), QRect(1200, 0, 24, 22), QRect(), QRect()),
              QRect(1200, 22, 200, 300))
        << "without a screen the bar simply hangs below the icon";
}

// A bar controller that records its hooks.
class RecordingBar : public STDockableWindowController {
    Q_OBJECT
public:
    // One entry per windowWillHideAnimated call, holding whether that hide was animated.
    QList<bool> hides;
    int shows = 0;
    void windowWillHideAnimated(bool animated) override { hides.append(animated); }
    void windowDidShow() override { ++shows; }
};

class BarStates : public testing::Test {
protected:
    void SetUp() override {
        bar = MWWindowController::controller<RecordingBar>();
        bar->window();
        clock.advance(10); // far from any earlier click
    }
    ManualScheduler clock;
    std::unique_ptr<RecordingBar> bar;
};

TEST_F(BarStates, ASecondClickWithinTwoTenthsIsNotAnimated) {
    bar->menuIconWasClicked();
    EXPECT_TRUE(bar->window()->isVisible());
    // 0.1 falls inside the two-tenths window, so the second click closes the bar at once with
    // animated false.
    clock.advance(0.1);
    bar->menuIconWasClicked();
    ASSERT_EQ(bar->hides.size(), 1);
    EXPECT_FALSE(bar->hides[0]) << "the second click hides at once";
    EXPECT_FALSE(bar->window()->isVisible());
    clock.advance(1);
    bar->menuIconWasClicked();
    clock.advance(1);
    bar->menuIconWasClicked();
    ASSERT_EQ(bar->hides.size(), 2);
    EXPECT_TRUE(bar->hides[1]);
    EXPECT_TRUE(bar->window()->isVisible()) << "the fade takes its time";
    // Right after the animated hide the window is still up; it is gone once 0.2 has passed.
    clock.advance(0.2);
    EXPECT_FALSE(bar->window()->isVisible());
}

TEST_F(BarStates, WithTheManageWindowOpenTheBarStillHidesAndTheManageWindowStays) {
    auto manage = MWWindowController::controller<MWWindowController>();
    manage->window()->show();
    bar->setPreferencesWindowController(manage.get());
    struct Step {
        const char* what;
        std::function<void()> hide;
    };
    const std::vector<Step> steps = {
        {"a click on the icon", [&] { bar->menuIconWasClicked(); }},
        {"a click elsewhere", [&] { bar->windowDidResignKey(); }},
        {"an open from the bar", [&] { bar->actuallyHideWindow(false); }},
    };
    // Each round waits a second before the showing click, so it never falls within two tenths of
    // the previous hide, and waits another second after the hide so an animated hide has finished
    // before the checks.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        clock.advance(1);
        bar->menuIconWasClicked();
        ASSERT_TRUE(bar->window()->isVisible());
        clock.advance(1);
        step.hide();
        clock.advance(1);
        EXPECT_FALSE(bar->window()->isVisible());
        EXPECT_TRUE(manage->window()->isVisible());
    }
}

TEST_F(BarStates, LosingTheFocusHidesUnlessSomethingHoldsTheBar) {
    WIUserDefaults& settings = WIUserDefaults::standardUserDefaults();
    MTStatusItem item([] { return false; });
    bar->setStatusItem(&item);

    bar->actuallyShowWindow(false);
    bar->windowDidResignKey();
    EXPECT_FALSE(bar->window()->isVisible());
    EXPECT_FALSE(item.active());

    // With the background-app setting on, losing focus leaves the bar up; the setting is switched
    // off again because it is shared.
    settings.setIsBackgroundApp(true);
    bar->actuallyShowWindow(false);
    bar->windowDidResignKey();
    EXPECT_TRUE(bar->window()->isVisible()) << "a background app keeps the bar";
    EXPECT_FALSE(item.active()) << "but not the highlight";
    settings.setIsBackgroundApp(false);

    // The disable notification holds hiding off until the matching enable is posted; after that
    // the next resignation hides as usual.
    NotificationCenter::defaultCenter().post("Notification.disableWindowClosing");
    bar->actuallyShowWindow(false);
    bar->windowDidResignKey();
    EXPECT_TRUE(bar->window()->isVisible()) << "hiding is suspended";
    NotificationCenter::defaultCenter().post("Notification.enableWindowClosing");
    bar->windowDidResignKey();
    EXPECT_FALSE(bar->window()->isVisible());
    // Detaches the item, a local of this test, before it goes out of scope while the fixture's bar
    // lives on.
    bar->setStatusItem(nullptr);
}

TEST_F(BarStates, OnlyAnUndockedBarRemembersWhereItWasMoved) {
    WIUserDefaults& settings = WIUserDefaults::standardUserDefaults();
    // Cleared first so that any value written by windowDidMove would show.
    settings.setUndockedFrame(QString());
    bar->window()->move(40, 50);
    bar->windowDidMove();
    EXPECT_TRUE(settings.undockedFrame().isEmpty()) << "docked: the setting is left alone";

    // Once floating, moves are saved as a frame that SavedFrame::parse reads back with the new
    // top-left.
    bar->toggleDocked();
    EXPECT_FALSE(bar->docked());
    EXPECT_FALSE(settings.isDocked());
    bar->window()->move(70, 80);
    bar->windowDidMove();
    const auto saved = SavedFrame::parse(settings.undockedFrame());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->frame.topLeft(), QPoint(70, 80));
    bar->toggleDocked();
    EXPECT_TRUE(settings.isDocked());
}

TEST_F(BarStates, TheTrayMenuFloatsTheBarWhichThenDragsByItsBackground) {
    WIUserDefaults& settings = WIUserDefaults::standardUserDefaults();
    MTStatusItem item([] { return false; });
    bar->setStatusItem(&item);
    ASSERT_TRUE(item.contextMenu());
    ASSERT_TRUE(item.contextMenu()->actions().contains(bar->toggleDockedAction()));
    auto* window = qobject_cast<QVWindow*>(bar->window());
    ASSERT_TRUE(window);
    bar->actuallyShowWindow(false);
    EXPECT_FALSE(window->isMovableByWindowBackground());
    EXPECT_EQ(bar->toggleDockedAction()->text(), "Float the Bar");

    bar->toggleDockedAction()->trigger();
    EXPECT_FALSE(settings.isDocked());
    EXPECT_TRUE(window->isMovableByWindowBackground());
    EXPECT_EQ(bar->toggleDockedAction()->text(), "Dock the Bar Under the Icon");

    const QPoint start = window->pos();
    // Press at (5, 5), move to (35, 25) with the left button held, release: a (30, 20) drag that
    // must move the window by the same amount and be saved as the undocked frame.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent drag(QEvent::MouseMove, QPointF(35, 25), window->mapToGlobal(QPointF(35, 25)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(window, &drag);
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(35, 25));
    EXPECT_EQ(window->pos(), start + QPoint(30, 20));
    const auto saved = SavedFrame::parse(settings.undockedFrame());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->frame.topLeft(), start + QPoint(30, 20));

    // Docking again, with 0.2 let pass as for the fade, turns background dragging off.
    bar->toggleDockedAction()->trigger();
    clock.advance(0.2);
    EXPECT_TRUE(settings.isDocked());
    EXPECT_FALSE(window->isMovableByWindowBackground()) << "a docked bar stays under the icon";
    bar->setStatusItem(nullptr);
}

} // namespace

#include "DockableWindowTest.moc"
