#pragma once

#include "library/QVFile.h"
#include "platform/OpenPanel.h"

#include <QString>
#include <QUrl>

// Asking the user to confirm where an alias shortcut leads, the same way from
// the bar, its popups and the Manage window.
namespace AliasAccess {
inline const QString panelMessage =
    QStringLiteral("Click okay to allow Quiverlane to access this file");

// Whether `chosen` is the file `target` names: the same file once links are
// followed, or, where either is not there, the same absolute path.
bool isSameFile(const QUrl& chosen, const QUrl& target);
// The panel that asks for `target`: it opens beside it, and only it can be chosen.
OpenPanelOptions panelOptions(const QUrl& target);
// Points the alias shortcut `file` at `chosen` and saves the library, when
// `chosen` is its target; answers whether it did.
bool grant(const QVFilePtr& file, const QUrl& chosen);
} // namespace AliasAccess
