#pragma once

#include <QByteArray>

// Property lists nested far deeper than the parser survives, preceded by a
// comment full of "</" that a nesting count which does not know comments
// takes for closing tags.
namespace DeepDocuments {
QByteArray arraysBehindComment(int depth);
}
