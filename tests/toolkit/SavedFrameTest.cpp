/*
 * Tests the text form of a saved window frame: eight integers, the frame and then the screen area,
 * written by format and read back by parse. Parse refuses the wrong count, non-numbers, an empty
 * or negative frame size, a negative area size and coordinates beyond ±1000000. placeOn moves a
 * frame onto an area, and the cases check it never overflows int on the way.
 */
#include "toolkit/SavedFrame.h"
#include "support/TestSupport.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(SavedFrames, RoundTripAndRejectJunk) {
    const QString text = SavedFrame::format(QRect(10, 20, 300, 400), QRect(0, 0, 1280, 800));
    EXPECT_EQ(text, "10 20 300 400 0 0 1280 800");
    const auto parsed = SavedFrame::parse(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->frame, QRect(10, 20, 300, 400));
    EXPECT_EQ(parsed->screenArea, QRect(0, 0, 1280, 800));
    for (const char* junk :
         {"", "1 2 3", "a b c d e f g h", "1 2 0 4 5 6 7 8", "1 2 3 4 5 6 7 8 9"})
        EXPECT_FALSE(SavedFrame::parse(junk)) << junk;
    // A 200×300 frame at (1200, 700) sticks out of the 1280×800 screen, so it is moved left to
    // 1080 and up to 500, keeping its size.
    EXPECT_EQ(SavedFrame::placeOn(QRect(1200, 700, 200, 300), QRect(0, 0, 1280, 800)),
              QRect(1080, 500, 200, 300));
}

// A settings file edited by hand or written by another program may hold any
// numbers: those outside any screen are refused whole.
TEST(SavedFrames, NumbersOutsideAnyScreenAreRefused) {
    // Each line breaks one rule: a magnitude past 1000000, a negative frame or area size, or a
    // value that fits no int.
    const char* const refused[] = {
        "2147483647 2147483647 2147483647 2147483647 0 0 1280 800",
        "0 2 2  1802018020 96    1802018020 9 1",
        "1000001 0 300 400 0 0 1280 800",
        "0 -1000001 300 400 0 0 1280 800",
        "0 0 1000001 400 0 0 1280 800",
        "0 0 300 -400 0 0 1280 800",
        "0 0 300 400 -2147483648 0 1280 800",
        "0 0 300 400 0 0 -1 800",
        "0 0 300 400 0 0 1280 1000001",
        "0 0 300 400 0 0 1280 99999999999",
    };
    for (const char* text : refused)
        EXPECT_FALSE(SavedFrame::parse(QString::fromLatin1(text))) << text;

    // The limits themselves pass: ±1000000 for positions and sizes, and an area of size zero.
    // Formatting the parsed result gives back the same text, so nothing is clamped on the way in.
    const char* const taken[] = {
        "-1000000 1000000 1000000 1 -1000000 -1000000 1000000 1000000",
        "10 20 300 400 0 0 0 0",
    };
    for (const char* text : taken) {
        const auto parsed = SavedFrame::parse(QString::fromLatin1(text));
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(SavedFrame::format(parsed->frame, parsed->screenArea), text);
    }
}

// Corners are built from points: a rectangle given by its size could not even
// be made at these places.
QRect corners(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Most cases put a frame or an area near the ends of int, where working out a right edge as left
// plus width would overflow. A frame larger than the area takes the area itself, one that fits is
// moved just far enough to lie inside, and an inverted frame or one already inside comes back as
// given.
TEST(SavedFrames, PlacingAnyFrameOnAnyAreaStaysInsideTheArea) {
    const QRect screen(0, 0, 1280, 800);
    const QRect farCorner = corners(INT_MAX - 999, INT_MAX - 999, INT_MAX, INT_MAX);
    struct Case {
        const char* what;
        QRect frame, area, placed;
    } cases[] = {
        {"inside already", QRect(10, 20, 300, 400), screen, QRect(10, 20, 300, 400)},
        {"larger than the screen", QRect(-50, 100, 3000, 2000), screen, screen},
        {"as wide as int allows", corners(INT_MIN, INT_MIN, INT_MAX, INT_MAX), screen, screen},
        {"at the far corner of int", corners(INT_MAX - 99, INT_MAX - 99, INT_MAX, INT_MAX), screen,
         QRect(1180, 700, 100, 100)},
        {"onto an area at the far corner", QRect(0, 0, 200, 300), farCorner,
         corners(INT_MAX - 999, INT_MAX - 999, INT_MAX - 800, INT_MAX - 700)},
        {"from the near corner to the far one", QRect(INT_MIN, INT_MIN, 200, 300), farCorner,
         corners(INT_MAX - 999, INT_MAX - 999, INT_MAX - 800, INT_MAX - 700)},
        {"inside out", corners(INT_MAX, INT_MAX, INT_MIN, INT_MIN), screen,
         corners(INT_MAX, INT_MAX, INT_MIN, INT_MIN)},
        {"onto an area that spans int", QRect(INT_MIN, 0, 200, 300),
         corners(INT_MIN, INT_MIN, INT_MAX, INT_MAX), QRect(INT_MIN, 0, 200, 300)},
    };
    for (const Case& test : cases)
        EXPECT_EQ(SavedFrame::placeOn(test.frame, test.area), test.placed) << test.what;
}

} // namespace
