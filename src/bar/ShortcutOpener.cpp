/*
 * A click on shortcuts sends them here. `open` walks them in order: it reports broken or missing
 * files, leaves snippets and the first alias to the caller, and then opens or reveals the rest.
 * `openFile` picks a route by kind. An application is launched and raised after a short delay, and
 * a web location is checked and handed to the desktop. Any other file is launched with its default
 * application, or opened by URL when there is none or it is a file manager. Every failure ends in
 * `tellCannotOpen`, which sends a user notification.
 */
#include "bar/ShortcutOpener.h"

#include "library/QVColorFile.h"
#include "platform/Applications.h"
#include "platform/FileViewer.h"
#include "platform/Scheduler.h"
#include "platform/SecurityScope.h"
#include "platform/UserNotifications.h"
#include "platform/Workspace.h"

#include <QFileInfo>

const QString ShortcutOpener::missingFileMessage =
    QStringLiteral("This file has been deleted or moved.");

void ShortcutOpener::tellCannotOpen(const QVFile& file, const QString& reason) {
    UserNotifications::deliver(QStringLiteral("Unable to open “%1”").arg(file.title(false)),
                               reason);
}

bool ShortcutOpener::stillThere(const QVFilePtr& file) {
    // `QFileInfo::exists` follows links, so a broken symlink reports false. It still counts as
    // present here.
    if (QFileInfo::exists(file->path()) || QFileInfo(file->path()).isSymLink())
        return true;
    // Moved while no one watched, or gone: the bookmark knows which.
    return file->findMissingFile();
}

ShortcutOpener::Walk ShortcutOpener::open(const std::vector<QVFilePtr>& files, qint64 action) {
    Walk walk;
    for (const QVFilePtr& file : files) {
        if (!file)
            continue;
        // Snippets pass even with an error. Any other file in error is reported with its own
        // message, or with the missing-file text when that message is empty.
        if (file->hasError() && !std::dynamic_pointer_cast<QVTextSnippetFile>(file)) {
            tellCannotOpen(*file, file->errorMessage().isEmpty() ? missingFileMessage
                                                                 : file->errorMessage());
            continue;
        }
        // Entries with no URL are dropped without telling the user.
        if (file->url().isEmpty())
            continue;
        if (auto snippet = std::dynamic_pointer_cast<QVTextSnippetFile>(file)) {
            walk.snippets.push_back(snippet);
            continue;
        }
        // Colour swatches are dropped without a word, and only after the snippet check.
        if (std::dynamic_pointer_cast<QVColorFile>(file))
            continue;
        if (!stillThere(file)) {
            tellCannotOpen(*file, missingFileMessage);
            continue;
        }
        if (file->isAlias()) {
            // One panel at a time: what comes after the alias waits for another click.
            walk.alias = file;
            break;
        }
        // The location is collected for every action, but opened here only for `openAction`.
        walk.locations.append(file->url());
        if (action == openAction)
            openFile(file);
    }
    // When the walk stopped at an alias, the locations met before it are still revealed.
    if (action == revealAction && !walk.locations.isEmpty())
        FileViewer::activateFileViewerSelectingURLs(walk.locations);
    return walk;
}

bool ShortcutOpener::openFile(const QVFilePtr& file) {
    Applications& applications = Applications::shared();
    QString whyNot;
    if (applications.isApplication(file->url())) {
        const qint64 pid = applications.launch(file->url(), {}, &whyNot);
        if (pid != 0) {
            Scheduler::shared().schedule(activateDelaySeconds, false,
                                         [pid] { Applications::shared().activate(pid); });
            return true;
        }
        // An application started over D-Bus has no process of ours to raise.
        if (whyNot.isEmpty())
            return true;
        tellCannotOpen(*file, whyNot);
        return false;
    }
    bool opened = false;
    if (file->isWebLoc()) {
        const QUrl location(file->webLocation(), QUrl::StrictMode);
        if (!location.isValid() || location.scheme().isEmpty()) {
            tellCannotOpen(*file, QStringLiteral("Its address is not a valid web address."));
            return false;
        }
        opened = Workspace::openURL(location, &whyNot);
    } else {
        const QUrl application = applications.applicationToOpen(file->url());
        // When no application is found, or the match is a file manager, the desktop opens the
        // file's URL itself.
        if (application.isEmpty() || applications.isFileManager(application)) {
            opened = Workspace::openURL(file->url(), &whyNot);
        } else {
            // Started once, with the document: most applications here would open a
            // second instance if they were started first and handed the file later.
            const qint64 pid =
                applications.launch(application, {QUrl::fromLocalFile(file->path())}, &whyNot);
            // A zero pid with no reason counts as success, the same rule used for applications
            // above.
            opened = pid != 0 || whyNot.isEmpty();
        }
    }
    if (!opened)
        tellCannotOpen(*file, whyNot);
    return opened;
}

bool ShortcutOpener::openWith(const QVFilePtr& file, const QUrl& application) {
    // Access is released right after the launch call returns, whether or not the launch worked.
    SecurityScope::startAccessing(file->path());
    QString whyNot;
    const qint64 pid =
        Applications::shared().launch(application, {QUrl::fromLocalFile(file->path())}, &whyNot);
    SecurityScope::stopAccessing(file->path());
    // As in `openFile`, only a zero pid that comes with a reason counts as failure.
    const bool opened = pid != 0 || whyNot.isEmpty();
    if (!opened)
        tellCannotOpen(*file, whyNot);
    return opened;
}
