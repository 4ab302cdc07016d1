/*
 * Reads what the editor's lists accept from a drag: local paths, one web link, and rows archived
 * by the lists themselves. The web link is looked for in a fixed order of pasteboard formats. The
 * first format present decides, even when its data fails to parse. The link is then refused if its
 * address or title holds characters the bookmark file cannot carry. Row sets are written and read
 * as keyed archives of a small index-set class, whose decoder is registered the first time rows
 * are unarchived.
 */
#include "manage/EditorPasteboard.h"

#include "library/LocalItems.h"
#include "platform/KeyedArchive.h"
#include "platform/PropertyList.h"
#include "platform/ResourceValues.h"
#include "toolkit/PasteboardTypes.h"

#include <QMimeData>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>

namespace EditorPasteboard {
namespace {

// Some programs end their text with NULs, as C ends its strings.
QString withoutEndingNuls(QString text) {
    // Chops repeatedly, so "a" followed by two NULs becomes "a"; NULs inside the text are kept.
    while (text.endsWith(QChar(0)))
        text.chop(1);
    return text;
}

bool holdsControlCharacter(const QString& text) {
    // Counts every C0 control, tab, CR and LF included, and DEL; characters above 0x7F are not
    // checked.
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// The bookmark file made for a link would cut it at a NUL, and XML cannot carry
// other control characters as they are (a CR comes back as a line feed, most
// others make the file unreadable). An address that names a NUL, even
// percent-encoded (as QUrl takes a NUL in a list of locations), is not one
// anybody meant to keep either.
bool cannotBeKept(const WebLink& link) {
    // The "%00" test applies only to the address; the title is checked for raw control characters
    // alone.
    return holdsControlCharacter(link.url) || link.url.contains(u"%00") ||
           holdsControlCharacter(link.title);
}

bool isWebAddress(const QUrl& url) {
    return url.isValid() && !url.scheme().isEmpty() && !url.isLocalFile();
}

std::optional<QString> pathOfDroppedURL(const QUrl& url) {
    if (!url.isLocalFile())
        return std::nullopt;
    // Decoded as bytes first: QUrl would silently replace a byte that is not UTF-8.
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    // The kernel would read the path only up to a NUL: another file.
    if (bytes.contains('\0'))
        return std::nullopt;
    return FileNames::decode(bytes);
}

std::optional<WebLink> webURLsWithTitles(const QByteArray& data) {
    // The expected shape is a property-list array whose first entry is an array of address strings
    // and whose last entry is an array of titles; [["u1","u2"],["t1","t2"]] gives u1 with title
    // t1.
    const std::optional<QVariant> parsed = PropertyList::parseValue(data);
    if (!parsed || parsed->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList entries = parsed->toList();
    // Fewer than two entries give none; any entries between the first and the last are ignored.
    if (entries.size() < 2)
        return std::nullopt;
    auto firstString = [](const QVariant& entry) -> std::optional<QString> {
        const QVariantList strings = entry.toList();
        // An empty inner array, or a first element that is not a string, makes the whole link
        // none.
        if (strings.isEmpty() || strings.front().typeId() != QMetaType::QString)
            return std::nullopt;
        return strings.front().toString();
    };
    const std::optional<QString> url = firstString(entries.front());
    const std::optional<QString> title = firstString(entries.back());
    if (!url || !title)
        return std::nullopt;
    return WebLink{*url, *title};
}

// Browsers write UTF-16 (with or without a byte-order mark); some other programs
// write UTF-8 under the same type.
QString decodeMozillaURL(const QByteArray& data) {
    // Either byte-order mark, or an even length with a zero second byte, means UTF-16: the bytes
    // h, 0, t, 0 are read as little-endian "ht".
    const bool utf16 = data.startsWith("\xff\xfe") || data.startsWith("\xfe\xff") ||
                       (data.size() >= 2 && data.size() % 2 == 0 && data.at(1) == '\0');
    if (!utf16)
        return QString::fromUtf8(data);
    // Big-endian is used only with its own mark; everything else taken as UTF-16 is read as
    // little-endian.
    QStringDecoder decoder(data.startsWith("\xfe\xff") ? QStringDecoder::Utf16BE
                                                       : QStringDecoder::Utf16LE);
    return decoder(data);
}

// "address\ntitle", the title optional; a file's address is a path, not a link.
std::optional<WebLink> linkFromLines(const QString& text) {
    // Trailing NULs go first; the text is split on line feeds, and trimmed() removes a CR left
    // before each one.
    const QStringList lines = withoutEndingNuls(text).split(u'\n');
    const QString address = lines.value(0).trimmed();
    const QUrl url(address);
    if (address.isEmpty() || !isWebAddress(url))
        return std::nullopt;
    const QString title = lines.value(1).trimmed();
    // A missing or blank second line makes the address serve as the title too.
    return WebLink{address, title.isEmpty() ? address : title};
}

std::optional<WebLink> firstWebAddress(const QMimeData& pasteboard) {
    // The fallback takes the first web address in the URL list, with its string as both address
    // and title; local files are skipped.
    for (const QUrl& url : pasteboard.urls()) {
        if (isWebAddress(url))
            return WebLink{url.toString(), url.toString()};
    }
    return std::nullopt;
}

bool hasPublicURLAndName(const QMimeData& pasteboard) {
    // Both formats must be present: the string format carries the address and the name format
    // carries the title.
    return pasteboard.hasFormat(PasteboardType::publicURLName) &&
           pasteboard.hasFormat(PasteboardType::string);
}

std::optional<WebLink> webLinkInAnyForm(const QMimeData& pasteboard) {
    // A malformed titled list yields none without the later formats being tried.
    if (pasteboard.hasFormat(PasteboardType::webURLsWithTitles))
        return webURLsWithTitles(pasteboard.data(PasteboardType::webURLsWithTitles));
    if (hasPublicURLAndName(pasteboard)) {
        // Taken as UTF-8 as it stands, with no trimming and no scheme check, unlike the line
        // formats below.
        return WebLink{QString::fromUtf8(pasteboard.data(PasteboardType::string)),
                       QString::fromUtf8(pasteboard.data(PasteboardType::publicURLName))};
    }
    if (pasteboard.hasFormat(PasteboardType::mozillaURL))
        return linkFromLines(decodeMozillaURL(pasteboard.data(PasteboardType::mozillaURL)));
    if (pasteboard.hasFormat(PasteboardType::netscapeURL))
        return linkFromLines(QString::fromUtf8(pasteboard.data(PasteboardType::netscapeURL)));
    return firstWebAddress(pasteboard);
}

// Holds the index list under the key "NSIndexes"; className is both what the archive records and
// what registration maps back to decode.
class ArchivedIndexSet : public Archivable {
public:
    static constexpr const char* className = "NSIndexSet";
    std::vector<qint64> indexes;

    QString archiveClassName() const override { return QString::fromLatin1(className); }
    void encodeWithCoder(KeyedArchiver& coder) const override {
        coder.encodeInt64s("NSIndexes", indexes);
    }
    static ArchivablePtr decode(const KeyedUnarchiver& coder) {
        auto set = std::make_shared<ArchivedIndexSet>();
        set->indexes = coder.decodeInt64s("NSIndexes");
        return set;
    }
};
} // namespace

bool senderHasWebDataWithDraggingInfo(const QMimeData& pasteboard) {
    // The titled list or the URL-and-name pair counts as soon as its formats are present, even if
    // the data would not parse; any other case needs a full, keepable link.
    return pasteboard.hasFormat(PasteboardType::webURLsWithTitles) ||
           hasPublicURLAndName(pasteboard) || webLinkWithDraggingInfo(pasteboard).has_value();
}

std::optional<QStringList> pathsWithDraggingInfo(const QMimeData& pasteboard) {
    QStringList paths;
    // Each URL is converted on its own; a remote or rejected one is skipped without affecting the
    // rest.
    for (const QUrl& url : pasteboard.urls()) {
        if (std::optional<QString> path = pathOfDroppedURL(url))
            paths.append(*path);
    }
    // An empty result is reported as none, never as an empty list.
    if (paths.isEmpty())
        return std::nullopt;
    return paths;
}

std::optional<WebLink> webLinkWithDraggingInfo(const QMimeData& pasteboard) {
    std::optional<WebLink> link = webLinkInAnyForm(pasteboard);
    // A link with characters the bookmark cannot hold is refused whole rather than cleaned.
    if (link && cannotBeKept(*link))
        return std::nullopt;
    return link;
}

std::optional<QString> makeWebLocFileWithWithInfo(const QMimeData& pasteboard) {
    const std::optional<WebLink> link = webLinkWithDraggingInfo(pasteboard);
    if (!link)
        return std::nullopt;
    return LocalItems::makeWebLocFileWithTitle(link->title, link->url);
}

QStringList draggedTypes(const QString& ownRowsType) {
    return {PasteboardType::fileNames,  PasteboardType::webURLsWithTitles, PasteboardType::urls,
            PasteboardType::mozillaURL, PasteboardType::netscapeURL,       ownRowsType};
}

QByteArray archivedRows(const std::vector<int>& rows) {
    ArchivedIndexSet set;
    // The ints widen to qint64; order and repeats are kept as given, and unarchivedRows sorts
    // them.
    set.indexes.assign(rows.begin(), rows.end());
    return KeyedArchiver::archivedData(set, ArchiveFormat::Binary);
}

std::optional<std::vector<int>> unarchivedRows(const QByteArray& data) {
    // A function-local static runs its initialiser once, even across threads, so the decoder is
    // registered before the first unarchive; archiving does not need it.
    static const bool registered = [] {
        ArchiveClasses::registerClass(QString::fromLatin1(ArchivedIndexSet::className),
                                      &ArchivedIndexSet::decode);
        return true;
    }();
    Q_UNUSED(registered);
    std::shared_ptr<ArchivedIndexSet> set;
    try {
        // A payload of another class casts to null and is treated as none below, like a decoding
        // error.
        set = std::dynamic_pointer_cast<ArchivedIndexSet>(KeyedUnarchiver::unarchiveObject(data));
    } catch (const ArchiveDecodingError&) {
        return std::nullopt;
    }
    if (!set)
        return std::nullopt;
    std::vector<int> rows;
    for (qint64 index : set->indexes) {
        // One index outside 0 to INT_MAX rejects the whole set, not just that index.
        if (index < 0 || index > std::numeric_limits<int>::max())
            return std::nullopt;
        rows.push_back(int(index));
    }
    // Sorted, then repeats removed: {3, 1, 3} becomes {1, 3}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace EditorPasteboard
