/*
 * Lets the user confirm where an alias shortcut leads. panelPptions builds an open panel limited
 * to the target, isSameFile compares the user's choice with that target, and grant repoints the
 * shortcut and saves the group manager's library only when the two match.
 */
#include "library/AliasAccess.h"

#include "library/QVGroupManager.h"

#include <QDir>
#include <QFileInfo>

namespace AliasAccess {
bool isSameFile(const QUrl& chosen, const QUrl& target) {
    if (!chosen.isLocalFile() || !target.isLocalFile())
        return false;
    const QFileInfo chosenFile(chosen.toLocalFile());
    const QFileInfo targetFile(target.toLocalFile());
    const QString chosenPath = chosenFile.canonicalFilePath();
    const QString targetPath = targetFile.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so links are followed only when
    // both exist; otherwise the cleaned absolute paths are compared, and /a/./b then matches /a/b.
    if (!chosenPath.isEmpty() && !targetPath.isEmpty())
        return chosenPath == targetPath;
    return QDir::cleanPath(chosenFile.absoluteFilePath()) ==
           QDir::cleanPath(targetFile.absoluteFilePath());
}

OpenPanelOptions panelOptions(const QUrl& target) {
    OpenPanelOptions options = OpenPanelOptions::limitedTo(target);
    const bool folder = QFileInfo(target.toLocalFile()).isDir();
    options.title = options.message = panelMessage;
    options.prompt = QStringLiteral("Okay");
    options.canChooseFiles = !folder;
    options.canChooseDirectories = folder;
    return options;
}

bool grant(const QVFilePtr& file, const QUrl& chosen) {
    if (!file || !isSameFile(chosen, file->aliasDestinationURL()))
        return false;
    file->setUrl(chosen);
    QVGroupManager::sharedInstance().save();
    return true;
}
} // namespace AliasAccess
