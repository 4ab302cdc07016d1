/*
 * Answers questions about the desktop's applications through GIO and starts them, naming each
 * application by the file URL of its desktop entry. A URL leads to a content type when it is
 * local, or to its scheme otherwise, and from there to GIO's registry of handlers; handlers
 * without a desktop-entry file are dropped. launch spawns through a GDesktopAppInfo and reports
 * the process id, which activate later matches against the _NET_WM_PID of each window in the
 * window manager's client list. shared() hands out an instance installed through setShared, or the
 * built-in one when none is installed.
 */
#include "platform/Applications.h"

#include "platform/FrontmostWindow.h"
#include "platform/X11Session.h"

#include <QFileInfo>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <memory>
#include <xcb/xcb.h>

namespace {
Applications*& installed() {
    static Applications* current = nullptr;
    return current;
}

// Deleter for GObject references held in GRef; a null pointer, as a failed GIO call returns, is
// skipped so g_object_unref never sees it.
template <typename T> struct GUnref {
    void operator()(T* object) const {
        if (object)
            g_object_unref(object);
    }
};
template <typename T> using GRef = std::unique_ptr<T, GUnref<T>>;

struct GFree {
    void operator()(void* memory) const { g_free(memory); }
};
using GString_ = std::unique_ptr<char, GFree>;

// Only a GDesktopAppInfo carries a desktop-entry file; any other GAppInfo, a null one, or an entry
// without a file gives an empty URL, which callers take as no application.
QUrl locationOf(GAppInfo* info) {
    if (!info || !G_IS_DESKTOP_APP_INFO(info))
        return {};
    const char* file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(info));
    return file ? QUrl::fromLocalFile(QString::fromUtf8(file)) : QUrl();
}

// Local files are handled by their content type, other locations by their scheme.
QString contentTypeOf(const QUrl& url) {
    if (!url.isLocalFile())
        return {};
    GRef<GFile> file(g_file_new_for_path(url.toLocalFile().toUtf8().constData()));
    // A failed query leaves info null, so a missing or unreadable file yields an empty type rather
    // than an error.
    GRef<GFileInfo> info(g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                           G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    const char* type = info ? g_file_info_get_content_type(info.get()) : nullptr;
    return type ? QString::fromUtf8(type) : QString();
}

// Returns a new reference that the caller must release (both callers wrap it in GRef), or null
// when the URL gives no content type or has no scheme.
GAppInfo* defaultFor(const QUrl& url) {
    if (url.isLocalFile()) {
        const QString type = contentTypeOf(url);
        return type.isEmpty() ? nullptr
                              : g_app_info_get_default_for_type(type.toUtf8().constData(), FALSE);
    }
    return url.scheme().isEmpty()
               ? nullptr
               : g_app_info_get_default_for_uri_scheme(url.scheme().toUtf8().constData());
}

// g_app_info_get_icon hands over no reference, so icon is not released here. A themed icon tries
// its names in order and keeps the first that the current Qt theme resolves.
QIcon iconOf(GAppInfo* info) {
    GIcon* icon = g_app_info_get_icon(info);
    if (!icon)
        return {};
    if (G_IS_FILE_ICON(icon)) {
        GString_ path(g_file_get_path(g_file_icon_get_file(G_FILE_ICON(icon))));
        return path ? QIcon(QString::fromUtf8(path.get())) : QIcon();
    }
    if (G_IS_THEMED_ICON(icon)) {
        for (const gchar* const* name = g_themed_icon_get_names(G_THEMED_ICON(icon)); *name;
             ++name) {
            const QIcon themed = QIcon::fromTheme(QString::fromUtf8(*name));
            if (!themed.isNull())
                return themed;
        }
    }
    return {};
}

void collectPid(GDesktopAppInfo*, GPid pid, gpointer data) {
    *static_cast<qint64*>(data) = pid;
}

// The top-level windows the window manager lists, each with the process it names.
std::vector<std::pair<xcb_window_t, quint32>> clientWindows() {
    std::vector<std::pair<xcb_window_t, quint32>> windows;
    xcb_connection_t* x = X11Session::connection();
    const xcb_atom_t list = X11Session::atom("_NET_CLIENT_LIST");
    const xcb_atom_t pidAtom = X11Session::atom("_NET_WM_PID");
    if (!x || list == XCB_NONE || pidAtom == XCB_NONE)
        return windows;
    // The length is counted in 32-bit units, so at most 4096 window ids are read from the root
    // window's list.
    auto* reply = xcb_get_property_reply(
        x, xcb_get_property(x, 0, X11Session::root(), list, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    if (!reply)
        return windows;
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_window_t));
    for (int i = 0; i < count; ++i) {
        // One round trip per window; a window without exactly one 32-bit _NET_WM_PID is left out.
        auto* pid = xcb_get_property_reply(
            x, xcb_get_property(x, 0, ids[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        if (pid && xcb_get_property_value_length(pid) == 4)
            windows.emplace_back(ids[i], *static_cast<const quint32*>(xcb_get_property_value(pid)));
        free(pid);
    }
    free(reply);
    return windows;
}
} // namespace

Applications& Applications::shared() {
    static Applications real;
    return installed() ? *installed() : real;
}

void Applications::setShared(Applications* applications) {
    installed() = applications;
}

bool Applications::isApplication(const QUrl& url) const {
    const QString suffix = QFileInfo(url.path()).suffix();
    return suffix == u"app" || suffix == u"desktop";
}

QUrl Applications::applicationToOpen(const QUrl& url) const {
    GRef<GAppInfo> info(defaultFor(url));
    return locationOf(info.get());
}

std::vector<DesktopApplication> Applications::applicationsToOpen(const QUrl& url) const {
    GList* all = nullptr;
    if (url.isLocalFile()) {
        const QString type = contentTypeOf(url);
        if (!type.isEmpty())
            all = g_app_info_get_all_for_type(type.toUtf8().constData());
    } else if (!url.scheme().isEmpty()) {
        // Remote locations go through the pseudo content type GIO uses for scheme handlers, e.g.
        // x-scheme-handler/https.
        const QByteArray type = "x-scheme-handler/" + url.scheme().toUtf8();
        all = g_app_info_get_all_for_type(type.constData());
    }
    std::vector<DesktopApplication> applications;
    for (GList* entry = all; entry; entry = entry->next) {
        GAppInfo* info = G_APP_INFO(entry->data);
        const QUrl location = locationOf(info);
        if (!location.isEmpty())
            applications.push_back(
                {location, QString::fromUtf8(g_app_info_get_name(info)), iconOf(info)});
    }
    // Releases the list together with the reference on each GAppInfo, including those skipped for
    // lacking a desktop-entry file.
    g_list_free_full(all, g_object_unref);
    return applications;
}

bool Applications::isFileManager(const QUrl& application) const {
    GRef<GAppInfo> folders(g_app_info_get_default_for_type("inode/directory", FALSE));
    const QUrl fileManager = locationOf(folders.get());
    // An empty location never matches, so without a default folder handler no application is the
    // file manager.
    return !fileManager.isEmpty() && fileManager == application;
}

qint64 Applications::launch(const QUrl& application, const std::vector<QUrl>& documents,
                            QString* whyNot) {
    auto fail = [whyNot](const QString& reason) {
        if (whyNot)
            *whyNot = reason;
        return qint64(0);
    };
    if (!application.isLocalFile())
        return fail(QStringLiteral("It is not an application on this computer."));
    GRef<GDesktopAppInfo> info(
        g_desktop_app_info_new_from_filename(application.toLocalFile().toUtf8().constData()));
    if (!info)
        return fail(QStringLiteral("Its desktop entry is missing or can not be read."));
    GList* uris = nullptr;
    // The list only points at the data of these byte arrays, so they must stay alive until the
    // launch returns; g_list_free below frees only the list cells.
    std::vector<QByteArray> encoded;
    encoded.reserve(documents.size());
    for (const QUrl& document : documents) {
        encoded.push_back(document.toEncoded());
        uris = g_list_append(uris, encoded.back().data());
    }
    GRef<GAppLaunchContext> context(g_app_launch_context_new());
    // Stays 0 when collectPid is never called, the case the header describes as a process that
    // can't be told apart.
    qint64 pid = 0;
    GError* error = nullptr;
    const gboolean launched = g_desktop_app_info_launch_uris_as_manager(
        info.get(), uris, context.get(), G_SPAWN_SEARCH_PATH, nullptr, nullptr, collectPid, &pid,
        &error);
    g_list_free(uris);
    if (!launched) {
        const QString reason = error ? QString::fromUtf8(error->message)
                                     : QStringLiteral("The application could not be started.");
        g_clear_error(&error);
        return fail(reason);
    }
    return pid;
}

void Applications::activate(qint64 pid) {
    // Every client window whose _NET_WM_PID matches is activated, in the order the window manager
    // lists them.
    for (const auto& [window, owner] : clientWindows()) {
        if (owner == pid)
            FrontmostWindow::activate(window);
    }
}
