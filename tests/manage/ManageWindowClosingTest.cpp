/*
 * Tests closing the Manage window through WIMainWindowController::performClose. A close that goes
 * ahead hides the window, emits windowWillClose, and shows an alert saying the program keeps
 * running, unless its suppression box was ticked on an earlier close. The editor module can veto a
 * close, and then none of that happens. The fixture replaces Alert's prompt with a responder that
 * records each request and answers button 0, ticking the box when tickSuppressionBox is set. It
 * clears the quit-alert key before and after each test so one test's tick cannot reach another.
 */
#include "manage/WIEditorModule.h"
#include "manage/WIMainWindowController.h"
#include "platform/Alert.h"
#include "platform/DefaultsStore.h"
#include "settings/WIUserDefaults.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Counts how often it is asked, and refuses the close while refuses is true.
class VetoingEditor : public WIEditorModule {
    Q_OBJECT
public:
    bool refuses = true;
    int asked = 0;
    bool windowShouldClose(QWidget*) override {
        ++asked;
        return !refuses;
    }
};

// The Manage window, open, with the person at the screen answering its alerts.
class ManageWindowClosing : public testing::Test {
protected:
    void SetUp() override {
        defaults().removeObject(WIMainWindowController::suppressQuitAlertKey);
        Alert::setAnswerResponder([this](const AlertRequest& request) {
            alerts.push_back(request);
            // Always answers the first button. The suppression box is ticked only as the fixture's
            // flag says.
            return AlertAnswer{0, tickSuppressionBox};
        });
        controller = MWWindowController::controller<WIMainWindowController>();
        controller->actuallyShowWindow();
    }
    void TearDown() override {
        // Emptying the responder stops later code from calling a lambda that captured this fixture
        // after the fixture is gone.
        Alert::setAnswerResponder({});
        defaults().removeObject(WIMainWindowController::suppressQuitAlertKey);
    }
    static DefaultsStore& defaults() { return WIUserDefaults::standardUserDefaults().store(); }
    // What another process would read from the settings file now.
    static bool suppressedOnDisk() {
        // A fresh DefaultsStore on the same file reads only what was written to disk, not what
        // this process holds in memory.
        return DefaultsStore(defaults().filePath())
            .boolForKey(WIMainWindowController::suppressQuitAlertKey);
    }
    // The window is reopened only after a real close, so each later close starts from a shown
    // window.
    bool closeAndReopen() {
        const bool closed = controller->performClose();
        if (closed)
            controller->actuallyShowWindow();
        return closed;
    }

    std::vector<AlertRequest> alerts;
    bool tickSuppressionBox = false;
    std::unique_ptr<WIMainWindowController> controller;
};

TEST_F(ManageWindowClosing, SaysTheProgramRunsOnInTheBackground) {
    QSignalSpy willClose(controller.get(), &WIMainWindowController::windowWillClose);
    EXPECT_TRUE(controller->performClose());
    EXPECT_FALSE(controller->window()->isVisible());
    EXPECT_EQ(willClose.count(), 1);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].messageText, "Quiverlane will continue to run in the background");
    EXPECT_EQ(alerts[0].informativeText,
              "You can access the preferences by clicking on the icon located in the system "
              "tray.");
    EXPECT_EQ(alerts[0].buttons, QStringList({"Okay"}));
    EXPECT_TRUE(alerts[0].showsSuppressionButton);
}

TEST_F(ManageWindowClosing, AsksOnEveryCloseUntilTheBoxIsTicked) {
    struct Case {
        const char* what;
        bool tick;
        size_t alertsAfterThreeCloses;
        bool suppressed;
    };
    // With the box left empty, each of three closes asks, giving 3 alerts. Ticked on the first
    // close, only that close asks, giving 1 alert, and the flag is found on disk.
    for (const Case& c :
         {Case{"box left empty", false, 3, false}, Case{"box ticked", true, 1, true}}) {
        SCOPED_TRACE(c.what);
        // Each case starts unsuppressed, because the ticked case writes the key.
        defaults().removeObject(WIMainWindowController::suppressQuitAlertKey);
        alerts.clear();
        tickSuppressionBox = c.tick;
        for (int close = 0; close < 3; ++close)
            EXPECT_TRUE(closeAndReopen());
        EXPECT_EQ(alerts.size(), c.alertsAfterThreeCloses);
        EXPECT_EQ(suppressedOnDisk(), c.suppressed);
    }
}

TEST_F(ManageWindowClosing, TheEditorCanKeepTheWindowOpenWithoutAnAlert) {
    auto editor = std::make_shared<VetoingEditor>();
    auto modules = controller->modules();
    // The vetoing editor replaces the real one in the editor row while another module stays on
    // show.
    modules[WIMainWindowController::EditorModuleRow] = editor;
    controller->setModules(modules);
    QSignalSpy willClose(controller.get(), &WIMainWindowController::windowWillClose);

    // A veto keeps the window visible, raises no alert and emits no windowWillClose.
    EXPECT_FALSE(controller->performClose());
    EXPECT_TRUE(controller->window()->isVisible());
    EXPECT_EQ(editor->asked, 1) << "asked even while another module is shown";
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(willClose.count(), 0);

    // Once the editor consents, the same close goes through with the usual alert and signal.
    editor->refuses = false;
    EXPECT_TRUE(controller->performClose());
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(willClose.count(), 1);
}

} // namespace

#include "ManageWindowClosingTest.moc"
