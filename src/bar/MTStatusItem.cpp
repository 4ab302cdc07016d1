/*
 * Draws the tray icon itself. iconState_ bits (Active, Blinking, BlinkLit, DarkMenuBar) choose an
 * artwork name, iconImage() loads and caches that image, and render() paints it with an optional
 * badge onto a canvas at twice the tray size, which redraw() hands to the QSystemTrayIcon. Setters
 * that change the look end in redraw(); a badge change goes through recalculateLength(), which
 * posts lengthDidChangeNotification when the slot's width changes. Clicks arrive through the tray
 * icon's activated signal and go to the delegate or the context menu.
 */
#include "bar/MTStatusItem.h"

#include "library/QVHelpers.h"
#include "platform/ModifierFlags.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "platform/TrayIconWindow.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QSystemTrayIcon>
#include <cmath>

const QString MTStatusItem::lengthDidChangeNotification =
    QStringLiteral("MTStatusItemLengthDidChange");

namespace {
constexpr double minimumLength = 24;
// The artwork is drawn at twice the size it takes in the tray.
constexpr double artworkScale = 2.0;
} // namespace

MTStatusItem::MTStatusItem(std::function<bool()> isDarkMode) : isDarkMode_(std::move(isDarkMode)) {
    // A null callback falls back to QVHelpers::isDarkMode, so isDarkMode_ can always be called
    // without a check.
    if (!isDarkMode_)
        isDarkMode_ = &QVHelpers::isDarkMode;
    length_ = minimumLength;
    statusItem_ = new QSystemTrayIcon(this);
    trayWindow_ = new TrayIconWindow(this);
    connect(trayWindow_, &TrayIconWindow::frameChanged, this, &MTStatusItem::frameChanged);
    connect(statusItem_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // The activation carries no position, so a one-pixel rectangle at the cursor is
                // kept as frame()'s last resort.
                lastClickFrame_ = QRect(QCursor::pos(), QSize(1, 1));
                trayWindow_->findIfNeeded();
                if (reason == QSystemTrayIcon::Context)
                    rightMouseDown();
                else if (reason == QSystemTrayIcon::Trigger)
                    mouseDown(ModifierFlags::fromQt(QGuiApplication::queryKeyboardModifiers()));
            });
    // Without a tray only a log line is written; the object is still built and still draws.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        SystemLog::write(
            QStringLiteral("No system tray is available: Quiverlane runs without its tray icon"));
    // The dark state is read before the first image is loaded, because the image's name depends on
    // the DarkMenuBar bit.
    updateDarkModeState();
    currentImage_ = iconImage();
    recalculateLength();
    statusItem_->show();
    trayWindow_->findIfNeeded();
}

MTStatusItem::~MTStatusItem() {
    stopBlinking();
}

void MTStatusItem::setContextMenu(QMenu* menu) {
    // Only this object's connections to the old menu are dropped, so that menu's closing no longer
    // calls menuDidClose.
    if (contextMenu_)
        disconnect(contextMenu_, nullptr, this, nullptr);
    contextMenu_ = menu;
    if (menu)
        connect(menu, &QMenu::aboutToHide, this, &MTStatusItem::menuDidClose);
}

void MTStatusItem::setIconVisible(bool visible) {
    iconVisible_ = visible;
    redraw();
}

void MTStatusItem::setIconColor(int color) {
    iconColor_ = color;
    redraw();
}

void MTStatusItem::setIconState(int state) {
    iconState_ = state;
    redraw();
}

void MTStatusItem::setActive(bool active) {
    active_ = active;
    setIconState(active ? (iconState_ | Active) : (iconState_ & ~Active));
}

void MTStatusItem::setBadge(const QString& badge) {
    badge_ = badge;
    recalculateLength();
}

void MTStatusItem::mouseDown(quint64 modifierFlags) {
    // The flags are masked, then compared for equality, so only Control alone counts as a right
    // click. Control with Shift, for example, takes the normal path.
    if ((modifierFlags & ModifierFlags::deviceIndependentMask) == ModifierFlags::control) {
        rightMouseDown();
        return;
    }
    if (delegate_ && delegate_->handlesIconClicks())
        delegate_->menuIconWasClicked();
    else
        showMenu();
}

void MTStatusItem::rightMouseDown() {
    showMenu();
}

void MTStatusItem::showMenu() {
    setActive(true);
    // The icon turns active first. The menu pops up only when a delegate answers, agrees, and a
    // context menu is set.
    if (!delegate_ || !delegate_->answersMenuShouldShow() || !delegate_->menuShouldShow())
        return;
    if (!contextMenu_)
        return;
    const QRect icon = frame();
    // The menu pops up one pixel below the icon's bottom-left corner.
    contextMenu_->popup(icon.bottomLeft() + QPoint(0, 1));
}

void MTStatusItem::menuDidClose() {
    setActive(false);
}

void MTStatusItem::startBlinking() {
    iconState_ |= Blinking;
    // At most one timer exists. A second start only sets the bit again and redraws.
    if (!blinkTimer_) {
        QPointer<MTStatusItem> weakSelf(this);
        blinkTimer_ = MWTimer::timerWithInterval(0.8, true, [weakSelf](MWTimer&) {
            if (weakSelf)
                weakSelf->blinkTick();
        });
    }
    redraw();
}

void MTStatusItem::blinkTick() {
    // Ticks change nothing while the icon is active, so the active artwork stays steady; each tick
    // flips BlinkLit.
    if (!(iconState_ & Active) && (iconState_ & Blinking))
        setIconState(iconState_ ^ BlinkLit);
}

void MTStatusItem::stopBlinking() {
    if (blinkTimer_) {
        blinkTimer_->invalidate();
        blinkTimer_.reset();
    }
    // Both blink bits are cleared, which returns the artwork to its unlit name. No redraw happens
    // here.
    iconState_ &= ~(Blinking | BlinkLit);
}

void MTStatusItem::toggleActive() {
    setIconState(iconState_ ^ Active);
}

void MTStatusItem::updateDarkModeState() {
    const bool dark = isDarkMode_();
    // When the bit already matches, nothing changes; callers redraw on their own.
    if (dark == bool(iconState_ & DarkMenuBar))
        return;
    iconState_ = dark ? (iconState_ | DarkMenuBar) : (iconState_ & ~DarkMenuBar);
}

QString MTStatusItem::colorKeyForCurrentState() const {
    const bool lit = (iconState_ & Blinking) && (iconState_ & BlinkLit);
    // The "active" artwork shows for an active icon or a lit blink. For example, Blinking|BlinkLit
    // without Active gives "icon-statusitem-active".
    return (iconState_ & Active) || lit ? QStringLiteral("active") : QStringLiteral("normal");
}

QString MTStatusItem::iconImageName() const {
    QString name = QStringLiteral("icon-statusitem-%1").arg(colorKeyForCurrentState());
    // The dark variant is used only while inactive: Active|DarkMenuBar still gives
    // "icon-statusitem-active".
    if ((iconState_ & DarkMenuBar) && !(iconState_ & Active))
        name += QStringLiteral("-dark");
    return name;
}

QImage MTStatusItem::iconImage() {
    // A hidden icon yields a null image, which render() skips, leaving only the highlight and the
    // badge.
    if (!iconVisible_)
        return QImage();
    const QString name = iconImageName();
    auto cached = iconCache_.constFind(name);
    if (cached != iconCache_.constEnd())
        return cached.value();
    QImage image(QStringLiteral(":/images/") + name + QStringLiteral(".png"));
    // A missing file is not cached, so it is looked up again on the next call.
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(artworkScale);
    iconCache_.insert(name, image);
    return image;
}

QRectF MTStatusItem::imageDrawingRect() const {
    if (currentImage_.isNull())
        return QRectF();
    const QSizeF size = currentImage_.deviceIndependentSize();
    const QSizeF b = bounds();
    // The image is centred and rounded to whole points. With a badge it moves to x = 3, so the
    // badge can follow it.
    double x = std::round(b.width() / 2 - size.width() / 2);
    const double y = std::round(b.height() / 2 - size.height() / 2);
    if (!badge_.isEmpty())
        x = 3;
    return QRectF(QPointF(x, y), size);
}

QRectF MTStatusItem::badgeDrawingRect() const {
    if (badge_.isEmpty())
        return QRectF();
    // The badge is measured with the default font until a badge font has been set, matching how
    // render() draws it.
    const QFontMetricsF metrics(badgeFontSet_ ? badgeFont_ : QFont());
    const QSizeF text(metrics.horizontalAdvance(badge_), metrics.height());
    const double imageWidth =
        currentImage_.isNull() ? 0 : currentImage_.deviceIndependentSize().width();
    // The badge starts 6 points past the image's width, or at 6 when there is no image.
    const double x = imageWidth + 6;
    const double y = std::ceil(bounds().height() / 2 - text.height() / 2) + 1;
    // Rounded outward to whole points.
    const double left = std::floor(x), top = std::floor(y);
    return QRectF(left, top, std::ceil(x + text.width()) - left,
                  std::ceil(y + text.height()) - top);
}

void MTStatusItem::recalculateLength() {
    currentImage_ = iconImage();
    double length = minimumLength;
    if (!badge_.isEmpty()) {
        // The badge is laid out against the slot as it is now.
        length = std::max(minimumLength, badgeDrawingRect().right() + 6);
    }
    length = std::round(length);
    // The notification is posted only when the rounded width actually moves, so listeners lay out
    // again only then.
    const bool changed = length != length_;
    length_ = length;
    if (changed)
        NotificationCenter::defaultCenter().post(lengthDidChangeNotification, this);
    redraw();
}

QImage MTStatusItem::render() {
    // The dark state is checked again at each render, so a theme change shows at the next redraw.
    updateDarkModeState();
    currentImage_ = iconImage();
    const QSizeF b = bounds();
    // The canvas's pixel size is the bounds times 2, rounded up; bounds of 46×22 give 92×44
    // pixels.
    QImage canvas(
        QSize(int(std::ceil(b.width() * artworkScale)), int(std::ceil(b.height() * artworkScale))),
        QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(artworkScale);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (active_)
        painter.fillRect(QRectF(QPointF(0, 0), b),
                         QApplication::palette().color(QPalette::Highlight));
    if (!badge_.isEmpty()) {
        const QColor color = (iconState_ & DarkMenuBar) ? badgeColorDark_ : badgeColor_;
        // The pen and font are set only when both a valid colour and a badge font exist; otherwise
        // the painter's defaults draw the text.
        if (color.isValid() && badgeFontSet_) {
            painter.setPen(color);
            painter.setFont(badgeFont_);
        }
        painter.drawText(badgeDrawingRect(), Qt::AlignLeft | Qt::AlignVCenter, badge_);
    }
    // The image is drawn after the badge and the highlight, so it lies on top of them.
    if (!currentImage_.isNull())
        painter.drawImage(imageDrawingRect(), currentImage_);
    return canvas;
}

void MTStatusItem::redraw() {
    if (statusItem_)
        statusItem_->setIcon(QIcon(QPixmap::fromImage(render())));
}

QRect MTStatusItem::frame() const {
    // The window found on screen comes first, then the tray's own geometry. A geometry that is
    // invalid or empty falls back to the last click's rectangle.
    if (const std::optional<QRect> onScreen = trayWindow_->frame())
        return *onScreen;
    const QRect tray = statusItem_ ? statusItem_->geometry() : QRect();
    return tray.isValid() && !tray.isEmpty() ? tray : lastClickFrame_;
}
