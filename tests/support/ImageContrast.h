#pragma once

// How far what a view drew stands out: the tests of text and controls that
// must read against what is behind them, judged by the pixels on screen.

#include "rows/Contrast.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>

namespace tavlin::testing {

// The most contrast against `background` of any pixel of `image` in `area`.
inline double mostContrast(const QImage& image, const QRect& area, const QColor& background) {
    double most = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, rows::contrastRatio(image.pixelColor(x, y), background));
    return most;
}

}  // namespace tavlin::testing
