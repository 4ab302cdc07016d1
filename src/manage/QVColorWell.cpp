#include "manage/QVColorWell.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDrag>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

namespace {

const char* const deviceRGBSpace = "NSDeviceRGBColorSpace";

MWColor deviceRGB(double red, double green, double blue) {
    return MWColor(MWColor::Model::RGB, {red, green, blue}, 1.0,
                   QString::fromLatin1(deviceRGBSpace));
}

QImage colorImage(const MWColor& color, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QVColorWell::drawColor(painter, color, QRectF(QPointF(0, 0), QSizeF(size)), true);
    return image;
}

} // namespace

QVColorWell::QVColorWell(QWidget* parent) : QWidget(parent), dropdownMenu_(new QMenu(this)) {
    setCursor(Qt::PointingHandCursor);

    addColorItem(QStringLiteral("No Color"), MWColor::clearColor());
    clearColorItem_ = dropdownMenu_->actions().constLast();
    addColorItem(QStringLiteral("Red"), deviceRGB(1.0, 0.3843, 0.349));
    addColorItem(QStringLiteral("Orange"), deviceRGB(1.0, 0.6667, 0.2));
    addColorItem(QStringLiteral("Yellow"), deviceRGB(1.0, 0.8392, 0.2));
    addColorItem(QStringLiteral("Green"), deviceRGB(0.4941, 0.8784, 0.3529));
    addColorItem(QStringLiteral("Blue"), deviceRGB(0.2824, 0.7412, 0.9765));
    addColorItem(QStringLiteral("Purple"), deviceRGB(0.8392, 0.5608, 0.9059));
    addColorItem(QStringLiteral("Gray"), deviceRGB(0.6431, 0.6431, 0.6549));
    dropdownMenu_->addSeparator();
    customColorItem_ = dropdownMenu_->addAction(QStringLiteral("Custom"));
    connect(dropdownMenu_, &QMenu::triggered, this, &QVColorWell::didSelectItem);
}

void QVColorWell::addColorItem(const QString& title, const MWColor& color) {
    QAction* item = dropdownMenu_->addAction(
        QIcon(QPixmap::fromImage(colorImage(color, QSize(12, 12)))), title);
    item->setData(int(itemColors_.size()));
    itemColors_.push_back(color);
}

void QVColorWell::setColor(const MWColor& color) {
    color_ = color;
    update();
}

void QVColorWell::setBordered(bool bordered) {
    bordered_ = bordered;
    setCursor(bordered ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void QVColorWell::setBackgroundStyle(int style) {
    backgroundStyle_ = style;
    update();
}

void QVColorWell::activate(bool exclusive) {
    // The menu grabs the pointer while it is up, so no other well can be active at
    // the same time: there is nothing for exclusive to deactivate.
    Q_UNUSED(exclusive);
    dropdownMenu_->popup(QCursor::pos());
}

void QVColorWell::didSelectItem(QAction* item) {
    if (item == customColorItem_) {
        showColorPanel();
        return;
    }
    bool isColorItem = false;
    const int index = item->data().toInt(&isColorItem);
    if (!isColorItem || index < 0 || size_t(index) >= itemColors_.size())
        return;
    setColor(itemColors_[size_t(index)]);
    Q_EMIT action();
}

void QVColorWell::showColorPanel() {
    if (!colorPanel_) {
        colorPanel_ = new QColorDialog(this);
        // The desktop's own colour chooser reports a colour only when it closes; ours
        // reports every colour as it is picked, which the well follows live.
        colorPanel_->setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
        colorPanel_->setModal(false);
        connect(colorPanel_, &QColorDialog::currentColorChanged, this, [this](const QColor& c) {
            setColor(MWColor::rgb(double(c.redF()), double(c.greenF()), double(c.blueF()),
                                  double(c.alphaF())));
            Q_EMIT action();
        });
    }
    {
        // Showing the well's colour in the panel is no choice of the user's.
        const QSignalBlocker blocker(colorPanel_);
        colorPanel_->setCurrentColor(color_.toQColor());
    }
    colorPanel_->show();
    colorPanel_->raise();
    colorPanel_->activateWindow();
}

void QVColorWell::drawColor(QPainter& painter, const MWColor& color, const QRectF& rect,
                            bool bordered) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ellipse;
    ellipse.addEllipse(rect);
    painter.setClipPath(ellipse);
    painter.fillPath(ellipse, color.toQColor());
    if (bordered) {
        // A 2-point stroke centred on the edge, of which the clip keeps the inner
        // point: the ring stays inside the well's rect.
        QPen pen(QColor::fromRgbF(0, 0, 0, 0.2f));
        pen.setWidthF(2);
        painter.strokePath(ellipse, pen);
    }
    painter.restore();
}

void QVColorWell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawColor(painter, color_, QRectF(rect()), bordered_);
}

void QVColorWell::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    movedSincePress_ = false;
    pressPosition_ = event->position().toPoint();
}

void QVColorWell::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || movedSincePress_ || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - pressPosition_).manhattanLength() <
        QApplication::startDragDistance())
        return;
    // Past the drag distance this press is no click any more, dragged or not.
    movedSincePress_ = true;
    if (!bordered_)
        return;
    auto* data = new QMimeData;
    data->setColorData(color_.toQColor());
    dragColor(data);
}

void QVColorWell::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pressed_ = false;
    if (!movedSincePress_ && rect().contains(event->position().toPoint()))
        activate(true);
}

void QVColorWell::dragColor(QMimeData* data) {
    // The drag's loop swallows the release, so the press ends here.
    pressed_ = false;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QSize size = this->size().isEmpty() ? QSize(12, 12) : this->size();
    drag->setPixmap(QPixmap::fromImage(colorImage(color_, size)));
    drag->setHotSpot(QPoint(size.width() / 2, size.height() / 2));
    drag->exec(Qt::CopyAction);
}
