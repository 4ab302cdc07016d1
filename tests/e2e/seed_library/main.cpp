// Writes a library for the end-to-end scripts: the pinned group, then a group
// "Seeded" holding a shortcut for each argument "KIND:PATH" (KIND is file,
// snippet or swatch), saved through the program's own settings store, with the
// bar hidden at launch. With
// --list, prints the stored library's shortcuts instead, one a line.
#include "library/LibraryArchive.h"
#include "library/QVColorFile.h"
#include "library/QVGroup.h"
#include "library/QVGroupManager.h"
#include "library/QVTextSnippetFile.h"
#include "library/StoredGroups.h"
#include "platform/FileURLs.h"
#include "settings/WIUserDefaults.h"

#include <QApplication>
#include <cstdio>

namespace {
QVFilePtr shortcutFor(const QString& argument) {
    const QString kind = argument.section(u':', 0, 0);
    const QString path = argument.section(u':', 1);
    QVFilePtr file;
    if (kind == u"snippet")
        file = std::make_shared<QVTextSnippetFile>();
    else if (kind == u"swatch")
        file = std::make_shared<QVColorFile>();
    else if (kind == u"file")
        file = std::make_shared<QVFile>();
    else
        return nullptr;
    file->setUrl(FileURLs::fromPath(path));
    return file;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerLibraryArchiveClasses();
    if (app.arguments().value(1) == u"--list") {
        std::optional<std::vector<QVGroupPtr>> groups =
            StoredGroups::load(WIUserDefaults::standardUserDefaults());
        if (!groups)
            return 1;
        QVGroupManager::sharedInstance().takeLoadedGroups(std::move(*groups));
        for (const QVGroupPtr& group : QVGroupManager::sharedInstance().groups())
            for (const QVFilePtr& file : group->files())
                std::printf("%s\t%s\t%s\n", qPrintable(file->name()),
                            file->hasError() ? "error" : "ok", qPrintable(file->errorMessage()));
        return 0;
    }
    std::vector<QVFilePtr> files;
    for (const QString& argument : app.arguments().mid(1)) {
        QVFilePtr file = shortcutFor(argument);
        if (!file) {
            std::fprintf(stderr, "not KIND:PATH: %s\n", qPrintable(argument));
            return 2;
        }
        files.push_back(file);
    }
    auto pinned = std::make_shared<QVGroup>();
    pinned->setPinned(true);
    auto seeded = std::make_shared<QVGroup>();
    seeded->setName(QStringLiteral("Seeded"));
    seeded->updateFiles(files);
    QVGroupManager::sharedInstance().updateGroups({pinned, seeded});
    QVGroupManager::sharedInstance().saveSilently(true);
    // The bar stays hidden at launch, so that a click on the icon is what shows it.
    WIUserDefaults::standardUserDefaults().setHideWindowOnStartup(true);
    return 0;
}
