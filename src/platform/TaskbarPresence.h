#pragma once

// Whether the program's windows are listed in the desktop's taskbar and pager,
// as an ordinary application's are, or kept out of them as a tray utility's.
// The bar and its popups are never listed.
class QWidget;

namespace TaskbarPresence {
void setListed(bool listed);
bool isListed();
// Keeps `window` out of the taskbar and pager whatever `isListed` says, each
// time it is shown: the bar and its popups.
void neverList(QWidget* window);
} // namespace TaskbarPresence
