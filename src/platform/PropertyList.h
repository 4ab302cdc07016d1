#pragma once

#include <QByteArray>
#include <QVariant>
#include <memory>
#include <optional>

typedef void* plist_t;

// Property lists: read by readers of our own, written through libplist.
namespace PropertyList {

struct NodeDeleter {
    void operator()(void* node) const;
};
using Node = std::unique_ptr<void, NodeDeleter>;

// Documents nesting more dictionaries and arrays than this are refused.
constexpr int maximumDepth = 64;

QByteArray toXml(plist_t root);
QByteArray toBinary(plist_t root);

// Plain values: dictionaries become QVariantMap, arrays QVariantList, data
// QByteArray. None when the bytes are not a property list, XML or binary.
std::optional<QVariant> parseValue(const QByteArray& bytes);
Node fromValue(const QVariant& value);

} // namespace PropertyList
