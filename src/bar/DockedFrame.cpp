/*
 * First finds the edge the icon's panel lies on: the side of the free area the icon lies beyond,
 * else the nearest screen edge. It then places the bar against the icon on the far side from that
 * panel and clamps it into the free area. Far edges are computed as left + width and top + height,
 * one past QRect::right() and bottom().
 */
#include "bar/DockedFrame.h"

#include <algorithm>

namespace DockedFrame {
namespace {
// Within [low, high - length], or at `low` when the length does not fit.
int keepWithin(int start, int length, int low, int high) {
    // Example: start 900, length 300 and range 0–1000 give min(900, 700) = 700. With length 1200,
    // min(900, −200) = −200 is raised to 0.
    return std::max(low, std::min(start, high - length));
}
} // namespace

PanelEdge panelEdge(const QRect& icon, const QRect& screen, const QRect& available) {
    const QPoint centre = icon.center();
    // An icon outside the free area sits on a panel's strut: that side is the panel's.
    if (!available.isEmpty() && !available.contains(centre)) {
        if (centre.y() < available.top())
            return PanelEdge::Top;
        if (centre.y() >= available.top() + available.height())
            return PanelEdge::Bottom;
        if (centre.x() < available.left())
            return PanelEdge::Left;
        return PanelEdge::Right;
    }
    // With no screen either, Top is chosen, so the bar hangs below the icon.
    if (screen.isEmpty())
        return PanelEdge::Top;
    const int top = centre.y() - screen.top();
    const int bottom = screen.top() + screen.height() - centre.y();
    const int left = centre.x() - screen.left();
    const int right = screen.left() + screen.width() - centre.x();
    // Ties go to top, then bottom, then left. A centre at (10, 10) on a 1920×1080 screen at the
    // origin is 10 from both top and left, so it counts as Top.
    const int nearest = std::min({top, bottom, left, right});
    if (nearest == top)
        return PanelEdge::Top;
    if (nearest == bottom)
        return PanelEdge::Bottom;
    return nearest == left ? PanelEdge::Left : PanelEdge::Right;
}

QRect frame(QSize size, const QRect& icon, const QRect& screen, const QRect& available) {
    const QRect area = available.isEmpty() ? screen : available;
    const int iconRight = icon.left() + icon.width();
    const int iconBottom = icon.top() + icon.height();
    // The starting placement is the Top case: the bar's top-left corner at the icon's bottom-left.
    QRect placed(QPoint(icon.left(), iconBottom), size);
    const PanelEdge edge = panelEdge(icon, screen, available);
    switch (edge) {
    case PanelEdge::Top:
        break;
    case PanelEdge::Bottom:
        placed.moveTop(icon.top() - size.height());
        break;
    case PanelEdge::Left:
        placed.moveTopLeft(QPoint(iconRight, icon.top()));
        break;
    case PanelEdge::Right:
        placed.moveTopLeft(QPoint(icon.left() - size.width(), icon.top()));
        break;
    }
    if (area.isEmpty())
        return placed;
    const int areaRight = area.left() + area.width();
    const int areaBottom = area.top() + area.height();
    // Along the panel the bar lines up with the icon's far side rather than run off.
    const bool alongTopOrBottom = edge == PanelEdge::Top || edge == PanelEdge::Bottom;
    // Example: with an area right edge of 1920, an icon from 1880 to 1904 and a bar 300 wide, 1880
    // + 300 exceeds 1920, so the bar's left moves to 1904 − 300 = 1604.
    if (alongTopOrBottom && placed.left() + size.width() > areaRight)
        placed.moveLeft(iconRight - size.width());
    if (!alongTopOrBottom && placed.top() + size.height() > areaBottom)
        placed.moveTop(iconBottom - size.height());
    // Both axes are then clamped. A bar wider or taller than the area sits at the area's left or
    // top edge.
    placed.moveLeft(keepWithin(placed.left(), size.width(), area.left(), areaRight));
    placed.moveTop(keepWithin(placed.top(), size.height(), area.top(), areaBottom));
    return placed;
}
} // namespace DockedFrame
