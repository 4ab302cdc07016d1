// Another program that offers a web link to drag, as a browser does: pressing on
// its window and moving away starts a drag of the link given as arguments. It
// says "ready <x> <y>" (the screen point to press on) once it is shown and
// "dropped <action>" when a drag ends.
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <cstdio>

namespace {

class LinkSource : public QLabel {
public:
    LinkSource(QString url, QString title) : url_(std::move(url)), title_(std::move(title)) {
        setText(title_);
        setAlignment(Qt::AlignCenter);
        setWindowTitle(QStringLiteral("Link source"));
        resize(240, 120);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QLabel::showEvent(event);
        // Once the window manager has placed the window, its point is final.
        QTimer::singleShot(500, this, [this] {
            const QPoint centre = mapToGlobal(rect().center());
            std::printf("ready %d %d\n", centre.x(), centre.y());
            std::fflush(stdout);
        });
    }
    void mousePressEvent(QMouseEvent* event) override { pressedAt_ = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton) ||
            (event->position().toPoint() - pressedAt_).manhattanLength() <
                QApplication::startDragDistance())
            return;
        auto* data = new QMimeData;
        // What browsers write: UTF-16 "address\\ntitle", and the address alone.
        const QString mozilla = url_ + u'\n' + title_;
        data->setData(
            QStringLiteral("text/x-moz-url"),
            QByteArray(reinterpret_cast<const char*>(mozilla.utf16()), mozilla.size() * 2));
        data->setData(QStringLiteral("_NETSCAPE_URL"), mozilla.toUtf8());
        data->setUrls({QUrl(url_)});
        data->setText(url_);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::LinkAction);
        std::printf("dropped %d\n", int(action));
        std::fflush(stdout);
    }

private:
    QString url_;
    QString title_;
    QPoint pressedAt_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    LinkSource source(QString::fromUtf8(argv[1]), QString::fromUtf8(argv[2]));
    source.show();
    return app.exec();
}
