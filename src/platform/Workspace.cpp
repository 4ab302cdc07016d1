/*
 * Opens a URL through the opener set by setOpener or, when none is set, through GIO's default
 * handler for the URI, and turns a failure into a sentence for the user. The opener lives in a
 * function-local static, so it exists before its first use.
 */
#include "platform/Workspace.h"

#include <gio/gio.h>

namespace Workspace {
namespace {
Opener& opener() {
    static Opener current;
    return current;
}

QString reasonFor(const GError* error) {
    if (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED))
        return QStringLiteral("No application is installed that can open it.");
    if (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_FOUND))
        return QStringLiteral("It has been deleted or moved.");
    // Other GIO errors pass their own message through; a failure with no error object gets the
    // generic sentence.
    return error ? QString::fromUtf8(error->message)
                 : QStringLiteral("No application could open it.");
}
} // namespace

void setOpener(Opener o) {
    opener() = std::move(o);
}

bool openURL(const QUrl& url, QString* whyNot) {
    if (opener()) {
        const bool opened = opener()(url);
        // An opener answers only yes or no, so the user gets the generic reason.
        if (!opened && whyNot)
            *whyNot = reasonFor(nullptr);
        return opened;
    }
    // GIO says whether a handler took it; starting xdg-open would only say that
    // xdg-open itself started.
    GError* error = nullptr;
    GAppLaunchContext* context = g_app_launch_context_new();
    const gboolean opened =
        g_app_info_launch_default_for_uri(url.toEncoded().constData(), context, &error);
    g_object_unref(context);
    if (!opened && whyNot)
        *whyNot = reasonFor(error);
    g_clear_error(&error);
    return opened;
}
} // namespace Workspace
