/*
 * Two borderless tool windows lie over the top and bottom edges of a host window and switch
 * between clear and opaque to show whether more of the list lies above or below. `attach`
 * registers them and runs `update` on the next event-loop turn, and `update` compares the scroll
 * bar's value with the contents' height. While the pointer is over a shown arrow, `pointerMoved`
 * starts a repeating timer whose ticks call `stepUp` to move the scroll bar. The
 * `scrollingItself_` flag lets `areaDidScroll` tell those steps apart from other scrolls, which
 * stop the timer.
 */
#include "bar/ScrollArrows.h"

#include "platform/Scheduler.h"
#include "platform/TaskbarPresence.h"
#include "toolkit/MWView.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

ScrollArrows::ScrollArrows(QWidget* host, QScrollArea* area, QWidget* contents, int bottomPadding)
    : host_(host), area_(area), contents_(contents), bottomPadding_(bottomPadding),
      up_(makeArrow(QStringLiteral("icon-arrow-up"))),
      down_(makeArrow(QStringLiteral("icon-arrow-down"))) {
    // Only the bottom arrow's content view has its corners rounded on every side.
    down_->findChild<MWView*>(QStringLiteral("contentView"))->setRoundedCorners(MWView::AllCorners);
    connect(area_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ScrollArrows::areaDidScroll);
}

// The timer's callback captures a raw `this`, so it is stopped before anything is freed. The
// arrows have no Qt parent and are deleted here by hand.
ScrollArrows::~ScrollArrows() {
    stop();
    delete up_;
    delete down_;
}

QWidget* ScrollArrows::makeArrow(const QString& imageName) {
    // Drawn over the window's edge; the pointer's moves go through to the window below.
    auto* arrow =
        new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                                 Qt::WindowDoesNotAcceptFocus);
    arrow->setObjectName(imageName);
    arrow->setAttribute(Qt::WA_TranslucentBackground);
    arrow->setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(arrow);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new MWView(arrow);
    content->setObjectName(QStringLiteral("contentView"));
    layout->addWidget(content);
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    auto* image = new QLabel(content);
    // The artwork is drawn at twice its size in points.
    QPixmap pixmap(QStringLiteral(":/images/") + imageName + QStringLiteral(".png"));
    pixmap.setDevicePixelRatio(2);
    image->setPixmap(pixmap);
    image->setAlignment(Qt::AlignCenter);
    inner->addWidget(image);
    // The width comes from the host at creation. `position` later matches it to the host's
    // geometry.
    arrow->resize(host_->width(), arrowHeight);
    arrow->setWindowOpacity(0);
    TaskbarPresence::neverList(arrow);
    return arrow;
}

bool ScrollArrows::isAttached(const QWidget* arrow) const {
    return std::find(attached_.begin(), attached_.end(), arrow) != attached_.end();
}

void ScrollArrows::setAlpha(QWidget* arrow, double alpha) {
    arrow->setWindowOpacity(alpha);
    // Without a compositor the opacity is not drawn: a clear arrow is also not shown.
    const bool show = alpha > 0 && isAttached(arrow) && host_->isVisible();
    if (show != arrow->isVisible())
        arrow->setVisible(show);
    if (show)
        arrow->raise();
}

void ScrollArrows::attach(bool keptAbove) {
    for (QWidget* arrow : {up_, down_}) {
        if (!isAttached(arrow))
            attached_.emplace_back(arrow);
        // Changing window flags on a Qt widget hides it, so the flag is only set when it differs.
        if (arrow->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != keptAbove)
            arrow->setWindowFlag(Qt::WindowStaysOnTopHint, keptAbove);
        setAlpha(arrow, 0);
    }
    position();
    // The zero-delay task may run after this object is gone, so it holds a guarded pointer and
    // checks it first.
    QPointer<ScrollArrows> self(this);
    Scheduler::shared().schedule(0, false, [self] {
        if (self)
            self->update();
    });
}

void ScrollArrows::detach() {
    // Each entry is a guarded pointer, so arrows already destroyed elsewhere are skipped.
    for (const QPointer<QWidget>& arrow : attached_) {
        if (arrow)
            arrow->hide();
    }
    attached_.clear();
}

void ScrollArrows::position() {
    const QRect window = host_->geometry();
    up_->setGeometry(window.x(), window.y(), window.width(), up_->height());
    down_->setGeometry(window.x(), window.y() + window.height() - down_->height(), window.width(),
                       down_->height());
}

int ScrollArrows::top() const {
    return area_->verticalScrollBar()->value();
}

void ScrollArrows::update() {
    const bool visible = host_->isVisible();
    const int contentsHeight = contents_->height();
    // This is the visible height of the list. For example, with a 300 px viewport, 1000 px of
    // contents and top 750, it is min(300, 250) = 250, and 750 + 250 + 20 < 1000 fails, so the
    // down arrow goes clear. At top 100 both arrows show.
    const int height = std::min(area_->viewport()->height(), contentsHeight - top());
    // `step` is a margin: within 20 px of an end counts as being at that end.
    setAlpha(up_, visible && top() > step ? 1 : 0);
    setAlpha(down_, visible && top() + height + step < contentsHeight ? 1 : 0);
}

void ScrollArrows::hide() {
    stop();
    setAlpha(up_, 0);
    setAlpha(down_, 0);
}

void ScrollArrows::stop() {
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void ScrollArrows::pointerMoved(QPoint globalPosition) {
    // Every move cancels the current stepping, and it restarts only if the pointer is still over
    // an arrow. When the window is shorter than both arrows, both checks can pass, and the down
    // timer, started last, replaces the up one.
    stop();
    if (!host_->geometry().contains(globalPosition))
        return;
    const QRect up = up_->geometry();
    const QRect down = down_->geometry();
    if (up_->windowOpacity() != 0 && globalPosition.y() < up.y() + up.height())
        startScrolling(true);
    if (down_->windowOpacity() != 0 && globalPosition.y() >= down.y())
        startScrolling(false);
}

void ScrollArrows::startScrolling(bool up) {
    // The first step happens at once rather than after `stepSeconds`. The `stop` call keeps at
    // most one timer running.
    stepUp(up);
    stop();
    timer_ = MWTimer::timerWithInterval(stepSeconds, true, [this, up](MWTimer&) { stepUp(up); });
}

void ScrollArrows::stepUp(bool up) {
    const int clipHeight = area_->viewport()->height();
    // Going down, the limit lets the list run `bottomPadding_` past its end. For example, contents
    // 1000, viewport 300 and padding 10 give 710, so from top 700 the target is 710, not 720.
    // Going up from top 15, the target is clamped to 0.
    const int target =
        up ? std::max(0, top() - step)
           : std::min(contents_->height() - clipHeight + bottomPadding_, top() + step);
    // Our own steps are no reason to stop stepping.
    scrollingItself_ = true;
    // `valueChanged` reaches `areaDidScroll` during this call, while the flag is still set, so the
    // step does not stop the timer.
    area_->verticalScrollBar()->setValue(target);
    scrollingItself_ = false;
    update();
}

void ScrollArrows::areaDidScroll() {
    if (scrollingItself_)
        return;
    // A scroll made by the user or by other code ends any stepping by the arrows.
    stop();
    update();
}

void ScrollArrows::setBackgroundColor(const QColor& colour) {
    for (QWidget* arrow : {up_, down_})
        arrow->findChild<MWView*>(QStringLiteral("contentView"))->setBackgroundColor(colour);
}
