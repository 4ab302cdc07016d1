/*
 * Builds malformed property lists byte by byte. Every binary one comes from chainOfArrays, which
 * lays out array objects, their offset table and the 32-byte trailer. The XML ones are nested tags
 * joined as text.
 */
#include "support/PlistFixtures.h"

#include <QList>

namespace PlistFixtures {
namespace {
// Most significant byte first, e.g. value 0x0102 with size 4 appends 00 00 01 02.
void appendBigEndian(QByteArray& out, quint64 value, int size) {
    for (int i = size - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// Object i is an array whose references all point to i+1; the last is empty unless `cyclic`, when
// its references point to object 0.
QByteArray chainOfArrays(int count, bool cyclic, int refsEach = 1) {
    QByteArray body("bplist00");
    QList<quint64> offsets;
    for (int i = 0; i < count; ++i) {
        offsets.append(quint64(body.size()));
        const bool last = i == count - 1;
        if (last && !cyclic) {
            // In the array marker, 0xA0 is the type and the low nibble the count, so `refsEach`
            // must stay below 15.
            body.append(char(0xA0));
            continue;
        }
        body.append(char(0xA0 | refsEach));
        for (int r = 0; r < refsEach; ++r)
            appendBigEndian(body, last ? 0 : quint64(i + 1), 4);
    }
    // For count 2, not cyclic: object 0 at offset 8 is A1 00000001, object 1 at 13 is A0, and the
    // table starts at 14.
    const quint64 table = quint64(body.size());
    for (quint64 offset : offsets)
        appendBigEndian(body, offset, 4);
    // Trailer: six unused bytes, offset size 4, reference size 4, then the object count, top
    // object 0 and table offset, eight bytes each.
    body.append(QByteArray(6, '\0'));
    body.append(char(4));
    body.append(char(4));
    appendBigEndian(body, quint64(count), 8);
    appendBigEndian(body, 0, 8);
    appendBigEndian(body, table, 8);
    return body;
}
} // namespace

QByteArray deeplyNestedBinary(int depth) {
    return chainOfArrays(depth, false);
}
QByteArray cyclicBinary(int length) {
    return chainOfArrays(length, true);
}

QByteArray deeplyNestedXml(int depth) {
    return deeplyNestedXmlAfter(QByteArray(), depth);
}

// The prelude goes right after <plist>, before the first <array>.
QByteArray deeplyNestedXmlAfter(const QByteArray& prelude, int depth) {
    QByteArray xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">");
    xml.append(prelude);
    for (int i = 0; i < depth; ++i)
        xml.append("<array>");
    for (int i = 0; i < depth; ++i)
        xml.append("</array>");
    xml.append("</plist>\n");
    return xml;
}
QByteArray fanningOutBinary(int depth) {
    return chainOfArrays(depth, false, 2);
}

QByteArray bookmarkWithNulInAKey() {
    return QByteArray::fromHex("62706c6973743030d2010203045355524c6200e900005f1014"
                               "68747470733a2f2f6578616d706c652e6f72672f5178080d11"
                               "162d000000000000010100000000000000050000000000000000"
                               "000000000000002f");
}

} // namespace PlistFixtures
