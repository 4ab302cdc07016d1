// Decoding and resolving a library of 10,000 shortcuts on real files, encoding it,
// and a plain stat of the same paths for comparison.
#include "BenchSession.h"
#include "library/LibraryArchive.h"
#include "library/QVGroup.h"
#include "platform/KeyedArchive.h"
#include "settings/WIUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/stat.h>

namespace {

// Shortcut i lies in folder i % 100 and group i % 10. For example, shortcut 1234 lies in folder-34
// and Group 4, so each group's 1,000 shortcuts are spread over ten folders.
constexpr int shortcutCount = 10000;
constexpr int folderCount = 100;
constexpr int groupCount = 10;

// The real files, their paths for the stat loop, the groups and their archive, all built once.
struct Library {
    QTemporaryDir dir;
    std::vector<QByteArray> paths;
    std::vector<QVGroupPtr> groups;
    QByteArray archive;

    Library() {
        // Registered before encode() runs at the end of construction.
        registerLibraryArchiveClasses();
        std::vector<std::vector<QVFilePtr>> files(groupCount);
        for (int i = 0; i < shortcutCount; ++i) {
            const QString folder = dir.filePath(QStringLiteral("folder-%1").arg(i % folderCount));
            QDir().mkpath(folder);
            const QString path = folder + QStringLiteral("/Document %1.txt").arg(i);
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            // Kept in the file system's encoding, so the stat loop hands each path to stat without
            // converting it.
            paths.push_back(QFile::encodeName(path));
            auto shortcut = std::make_shared<QVFile>();
            shortcut->setUrl(QUrl::fromLocalFile(path));
            files[i % groupCount].push_back(shortcut);
        }
        for (int g = 0; g < groupCount; ++g) {
            groups.push_back(std::make_shared<QVGroup>());
            groups.back()->setName(QStringLiteral("Group %1").arg(g));
            groups.back()->updateFiles(files[g]);
        }
        // Encoded once. DecodeAndResolve decodes these same bytes on every iteration, and Encode
        // reports their size.
        archive = encode();
    }

    QByteArray encode() const {
        return KeyedArchiver::archivedData(std::vector<ArchivablePtr>(groups.begin(), groups.end()),
                                           ArchiveFormat::Binary);
    }

    // One stat per shortcut path; it returns its own wall time so that callers can add it up while
    // the timing is paused.
    double statLoopSeconds() const {
        const auto start = std::chrono::steady_clock::now();
        struct stat info;
        for (const QByteArray& path : paths)
            benchmark::DoNotOptimize(::stat(path.constData(), &info));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

Library& library() {
    // Shared by all three benchmarks. Its construction runs at the first call, before any timed
    // loop.
    static Library* shared = BenchSession::keepUntilEnd(new Library);
    return *shared;
}

void StatLoop(benchmark::State& state) {
    Library& lib = library();
    for (auto _ : state)
        benchmark::DoNotOptimize(lib.statLoopSeconds());
    state.SetItemsProcessed(state.iterations() * shortcutCount);
}

void DecodeAndResolve(benchmark::State& state) {
    Library& lib = library();
    double decodeSeconds = 0;
    double statSeconds = 0;
    for (auto _ : state) {
        // A clock of its own around the decode alone, since the stat loop later in the same
        // iteration runs with the timing paused.
        const auto start = std::chrono::steady_clock::now();
        std::vector<QVGroupPtr> groups =
            KeyedUnarchiver::castAll<QVGroup>(KeyedUnarchiver::unarchiveArray(lib.archive));
        decodeSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(groups.data());
        state.PauseTiming();
        groups.clear(); // tearing the library down is not part of loading it
        statSeconds += lib.statLoopSeconds();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * shortcutCount);
    // Average milliseconds of the stat loop per iteration. The ratio compares the totals: a decode
    // of 40 ms against a stat loop of 8 ms gives 5.
    state.counters["stat_ms"] = benchmark::Counter(statSeconds * 1e3 / double(state.iterations()));
    state.counters["ratio_to_stat"] = benchmark::Counter(decodeSeconds / statSeconds);
}

void Encode(benchmark::State& state) {
    Library& lib = library();
    for (auto _ : state)
        benchmark::DoNotOptimize(lib.encode());
    state.SetItemsProcessed(state.iterations() * shortcutCount);
    // Measured from the archive made at construction, which holds the same groups that each encode
    // in the loop writes.
    state.counters["archive_kB"] = benchmark::Counter(double(lib.archive.size()) / 1024.0);
}

BENCHMARK(StatLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeAndResolve)->Unit(benchmark::kMillisecond);
BENCHMARK(Encode)->Unit(benchmark::kMillisecond);

} // namespace
