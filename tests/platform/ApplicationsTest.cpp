/*
 * Builds a throwaway tree of desktop entries, a mimeapps.list of defaults and two documents, then
 * calls runWithApplicationRegistry with its root for a fresh run. In that run
 * applicationRegistryRoot returns the root and checkRegistry queries the shared Applications
 * registry. It asks which entry opens a file or a folder, which entries can open a file, and
 * whether an entry is a file manager. It then launches the default entry on the notes and waits
 * for its command to run.
 */
#include "platform/Applications.h"
#include "support/ApplicationRegistry.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>

using namespace TestSupport;

namespace {

// In the fresh run: the folders as the first run laid them out.
void checkRegistry(const QString& root) {
    // Entries are looked up by their full path under data/applications, where the first run wrote
    // them.
    const QString applications = root + "/data/applications/";
    Applications& registry = Applications::shared();

    const QUrl notes = QUrl::fromLocalFile(root + "/notes.txt");
    // Four entries take text/plain, yet copier wins because mimeapps.list names it the default for
    // that type.
    EXPECT_EQ(registry.applicationToOpen(notes),
              QUrl::fromLocalFile(applications + "copier.desktop"));
    // A folder resolves through the inode/directory default to files.desktop, the only entry
    // treated as a file manager here.
    const QUrl folderHandler = registry.applicationToOpen(QUrl::fromLocalFile(root));
    EXPECT_EQ(folderHandler, QUrl::fromLocalFile(applications + "files.desktop"));
    EXPECT_TRUE(registry.isFileManager(folderHandler));
    EXPECT_FALSE(registry.isFileManager(registry.applicationToOpen(notes)));

    // Each application with the name its entry gives, whatever its file is called.
    std::map<QString, QString> names; // entry file -> name
    // Keyed by file name, so the order applicationsToOpen returns does not matter; copier.desktop
    // maps to "Copier" because its entry was written with that name.
    for (const DesktopApplication& application : registry.applicationsToOpen(notes))
        names[application.location.fileName()] = application.name;
    EXPECT_EQ(names, (std::map<QString, QString>{{"alpha.desktop", "alpha"},
                                                 {"Beta-Editor.desktop", "Beta-Editor"},
                                                 {"copier.desktop", "Copier"},
                                                 {"zed.desktop", "zed"}}));
    // No entry lists the picture's type, so nothing can open it and the list is empty.
    EXPECT_TRUE(registry.applicationsToOpen(QUrl::fromLocalFile(root + "/picture.png")).empty());

    // Started once, with the document: the entry copies what it was handed.
    EXPECT_NE(registry.launch(registry.applicationToOpen(notes), {notes}), 0);
    // The copy may exist before it has all its bytes: wait for them.
    EXPECT_TRUE(processEventsUntil([&] { return readFile(root + "/copied.txt") == "the notes"; }));
    // Checked again after the wait so a failure prints what the copy actually holds.
    EXPECT_EQ(readFile(root + "/copied.txt"), "the notes");
}

TEST(Applications, TheRegistryOfTheDataFoldersAnswersWhatOpensWhat) {
    // Set only in the fresh run started below; the first run lays out the folders instead.
    if (const std::optional<QString> root = applicationRegistryRoot()) {
        checkRegistry(*root);
        return;
    }
    Folder root;
    for (const auto& [name, types] :
         std::vector<std::pair<QString, QString>>{{"zed", "text/plain"},
                                                  {"Beta-Editor", "text/plain"},
                                                  {"alpha", "text/plain"},
                                                  {"files", "inode/directory"}})
        root.write("data/applications/" + name + ".desktop", desktopEntry(name, types));
    // The command carries the absolute target path, so launching copier with the notes copies them
    // to copied.txt under the root.
    root.write("data/applications/copier.desktop",
               desktopEntry("Copier", "text/plain", "cp %f " + root.file("copied.txt")));
    // Defaults name entries by their file name, not by the name inside the entry.
    root.write("config/mimeapps.list", "[Default Applications]\ntext/plain=copier.desktop\n"
                                       "inode/directory=files.desktop\n");
    root.write("notes.txt", "the notes");
    root.write("picture.png", QByteArray::fromHex("89504e470d0a1a0a"));
    runWithApplicationRegistry(root.path());
}

} // namespace
