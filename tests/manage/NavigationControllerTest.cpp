/*
 * Tests MWNavigationController, which shows one controller of a stack at a time inside a container
 * widget. Pushes, and the view switches that pops make, wait on the main queue, which here is a
 * ManualScheduler the tests run with advance(). An animated switch slides both views across the
 * container over transitionSeconds; a non-animated one swaps them at once. RecordingPage
 * controllers write their appearance callbacks to a shared log, so the tests can check the order
 * of will/did appear and disappear. Other tests cover growing the window to a controller's minimum
 * size and passing a module's visibility to every stacked controller.
 */
#include "manage/MWModuleViewController.h"
#include "manage/MWNavigationController.h"
#include "manage/RecordingControllers.h"
#include "support/ManualScheduler.h"
#include "support/TestSupport.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

using ControllerPtr = MWNavigationController::ControllerPtr;

// A 500 x 300 window whose right 400 x 300 is the navigation controller's container.
class Navigation : public testing::Test {
protected:
    // The container takes x 100 to 500 of the window, leaving 100 px on its left and nothing above
    // or below it.
    Navigation() {
        window.resize(500, 300);
        container = new QWidget(&window);
        container->setGeometry(100, 0, 400, 300);
        navigation.setWindow(&window);
        navigation.setView(container);
    }

    std::shared_ptr<RecordingPage> page(const QString& name) {
        auto made = std::make_shared<RecordingPage>(name, log);
        // Views start at 50 x 50, so a view that fills the container has clearly been resized.
        made->setViewSize(QSize(50, 50));
        return made;
    }
    // A view that was removed, or hidden within the container, fails this check.
    static bool isIn(const ControllerPtr& controller, const QWidget* container) {
        return controller->view()->parentWidget() == container &&
               controller->view()->isVisibleTo(container);
    }
    // Turns a braced list into the vector type viewControllers() returns, so the two can be
    // compared directly.
    std::vector<ControllerPtr> stack(std::initializer_list<ControllerPtr> controllers) {
        return controllers;
    }

    ManualScheduler scheduler;
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    QWidget window;
    QWidget* container;
    MWNavigationController navigation;
};

TEST_F(Navigation, PushingOntoAnEmptyStackShowsTheViewWithoutATransition) {
    auto root = page("root");
    navigation.pushViewController(root, true);
    // Before the scheduler runs, a push changes neither the stack nor the current controller.
    EXPECT_TRUE(navigation.viewControllers().empty()) << "the push waits for the main queue";
    EXPECT_FALSE(navigation.currentViewController());

    scheduler.advance(0);
    EXPECT_EQ(navigation.viewControllers(), stack({root}));
    EXPECT_EQ(navigation.currentViewController(), root);
    EXPECT_FALSE(navigation.isTransitioning());
    EXPECT_TRUE(isIn(root, container));
    EXPECT_EQ(root->view()->geometry(), QRect(0, 0, 400, 300)) << "it fills the container";
    EXPECT_EQ(root->navigationController(), &navigation);
    EXPECT_EQ(root->parentWindow(), &window);
    // With no previous view there are no disappear callbacks, and the first push does not slide.
    EXPECT_EQ(joined(*log), joined(QStringList({"root willAppear", "root didAppear"})));

    window.show();
    // After the window is shown, resizing the container resizes the view too.
    container->resize(420, 280);
    EXPECT_EQ(root->view()->size(), QSize(420, 280)) << "it follows the container";
}

TEST_F(Navigation, PushSlidesInFromTheRightAndPopFromTheLeftOverTheTransition) {
    struct Case {
        const char* what;
        bool isPop;
        int side; // where the new view comes from: +1 right, -1 left
    };
    for (const Case& c : {Case{"push", false, +1}, Case{"pop", true, -1}}) {
        SCOPED_TRACE(c.what);
        log->clear();
        auto a = page("A");
        auto b = page("B");
        navigation.setIsVisible(true);
        ControllerPtr incoming, outgoing;
        if (c.isPop) {
            navigation.setViewControllers({a, b}, false);
            EXPECT_EQ(navigation.popViewControllerAnimated(true), a);
            incoming = a;
            outgoing = b;
        } else {
            navigation.setViewControllers({a}, false);
            navigation.pushViewController(b, true);
            incoming = b;
            outgoing = a;
        }
        // The incoming controller is made invisible here, so the end of the switch can be seen
        // setting its visibility from the navigation.
        incoming->setMw_isVisible(false);
        log->clear();

        scheduler.advance(0);
        ASSERT_TRUE(navigation.isTransitioning());
        EXPECT_EQ(navigation.currentViewController(), incoming);
        EXPECT_TRUE(isIn(incoming, container) && isIn(outgoing, container));
        // The incoming view starts one container width away: x 400 for a push and x -400 for a
        // pop.
        EXPECT_EQ(incoming->view()->x(), c.side * 400);
        EXPECT_EQ(outgoing->view()->x(), 0);

        scheduler.advance(0.05); // a third of the way, at a linear pace
        // At 0.05 s of 0.15 s, the incoming view is at 400 × (1 − 1/3) ≈ 267 and the outgoing one
        // at −400/3 ≈ −133, both signed by side.
        EXPECT_EQ(incoming->view()->x(), c.side * 267);
        EXPECT_EQ(outgoing->view()->x(), -c.side * 133);
        const QString in = c.isPop ? "A" : "B";
        const QString out = c.isPop ? "B" : "A";
        // The "will" callbacks fire when the slide starts; the "did" callbacks wait for its end.
        EXPECT_EQ(joined(*log), joined(QStringList({out + " willDisappear", in + " willAppear"})));
        EXPECT_FALSE(incoming->mw_isVisible());

        // The elapsed time is now 0.1499 s, just under the 0.15 s transition.
        scheduler.advance(0.0999);
        EXPECT_TRUE(navigation.isTransitioning()) << "still sliding just before 0.15 s";

        scheduler.advance(0.0001);
        EXPECT_FALSE(navigation.isTransitioning());
        EXPECT_FALSE(isIn(outgoing, container));
        EXPECT_TRUE(isIn(incoming, container));
        EXPECT_EQ(incoming->view()->pos(), QPoint(0, 0));
        EXPECT_TRUE(incoming->mw_isVisible()) << "it takes the navigation's visibility at the end";
        // mid(2) skips the two "will" entries checked above.
        EXPECT_EQ(joined(log->mid(2)),
                  joined(QStringList({out + " didDisappear", in + " didAppear"})));
    }
}

TEST_F(Navigation, SwitchesIssuedTogetherRunInOrderOnceTheCallerHasReturned) {
    auto root = page("root");
    auto a = page("A");
    auto b = page("B");
    navigation.setViewControllers({root}, false);
    log->clear();

    navigation.pushViewController(a, false);
    navigation.pushViewController(b, false);
    // Both pushes are still queued. Neither the stack nor the log moves before advance().
    EXPECT_EQ(navigation.viewControllers(), stack({root}));
    EXPECT_TRUE(log->isEmpty());

    scheduler.advance(0);
    EXPECT_EQ(navigation.viewControllers(), stack({root, a, b}));
    EXPECT_EQ(navigation.currentViewController(), b);
    // Each non-animated push completes all four callbacks before the next one begins.
    EXPECT_EQ(*log,
              QStringList({"root willDisappear", "A willAppear", "root didDisappear", "A didAppear",
                           "A willDisappear", "B willAppear", "A didDisappear", "B didAppear"}));

    // Animated, the second switch lands the first before it starts sliding.
    log->clear();
    navigation.popViewControllerAnimated(true);
    navigation.popViewControllerAnimated(true);
    scheduler.advance(0);
    // The stack changes at once, even though both switches were animated.
    EXPECT_EQ(navigation.viewControllers(), stack({root}));
    // The second switch lands the first at once, with its "did" callbacks, before it slides root
    // in, so only root's appearance is still pending.
    EXPECT_EQ(joined(*log),
              joined(QStringList({"B willDisappear", "A willAppear", "B didDisappear",
                                  "A didAppear", "A willDisappear", "root willAppear"})));
    EXPECT_TRUE(isIn(root, container));
    EXPECT_FALSE(isIn(b, container));
    // Once the full transition has run, root finishes appearing and A leaves the container.
    scheduler.advance(MWNavigationController::transitionSeconds);
    EXPECT_EQ(log->last(), "root didAppear");
    EXPECT_FALSE(isIn(a, container));
}

TEST_F(Navigation, PopsChangeTheStackAtOnceAndSwitchLater) {
    auto root = page("root");
    auto a = page("A");
    auto b = page("B");
    navigation.setViewControllers({root, a, b}, false);

    // A pop returns the controller that becomes the top. It trims the stack at once, while B stays
    // current until the queue runs.
    EXPECT_EQ(navigation.popViewControllerAnimated(false), a);
    EXPECT_EQ(navigation.viewControllers(), stack({root, a}));
    EXPECT_EQ(navigation.currentViewController(), b);
    scheduler.advance(0);
    EXPECT_EQ(navigation.currentViewController(), a);

    // popToRoot returns root at once, but it trims the stack only when its queued work runs.
    EXPECT_EQ(navigation.popToRootViewControllerAnimated(false), root);
    EXPECT_EQ(navigation.viewControllers(), stack({root, a})) << "the root pop trims when it runs";
    scheduler.advance(0);
    EXPECT_EQ(navigation.viewControllers(), stack({root}));
    EXPECT_EQ(navigation.currentViewController(), root);

    // Popping at the root returns null and queues nothing.
    EXPECT_EQ(navigation.popViewControllerAnimated(false), nullptr) << "the root stays";
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    EXPECT_EQ(navigation.viewControllers(), stack({root}));
}

TEST_F(Navigation, PopToControllerTrimsAboveItOrOnlyLogsWhyNot) {
    auto root = page("root");
    auto a = page("A");
    auto b = page("B");
    auto stranger = page("stranger");
    navigation.setViewControllers({root, a, b}, false);
    log->clear();

    {
        TestSupport::LogCapture captured;
        // Popping to the top controller only logs a message.
        navigation.popToController(b.get(), true);
        EXPECT_EQ(joined(captured.lines()),
                  joined(QStringList({"View controller is already the top item"})));
    }
    {
        TestSupport::LogCapture captured;
        // An unknown controller logs two lines: one naming it by address, and one listing the
        // stack, with one entry for each of its three controllers.
        navigation.popToController(stranger.get(), true);
        ASSERT_EQ(captured.lines().size(), 2);
        EXPECT_TRUE(captured.lines()[0].startsWith("Could not find in stack: <RecordingPage: 0x"))
            << captured.lines()[0].toStdString();
        EXPECT_EQ(captured.lines()[1].count("<RecordingPage: 0x"), 3)
            << captured.lines()[1].toStdString();
        EXPECT_TRUE(captured.lines()[1].startsWith("Stack: ("));
    }
    // Neither failed call queues work, changes the stack or fires callbacks.
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    EXPECT_EQ(navigation.viewControllers(), stack({root, a, b}));
    EXPECT_TRUE(log->isEmpty());

    // Here the trim happens at once; the view switch still waits for the queue.
    navigation.popToController(root.get(), false);
    EXPECT_EQ(navigation.viewControllers(), stack({root}));
    scheduler.advance(0);
    EXPECT_EQ(navigation.currentViewController(), root);
}

TEST_F(Navigation, GrowsTheWindowOnlyWhenTheContainerIsNotLargerOrWhenForced) {
    struct Case {
        const char* what;
        QSize minSize;
        bool force;
        bool resizes;
        QSize content; // the window's size after
    };
    // The window grows only if the container is not larger than the minimum on both axes, or if
    // the controller forces it, and a zero minimum never resizes. The new size is the minimum plus
    // the window's space around the container. For example, 400 x 250 gives (400 + 100) x (250 +
    // 0) = 500 x 250, which shrinks the height.
    const std::vector<Case> cases = {
        {"no minimum", QSize(0, 0), true, false, QSize(500, 300)},
        {"container larger both ways", QSize(300, 200), false, false, QSize(500, 300)},
        {"forced", QSize(300, 200), true, true, QSize(400, 200)},
        {"width only equal", QSize(400, 250), false, true, QSize(500, 250)},
        {"taller than the container", QSize(350, 320), false, true, QSize(450, 320)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.setMinimumSize(0, 0);
        window.setGeometry(50, 60, 500, 300);
        container->setGeometry(100, 0, 400, 300);
        auto controller = page("C");
        controller->setViewMinSize(c.minSize);
        controller->setForceResize(c.force);
        EXPECT_EQ(navigation.resizeWindowIfNeededForViewController(controller.get(), false),
                  c.resizes);
        EXPECT_EQ(window.size(), c.content);
        // Resizing keeps the top edge where it was, at y 60.
        EXPECT_EQ(window.y(), 60) << "the top edge stays";
        if (c.resizes) {
            // A resize also raises the window's minimum size to the new size.
            EXPECT_EQ(window.minimumSize(), c.content);
        }
    }
    // Without a window there is nothing to resize, so the call reports false.
    MWNavigationController windowless;
    auto controller = page("C");
    controller->setViewMinSize(QSize(300, 200));
    EXPECT_FALSE(windowless.resizeWindowIfNeededForViewController(controller.get(), false));
}

TEST_F(Navigation, RestoresTheWindowsFirstMinimumSizeOnEverySwitch) {
    window.setMinimumSize(200, 100);
    auto root = page("root");
    auto big = page("big");
    big->setViewMinSize(QSize(450, 350));
    auto small = page("small");
    navigation.setViewControllers({root}, false);
    // The window's minimum size is recorded when the first controllers are set.
    EXPECT_EQ(navigation.originalMinSize(), QSize(200, 100));

    navigation.pushViewController(big, false);
    scheduler.advance(0);
    // The 450 x 350 minimum plus the 100 px beside the container gives 550 x 350.
    EXPECT_EQ(window.size(), QSize(550, 350));
    EXPECT_EQ(window.minimumSize(), QSize(550, 350)) << "the big view's needs";

    navigation.pushViewController(small, false);
    scheduler.advance(0);
    EXPECT_EQ(navigation.originalMinSize(), QSize(200, 100)) << "recorded once";
    // Switching to a controller with no minimum puts back the recorded 200 x 100, not the big
    // view's needs.
    EXPECT_EQ(window.minimumSize(), QSize(200, 100));
}

TEST_F(Navigation, VisibilityReachesEveryStackedControllerThroughTheModule) {
    auto a = page("A");
    auto b = page("B");
    navigation.setViewControllers({a, b}, false);
    RecordingModule module("module", log);
    module.setModuleIsVisible(true);
    module.attachNavigationController(&navigation);
    // Attaching copies the module's current visibility into the navigation controller.
    EXPECT_TRUE(navigation.isVisible()) << "it learns the module's state when attached";
    EXPECT_TRUE(a->mw_isVisible() && b->mw_isVisible());
    module.setModuleIsVisible(false);
    EXPECT_FALSE(navigation.isVisible());
    // Visibility reaches the lower controller A as well as the top one, B.
    EXPECT_FALSE(a->mw_isVisible() || b->mw_isVisible());
}

} // namespace
