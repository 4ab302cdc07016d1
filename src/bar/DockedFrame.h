#pragma once

#include <QRect>
#include <QSize>

// Where a docked bar hangs from the tray icon. Panels sit on any edge of the
// screen: the bar opens from the icon away from the panel, and stays inside the
// area the panels leave free.
namespace DockedFrame {
enum class PanelEdge { Top, Bottom, Left, Right };

// The edge the icon's panel lies along: the side of the free area `available`
// the icon lies beyond, else the screen edge nearest to it.
PanelEdge panelEdge(const QRect& icon, const QRect& screen, const QRect& available);

// The frame of a bar of `size` hanging from `icon` on `screen`, whose free area
// is `available`. Below a top panel it hangs from the icon's bottom-left corner
// (right-aligned with the icon where it would leave the free area), above a
// bottom panel it stands on the icon's top, beside a left or right panel it
// opens to the side away from it; then it is moved inside the free area. An
// empty screen changes nothing: the bar hangs below the icon.
QRect frame(QSize size, const QRect& icon, const QRect& screen, const QRect& available);
} // namespace DockedFrame
