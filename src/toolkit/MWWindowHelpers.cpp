/*
 * Window and text-measuring helpers on QWidget. They measure text over unwrapped lines, resize
 * content keeping a window's top edge and keeping it on its screen, optionally animated, and
 * switch resizing and full screen. Full-screen permission is stored as a dynamic property on the
 * window and shown through its maximize button hint.
 */
#include "toolkit/MWWindowHelpers.h"

#include <QPropertyAnimation>
#include <QScreen>
#include <QTextLayout>
#include <QWidget>
#include <cmath>

// Measures the widest line, laying out each "\n" paragraph separately; empty text gives 0.
double mw_stringWidthWithFont(const QString& text, const QFont& font) {
    double widest = 0;
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(1e7); // no wrapping: an unbounded container
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout.endLayout();
    }
    return widest;
}

namespace {
QRect resizedKeepingTop(const QRect& frame, QSize size, double thickness) {
    const int dw = size.width() - frame.width();
    // The requested height excludes the border thickness. For a 400x300 frame, size 500x320 and
    // thickness 20, dw is 100 and dh is 320 - 280 = 40. The window becomes 500x340 and moves 50 px
    // left, keeping its horizontal centre.
    const int dh = int(std::lround(size.height() - (frame.height() - thickness)));
    // With y down the top edge stays where it is.
    return QRect(frame.x() - dw / 2, frame.y(), frame.width() + dw, frame.height() + dh);
}

// A window grown about its centre near a screen's edge would hang off it: it moves
// back inside as far as it fits, its top-left corner first.
QRect keptOnScreen(const QWidget* window, QRect frame) {
    const QScreen* screen = window->screen();
    // A hidden window, or one without a screen, keeps the computed frame.
    if (!screen || !window->isVisible())
        return frame;
    const QRect available = screen->availableGeometry();
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    return frame;
}

void applyFrame(QWidget* window, const QRect& frame, bool animated) {
    if (!animated) {
        window->setGeometry(frame);
        window->update();
        return;
    }
    // Animates from the current geometry over 100 ms. Parented to the window, and deleted once it
    // stops.
    auto* animation = new QPropertyAnimation(window, "geometry", window);
    animation->setDuration(100);
    animation->setEndValue(frame);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
} // namespace

void mw_setContentSize(QWidget* window, QSize size, bool animated, double customBorderThickness) {
    applyFrame(
        window,
        keptOnScreen(window, resizedKeepingTop(window->geometry(), size, customBorderThickness)),
        animated);
}

void mw_setContentSize(QWidget* window, QSize size, bool animated) {
    mw_setContentSize(window, size, animated, 0);
}

// Qt has one frame animation: the platform's own and the animation group are the same here.
void mw_originalSetContentSize(QWidget* window, QSize size, bool animated) {
    mw_setContentSize(window, size, animated, 0);
}

bool mw_isFullScreen(const QWidget* window) {
    return window->isFullScreen();
}

void mw_setResizable(QWidget* window, bool resizable) {
    if (resizable) {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        // Pins the window at its current size; passing true later lifts both limits.
        window->setFixedSize(window->size());
    }
}

namespace {
const char* const fullScreenProperty = "mw_fullScreenEnabled";

void setMaximizeHint(QWidget* window, bool on) {
    const bool wasVisible = window->isVisible();
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, on);
    if (wasVisible)
        window->show(); // changing flags hides a window
}
} // namespace

void mw_enableFullScreen(QWidget* window) {
    window->setProperty(fullScreenProperty, true);
    setMaximizeHint(window, true);
}

void mw_disableFullScreen(QWidget* window) {
    window->setProperty(fullScreenProperty, false);
    // A full-screen window is returned to normal before its maximize hint is removed.
    if (window->isFullScreen())
        window->showNormal();
    setMaximizeHint(window, false);
}

bool mw_fullScreenEnabled(const QWidget* window) {
    // A window never passed to enable or disable has no such property, which converts to false.
    return window->property(fullScreenProperty).toBool();
}
