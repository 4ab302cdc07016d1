#include "support/ChildProcesses.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Set in the copy of this test binary that the test below kills.
const char* const holdVariable = "QUIVERLANE_TEST_HOLD_UNTIL_KILLED";

// The processes whose parent is `parent`, by their command name.
QList<pid_t> childrenOf(pid_t parent, const QByteArray& name) {
    QList<pid_t> found;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isProcess = false;
        const pid_t pid = entry.toInt(&isProcess);
        QFile status("/proc/" + entry + "/status");
        if (!isProcess || !status.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = status.readAll().split('\n');
        if (lines.contains("Name:\t" + name) &&
            lines.contains("PPid:\t" + QByteArray::number(parent)))
            found.append(pid);
    }
    return found;
}

// Gone, or dead and waiting for whoever reaps orphans.
bool ended(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    return !status.open(QIODevice::ReadOnly) || status.readAll().contains("State:\tZ");
}

// Reads until the end of `fd`, which comes once no process holds its other end.
// Answers whether it came in time, and everything read.
std::pair<bool, QByteArray> readToEnd(int fd, int timeoutMs, const QByteArray& until = {}) {
    QByteArray text;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, 100) <= 0)
            continue;
        char buffer[4096];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count <= 0)
            return {count == 0, text};
        text.append(buffer, count);
        if (!until.isEmpty() && text.contains(until))
            return {true, text};
    }
    return {false, text};
}

// The copy's part: a helper of its own, then nothing until it is killed.
[[noreturn]] void holdUntilKilled() {
    QProcess helper;
    TestSupport::dieWithThisProcess(helper);
    helper.start("sleep", {"600"});
    helper.waitForStarted();
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

// A test process killed outright (a timeout, a crash) takes its session bus and
// its helpers with it, and none of them keeps the test runner's output open.
TEST(TestProcess, ItsBusAndHelpersDieWithItEvenWhenKilled) {
    if (qEnvironmentVariableIsSet(holdVariable))
        holdUntilKilled();

    const std::string self =
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    const std::string filter = "--gtest_filter=TestProcess.ItsBusAndHelpersDieWithItEvenWhenKilled";
    std::string hold = std::string(holdVariable) + "=1";
    std::vector<char*> environment{hold.data()};
    for (char** variable = environ; *variable; ++variable)
        environment.push_back(*variable);
    environment.push_back(nullptr);
    const char* const arguments[] = {self.c_str(), filter.c_str(), nullptr};

    int output[2];
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    const pid_t parent = ::getpid();
    const pid_t copy = ::fork();
    ASSERT_GE(copy, 0);
    if (copy == 0) {
        if (!TestSupport::dieWithParent(parent))
            ::_exit(127);
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        ::execve(self.c_str(), const_cast<char* const*>(arguments), environment.data());
        ::_exit(127);
    }
    ::close(output[1]);
    const auto [ready, said] = readToEnd(output[0], 30000, "ready\n");
    const QList<pid_t> helpers = childrenOf(copy, "dbus-daemon") + childrenOf(copy, "sleep");
    ::kill(copy, SIGKILL);
    ::waitpid(copy, nullptr, 0);
    ASSERT_TRUE(ready) << said.toStdString();
    EXPECT_EQ(helpers.size(), 2) << "a bus daemon and a helper";

    const auto [closed, after] = readToEnd(output[0], 10000);
    ::close(output[0]);
    EXPECT_TRUE(closed) << "a process of the killed test still holds its output: "
                        << after.toStdString();
    QElapsedTimer timer;
    timer.start();
    while (!std::all_of(helpers.begin(), helpers.end(), ended) && timer.elapsed() < 10000)
        QThread::msleep(50);
    for (pid_t helper : helpers) {
        EXPECT_TRUE(ended(helper)) << "process " << helper << " outlived its test";
        if (!ended(helper))
            ::kill(helper, SIGKILL);
    }
}

// A service started on demand would outlive the test's bus.
TEST(TestProcess, ItsBusStartsNoServices) {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    ASSERT_TRUE(bus);
    const QStringList activatable = bus->activatableServiceNames();
    EXPECT_EQ(activatable, QStringList{"org.freedesktop.DBus"})
        << activatable.join(' ').toStdString();
}

} // namespace
