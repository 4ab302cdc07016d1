/*
 * Builds the open-with submenu for one shortcut. It asks the platform's application registry which
 * applications open the file's URL and sorts them by name. It then adds one action per
 * application; each action carries a QVOpenWithItem and reports back through the caller's
 * callback.
 */
#include "bar/OpenWithMenu.h"

#include "platform/Applications.h"

#include <QAction>
#include <QCollator>
#include <QMenu>
#include <algorithm>

namespace OpenWithMenu {

// The menu's only entry, disabled, when the registry offers nothing for the file.
const QString noApplicationTitle = QStringLiteral("<None>");

namespace {

// Names equal but for case (two entries both called "Editor") keep an order that
// does not depend on the registry's: by the entries' paths.
void sortByName(std::vector<DesktopApplication>& applications) {
    // A default-constructed QCollator follows the default locale, so accented and plain letters
    // sort as that language orders them.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(applications.begin(), applications.end(),
                     [&](const DesktopApplication& a, const DesktopApplication& b) {
                         const int order = collator.compare(a.name, b.name);
                         if (order != 0)
                             return order < 0;
                         // Ties fall back to a plain string comparison of the desktop entries'
                         // local paths, so the order is the same on every fill.
                         return a.location.toLocalFile() < b.location.toLocalFile();
                     });
}

} // namespace

void fill(QMenu& menu, const QVFilePtr& file, QObject* receiver,
          const std::function<void(const QAction*)>& chosen) {
    // Earlier entries are removed so that repeated fills, one per menu opening, do not pile up.
    menu.clear();
    std::vector<DesktopApplication> applications =
        Applications::shared().applicationsToOpen(file->url());
    if (applications.empty()) {
        menu.addAction(noApplicationTitle)->setEnabled(false);
        return;
    }
    sortByName(applications);
    for (const DesktopApplication& application : applications) {
        QAction* item = menu.addAction(application.name);
        item->setToolTip(application.location.toLocalFile());
        if (!application.icon.isNull())
            item->setIcon(QIcon(application.icon.pixmap(QSize(iconSize, iconSize))));
        item->setData(QVariant::fromValue(QVOpenWithItem{application.location, file}));
        // With `receiver` as the connection's context, the lambda is disconnected once the
        // receiver is destroyed.
        QObject::connect(item, &QAction::triggered, receiver, [chosen, item] { chosen(item); });
    }
    // QMenu hides tool tips by default; this makes each entry's path visible on hover.
    menu.setToolTipsVisible(true);
}

} // namespace OpenWithMenu
