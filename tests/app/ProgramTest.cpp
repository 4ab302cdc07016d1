/*
 * Starts the built executable as a child process, with config and data folders in a temporary
 * directory and the offscreen platform, then stops it with a signal and reads the settings file it
 * left behind. `Program` owns both the directory and the `QProcess`, so each test gets a clean
 * home. A test may seed settings through `defaults()` before `start`, then calls `start`, then
 * `stopWith`, and reads the result afterwards through a new defaults object.
 */
#include "library/StoredGroups.h"
#include "settings/WIUserDefaults.h"
#include "support/ChildProcesses.h"
#include "support/LibraryFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// The real program, started with XDG folders of its own.
class Program {
public:
    // The XDG variables point both folders into `home_`, so the child never touches the user's own
    // settings; the config subfolder is made in advance because `settingsFile` lives in it.
    Program() {
        QDir(home_.path()).mkpath("config/Marrowick");
        QDir(home_.path()).mkpath("data");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home_.filePath("config"));
        env.insert("XDG_DATA_HOME", home_.filePath("data"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(env);
        dieWithThisProcess(process_);
        process_.setProgram(QUIVERLANE_EXECUTABLE);
    }
    // Kills a child that is still running, so a failed assertion leaves no process behind; the
    // wait reaps it before `home_` is removed.
    ~Program() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    QString settingsFile() const { return home_.filePath("config/Marrowick/Quiverlane.conf"); }
    // Builds a new store each time, so a call made after the child exits reads the file as the
    // child left it.
    std::unique_ptr<WIUserDefaults> defaults() const {
        return std::make_unique<WIUserDefaults>(std::make_shared<DefaultsStore>(settingsFile()));
    }
    void start() {
        process_.start();
        ASSERT_TRUE(process_.waitForStarted());
        // Let it come up to its event loop before it is signalled.
        processEventsFor(1500);
        ASSERT_EQ(process_.state(), QProcess::Running);
    }
    // Sends the raw signal rather than `QProcess::terminate`, so SIGINT can be tested as well as
    // SIGTERM; the child gets up to 10 s to save and exit.
    void stopWith(int signal) {
        ::kill(pid_t(process_.processId()), signal);
        ASSERT_TRUE(process_.waitForFinished(10000));
    }
    QProcess& process() { return process_; }

private:
    QTemporaryDir home_;
    QProcess process_;
};

// A fresh program with no library is stopped by each signal in turn; both must exit normally and
// leave exactly one group, pinned and named "Pinned".
TEST(Program, AFirstLaunchWritesThePinnedGroupWhenTerminated) {
    for (int signal : {SIGTERM, SIGINT}) {
        Program program;
        program.start();
        program.stopWith(signal);
        EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
        const std::vector<QVGroupPtr> groups = reloadedGroups(*program.defaults());
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_TRUE(groups[0]->isPinned());
        EXPECT_EQ(groups[0]->name(), "Pinned");
    }
}

TEST(Program, ShortcutsSurviveARelaunchAfterTheirFileMoved) {
    Folder folder;
    Program program;
    {
        auto pinned = groupNamed("Pinned");
        pinned->setPinned(true);
        StoredGroups::save(*program.defaults(),
                           {pinned, groupNamed("Work", {shortcutTo(folder.write("Plan.txt"))})});
    }
    program.start();
    // The file is renamed while the program runs, and it gets 500 ms to notice before being
    // stopped; both the resolved path and the stored last-known path must then name the new file.
    ASSERT_TRUE(QFile::rename(folder.file("Plan.txt"), folder.file("Plan v2.txt")));
    processEventsFor(500);
    program.stopWith(SIGTERM);

    const std::vector<QVGroupPtr> groups = reloadedGroups(*program.defaults());
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_EQ(groups[1]->files().size(), 1u);
    const QVFilePtr file = groups[1]->files()[0];
    EXPECT_EQ(file->path(), folder.file("Plan v2.txt"));
    EXPECT_EQ(file->lastKnownPath(), folder.file("Plan v2.txt"))
        << "the move was saved at termination";
}

TEST(Program, AnUndecodableLibraryEndsTheProgramAndStaysOnDisk) {
    Program program;
    // Written before the child starts, and snapshotted, so the comparison below shows the child
    // wrote nothing over it.
    program.defaults()->store().setObject("groups", QByteArray("definitely not an archive"));
    const QByteArray before = readFile(program.settingsFile());
    program.start(); // the alert waits for an answer
    // Stopping with SIGTERM while the alert is still open must leave the file byte for byte as it
    // was, with the load error on standard error.
    program.stopWith(SIGTERM);
    EXPECT_EQ(readFile(program.settingsFile()), before);
    EXPECT_TRUE(program.process().readAllStandardError().contains(
        "Could not load actions because of error"));
}

} // namespace
