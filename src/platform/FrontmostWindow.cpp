/*
 * Tracks the window manager's active window through the root window's _NET_ACTIVE_WINDOW property,
 * so that a window belonging to another program can be activated again later. startTracking
 * installs a native event filter once, and each change of that property calls rememberActive.
 * rememberActive reads the property through active() and keeps the result in rememberedWindow
 * unless it is zero or one of this process's windows. activate asks the window manager to raise a
 * window. The connection, root and atom are looked up once, on first use, and do not change after
 * that.
 */
#include "platform/FrontmostWindow.h"

#include "platform/X11Session.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <xcb/xcb.h>

namespace FrontmostWindow {
namespace {

struct X11 {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t activeWindowAtom = XCB_NONE;
};

const X11& x11() {
    // Without a connection, root and atom stay XCB_NONE, and active and activate then return 0 or
    // false.
    static const X11 session = [] {
        X11 result;
        result.connection = X11Session::connection();
        if (result.connection) {
            result.root = X11Session::root();
            result.activeWindowAtom = X11Session::atom("_NET_ACTIVE_WINDOW");
        }
        return result;
    }();
    return session;
}

bool isOurs(WindowId window) {
    for (QWindow* ours : QGuiApplication::allWindows()) {
        // handle() is checked first because calling winId() on a window without a native handle
        // would create one.
        if (ours->handle() && WindowId(ours->winId()) == window)
            return true;
    }
    return false;
}

WindowId rememberedWindow = 0;

// Qt already listens to property changes of the root window; this only looks at them.
class ActiveWindowFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        // The top bit marks events sent with SendEvent; it is masked off so those events match
        // too.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if (change->window == x11().root && change->atom == x11().activeWindowAtom)
            rememberActive();
        // The filter always returns false, so Qt still handles every event itself.
        return false;
    }
};

} // namespace

void startTracking() {
    static bool started = false;
    // Later calls do nothing, and nothing is installed when there is no X connection.
    if (started || !x11().connection)
        return;
    started = true;
    // Lives as long as the application, which deletes nothing it was given here.
    qGuiApp->installNativeEventFilter(new ActiveWindowFilter);
    // This takes an initial reading, since no change event may arrive for a while.
    rememberActive();
}

WindowId active() {
    const X11& session = x11();
    if (!session.connection || session.activeWindowAtom == XCB_NONE)
        return 0;
    // The request reads one 32-bit item from offset 0 and does not delete the property.
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(session.connection,
                               xcb_get_property(session.connection, 0, session.root,
                                                session.activeWindowAtom, XCB_ATOM_WINDOW, 0, 1),
                               nullptr);
    if (!reply)
        return 0;
    WindowId window = 0;
    // An empty property or one in another format leaves the result at 0. The reply was allocated
    // by xcb and is released with free.
    if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        window = *static_cast<const quint32*>(xcb_get_property_value(reply));
    free(reply);
    return window;
}

WindowId remembered() {
    return rememberedWindow;
}

void rememberActive() {
    const WindowId window = active();
    // This process's own windows are skipped, so the remembered window stays the last active
    // window of another program.
    if (window != 0 && !isOurs(window))
        rememberedWindow = window;
}

bool activate(WindowId window) {
    const X11& session = x11();
    if (!session.connection || session.activeWindowAtom == XCB_NONE || window == 0)
        return false;
    // Source 2 ("pager"): the user asked for it, so focus-stealing rules do not apply.
    X11Session::requestOfWindowManager(window, session.activeWindowAtom, {2, XCB_CURRENT_TIME});
    return true;
}

bool activateRemembered() {
    return activate(rememberedWindow);
}

} // namespace FrontmostWindow
