/*
 * Tests how colours read from stored data are made sound. Finite components outside the range are
 * clamped, while infinite or not-a-number ones leave no colour at all. This holds both for a
 * group's colour inside a stored library and for a swatch file's shortcut. A last test checks the
 * hexadecimal form of colours made in code, which are not clamped but still give two digits per
 * component.
 */
#include "library/ColorUtilities.h"
#include "library/LibraryArchive.h"
#include "library/QVColorFile.h"
#include "platform/FileURLs.h"
#include "support/LibraryFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace TestSupport;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

QByteArray resource(const QString& path) {
    QFile file(path);
    // An empty array on failure, which the callers' assertions then catch.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A hand-edited library: its one group's colour has an infinite hue.
TEST(ColorDecoding, AGroupColourWithAnInfiniteHueLoadsAsNoColour) {
    const QByteArray library = resource(":/archives/library-inf-hue.bplist");
    ASSERT_FALSE(library.isEmpty());
    SettingsFixture settings;
    // The archive bytes go under the "groups" key, and reloadedGroups reads them back through
    // fresh defaults over the same store.
    settings.makeDefaults()->store().setObject("groups", library);
    const std::vector<QVGroupPtr> groups = reloadedGroups(*settings.makeDefaults());
    ASSERT_EQ(groups.size(), 1u) << "one bad colour does not cost the whole library";
    EXPECT_EQ(groups[0]->name(), "Hue");
    const std::optional<MWColor> color = groups[0]->color();
    EXPECT_FALSE(color) << mw_hexStringShowPoundSign(*color, true).toStdString();
}

// A swatch file as a hand edit may leave it: what its shortcut shows.
TEST(ColorDecoding, SwatchComponentsOutsideTheRangeAreClampedAndNonNumbersRefused) {
    // The archive classes must be registered before colours are archived here and unarchived by
    // the swatch.
    registerLibraryArchiveClasses();
    struct Case {
        const char* what;
        MWColor stored;
        std::optional<MWColor> shown;
        const char* tooltip;
    };
    // For example, rgb(1.5, -0.5, 1e300, 7) is shown as rgb(1, 0, 1, 1), "#FF00FF", and a hue of
    // -1e300 becomes 0, pure red. An infinite or not-a-number value in any component or in alpha
    // leaves no colour and an empty tooltip.
    const Case cases[] = {
        {"in range", MWColor::rgb(0.2, 0.4, 0.6), MWColor::rgb(0.2, 0.4, 0.6), "#336699"},
        {"above and below the range", MWColor::rgb(1.5, -0.5, 1e300, 7), MWColor::rgb(1, 0, 1, 1),
         "#FF00FF"},
        {"a huge hue", MWColor::hsb(-1e300, 1, 1), MWColor::hsb(0, 1, 1), "#FF0000"},
        {"a huge black", MWColor::cmyk(0, 0, 0, 1e308), MWColor::cmyk(0, 0, 0, 1), "#000000"},
        {"an infinite hue", MWColor::hsb(inf, 0.5, 0.5), std::nullopt, ""},
        {"a hue that is not a number", MWColor::hsb(nan, 0.5, 0.5), std::nullopt, ""},
        {"a negative infinite red", MWColor::rgb(-inf, 0, 0), std::nullopt, ""},
        {"an infinite grey", MWColor::gray(inf), std::nullopt, ""},
        {"an alpha that is not a number", MWColor::rgb(0, 0, 0, nan), std::nullopt, ""},
    };
    Folder folder;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Each case is written, in binary archive form, to its own file named after the case.
        const QString path =
            folder.write(QString::fromLatin1(test.what) + ".plist",
                         KeyedArchiver::archivedData(test.stored, ArchiveFormat::Binary));
        auto swatch = std::make_shared<QVColorFile>();
        swatch->setUrl(FileURLs::fromPath(path));
        // A colour must be present exactly when one is expected; model, components and alpha are
        // compared only then.
        ASSERT_EQ(swatch->color().has_value(), test.shown.has_value());
        if (test.shown) {
            EXPECT_EQ(swatch->color()->model(), test.shown->model());
            EXPECT_EQ(swatch->color()->components(), test.shown->components());
            EXPECT_EQ(swatch->color()->alpha(), test.shown->alpha());
        }
        EXPECT_EQ(swatch->tooltip(), QString::fromLatin1(test.tooltip));
    }
}

// Colours made in code are not clamped, but their hexadecimal form still has two
// digits per component.
TEST(ColorDecoding, TheHexadecimalFormOfAnyComponentIsTwoDigits) {
    // The expected strings show that components are cut down, not rounded: 0.999 × 255 ≈ 254.7
    // gives FE, and 0.5 × 255 = 127.5 gives 7F. Positive infinity and huge values give FF,
    // negative ones and NaN give 00, and a NaN or infinite easy hue gives red.
    const struct {
        MWColor color;
        const char* hex;
    } cases[] = {
        {MWColor::rgb(1.2, -0.2, 0.999), "#FF00FE"},
        {MWColor::rgb(1e300, -1e300, nan), "#FF0000"},
        {MWColor::rgb(inf, -inf, 0.5), "#FF007F"},
        {mw_colorWithEasyHue(nan, 100, 100), "#FF0000"},
        {mw_colorWithEasyHue(inf, 100, 100), "#FF0000"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(mw_hexStringShowPoundSign(test.color, true), QString::fromLatin1(test.hex));
}

} // namespace
