/*
 * A QValidator that never refuses input: text longer than the limit is cut to its first maxLength
 * units, and the cursor is pulled back inside it.
 */
#include "manage/QVMaxLengthFormatter.h"

#include <algorithm>

QVMaxLengthFormatter::QVMaxLengthFormatter(QObject* parent) : QValidator(parent) {}

void QVMaxLengthFormatter::setMaxLength(qint64 maxLength) {
    // -5 is stored as 0, which leaves the field always empty.
    maxLength_ = std::max<qint64>(maxLength, 0);
}

bool QVMaxLengthFormatter::isPartialStringValid(const QString& partial, QString* newString) const {
    // With a limit of 3, "abcd" becomes "abc" in *newString and the result is false.
    if (partial.size() <= maxLength_)
        return true;
    if (newString)
        *newString = partial.left(maxLength_);
    return false;
}

QValidator::State QVMaxLengthFormatter::validate(QString& input, int& pos) const {
    QString cut;
    if (!isPartialStringValid(input, &cut)) {
        input = cut;
        // A cursor at 4 after the cut to "abc" moves to 3; a cursor already inside the text stays
        // where it is.
        pos = std::min<qint64>(pos, input.size());
    }
    return Acceptable;
}
