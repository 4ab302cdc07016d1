/*
 * Checks that the Open With menu lists every application able to open a file by its own name, in
 * English order with names equal but for case tied by entry path, and that choosing one hands the
 * callback the action carrying that application and the file. The test writes six desktop entries,
 * a defaults list and two files into a Folder and passes it to runWithApplicationRegistry. When
 * applicationRegistryRoot yields a root instead, checkMenus runs against it.
 */
#include "bar/OpenWithMenu.h"
#include "support/ApplicationRegistry.h"
#include "support/LibraryFixtures.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// Entry files named so that neither their order nor a case-sensitive one is the
// order of the names; "text/plain" defaults to f.desktop, which the registry
// therefore lists first.
const std::vector<std::pair<QString, QString>> entries = {
    {"a.desktop", "Zed"},   {"b.desktop", "émile"}, {"c.desktop", "beta"},
    {"d.desktop", "Alpha"}, {"e.desktop", "Twin"},  {"f.desktop", "twin"},
};

// In the fresh run: the menus as the registry there fills them.
void checkMenus(const QString& root) {
    // Fixed so the sort, which puts é after b, does not depend on the machine's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString applications = root + "/data/applications/";
    const QVFilePtr notes = shortcutTo(root + "/notes.txt");
    QObject receiver;
    std::vector<const QAction*> chosen;
    QMenu menu;
    OpenWithMenu::fill(menu, notes, &receiver,
                       [&](const QAction* item) { chosen.push_back(item); });

    QStringList titles;
    QStringList toolTips;
    QStringList withIcons;
    for (QAction* item : menu.actions()) {
        titles.append(item->text());
        toolTips.append(item->toolTip());
        if (!item->icon().isNull())
            withIcons.append(item->text());
    }
    // Equal names but for case go by their entries' paths.
    EXPECT_EQ(titles, (QStringList{"Alpha", "beta", "émile", "Twin", "twin", "Zed"}));
    EXPECT_EQ(toolTips, (QStringList{applications + "d.desktop", applications + "c.desktop",
                                     applications + "b.desktop", applications + "e.desktop",
                                     applications + "f.desktop", applications + "a.desktop"}));
    // Only the beta entry was written with an Icon line.
    EXPECT_EQ(withIcons, QStringList{"beta"});

    // Index 4 is the lowercase twin from f.desktop, the default that the registry lists first.
    QAction* twin = menu.actions()[4];
    twin->trigger();
    ASSERT_EQ(chosen, std::vector<const QAction*>{twin});
    const auto item = twin->data().value<QVOpenWithItem>();
    EXPECT_EQ(item.openWithURL, QUrl::fromLocalFile(applications + "f.desktop"));
    EXPECT_EQ(item.file.lock(), notes);

    // Refilling replaces the six items; every entry was written for text/plain only, so the
    // picture gets one disabled <None> item.
    OpenWithMenu::fill(menu, shortcutTo(root + "/picture.png"), &receiver, [](const QAction*) {});
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), "<None>");
    EXPECT_FALSE(menu.actions()[0]->isEnabled());
}

TEST(OpenWithMenu, ListsEachApplicationByItsOwnNameInTheOrderOfTheLanguage) {
    if (const std::optional<QString> root = applicationRegistryRoot()) {
        checkMenus(*root);
        return;
    }
    Folder root;
    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(Qt::blue);
    ASSERT_TRUE(icon.save(root.file("beta.png")));
    for (const auto& [file, name] : entries) {
        // Only beta gets an Icon line, pointing at the blue square saved above.
        const QString more = name == "beta" ? "Icon=" + root.file("beta.png") + "\n" : QString();
        root.write("data/applications/" + file, desktopEntry(name, "text/plain", "true", more));
    }
    root.write("config/mimeapps.list", "[Default Applications]\ntext/plain=f.desktop\n");
    root.write("notes.txt", "the notes");
    root.write("picture.png", QByteArray::fromHex("89504e470d0a1a0a"));
    runWithApplicationRegistry(root.path());
}

} // namespace
