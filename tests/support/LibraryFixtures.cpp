/*
 * Builders that the library and settings tests share: settings objects over a per-fixture file,
 * single shortcuts and named groups. The decoding helpers go through the same archive and
 * stored-groups code that a relaunch uses.
 */
#include "support/LibraryFixtures.h"

#include "library/LibraryArchive.h"
#include "library/StoredGroups.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace TestSupport {

SettingsFixture::SettingsFixture() = default;

std::unique_ptr<WIUserDefaults>
SettingsFixture::makeDefaults(WIUserDefaults::LoginItemSetter setter) const {
    // Each call builds a new store over the same file, so objects from one fixture share values
    // only through that file.
    return std::make_unique<WIUserDefaults>(std::make_shared<DefaultsStore>(settingsFile()),
                                            std::move(setter));
}

QVFilePtr shortcutTo(const QString& path) {
    auto file = std::make_shared<QVFile>();
    file->setUrl(QUrl::fromLocalFile(path));
    return file;
}

QVFilePtr unarchiveShortcut(const QByteArray& data) {
    // The archive classes are registered before decoding; the cast yields null when the top object
    // is not a QVFile.
    registerLibraryArchiveClasses();
    return std::dynamic_pointer_cast<QVFile>(KeyedUnarchiver::unarchiveObject(data));
}

QVGroupPtr groupNamed(const QString& name, std::vector<QVFilePtr> files) {
    auto group = std::make_shared<QVGroup>();
    group->setName(name);
    group->updateFiles(files);
    return group;
}

std::vector<QVGroupPtr> reloadedGroups(const WIUserDefaults& defaults) {
    std::optional<std::vector<QVGroupPtr>> groups = StoredGroups::load(defaults);
    // ADD_FAILURE lets the test go on with an empty list rather than stopping.
    if (!groups) {
        ADD_FAILURE() << "the stored groups do not decode";
        return {};
    }
    return std::move(*groups);
}

} // namespace TestSupport
