/*
 * Tests direct pasting against a real X server. A helper program's text field is brought to the
 * front, a QWidget standing in for the bar is activated over it, and the copier is given two
 * snippets. The test then reads back what the other program received. HeldKey fakes a key press
 * through XTEST on a connection of its own and releases it when destroyed, so a test can hold a
 * modifier across the paste. clipboardAs asks for the clipboard from a separate connection and
 * window, as another program would. Fixture members are built in declaration order: defaults_
 * needs settings_, and helper_ and copier_ need defaults_.
 */
#include "clipboard/CCSandboxHelper.h"
#include "clipboard/QVSnippetCopier.h"
#include "platform/ApplicationWindows.h"
#include "platform/FrontmostWindow.h"
#include "platform/X11Session.h"
#include "settings/WIUserDefaults.h"
#include "support/LibraryFixtures.h"
#include "support/SnippetFolder.h"
#include "support/TestSupport.h"
#include "support/X11Desktop.h"
#include "x11/TextFieldProgram.h"

#include <QProcess>
#include <QUrl>
#include <QWidget>
#include <X11/keysym.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

using namespace TestSupport;

namespace {

using PasteTarget = TextFieldProgram;

// A key held down on the keyboard, for the life of the object.
class HeldKey {
public:
    // The key is pressed on a connection separate from the application's, and that connection
    // stays open until the destructor has sent the release.
    explicit HeldKey(xcb_keysym_t keysym) : connection_(xcb_connect(nullptr, nullptr)) {
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        // The first keycode the server maps to the keysym is used. The returned list is heap
        // memory, hence the free. A keysym with no keycode leaves code_ at 0.
        code_ = codes ? codes[0] : 0;
        free(codes);
        xcb_key_symbols_free(symbols);
        fake(XCB_KEY_PRESS);
    }
    ~HeldKey() {
        fake(XCB_KEY_RELEASE);
        xcb_disconnect(connection_);
    }
    bool isDown() const {
        xcb_query_keymap_reply_t* keymap =
            xcb_query_keymap_reply(connection_, xcb_query_keymap(connection_), nullptr);
        // The keymap reply has one bit per keycode, eight to a byte. Keycode 50 is bit 2 (50 % 8)
        // of byte 6 (50 / 8). A failed reply counts as not down.
        const bool down = keymap && (keymap->keys[code_ / 8] & (1 << (code_ % 8)));
        free(keymap);
        return down;
    }

private:
    void fake(uint8_t type) {
        xcb_test_fake_input(connection_, type, code_, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        // Waiting for a GetInputFocus reply makes the server handle the faked event before fake
        // returns, so isDown called right after the constructor already sees the key down.
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_;
    xcb_keycode_t code_ = 0;
};

// What another program gets when it asks for the clipboard in the form `target`.
QByteArray clipboardAs(const char* target) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // A 1x1 input-only window on the root serves as the requestor. The clipboard owner writes the
    // converted data into a property of this window.
    const xcb_window_t requestor = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, requestor, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    const xcb_atom_t property = X11Session::atom("QUIVERLANE_TEST_CLIPBOARD");
    xcb_convert_selection(connection, requestor, X11Session::atom("CLIPBOARD"),
                          X11Session::atom(target), property, XCB_CURRENT_TIME);
    xcb_flush(connection);
    bool answered = false;
    bool converted = false;
    // Our own process owns the clipboard: its event loop has to run to answer.
    processEventsUntil([&] {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            // Masking off the top bit also accepts events delivered with SendEvent, which is how a
            // selection owner sends SelectionNotify.
            if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY) {
                answered = true;
                // A property of None in the notify means the owner refused the conversion, so
                // nothing is read and an empty array is returned.
                converted =
                    reinterpret_cast<xcb_selection_notify_event_t*>(event)->property != XCB_NONE;
            }
            free(event);
        }
        return answered;
    });
    QByteArray data;
    if (converted) {
        // Passing delete = 1 removes the property after reading. The length is counted in 32-bit
        // units, so 1 << 16 reads up to 256 KiB in one request.
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 1, requestor, property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16),
                                   nullptr);
        if (reply)
            data = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                              xcb_get_property_value_length(reply));
        free(reply);
    }
    // Disconnecting also destroys the requestor window created on this connection.
    xcb_disconnect(connection);
    return data;
}

class DirectPaste : public testing::Test {
protected:
    void SetUp() override {
        if (!onX11())
            GTEST_SKIP() << "needs the X server of the test command";
        ASSERT_TRUE(windowManager_.running()) << "no window manager could be started";
        // Direct pasting is switched on for every test here, and the copied notification is
        // switched off. The UTF-8 test turns direct pasting off again for itself.
        defaults_->setPasteDirectly(true);
        defaults_->setShowCopiedNotification(false);
        helper_.installAppleScriptIfNeeded();
        // Without an installed helper nothing could paste, so the test stops here.
        ASSERT_TRUE(helper_.helperIsInstalled());
    }

    // The user opens the bar over `target` and clicks two snippets.
    void pasteSnippetsInto(PasteTarget& target) {
        // The target must be the active window before the bar is activated, so that the window in
        // front before ours is the target's.
        ASSERT_TRUE(target.waitUntilInFront());
        bar_.resize(200, 300);
        ApplicationWindows::activate(&bar_);
        ASSERT_TRUE(processEventsUntil([this] {
            return FrontmostWindow::active() == FrontmostWindow::WindowId(bar_.winId());
        }));
        // The two snippets are joined with a blank line, which gives `pasted` below.
        copier_.handleTextSnippets(
            {snippets_.snippet("Erste Zeile — ünïcode"), snippets_.snippet("second\tline")});
    }

    const QString pasted = QStringLiteral("Erste Zeile — ünïcode\n\nsecond\tline");

    // The pasted text arrives whole, and only once.
    static void expectReceived(const PasteTarget& target, const QString& text) {
        // The first wait ends as soon as the field matches. Waiting another 300 ms and comparing
        // again catches a second, late paste that would lengthen the text.
        EXPECT_TRUE(processEventsUntil([&] { return target.text() == text; }))
            << "the field holds \"" << target.text().toStdString() << "\"";
        processEventsFor(300);
        EXPECT_EQ(target.text().toStdString(), text.toStdString());
    }

    WindowManager windowManager_;
    SnippetFolder snippets_;
    SettingsFixture settings_;
    std::unique_ptr<WIUserDefaults> defaults_ = settings_.makeDefaults();
    CCSandboxHelper helper_{defaults_.get()};
    QWidget bar_;
    // The first argument is what the copier calls to hide the program, which the first test checks
    // through the bar's visibility.
    QVSnippetCopier copier_{[] { ApplicationWindows::hideApplication(); }, defaults_.get(),
                            &helper_};
};

TEST_F(DirectPaste, TheSnippetLandsInTheFieldOfTheProgramThatWasInFront) {
    PasteTarget target;
    pasteSnippetsInto(target);
    EXPECT_FALSE(bar_.isVisible());
    expectReceived(target, pasted);
}

TEST_F(DirectPaste, ModifiersTheUserHoldsAreLetGoForThePasteAndPressedAgainAfter) {
    PasteTarget target;
    HeldKey shift(XK_Shift_L);
    // The key must really be down before pasting, or the test would prove nothing about modifiers.
    ASSERT_TRUE(shift.isDown());
    // With Shift still down the stroke would be Ctrl+Shift+V, which pastes nothing.
    pasteSnippetsInto(target);
    expectReceived(target, pasted);
    // Shift is down again after the paste, before HeldKey's destructor releases it.
    EXPECT_TRUE(shift.isDown());
}

TEST_F(DirectPaste, OtherProgramsReadTheCopyAsUtf8Text) {
    // Only copying happens here, so the clipboard keeps the text for clipboardAs to read.
    defaults_->setPasteDirectly(false);
    copier_.handleTextSnippets({snippets_.snippet("Grüße"), snippets_.snippet("→ two")});
    EXPECT_EQ(clipboardAs("UTF8_STRING").toStdString(), "Grüße\n\n→ two");
}

} // namespace
