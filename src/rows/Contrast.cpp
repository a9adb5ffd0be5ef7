#include "rows/Contrast.h"

#include <algorithm>
#include <cmath>

namespace tavlin::rows {

namespace {

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

double relativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double first = relativeLuminance(a), second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor over(const QColor& top, const QColor& bottom) {
    const QColor upper = top.toRgb(), lower = bottom.toRgb();
    const double alpha = upper.alphaF();
    const auto mix = [alpha](double a, double b) { return a * alpha + b * (1 - alpha); };
    return QColor::fromRgbF(float(mix(upper.redF(), lower.redF())), float(mix(upper.greenF(), lower.greenF())),
                            float(mix(upper.blueF(), lower.blueF())));
}

QColor readableOn(const QColor& colour, const QColor& against, double minimum) {
    const QColor seen = over(colour, against);
    if (contrastRatio(seen, against) >= minimum) return seen;
    // Black and white give a background its most contrast; the one that
    // gives more is the way to go.
    const bool darken = contrastRatio(Qt::black, against) >= contrastRatio(Qt::white, against);
    const QColor hsl = seen.toHsl();
    const auto withLightness = [&](double lightness) {
        return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), float(lightness)).toRgb();
    };
    // The lightness nearest the colour's own that is still far enough: the
    // contrast grows steadily as the lightness moves away.
    double near = hsl.lightnessF(), far = darken ? 0.0 : 1.0;
    for (int step = 0; step < 24; ++step) {
        const double middle = (near + far) / 2;
        (contrastRatio(withLightness(middle), against) >= minimum ? far : near) = middle;
    }
    // In whole steps of eight bits, as the colour is drawn, still far enough.
    QColor found = QColor::fromRgb(withLightness(far).rgb());
    for (double lightness = far; contrastRatio(found, against) < minimum && lightness > 0 && lightness < 1;) {
        lightness += darken ? -1.0 / 255 : 1.0 / 255;
        found = QColor::fromRgb(withLightness(std::clamp(lightness, 0.0, 1.0)).rgb());
    }
    return found;
}

}  // namespace tavlin::rows
