/*
 * Writes and reads the bplist00 binary property-list form. The writer appends each object to one
 * buffer when it is asked for, records where it starts, and returns its position in that offset
 * list as the Ref by which arrays and dictionaries point at it; finish appends the offset table
 * and the 32-byte trailer. The reader checks the trailer once in open, then decodes objects on
 * demand through header(), which bounds-checks marker, count and payload against the start of the
 * offset table. Failed lookups give an object whose index equals the object count, which header
 * reads as Invalid.
 */
#include "platform/BinaryPropertyList.h"

#include <cstring>

namespace BinaryPropertyList {
namespace {

constexpr char magic[] = "bplist00";
constexpr quint64 magicSize = 8;
// Six unused bytes, the offset width, the ref width, then the object count, top object and table
// position at 8 bytes each.
constexpr quint64 trailerSize = 32;

// Most significant byte first: 0x012C with size 2 appends 0x01 then 0x2C; bytes above size are
// dropped.
void appendBigEndian(QByteArray& out, quint64 value, int size) {
    for (int i = size - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

quint64 readBigEndian(const unsigned char* p, int size) {
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | p[i];
    return value;
}

// Smallest of the widths 1, 2, 4 or 8 that holds the value: 300 needs 2 bytes, 70000 needs 4.
int bytesFor(quint64 value) {
    if (value <= 0xFF)
        return 1;
    if (value <= 0xFFFF)
        return 2;
    if (value <= 0xFFFFFFFF)
        return 4;
    return 8;
}

bool isAscii(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() > 0x7F)
            return false;
    }
    return true;
}

} // namespace

Writer::Writer() {
    bytes_.append(magic, magicSize);
}

// The returned Ref is the new object's index in offsets_, the number other objects use to point at
// it.
Ref Writer::begin() {
    offsets_.push_back(quint64(bytes_.size()));
    return Ref(offsets_.size() - 1);
}

// A count up to 14 goes in the marker's low nibble; 15 and above set the nibble to 0x0F and follow
// it with an integer object, so a 20-character ASCII string begins 0x5F, 0x10, 0x14.
void Writer::appendMarker(int type, quint64 count) {
    if (count < 15) {
        bytes_.append(char((type << 4) | int(count)));
        return;
    }
    bytes_.append(char((type << 4) | 0x0F));
    const int size = bytesFor(count);
    bytes_.append(char(0x10 | (size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3)));
    appendBigEndian(bytes_, count, size);
}

void Writer::appendRefs(const Ref* refs, size_t count) {
    for (size_t i = 0; i < count; ++i)
        appendBigEndian(bytes_, refs[i], sizeof(Ref));
}

Ref Writer::string(const QString& value) {
    const Ref ref = begin();
    // ASCII text takes one byte per character; anything else is stored as big-endian UTF-16 code
    // units, counted in units as QString::size counts them.
    if (isAscii(value)) {
        appendMarker(0x5, quint64(value.size()));
        bytes_.append(value.toLatin1());
        return ref;
    }
    appendMarker(0x6, quint64(value.size()));
    for (QChar c : value)
        appendBigEndian(bytes_, c.unicode(), 2);
    return ref;
}

Ref Writer::key(const char* ascii) {
    // fromRawData wraps the caller's text for the lookup without copying; the insert below stores
    // a copy, so the hash never points at the caller's memory.
    const QByteArray text = QByteArray::fromRawData(ascii, qsizetype(strlen(ascii)));
    auto it = keys_.constFind(text);
    if (it != keys_.constEnd())
        return it.value();
    const Ref ref = begin();
    appendMarker(0x5, quint64(text.size()));
    bytes_.append(text);
    keys_.insert(QByteArray(ascii), ref);
    return ref;
}

Ref Writer::integer(qint64 value) {
    const Ref ref = begin();
    // One, two and four byte integers are unsigned; eight byte ones are signed.
    const int size = value < 0 ? 8 : bytesFor(quint64(value));
    bytes_.append(char(0x10 | (size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3)));
    appendBigEndian(bytes_, quint64(value), size);
    return ref;
}

Ref Writer::boolean(bool value) {
    const Ref ref = begin();
    bytes_.append(char(value ? 0x09 : 0x08));
    return ref;
}

Ref Writer::real(double value) {
    const Ref ref = begin();
    // Marker 0x23 is a real of 2^3 = 8 bytes; the double's bits go out big-endian like an
    // integer's.
    bytes_.append(char(0x23));
    quint64 bits = 0;
    memcpy(&bits, &value, sizeof(bits));
    appendBigEndian(bytes_, bits, 8);
    return ref;
}

Ref Writer::data(const QByteArray& value) {
    const Ref ref = begin();
    appendMarker(0x4, quint64(value.size()));
    bytes_.append(value);
    return ref;
}

Ref Writer::array(const std::vector<Ref>& elements) {
    const Ref ref = begin();
    appendMarker(0xA, elements.size());
    appendRefs(elements.data(), elements.size());
    return ref;
}

// All key refs come first, then all value refs in the same order, each written at sizeof(Ref)
// bytes as the trailer declares.
Ref Writer::dictionary(const std::vector<std::pair<Ref, Ref>>& entries) {
    const Ref ref = begin();
    appendMarker(0xD, entries.size());
    for (const auto& entry : entries)
        appendBigEndian(bytes_, entry.first, sizeof(Ref));
    for (const auto& entry : entries)
        appendBigEndian(bytes_, entry.second, sizeof(Ref));
    return ref;
}

QByteArray Writer::finish(Ref top) {
    const quint64 tableOffset = quint64(bytes_.size());
    // The width the table's own start needs also fits every object offset, since each lies before
    // it.
    const int offsetSize = bytesFor(tableOffset);
    for (quint64 offset : offsets_)
        appendBigEndian(bytes_, offset, offsetSize);
    bytes_.append(QByteArray(6, '\0'));
    bytes_.append(char(offsetSize));
    bytes_.append(char(sizeof(Ref)));
    appendBigEndian(bytes_, offsets_.size(), 8);
    appendBigEndian(bytes_, top, 8);
    appendBigEndian(bytes_, tableOffset, 8);
    return std::move(bytes_);
}

std::optional<Document> Document::open(const QByteArray& bytes) {
    const quint64 size = quint64(bytes.size());
    // Anything shorter than the magic plus the trailer, or not starting with the magic, is refused
    // before the trailer is read.
    if (size < magicSize + trailerSize || memcmp(bytes.constData(), magic, magicSize) != 0)
        return std::nullopt;
    Document document;
    document.data_ = reinterpret_cast<const unsigned char*>(bytes.constData());
    document.size_ = size;
    const unsigned char* trailer = document.data_ + size - trailerSize;
    document.offsetSize_ = trailer[6];
    document.refSize_ = trailer[7];
    document.objectCount_ = readBigEndian(trailer + 8, 8);
    document.top_ = readBigEndian(trailer + 16, 8);
    document.tableOffset_ = readBigEndian(trailer + 24, 8);
    const quint64 tableEnd = size - trailerSize;
    // Checks the trailer once so later reads can rely on it: widths of 1 to 8 bytes, a table
    // between the magic and the trailer and large enough for objectCount offsets (compared by
    // division so nothing overflows), and a top object among them. Each object's own offset is
    // checked later in header().
    if (document.offsetSize_ < 1 || document.offsetSize_ > 8 || document.refSize_ < 1 ||
        document.refSize_ > 8 || document.tableOffset_ < magicSize ||
        document.tableOffset_ > tableEnd ||
        document.objectCount_ >
            (tableEnd - document.tableOffset_) / quint64(document.offsetSize_) ||
        document.top_ >= document.objectCount_)
        return std::nullopt;
    return document;
}

quint64 Document::ref(quint64 at) const {
    return readBigEndian(data_ + at, refSize_);
}

Document::Header Document::header(Object object) const {
    Header result;
    if (object.index >= objectCount_)
        return result;
    const quint64 offset =
        readBigEndian(data_ + tableOffset_ + object.index * quint64(offsetSize_), offsetSize_);
    // Objects lie between the magic and the offset table.
    const quint64 end = tableOffset_;
    // An offset from the table may still point anywhere, so it must land in the object area.
    if (offset < magicSize || offset >= end)
        return result;
    const unsigned char marker = data_[offset];
    const int kind = marker >> 4;
    const int low = marker & 0x0F;
    quint64 at = offset + 1;
    auto fits = [&](quint64 bytes) { return bytes <= end - at; };

    // Kind 0 holds singletons; only 0x08 and 0x09 are booleans, and the low nibble is kept in
    // count.
    if (kind == 0x0) {
        result.type = (low == 0x8 || low == 0x9) ? Type::Boolean : Type::Other;
        result.count = low;
        return result;
    }
    if (kind == 0x1 || kind == 0x2) {
        // The low nibble is the log2 of the width: integers take 1 to 8 bytes, reals only 4 or 8.
        const quint64 bytes = quint64(1) << low;
        if (low > 3 || !fits(bytes) || (kind == 0x2 && low < 2))
            return result;
        result.type = kind == 0x1 ? Type::Integer : Type::Real;
        result.count = bytes;
        result.payload = at;
        return result;
    }
    quint64 count = quint64(low);
    // An extended count: the next byte must be an integer marker of 1 to 8 bytes, whose value is
    // the count.
    if (low == 0x0F) {
        if (!fits(1) || (data_[at] >> 4) != 0x1 || (data_[at] & 0x0F) > 3)
            return result;
        const int bytes = 1 << (data_[at] & 0x0F);
        ++at;
        if (!fits(quint64(bytes)))
            return result;
        count = readBigEndian(data_ + at, bytes);
        at += quint64(bytes);
    }
    quint64 payloadBytes = 0;
    switch (kind) {
    case 0x4:
        result.type = Type::Data;
        payloadBytes = count;
        break;
    case 0x5:
        result.type = Type::String;
        payloadBytes = count;
        break;
    case 0x6:
        result.type = Type::String;
        // Counts are compared by division before multiplying, so a huge count read from the file
        // can't overflow payloadBytes.
        if (count > (end - at) / 2)
            return Header{};
        payloadBytes = count * 2;
        break;
    case 0xA:
        result.type = Type::Array;
        if (count > (end - at) / quint64(refSize_))
            return Header{};
        payloadBytes = count * quint64(refSize_);
        break;
    case 0xD:
        result.type = Type::Dictionary;
        if (count > (end - at) / quint64(refSize_) / 2)
            return Header{};
        payloadBytes = count * 2 * quint64(refSize_);
        break;
    default:
        result.type = Type::Other;
        return result;
    }
    if (!fits(payloadBytes))
        return Header{};
    result.count = count;
    result.payload = at;
    result.utf16 = kind == 0x6;
    return result;
}

Type Document::type(Object object) const {
    return header(object).type;
}

bool Document::boolean(Object object) const {
    return header(object).count == 0x9;
}

qint64 Document::integer(Object object) const {
    const Header h = header(object);
    if (h.type != Type::Integer)
        return 0;
    return qint64(readBigEndian(data_ + h.payload, int(h.count)));
}

double Document::real(Object object) const {
    const Header h = header(object);
    if (h.type != Type::Real)
        return 0;
    const quint64 bits = readBigEndian(data_ + h.payload, int(h.count));
    // A 4-byte real holds a float's bits in the low half of the value read.
    if (h.count == 4) {
        const quint32 narrow = quint32(bits);
        float value = 0;
        memcpy(&value, &narrow, sizeof(value));
        return value;
    }
    double value = 0;
    memcpy(&value, &bits, sizeof(value));
    return value;
}

QByteArray Document::data(Object object) const {
    const Header h = header(object);
    if (h.type != Type::Data)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(data_ + h.payload), qsizetype(h.count));
}

QString Document::string(Object object) const {
    const Header h = header(object);
    if (h.type != Type::String)
        return QString();
    const quint64 count = h.count;
    if (!h.utf16)
        return QString::fromLatin1(reinterpret_cast<const char*>(data_ + h.payload),
                                   qsizetype(count));
    // UTF-16 strings are rebuilt one unit at a time from big-endian pairs.
    QString text(qsizetype(count), Qt::Uninitialized);
    for (quint64 i = 0; i < count; ++i)
        text[qsizetype(i)] = QChar(char16_t(readBigEndian(data_ + h.payload + 2 * i, 2)));
    return text;
}

quint64 Document::count(Object object) const {
    const Header h = header(object);
    return (h.type == Type::Array || h.type == Type::Dictionary) ? h.count : 0;
}

Document::Object Document::element(Object array, quint64 i) const {
    const Header h = header(array);
    // A non-array or an index past the end gives the sentinel index objectCount_, whose type reads
    // as Invalid.
    if (h.type != Type::Array || i >= h.count)
        return Object{objectCount_};
    return Object{ref(h.payload + i * quint64(refSize_))};
}

Document::Object Document::key(Object dictionary, quint64 i) const {
    const Header h = header(dictionary);
    if (h.type != Type::Dictionary || i >= h.count)
        return Object{objectCount_};
    return Object{ref(h.payload + i * quint64(refSize_))};
}

Document::Object Document::value(Object dictionary, quint64 i) const {
    const Header h = header(dictionary);
    if (h.type != Type::Dictionary || i >= h.count)
        return Object{objectCount_};
    // Values follow all the keys: with 3 entries and 4-byte refs, value 1 lies at payload + (3 +
    // 1) * 4 = payload + 16.
    return Object{ref(h.payload + (h.count + i) * quint64(refSize_))};
}

// Scans keys in stored order and returns the first match; a key stored as UTF-16 never matches.
std::optional<Document::Object> Document::value(Object dictionary, const char* asciiKey) const {
    const Header h = header(dictionary);
    if (h.type != Type::Dictionary)
        return std::nullopt;
    const quint64 keyLength = strlen(asciiKey);
    for (quint64 i = 0; i < h.count; ++i) {
        const quint64 keyIndex = ref(h.payload + i * quint64(refSize_));
        if (keyIndex >= objectCount_)
            continue;
        const quint64 offset =
            readBigEndian(data_ + tableOffset_ + keyIndex * quint64(offsetSize_), offsetSize_);
        if (offset < magicSize || offset >= tableOffset_)
            continue;
        // Short ASCII keys, the usual case, are compared where they lie.
        const unsigned char marker = data_[offset];
        // The marker must be 0x50 plus the length, e.g. 0x54 for a 4-letter key.
        if (keyLength < 15) {
            if (marker != (0x50 | keyLength) || keyLength > tableOffset_ - offset - 1 ||
                memcmp(data_ + offset + 1, asciiKey, keyLength) != 0)
                continue;
        } else {
            // Keys of 15 or more bytes carry an extended count, so header() finds their length and
            // payload.
            const Header key = header(Object{keyIndex});
            if (key.type != Type::String || key.utf16 || key.count != keyLength ||
                memcmp(data_ + key.payload, asciiKey, keyLength) != 0)
                continue;
        }
        return Object{ref(h.payload + (h.count + i) * quint64(refSize_))};
    }
    return std::nullopt;
}

} // namespace BinaryPropertyList
