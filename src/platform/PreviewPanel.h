#pragma once

#include <QIcon>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <optional>

class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QStackedLayout;

// What to preview.
struct PreviewItem {
    QUrl url;
    QString title;
    QIcon icon;
};

// The controller that feeds the panel.
class PreviewPanelDataSource {
public:
    virtual ~PreviewPanelDataSource() = default;
    virtual int numberOfPreviewItems() = 0;
    virtual std::optional<PreviewItem> previewItemAtIndex(int index) = 0;
    // Key presses and releases while the panel is in front; answer true when handled.
    virtual bool previewPanelHandleEvent(QKeyEvent* event) = 0;
};

// A floating tool window previewing the data source's first item: an image scaled
// to fit, else the start of a text file, else the item's icon and path. Files are
// read on a worker thread, so a large or slow file never holds up the program.
class PreviewPanel : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPanel(QWidget* parent = nullptr);
    ~PreviewPanel() override;

    static PreviewPanel* sharedPreviewPanel(); // made on first use
    static bool sharedPreviewPanelExists();

    void setDataSource(PreviewPanelDataSource* source); // not owned; may be null
    PreviewPanelDataSource* dataSource() const { return dataSource_; }
    void reloadData();           // asks the source for item 0 again and shows it
    void makeKeyAndOrderFront(); // reloadData, then in front with the keyboard focus
    void orderOut();             // hides

    // What is shown now: None while nothing is, or while another item's content
    // is still being read.
    enum class Content { None, Image, Text, IconAndPath };
    Content content() const { return content_; }
    QString shownText() const;    // the text view's text (Text) or the path (IconAndPath)
    QSize shownImageSize() const; // the loaded image's size (Image)

    // The most of a text file that is read and shown.
    static constexpr qint64 textPreviewBytes = 64 * 1024;

Q_SIGNALS:
    void contentDidLoad(); // emitted after the worker's result is shown

protected:
    // Both go to the data source's previewPanelHandleEvent first.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    struct Loaded;
    struct LoadState;
    class ImageView;
    class PathLabel;

    // Runs on a worker thread: no widgets, pixmaps or icons there.
    static Loaded loadPreview(const QString& path);
    void showNothing();
    void showLoaded(const Loaded& loaded);

    PreviewPanelDataSource* dataSource_ = nullptr;
    std::shared_ptr<LoadState> loadState_;
    Content content_ = Content::None;
    QUrl shownUrl_;
    QString shownPath_;
    QIcon shownIcon_;

    QStackedLayout* pages_ = nullptr;
    QWidget* emptyPage_ = nullptr;
    ImageView* imageView_ = nullptr;
    QPlainTextEdit* textView_ = nullptr;
    QWidget* iconPage_ = nullptr;
    QLabel* iconLabel_ = nullptr;
    PathLabel* pathLabel_ = nullptr;
};
