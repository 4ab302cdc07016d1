#include "library/QVTextSnippetFile.h"

#include "platform/RegularFile.h"
#include "platform/ResourceValues.h"

#include <QRegularExpression>

const QString QVTextSnippetFile::emptySnippetPreview = QStringLiteral("Empty Snippet");
const QString QVTextSnippetFile::tooLargeMessage =
    QStringLiteral("This snippet is larger than 4 MiB and can not be copied.");
const QString QVTextSnippetFile::unreadableMessage =
    QStringLiteral("This snippet's file can not be read.");

ArchivablePtr QVTextSnippetFile::decode(const KeyedUnarchiver& coder) {
    auto file = std::make_shared<QVTextSnippetFile>();
    file->initWithCoder(coder);
    return file;
}

void QVTextSnippetFile::setUrl(const QUrl& url, bool updateBookmarkData, bool checkAlias,
                               bool useFilePresenter, bool updateIcon) {
    QVFile::setUrl(url, updateBookmarkData, checkAlias, useFilePresenter, updateIcon);
    if (!this->url().isEmpty())
        readFile();
}

void QVTextSnippetFile::readFile() {
    const RegularFile::Contents file = RegularFile::read(path(), largestSnippet);
    if (file.status == RegularFile::Status::TooLarge) {
        contents_.clear();
        snippet_ = tooLargeMessage;
    }
    // A file that cannot be read now leaves the text as it was, for a later read.
    if (file.status != RegularFile::Status::Read) {
        showContentError(file.status == RegularFile::Status::TooLarge ? tooLargeMessage
                                                                      : unreadableMessage);
        return;
    }
    // Text that is not UTF-8 would come out with replacement characters: a
    // snippet is pasted as it is, so it had better be nothing than something else.
    contents_ = FileNames::isValidUtf8(file.bytes) ? QString::fromUtf8(file.bytes) : QString();
    snippet_ = previewOf(contents_);
}

QString QVTextSnippetFile::previewOf(const QString& text) {
    // Every character that ends a line: line feed, vertical tab, form feed,
    // carriage return, next line, line and paragraph separators.
    static const QRegularExpression newline(
        QStringLiteral("[\\n\\x{0B}\\x{0C}\\r\\x{85}\\x{2028}\\x{2029}]"));
    for (const QString& line : text.split(newline)) {
        if (line.trimmed().isEmpty())
            continue;
        if (line.size() <= previewLength)
            return line;
        // Half of a surrogate pair would show as a broken character.
        const qsizetype cut =
            line.at(previewLength - 1).isHighSurrogate() ? previewLength - 1 : previewLength;
        return line.left(cut) + QStringLiteral("...");
    }
    return emptySnippetPreview;
}
