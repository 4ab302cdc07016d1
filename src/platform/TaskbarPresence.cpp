#include "platform/TaskbarPresence.h"

#include "platform/X11Session.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

namespace TaskbarPresence {
namespace {

bool listed = true;
const char* const neverListedProperty = "quiverlaneNeverListed";

bool isOrdinaryWindow(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return window->isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

bool isNeverListed(const QWidget* window) {
    return window->property(neverListedProperty).toBool();
}

// The window manager keeps _NET_WM_STATE of a mapped window; it is asked to change it.
void apply(QWidget* window) {
    if (!X11Session::connection() || !window->windowHandle())
        return;
    const bool never = isNeverListed(window);
    if (!never && !isOrdinaryWindow(window))
        return;
    static const xcb_atom_t state = X11Session::atom("_NET_WM_STATE");
    static const xcb_atom_t skipTaskbar = X11Session::atom("_NET_WM_STATE_SKIP_TASKBAR");
    static const xcb_atom_t skipPager = X11Session::atom("_NET_WM_STATE_SKIP_PAGER");
    const bool skip = never || !listed;
    // Remove (0) or add (1) both states, asked as an application (1).
    X11Session::requestOfWindowManager(xcb_window_t(window->winId()), state,
                                       {skip ? 1u : 0u, skipTaskbar, skipPager, 1});
}

// Before it is mapped a window states its own wishes: a taskbar never sees it
// listed, even for the moment before the window manager hears the request.
void statePreMap(QWidget* window) {
    xcb_connection_t* connection = X11Session::connection();
    if (!connection || !window->windowHandle() || !isNeverListed(window))
        return;
    const xcb_atom_t states[] = {X11Session::atom("_NET_WM_STATE_SKIP_TASKBAR"),
                                 X11Session::atom("_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()),
                        X11Session::atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 2, states);
}

// Windows that appear later take the same state once they are on screen.
class ShowWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow()) {
                statePreMap(widget);
                QMetaObject::invokeMethod(
                    widget, [widget] { apply(widget); }, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

void watchShows() {
    static ShowWatcher* watcher = [] {
        auto* made = new ShowWatcher;
        qApp->installEventFilter(made);
        return made;
    }();
    Q_UNUSED(watcher);
}

} // namespace

void setListed(bool shouldBeListed) {
    watchShows();
    listed = shouldBeListed;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            apply(window);
    }
}

bool isListed() {
    return listed;
}

void neverList(QWidget* window) {
    watchShows();
    window->setProperty(neverListedProperty, true);
    if (window->isVisible())
        apply(window);
}

} // namespace TaskbarPresence
