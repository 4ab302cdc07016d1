/*
 * Builds an array nested `depth` levels deep behind a comment of `depth` copies of "</"; depth 2
 * gives "<!-- </</ -->", then two arrays.
 */
#include "DeepDocuments.h"

namespace DeepDocuments {

QByteArray arraysBehindComment(int depth) {
    QByteArray xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- ");
    xml.append(QByteArray("</").repeated(depth));
    xml.append(" -->\n<plist version=\"1.0\">");
    xml.append(QByteArray("<array>").repeated(depth));
    xml.append(QByteArray("</array>").repeated(depth));
    xml.append("</plist>\n");
    return xml;
}

} // namespace DeepDocuments
