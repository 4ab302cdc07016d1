/*
 * Checks that the shared core keeps its first launch configuration, logging one line when launched
 * again, and that the welcome notification names are four distinct strings.
 */
#include "toolkit/MWCore.h"
#include "support/TestSupport.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(MWCore, LetsTheMainWindowsShowAndKeepsItsFirstConfiguration) {
    MWCore& core = MWCore::sharedInstance();
    EXPECT_TRUE(core.canShowMainWindow());
    MWCConfig config;
    config.setAppStoreID("quiverlane");
    config.setShowsRunAtLoginButton(true);
    config.setAppRunsAtLogin(true);
    config.setIsAppStore(false);
    // This first launch sets the configuration that the later checks read back through config().
    core.applicationDidLaunchWithConfig(config);
    ASSERT_TRUE(core.config());
    EXPECT_TRUE(core.config()->appRunsAtLogin());
    EXPECT_TRUE(core.config()->showsRunAtLoginButton());

    // The capture starts only after the first launch, so the one expected line comes from the
    // second call, which leaves the first configuration in place.
    TestSupport::LogCapture log;
    MWCConfig second;
    core.applicationDidLaunchWithConfig(second);
    EXPECT_TRUE(core.config()->appRunsAtLogin());
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(core.canShowMainWindow());
    EXPECT_FALSE(MWCHappinessManager::ratingWindowIsVisible());
}

// Index 2 is checked only through the distinctness of all four names.
TEST(MWCore, TheWelcomeNotificationsAreFourDistinctNames) {
    const QStringList names = MWCWelcomeNotifications::table();
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 4);
    EXPECT_EQ(names[0], MWCWelcomeNotifications::welcomeWindowDidOpen);
    EXPECT_EQ(names[1], MWCWelcomeNotifications::welcomeWindowDidClose);
    EXPECT_EQ(names[3], MWCWelcomeNotifications::runAtLoginDidChange);
}

} // namespace
