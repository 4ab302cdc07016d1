/*
 * Tests EditorPasteboard's reading of drag data. They cover whether web data is present and which
 * link it yields in each format a link can arrive in. They check that links holding NULs or other
 * control characters are refused, and that NULs at the end are tolerated. Further tests check that
 * only local file paths are taken from dropped URLs and that row indexes round-trip through their
 * archive.
 */
#include "manage/EditorPasteboard.h"
#include "platform/PropertyList.h"
#include "support/TestSupport.h"
#include "toolkit/PasteboardTypes.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

using namespace EditorPasteboard;

namespace {

// Appends the string's UTF-16 code units as raw bytes, two per character. It can optionally prefix
// the FF FE byte-order mark.
QByteArray utf16(const QString& text, bool bom = false) {
    QByteArray bytes = bom ? QByteArray("\xff\xfe", 2) : QByteArray();
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

// Encodes the entries as an XML property list. In the cases the first list holds URLs and the
// second holds titles, with titles paired to URLs by position.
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
    // A link without a title takes its URL as its title. URLs with no titles count as web data but
    // yield no link. A title alone, a file URL or plain text yields neither.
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

// A NUL would cut the address short in the bookmark file written for it, and a
// bookmark to another address than the one dropped is worse than none.
TEST(EditorPasteboard, ALinkWithANulInsideIsRefusedInEveryForm) {
    const QString nul(QChar(0));
    const QString url = "https://example.com/x";
    // A NUL cuts the address after the host's slash. If the address were cut there, the bookmark
    // would point at the text before the NUL.
    const QString cutUrl = "https://example.com/" + nul + "evil.example/x";
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QByteArray>> formats;
        std::optional<WebLink> link;
    };
    // A percent-encoded %00 is refused as well as a raw NUL. NULs at the very end are dropped
    // instead: the older form with two of them yields the URL as its own title.
    const Case cases[] = {
        {"a browser's UTF-16 link",
         {{PasteboardType::mozillaURL, utf16(cutUrl + "\nTitle")}},
         std::nullopt},
        {"a UTF-16 link with a byte-order mark",
         {{PasteboardType::mozillaURL, utf16(cutUrl + "\nTitle", true)}},
         std::nullopt},
        {"a UTF-8 link",
         {{PasteboardType::mozillaURL, (cutUrl + "\nTitle").toUtf8()}},
         std::nullopt},
        {"the older browser form",
         {{PasteboardType::netscapeURL, (cutUrl + "\nTitle").toUtf8()}},
         std::nullopt},
        {"a dropped location",
         {{PasteboardType::fileNames, (cutUrl + "\r\n").toUtf8()}},
         std::nullopt},
        {"a title with its address as text",
         {{PasteboardType::publicURLName, "Title"}, {PasteboardType::string, cutUrl.toUtf8()}},
         std::nullopt},
        {"an encoded NUL",
         {{PasteboardType::mozillaURL, utf16(url + "%00evil\nTitle")}},
         std::nullopt},
        {"a NUL in the title",
         {{PasteboardType::mozillaURL, utf16(url + "\nTi" + nul + "tle")}},
         std::nullopt},
        {"another control character in the address, which XML cannot carry",
         {{PasteboardType::mozillaURL, utf16("https://a.b/\x01"
                                             "c\nT")}},
         std::nullopt},
        {"a carriage return in the title, which would come back as a line feed",
         {{PasteboardType::mozillaURL, utf16(url + "\nTi\rtle")}},
         std::nullopt},
        {"a NUL ending a browser's link, as some programs end text",
         {{PasteboardType::mozillaURL, utf16(url + "\nTitle" + nul)}},
         WebLink{url, "Title"}},
        {"NULs ending the older form",
         {{PasteboardType::netscapeURL, (url + nul + nul).toUtf8()}},
         WebLink{url, url}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QMimeData data;
        for (const auto& [format, bytes] : test.formats)
            data.setData(format, bytes);
        const std::optional<WebLink> link = webLinkWithDraggingInfo(data);
        EXPECT_EQ(link.has_value(), test.link.has_value())
            << (link ? link->url.toStdString() : std::string());
        if (link && test.link) {
            EXPECT_EQ(link->url, test.link->url);
            EXPECT_EQ(link->title, test.link->title);
        }
        // A bookmark file is written only when a link is accepted. It is then read back to check
        // that the address stored is the one dropped, whole.
        const std::optional<QString> written = makeWebLocFileWithWithInfo(data);
        ASSERT_EQ(written.has_value(), test.link.has_value());
        if (written) {
            QFile file(*written);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const std::optional<QVariant> stored = PropertyList::parseValue(file.readAll());
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->toMap().value("URL").toString(), test.link->url);
        }
    }
}

TEST(EditorPasteboard, PathsAreTheLocalFilesDropped) {
    TestSupport::Folder folder;
    const QString file = folder.write("a file.txt");
    QMimeData data;
    // The kernel would take a name with a NUL for the name before it.
    const QString cut = folder.path() + "/a file.txt" + QChar(0) + "other";
    data.setUrls({QUrl::fromLocalFile(file), QUrl("https://example.com/"), QUrl::fromLocalFile(cut),
                  QUrl::fromLocalFile(folder.path())});
    // The web URL and the path containing a NUL are skipped. The file and the folder are kept in
    // their order.
    EXPECT_EQ(pathsWithDraggingInfo(data), (QStringList{file, folder.path()}));
    QMimeData none;
    none.setUrls({QUrl("https://example.com/")});
    // With no local path left, or no URLs at all, the result is empty rather than an empty list.
    EXPECT_FALSE(pathsWithDraggingInfo(none).has_value());
    EXPECT_FALSE(pathsWithDraggingInfo(QMimeData()).has_value());
}

TEST(EditorPasteboard, RowsSurviveTheirArchiveAndAnythingElseIsRefused) {
    // Archiving sorts the rows and removes duplicates: {4, 1, 1, 7} comes back as {1, 4, 7}. An
    // empty list comes back as an empty list, not as nothing.
    EXPECT_EQ(unarchivedRows(archivedRows({4, 1, 1, 7})), (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(unarchivedRows(archivedRows({})), std::vector<int>{});
    // Bytes that are not an archive, including no bytes at all, give no rows.
    EXPECT_FALSE(unarchivedRows("rows").has_value());
    EXPECT_FALSE(unarchivedRows(QByteArray()).has_value());
}

} // namespace
