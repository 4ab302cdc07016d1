/*
 * Reads property lists into plain QVariant trees and writes QVariant trees out through libplist.
 * parseValue first tries the binary form, read by BinaryReader with one value budget and a depth
 * limit shared across the whole call. Bytes that start like a binary document but fail to open are
 * refused. Anything else goes to the XML reader with the same depth limit. For writing, fromValue
 * builds a libplist tree owned by a Node, and toXml or toBinary serialize that tree into a
 * QByteArray.
 */
#include "platform/PropertyList.h"

#include "platform/BinaryPropertyList.h"
#include "platform/XmlPropertyList.h"

#include <plist/plist.h>

namespace PropertyList {
namespace {

using BinaryPropertyList::Document;
using BinaryPropertyList::Type;

// Shared objects let a small binary document stand for an enormous tree; no
// property list of ours comes near this many values.
constexpr int mostValues = 1 << 20;

// Reads a binary document with our bounds-checked reader rather than libplist,
// which asserts on keys holding U+0000 and recurses without limit. The recursion
// here is at most `maximumDepth` deep, which also ends every cycle.
class BinaryReader {
public:
    // Only a reference is kept, so the document must outlive the reader.
    explicit BinaryReader(const Document& document) : document_(document) {}

    std::optional<QVariant> read(Document::Object object, int depth) {
        // Every value counts against the budget, containers included. Once it runs out, the whole
        // parse fails, even when the values are repeated references to one shared object.
        if (--budget_ < 0)
            return std::nullopt;
        switch (document_.type(object)) {
        case Type::Boolean:
            return document_.boolean(object);
        case Type::Integer:
            return document_.integer(object);
        case Type::Real:
            return document_.real(object);
        case Type::Data:
            return document_.data(object);
        case Type::String:
            return document_.string(object);
        case Type::Array:
            // The top value is read at depth 0, so up to 64 containers may nest. The 65th is read
            // at depth 64 and refused.
            return depth < maximumDepth ? array(object, depth + 1) : std::nullopt;
        case Type::Dictionary:
            return depth < maximumDepth ? dictionary(object, depth + 1) : std::nullopt;
        // A type with no QVariant form becomes a null QVariant instead of failing.
        case Type::Other:
            return QVariant();
        case Type::Invalid:
            break;
        }
        return std::nullopt;
    }

private:
    std::optional<QVariant> array(Document::Object object, int depth) {
        QVariantList elements;
        for (quint64 i = 0, count = document_.count(object); i < count; ++i) {
            std::optional<QVariant> element = read(document_.element(object, i), depth);
            // A single bad element fails the whole document, not only this array.
            if (!element)
                return std::nullopt;
            elements.append(std::move(*element));
        }
        return elements;
    }

    std::optional<QVariant> dictionary(Document::Object object, int depth) {
        QVariantMap entries;
        for (quint64 i = 0, count = document_.count(object); i < count; ++i) {
            const Document::Object key = document_.key(object, i);
            // A key that is not a string fails the whole dictionary.
            if (document_.type(key) != Type::String)
                return std::nullopt;
            std::optional<QVariant> value = read(document_.value(object, i), depth);
            if (!value)
                return std::nullopt;
            // With duplicate keys, the later value replaces the earlier one.
            entries.insert(document_.string(key), std::move(*value));
        }
        return entries;
    }

    const Document& document_;
    int budget_ = mostValues;
};

} // namespace

void NodeDeleter::operator()(void* node) const {
    if (node)
        plist_free(node);
}

QByteArray toXml(plist_t root) {
    char* text = nullptr;
    uint32_t length = 0;
    // The text is copied and then freed with libplist's own function. When nothing is written, the
    // length stays 0 and the result is empty.
    plist_to_xml(root, &text, &length);
    QByteArray result(text, qsizetype(length));
    plist_to_xml_free(text);
    return result;
}

QByteArray toBinary(plist_t root) {
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    QByteArray result(bytes, qsizetype(length));
    plist_to_bin_free(bytes);
    return result;
}

std::optional<QVariant> parseValue(const QByteArray& bytes) {
    if (const std::optional<Document> binary = Document::open(bytes))
        return BinaryReader(*binary).read(binary->top(), 0);
    // Bytes marked as binary that failed to open are never handed to the XML reader.
    if (bytes.startsWith("bplist"))
        return std::nullopt;
    return XmlPropertyList::read(bytes, maximumDepth);
}

Node fromValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Node(plist_new_bool(value.toBool()));
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Every integer is written as unsigned through its 64-bit signed value, so -1 keeps its
        // bits as 18446744073709551615.
        return Node(plist_new_uint(uint64_t(value.toLongLong())));
    case QMetaType::Double:
        return Node(plist_new_real(value.toDouble()));
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return Node(plist_new_data(bytes.constData(), uint64_t(bytes.size())));
    }
    case QMetaType::QVariantList: {
        Node array(plist_new_array());
        for (const QVariant& item : value.toList())
            plist_array_append_item(array.get(), fromValue(item).release());
        return array;
    }
    case QMetaType::QVariantMap: {
        Node dict(plist_new_dict());
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            plist_dict_set_item(dict.get(), it.key().toUtf8().constData(),
                                fromValue(it.value()).release());
        return dict;
    }
    default:
        // Strings and every other type are written as their string form; a null QVariant becomes
        // an empty string.
        return Node(plist_new_string(value.toString().toUtf8().constData()));
    }
}

} // namespace PropertyList
