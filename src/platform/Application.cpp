/*
 * Wraps QApplication: it calls the delegate's launch callbacks around exec, turns SIGTERM and
 * SIGINT into termination through a socket pair the event loop watches, and sends launch arguments
 * either to URL opening or to reopen. terminate records the exit code and leaves the loop, and
 * finishTermination calls applicationWillTerminate at most once.
 */
#include "platform/Application.h"

#include "platform/SingleInstance.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};
Application* current = nullptr;

void forwardSignal(int number) {
    // A signal handler may only make async-signal-safe calls, so it just writes one byte; the
    // notifier then reads it in the event loop.
    const char byte = char(number);
    [[maybe_unused]] ssize_t written = ::write(signalPipe[1], &byte, 1);
}
} // namespace

Application* Application::shared() {
    return current;
}

Application::Application(QApplication& qtApplication, ApplicationDelegate& delegate)
    : qt_(qtApplication), delegate_(delegate) {
    current = this;
    // Closing the last window keeps the program running.
    qt_.setQuitOnLastWindowClosed(false);
    // The pair is created once per process; a later Application reuses it. The write end is
    // non-blocking, so a full socket makes the handler's write fail instead of hanging.
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0)
        ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    if (signalPipe[0] >= 0) {
        signalNotifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
        connect(signalNotifier_, &QSocketNotifier::activated, this, &Application::readSignal);
        struct sigaction action = {};
        action.sa_handler = forwardSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
    }
    connect(&qt_, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive)
            delegate_.applicationDidBecomeActive();
        else if (s == Qt::ApplicationInactive)
            delegate_.applicationDidResignActive();
    });
    connect(&qt_, &QCoreApplication::aboutToQuit, this, &Application::finishTermination);
}

Application::~Application() {
    if (current == this)
        current = nullptr;
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
}

void Application::readSignal() {
    char byte = 0;
    [[maybe_unused]] ssize_t got = ::read(signalPipe[0], &byte, 1);
    // The byte's value is not looked at: either signal ends the run with code 0.
    terminate(0);
}

int Application::run() {
    delegate_.applicationWillFinishLaunching();
    // terminate was called inside applicationWillFinishLaunching, so exec is skipped.
    if (terminating_) {
        finishTermination();
        return exitCode_;
    }
    // didFinishLaunching waits until the loop runs, and is skipped if termination came first.
    QTimer::singleShot(0, this, [this] {
        if (terminating_)
            return;
        delegate_.applicationDidFinishLaunching();
        handleLaunch(firstArguments_, true);
    });
    const int code = qt_.exec();
    finishTermination();
    // An exit code given to terminate wins over the code exec returns.
    return terminating_ ? exitCode_ : code;
}

void Application::takeLaunchesFrom(SingleInstance& instance, const QStringList& firstArguments) {
    firstArguments_ = firstArguments;
    connect(&instance, &SingleInstance::launched, this,
            [this](const QStringList& arguments) { handleLaunch(arguments); });
}

void Application::handleLaunch(const QStringList& arguments, bool isFirst) {
    bool openedURL = false;
    for (const QString& argument : arguments) {
        if (QUrl(argument).scheme() == QStringLiteral("quiverlane")) {
            delegate_.applicationOpenURL(argument);
            openedURL = true;
        }
    }
    // The first launch is never a reopen, and neither is a launch that carried a URL.
    if (openedURL || isFirst)
        return;
    bool hasVisibleWindows = false;
    for (QWidget* window : QApplication::topLevelWidgets())
        hasVisibleWindows = hasVisibleWindows || window->isVisible();
    delegate_.applicationShouldHandleReopen(hasVisibleWindows);
}

void Application::terminate(int exitCode) {
    if (terminating_)
        return;
    terminating_ = true;
    exitCode_ = exitCode;
    // Also ends any modal loop in progress, such as an alert shown during launch.
    // Before any loop runs there is nothing to end (run() checks first), and an
    // exit then would make every later loop of the process return at once.
    if (qt_.thread()->loopLevel() > 0)
        qt_.exit(exitCode);
}

void Application::finishTermination() {
    // This runs both on aboutToQuit and after exec returns; the flag keeps the delegate to one
    // call.
    if (terminated_)
        return;
    terminated_ = true;
    delegate_.applicationWillTerminate();
}
