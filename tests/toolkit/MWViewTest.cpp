/*
 * Renders MWView off-screen into a transparent image and reads pixel alpha to check which corners
 * get rounded, how border and fill are drawn and how the view's alpha applies. It also checks that
 * unhandled keys reach a view controller, and tests the window helpers that resize a window about
 * its centre, keep it on screen and measure text.
 */
#include "toolkit/MWView.h"
#include "support/TestSupport.h"
#include "toolkit/MWWindowHelpers.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Premultiplied ARGB filled with transparent, so a pixel the view leaves alone has alpha 0 and a
// painted one keeps the alpha it was drawn with.
QImage rendered(const MWView& view) {
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.drawInto(painter);
    return image;
}

int alphaAt(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y));
}

// The cases fix the corner bits: 1 is top-left, 3 adds top-right, 12 gives both bottom corners, -1
// every corner and 0 none. With radius 10 on a 40×30 view a rounded corner leaves its outermost
// pixel clear, while (20, 0) on the top edge between corners stays opaque.
TEST(MWView, RoundsOnlyTheCornersItsBitsName) {
    struct Case {
        int corners;
        bool topLeft, topRight, bottomRight, bottomLeft; // rounded?
    };
    const std::vector<Case> cases = {
        {12, false, false, true, true},  {3, true, true, false, false},
        {1, true, false, false, false},  {-1, true, true, true, true},
        {0, false, false, false, false},
    };
    for (const Case& c : cases) {
        MWView view;
        view.resize(40, 30);
        view.setBackgroundColor(Qt::red);
        view.setCornerRadius(10);
        view.setRoundedCorners(c.corners);
        const QImage image = rendered(view);
        EXPECT_EQ(alphaAt(image, 0, 0) == 0, c.topLeft) << c.corners;
        EXPECT_EQ(alphaAt(image, 39, 0) == 0, c.topRight) << c.corners;
        EXPECT_EQ(alphaAt(image, 39, 29) == 0, c.bottomRight) << c.corners;
        EXPECT_EQ(alphaAt(image, 0, 29) == 0, c.bottomLeft) << c.corners;
        EXPECT_EQ(alphaAt(image, 20, 15), 255) << c.corners;
        EXPECT_EQ(alphaAt(image, 20, 0), 255) << "edges are filled " << c.corners;
    }
}

// Width 0 must leave the edge pixel blue; width 1 must paint that pixel fully green while the
// centre stays blue.
TEST(MWView, ABorderOfWidthZeroDrawsNothingAndDoesNotInset) {
    MWView view;
    view.resize(20, 20);
    view.setBackgroundColor(QColor(0, 0, 255));
    view.setBorderColor(Qt::green);
    view.setBorderWidth(0);
    QImage image = rendered(view);
    EXPECT_EQ(image.pixel(0, 10), QColor(0, 0, 255).rgba());

    view.setBorderWidth(1);
    image = rendered(view);
    EXPECT_EQ(image.pixel(0, 10), QColor(Qt::green).rgba()) << "the stroke lies on whole pixels";
    EXPECT_EQ(image.pixel(10, 10), QColor(0, 0, 255).rgba());
}

// Half-transparent red should give alpha 128; then an opaque image with no fill colour at alpha
// value 0.5 should give 255 × 0.5, about 128. The tolerance of 1 absorbs rounding.
TEST(MWView, FillKeepsItsAlphaAndTheImageTakesTheViewsAlpha) {
    MWView view;
    view.resize(10, 10);
    view.setBackgroundColor(QColor(255, 0, 0, 128));
    EXPECT_NEAR(alphaAt(rendered(view), 5, 5), 128, 1);

    QImage white(4, 4, QImage::Format_ARGB32);
    white.fill(Qt::white);
    view.setBackgroundColor(QColor());
    view.setBackgroundImage(white);
    view.setAlphaValue(0.5);
    EXPECT_NEAR(alphaAt(rendered(view), 5, 5), 128, 1);
}

// Stands in for a view controller: takes the key events it is given.
class KeyCatcher : public QObject {
public:
    QList<int> keys;
    bool take = true;
    // Returning `take` tells the sender whether the event was handled; setting the accepted flag
    // as well lets the test read it from the event after sendEvent.
    bool event(QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::event(event);
        keys.append(static_cast<QKeyEvent*>(event)->key());
        event->setAccepted(take);
        return take;
    }
};

// The view is a child widget so that a key left unaccepted has a parent to go on to.
TEST(MWView, KeysTheViewLeavesGoToItsController) {
    QWidget parent;
    auto* view = new MWView(&parent);
    KeyCatcher controller;
    view->setViewController(&controller);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &escape);
    EXPECT_EQ(controller.keys, QList<int>({Qt::Key_Escape}));
    EXPECT_TRUE(escape.isAccepted());

    controller.take = false;
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &right);
    EXPECT_FALSE(right.isAccepted()) << "what the controller leaves goes on to the parent";
}

// A plain view rounds nothing until awakeFromNib switches it to every corner.
TEST(MWView, ViewsFromALayoutRoundEveryCorner) {
    MWView view;
    EXPECT_EQ(view.roundedCorners(), 0);
    view.awakeFromNib();
    EXPECT_EQ(view.roundedCorners(), -1);
}

// The 200×100 window at (100, 200) widened to 300 keeps its centre x at 200 by moving left to 50,
// and its top stays at 200. The fourth argument adds 10 pixels of height beyond the content. With
// the third argument true the new geometry arrives only after events run, so that case polls for
// up to two seconds, ending at left 150 for width 100.
TEST(WindowHelpers, ContentSizeKeepsTheTopEdgeAndTheCentre) {
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(100, 200, 200, 100);
    mw_setContentSize(&window, QSize(300, 150), false);
    EXPECT_EQ(window.geometry(), QRect(50, 200, 300, 150));
    mw_setContentSize(&window, QSize(300, 150), false, 10);
    EXPECT_EQ(window.geometry(), QRect(50, 200, 300, 160)) << "the border thickness is not content";

    mw_setContentSize(&window, QSize(100, 50), true);
    ASSERT_TRUE(TestSupport::processEventsUntil(
        [&] { return window.geometry() == QRect(150, 200, 100, 50); }, 2000));
}

// Left and right cases start 20 pixels inside their edge, the bottom case touches the bottom edge;
// each grows to 500×150 about its centre. Growth past the edge is pushed back: the left case ends
// at the left edge, the right case flush with the right one, and the bottom case, whose top would
// stay, moves up by the extra 50 pixels.
TEST(WindowHelpers, AWindowGrownAtTheScreensEdgeStaysOnTheScreen) {
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.show();
    const QRect available = window.screen()->availableGeometry();
    struct Case {
        const char* edge;
        QRect before;
        QRect after;
    };
    const QPoint corner = available.topLeft();
    const Case cases[] = {
        {"left", QRect(corner + QPoint(20, 50), QSize(200, 100)),
         QRect(corner + QPoint(0, 50), QSize(500, 150))},
        {"right", QRect(QPoint(available.right() - 219, corner.y() + 50), QSize(200, 100)),
         QRect(QPoint(available.right() - 499, corner.y() + 50), QSize(500, 150))},
        {"bottom", QRect(QPoint(corner.x() + 300, available.bottom() - 99), QSize(200, 100)),
         QRect(QPoint(corner.x() + 150, available.bottom() - 149), QSize(500, 150))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        window.setGeometry(c.before);
        mw_setContentSize(&window, QSize(500, 150), false);
        EXPECT_EQ(window.geometry(), c.after);
    }
}

// For several lines the width is that of the longest line, not of the whole text; the empty string
// measures exactly 0.
TEST(WindowHelpers, StringWidthIsTheWidestLaidOutLine) {
    const QFont font;
    const QFontMetricsF metrics(font);
    EXPECT_NEAR(mw_stringWidthWithFont("Shortcuts", font), metrics.horizontalAdvance("Shortcuts"),
                1.0);
    EXPECT_NEAR(mw_stringWidthWithFont("a\nmuch longer line", font),
                metrics.horizontalAdvance("much longer line"), 1.0);
    EXPECT_EQ(mw_stringWidthWithFont("", font), 0.0);
}

} // namespace
