#pragma once

#include "library/QVFile.h"

#include <QString>
#include <functional>

class QAction;
class QMenu;
class QObject;

// The open-with submenu of a shortcut: the applications that can open it, each
// under its own name, sorted as the user's language sorts names, without regard
// to case.
namespace OpenWithMenu {

extern const QString noApplicationTitle;
constexpr int iconSize = 16;

// Empties `menu` and fills it with the applications for `file`: each entry shows
// the application's icon, has its desktop entry's path as tool tip and a
// QVOpenWithItem as data, and calls `chosen` when triggered while `receiver`
// lives. With no application the menu holds one disabled "<None>".
void fill(QMenu& menu, const QVFilePtr& file, QObject* receiver,
          const std::function<void(const QAction*)>& chosen);

} // namespace OpenWithMenu
