/*
 * Tests the copier that turns chosen text snippets into one clipboard entry, hides the bar,
 * reports by desktop notification and asks the helper for a direct paste on a later scheduler
 * turn. The fixture's RecordingHelper counts paste requests instead of pasting. The bar is a plain
 * widget that the copier's hide callback hides. The helper counts as installed only while its
 * marker file exists; the fixture removes that file before and after each test. Notification tests
 * need a session bus and a local server that records every notification shown.
 */
#include "clipboard/QVSnippetCopier.h"
#include "clipboard/CCSandboxHelper.h"
#include "support/LibraryFixtures.h"
#include "support/ManualScheduler.h"
#include "support/NotificationServer.h"
#include "support/SnippetFolder.h"
#include "support/TestSupport.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

using namespace TestSupport;

namespace {

// Counts the pastes instead of typing into whatever window has the focus.
class RecordingHelper : public CCSandboxHelper {
public:
    using CCSandboxHelper::CCSandboxHelper;
    // Counts the request and never calls the handler.
    void pasteDirectlyWithCompletionHandler(std::function<void()>) override { ++pastes; }
    int pastes = 0;
};

class SnippetCopying : public testing::Test {
protected:
    void SetUp() override {
        defaults_->setPasteDirectly(false);
        defaults_->setShowCopiedNotification(false);
        setHelperInstalled(false);
    }
    void TearDown() override { setHelperInstalled(false); }

    // Installing writes the marker and uninstalling removes it; the assertion confirms
    // helperIsInstalled agrees before the test goes on.
    void setHelperInstalled(bool installed) {
        if (installed)
            helper_.installAppleScriptIfNeeded();
        else
            QFile::remove(helper_.scriptURL().toLocalFile());
        ASSERT_EQ(helper_.helperIsInstalled(), installed);
    }

    // What another program left on the clipboard.
    static void seedClipboard() {
        // Text, HTML and URLs together, so a test can tell whether the copier replaced every
        // format with plain text or left the clipboard alone.
        auto* data = new QMimeData;
        data->setText("before");
        data->setHtml("<b>before</b>");
        data->setUrls({QUrl::fromLocalFile("/tmp/before.txt")});
        // The clipboard takes ownership of the mime data.
        QGuiApplication::clipboard()->setMimeData(data);
    }

    SnippetFolder snippets_;
    SettingsFixture settings_;
    std::unique_ptr<WIUserDefaults> defaults_ = settings_.makeDefaults();
    // Member order matters: defaults_ exists before helper_ and copier_ take its pointer, and bar_
    // exists before copier_, whose callback hides it.
    RecordingHelper helper_{defaults_.get()};
    ManualScheduler scheduler_;
    // The bar: the copier hides it, and with it the application.
    QWidget bar_;
    QVSnippetCopier copier_{[this] { bar_.hide(); }, defaults_.get(), &helper_};
};

using Notices = std::vector<QVSnippetCopier::Notice>;

// One row of the table: snippet texts and settings in, then the expected clipboard text, notices
// in order, whether the bar hides, and whether a paste is requested.
struct CopyCase {
    const char* name;
    QStringList contents;
    bool pasteDirectly;
    bool helperInstalled;
    bool showCopiedNotification;
    std::optional<QString> copied; // none: the clipboard is left as it was
    Notices notices;
    bool barHides;
    bool pastes;
};

TEST_F(SnippetCopying, CopiesTellsHidesAndPastesAsTheSettingsSay) {
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "needs a session bus (the test command runs one)";
    NotificationServer server;
    ASSERT_TRUE(server.running());
    const QVSnippetCopier::Notice unable{"Unable to paste directly",
                                         "Could not find the Quiverlane Helper"};
    const QVSnippetCopier::Notice copied{
        "Copied Text Snippet!",
        "You can now paste the snippet by using Ctrl+V or Right Click and Paste."};
    // Texts are joined with a blank line between them, and only an empty first text adds no
    // separator: {"A","B",""} gives "A\n\nB\n\n" but {"","A","B"} gives "A\n\nB". With only empty
    // texts nothing changes, not even the bar. Direct paste without the helper always tells
    // "unable", followed by "copied" only when that notice is on.
    const std::vector<CopyCase> cases = {
        {"two texts", {"A", "B"}, false, false, true, "A\n\nB", {copied}, true, false},
        {"the last without contents",
         {"A", "B", ""},
         false,
         false,
         false,
         "A\n\nB\n\n",
         {},
         true,
         false},
        {"the first without contents",
         {"", "A", "B"},
         false,
         false,
         false,
         "A\n\nB",
         {},
         true,
         false},
        {"none with contents", {"", ""}, true, true, true, std::nullopt, {}, false, false},
        {"direct paste", {"A"}, true, true, true, "A", {}, true, true},
        {"direct paste without the helper",
         {"A"},
         true,
         false,
         true,
         "A",
         {unable, copied},
         true,
         false},
        {"without the helper, untold", {"A"}, true, false, false, "A", {unable}, true, false},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        defaults_->setPasteDirectly(c.pasteDirectly);
        defaults_->setShowCopiedNotification(c.showCopiedNotification);
        setHelperInstalled(c.helperInstalled);
        seedClipboard();
        bar_.show();
        // The server keeps every notification across cases, so only those after this count belong
        // to the case.
        const size_t shownBefore = server.shownSoFar().size();
        helper_.pastes = 0;

        std::vector<QVTextSnippetFilePtr> snippets;
        for (const QString& text : c.contents)
            snippets.push_back(snippets_.snippet(text));
        copier_.handleTextSnippets(snippets);

        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(data);
        if (c.copied) {
            // Exactly one format: the HTML and URLs seeded earlier are gone.
            EXPECT_EQ(data->formats(), QStringList({"text/plain"}));
            EXPECT_EQ(data->text(), *c.copied);
        } else {
            EXPECT_EQ(data->text(), "before");
            EXPECT_TRUE(data->hasHtml());
        }
        const std::vector<ShownNotification> shown = server.shownSoFar();
        ASSERT_EQ(shown.size() - shownBefore, c.notices.size());
        for (size_t i = 0; i < c.notices.size(); ++i) {
            EXPECT_EQ(shown[shownBefore + i].title, c.notices[i].title);
            EXPECT_EQ(shown[shownBefore + i].informativeText, c.notices[i].informativeText);
        }
        EXPECT_EQ(!bar_.isVisible(), c.barHides);
        // The paste request is made only on this turn, after the bar has been hidden.
        scheduler_.advance(0);
        EXPECT_EQ(helper_.pastes, c.pastes ? 1 : 0);
        bar_.hide();
    }
}

TEST_F(SnippetCopying, ASnippetInErrorIsToldOfAndItsOldTextNeverCopied) {
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "needs a session bus (the test command runs one)";
    NotificationServer server;
    ASSERT_TRUE(server.running());
    Folder folder;
    const QString path = folder.write("Greeting.txt", "stale");
    // First set up from a readable file holding "stale", then the path is replaced by a FIFO and
    // the URL set again, so the snippet is in error while it may still remember the old text.
    auto broken = std::make_shared<QVTextSnippetFile>();
    broken->setUrl(QUrl::fromLocalFile(path));
    QFile::remove(path);
    folder.fifo("Greeting.txt");
    broken->setUrl(QUrl::fromLocalFile(path));
    ASSERT_TRUE(broken->hasError());
    seedClipboard();

    // The broken snippet is skipped with a notice titled by its name without the extension, and
    // the readable one is copied alone.
    copier_.handleTextSnippets({broken, snippets_.snippet("fine")});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "fine");
    const std::vector<ShownNotification> shown = server.shownSoFar();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Unable to copy “Greeting”");
    EXPECT_EQ(shown[0].informativeText, QVTextSnippetFile::unreadableMessage);

    seedClipboard();
    // A call with only the broken snippet copies nothing, so the seeded text stays.
    copier_.handleTextSnippets({broken});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}

TEST_F(SnippetCopying, ADirectPasteGoesOnceOnALaterTurnOnceTheBarHasGone) {
    // Another window of the application stays open; the paste still goes once the bar has hidden.
    QWidget manageWindow;
    manageWindow.show();
    bar_.show();
    copier_.pasteDirectly();
    EXPECT_FALSE(bar_.isVisible());
    EXPECT_EQ(helper_.pastes, 0) << "not while the bar is still going";
    scheduler_.advance(0);
    EXPECT_EQ(helper_.pastes, 1)
        << "the Manage window stays open, and the focus has gone back all the same";

    // Hidings that come later do not paste again.
    QWidget menu(nullptr, Qt::Popup);
    menu.show();
    menu.hide();
    manageWindow.hide();
    scheduler_.advance(0);
    EXPECT_EQ(helper_.pastes, 1) << "the request was used up";
}

TEST_F(SnippetCopying, EveryRequestPastesOnce) {
    QWidget manageWindow;
    manageWindow.show();
    bar_.show();
    // Two requests before one scheduler turn give two pastes: requests are not merged.
    copier_.pasteDirectly();
    bar_.show();
    copier_.pasteDirectly();
    manageWindow.hide();
    scheduler_.advance(0);
    EXPECT_EQ(helper_.pastes, 2);
}

} // namespace
