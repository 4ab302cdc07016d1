#pragma once

#include <cstdint>
#include <initializer_list>

// xcb's own type, declared here so that xcb's headers stay inside the platform.
struct xcb_connection_t;

// Qt's own connection to the X server, for the few things Qt does not do itself.
// Windows and atoms are xcb's numbers (xcb_window_t, xcb_atom_t).
namespace X11Session {
// Null when the program does not run on X11 (Wayland, the offscreen platform).
xcb_connection_t* connection();
std::uint32_t root();
// XCB_NONE when there is no connection.
std::uint32_t atom(const char* name);
// Asks the window manager to change `window`: a client message of `type` with
// up to five numbers, sent to the root window as window managers expect.
void requestOfWindowManager(std::uint32_t window, std::uint32_t type,
                            std::initializer_list<std::uint32_t> data);
} // namespace X11Session
