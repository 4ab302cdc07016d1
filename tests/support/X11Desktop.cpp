/*
 * Gives tests a desktop to act on over X11 through XCB: it finds or starts a window manager, maps
 * plain windows from separate connections, and drives the keyboard and pointer through the XTEST
 * extension the way a user would. Each helper class opens its own X connection in its constructor
 * and closes it in its destructor, so its requests do not share the test application's Qt
 * connection. WindowManager uses ForeignWindow to tell when a freshly started manager really
 * frames windows, and both poll through processEventsUntil so the Qt event loop keeps running
 * meanwhile. OtherProgram runs a child process and reads its ready line from standard output.
 */
#include "support/X11Desktop.h"

#include "support/ChildProcesses.h"
#include "support/TestSupport.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

namespace TestSupport {
namespace {

// Interns `name` with only-if-exists off, so the server creates the atom when needed; a failed
// reply gives XCB_NONE. Each call waits for the reply, one round trip per call.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : XCB_NONE;
    free(reply);
    return result;
}

// Opens a short-lived connection on each call so it can be passed straight to processEventsUntil.
// A manager counts as present only when the root's _NET_SUPPORTING_WM_CHECK property names a
// window that still answers a get-attributes request.
bool windowManagerPresent() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool present = false;
    if (!xcb_connection_has_error(connection)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, root, atom(connection, "_NET_SUPPORTING_WM_CHECK"),
                             XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        // The property outlives a window manager that has gone; its window does not.
        if (reply && xcb_get_property_value_length(reply) >= 4) {
            // The first 32-bit value of the property is the check window's id; the length test
            // above guarantees those four bytes are there.
            const xcb_window_t check = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, check), nullptr);
            // A null reply means the server refused the request, so the named window no longer
            // exists.
            present = attributes != nullptr;
            free(attributes);
        }
        free(reply);
    }
    // xcb_connect hands back a connection object even when it fails, so it is released on both
    // paths.
    xcb_disconnect(connection);
    return present;
}

} // namespace

// Answers from the name of the platform plugin Qt chose at start-up, not from whether a display
// can be reached.
bool onX11() {
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

// Off X11 the object stays not running. A manager already there is used as it is, and because
// openbox_ then stays empty the destructor leaves it alone; otherwise one is started here and
// given up to ten seconds to set its check property.
WindowManager::WindowManager() {
    if (!onX11())
        return;
    if (windowManagerPresent()) {
        running_ = true;
        return;
    }
    openbox_ = std::make_unique<QProcess>();
    openbox_->setProcessChannelMode(QProcess::ForwardedChannels);
    dieWithThisProcess(*openbox_);
    openbox_->start(QStringLiteral("openbox"), {});
    running_ = processEventsUntil(windowManagerPresent, 10000);
    // openbox announces itself before it takes windows on: a window mapped in
    // between stays unmanaged. It is ready once a probe window gets framed.
    for (int attempt = 0; running_ && attempt < 20; ++attempt) {
        // Each attempt maps a fresh window and gives it half a second, so twenty attempts allow
        // about ten more seconds before running() reports false.
        ForeignWindow probe(QStringLiteral("probe"));
        if (probe.waitUntilManaged(500))
            return;
    }
    // Reached when every probe stayed unmanaged, or when the check property never appeared and the
    // loop was skipped.
    running_ = false;
}

// Only a manager started by this object is stopped: terminate first, kill if it has not exited
// after three seconds, then wait again so it is gone before the property check below.
WindowManager::~WindowManager() {
    if (!openbox_)
        return;
    openbox_->terminate();
    if (!openbox_->waitForFinished(3000))
        openbox_->kill();
    openbox_->waitForFinished(3000);
    // The next test must not find the property of a window manager that is gone.
    processEventsUntil([] { return !windowManagerPresent(); }, 3000);
}

// If the connection fails, window_ stays XCB_NONE and the destructor sends no destroy request. The
// window is 300×200 at (100, 100) on the root with a white background, titled through WM_NAME with
// the UTF-8 bytes of `title`; the flush sends everything without waiting for a reply.
ForeignWindow::ForeignWindow(const QString& title) {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_))
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    const uint32_t values[] = {screen->white_pixel};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 100, 100, 300, 200,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      values);
    const QByteArray name = title.toUtf8();
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, uint32_t(name.size()), name.constData());
    xcb_map_window(connection_, window_);
    xcb_flush(connection_);
}

// Polls WM_STATE on the window, which a window manager sets once it has taken a top-level window
// on; any non-empty value counts. Every poll is a full round trip on this object's connection.
bool ForeignWindow::waitUntilManaged(int timeoutMs) {
    const xcb_atom_t wmState = atom(connection_, "WM_STATE");
    return processEventsUntil(
        [this, wmState] {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                connection_,
                xcb_get_property(connection_, 0, window_, wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 2),
                nullptr);
            const bool managed = reply && xcb_get_property_value_length(reply) > 0;
            free(reply);
            return managed;
        },
        timeoutMs);
}

ForeignWindow::~ForeignWindow() {
    if (window_ != XCB_NONE)
        xcb_destroy_window(connection_, window_);
    xcb_disconnect(connection_);
}

TestKeyboard::TestKeyboard() : connection_(xcb_connect(nullptr, nullptr)) {}

TestKeyboard::~TestKeyboard() {
    xcb_disconnect(connection_);
}

// Builds and frees a whole key symbol table for each lookup; the first keycode mapped to the
// symbol is used, and 0 when the keyboard map has none.
xcb_keycode_t TestKeyboard::keycode(quint32 keySymbol) const {
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keySymbol);
    const xcb_keycode_t code = codes ? codes[0] : 0;
    free(codes);
    xcb_key_symbols_free(symbols);
    return code;
}

// A key event needs no window or position; XCB_CURRENT_TIME asks for no delay. Flushing after each
// event sends presses and releases in the order they are called.
void TestKeyboard::fake(uint8_t type, quint32 keySymbol) {
    xcb_test_fake_input(connection_, type, keycode(keySymbol), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
}

void TestKeyboard::press(quint32 keySymbol) {
    fake(XCB_KEY_PRESS, keySymbol);
}

void TestKeyboard::release(quint32 keySymbol) {
    fake(XCB_KEY_RELEASE, keySymbol);
}

// Modifiers go up in reverse order: {Control, Shift} with a key gives press Control, press Shift,
// press key, release key, release Shift, release Control.
void TestKeyboard::type(std::initializer_list<quint32> modifierSymbols, quint32 keySymbol) {
    for (quint32 modifier : modifierSymbols)
        press(modifier);
    press(keySymbol);
    release(keySymbol);
    for (auto it = std::rbegin(modifierSymbols); it != std::rend(modifierSymbols); ++it)
        release(*it);
}

// A checked grab with owner_events set brings the request's error back synchronously, such as the
// one returned when another client already holds the same grab; the result says whether the grab
// took.
bool TestKeyboard::grabOnRoot(quint32 keySymbol, uint16_t modifiers) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    xcb_generic_error_t* error = xcb_request_check(
        connection_, xcb_grab_key_checked(connection_, 1, root, modifiers, keycode(keySymbol),
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    free(error);
    return error == nullptr;
}

// Only standard error is forwarded to this process; standard output stays readable for
// waitUntilReady.
OtherProgram::OtherProgram(const QString& program, const QStringList& arguments) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    dieWithThisProcess(process_);
    process_.start(program, arguments);
}

OtherProgram::~OtherProgram() {
    process_.terminate();
    if (!process_.waitForFinished(3000))
        process_.kill();
    process_.waitForFinished(3000);
}

// Appends whatever output has arrived on each poll, since the ready line may come in pieces. Ready
// means the buffer starts with "ready " and holds a newline, so the line must be the first thing
// written; the words are the first line past those six characters, trimmed and split on spaces, so
// "ready 12 34\n" gives {"12", "34"}.
std::optional<QList<QByteArray>> OtherProgram::waitUntilReady(int timeoutMs) {
    const bool ready = processEventsUntil(
        [this] {
            output_ += process_.readAllStandardOutput();
            return output_.startsWith("ready ") && output_.contains('\n');
        },
        timeoutMs);
    if (!ready)
        return std::nullopt;
    return output_.left(output_.indexOf('\n')).mid(6).trimmed().split(' ');
}

TestPointer::TestPointer() : connection_(xcb_connect(nullptr, nullptr)) {}

TestPointer::~TestPointer() {
    xcb_disconnect(connection_);
}

// Coordinates are absolute on the root window and cut to 16 bits, as the XTEST request carries
// them.
void TestPointer::moveTo(int x, int y) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(x),
                        int16_t(y), 0);
    xcb_flush(connection_);
}

// Button numbers are X button numbers; the default is button 1.
void TestPointer::press(uint8_t button) {
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
}

void TestPointer::release(uint8_t button) {
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                        0);
    xcb_flush(connection_);
}

} // namespace TestSupport
