// Writes a seed corpus for every fuzz target with the program's own writers,
// and the regression documents too big to keep in the repository.
//
//   make_seeds OUT   → OUT/seeds/<target>/, OUT/generated/<target>/, OUT/files/
#include "DeepDocuments.h"
#include "FuzzSupport.h"
#include "MimeInput.h"
#include "SeedShortcuts.h"
#include "bar/QVBookmarksWindowController.h"
#include "library/LocalItems.h"
#include "library/StoredGroups.h"
#include "manage/EditorPasteboard.h"
#include "platform/LaunchMessage.h"
#include "platform/PropertyList.h"
#include "settings/WIUserDefaults.h"
#include "toolkit/PasteboardTypes.h"
#include "toolkit/SavedFrame.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <cstdio>

namespace {

// Writes seed files under one root, one subfolder per fuzz target. It stops the whole program with
// status 1 on the first file it cannot open or gets a write error from.
class Corpus {
public:
    explicit Corpus(const QDir& root) : root_(root) {}
    void write(const char* target, const QString& name, const QByteArray& bytes) const {
        root_.mkpath(QString::fromLatin1(target));
        QFile file(root_.filePath(QString::fromLatin1(target) + u'/' + name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) < 0) {
            fprintf(stderr, "make_seeds: cannot write %s\n", qPrintable(file.fileName()));
            exit(1);
        }
    }

private:
    QDir root_;
};

// One frame on one screen area, used both as the saved_frame seed and as the undocked frame in the
// settings seed, so both targets start from the same text.
QString floatingFrame() {
    return SavedFrame::format({40, 30, 250, 420}, {0, 27, 1280, 773});
}

// Empty when the file cannot be opened, so a missing resource or mount list gives an empty seed
// rather than an error.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Parses the XML form and writes the same value in the binary form, so the webloc and binary_plist
// targets get both encodings of one bookmark.
QByteArray binaryPropertyList(const QByteArray& xml) {
    const PropertyList::Node root = PropertyList::fromValue(PropertyList::parseValue(xml).value());
    return PropertyList::toBinary(root.get());
}

// Has the bar write one drag of all the given shortcuts. It then packs that drag with
// MimeInput::encode into the record layout the editor_pasteboard target decodes.
QByteArray barDrag(const std::vector<QVFilePtr>& shortcuts) {
    std::vector<QVOutlineItem> items;
    for (const QVFilePtr& shortcut : shortcuts)
        items.push_back(QVOutlineItem{nullptr, shortcut});
    QMimeData drag;
    QVBookmarksWindowController::writeItemsToPasteboard(items, drag);
    return MimeInput::encode(drag);
}

// A drag holding only an archived list of row indices under one of the two row types.
QByteArray ownRowsDrag(const QString& type, const std::vector<int>& rows) {
    QMimeData drag;
    drag.setData(type, EditorPasteboard::archivedRows(rows));
    return MimeInput::encode(drag);
}

// Deletes any earlier file first so keys from a previous run cannot remain, then sets a handful of
// values and the library and returns the file's bytes. The inner block ends the defaults object
// before the file is read back, so whatever it writes as it goes is included.
QByteArray settingsFile(const QString& path, const std::vector<QVGroupPtr>& groups) {
    QFile::remove(path);
    {
        WIUserDefaults defaults(std::make_shared<DefaultsStore>(path),
                                [](const QString&, bool) { return true; });
        defaults.setIsDocked(false);
        defaults.setFirstLaunch(false);
        defaults.setClickAction(1);
        defaults.setShowExtensions(true);
        defaults.setUndockedFrame(floatingFrame());
        defaults.setStartAtLogin(true);
        defaults.setHotKeyCombo({0x100108, 49});
        StoredGroups::save(defaults, groups);
    }
    return fileBytes(path);
}

void writeSeeds(const Corpus& seeds, const SeedShortcuts& library, const QString& scratch) {
    // The archiver takes archivable pointers, so the groups are copied into that type; the one
    // archive seeds both the library and the binary_plist target.
    const std::vector<ArchivablePtr> groups(library.groups.begin(), library.groups.end());
    const QByteArray archive = KeyedArchiver::archivedData(groups, ArchiveFormat::Binary);
    seeds.write("library", "groups.bplist", archive);
    seeds.write("library", "none.bplist",
                KeyedArchiver::archivedData(std::vector<ArchivablePtr>(), ArchiveFormat::Binary));
    seeds.write("binary_plist", "groups.bplist", archive);
    seeds.write("binary_plist", "rows.bplist", EditorPasteboard::archivedRows({0, 3, 4, 9}));

    const QByteArray webloc =
        LocalItems::webLocContents(library.bookmarkTitle, library.bookmarkURL);
    seeds.write("webloc", "Example.webloc", webloc);
    seeds.write("webloc", "Binary.webloc", binaryPropertyList(webloc));
    seeds.write("binary_plist", "Binary.webloc", binaryPropertyList(webloc));

    // One colour per colour space, each written both as the swatch file the program makes and as a
    // bare binary archive of the colour.
    const std::pair<const char*, MWColor> colors[] = {{"rgb", MWColor::rgb(0.1, 0.2, 0.3, 0.4)},
                                                      {"gray", MWColor::gray(0.25)},
                                                      {"cmyk", MWColor::cmyk(0.1, 0.2, 0.3, 0.4)},
                                                      {"hsb", library.swatchColor}};
    for (const auto& [name, color] : colors) {
        seeds.write("swatch", QString::fromLatin1(name) + ".plist",
                    LocalItems::colorContents(color));
        seeds.write("swatch", QString::fromLatin1(name) + ".bplist",
                    KeyedArchiver::archivedData(color, ArchiveFormat::Binary));
    }

    seeds.write("color_names", "colornames.csv", fileBytes(QStringLiteral(":/colornames.csv")));
    seeds.write("saved_frame", "floating.txt", floatingFrame().toUtf8());
    seeds.write("saved_frame", "left-screen.txt",
                SavedFrame::format({-1500, 200, 300, 600}, {-1920, 0, 1920, 1080}).toUtf8());
    seeds.write("mount_table", "mountinfo", fileBytes(QStringLiteral("/proc/self/mountinfo")));
    seeds.write("launch_message", "none", LaunchMessage::encode({}));
    seeds.write("launch_message", "helper",
                LaunchMessage::encode({QStringLiteral("quiverlane://helperwasinstalled")}));
    seeds.write("launch_message", "several",
                LaunchMessage::encode({QString(), QStringLiteral("--x"), QStringLiteral("ä")}));
    seeds.write("settings", "Quiverlane.conf",
                settingsFile(scratch + QStringLiteral("/Quiverlane.conf"), library.groups));

    // The bar's drag of each kind of shortcut, then of all at once.
    const char* const kinds[] = {"document", "folder", "link", "snippet", "swatch", "bookmark"};
    // kinds follows the order of SeedShortcuts::shortcuts, which has six entries, so each file
    // name matches the shortcut it holds.
    for (size_t i = 0; i < library.shortcuts.size(); ++i)
        seeds.write("editor_pasteboard", kinds[i], barDrag({library.shortcuts[i]}));
    seeds.write("editor_pasteboard", "all", barDrag(library.shortcuts));
    seeds.write("editor_pasteboard", "shortcut-rows",
                ownRowsDrag(PasteboardType::draggableTableView, {2, 0, 7}));
    seeds.write("editor_pasteboard", "group-rows",
                ownRowsDrag(PasteboardType::draggableTableView2, {1}));

    // The bar target's first byte picks the kind of file.
    seeds.write("bar_drag", "snippet", '\0' + library.snippetText.toUtf8());
    seeds.write("bar_drag", "swatch", '\1' + LocalItems::colorContents(library.swatchColor));
    seeds.write("bar_drag", "bookmark", '\2' + webloc);
    seeds.write("bar_drag", "document", QByteArray("\3%PDF-1.4\n"));
}

// Large documents built on the fly go to their own folder, apart from the seeds.
void writeGeneratedRegressions(const Corpus& generated) {
    // Kept under the one-mebibyte limit above which a bookmark is not read at all.
    generated.write("webloc", "arrays-behind-comment.webloc",
                    DeepDocuments::arraysBehindComment(60000));
    generated.write("swatch", "arrays-behind-comment.plist",
                    DeepDocuments::arraysBehindComment(200000));
}

} // namespace

// Needs exactly one argument, the output folder. A usage error returns 2, and a write failure
// exits with 1.
int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: make_seeds OUT\n");
        return 2;
    }
    FuzzSupport::startApplication();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("files"));
    // The library is built before any seed because the seeds embed paths into it. Its files and
    // the settings scratch file stay in OUT/files after the run.
    const SeedShortcuts library(QDir(out.filePath(QStringLiteral("files"))));
    writeSeeds(Corpus(QDir(out.filePath(QStringLiteral("seeds")))), library,
               out.filePath(QStringLiteral("files")));
    writeGeneratedRegressions(Corpus(QDir(out.filePath(QStringLiteral("generated")))));
    return 0;
}
