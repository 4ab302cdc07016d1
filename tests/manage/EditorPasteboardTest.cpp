#include "manage/EditorPasteboard.h"
#include "platform/PropertyList.h"
#include "support/TestSupport.h"
#include "toolkit/PasteboardTypes.h"

#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

using namespace EditorPasteboard;

namespace {

QByteArray utf16(const QString& text, bool bom = false) {
    QByteArray bytes = bom ? QByteArray("\xff\xfe", 2) : QByteArray();
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

QByteArray webURLsWithTitles(const QVariantList& entries) {
    PropertyList::Node node = PropertyList::fromValue(entries);
    return PropertyList::toXml(node.get());
}

TEST(EditorPasteboard, WebDataIsReadFromEveryFormALinkComesIn) {
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QByteArray>> formats;
        bool hasWebData;
        std::optional<WebLink> link;
    };
    const QString url = "https://example.com/x";
    const Case cases[] = {
        {"our bar's URLs with titles",
         {{PasteboardType::webURLsWithTitles,
           webURLsWithTitles({QVariantList{url, "https://b/"}, QVariantList{"Title", "B"}})}},
         true,
         WebLink{url, "Title"}},
        {"URLs without titles",
         {{PasteboardType::webURLsWithTitles, webURLsWithTitles({QVariantList{url}})}},
         true,
         std::nullopt},
        {"a title with its address as text",
         {{PasteboardType::publicURLName, "Title"}, {PasteboardType::string, url.toUtf8()}},
         true,
         WebLink{url, "Title"}},
        {"a title alone", {{PasteboardType::publicURLName, "Title"}}, false, std::nullopt},
        {"a browser's UTF-16 link",
         {{PasteboardType::mozillaURL, utf16(url + "\nTitle")}},
         true,
         WebLink{url, "Title"}},
        {"a UTF-16 link with a byte-order mark and no title",
         {{PasteboardType::mozillaURL, utf16(url, true)}},
         true,
         WebLink{url, url}},
        {"a UTF-8 link",
         {{PasteboardType::mozillaURL, (url + "\nTitle").toUtf8()}},
         true,
         WebLink{url, "Title"}},
        {"the older browser form",
         {{PasteboardType::netscapeURL, (url + "\nTitle").toUtf8()}},
         true,
         WebLink{url, "Title"}},
        {"a web address among dropped locations",
         {{PasteboardType::fileNames, (url + "\r\n").toUtf8()}},
         true,
         WebLink{url, url}},
        {"a file's location in a link form",
         {{PasteboardType::mozillaURL, utf16("file:///tmp/a\na")}},
         false,
         std::nullopt},
        {"files only", {{PasteboardType::fileNames, "file:///tmp/a\r\n"}}, false, std::nullopt},
        {"text only", {{PasteboardType::string, url.toUtf8()}}, false, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QMimeData data;
        for (const auto& [format, bytes] : test.formats)
            data.setData(format, bytes);
        EXPECT_EQ(senderHasWebDataWithDraggingInfo(data), test.hasWebData);
        const std::optional<WebLink> link = webLinkWithDraggingInfo(data);
        ASSERT_EQ(link.has_value(), test.link.has_value());
        if (link) {
            EXPECT_EQ(link->url, test.link->url);
            EXPECT_EQ(link->title, test.link->title);
        }
    }
}

TEST(EditorPasteboard, PathsAreTheLocalFilesDropped) {
    TestSupport::Folder folder;
    const QString file = folder.write("a file.txt");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file), QUrl("https://example.com/"),
                  QUrl::fromLocalFile(folder.path())});
    EXPECT_EQ(pathsWithDraggingInfo(data), (QStringList{file, folder.path()}));
    QMimeData none;
    none.setUrls({QUrl("https://example.com/")});
    EXPECT_FALSE(pathsWithDraggingInfo(none).has_value());
    EXPECT_FALSE(pathsWithDraggingInfo(QMimeData()).has_value());
}

TEST(EditorPasteboard, RowsSurviveTheirArchiveAndAnythingElseIsRefused) {
    EXPECT_EQ(unarchivedRows(archivedRows({4, 1, 1, 7})), (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(unarchivedRows(archivedRows({})), std::vector<int>{});
    EXPECT_FALSE(unarchivedRows("rows").has_value());
    EXPECT_FALSE(unarchivedRows(QByteArray()).has_value());
}

} // namespace
