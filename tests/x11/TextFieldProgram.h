#pragma once

#include "platform/FrontmostWindow.h"
#include "support/TestSupport.h"
#include "support/X11Desktop.h"

#include <QPoint>
#include <cstdlib>

namespace TestSupport {

// The text field of another program, in a process of its own: what it holds is
// what was pasted or dropped into it.
class TextFieldProgram {
public:
    TextFieldProgram()
        : program_(QStringLiteral(QUIVERLANE_PASTE_TARGET), {output_.file("received")}) {}

    // Waits until its field has the focus and its window is the active one.
    bool waitUntilInFront() {
        const std::optional<QList<QByteArray>> ready = program_.waitUntilReady();
        if (!ready)
            return false;
        window_ = FrontmostWindow::WindowId(ready->value(0).toULong());
        return processEventsUntil([this] { return FrontmostWindow::active() == window_; });
    }
    FrontmostWindow::WindowId window() const { return window_; }
    QString text() const { return QString::fromUtf8(readFile(output_.file("received"))); }
    // The middle of its window, in the root window's pixels.
    QPoint centre() const {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        QPoint centre;
        xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(
            connection, xcb_get_geometry(connection, xcb_window_t(window_)), nullptr);
        xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, xcb_window_t(window_), root, 0, 0),
            nullptr);
        if (size && place)
            centre = QPoint(place->dst_x + size->width / 2, place->dst_y + size->height / 2);
        free(size);
        free(place);
        xcb_disconnect(connection);
        return centre;
    }

private:
    Folder output_;
    OtherProgram program_;
    FrontmostWindow::WindowId window_ = 0;
};

} // namespace TestSupport
