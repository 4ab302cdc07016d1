#include "BenchSession.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <vector>

namespace {
std::vector<std::function<void()>>& releases() {
    static std::vector<std::function<void()>> pending;
    return pending;
}
} // namespace

void BenchSession::settle() {
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    for (int idle = 0; idle < 2;)
        idle = dispatcher->processEvents(QEventLoop::AllEvents) ? 0 : idle + 1;
}

void BenchSession::atEnd(std::function<void()> release) {
    releases().push_back(std::move(release));
}

int main(int argc, char** argv) {
    // The benchmarks save libraries: never into the settings of whoever runs them.
    QTemporaryDir home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QDir(home.path()).filePath(variable).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Last kept, first released: a later fixture may hold on to an earlier one.
    while (!releases().empty()) {
        std::function<void()> release = std::move(releases().back());
        releases().pop_back();
        release();
    }
    return 0;
}
