#include "platform/PreviewPanel.h"

#include "platform/ApplicationWindows.h"
#include "platform/FileIcons.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedLayout>
#include <QStringDecoder>
#include <QThreadPool>
#include <QVBoxLayout>
#include <atomic>

namespace {

// A larger image is decoded at this size at the most: the panel never shows more,
// and a photograph of a hundred megapixels would otherwise take that much memory.
constexpr int largestImageSide = 4096;
constexpr int iconSide = 128;

} // namespace

struct PreviewPanel::Loaded {
    Content content = Content::IconAndPath;
    QImage image;
    QString text;
};

// Shared by the panel and its loads in flight. `latest` is read by the workers;
// `panel` only on the main thread, where the panel's destructor clears it.
struct PreviewPanel::LoadState {
    std::atomic<quint64> latest{0};
    PreviewPanel* panel = nullptr;
};

PreviewPanel::Loaded PreviewPanel::loadPreview(const QString& path) {
    Loaded iconAndPath;
    // Only regular files are read: a folder has no content to show, and reading a
    // pipe or a device could wait forever or never end.
    const std::unique_ptr<QFile> file = RegularFile::open(path);
    if (!file)
        return iconAndPath;

    // By content, not by name: a picture with another extension is still shown,
    // and a text named ".png" is not taken for one.
    QImageReader reader(file.get());
    if (reader.canRead()) {
        const QSize size = reader.size();
        if (size.isValid() && (size.width() > largestImageSide || size.height() > largestImageSide))
            reader.setScaledSize(
                size.scaled(largestImageSide, largestImageSide, Qt::KeepAspectRatio));
        QImage image = reader.read();
        if (!image.isNull())
            return {Content::Image, std::move(image), {}};
    }

    if (!file->seek(0) || !QMimeDatabase()
                               .mimeTypeForFileNameAndData(path, file.get())
                               .inherits(QStringLiteral("text/plain")))
        return iconAndPath;
    if (!file->seek(0))
        return iconAndPath;
    const QByteArray bytes = file->read(textPreviewBytes);
    if (file->error() != QFileDevice::NoError)
        return iconAndPath;
    // A character cut by the end of the excerpt stays in the decoder instead of
    // showing as an invalid one; the file's own invalid bytes become U+FFFD.
    QStringDecoder decoder(QStringConverter::Utf8);
    return {Content::Text, {}, decoder.decode(bytes)};
}

// The image scaled down to fit, keeping its aspect, centred; a smaller one at its
// own size.
class PreviewPanel::ImageView : public QWidget {
public:
    using QWidget::QWidget;

    const QImage& image() const { return image_; }
    void setImage(QImage image) {
        image_ = std::move(image);
        scaled_ = QPixmap();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (image_.isNull())
            return;
        QSize fitted = image_.size();
        if (fitted.width() > width() || fitted.height() > height())
            fitted = fitted.scaled(size(), Qt::KeepAspectRatio);
        if (fitted.isEmpty())
            return;
        // Scaled once per size, not at every repaint.
        const qreal ratio = devicePixelRatioF();
        if (scaled_.isNull() || scaled_.deviceIndependentSize().toSize() != fitted) {
            scaled_ = QPixmap::fromImage(
                image_.scaled(fitted * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            scaled_.setDevicePixelRatio(ratio);
        }
        QRect target(QPoint(), fitted);
        target.moveCenter(rect().center());
        QPainter(this).drawPixmap(target.topLeft(), scaled_);
    }

private:
    QImage image_;
    QPixmap scaled_;
};

// A path elided in the middle to the label's width, whole in its tool tip: both
// ends of a path tell most about where a file is.
class PreviewPanel::PathLabel : public QLabel {
public:
    explicit PathLabel(QWidget* parent) : QLabel(parent) {
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setTextFormat(Qt::PlainText);
        // The elided text follows the width; it must not push the panel wider.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    void setPath(const QString& path) {
        path_ = path;
        setToolTip(path);
        elide();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    void elide() { setText(fontMetrics().elidedText(path_, Qt::ElideMiddle, width())); }

    QString path_;
};

PreviewPanel::PreviewPanel(QWidget* parent)
    : QWidget(parent, Qt::Tool), loadState_(std::make_shared<LoadState>()) {
    loadState_->panel = this;
    resize(480, 400);
    setMinimumSize(200, 150);
    // The panel itself keeps the keyboard focus, so that every key reaches the data
    // source (the arrows move the selection behind it) and not a view inside.
    setFocusPolicy(Qt::StrongFocus);

    pages_ = new QStackedLayout(this);
    emptyPage_ = new QWidget(this);
    pages_->addWidget(emptyPage_);

    imageView_ = new ImageView(this);
    pages_->addWidget(imageView_);

    textView_ = new QPlainTextEdit(this);
    textView_->setReadOnly(true);
    textView_->setUndoRedoEnabled(false);
    textView_->setFocusPolicy(Qt::NoFocus);
    textView_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    textView_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Lines without spaces (minified data, long hashes) wrap too: no sideways scrolling.
    textView_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    textView_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    pages_->addWidget(textView_);

    iconPage_ = new QWidget(this);
    auto* iconLayout = new QVBoxLayout(iconPage_);
    iconLabel_ = new QLabel(iconPage_);
    iconLabel_->setAlignment(Qt::AlignCenter);
    pathLabel_ = new PathLabel(iconPage_);
    iconLayout->addStretch();
    iconLayout->addWidget(iconLabel_);
    iconLayout->addWidget(pathLabel_);
    iconLayout->addStretch();
    pages_->addWidget(iconPage_);

    pages_->setCurrentWidget(emptyPage_);
}

PreviewPanel::~PreviewPanel() {
    loadState_->panel = nullptr;
}

namespace {
QPointer<PreviewPanel>& sharedPanel() {
    static QPointer<PreviewPanel> panel;
    return panel;
}
} // namespace

PreviewPanel* PreviewPanel::sharedPreviewPanel() {
    if (!sharedPanel())
        sharedPanel() = new PreviewPanel;
    return sharedPanel();
}

bool PreviewPanel::sharedPreviewPanelExists() {
    return !sharedPanel().isNull();
}

void PreviewPanel::setDataSource(PreviewPanelDataSource* source) {
    dataSource_ = source;
}

void PreviewPanel::reloadData() {
    std::optional<PreviewItem> item;
    if (dataSource_ && dataSource_->numberOfPreviewItems() > 0)
        item = dataSource_->previewItemAtIndex(0);
    // Whatever is still being read for an earlier call is not shown now.
    const quint64 ticket = ++loadState_->latest;
    if (!item) {
        shownUrl_ = QUrl();
        setWindowTitle(QString());
        showNothing();
        return;
    }

    setWindowTitle(item->title.isEmpty() ? item->url.fileName() : item->title);
    // The same item read again keeps its content until the fresh one arrives;
    // another item never shows under this one's title.
    if (item->url != shownUrl_)
        showNothing();
    shownUrl_ = item->url;
    shownPath_ = item->url.isLocalFile() ? item->url.toLocalFile() : item->url.toDisplayString();
    shownIcon_ = item->icon;

    const QString readPath = item->url.isLocalFile() ? shownPath_ : QString();
    QThreadPool::globalInstance()->start([state = loadState_, ticket, readPath] {
        // Items passed over quickly are not read at all.
        if (state->latest.load() != ticket)
            return;
        Loaded loaded = loadPreview(readPath);
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [state, ticket, loaded = std::move(loaded)] {
                if (state->panel && state->latest.load() == ticket)
                    state->panel->showLoaded(loaded);
            },
            Qt::QueuedConnection);
    });
}

void PreviewPanel::showNothing() {
    content_ = Content::None;
    pages_->setCurrentWidget(emptyPage_);
    // A large image or text is not kept behind an empty page.
    imageView_->setImage(QImage());
    textView_->clear();
}

void PreviewPanel::showLoaded(const Loaded& loaded) {
    imageView_->setImage(loaded.content == Content::Image ? loaded.image : QImage());
    if (loaded.content == Content::Text)
        textView_->setPlainText(loaded.text);
    else
        textView_->clear();
    switch (loaded.content) {
    case Content::Image:
        pages_->setCurrentWidget(imageView_);
        break;
    case Content::Text:
        pages_->setCurrentWidget(textView_);
        break;
    default: {
        const QIcon icon = shownIcon_.isNull() ? FileIcons::iconForPath(shownPath_) : shownIcon_;
        iconLabel_->setPixmap(icon.pixmap(QSize(iconSide, iconSide), devicePixelRatioF()));
        pathLabel_->setPath(shownPath_);
        pages_->setCurrentWidget(iconPage_);
        break;
    }
    }
    content_ = loaded.content;
    Q_EMIT contentDidLoad();
}

QString PreviewPanel::shownText() const {
    switch (content_) {
    case Content::Text:
        return textView_->toPlainText();
    case Content::IconAndPath:
        return shownPath_;
    default:
        return QString();
    }
}

QSize PreviewPanel::shownImageSize() const {
    return content_ == Content::Image ? imageView_->image().size() : QSize();
}

void PreviewPanel::makeKeyAndOrderFront() {
    reloadData();
    ApplicationWindows::activate(this);
}

void PreviewPanel::orderOut() {
    hide();
}

void PreviewPanel::keyPressEvent(QKeyEvent* event) {
    if (dataSource_ && dataSource_->previewPanelHandleEvent(event)) {
        event->accept();
        return;
    }
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Space)) {
        orderOut();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PreviewPanel::keyReleaseEvent(QKeyEvent* event) {
    if (dataSource_ && dataSource_->previewPanelHandleEvent(event)) {
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}
