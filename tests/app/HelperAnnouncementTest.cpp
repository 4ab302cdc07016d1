#include "app/AppDelegate.h"
#include "platform/Alert.h"
#include "platform/Application.h"
#include "platform/SingleInstance.h"
#include "settings/WIUserDefaults.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

class HelperAnnouncement : public testing::Test {
protected:
    void SetUp() override {
        Alert::setResponder([this](const AlertRequest& request) {
            alerts.push_back(request);
            return 0;
        });
    }
    void TearDown() override {
        Alert::setResponder({});
        defaults.setPasteDirectly(pastedDirectly_);
    }

    WIUserDefaults& defaults = WIUserDefaults::standardUserDefaults();
    std::vector<AlertRequest> alerts;

private:
    const bool pastedDirectly_ = defaults.pasteDirectly();
};

// The helper announces itself by launching the program with a URL; the program is
// already running, so the URL travels as a later launch's message.
TEST_F(HelperAnnouncement, ALaterLaunchTurnsDirectPasteOnOnlyForTheExactHost) {
    struct Case {
        const char* url;
        bool announces;
    };
    // What the launch path could rewrite on its way: the case of the scheme,
    // which does not matter, and that of the host, which does.
    const Case cases[] = {
        {"quiverlane://HelperWasInstalled", false},
        {"quiverlane://HELPERWASINSTALLED/", false},
        {"quiverlane://user@HelperWasInstalled", false},
        {"QuiverLane://helperwasinstalled", true},
        {"quiverlane://helperwasinstalled", true},
    };
    AppDelegate delegate(defaults);
    Application application(*qApp, delegate);
    SingleInstance running(QStringLiteral("announcement-test"));
    ASSERT_FALSE(running.passToRunningInstance({}));
    application.takeLaunchesFrom(running, {});
    // Connected after the application: when it fires, the launch was handled.
    QSignalSpy launches(&running, &SingleInstance::launched);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        defaults.setPasteDirectly(false);
        alerts.clear();
        launches.clear();
        SingleInstance later(QStringLiteral("announcement-test"));
        ASSERT_TRUE(later.passToRunningInstance({QString::fromLatin1(c.url)}));
        ASSERT_TRUE(processEventsUntil([&] { return launches.size() == 1; }));
        EXPECT_EQ(defaults.pasteDirectly(), c.announces);
        EXPECT_EQ(alerts.size(), c.announces ? 1u : 0u);
        if (c.announces && !alerts.empty()) {
            EXPECT_EQ(alerts[0].messageText, "Paste Directly Enabled");
        }
    }
}

} // namespace
