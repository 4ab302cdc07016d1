#include "toolkit/SavedFrame.h"

#include <QStringList>
#include <algorithm>

namespace SavedFrame {

QString format(const QRect& frame, const QRect& screenArea) {
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(screenArea.x())
        .arg(screenArea.y())
        .arg(screenArea.width())
        .arg(screenArea.height());
}

namespace {
// Far beyond any screen, and far enough inside int that no sum of two of them
// overflows.
constexpr int farthest = 1'000'000;

bool placeable(int left, int top, int width, int height, int smallestSize) {
    const auto within = [](int value, int low) { return value >= low && value <= farthest; };
    return within(left, -farthest) && within(top, -farthest) && within(width, smallestSize) &&
           within(height, smallestSize);
}

// The start of a span of `length` moved inside [low, high], where length is at
// most the area's: in 64 bits, as no corner of any QRect can overflow them.
qint64 placedStart(qint64 start, qint64 length, qint64 low, qint64 high) {
    return std::clamp(start, low, high + 1 - length);
}
} // namespace

std::optional<Parsed> parse(const QString& text) {
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 8)
        return std::nullopt;
    int numbers[8];
    for (int i = 0; i < 8; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // A frame has a size; the screen's area is empty when there was no screen.
    if (!placeable(numbers[0], numbers[1], numbers[2], numbers[3], 1) ||
        !placeable(numbers[4], numbers[5], numbers[6], numbers[7], 0))
        return std::nullopt;
    return Parsed{QRect(numbers[0], numbers[1], numbers[2], numbers[3]),
                  QRect(numbers[4], numbers[5], numbers[6], numbers[7])};
}

QRect placeOn(const QRect& frame, const QRect& area) {
    if (area.isEmpty() || frame.isEmpty())
        return frame;
    // Corners, not QRect's width(), which overflows for corners far apart.
    const qint64 width =
        std::min(qint64(frame.right()) - frame.left(), qint64(area.right()) - area.left()) + 1;
    const qint64 height =
        std::min(qint64(frame.bottom()) - frame.top(), qint64(area.bottom()) - area.top()) + 1;
    const qint64 left = placedStart(frame.left(), width, area.left(), area.right());
    const qint64 top = placedStart(frame.top(), height, area.top(), area.bottom());
    return QRect(QPoint(int(left), int(top)), QPoint(int(left + width - 1), int(top + height - 1)));
}

} // namespace SavedFrame
