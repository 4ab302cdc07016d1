/*
 * Finds Qt's tray icon window among the top-level widgets and watches it: findIfNeeded searches
 * until it is found and installs this object as its event filter, eventFilter turns the window's
 * moves and resizes into frameChanged, and frame reads its geometry through WindowGeometry.
 */
#include "platform/TrayIconWindow.h"

#include "platform/WindowGeometry.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

TrayIconWindow::TrayIconWindow(QObject* parent) : QObject(parent) {}

void TrayIconWindow::findIfNeeded() {
    // window_ is a QPointer, so it becomes null when the widget is destroyed, and the next call
    // searches again.
    if (window_)
        return;
    // Qt's xcb tray icon is a top-level widget of this class.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits("QSystemTrayIconSys")) {
            window_ = window;
            window->installEventFilter(this);
            return;
        }
    }
}

std::optional<QRect> TrayIconWindow::frame() const {
    return window_ ? WindowGeometry::onScreen(window_) : std::nullopt;
}

bool TrayIconWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        Q_EMIT frameChanged();
    return QObject::eventFilter(watched, event);
}
