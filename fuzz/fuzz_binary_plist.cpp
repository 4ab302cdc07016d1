// The binary property-list reader over any bytes: every object of the
// document read in every way its type allows.
#include "FuzzSupport.h"
#include "platform/BinaryPropertyList.h"

using BinaryPropertyList::Document;
using BinaryPropertyList::Type;

namespace {

// The keys the program looks up, and one that is longer than a short key.
constexpr const char* lookedUpKeys[] = {"$archiveVersion", "$root", "$class", "NSIndexes",
                                        "a key longer than fifteen bytes"};

void readObject(const Document& document, Document::Object object) {
    switch (document.type(object)) {
    case Type::Boolean:
        document.boolean(object);
        break;
    case Type::Integer:
        document.integer(object);
        break;
    case Type::Real:
        document.real(object);
        break;
    case Type::Data:
        document.data(object);
        break;
    case Type::String:
        document.string(object);
        break;
    case Type::Array:
        for (quint64 i = 0; i < document.count(object); ++i)
            document.type(document.element(object, i));
        break;
    case Type::Dictionary:
        for (quint64 i = 0; i < document.count(object); ++i) {
            document.string(document.key(object, i));
            document.type(document.value(object, i));
        }
        for (const char* key : lookedUpKeys) {
            if (const std::optional<Document::Object> value = document.value(object, key))
                document.type(*value);
        }
        break;
    case Type::Invalid:
    case Type::Other:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = FuzzSupport::bytesOf(data, size);
    const std::optional<Document> document = Document::open(bytes);
    if (!document)
        return 0;
    // Objects are reached by index rather than through their containers, so
    // that every one is read, even one no container refers to.
    for (quint64 index = 0; index < document->objectCount(); ++index)
        readObject(*document, Document::Object{index});
    readObject(*document, document->top());
    return 0;
}
