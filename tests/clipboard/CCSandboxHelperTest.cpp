/*
 * Tests the helper that marks direct paste as set up. It writes a marker file into the Application
 * Scripts folder under the data folder and reports itself installed only while that file exists.
 * It runs a paste's completion handler on a later scheduler turn, and it turns the pasteDirectly
 * setting on, with an alert, for one URL form only. Each test starts with no scripts folder. Each
 * ends by removing it, whether it is a folder or a blocking file, and by clearing any alert
 * responder.
 */
#include "clipboard/CCSandboxHelper.h"
#include "platform/Alert.h"
#include "platform/Paths.h"
#include "settings/WIUserDefaults.h"
#include "support/LibraryFixtures.h"
#include "support/ManualScheduler.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

QString scriptsFolder() {
    return Paths::dataFolder() + "/Quiverlane/Application Scripts";
}

class SandboxHelper : public testing::Test {
protected:
    void SetUp() override { QDir(scriptsFolder()).removeRecursively(); }
    void TearDown() override {
        Alert::setResponder({});
        // Both removals are needed: QFile::remove deletes the plain file one test puts where the
        // folder belongs, and removeRecursively deletes a real folder; each does nothing when the
        // other case holds.
        QFile::remove(scriptsFolder());
        QDir(scriptsFolder()).removeRecursively();
    }

    SettingsFixture settings_;
    // Declared after settings_, so members initialise in that order and the defaults are built
    // from a ready fixture.
    std::unique_ptr<WIUserDefaults> defaults_ = settings_.makeDefaults();
};

TEST_F(SandboxHelper, WritesItsMarkerIntoTheApplicationScriptsFolderWhenMissing) {
    // Construction alone makes the scripts folder, but not the script inside it.
    CCSandboxHelper helper(defaults_.get());
    const QString script = scriptsFolder() + "/Quiverlane Helper.scpt";
    EXPECT_EQ(helper.scriptURL().toLocalFile(), script);
    EXPECT_TRUE(QDir(scriptsFolder()).exists()) << "made for the helper program to write into";
    EXPECT_FALSE(helper.helperIsInstalled());

    helper.installAppleScriptIfNeeded();
    EXPECT_TRUE(helper.helperIsInstalled());
    EXPECT_EQ(readFile(script),
              QByteArray("Quiverlane's direct paste is set up: this file marks it, and nothing "
                         "runs it.\n"))
        << "a marker, and no script of the other platform";

    // A script the helper program left is not looked into, nor replaced.
    QFile other(script);
    // Foreign contents at the script path: installAppleScriptIfNeeded must see that a file exists
    // and leave it as it is.
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("the helper's own");
    other.close();
    helper.installAppleScriptIfNeeded();
    EXPECT_EQ(readFile(script), QByteArray("the helper's own"));

    // Deleted while running: missing until it is written again.
    QFile::remove(script);
    // helperIsInstalled looks at the file on each call, so a deletion after installing shows at
    // once.
    EXPECT_FALSE(helper.helperIsInstalled());
}

TEST_F(SandboxHelper, AScriptThatCannotBeWrittenIsLoggedAndCountsAsMissing) {
    // Where the folder should be there is a file, so nothing can be made inside.
    QDir().mkpath(Paths::dataFolder() + "/Quiverlane");
    // An empty file at the folder's path makes every attempt to create the script inside it fail.
    QFile blocker(scriptsFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    LogCapture log;
    CCSandboxHelper helper(defaults_.get());
    helper.installAppleScriptIfNeeded();
    EXPECT_FALSE(helper.helperIsInstalled());
    // Exactly one log line: the failure is logged once, and nothing else is logged on the way.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(
        log.lines().front().startsWith("[DEBUG] Could not make script file because of error: "))
        << log.lines().front().toStdString();
}

TEST_F(SandboxHelper, PastingCallsItsHandlerOnALaterTurnWithOrWithoutTheScript) {
    ManualScheduler scheduler;
    CCSandboxHelper helper(defaults_.get());
    // Both without and with the marker, the handler must not run inside
    // pasteDirectlyWithCompletionHandler, only when the scheduler turns.
    for (bool installed : {false, true}) {
        if (installed)
            helper.installAppleScriptIfNeeded();
        int called = 0;
        helper.pasteDirectlyWithCompletionHandler([&] { ++called; });
        EXPECT_EQ(called, 0) << installed;
        scheduler.advance(0);
        EXPECT_EQ(called, 1) << installed;
    }
}

TEST_F(SandboxHelper, OnlyTheHelpersOwnURLTurnsDirectPasteOnAndConfirmsIt) {
    struct Case {
        const char* url;
        bool announces;
    };
    // Only the scheme quiverlane with the exact lowercase host helperwasinstalled counts; a path
    // or query after it is allowed. Different case, a longer host, the opaque form without
    // slashes, no scheme and the empty string are all ignored.
    const Case cases[] = {
        {"quiverlane://helperwasinstalled", true},
        {"quiverlane://helperwasinstalled/?from=helper", true},
        {"quiverlane://HelperWasInstalled", false},
        {"quiverlane://helperwasinstalled.example", false},
        {"quiverlane://other", false},
        {"quiverlane:helperwasinstalled", false},
        {"helperwasinstalled", false},
        {"", false},
    };
    std::vector<AlertRequest> alerts;
    // Records each alert and answers with button 0, so no dialog waits for a click.
    Alert::setResponder([&](const AlertRequest& request) {
        alerts.push_back(request);
        return 0;
    });
    CCSandboxHelper helper(defaults_.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Reset before every case, so an announcing case earlier in the table cannot leave the
        // setting on for the next.
        defaults_->setPasteDirectly(false);
        alerts.clear();
        helper.handleAppleEvent(c.url);
        EXPECT_EQ(defaults_->pasteDirectly(), c.announces);
        ASSERT_EQ(alerts.size(), c.announces ? 1u : 0u);
        if (c.announces) {
            EXPECT_EQ(alerts[0].messageText, "Paste Directly Enabled");
            EXPECT_EQ(alerts[0].informativeText,
                      "The Quiverlane Helper application was installed.");
            EXPECT_EQ(alerts[0].buttons, QStringList({"Okay"}));
        }
    }

    // Already on: confirmed again each time.
    alerts.clear();
    // Both calls come while the setting is already on, and each still shows its alert.
    helper.handleAppleEvent("quiverlane://helperwasinstalled");
    helper.handleAppleEvent("quiverlane://helperwasinstalled");
    EXPECT_EQ(alerts.size(), 2u);
    EXPECT_TRUE(defaults_->pasteDirectly());
}

} // namespace
