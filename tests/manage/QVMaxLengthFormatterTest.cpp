/*
 * Tests QVMaxLengthFormatter, a QLineEdit validator that caps text at a number of UTF-16 units.
 * isPartialStringValid accepts anything up to the limit, and refuses longer strings while offering
 * their first units. validate cuts the input itself and pulls the cursor back inside it. The
 * LimitedField fixture attaches the formatter to a real QLineEdit, so pastes, typed keys and
 * inserts into the middle are checked end to end. With no limit set, the largest qint64 applies.
 */
#include "manage/QVMaxLengthFormatter.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Exactly fifty units, so left(45) and mid(10) show which part the 45-unit limit drops.
const QString fifty = QStringLiteral("0123456789abcdefghijABCDEFGHIJklmnopqrstKLMNOPQRST");

// A field that takes 45 UTF-16 units at the most.
class LimitedField : public testing::Test {
protected:
    LimitedField() {
        formatter.setMaxLength(45);
        field.setValidator(&formatter);
    }

    QVMaxLengthFormatter formatter;
    QLineEdit field;
};

TEST(QVMaxLengthFormatter, HasNoLimitUntilOneIsSet) {
    QVMaxLengthFormatter formatter;
    EXPECT_EQ(formatter.maxLength(), std::numeric_limits<qint64>::max());
    QString untouched = QStringLiteral("unchanged");
    // A hundred thousand units is far below the default limit, and an accepted string leaves the
    // offered string untouched.
    EXPECT_TRUE(formatter.isPartialStringValid(QString(100000, QLatin1Char('x')), &untouched));
    EXPECT_EQ(untouched, QStringLiteral("unchanged"));

    QLineEdit field;
    field.setValidator(&formatter);
    field.insert(fifty);
    EXPECT_EQ(field.text(), fifty);
}

TEST(QVMaxLengthFormatter, RefusesOnlyWhatIsLongerThanTheLimitAndOffersItsBeginning) {
    struct Case {
        QString partial;
        bool valid;
        QString newString; // when refused
    };
    QVMaxLengthFormatter formatter;
    formatter.setMaxLength(5);
    // Refused cases expect the first five units back. For accepted cases, the "unset" marker must
    // survive. "abcd" plus the emoji is six units, so the cut at five keeps a lone high surrogate,
    // 0xD83D: the limit counts units, not characters.
    const std::vector<Case> cases = {
        {QString(), true, QString()},
        {QStringLiteral("abcd"), true, QString()},
        {QStringLiteral("abcde"), true, QString()},
        {QStringLiteral("abcdef"), false, QStringLiteral("abcde")},
        // UTF-16 units: the emoji is two of them.
        {QStringLiteral("abc\U0001F600"), true, QString()},
        {QStringLiteral("abcd\U0001F600"), false, QStringLiteral("abcd") + QChar(0xD83D)},
    };
    for (const Case& c : cases) {
        QString newString = QStringLiteral("unset");
        EXPECT_EQ(formatter.isPartialStringValid(c.partial, &newString), c.valid)
            << c.partial.toStdString();
        EXPECT_EQ(newString, c.valid ? QStringLiteral("unset") : c.newString)
            << c.partial.toStdString();
    }
    // A null out-pointer still gets a refusal rather than a crash.
    EXPECT_FALSE(formatter.isPartialStringValid(QStringLiteral("abcdef"), nullptr));

    // A negative limit is stored as 0, so even "a" is refused and the offered beginning is empty.
    formatter.setMaxLength(-3);
    EXPECT_EQ(formatter.maxLength(), 0);
    QString newString;
    EXPECT_FALSE(formatter.isPartialStringValid(QStringLiteral("a"), &newString));
    EXPECT_EQ(newString, QString());
}

TEST(QVMaxLengthFormatter, ValidateCutsTheInputAndKeepsTheCursorInside) {
    QVMaxLengthFormatter formatter;
    formatter.setMaxLength(4);
    QString input = QStringLiteral("abcdefg");
    int pos = 7;
    // Cutting still reports Acceptable, and cursor 7 is clamped to the new length 4.
    EXPECT_EQ(formatter.validate(input, pos), QValidator::Acceptable);
    EXPECT_EQ(input, QStringLiteral("abcd"));
    EXPECT_EQ(pos, 4);

    input = QStringLiteral("abcdefg");
    pos = 2;
    formatter.validate(input, pos);
    EXPECT_EQ(pos, 2) << "a cursor already inside stays where it is";

    input = QStringLiteral("abc");
    pos = 1;
    EXPECT_EQ(formatter.validate(input, pos), QValidator::Acceptable);
    EXPECT_EQ(input, QStringLiteral("abc"));
    EXPECT_EQ(pos, 1);
}

TEST_F(LimitedField, APasteBeyondTheLimitKeepsItsBeginning) {
    field.insert(fifty);
    EXPECT_EQ(field.text(), fifty.left(45));
    EXPECT_EQ(field.cursorPosition(), 45);
}

TEST_F(LimitedField, TypingBeyondTheLimitStopsAtIt) {
    QTest::keyClicks(&field, fifty);
    EXPECT_EQ(field.text(), fifty.left(45));
}

TEST_F(LimitedField, InsertingIntoTheMiddleCutsTheEnd) {
    field.setText(fifty.left(40));
    field.setCursorPosition(10);
    // Cursor at 10 plus ten X's makes 50 units from 40, and the last five of the original tail are
    // dropped.
    field.insert(QStringLiteral("XXXXXXXXXX"));
    EXPECT_EQ(field.text(),
              (fifty.left(10) + QStringLiteral("XXXXXXXXXX") + fifty.mid(10)).left(45));
}

TEST_F(LimitedField, AShortStringIsLeftAlone) {
    field.insert(QStringLiteral("Work"));
    QTest::keyClicks(&field, QStringLiteral(" things"));
    EXPECT_EQ(field.text(), QStringLiteral("Work things"));
}

} // namespace
