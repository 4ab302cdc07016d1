/*
 * Tests PreviewPanel, a window that asks a data source for one item, loads it off the GUI thread
 * and shows it as an image, as text, or as the item's icon and path. RecordingSource plays the
 * source, serving at most one item and logging each key event. reloadAndWait spins the event loop
 * until contentDidLoad fires. drainLoads empties the global thread pool and the event queue so
 * late results land before a check. The tests cover the content chosen for each kind of file,
 * image scaling, what is shown while a reload is in flight, dropping stale results, key routing
 * and the shared panel.
 */
#include "platform/PreviewPanel.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;
using Content = PreviewPanel::Content;

namespace {

// Serves one item (or none) and notes every key event it is given.
class RecordingSource : public PreviewPanelDataSource {
public:
    // The single item served; while empty the source reports zero items.
    std::optional<PreviewItem> item;
    QList<int> handledKeys;
    QList<QPair<QEvent::Type, int>> events;

    // Uses the file name as the item's title, which becomes the window title checked in the tests.
    void showPath(const QString& path, const QIcon& icon = QIcon()) {
        item = PreviewItem{QUrl::fromLocalFile(path), QFileInfo(path).fileName(), icon};
    }

    int numberOfPreviewItems() override { return item ? 1 : 0; }
    std::optional<PreviewItem> previewItemAtIndex(int index) override {
        // Only index 0 answers, matching the count of at most one.
        return index == 0 ? item : std::nullopt;
    }
    // Records press and release alike. Returning true for a key in handledKeys keeps the panel
    // from acting on it, so a handled Space does not close it.
    bool previewPanelHandleEvent(QKeyEvent* event) override {
        events.append({event->type(), event->key()});
        return handledKeys.contains(event->key());
    }
};

// Reloads and waits for the worker's result to be shown.
bool reloadAndWait(PreviewPanel& panel) {
    // The spy exists before reloadData so a result cannot slip past it.
    QSignalSpy loaded(&panel, &PreviewPanel::contentDidLoad);
    panel.reloadData();
    // wait runs the event loop for up to 5 s and returns false if no result was delivered.
    return loaded.wait(5000);
}

// Lets every load in flight finish and deliver its result.
void drainLoads() {
    // Blocks until every pool task is done, then runs the event loop for 50 ms so results they
    // queued are delivered.
    QThreadPool::globalInstance()->waitForDone();
    processEventsFor(50);
}

QIcon solidIcon(QColor color) {
    QPixmap pixmap(128, 128);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// The union of every pixel exactly equal to the colour, or a null rect if there is none; blended
// edge pixels do not count.
QRect boundsOf(const QImage& image, QColor color) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == color.rgb())
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

bool renderedContains(QWidget& widget, QColor color) {
    // Renders the widget into a pixmap, so it works without it being on screen.
    return !boundsOf(widget.grab().toImage(), color).isNull();
}

QString writeImage(const Folder& folder, const QString& name, QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    const QString path = folder.file(name);
    image.save(path, "PNG");
    return path;
}

TEST(PreviewPanel, ShowsEachKindOfFileAsItsContentAllows) {
    Folder folder;
    const QString picture = writeImage(folder, "picture.png", QSize(300, 200), Qt::green);
    // PNG bytes under a .data name still give Image, so the bytes decide and not the extension.
    const QString misnamedPicture = writeImage(folder, "picture.data", QSize(30, 20), Qt::green);
    const QString hugePicture = writeImage(folder, "huge.png", QSize(6000, 3000), Qt::green);

    const QString utf8 = QStringLiteral("Grüße, 日本語, 🎉\nsecond line\n");
    // Grows from "a" by two-byte "é" in steps of 2 bytes (1, 3, 5, …), stopping at 1048577 bytes,
    // far past the 64 KiB that are read.
    QByteArray cutCharacter = "a";
    while (cutCharacter.size() < (1 << 20))
        cutCharacter += "é";
    struct Case {
        QString path;
        Content content;
        QString text; // the text shown, or for the icon view the path
        QSize imageSize;
    };
    const QString folderPath = folder.makeFolder("inner");
    const QString missing = folder.file("gone.txt");
    const QString pipe = folder.file("pipe");
    // The length is passed explicitly because the literal contains zero bytes, which would
    // otherwise end it early.
    const QByteArray binary("\x7f"
                            "ELF\0\1\2\3\0\0\xff\x10",
                            12);
    // A named pipe: opening it to read would block until a writer appears, so this case proves the
    // panel does not wait on it.
    ASSERT_EQ(::mkfifo(pipe.toUtf8().constData(), 0600), 0);
    // The huge picture arrives at 4096×2048, keeping its 2:1 aspect. Each invalid byte in bad.txt
    // becomes one U+FFFD. fake.png holds plain words, yet it gets the icon view rather than text.
    const std::vector<Case> cases = {
        {picture, Content::Image, {}, QSize(300, 200)},
        {misnamedPicture, Content::Image, {}, QSize(30, 20)},
        // Decoded smaller: the panel never shows that many pixels.
        {hugePicture, Content::Image, {}, QSize(4096, 2048)},
        {folder.write("notes.txt", utf8.toUtf8()), Content::Text, utf8, {}},
        {folder.write("README", "no extension, plain words\n"),
         Content::Text,
         QStringLiteral("no extension, plain words\n"),
         {}},
        // 64 KiB end in the middle of the 32768th "é": it is left out, not shown as invalid.
        {folder.write("long.txt", cutCharacter),
         Content::Text,
         QStringLiteral("a") + QString(32767, QChar(0xE9)),
         {}},
        {folder.write("bad.txt", "ok \xff\xfe end\n"),
         Content::Text,
         QStringLiteral("ok \uFFFD\uFFFD end\n"),
         {}},
        {folder.write("fake.png", "not a picture at all\n"), Content::IconAndPath, {}, {}},
        {folder.write("blob.bin", binary), Content::IconAndPath, {}, {}},
        {folderPath, Content::IconAndPath, {}, {}},
        {missing, Content::IconAndPath, {}, {}},
        {pipe, Content::IconAndPath, {}, {}},
    };
    for (const Case& c : cases) {
        const QString name = QFileInfo(c.path).fileName();
        // A fresh panel and source for each case so nothing carries over from the one before.
        PreviewPanel panel;
        RecordingSource source;
        // A red icon, so the icon view can be recognised by its colour in the rendering.
        source.showPath(c.path, solidIcon(Qt::red));
        panel.setDataSource(&source);
        panel.show();
        ASSERT_TRUE(reloadAndWait(panel)) << name.toStdString();
        EXPECT_EQ(panel.content(), c.content) << name.toStdString();
        EXPECT_EQ(panel.windowTitle(), name);
        // Empty for every case that shows no image.
        EXPECT_EQ(panel.shownImageSize(), c.imageSize) << name.toStdString();
        if (c.content == Content::IconAndPath) {
            EXPECT_EQ(panel.shownText(), c.path) << name.toStdString();
            EXPECT_TRUE(renderedContains(panel, Qt::red))
                << "the icon given " << name.toStdString();
        } else {
            EXPECT_EQ(panel.shownText(), c.text) << name.toStdString();
        }
    }
}

TEST(PreviewPanel, AnUnreadableFileShowsItsIconAndPath) {
    Folder folder;
    QString secret;
    if (::geteuid() == 0) {
        // Root opens every file; this one it opens but cannot read (its first
        // bytes are an address nothing is mapped at).
        secret = folder.link("secret.txt", QStringLiteral("/proc/self/mem"));
    } else {
        secret = folder.write("secret.txt", "hidden words\n");
        // Mode 0 takes away every permission, so a non-root process cannot open the file.
        ASSERT_EQ(::chmod(secret.toUtf8().constData(), 0), 0);
    }
    PreviewPanel panel;
    RecordingSource source;
    source.showPath(secret);
    panel.setDataSource(&source);
    ASSERT_TRUE(reloadAndWait(panel));
    EXPECT_EQ(panel.content(), Content::IconAndPath);
    // The path as given is shown, which for root is the link and not its target.
    EXPECT_EQ(panel.shownText(), secret);
}

TEST(PreviewPanel, ImagesAreScaledDownToFitKeepingTheirAspectButNeverUp) {
    Folder folder;
    struct Case {
        QSize image;
        bool fitsAsItIs;
    };
    // At 1000×500 the image cannot fit the 480×400 panel; at 40×20 it fits and must keep its pixel
    // size.
    for (const Case& c : {Case{QSize(1000, 500), false}, Case{QSize(40, 20), true}}) {
        PreviewPanel panel;
        panel.resize(480, 400);
        RecordingSource source;
        source.showPath(writeImage(folder, "blue.png", c.image, Qt::blue));
        panel.setDataSource(&source);
        panel.show();
        ASSERT_TRUE(reloadAndWait(panel));
        const QImage rendered = panel.grab().toImage();
        const QRect bounds = boundsOf(rendered, Qt::blue);
        if (c.fitsAsItIs) {
            EXPECT_EQ(bounds.size(), c.image);
        } else {
            EXPECT_LE(bounds.width(), rendered.width());
            // With the panel 480 wide, the blue area must be wider than 360 and about twice as
            // wide as tall, since the source is 2:1.
            EXPECT_GT(bounds.width(), rendered.width() * 3 / 4) << "as large as the panel allows";
            EXPECT_NEAR(bounds.width(), 2 * bounds.height(), 2) << "its aspect kept";
        }
        // A tolerance of one pixel allows for rounding when centring.
        EXPECT_NEAR(bounds.center().x(), rendered.width() / 2, 1) << "centred";
        EXPECT_NEAR(bounds.center().y(), rendered.height() / 2, 1) << "centred";
    }
}

TEST(PreviewPanel, ReloadDataShowsTheItemTheSourceHasNow) {
    Folder folder;
    const QString first = folder.write("first.txt", "first words\n");
    const QString second = folder.write("second.txt", "second words\n");
    PreviewPanel panel;
    RecordingSource source;
    panel.setDataSource(&source);

    // The title comes from the item, not from the file name.
    source.item = PreviewItem{QUrl::fromLocalFile(first), QStringLiteral("The first"), QIcon()};
    panel.show();
    ASSERT_TRUE(reloadAndWait(panel));
    EXPECT_EQ(panel.shownText(), QStringLiteral("first words\n"));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("The first"));

    // Read again, the same item keeps its content until the fresh one arrives.
    folder.write("first.txt", "rewritten\n");
    QSignalSpy loaded(&panel, &PreviewPanel::contentDidLoad);
    panel.reloadData();
    // Checked right after reloadData, before the load ends: the old text is still shown.
    EXPECT_EQ(panel.content(), Content::Text);
    ASSERT_TRUE(loaded.wait(5000));
    EXPECT_EQ(panel.shownText(), QStringLiteral("rewritten\n"));

    // Another item shows nothing of the one before while it is read.
    source.item = PreviewItem{QUrl::fromLocalFile(second), QStringLiteral("The second"), QIcon()};
    panel.reloadData();
    // A different item clears the content at once, while the title already shows the new item's
    // name.
    EXPECT_EQ(panel.content(), Content::None);
    EXPECT_EQ(panel.shownText(), QString());
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("The second"));
    ASSERT_TRUE(loaded.wait(5000));
    EXPECT_EQ(panel.shownText(), QStringLiteral("second words\n"));

    // With no item, content, text and title are all cleared synchronously and nothing is loaded.
    source.item.reset();
    panel.reloadData();
    EXPECT_EQ(panel.content(), Content::None);
    EXPECT_EQ(panel.shownText(), QString());
    EXPECT_EQ(panel.windowTitle(), QString());

    source.item = PreviewItem{QUrl::fromLocalFile(first), QString(), QIcon()};
    panel.setDataSource(nullptr);
    // An item is waiting in the source, but it is no longer attached; drainLoads lets anything
    // started finish before the check.
    panel.reloadData();
    drainLoads();
    EXPECT_EQ(panel.content(), Content::None) << "without a source there is nothing to show";
}

TEST(PreviewPanel, ALoadForAnItemNoLongerShownIsDropped) {
    Folder folder;
    // A large picture, so its load is likely still running or queued when the next reload begins.
    const QString picture = writeImage(folder, "earlier.png", QSize(1000, 1000), Qt::green);
    const QString text = folder.write("quick.txt", "the item shown now\n");
    auto panel = std::make_unique<PreviewPanel>();
    RecordingSource source;
    panel->setDataSource(&source);
    // What the panel shows each time a result arrives.
    QList<QPair<Content, QString>> shown;
    // The connection ends when the panel is destroyed, so the lambda never runs on a deleted
    // panel.
    QObject::connect(panel.get(), &PreviewPanel::contentDidLoad, [&] {
        shown.append({panel->content(), panel->windowTitle()});
    });

    source.showPath(picture);
    panel->reloadData();
    // Long enough for the earlier load to be under way or done, its result waiting
    // for the event loop.
    QThread::msleep(100);
    source.showPath(text);
    panel->reloadData();
    ASSERT_TRUE(processEventsUntil([&] { return !shown.isEmpty(); }));
    drainLoads();
    // Exactly one result arrives, the text's; the picture's was dropped rather than shown first.
    EXPECT_EQ(shown,
              (QList<QPair<Content, QString>>{{Content::Text, QStringLiteral("quick.txt")}}));
    EXPECT_EQ(panel->shownText(), QStringLiteral("the item shown now\n"));

    // Moving on to no item at all.
    shown.clear();
    source.showPath(picture);
    panel->reloadData();
    QThread::msleep(100);
    source.item.reset();
    panel->reloadData();
    drainLoads();
    // When moving to no item, the stale picture load emits no contentDidLoad at all.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(panel->content(), Content::None);

    // The panel gone before its result arrives.
    source.showPath(text);
    panel->reloadData();
    QThread::msleep(100);
    // The panel is destroyed with its load outstanding; the result must not be delivered anywhere.
    panel.reset();
    drainLoads();
    EXPECT_TRUE(shown.isEmpty());
}

TEST(PreviewPanel, KeysGoToTheDataSourceFirstAndEscapeOrSpaceCloseThePanel) {
    struct Case {
        bool withSource;
        QList<int> handled; // by the source
        int key;
        bool staysOpen;
    };
    // A key the source handles is consumed. Escape or Space not handled by the source closes the
    // panel, with or without a source. Other unhandled keys leave it open.
    const std::vector<Case> cases = {
        {true, {Qt::Key_Down}, Qt::Key_Down, true},
        {true, {}, Qt::Key_Escape, false},
        {true, {}, Qt::Key_Space, false},
        {true, {Qt::Key_Space}, Qt::Key_Space, true},
        {false, {}, Qt::Key_Escape, false},
        {false, {}, Qt::Key_Space, false},
        {false, {}, Qt::Key_A, true},
    };
    for (const Case& c : cases) {
        PreviewPanel panel;
        RecordingSource source;
        source.handledKeys = c.handled;
        if (c.withSource)
            panel.setDataSource(&source);
        panel.show();
        // Both press and release are sent, and the source is expected to see both.
        QTest::keyPress(&panel, static_cast<Qt::Key>(c.key));
        QTest::keyRelease(&panel, static_cast<Qt::Key>(c.key));
        // Without a source the recorder was never attached, so its log stays empty.
        const auto expected = c.withSource
                                  ? QList<QPair<QEvent::Type, int>>{{QEvent::KeyPress, c.key},
                                                                    {QEvent::KeyRelease, c.key}}
                                  : QList<QPair<QEvent::Type, int>>{};
        EXPECT_EQ(source.events, expected) << c.key;
        EXPECT_EQ(panel.isVisible(), c.staysOpen) << c.key;
    }
}

TEST(PreviewPanel, TheSharedPanelIsOneToolWindowThatComesToTheFront) {
    Folder folder;
    RecordingSource source;
    source.showPath(folder.write("shown.txt", "shared\n"));
    // The first call creates the panel; later calls return the same pointer until it is deleted.
    PreviewPanel* panel = PreviewPanel::sharedPreviewPanel();
    EXPECT_TRUE(PreviewPanel::sharedPreviewPanelExists());
    EXPECT_EQ(PreviewPanel::sharedPreviewPanel(), panel);
    EXPECT_EQ(panel->windowType(), Qt::Tool);

    panel->setDataSource(&source);
    EXPECT_EQ(panel->dataSource(), &source);
    QSignalSpy loaded(panel, &PreviewPanel::contentDidLoad);
    // Showing the panel also starts a load of the source's item, which the spy then sees.
    panel->makeKeyAndOrderFront();
    EXPECT_TRUE(panel->isVisible());
    ASSERT_TRUE(loaded.wait(5000));
    EXPECT_EQ(panel->shownText(), QStringLiteral("shared\n"));
    panel->orderOut();
    EXPECT_FALSE(panel->isVisible());
    panel->setDataSource(nullptr);

    // The test deletes the shared panel itself; afterwards the next call creates a new one with no
    // source.
    delete panel;
    EXPECT_FALSE(PreviewPanel::sharedPreviewPanelExists());
    PreviewPanel* again = PreviewPanel::sharedPreviewPanel();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(PreviewPanel::sharedPreviewPanelExists());
    EXPECT_EQ(again->dataSource(), nullptr);
}

} // namespace
