/*
 * Holds a colour as a model tag, a component vector and an alpha, and converts it to RGB or HSB on
 * demand in double precision. The constructor fits the vector to the model's component count, so
 * rgbComponents and hsbComponents can index it without checks. rgbColor, toQColor and every getter
 * go through rgbComponents. decode checks an archive's model and component count and clamps its
 * values before building the colour.
 */
#include "library/MWColor.h"

#include <algorithm>
#include <cmath>

namespace {
// Gray has one component, CMYK four, and RGB and HSB three; decode uses the same counts to reject
// archives of the wrong length.
size_t componentCount(MWColor::Model model) {
    switch (model) {
    case MWColor::Model::Gray:
        return 1;
    case MWColor::Model::CMYK:
        return 4;
    default:
        return 3;
    }
}
} // namespace

MWColor::MWColor(Model model, std::vector<double> components, double alpha, QString colorSpaceName)
    : model_(model), components_(std::move(components)), alpha_(alpha),
      colorSpaceName_(std::move(colorSpaceName)) {
    // Missing components are padded with 0 and extra ones dropped: a Gray built from three values
    // keeps only the first.
    components_.resize(componentCount(model_), 0.0);
}

MWColor MWColor::rgb(double red, double green, double blue, double alpha) {
    return MWColor(Model::RGB, {red, green, blue}, alpha);
}

MWColor MWColor::gray(double white, double alpha) {
    return MWColor(Model::Gray, {white}, alpha, QString::fromLatin1(calibratedWhiteSpace));
}

MWColor MWColor::cmyk(double cyan, double magenta, double yellow, double black, double alpha) {
    return MWColor(Model::CMYK, {cyan, magenta, yellow, black}, alpha,
                   QString::fromLatin1(deviceCMYKSpace));
}

MWColor MWColor::hsb(double hue, double saturation, double brightness, double alpha) {
    return MWColor(Model::HSB, {hue, saturation, brightness}, alpha,
                   QString::fromLatin1(calibratedRGBSpace));
}

std::array<double, 3> MWColor::rgbComponents() const {
    const std::vector<double>& c = components_;
    switch (model_) {
    case Model::RGB:
        return {c[0], c[1], c[2]};
    case Model::Gray:
        return {c[0], c[0], c[0]};
    case Model::CMYK: {
        // Black darkens each ink's complement multiplicatively, so that a full
        // black gives black whatever the inks, without clamping.
        const double keep = 1.0 - c[3];
        // For example, cyan 1, magenta 0, yellow 0 and black 0.5 give red 0, green 0.5 and blue
        // 0.5.
        return {(1.0 - c[0]) * keep, (1.0 - c[1]) * keep, (1.0 - c[2]) * keep};
    }
    case Model::HSB:
        break;
    }
    // Hue is not clamped by its constructors, so wrap it into one turn first.
    const double value = c[2];
    const double saturation = c[1];
    // A hue of 1.25 wraps to 0.25 and gives sector 1.5; a hue of -0.25 wraps to 0.75 and gives
    // sector 4.5.
    const double sector = 6.0 * (c[0] - std::floor(c[0]));
    const double whole = std::floor(sector);
    // A hue that is not a finite number has no sector; it must not reach the cast.
    const int index = whole >= 0.0 && whole < 6.0 ? int(whole) : 0;
    const double f = sector - whole;
    const double p = value * (1.0 - saturation);
    const double q = value * (1.0 - saturation * f);
    const double t = value * (1.0 - saturation * (1.0 - f));
    // Hue 0.25 with saturation 1 and brightness 1 gives index 1 and f 0.5, so p is 0 and q is 0.5,
    // and the result is (0.5, 1, 0).
    switch (index) {
    case 0:
        return {value, t, p};
    case 1:
        return {q, value, p};
    case 2:
        return {p, value, t};
    case 3:
        return {p, q, value};
    case 4:
        return {t, p, value};
    default:
        return {value, p, q};
    }
}

std::array<double, 3> MWColor::hsbComponents() const {
    // Only an HSB colour returns its stored values. Any other colour is derived from its RGB form,
    // so a grey has delta 0 and hue 0, and black has max 0 and saturation 0.
    if (model_ == Model::HSB)
        return {components_[0], components_[1], components_[2]};
    const auto [r, g, b] = rgbComponents();
    const double max = std::max({r, g, b});
    const double delta = max - std::min({r, g, b});
    double hue = 0.0;
    if (delta > 0.0) {
        if (max == r)
            hue = (g - b) / delta;
        else if (max == g)
            hue = (b - r) / delta + 2.0;
        else
            hue = (r - g) / delta + 4.0;
        hue /= 6.0;
        // When red is the largest and blue exceeds green the hue is negative: (1, 0, 0.5) gives
        // -0.5 / 6 = -1/12, which wraps to 11/12.
        if (hue < 0.0)
            hue += 1.0;
    }
    return {hue, max > 0.0 ? delta / max : 0.0, max};
}

MWColor MWColor::rgbColor() const {
    // An RGB colour is returned unchanged, colour space name included.
    if (model_ == Model::RGB)
        return *this;
    const auto [r, g, b] = rgbComponents();
    return MWColor(Model::RGB, {r, g, b}, alpha_, QString::fromLatin1(calibratedRGBSpace));
}

QColor MWColor::toQColor() const {
    // Out-of-range components survive in the model and in every conversion; only the painted
    // colour is clamped.
    const auto clamp = [](double v) { return float(std::clamp(v, 0.0, 1.0)); };
    const auto [r, g, b] = rgbComponents();
    return QColor::fromRgbF(clamp(r), clamp(g), clamp(b), clamp(alpha_));
}

bool MWColor::operator==(const MWColor& other) const {
    // The stored representation is compared exactly, so an HSB colour and an RGB colour that look
    // the same are not equal.
    return model_ == other.model_ && components_ == other.components_ && alpha_ == other.alpha_ &&
           colorSpaceName_ == other.colorSpaceName_;
}

void MWColor::encodeWithCoder(KeyedArchiver& coder) const {
    coder.encodeInt64("model", qint64(model_));
    coder.encodeDoubles("components", components_);
    coder.encodeDouble("alpha", alpha_);
    // An empty space name is not written at all.
    if (!colorSpaceName_.isEmpty())
        coder.encodeString("space", colorSpaceName_);
}

namespace {
// Only a hand-edited archive holds a component outside 0...1. A finite one is
// taken as the nearest colour the model holds; infinity or NaN is no colour at
// all, and clamping it would invent one the user never chose.
double archivedComponent(double value) {
    if (!std::isfinite(value))
        throw MWColor::Unusable("a colour component is not a finite number");
    return std::clamp(value, 0.0, 1.0);
}
} // namespace

ArchivablePtr MWColor::decode(const KeyedUnarchiver& coder) {
    const qint64 model = coder.decodeInt64("model");
    // The value is cast to Model below, so only 0 to 3 may pass.
    if (model < 0 || model > qint64(Model::HSB))
        throw ArchiveDecodingError("unknown colour model");
    std::vector<double> components = coder.decodeDoubles("components");
    if (components.size() != componentCount(Model(model)))
        throw ArchiveDecodingError("wrong number of colour components");
    for (double& component : components)
        component = archivedComponent(component);
    // An archive with no alpha decodes as opaque.
    const double alpha =
        coder.containsValueForKey("alpha") ? archivedComponent(coder.decodeDouble("alpha")) : 1.0;
    return std::make_shared<MWColor>(Model(model), std::move(components), alpha,
                                     coder.decodeString("space"));
}
