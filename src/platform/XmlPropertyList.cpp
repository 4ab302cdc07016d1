/*
 * Parses an XML property list into QVariants with an explicit stack instead of recursion.
 * Reader::read pulls tokens one at a time: start handles the plist tag, keys, opening containers
 * and scalar elements, end closes containers, and deliver puts each finished value into the
 * innermost open container or, when none is open, into the single result. Any false answer ends
 * the whole parse with no value, and so does an XML error or a container still open at the end.
 */
#include "platform/XmlPropertyList.h"

#include <QDateTime>
#include <QXmlStreamReader>
#include <vector>

namespace XmlPropertyList {
namespace {

struct Container {
    bool isDictionary = false;
    QVariantList elements;
    QVariantMap entries;
    // The key read for a dictionary and still waiting for its value; a dictionary must never see
    // two keys in a row or close with one pending.
    std::optional<QString> pendingKey;

    QVariant value() const { return isDictionary ? QVariant(entries) : QVariant(elements); }
};

std::optional<QVariant> integerFrom(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (ok)
        return value;
    // Unsigned values above the signed range keep their bits, as binary lists do.
    const quint64 large = text.toULongLong(&ok);
    return ok ? std::optional<QVariant>(qint64(large)) : std::nullopt;
}

std::optional<QVariant> realFrom(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<QVariant>(value) : std::nullopt;
}

std::optional<QVariant> dateFrom(const QString& text) {
    QDateTime date = QDateTime::fromString(text, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date.toUTC();
}

std::optional<QVariant> dataFrom(const QString& text) {
    // Characters outside Latin-1 become '?', which the strict decode then refuses; the whitespace
    // removed here may wrap the base64 text over lines.
    QByteArray encoded = text.toLatin1();
    encoded.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? std::optional<QVariant>(*decoded) : std::nullopt;
}

// The value of a scalar element whose start the reader has just read; none for an
// element that is not a property-list scalar or whose text does not fit its type.
std::optional<QVariant> scalar(QXmlStreamReader& xml) {
    const QString name = xml.name().toString();
    // readElementText consumes the element up to its end tag, so end never sees a scalar's close
    // tag, and a child element inside a scalar is an error.
    const QString text = xml.readElementText();
    if (xml.hasError())
        return std::nullopt;
    if (name == u"string")
        return text;
    // <true/> and <false/> take no text but whitespace.
    if (name == u"true" || name == u"false")
        return text.trimmed().isEmpty() ? std::optional<QVariant>(name == u"true") : std::nullopt;
    if (name == u"integer")
        return integerFrom(text.trimmed());
    if (name == u"real")
        return realFrom(text.trimmed());
    if (name == u"date")
        return dateFrom(text.trimmed());
    if (name == u"data")
        return dataFrom(text);
    return std::nullopt;
}

class Reader {
public:
    Reader(const QByteArray& bytes, int maximumDepth) : xml_(bytes), maximumDepth_(maximumDepth) {}

    std::optional<QVariant> read() {
        while (!xml_.atEnd()) {
            const QXmlStreamReader::TokenType token = xml_.readNext();
            const bool ok = token == QXmlStreamReader::StartElement ? start()
                            : token == QXmlStreamReader::EndElement ? end()
                                                                    : true;
            if (!ok)
                return std::nullopt;
        }
        if (xml_.hasError() || !stack_.empty())
            return std::nullopt;
        return result_;
    }

private:
    bool start() {
        const QStringView name = xml_.name();
        if (name == u"plist") {
            // Only one plist tag, and only before any container is open or any value has been
            // read.
            if (sawPlist_ || !stack_.empty() || result_)
                return false;
            sawPlist_ = true;
            return true;
        }
        if (name == u"key")
            return takeKey();
        // Inside a dictionary every value must follow a key: <dict><string>x</string></dict> fails
        // here.
        if (!stack_.empty() && stack_.back().isDictionary && !stack_.back().pendingKey)
            return false;
        if (name == u"dict" || name == u"array") {
            // With maximumDepth 2, an array inside a dict is accepted and a third level is
            // refused; 0 refuses every container.
            if (int(stack_.size()) >= maximumDepth_)
                return false;
            stack_.push_back(Container{name == u"dict", {}, {}, {}});
            return true;
        }
        const std::optional<QVariant> value = scalar(xml_);
        return value && deliver(*value);
    }

    bool end() {
        const QStringView name = xml_.name();
        // Closing tags of plist and other elements need nothing, and scalars and keys have already
        // consumed their own.
        if (name != u"dict" && name != u"array")
            return true;
        if (stack_.empty() || stack_.back().pendingKey)
            return false;
        const QVariant value = stack_.back().value();
        stack_.pop_back();
        return deliver(value);
    }

    bool takeKey() {
        if (stack_.empty() || !stack_.back().isDictionary || stack_.back().pendingKey)
            return false;
        QString key = xml_.readElementText();
        if (xml_.hasError())
            return false;
        stack_.back().pendingKey = std::move(key);
        return true;
    }

    bool deliver(const QVariant& value) {
        if (stack_.empty()) {
            // A second top-level value, as with two dicts inside one plist, fails.
            if (result_)
                return false;
            result_ = value;
            return true;
        }
        Container& into = stack_.back();
        if (!into.isDictionary) {
            into.elements.append(value);
            return true;
        }
        // A repeated key overwrites the earlier value, since QVariantMap::insert replaces.
        into.entries.insert(*into.pendingKey, value);
        into.pendingKey.reset();
        return true;
    }

    QXmlStreamReader xml_;
    const int maximumDepth_;
    std::vector<Container> stack_;
    std::optional<QVariant> result_;
    bool sawPlist_ = false;
};

} // namespace

std::optional<QVariant> read(const QByteArray& bytes, int maximumDepth) {
    return Reader(bytes, maximumDepth).read();
}

} // namespace XmlPropertyList
