/*
 * Writes graphs of Archivable objects into property-list archives and reads them back.
 * KeyedArchiver::encodeNode turns each object into a dictionary holding its class name plus
 * whatever its encodeWithCoder adds, and nested objects go into the same Writer. finishDocument
 * wraps the root with the version and converts the result to XML on request. KeyedUnarchiver first
 * converts non-binary input to binary and checks the top dictionary. decodeNode then looks up each
 * class's factory in ArchiveClasses and passes it a KeyedUnarchiver bound to that dictionary, its
 * depth and the shared Context, which marks the containers already visited. The class registry is
 * guarded by a mutex.
 */
#include "platform/KeyedArchive.h"

#include "platform/PropertyList.h"

#include <QHash>
#include <QMutex>

namespace ArchiveClasses {
namespace {
QMutex registryMutex;
// The map is a function-local static, so it is built on first use.
QHash<QString, Factory>& registry() {
    static QHash<QString, Factory> classes;
    return classes;
}
} // namespace

Factory factoryFor(const QString& className) {
    QMutexLocker lock(&registryMutex);
    // An unknown name yields an empty Factory, which decodeNode reports as an unknown class.
    return registry().value(className);
}

void registerClass(const QString& className, Factory factory) {
    QMutexLocker lock(&registryMutex);
    // QHash::insert replaces any factory registered earlier under the same name.
    registry().insert(className, std::move(factory));
}

bool isRegistered(const QString& className) {
    QMutexLocker lock(&registryMutex);
    return registry().contains(className);
}
} // namespace ArchiveClasses

using BinaryPropertyList::Document;
using BinaryPropertyList::Ref;
using BinaryPropertyList::Type;
using BinaryPropertyList::Writer;

namespace {
const char* const classKey = "$class";
const char* const rootKey = "$root";
const char* const versionKey = "$archiveVersion";

// The binary form is always written first. XML is made by parsing that binary back into a value
// and printing it, and a failed parse yields an empty QByteArray.
QByteArray finishDocument(Writer& writer, Ref root, ArchiveFormat format) {
    const Ref version = writer.integer(KeyedArchiver::version);
    const Ref document =
        writer.dictionary({{writer.key(versionKey), version}, {writer.key(rootKey), root}});
    QByteArray binary = writer.finish(document);
    if (format == ArchiveFormat::Binary)
        return binary;
    const std::optional<QVariant> value = PropertyList::parseValue(binary);
    return value ? PropertyList::toXml(PropertyList::fromValue(*value).get()) : QByteArray();
}
} // namespace

QByteArray KeyedArchiver::archivedData(const Archivable& root, ArchiveFormat format) {
    Writer writer;
    // One Writer serves the whole graph, so every nested object lands in the same document.
    return finishDocument(writer, encodeNode(writer, root), format);
}

QByteArray KeyedArchiver::archivedData(const std::vector<ArchivablePtr>& rootArray,
                                       ArchiveFormat format) {
    Writer writer;
    std::vector<Ref> elements;
    elements.reserve(rootArray.size());
    for (const ArchivablePtr& object : rootArray)
        elements.push_back(encodeNode(writer, *object));
    return finishDocument(writer, writer.array(elements), format);
}

Ref KeyedArchiver::encodeNode(Writer& writer, const Archivable& object) {
    // Each object gets a fresh coder, so keys of nested objects, which are encoded through their
    // own encodeNode call, never mix with this object's entries.
    KeyedArchiver coder(writer);
    const QByteArray className = object.archiveClassName().toUtf8();
    coder.add(classKey, writer.key(className.constData()));
    object.encodeWithCoder(coder);
    // The dictionary is built only after encodeWithCoder has run, so it holds the class entry
    // followed by every field the object added.
    return writer.dictionary(coder.entries_);
}

void KeyedArchiver::add(const char* key, Ref value) {
    entries_.emplace_back(writer_.key(key), value);
}

void KeyedArchiver::encodeString(const char* key, const QString& value) {
    add(key, writer_.string(value));
}

void KeyedArchiver::encodeInt64(const char* key, qint64 value) {
    add(key, writer_.integer(value));
}

void KeyedArchiver::encodeBool(const char* key, bool value) {
    add(key, writer_.boolean(value));
}

void KeyedArchiver::encodeDouble(const char* key, double value) {
    add(key, writer_.real(value));
}

void KeyedArchiver::encodeData(const char* key, const QByteArray& value) {
    add(key, writer_.data(value));
}

void KeyedArchiver::encodeDoubles(const char* key, const std::vector<double>& values) {
    // Each number becomes its own real object, and an empty vector writes an empty array.
    std::vector<Ref> elements;
    for (double value : values)
        elements.push_back(writer_.real(value));
    add(key, writer_.array(elements));
}

void KeyedArchiver::encodeInt64s(const char* key, const std::vector<qint64>& values) {
    std::vector<Ref> elements;
    for (qint64 value : values)
        elements.push_back(writer_.integer(value));
    add(key, writer_.array(elements));
}

void KeyedArchiver::encodeObject(const char* key, const Archivable& object) {
    add(key, encodeNode(writer_, object));
}

void KeyedArchiver::encodeObjects(const char* key, const std::vector<ArchivablePtr>& objects) {
    std::vector<Ref> elements;
    elements.reserve(objects.size());
    for (const ArchivablePtr& object : objects)
        elements.push_back(encodeNode(writer_, *object));
    add(key, writer_.array(elements));
}

// Our archives never share a container between two places, so a container met
// twice is junk: refusing it also bounds the work on cycles and on graphs built
// to fan out.
struct KeyedUnarchiver::Context {
    const Document& document;
    // There is one flag per object in the document, indexed by object index.
    std::vector<bool> visited;

    void visit(Object object) {
        // For example, a dictionary reached from two keys passes here the first time and throws
        // the second time.
        if (object.index >= visited.size() || visited[object.index])
            throw ArchiveDecodingError("an archived object appears twice");
        visited[object.index] = true;
    }
};

template <class Result>
Result KeyedUnarchiver::decodeDocument(const QByteArray& data,
                                       const std::function<Result(Context&, Object)>& decodeRoot) {
    QByteArray binary = data;
    // Input without the binary header is parsed by PropertyList and re-encoded as binary, so one
    // decoder serves both forms.
    if (!data.startsWith("bplist00")) {
        const std::optional<QVariant> parsed = PropertyList::parseValue(data);
        if (!parsed)
            throw ArchiveDecodingError("the data is not a property list");
        binary = PropertyList::toBinary(PropertyList::fromValue(*parsed).get());
    }
    const std::optional<Document> document = Document::open(binary);
    if (!document)
        throw ArchiveDecodingError("the data is not a property list");
    Context context{*document, std::vector<bool>(document->objectCount(), false)};
    return decodeRoot(context, documentRoot(*document));
}

// The checks run in order: the top object is a dictionary, its version is an integer equal to
// KeyedArchiver::version, and a root is present. The root's own type is checked later by
// decodeNode or decodeArrayNode.
KeyedUnarchiver::Object KeyedUnarchiver::documentRoot(const Document& document) {
    const Object top = document.top();
    if (document.type(top) != Type::Dictionary)
        throw ArchiveDecodingError("the archive is not a dictionary");
    const std::optional<Object> version = document.value(top, versionKey);
    if (!version || document.type(*version) != Type::Integer)
        throw ArchiveDecodingError("the archive has no version");
    if (document.integer(*version) != KeyedArchiver::version)
        throw ArchiveDecodingError("the archive has an unknown version");
    const std::optional<Object> root = document.value(top, rootKey);
    if (!root)
        throw ArchiveDecodingError("the archive has no root object");
    return *root;
}

ArchivablePtr KeyedUnarchiver::unarchiveObject(const QByteArray& data) {
    return decodeDocument<ArchivablePtr>(
        data, [](Context& context, Object root) { return decodeNode(context, root, 0); });
}

std::vector<ArchivablePtr> KeyedUnarchiver::unarchiveArray(const QByteArray& data) {
    return decodeDocument<std::vector<ArchivablePtr>>(
        data, [](Context& context, Object root) { return decodeArrayNode(context, root, 0); });
}

ArchivablePtr KeyedUnarchiver::decodeNode(Context& context, Object node, int depth) {
    // The root object is at depth 0, decodeObject adds one level, and decodeObjects adds two: one
    // for the array and one for its elements. So objects in an array under the root sit at depth
    // 2, and anything past depth 16 throws.
    if (depth > maximumDepth)
        throw ArchiveDecodingError("the archive nests too deeply");
    const Document& document = context.document;
    if (document.type(node) != Type::Dictionary)
        throw ArchiveDecodingError("an archived object is not a dictionary");
    // The dictionary is marked after its type check and before any field is read, so it is already
    // marked when its own fields are decoded.
    context.visit(node);
    const std::optional<Object> classNode = document.value(node, classKey);
    if (!classNode || document.type(*classNode) != Type::String)
        throw ArchiveDecodingError("an archived object has no class");
    const QString className = document.string(*classNode);
    ArchiveClasses::Factory factory = ArchiveClasses::factoryFor(className);
    if (!factory)
        throw ArchiveDecodingError("unknown class " + className.toStdString());
    // The factory reads its fields through this unarchiver and recurses through decodeObject or
    // decodeObjects at deeper levels.
    ArchivablePtr object = factory(KeyedUnarchiver(context, node, depth));
    if (!object)
        throw ArchiveDecodingError("could not make an object of class " + className.toStdString());
    return object;
}

std::vector<ArchivablePtr> KeyedUnarchiver::decodeArrayNode(Context& context, Object node,
                                                            int depth) {
    const Document& document = context.document;
    if (document.type(node) != Type::Array)
        throw ArchiveDecodingError("expected an array");
    // Arrays are marked as visited too, so an array shared between two keys is refused like a
    // dictionary.
    context.visit(node);
    const quint64 count = document.count(node);
    std::vector<ArchivablePtr> objects;
    objects.reserve(count);
    for (quint64 i = 0; i < count; ++i)
        objects.push_back(decodeNode(context, document.element(node, i), depth + 1));
    return objects;
}

std::optional<KeyedUnarchiver::Object> KeyedUnarchiver::valueOfType(const char* key,
                                                                    Type type) const {
    // A missing key yields nothing, and a present key of another type throws.
    const std::optional<Object> value = context_.document.value(dictionary_, key);
    if (value && context_.document.type(*value) != type)
        throw ArchiveDecodingError("wrong type under " + std::string(key));
    return value;
}

bool KeyedUnarchiver::containsValueForKey(const char* key) const {
    return context_.document.value(dictionary_, key).has_value();
}

QString KeyedUnarchiver::decodeString(const char* key) const {
    const std::optional<Object> value = valueOfType(key, Type::String);
    return value ? context_.document.string(*value) : QString();
}

qint64 KeyedUnarchiver::decodeInt64(const char* key) const {
    const std::optional<Object> value = valueOfType(key, Type::Integer);
    return value ? context_.document.integer(*value) : 0;
}

bool KeyedUnarchiver::decodeBool(const char* key) const {
    const std::optional<Object> value = valueOfType(key, Type::Boolean);
    return value && context_.document.boolean(*value);
}

double KeyedUnarchiver::decodeDouble(const char* key) const {
    const std::optional<Object> value = context_.document.value(dictionary_, key);
    // An integer is accepted and converted, so a stored 3 reads as 3.0. Any type other than
    // integer or real throws through valueOfType. decodeDoubles, in contrast, accepts only reals.
    if (value && context_.document.type(*value) == Type::Integer)
        return double(context_.document.integer(*value));
    return value ? context_.document.real(*valueOfType(key, Type::Real)) : 0.0;
}

QByteArray KeyedUnarchiver::decodeData(const char* key) const {
    const std::optional<Object> value = valueOfType(key, Type::Data);
    return value ? context_.document.data(*value) : QByteArray();
}

std::vector<double> KeyedUnarchiver::decodeDoubles(const char* key) const {
    return decodeNumbers<double>(key, Type::Real);
}

std::vector<qint64> KeyedUnarchiver::decodeInt64s(const char* key) const {
    return decodeNumbers<qint64>(key, Type::Integer);
}

template <class Number>
std::vector<Number> KeyedUnarchiver::decodeNumbers(const char* key,
                                                   BinaryPropertyList::Type type) const {
    std::vector<Number> values;
    const std::optional<Object> array = valueOfType(key, Type::Array);
    if (!array)
        return values;
    const Document& document = context_.document;
    const quint64 count = document.count(*array);
    for (quint64 i = 0; i < count; ++i) {
        const Object item = document.element(*array, i);
        // Every element must have the exact type, and a single mismatch fails the whole array.
        if (document.type(item) != type)
            throw ArchiveDecodingError("expected numbers under " + std::string(key));
        // The branch is chosen at compile time; the only types used here are double and qint64.
        if constexpr (std::is_same_v<Number, double>)
            values.push_back(document.real(item));
        else
            values.push_back(document.integer(item));
    }
    return values;
}

ArchivablePtr KeyedUnarchiver::decodeObject(const char* key) const {
    const std::optional<Object> value = valueOfType(key, Type::Dictionary);
    // A missing key yields a null pointer. The nested object is decoded one level deeper than this
    // one.
    return value ? decodeNode(context_, *value, depth_ + 1) : nullptr;
}

std::vector<ArchivablePtr> KeyedUnarchiver::decodeObjects(const char* key) const {
    const std::optional<Object> value = valueOfType(key, Type::Array);
    return value ? decodeArrayNode(context_, *value, depth_ + 1) : std::vector<ArchivablePtr>();
}
