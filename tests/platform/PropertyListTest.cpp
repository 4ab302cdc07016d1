/*
 * Tests PropertyList. fromValue builds a node from a QVariant, toXml and toBinary serialise it,
 * and parseValue reads either form back into an optional QVariant that is empty on rejection. A
 * value-parameterised suite feeds malformed or hostile documents built by PlistFixtures and
 * expects each to be refused without ending the program. Other tests cover keys holding NUL, XML
 * comments, CDATA, processing instructions and declarations, and nesting exactly at maximumDepth.
 */
#include "platform/PropertyList.h"
#include "support/PlistFixtures.h"
#include "support/TestNames.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

TEST(PropertyList, ReadsXmlAndBinaryAndWritesBoth) {
    // Mixes a non-ASCII string, a negative integer, a bool, bytes containing a zero byte and a
    // list of mixed types, so each kind is checked in both formats.
    const QVariantMap value{{"URL", QStringLiteral("https://example.org/ä")},
                            {"count", qint64(-3)},
                            {"flag", true},
                            {"bytes", QByteArray("\x00\x01", 2)},
                            {"list", QVariantList{1.5, QStringLiteral("x")}}};
    PropertyList::Node node = PropertyList::fromValue(value);
    // The same node is written both ways and each form is read back through the one parseValue,
    // which tells the formats apart itself.
    for (const QByteArray& bytes :
         {PropertyList::toXml(node.get()), PropertyList::toBinary(node.get())}) {
        const std::optional<QVariant> back = PropertyList::parseValue(bytes);
        ASSERT_TRUE(back.has_value());
        const QVariantMap map = back->toMap();
        EXPECT_EQ(map.value("URL").toString(), QStringLiteral("https://example.org/ä"));
        EXPECT_EQ(map.value("count").toLongLong(), -3);
        EXPECT_TRUE(map.value("flag").toBool());
        EXPECT_EQ(map.value("bytes").toByteArray(), QByteArray("\x00\x01", 2));
        // Only the list's length is compared, not its items.
        EXPECT_EQ(map.value("list").toList().size(), 2);
    }
}

struct BadDocument {
    const char* what;
    QByteArray bytes;
};

// gtest calls this to describe a parameter in failure output, printing the description rather than
// the raw bytes.
void PrintTo(const BadDocument& document, std::ostream* out) {
    *out << document.what;
}

class PropertyListRejects : public testing::TestWithParam<BadDocument> {};

TEST_P(PropertyListRejects, WithoutCrashing) {
    EXPECT_FALSE(PropertyList::parseValue(GetParam().bytes).has_value()) << GetParam().what;
}

// The "behind" cases put tens of thousands of closing-tag-like sequences inside a comment, CDATA
// or processing instruction before deep nesting. The parser must not take them for real closing
// tags, and the nesting after them must still be refused.
INSTANTIATE_TEST_SUITE_P(
    Junk, PropertyListRejects,
    testing::Values(
        BadDocument{"empty", QByteArray()}, BadDocument{"text", QByteArray("hello, world")},
        BadDocument{"binary header only", QByteArray("bplist00")},
        BadDocument{"deep binary", PlistFixtures::deeplyNestedBinary(200000)},
        BadDocument{"cyclic binary", PlistFixtures::cyclicBinary(5)},
        BadDocument{"deep xml", PlistFixtures::deeplyNestedXml(100000)},
        BadDocument{"deep xml behind a comment of closing tags",
                    PlistFixtures::deeplyNestedXmlAfter(
                        "<!--" + QByteArray("</").repeated(100000) + "-->", 60000)},
        BadDocument{"deep xml behind CDATA closing tags",
                    PlistFixtures::deeplyNestedXmlAfter("<array><string><![CDATA[" +
                                                            QByteArray("</a>").repeated(100000) +
                                                            "]]></string></array>",
                                                        60000)},
        BadDocument{"deep xml behind a processing instruction",
                    PlistFixtures::deeplyNestedXmlAfter(
                        "<?pi " + QByteArray("</").repeated(100000) + "?>", 60000)},
        BadDocument{"binary standing for 2^40 values", PlistFixtures::fanningOutBinary(40)},
        BadDocument{"xml key holding a NUL reference",
                    "<plist><dict><key>a&#0;</key><string>x</string></dict></plist>"},
        BadDocument{"xml value without its key", "<plist><dict><string>x</string></dict></plist>"},
        BadDocument{"xml with two roots", "<plist><string>a</string><string>b</string></plist>"},
        BadDocument{"unclosed xml",
                    QByteArray("<?xml version=\"1.0\"?><plist><dict><key>URL</key>")}),
    [](const testing::TestParamInfo<BadDocument>& info) {
        // Derives each instance's name from its description.
        return TestNames::identifier(info.param.what);
    });

// libplist 2.2 asserts (and so aborts the program) on such a key.
TEST(PropertyList, KeysHoldingNulAreReadWithoutEndingTheProgram) {
    const std::optional<QVariant> read =
        PropertyList::parseValue(PlistFixtures::bookmarkWithNulInAKey());
    ASSERT_TRUE(read.has_value());
    const QVariantMap map = read->toMap();
    EXPECT_EQ(map.value("URL").toString(), "https://example.org/");
    // The key is "é" followed by a NUL character, and it is looked up as such.
    EXPECT_EQ(map.value(QString(QChar(0xE9)) + QChar(0)).toString(), "x");
}

TEST(PropertyList, CommentsCdataAndDeclarationsAreReadAsXmlHasThem) {
    // Closing tags sit inside a comment, a CDATA section and a processing instruction, and none
    // may end the document early. The integer is padded with spaces, and the data is spread over
    // lines with indentation.
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><!-- </dict></plist> -->\n"
        "<dict>\n  <key>URL</key><string><![CDATA[https://example.org/?a=</b>&c]]></string>\n"
        "  <key>when</key><date>2001-01-01T00:00:10Z</date>\n"
        "  <key>n</key><integer> -12 "
        "</integer><key>big</key><integer>18446744073709551615</integer>\n"
        "  <key>raw</key><data>\n   AAEC\n   /w==\n  </data><?ignored </dict>?>\n"
        "  <key>no</key><false/><key>r</key><real>2.5</real>\n"
        "</dict></plist>\n";
    const std::optional<QVariant> read = PropertyList::parseValue(xml);
    ASSERT_TRUE(read.has_value());
    const QVariantMap map = read->toMap();
    EXPECT_EQ(map.value("URL").toString(), "https://example.org/?a=</b>&c");
    // The date is read as UTC; the expected number is that instant in seconds since 1970.
    EXPECT_EQ(map.value("when").toDateTime().toSecsSinceEpoch(), 978307210);
    EXPECT_EQ(map.value("n").toLongLong(), -12);
    EXPECT_EQ(map.value("big").toLongLong(), -1) << "the bits of an unsigned 64-bit value";
    EXPECT_EQ(map.value("raw").toByteArray(), QByteArray("\x00\x01\x02\xff", 4));
    EXPECT_EQ(map.value("no"), QVariant(false));
    EXPECT_EQ(map.value("r").toDouble(), 2.5);
}

// Nesting exactly at maximumDepth is accepted in both formats.
TEST(PropertyList, NestingUpToTheLimitIsRead) {
    EXPECT_TRUE(
        PropertyList::parseValue(PlistFixtures::deeplyNestedBinary(PropertyList::maximumDepth))
            .has_value());
    EXPECT_TRUE(PropertyList::parseValue(PlistFixtures::deeplyNestedXml(PropertyList::maximumDepth))
                    .has_value());
}

} // namespace
