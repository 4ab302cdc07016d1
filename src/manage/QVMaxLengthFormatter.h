#pragma once

#include <QValidator>
#include <limits>

// Keeps a text field's contents within a number of UTF-16 units. Text typed or
// pasted past the limit is cut off rather than refused, so that a long paste
// still leaves its beginning in the field.
class QVMaxLengthFormatter : public QValidator {
    Q_OBJECT
public:
    explicit QVMaxLengthFormatter(QObject* parent = nullptr);

    qint64 maxLength() const { return maxLength_; }
    // A negative length is taken as 0.
    void setMaxLength(qint64 maxLength);

    // False for a string longer than the limit, whose first maxLength units are then
    // put into *newString (when given); true otherwise, leaving *newString alone.
    bool isPartialStringValid(const QString& partial, QString* newString) const;

    // Cuts the input to the limit and keeps the cursor inside it. Always Acceptable:
    // QLineEdit applies the text a validator hands back, where Invalid would make
    // it undo the whole edit.
    State validate(QString& input, int& pos) const override;

private:
    qint64 maxLength_ = std::numeric_limits<qint64>::max();
};
