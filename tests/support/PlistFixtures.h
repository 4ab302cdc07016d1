#pragma once

#include <QByteArray>

// Hand-made property lists that no well-behaved writer produces.
namespace PlistFixtures {
// A binary property list of `depth` arrays, each holding the next.
QByteArray deeplyNestedBinary(int depth);
// The same, with the innermost array referring back to the outermost.
QByteArray cyclicBinary(int length);
QByteArray deeplyNestedXml(int depth);
// `depth` nested arrays after `prelude`, which sits inside the <plist> element.
QByteArray deeplyNestedXmlAfter(const QByteArray& prelude, int depth);
// Arrays each holding the next twice: `depth` objects that stand for 2^depth values.
QByteArray fanningOutBinary(int depth);
// The 84-byte bookmark whose second key is "\u00E9\u0000" (UTF-16), URL https://example.org/.
QByteArray bookmarkWithNulInAKey();
} // namespace PlistFixtures
