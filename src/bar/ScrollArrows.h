#pragma once

#include "library/MWTimer.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QScrollArea;
class QWidget;

// Arrows over the top and bottom edges of a window whose list is taller than
// the window: each shows while there is more to see on its side, and the
// pointer resting on one scrolls the list step by step. The arrows are windows
// of their own that let the pointer through to the window below.
class ScrollArrows : public QObject {
    Q_OBJECT
public:
    static constexpr double stepSeconds = 0.1;
    static constexpr int step = 20;
    static constexpr int arrowHeight = 20;

    // `host` is the window, `area` scrolls `contents`; at the bottom the list
    // may scroll `bottomPadding` past its end.
    ScrollArrows(QWidget* host, QScrollArea* area, QWidget* contents, int bottomPadding);
    ~ScrollArrows() override;

    QWidget* upArrow() const { return up_; }
    QWidget* downArrow() const { return down_; }
    // The arrows laid over the window while its list scrolls.
    const std::vector<QPointer<QWidget>>& attached() const { return attached_; }
    bool isScrolling() const { return timer_ != nullptr; }

    // Lays the arrows over the window (clear at first; `update` on the next turn).
    void attach(bool keptAbove);
    void detach();
    void position();
    // Shows each arrow while there is more of the list on its side.
    void update();
    // A pointer move over the window, on screen: resting on an arrow scrolls.
    void pointerMoved(QPoint globalPosition);
    void startScrolling(bool up);
    void stop();
    // Any scroll not of the arrows' own making stops them.
    void areaDidScroll();
    void setBackgroundColor(const QColor& colour);
    void hide();

private:
    QWidget* makeArrow(const QString& imageName);
    void setAlpha(QWidget* arrow, double alpha);
    bool isAttached(const QWidget* arrow) const;
    void stepUp(bool up);
    int top() const;

    QWidget* host_;
    QScrollArea* area_;
    QWidget* contents_;
    int bottomPadding_;
    QWidget* up_;
    QWidget* down_;
    std::vector<QPointer<QWidget>> attached_;
    std::shared_ptr<MWTimer> timer_;
    bool scrollingItself_ = false;
};
