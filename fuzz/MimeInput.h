#pragma once

#include <QByteArray>
#include <memory>

class QMimeData;

// Drag data as a fuzz input: records of a type (an index into the types the
// program's drags carry), a two-byte big-endian length and that many bytes. A
// length past the end takes what is left.
namespace MimeInput {

std::unique_ptr<QMimeData> decode(const QByteArray& input);
// The types of `data` that decode() knows; a longer record is cut.
QByteArray encode(const QMimeData& data);

} // namespace MimeInput
