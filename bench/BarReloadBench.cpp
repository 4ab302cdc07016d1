// The bar shown over a library of 10,000 shortcuts, taking a burst of 1,000
// shortcut changes and the unmount of a volume holding 1,000 of them, each
// measured beside one full reload of the bar in the same run.
#include "BenchSession.h"
#include "bar/QVBookmarksWindowController.h"
#include "library/QVGroupManager.h"
#include "platform/MountTable.h"
#include "platform/NotificationCenter.h"
#include "platform/VolumeMonitor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <sys/sysmacros.h>

namespace {

constexpr int groupCount = 10;
constexpr int shortcutsPerGroup = 1000;
constexpr int changedCount = 1000;
// Every tenth shortcut lies on the volume, so that it holds 1,000 spread over all groups.
constexpr int volumeStride = 10;

// Wall time and this thread's processor time: the machine is shared, and the
// bar's work is all on this thread.
struct Seconds {
    double wall = 0;
    double cpu = 0;
    Seconds& operator+=(const Seconds& other) {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

class Stopwatch {
public:
    Stopwatch() : wall_(std::chrono::steady_clock::now()), cpu_(threadSeconds()) {}
    Seconds elapsed() const {
        return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count(),
                threadSeconds() - cpu_};
    }

private:
    static double threadSeconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }
    std::chrono::steady_clock::time_point wall_;
    double cpu_;
};

struct ShownBar {
    QTemporaryDir dir;
    std::vector<QVFilePtr> all;
    std::vector<QVFilePtr> onVolume;
    std::vector<MountEntry> withoutVolume;
    std::vector<MountEntry> withVolume;
    std::unique_ptr<QVBookmarksWindowController> bar;

    ShownBar() {
        const QString volume = dir.filePath(QStringLiteral("volume"));
        std::vector<QVGroupPtr> groups;
        for (int g = 0; g < groupCount; ++g) {
            std::vector<QVFilePtr> files;
            for (int i = 0; i < shortcutsPerGroup; ++i) {
                const int n = g * shortcutsPerGroup + i;
                const QString folder = n % volumeStride == 0
                                           ? volume
                                           : dir.filePath(QStringLiteral("folder-%1").arg(g));
                QDir().mkpath(folder);
                const QString path = folder + QStringLiteral("/Document %1.txt").arg(n);
                QFile(path).open(QIODevice::WriteOnly);
                auto file = std::make_shared<QVFile>();
                file->setUrl(QUrl::fromLocalFile(path));
                files.push_back(file);
                all.push_back(file);
                if (n % volumeStride == 0)
                    onVolume.push_back(file);
            }
            auto group = std::make_shared<QVGroup>();
            group->setName(QStringLiteral("Group %1").arg(g));
            group->updateFiles(files);
            groups.push_back(group);
        }
        // A recorded mount table: the real one plus the folder as a volume of its own.
        withoutVolume = MountTable::readCurrent();
        withVolume = withoutVolume;
        MountEntry entry;
        entry.mountId = 999999;
        entry.device = makedev(250, 250);
        entry.mountPoint = volume;
        entry.fsType = QStringLiteral("vfat");
        entry.source = QStringLiteral("/dev/recorded");
        withVolume.push_back(entry);
        VolumeMonitor::shared().applyMountTable(withVolume);

        QVGroupManager::sharedInstance().updateGroups(groups);
        bar = MWWindowController::controller<QVBookmarksWindowController>();
        bar->window();
        // The bar hides as it loses the focus, which it does here at once; unshown, nothing is
        // drawn.
        bar->setCanHide(false);
        bar->actuallyShowWindow(false);
        BenchSession::settle();
    }

    // One full reload and its repaint, as the floor the changes are held to.
    Seconds fullReload() {
        const Stopwatch watch;
        bar->reloadData();
        BenchSession::settle();
        return watch.elapsed();
    }
};

ShownBar& shownBar() {
    static ShownBar* made = BenchSession::keepUntilEnd(new ShownBar);
    if (!made->bar->window()->isVisible())
        qFatal("The bar did not show: nothing would be drawn");
    return *made;
}

// Average milliseconds of the full reloads made beside the measured work, and
// how many of them the work cost.
void reportAgainstFullReload(benchmark::State& state, Seconds work, Seconds reload) {
    const double iterations = double(state.iterations());
    state.counters["full_reload_ms"] = benchmark::Counter(reload.wall * 1e3 / iterations);
    state.counters["full_reload_cpu_ms"] = benchmark::Counter(reload.cpu * 1e3 / iterations);
    state.counters["ratio"] = benchmark::Counter(work.wall / reload.wall);
    state.counters["ratio_cpu"] = benchmark::Counter(work.cpu / reload.cpu);
}

void FullReloadOf10000(benchmark::State& state) {
    ShownBar& shown = shownBar();
    for (auto _ : state) {
        shown.bar->reloadData();
        BenchSession::settle();
    }
    state.SetItemsProcessed(state.iterations() * groupCount * shortcutsPerGroup);
}

void Post1000ChangesIn10000(benchmark::State& state) {
    ShownBar& shown = shownBar();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    Seconds reload;
    Seconds changes;
    for (auto _ : state) {
        const Stopwatch watch;
        for (int i = 0; i < changedCount; ++i)
            center.post(QVFile::didChangeNotification, shown.all[i * volumeStride + 5].get());
        BenchSession::settle();
        changes += watch.elapsed();
        state.PauseTiming();
        reload += shown.fullReload();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * changedCount);
    reportAgainstFullReload(state, changes, reload);
}

void UnmountVolumeOf1000In10000(benchmark::State& state) {
    ShownBar& shown = shownBar();
    VolumeMonitor& monitor = VolumeMonitor::shared();
    Seconds reload;
    Seconds unmount;
    Seconds reacting; // the shortcuts' own part, before the bar does anything
    for (auto _ : state) {
        const Stopwatch watch;
        monitor.applyMountTable(shown.withoutVolume);
        reacting += watch.elapsed();
        BenchSession::settle();
        unmount += watch.elapsed();
        state.PauseTiming();
        if (!shown.onVolume.front()->hasError())
            state.SkipWithError("the shortcuts on the volume did not see it go");
        reload += shown.fullReload();
        monitor.applyMountTable(shown.withVolume); // the volume comes back for the next round
        BenchSession::settle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(shown.onVolume.size()));
    reportAgainstFullReload(state, unmount, reload);
    state.counters["shortcuts_cpu_ms"] =
        benchmark::Counter(reacting.cpu * 1e3 / double(state.iterations()));
}

BENCHMARK(FullReloadOf10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Post1000ChangesIn10000)->Unit(benchmark::kMillisecond);
BENCHMARK(UnmountVolumeOf1000In10000)->Unit(benchmark::kMillisecond);

} // namespace
