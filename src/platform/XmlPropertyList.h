#pragma once

#include <QByteArray>
#include <QVariant>
#include <optional>

// The XML form of property lists, read by a streaming tokenizer with a stack of
// our own: no nesting, comment or entity can make it recurse or blow up.
namespace XmlPropertyList {

// The document's value (dictionaries as QVariantMap, arrays as QVariantList,
// data as QByteArray), or none when the bytes are not a well-formed property list
// or nest more than `maximumDepth` dictionaries and arrays.
std::optional<QVariant> read(const QByteArray& bytes, int maximumDepth);

} // namespace XmlPropertyList
