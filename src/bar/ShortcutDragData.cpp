#include "bar/ShortcutDragData.h"

#include "library/QVColorFile.h"
#include "library/QVTextSnippetFile.h"
#include "platform/PropertyList.h"
#include "toolkit/PasteboardTypes.h"

#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace ShortcutDragData {
namespace {
// Property lists hold arrays of values, not string lists.
QVariantList arrayOf(const QStringList& strings) {
    return QVariantList(strings.begin(), strings.end());
}

QByteArray propertyList(const QVariant& value) {
    PropertyList::Node node = PropertyList::fromValue(value);
    return PropertyList::toXml(node.get());
}

struct Lists {
    QStringList urls;
    QStringList titles;
    QStringList paths;
    QStringList texts;
    // Each shortcut as a line of text, in row order: a link's address, else its file.
    QStringList plain;
};

void add(const QVFilePtr& file, Lists& lists) {
    if (file->isWebLoc() && !file->webLocData().isEmpty()) {
        const std::optional<QVariant> stored = PropertyList::parseValue(file->webLocData());
        // Without a location a bookmark has nothing to give as a URL: it goes as its file.
        if (stored && !file->webLocation().isEmpty()) {
            const QString name = stored->toMap().value(QStringLiteral("urlName")).toString();
            lists.urls.append(file->webLocation());
            lists.titles.append(name.isEmpty() ? file->nameWithoutExtension() : name);
            lists.plain.append(file->webLocation());
        } else if (stored) {
            lists.paths.append(file->path());
            lists.plain.append(file->path());
        }
    } else {
        lists.paths.append(file->path());
        lists.plain.append(file->path());
    }
    if (auto snippet = std::dynamic_pointer_cast<QVTextSnippetFile>(file))
        lists.texts.append(snippet->contents());
    if (auto swatch = std::dynamic_pointer_cast<QVColorFile>(file))
        lists.texts.append(swatch->tooltip());
}
} // namespace

bool write(const std::vector<QVFilePtr>& files, QMimeData& data) {
    data.clear();
    Lists lists;
    for (const QVFilePtr& file : files) {
        if (file)
            add(file, lists);
    }
    if (lists.urls.isEmpty() && lists.paths.isEmpty() && lists.texts.isEmpty())
        return false;
    const QString carriageReturn(QChar(0x0D));
    // The system's string type is its UTF-8 plain text: one string under both names.
    auto setString = [&data, &carriageReturn](const QStringList& strings) {
        const QByteArray joined = strings.join(carriageReturn).toUtf8();
        data.setData(PasteboardType::string, joined);
        data.setData(PasteboardType::utf8PlainText, joined);
    };
    if (!lists.urls.isEmpty()) {
        data.setData(PasteboardType::webURLsWithTitles,
                     propertyList(QVariantList{arrayOf(lists.urls), arrayOf(lists.titles)}));
        data.setData(PasteboardType::urls, propertyList(arrayOf(lists.urls)));
        setString(lists.urls);
        data.setData(PasteboardType::publicURL, lists.urls.front().toUtf8());
        data.setData(PasteboardType::publicURLName, lists.titles.front().toUtf8());
        // What browsers and file managers read a dropped link from.
        const QString mozilla = lists.urls.front() + u'\n' + lists.titles.front();
        data.setData(
            PasteboardType::mozillaURL,
            QByteArray(reinterpret_cast<const char*>(mozilla.utf16()), mozilla.size() * 2));
    }
    if (!lists.texts.isEmpty())
        setString(lists.texts);
    if (!lists.paths.isEmpty()) {
        QList<QUrl> urls;
        for (const QString& path : lists.paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        // Links dragged with files keep their addresses in the text, beside the paths.
        if (lists.texts.isEmpty())
            setString(lists.plain);
    }
    return true;
}
} // namespace ShortcutDragData
