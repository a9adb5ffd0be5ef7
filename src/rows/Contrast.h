#pragma once

#include <QColor>

// Contrast between colours as WCAG 2 measures it, and colours moved just far
// enough to be read against another.
namespace tavlin::rows {

// The least contrast of text against what is behind it: normal text, and
// text of at least 14 pt bold or 18 pt.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kLargeTextContrast = 3.0;
// The least contrast of the parts of a control (a checkbox's ring) against
// what is behind them.
inline constexpr double kControlContrast = 3.0;
// What the colours of text and of symbols aim at: a tenth above the least,
// since antialiased strokes narrower than a pixel (a thin font at 1×, a
// symbol's fine lines) never show their whole colour on screen.
inline constexpr double kTextAim = kTextContrast * 1.1;
inline constexpr double kControlAim = kControlContrast * 1.1;
// What the colours of symbols aim at: a quarter above the least. A
// symbol's finest strokes are about a pixel wide (0.08 of a 14 px symbol);
// one that falls across two pixels shows no more than about 85 % of its
// contrast in any of them.
inline constexpr double kSymbolAim = kControlContrast * 1.25;

// The relative luminance of an sRGB colour, its alpha left out.
double relativeLuminance(const QColor& colour);
// (L1 + 0.05) / (L2 + 0.05), the lighter over the darker: 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);
// `top` blended over the opaque `bottom`: the colour a viewer sees.
QColor over(const QColor& top, const QColor& bottom);

// `colour` as seen over the opaque `against`, made darker (against a light
// colour) or lighter (against a dark one) in the same hue until it has at
// least `minimum` contrast with `against`; as it is when it has already.
// Opaque.
QColor readableOn(const QColor& colour, const QColor& against, double minimum = kTextContrast);

}  // namespace tavlin::rows
