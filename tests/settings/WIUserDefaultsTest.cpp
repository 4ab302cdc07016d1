/*
 * Tests the settings object over a store file kept by SettingsFixture. The cases cover the
 * defaults a fresh store reads, setters that write through and tell only their own key's
 * observers, and changes that survive a child process ending without cleanup. They also cover the
 * login-item setter being called only on a change, and the hot key stored as two integers. Most
 * tests read values back through a second settings object over the same file, so a value is
 * checked as stored rather than as held in one object.
 */
#include "settings/WIUserDefaults.h"
#include "platform/LoginItem.h"
#include "platform/Paths.h"
#include "support/ChildProcesses.h"
#include "support/LibraryFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

// One row of the fresh-store table: `key` tags a failing expectation, `read` calls the typed
// getter, and the result is compared as a QVariant against `expected`.
struct DefaultCase {
    const char* key;
    std::function<QVariant(const WIUserDefaults&)> read;
    QVariant expected;
};

TEST(WIUserDefaults, AFreshStoreReadsTheRegisteredDefaults) {
    SettingsFixture settings;
    auto defaults = settings.makeDefaults();
    const std::vector<DefaultCase> cases = {
        {"isDocked", [](auto& d) { return d.isDocked(); }, true},
        {"hideWindowOnStartup", [](auto& d) { return d.hideWindowOnStartup(); }, false},
        {"showIconInDock", [](auto& d) { return d.showIconInDock(); }, false},
        {"firstLaunch", [](auto& d) { return d.firstLaunch(); }, true},
        {"clickAction", [](auto& d) { return d.clickAction(); }, qint64(0)},
        {"showExtensions", [](auto& d) { return d.showExtensions(); }, false},
        {"pasteDirectly", [](auto& d) { return d.pasteDirectly(); }, true},
        {"undockedFrame", [](auto& d) { return d.undockedFrame(); }, QString()},
        {"isBackgroundApp", [](auto& d) { return d.isBackgroundApp(); }, false},
        {"shouldKeepAbove", [](auto& d) { return d.shouldKeepAbove(); }, false},
        {"suppressGroupDeletionAlert", [](auto& d) { return d.suppressGroupDeletionAlert(); },
         false},
        {"suppressFileDeletionAlert", [](auto& d) { return d.suppressFileDeletionAlert(); }, false},
        {"showCopiedNotification", [](auto& d) { return d.showCopiedNotification(); }, false},
        {"startAtLogin", [](auto& d) { return d.startAtLogin(); }, false},
    };
    // Each row is checked on its own; the streamed key names the row that failed.
    for (const DefaultCase& c : cases)
        EXPECT_EQ(c.read(*defaults), c.expected) << c.key;
    // Neither the hot key nor the group data is in the table: an unset combo reads empty and unset
    // group data reads as an invalid variant.
    EXPECT_TRUE(defaults->hotKeyCombo().isEmpty());
    EXPECT_FALSE(defaults->groupData().isValid());

    // setupDefaults yields key/value pairs; the expected list fixes both which keys are registered
    // and their order, and the other seven rows of the table are not among them.
    QStringList order;
    for (const auto& [key, value] : WIUserDefaults::setupDefaults())
        order << key;
    EXPECT_EQ(order,
              QStringList({"isDocked", "hideWindowOnStartup", "showIconInDock", "firstLaunch",
                           "clickAction", "showExtensions", "pasteDirectly"}));
}

TEST(WIUserDefaults, SettersWriteTheStoreAndTellTheKeysObservers) {
    SettingsFixture settings;
    auto defaults = settings.makeDefaults();
    QObject context;
    QStringList seen;
    // The observer reads the getter from inside the callback, so "showExtensions=1" shows the
    // store already holds the new value when observers are told.
    defaults->observeKey("showExtensions", &context, [&] {
        seen << QString("showExtensions=%1").arg(defaults->showExtensions());
    });
    // Only other keys are set below, so this observer must never fire; it shows observers are
    // called per key.
    defaults->observeKey("isDocked", &context, [&] { seen << "isDocked"; });

    defaults->setShowExtensions(true);
    defaults->setClickAction(2);
    defaults->setUndockedFrame("10 20 300 400 0 0 1280 800");

    // A single entry: setClickAction and setUndockedFrame tell neither observed key.
    EXPECT_EQ(seen, QStringList({"showExtensions=1"}));
    // A second object over the same file sees only what reached the store.
    auto reopened = settings.makeDefaults();
    EXPECT_TRUE(reopened->showExtensions());
    EXPECT_EQ(reopened->clickAction(), 2);
    EXPECT_EQ(reopened->undockedFrame(), "10 20 300 400 0 0 1280 800");

    // An empty frame removes the key instead of storing an empty string.
    reopened->setUndockedFrame(QString());
    EXPECT_FALSE(reopened->store().hasStoredValue("undockedFrame"));
}

// A change must be on disk before the setter returns: a child process changes
// settings and ends without running any destructor or flush of its own.
TEST(WIUserDefaults, ACommittedChangeSurvivesACrashRightAfter) {
    SettingsFixture settings;
    // The explicit length of 10 keeps the bytes after the NUL, which a plain C string would cut
    // off.
    const QByteArray groupBytes("bplist00\0\xff", 10);
    const pid_t parent = getpid();
    // The child inherits the fixture, so it writes the same settings file the parent reads
    // afterwards.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child is killed if the test process dies; if the parent is already gone, it leaves
        // at once.
        if (!dieWithParent(parent))
            _exit(1);
        auto defaults = settings.makeDefaults();
        defaults->setClickAction(3);
        defaults->setIsDocked(false);
        defaults->setGroupData(groupBytes);
        // _exit runs no destructors or atexit handlers, so the settings object is never destroyed;
        // only what the setters themselves wrote can reach the file.
        _exit(0);
    }
    int status = 0;
    // Reading starts only after the child has ended, so every write it made is complete.
    waitpid(child, &status, 0);
    auto defaults = settings.makeDefaults();
    EXPECT_EQ(defaults->clickAction(), 3);
    EXPECT_FALSE(defaults->isDocked());
    EXPECT_EQ(defaults->groupData(), QVariant(groupBytes));
}

TEST(WIUserDefaults, StartAtLoginCallsTheLoginItemOnlyOnAChange) {
    SettingsFixture settings;
    QList<std::pair<QString, bool>> calls;
    bool succeed = true;
    // The injected setter records each call and answers with `succeed`, which the test turns to
    // false later.
    auto defaults = settings.makeDefaults([&](const QString& id, bool enabled) {
        calls.append({id, enabled});
        return succeed;
    });
    LogCapture log;

    // The stored value is already false, so this is no change: no call and no log line.
    defaults->setStartAtLogin(false);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());

    // Exactly one call, with the helper identifier and true, and the new value is stored as a
    // fresh object reads it.
    defaults->setStartAtLogin(true);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], std::make_pair(QString("com.marrowick.quiverlanehelper"), true));
    EXPECT_TRUE(settings.makeDefaults()->startAtLogin());

    // When the setter fails on a removal, a debug line is logged and the stored value still
    // becomes false, in this object and in the file.
    succeed = false;
    defaults->setStartAtLogin(false);
    EXPECT_EQ(
        log.lines(),
        QStringList({"DEBUG: Could not remove com.marrowick.quiverlanehelper to the login items"}));
    EXPECT_FALSE(defaults->startAtLogin());
    EXPECT_FALSE(settings.makeDefaults()->startAtLogin());
}

// Without an injected setter, the real login item is written at the path LoginItem::entryPath
// gives for the helper identifier.
TEST(WIUserDefaults, StartAtLoginWritesAndRemovesTheAutostartEntry) {
    SettingsFixture settings;
    auto defaults = settings.makeDefaults();
    const QString entry = LoginItem::entryPath(WIUserDefaults::loginHelperIdentifier);
    defaults->setStartAtLogin(true);
    ASSERT_TRUE(QFile::exists(entry));
    const QByteArray text = readFile(entry);
    EXPECT_TRUE(text.contains("Type=Application"));
    // The Exec line quotes the running binary's own path, which here is the test binary.
    EXPECT_TRUE(text.contains("Exec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\""));
    defaults->setStartAtLogin(false);
    EXPECT_FALSE(QFile::exists(entry));
}

TEST(WIUserDefaults, ALoginItemThatCannotBeWrittenIsLogged) {
    SettingsFixture settings;
    auto defaults = settings.makeDefaults();
    // A plain file where the autostart folder belongs stops even root.
    QDir(Paths::autostartFolder()).removeRecursively();
    QDir().mkpath(Paths::configFolder());
    QFile blocker(Paths::autostartFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LogCapture log;
    defaults->setStartAtLogin(true);
    QFile::remove(Paths::autostartFolder());
    EXPECT_EQ(
        log.lines(),
        QStringList({"DEBUG: Could not add com.marrowick.quiverlanehelper to the login items"}));
    // Though the entry could not be written, the stored value stays true.
    EXPECT_TRUE(defaults->startAtLogin());
}

TEST(WIUserDefaults, TheHotKeyIsStoredAsTwoIntegersAndReadBackAfterARestart) {
    SettingsFixture settings;
    auto defaults = settings.makeDefaults();
    QObject context;
    int told = 0;
    defaults->observeKey("hotKeyCombo", &context, [&] { ++told; });
    // A combo is a modifier-flag word plus a key code; here two flag bits and code 49.
    const KeyCombo combo{(1ull << 20) | (1ull << 17), 49};
    defaults->setHotKeyCombo(combo);
    // Two store keys are written, yet the observers of "hotKeyCombo" are told once.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(defaults->store().integerForKey("hotKeyCode"), 49);
    // The modifier comes back as a signed integer and is cast, so the flags are compared bit for
    // bit.
    EXPECT_EQ(quint64(defaults->store().integerForKey("hotKeyModifier")), combo.flags);
    EXPECT_EQ(settings.makeDefaults()->hotKeyCombo(), combo);
}

} // namespace
