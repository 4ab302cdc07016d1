/*
 * Turns fuzz bytes into drag data and back through one shared type list. decode() walks the input
 * record by record, and encode() writes a QMimeData's listed types in that same layout. A drag
 * made by the program's own writers therefore becomes a seed that decodes to the same formats.
 */
#include "MimeInput.h"

#include "toolkit/PasteboardTypes.h"

#include <QMimeData>
#include <QStringList>
#include <algorithm>

namespace MimeInput {
namespace {

// The order is the format: a record's type byte indexes this list, so reordering it changes what
// existing seeds decode to.
const QStringList& knownTypes() {
    static const QStringList types{PasteboardType::fileNames,
                                   PasteboardType::webURLsWithTitles,
                                   PasteboardType::urls,
                                   PasteboardType::string,
                                   PasteboardType::utf8PlainText,
                                   PasteboardType::publicURL,
                                   PasteboardType::publicURLName,
                                   PasteboardType::mozillaURL,
                                   PasteboardType::netscapeURL,
                                   PasteboardType::draggableTableView,
                                   PasteboardType::draggableTableView2};
    return types;
}

constexpr qsizetype headerSize = 3;
constexpr qsizetype longestRecord = 0xFFFF;

} // namespace

std::unique_ptr<QMimeData> decode(const QByteArray& input) {
    auto data = std::make_unique<QMimeData>();
    qsizetype at = 0;
    while (input.size() - at >= headerSize) {
        const auto byte = [&](qsizetype i) { return qsizetype(quint8(input[at + i])); };
        // Any byte picks a type: of the eleven listed, byte 13 picks index 2. A repeated type
        // replaces the earlier record's data.
        const QString& type = knownTypes()[byte(0) % knownTypes().size()];
        // A header claiming 300 bytes with only 10 left takes those 10 and ends the loop. A zero
        // length still advances past the header, so every pass moves forward.
        const qsizetype length = std::min((byte(1) << 8) | byte(2), input.size() - at - headerSize);
        data->setData(type, input.mid(at + headerSize, length));
        at += headerSize + length;
    }
    return data;
}

QByteArray encode(const QMimeData& data) {
    QByteArray input;
    for (qsizetype index = 0; index < knownTypes().size(); ++index) {
        if (!data.hasFormat(knownTypes()[index]))
            continue;
        // Cutting at 0xFFFF keeps the size within the two length bytes written next.
        const QByteArray bytes = data.data(knownTypes()[index]).left(longestRecord);
        input.append(char(index));
        input.append(char(bytes.size() >> 8));
        input.append(char(bytes.size() & 0xFF));
        input.append(bytes);
    }
    return input;
}

} // namespace MimeInput
