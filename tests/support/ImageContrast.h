#pragma once

// How far what a view drew stands out: the tests of text and controls that
// must read against what is behind them, judged by the pixels on screen.

#include "rows/Contrast.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tavlin::testing {

// The most contrast against `background` of any pixel of `image` in `area`.
inline double mostContrast(const QImage& image, const QRect& area, const QColor& background) {
    double most = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, rows::contrastRatio(image.pixelColor(x, y), background));
    return most;
}

// The contrast a viewer reads from the strokes in `area`: the least of the
// pixels within 5 % of the most, so that a pixel that happens to lie whole
// under a stroke does not speak for the others. A stroke narrower than a
// pixel, or across two, shows its colour nowhere whole.
inline double strokeContrast(const QImage& image, const QRect& area, const QColor& background) {
    // The luminance of each 8-bit channel value, worked out once: tests
    // measure many small pictures.
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> table{};
        for (int value = 0; value < 256; ++value) {
            const double channel = value / 255.0;
            table[value] = channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    const double ground = rows::relativeLuminance(background) + 0.05;
    std::vector<double> ratios;
    ratios.reserve(size_t(area.width() * area.height()));
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const double seen =
                0.2126 * linear[qRed(pixel)] + 0.7152 * linear[qGreen(pixel)] + 0.0722 * linear[qBlue(pixel)] + 0.05;
            ratios.push_back(std::max(seen, ground) / std::min(seen, ground));
        }
    const double most = ratios.empty() ? 1 : *std::max_element(ratios.begin(), ratios.end());
    double least = most;
    for (const double ratio : ratios)
        if (ratio >= most / 1.05) least = std::min(least, ratio);
    return least;
}

// How many pixels differ by at least `ratio` between two pictures of one
// size: what changes when a control takes the keyboard.
inline int pixelsDiffering(const QImage& one, const QImage& other, double ratio) {
    int differing = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            differing += rows::contrastRatio(one.pixelColor(x, y), other.pixelColor(x, y)) >= ratio;
    return differing;
}

// The device pixels of a ring 2 px wide inside `size` (device-independent
// pixels) at `scale`: the least a focus indicator covers.
inline double focusRingArea(const QSize& size, double scale) {
    const int w = size.width(), h = size.height();
    return (w * h - std::max(0, w - 4) * std::max(0, h - 4)) * scale * scale;
}

}  // namespace tavlin::testing
