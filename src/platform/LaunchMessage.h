#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

// What a later launch sends the running program: its arguments, as Qt's data
// stream writes a string list.
namespace LaunchMessage {

// Far above any argument list; a client sending more is dropped unread.
constexpr qint64 maximumSize = 1 << 20;

QByteArray encode(const QStringList& arguments);
// The arguments, or nothing when the bytes are not exactly one such list.
std::optional<QStringList> decode(const QByteArray& message);

} // namespace LaunchMessage
