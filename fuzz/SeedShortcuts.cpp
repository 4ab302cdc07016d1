/*
 * Builds, inside a given folder, real files of each kind a shortcut can point at, shortcuts to
 * them, and groups over those shortcuts. The text, colour and bookmark fields are set in the
 * initializer list before the body runs. The same values are written into the files and stay
 * readable afterwards, so the seed writer can reuse them.
 */
#include "SeedShortcuts.h"

#include "library/LocalItems.h"
#include "platform/FileURLs.h"

#include <QFile>

namespace {

// Returns the path even when the file cannot be opened, so a shortcut is still made to it.
QString writeFile(const QDir& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

template <class Shortcut> QVFilePtr shortcutTo(const QString& path) {
    auto shortcut = std::make_shared<Shortcut>();
    shortcut->setUrl(FileURLs::fromPath(path), true, true, false, false);
    return shortcut;
}

QVGroupPtr group(const QString& name, std::optional<MWColor> color, bool pinned,
                 const std::vector<QVFilePtr>& files) {
    auto made = std::make_shared<QVGroup>();
    made->setName(name);
    made->setColor(color);
    made->setPinned(pinned);
    made->updateFiles(files);
    return made;
}

} // namespace

SeedShortcuts::SeedShortcuts(const QDir& folder)
    : snippetText(QStringLiteral("\n  \nDear Sir or Madam,\r\nthank you — ✓\n")),
      swatchColor(MWColor::hsb(0.47, 0.8, 0.65, 0.9)), bookmarkTitle(QStringLiteral("Example")),
      bookmarkURL(QStringLiteral("https://example.org/a%20b?q=ä#top")) {
    folder.mkpath(QStringLiteral("Projects"));
    const QString document = writeFile(folder, QStringLiteral("Report.pdf"), "%PDF-1.4\n");
    const QString link = folder.filePath(QStringLiteral("Link to Report"));
    // QFile::link does not replace an existing entry, so a link left by an earlier run is removed
    // first.
    QFile::remove(link);
    QFile::link(document, link);
    // The order matches the header's list; the groups below and the seed writer both pick
    // shortcuts by index, so reordering breaks them.
    shortcuts = {
        shortcutTo<QVFile>(document),
        shortcutTo<QVFile>(folder.filePath(QStringLiteral("Projects"))),
        shortcutTo<QVFile>(link),
        shortcutTo<QVTextSnippetFile>(
            writeFile(folder, QStringLiteral("Letter.txt"), snippetText.toUtf8())),
        shortcutTo<QVColorFile>(writeFile(folder, QStringLiteral("Teal.plist"),
                                          LocalItems::colorContents(swatchColor))),
        shortcutTo<QVFile>(writeFile(folder, QStringLiteral("Example.webloc"),
                                     LocalItems::webLocContents(bookmarkTitle, bookmarkURL))),
    };
    // A pinned group holding every shortcut, an empty one, and one with no name or colour that
    // holds the snippet (index 3) and the bookmark (index 5).
    groups = {group(QStringLiteral("Pinned"), MWColor::rgb(1, 0.5, 0), true, shortcuts),
              group(QStringLiteral("Empty, grey"), MWColor::gray(0.5), false, {}),
              group(QString(), std::nullopt, false, {shortcuts[3], shortcuts[5]})};
}
