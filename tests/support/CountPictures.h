#pragma once

// What the tests of the count pictures share: segments in a word, the
// palette of a light or a dark desktop, and colours compared as pictures
// blend them.

#include "rows/Contrast.h"
#include "rows/CountSegment.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>

namespace tavlin::rows {

inline void PrintTo(const CountSegment& segment, std::ostream* out) {
    static const char* const names[]{"alarm", "neutral", "win"};
    *out << segment.text.toStdString() << '/' << names[int(segment.style)];
}

}  // namespace tavlin::rows

namespace tavlin::testing {

inline rows::CountSegment alarm(const char* text) { return {QString::fromLatin1(text), rows::SegmentStyle::alarm}; }
inline rows::CountSegment neutral(const char* text) { return {QString::fromLatin1(text), rows::SegmentStyle::neutral}; }
inline rows::CountSegment win(const char* text) { return {QString::fromLatin1(text), rows::SegmentStyle::win}; }

inline const QColor kLightText(Qt::black);
inline const QColor kDarkText(240, 240, 240);

// A desktop palette: only the window and its text matter to the pictures.
inline QPalette desktopPalette(bool dark) {
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(40, 40, 40) : QColor(239, 239, 239));
    palette.setColor(QPalette::WindowText, dark ? kDarkText : kLightText);
    return palette;
}

// The application palette for the life of the object.
class ScopedPalette {
public:
    explicit ScopedPalette(bool dark) : saved_(QGuiApplication::palette()) {
        QGuiApplication::setPalette(desktopPalette(dark));
    }
    ~ScopedPalette() { QGuiApplication::setPalette(saved_); }

private:
    QPalette saved_;
};

inline QColor withAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

// Equal but for rounding in blending and premultiplying.
inline ::testing::AssertionResult near(const QColor& actual, const QColor& expected) {
    const int off = std::max({std::abs(actual.red() - expected.red()), std::abs(actual.green() - expected.green()),
                              std::abs(actual.blue() - expected.blue()), std::abs(actual.alpha() - expected.alpha())});
    if (off <= 3) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual.name(QColor::HexArgb).toStdString() << ", expected "
                                         << expected.name(QColor::HexArgb).toStdString();
}

// The red overdue row of a tray's picture as a tray draws it (a screenshot,
// a picture shrunk): where its red is, and its digits, measured in the
// middle half of its width (clear of the rounded corners) and a pixel in
// from its top and bottom (where a shrunk picture blends into what is beside
// it): how many pixel rows they span (their pixels twice as light as the
// red, half covered at least, or more), and the most contrast their strokes
// reach.
struct OverdueRow {
    QRect red;
    int digitHeight = 0;
    double contrast = 1;
};

inline std::optional<OverdueRow> overdueRow(const QImage& shot) {
    const QColor red(215, 0, 21);
    const auto isRed = [&](QRgb pixel) {
        return qAlpha(pixel) == 255 && std::abs(qRed(pixel) - red.red()) <= 3 && qGreen(pixel) <= 3 &&
               std::abs(qBlue(pixel) - red.blue()) <= 3;
    };
    QRect box;
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (isRed(shot.pixel(x, y))) box |= QRect(x, y, 1, 1), ++count;
    if (count < 20) return std::nullopt;
    OverdueRow row{.red = box};
    int first = -1, last = -1;
    for (int y = box.top() + 1; y < box.bottom(); ++y)
        for (int x = box.left() + box.width() / 4; x <= box.right() - box.width() / 4; ++x) {
            const double contrast = rows::contrastRatio(QColor::fromRgb(shot.pixel(x, y)), red);
            row.contrast = std::max(row.contrast, contrast);
            if (contrast < 2) continue;
            if (first < 0) first = y;
            last = y;
        }
    if (first >= 0) row.digitHeight = last - first + 1;
    return row;
}

}  // namespace tavlin::testing
