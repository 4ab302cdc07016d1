/*
 * Keeps one GIO directory monitor per parent folder of a presented file and passes each monitor
 * event to the presenters whose recorded path it names. addFilePresenter records the presenter's
 * folder and path in presented_ and its pointer in that folder's list. removeFilePresenter undoes
 * both, and cancels and releases the monitor once the folder has no presenters left. The static
 * changed callback turns rename, move and delete events into handleMove, handleMoveToUnusableName
 * or handleDisappearance, and all three go through tellPresentersAt. The registry never updates a
 * recorded path by itself, so a presenter whose path changes is followed at the new path only
 * after addFilePresenter is called again.
 */
#include "platform/FilePresenter.h"

#include "platform/FileURLs.h"
#include "platform/ResourceValues.h"

#include <gio/gio.h>
#include <optional>

namespace {

// The path's bytes as the kernel has them; nothing for a file without a local path.
std::optional<QByteArray> bytesOf(GFile* file) {
    // Some monitor events carry no second file, so `other` may be null here.
    if (!file)
        return std::nullopt;
    // g_file_get_path returns a newly allocated string, or null for a file with no local path. It
    // is copied into the QByteArray and then freed.
    char* raw = g_file_get_path(file);
    if (!raw)
        return std::nullopt;
    QByteArray bytes(raw);
    g_free(raw);
    return bytes;
}

std::optional<QString> pathOf(GFile* file) {
    const std::optional<QByteArray> bytes = bytesOf(file);
    // A path whose bytes FileNames::decode rejects also yields nothing, so the callback skips that
    // event.
    return bytes ? FileNames::decode(*bytes) : std::nullopt;
}

// For example, "/a/b" has its last slash at index 2 and gives "/a". "/a" has its slash at 0 and
// gives "/", and a path with no slash (-1) also gives "/".
QString parentFolder(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

} // namespace

// Never destroyed: presenters held by other long-lived objects leave it as the
// process ends.
FilePresenterRegistry& FilePresenterRegistry::shared() {
    static FilePresenterRegistry* registry = new FilePresenterRegistry;
    return *registry;
}

FilePresenterRegistry::Folder* FilePresenterRegistry::watch(const QString& folderPath) {
    // An existing entry is reused, so a folder never gets a second monitor.
    auto it = folders_.find(folderPath);
    if (it != folders_.end())
        return &it.value();
    GFile* file = g_file_new_for_path(FileNames::encode(folderPath).constData());
    GError* error = nullptr;
    GFileMonitor* monitor =
        g_file_monitor_directory(file, G_FILE_MONITOR_WATCH_MOVES, nullptr, &error);
    g_object_unref(file);
    // A folder that cannot be monitored yields null, and addFilePresenter then records nothing for
    // the presenter.
    if (!monitor) {
        g_clear_error(&error);
        return nullptr;
    }
    // The registry is passed as user data, which is also what removeFilePresenter uses to
    // disconnect this handler.
    g_signal_connect(monitor, "changed", G_CALLBACK(&FilePresenterRegistry::changed), this);
    // The entry is created only after the monitor exists, so every Folder in folders_ holds a live
    // monitor.
    Folder& folder = folders_[folderPath];
    folder.monitor = monitor;
    return &folder;
}

void FilePresenterRegistry::addFilePresenter(FilePresenter* presenter) {
    const QString path = presenter->presentedItemPath();
    // Adding again with an unchanged path does nothing. Otherwise the old registration is dropped
    // first, so a presenter sits in at most one folder's list.
    if (auto it = presented_.constFind(presenter); it != presented_.constEnd() && it->path == path)
        return;
    removeFilePresenter(presenter);
    // A presenter with an empty path ends up unregistered.
    if (path.isEmpty())
        return;
    const QString folderPath = parentFolder(path);
    Folder* folder = watch(folderPath);
    if (!folder)
        return;
    folder->presenters.push_back(presenter);
    presented_.insert(presenter, Presented{folderPath, path});
}

void FilePresenterRegistry::removeFilePresenter(FilePresenter* presenter) {
    auto it = presented_.find(presenter);
    if (it == presented_.end())
        return;
    const QString folderPath = it->folder;
    // The folder path was copied out first because erasing invalidates `it`.
    presented_.erase(it);
    auto folder = folders_.find(folderPath);
    if (folder == folders_.end())
        return;
    std::erase(folder->presenters, presenter);
    if (folder->presenters.empty()) {
        // The handler is disconnected before the monitor is cancelled and unreferenced, so no
        // later event can reach this registry through a freed folder entry.
        g_signal_handlers_disconnect_by_data(folder->monitor, this);
        g_file_monitor_cancel(folder->monitor);
        g_object_unref(folder->monitor);
        folders_.erase(folder);
    }
}

bool FilePresenterRegistry::isPresenting(const FilePresenter* presenter) const {
    return presented_.contains(presenter);
}

void FilePresenterRegistry::changed(GFileMonitor*, GFile* file, GFile* other, int event,
                                    void* self) {
    // `self` is the registry pointer given to g_signal_connect in watch.
    auto* registry = static_cast<FilePresenterRegistry*>(self);
    const std::optional<QString> path = pathOf(file);
    if (!path)
        return;
    switch (event) {
    case G_FILE_MONITOR_EVENT_RENAMED:
    case G_FILE_MONITOR_EVENT_MOVED_OUT:
        // The destination's bytes are read before decoding, so a name that is not valid UTF-8 can
        // still be reported as a URL. With no destination, the file counts as gone.
        if (const std::optional<QByteArray> to = bytesOf(other)) {
            if (const std::optional<QString> decoded = FileNames::decode(*to))
                registry->handleMove(*path, *decoded);
            else
                registry->handleMoveToUnusableName(*path, *to);
        } else {
            registry->handleDisappearance(*path);
        }
        break;
    case G_FILE_MONITOR_EVENT_MOVED_IN:
        // The same move is also reported where it came from when that folder is watched.
        if (const std::optional<QString> from = pathOf(other))
            registry->handleMove(*from, *path);
        break;
    case G_FILE_MONITOR_EVENT_DELETED:
        registry->handleDisappearance(*path);
        break;
    // Creations, content changes and attribute changes are ignored.
    default:
        break;
    }
}

// Only the parent folder's list is searched, and a presenter matches only if its recorded path
// equals `path` exactly. The result is a copy, so reactions can change the registry while callers
// iterate over it.
std::vector<FilePresenter*> FilePresenterRegistry::presentersAt(const QString& path) const {
    std::vector<FilePresenter*> found;
    auto folder = folders_.constFind(parentFolder(path));
    if (folder == folders_.constEnd())
        return found;
    for (FilePresenter* presenter : folder->presenters) {
        if (presented_.value(presenter).path == path)
            found.push_back(presenter);
    }
    return found;
}

void FilePresenterRegistry::tellPresentersAt(const QString& path,
                                             const std::function<void(FilePresenter*)>& tell) {
    for (FilePresenter* presenter : presentersAt(path)) {
        // A presenter removed or moved by an earlier one's reaction is not told.
        auto it = presented_.constFind(presenter);
        if (it != presented_.constEnd() && it->path == path)
            tell(presenter);
    }
}

void FilePresenterRegistry::handleMove(const QString& from, const QString& to) {
    tellPresentersAt(from,
                     [&](FilePresenter* presenter) { presenter->presentedItemDidMoveTo(to); });
}

void FilePresenterRegistry::handleMoveToUnusableName(const QString& from, const QByteArray& to) {
    // The URL is built once and shared by every presenter told.
    const QUrl url = FileURLs::fromPathBytes(to);
    tellPresentersAt(from, [&](FilePresenter* presenter) {
        presenter->presentedItemDidMoveToUnusableName(url);
    });
}

void FilePresenterRegistry::handleDisappearance(const QString& path) {
    tellPresentersAt(
        path, [](FilePresenter* presenter) { presenter->presentedItemDidMoveToUnknownPlace(); });
}
