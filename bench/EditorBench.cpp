// The shortcut editor over a library of 10,000 shortcuts: choosing a group of
// 1,000 and painting what shows, and dropping 100 files into a group.
#include "BenchSession.h"
#include "library/QVGroupManager.h"
#include "manage/WIEditorModule.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

namespace {

// The library holds ten named groups of 1,000 shortcuts each, 10,000 in all, and a pinned group in
// front of them; each drop adds 100 more to one group.
constexpr int groupCount = 10;
constexpr int shortcutsPerGroup = 1000;
constexpr int droppedCount = 100;

struct EditorLibrary {
    QTemporaryDir dir;
    std::vector<QVGroupPtr> groups;
    QWidget window;
    std::unique_ptr<WIEditorModule> editor;
    QMimeData dropped;

    EditorLibrary() {
        // The pinned group goes first, so groups[g + 1] holds Group g, and the benchmarks choose
        // rows 1 to 10 and drop into groups[1], past this entry.
        auto pinned = std::make_shared<QVGroup>();
        pinned->setPinned(true);
        groups.push_back(pinned);
        for (int g = 0; g < groupCount; ++g) {
            const QString folder = dir.filePath(QStringLiteral("group-%1").arg(g));
            QDir().mkpath(folder);
            std::vector<QVFilePtr> files;
            for (int i = 0; i < shortcutsPerGroup; ++i)
                files.push_back(shortcut(folder + QStringLiteral("/Document %1.txt").arg(i)));
            auto group = std::make_shared<QVGroup>();
            group->setName(QStringLiteral("Group %1").arg(g));
            group->updateFiles(files);
            groups.push_back(group);
        }
        // The dropped files are created empty on disk, and one mime data holding their 100 URLs is
        // reused for every drop.
        QDir().mkpath(dir.filePath("dropped"));
        QList<QUrl> urls;
        for (int i = 0; i < droppedCount; ++i) {
            const QString path = dir.filePath(QStringLiteral("dropped/File %1.txt").arg(i));
            QFile(path).open(QIODevice::WriteOnly);
            urls.append(QUrl::fromLocalFile(path));
        }
        dropped.setUrls(urls);
        QVGroupManager::sharedInstance().updateGroups(groups);
        QVGroupManager::sharedInstance().saveSilently(true);
        // The editor's view is laid out in a window of fixed size and shown, so the files table's
        // viewport covers the same area on every run.
        editor = MWViewController::controller<WIEditorModule>();
        (new QVBoxLayout(&window))->addWidget(editor->view());
        window.resize(1000, 600);
        window.show();
    }
    // Creates the file empty so that the shortcut points at a real file.
    static QVFilePtr shortcut(const QString& path) {
        QFile(path).open(QIODevice::WriteOnly);
        auto file = std::make_shared<QVFile>();
        file->setUrl(QUrl::fromLocalFile(path));
        return file;
    }
};

// Made on first use and deleted after the last benchmark; both benchmarks share it, so the second
// finds the editor as the first left it.
EditorLibrary& library() {
    static EditorLibrary* made = BenchSession::keepUntilEnd(new EditorLibrary);
    return *made;
}

void ChooseGroupOf1000(benchmark::State& state) {
    EditorLibrary& lib = library();
    int row = 1;
    for (auto _ : state) {
        lib.editor->groupsTableView()->selectRowIndexes({row});
        // Grabbing the viewport paints the visible rows, so each iteration pays for drawing the
        // new group as well as for selecting it.
        benchmark::DoNotOptimize(lib.editor->filesTableView()->viewport()->grab());
        // Cycles through rows 1 to 10, never row 0: row 3 becomes 3 % 10 + 1 = 4, and row 10
        // becomes 10 % 10 + 1 = 1, so each choice is a different group.
        row = row % groupCount + 1;
    }
    state.SetItemsProcessed(state.iterations() * shortcutsPerGroup);
}

// Each shortcut dropped is looked for in the whole library first, and the drop
// ends with one save of it.
void Drop100FilesIntoALibraryOf10000(benchmark::State& state) {
    EditorLibrary& lib = library();
    // Shows groups[1] in the files table, the group that the drop targets.
    lib.editor->groupsTableView()->selectRowIndexes({1});
    const QVGroupPtr group = lib.groups[1];
    // Restored outside the timing after each drop, so every drop adds the same 100 files to the
    // same 1,000 shortcuts rather than to a group that keeps growing.
    const std::vector<QVFilePtr> before = group->files();
    for (auto _ : state) {
        lib.editor->acceptFilesTableViewDrop({lib.dropped, nullptr}, 0,
                                             MWTableViewDropOperation::Above, group);
        state.PauseTiming();
        group->updateFiles(before);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * droppedCount);
}

BENCHMARK(ChooseGroupOf1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Drop100FilesIntoALibraryOf10000)->Unit(benchmark::kMillisecond);

} // namespace
