#include "platform/LaunchMessage.h"

#include <QDataStream>
#include <QIODevice>

namespace LaunchMessage {

QByteArray encode(const QStringList& arguments) {
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << arguments;
    return message;
}

std::optional<QStringList> decode(const QByteArray& message) {
    QDataStream in(message);
    quint32 count = 0;
    in >> count;
    // The stream's own list reader reserves room for the count it reads before
    // reading a single element, so a four-byte message could claim four billion.
    // Every argument takes at least its four-byte length.
    constexpr qint64 smallestArgument = 4;
    if (in.status() != QDataStream::Ok ||
        qint64(count) > (message.size() - qint64(sizeof count)) / smallestArgument)
        return std::nullopt;
    QStringList arguments;
    arguments.reserve(qsizetype(count));
    for (quint32 i = 0; i < count; ++i) {
        QString argument;
        in >> argument;
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
        arguments.append(argument);
    }
    if (!in.atEnd())
        return std::nullopt;
    return arguments;
}

} // namespace LaunchMessage
