#include "support/ChildProcesses.h"
#include "support/CleanSlate.h"
#include "support/ScratchHome.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Listens in the test process's own folder and has no service folders: a
// service the bus started on demand (the accessibility bus, a portal) would
// live on after it, holding the test runner's output.
bool writeSessionBusConfig(const QString& path, const QString& socketFolder) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString config = QStringLiteral(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <type>session</type>\n"
        "  <listen>unix:dir=%1</listen>\n"
        "  <auth>EXTERNAL</auth>\n"
        "  <policy context=\"default\">\n"
        "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
        "    <allow eavesdrop=\"true\"/>\n"
        "    <allow own=\"*\"/>\n"
        "  </policy>\n"
        "</busconfig>\n");
    return file.write(config.arg(socketFolder.toHtmlEscaped()).toUtf8()) > 0;
}

// Tests run in parallel, and several serve or miss a well-known name on the
// session bus (a notification service, a file manager): each process gets a bus
// of its own, so that no test sees another's services. The bus dies with the
// process however that ends, and never writes into the test runner's output.
pid_t startPrivateSessionBus(const QString& folder) {
    const QString config = folder + QStringLiteral("/session-bus.conf");
    if (!writeSessionBusConfig(config, folder))
        return -1;
    const std::string configArgument = "--config-file=" + QFile::encodeName(config).toStdString();
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        return -1;
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t parent = ::getpid();
    const pid_t daemon = ::fork();
    if (daemon == 0) {
        if (!TestSupport::dieWithParent(parent) || nothing < 0)
            ::_exit(127);
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(nothing, STDERR_FILENO);
        ::execlp("dbus-daemon", "dbus-daemon", configArgument.c_str(), "--nofork",
                 "--print-address=1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(output[1]);
    if (nothing >= 0)
        ::close(nothing);
    std::string address;
    char c;
    while (daemon > 0 && ::read(output[0], &c, 1) == 1 && c != '\n')
        address += c;
    ::close(output[0]);
    if (address.empty())
        return -1;
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    return daemon;
}

} // namespace

// Every test process gets XDG folders of its own, so no test reads or writes the
// settings, data or autostart entries of the person running the suite.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The program's resources live in the static library.
    Q_INIT_RESOURCE(resources);
    QTemporaryDir home;
    TestSupport::useScratchHome(home.path());
    // Tests of the real X11 session run without an X server too (listing them,
    // a run outside the test command): they skip themselves there.
    const char* platform = getenv("QT_QPA_PLATFORM");
    const char* display = getenv("DISPLAY");
    if (platform && strcmp(platform, "xcb") == 0 && (!display || !*display))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const pid_t bus = startPrivateSessionBus(home.path());
    int result;
    {
        QApplication app(argc, argv);
        TestSupport::resetAfterEveryTest(home.path());
        result = RUN_ALL_TESTS();
    }
    if (bus > 0) {
        ::kill(bus, SIGTERM);
        ::waitpid(bus, nullptr, 0);
    }
    return result;
}
