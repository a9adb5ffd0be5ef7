// The pictures of the counts: the segments' widths, their colours in each
// style, the dividers between them, the pill's and the tray square's shapes.

#include "rows/CountSegmentPainter.h"

#include "rows/Contrast.h"

#include "support/CountPictures.h"

#include <gtest/gtest.h>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <climits>
#include <cmath>
#include <numeric>
#include <set>
#include <vector>

using namespace Qt::StringLiterals;
using tavlin::rows::CountSegmentPainter;
using tavlin::testing::alarm;
using tavlin::testing::kDarkText;
using tavlin::testing::kLightText;
using tavlin::testing::near;
using tavlin::testing::neutral;
using tavlin::testing::ScopedPalette;
using tavlin::testing::win;
using tavlin::testing::withAlpha;
using Segment = tavlin::rows::CountSegment;
using Style = tavlin::rows::SegmentStyle;

namespace {

// In `area` (device pixels), the colour farthest from `fill`: the inside of
// a glyph drawn there.
QColor inkIn(const QImage& image, QRect area, const QColor& fill) {
    QColor farthest = fill;
    int distance = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            const int d = std::abs(colour.red() - fill.red()) + std::abs(colour.green() - fill.green()) +
                          std::abs(colour.blue() - fill.blue()) + std::abs(colour.alpha() - fill.alpha());
            if (d > distance) distance = d, farthest = colour;
        }
    return farthest;
}

TEST(CountSegmentPainter, SegmentsAreTheirTextAndThirteenWideButNeverNarrowerThanTwenty) {
    const auto width = [](const char* text) { return CountSegmentPainter::segmentWidths({neutral(text)}).front(); };
    EXPECT_EQ(width(""), 20);
    EXPECT_EQ(width("."), 20);
    EXPECT_GT(width("12"), 20);
    EXPECT_DOUBLE_EQ(width("1111"), width("8888")) << "digits as tabular figures";
    EXPECT_NEAR(width("1000") - 13, 2 * (width("10") - 13), 1e-9);
    EXPECT_GT(CountSegmentPainter::segmentWidths({win("12")}).front(), width("12")) << "a done count has its check";

    const std::vector<Segment> segments{alarm("5"), neutral("1000"), win("12")};
    const std::vector<qreal> widths = CountSegmentPainter::segmentWidths(segments);
    const qreal sum = std::accumulate(widths.begin(), widths.end(), qreal(0));
    for (qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage image = CountSegmentPainter::pillImage(segments, false, ratio);
        EXPECT_EQ(image.devicePixelRatio(), ratio);
        EXPECT_EQ(image.width(), int(std::ceil(sum * ratio)));
        EXPECT_EQ(image.height(), 16 * ratio);
    }
}

struct ColourCase {
    Style style;
    bool quiet;
    bool dark;
    QColor fill;
    QColor text;
};

TEST(CountSegmentPainter, EachStyleHasItsFillAndTextColours) {
    const QColor white(Qt::white), red(215, 0, 21);
    const QColor green(27, 122, 61), darkGreen(31, 131, 65);
    // The neutral fill is the text colour at 14 % over the window, opaque.
    const QColor lightGrey(205, 205, 205), darkGrey(68, 68, 68);
    const ColourCase cases[]{
        {Style::neutral, false, false, lightGrey, kLightText},
        {Style::neutral, true, false, lightGrey, kLightText},
        {Style::neutral, false, true, darkGrey, kDarkText},
        {Style::neutral, true, true, darkGrey, kDarkText},
        {Style::alarm, false, false, red, white},
        {Style::alarm, false, true, red, white},
        {Style::alarm, true, false, white, red},
        {Style::alarm, true, true, white, red},
        {Style::win, false, false, green, white},
        {Style::win, false, true, darkGreen, white},
        {Style::win, true, false, white, green},
        {Style::win, true, true, white, green},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "style " << int(c.style) << (c.quiet ? " quiet" : " vivid") << (c.dark ? " dark" : " light"));
        const ScopedPalette scheme(c.dark);
        for (qreal ratio : {1.0, 2.0}) {
            const QImage pill = CountSegmentPainter::pillImage({{u"8"_s, c.style}}, c.quiet, ratio);
            const auto at = [&](qreal x, qreal y) { return QPoint(int(x * ratio), int(y * ratio)); };
            EXPECT_TRUE(near(pill.pixelColor(at(3, 8)), c.fill)) << "fill at ratio " << ratio;
            EXPECT_TRUE(near(inkIn(pill, QRect(at(5, 3), at(15, 13)), c.fill), c.text)) << "text at ratio " << ratio;
        }
        const QImage tray = CountSegmentPainter::trayImage({{u"8"_s, c.style}}, c.quiet, 32);
        EXPECT_TRUE(near(tray.pixelColor(1, 16), c.fill)) << "tray fill";
        EXPECT_TRUE(near(inkIn(tray, QRect(8, 4, 16, 24), c.fill), c.text)) << "tray text";
    }
}

TEST(CountSegmentPainter, ADividerIsBlackOnAQuietColourAndTheTextColourElsewhere) {
    struct Case {
        std::vector<Segment> segments;
        bool quiet;
        bool dark;
        QColor divider;  // over the second segment's fill
    };
    const Case cases[]{
        {{alarm("5"), neutral("0")}, false, false, QColor(164, 164, 164)},
        {{alarm("5"), alarm("5")}, false, true, QColor(220, 48, 65)},
        {{neutral("0"), alarm("5")}, true, false, QColor(204, 204, 204)},
        {{neutral("0"), win("5")}, true, true, QColor(204, 204, 204)},
        {{alarm("5"), neutral("0")}, true, true, QColor(102, 102, 102)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << ::testing::PrintToString(c.segments) << (c.quiet ? " quiet" : " vivid")
                                          << (c.dark ? " dark" : " light"));
        const ScopedPalette scheme(c.dark);
        // The divider covers the two device pixels from the first segment's
        // width on: the one after that edge's pixel is always inside.
        const QImage pill = CountSegmentPainter::pillImage(c.segments, c.quiet, 2);
        const int edge = int(2 * CountSegmentPainter::segmentWidths(c.segments).front());
        EXPECT_TRUE(near(pill.pixelColor(edge + 1, 16), c.divider));
        EXPECT_FALSE(near(pill.pixelColor(edge + 3, 16), c.divider)) << "one logical pixel wide";

        // The tray stacks them: the divider is the second row's top line.
        const QImage tray = CountSegmentPainter::trayImage(c.segments, c.quiet, 22);
        EXPECT_TRUE(near(tray.pixelColor(3, 11), c.divider));
        EXPECT_FALSE(near(tray.pixelColor(3, 12), c.divider));
    }
}

TEST(CountSegmentPainter, OutsideThePillsRoundEndsAndTheTraySquaresCornersIsTransparent) {
    const QImage pill = CountSegmentPainter::pillImage({alarm("12"), win("3")}, false, 2);
    const QImage tray = CountSegmentPainter::trayImage({alarm("12"), win("3")}, false, 24, 2);
    EXPECT_EQ(tray.size(), QSize(48, 48));
    EXPECT_EQ(tray.devicePixelRatio(), 2);
    for (const QImage& image : {pill, tray}) {
        const int right = image.width() - 1, bottom = image.height() - 1;
        for (QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
            EXPECT_EQ(image.pixelColor(corner).alpha(), 0) << corner.x() << "," << corner.y();
        EXPECT_EQ(image.pixelColor(4, image.height() / 2).alpha(), 255) << "inside near the left end";
        EXPECT_EQ(image.pixelColor(right - 4, image.height() / 2).alpha(), 255) << "inside near the right end";
    }
    EXPECT_EQ(tray.pixelColor(24, 1).alpha(), 255) << "the square's top edge is straight";
}

TEST(CountSegmentPainter, TheTrayPictureStacksTheSegmentsAsRowsWithTheirDigitsInside) {
    const ScopedPalette scheme(false);
    const QImage tray = CountSegmentPainter::trayImage({alarm("5"), neutral("0"), win("1000")}, false, 48);
    const QColor red(215, 0, 21), grey(205, 205, 205), green(27, 122, 61);
    const int rows[][2]{{0, 16}, {16, 32}, {32, 48}};
    const QColor fills[]{red, grey, green}, texts[]{Qt::white, kLightText, Qt::white};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(tray.pixelColor(2, (rows[i][0] + rows[i][1]) / 2), fills[i]));
        const QRect row(8, rows[i][0] + 2, 32, rows[i][1] - rows[i][0] - 3);
        EXPECT_TRUE(near(inkIn(tray, row, fills[i]), texts[i])) << "digits in the row";
    }
}

TEST(CountSegmentPainter, ATraySquareShowsTheMostUrgentCountsThatFitWithDigitsNinePixelsTall) {
    struct Case {
        std::vector<Segment> segments;
        int side;
        std::vector<Segment> shown;
    };
    const Case cases[]{
        {{neutral("4"), alarm("5"), win("2")}, 16, {alarm("5")}},
        {{neutral("4"), alarm("5"), win("2")}, 22, {neutral("4"), alarm("5")}},
        {{neutral("4"), alarm("5"), win("2")}, 32, {neutral("4"), alarm("5")}},
        {{neutral("4"), alarm("5"), win("2")}, 48, {neutral("4"), alarm("5"), win("2")}},
        {{win("3"), neutral("1")}, 16, {neutral("1")}},
        {{neutral("2"), neutral("7")}, 16, {neutral("2")}},
        {{win("3")}, 16, {win("3")}},
        {{}, 16, {}},
        // A zero gives its place to a count that is not.
        {{neutral("0"), neutral("5")}, 16, {neutral("5")}},
        {{neutral("0"), neutral("5"), win("2")}, 22, {neutral("5"), win("2")}},
        {{neutral("0"), win("2")}, 16, {win("2")}},
        {{win("0"), neutral("0")}, 16, {neutral("0")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << ::testing::PrintToString(c.segments) << " at " << c.side);
        EXPECT_EQ(CountSegmentPainter::traySegments(c.segments, c.side), c.shown);
    }
}

// Whatever the tray's background, dark or light, each row of the picture is
// opaque, and its digits stand out from its fill by WCAG's 4.5:1 and are at
// least 9 logical pixels tall.
TEST(CountSegmentPainter, TheTrayPictureReadsTheSameOverADarkAndALightTray) {
    const QColor trays[]{QColor(0, 0, 0), QColor(255, 255, 255)};
    const auto onTray = [](const QImage& picture, const QColor& tray) {
        QImage image(picture.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(tray);
        QPainter painter(&image);
        painter.drawImage(QPoint(0, 0), picture);
        return image;
    };
    for (bool dark : {false, true}) {
        const ScopedPalette scheme(dark);
        for (bool quiet : {false, true})
            for (int side : {16, 22, 24, 32, 48})
                for (qreal ratio : {1.0, 2.0}) {
                    const std::vector<Segment> segments{alarm("12"), neutral("40"), win("88")};
                    SCOPED_TRACE(::testing::Message() << (dark ? "dark" : "light") << (quiet ? " quiet " : " vivid ")
                                                      << side << " at " << ratio);
                    QImage picture = CountSegmentPainter::trayImage(segments, quiet, side, ratio);
                    picture.setDevicePixelRatio(1);
                    const QImage overDark = onTray(picture, trays[0]), overLight = onTray(picture, trays[1]);
                    const int pixels = picture.width();
                    const int rows = int(CountSegmentPainter::traySegments(segments, side).size());
                    for (int row = 0; row < rows; ++row) {
                        const int top = row * pixels / rows, bottom = (row + 1) * pixels / rows;
                        const QColor fill = picture.pixelColor(0, (top + bottom) / 2);
                        const QColor ink =
                            inkIn(picture, QRect(0, top + int(ratio), pixels, bottom - top - int(ratio)), fill);
                        EXPECT_GE(tavlin::rows::contrastRatio(ink, fill), 4.5) << "row " << row;
                        // Clear of the rounded corners.
                        const int first = row == 0 ? pixels / 4 + 1 : top;
                        const int last = row == rows - 1 ? pixels - 2 - pixels / 4 : bottom - 1;
                        for (int y = first; y <= last; ++y)
                            for (int x = 0; x < pixels; ++x)
                                ASSERT_EQ(overDark.pixel(x, y), overLight.pixel(x, y))
                                    << "row " << row << " not opaque at " << x << "," << y;
                        // The pixels the digits touch, below the divider.
                        int inkTop = bottom, inkBottom = top - 1;
                        for (int y = top + int(ratio); y < bottom; ++y)
                            for (int x = 0; x < pixels; ++x)
                                if (tavlin::rows::contrastRatio(picture.pixelColor(x, y), fill) >= 1.3)
                                    inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
                        EXPECT_GE(inkBottom - inkTop + 1, 9 * ratio) << "digits of row " << row;
                    }
                }
    }
}

// Trays shrink a picture to sizes between those it was drawn for: swaybar
// takes the nearest and never grows it, Qt's XEmbed item the smallest at
// least as large. At every tray size from 16 to 48, at 1× and 2×, whichever
// picture a tray takes, the overdue digits stay 9 logical pixels tall.
TEST(CountSegmentPainter, ATrayDrawingASizeBetweenItsPicturesKeepsTheDigitsNinePixelsTall) {
    const ScopedPalette scheme(false);
    for (qreal ratio : {1.0, 2.0}) {
        const QIcon icon = CountSegmentPainter::trayIcon({alarm("5"), neutral("38"), win("2")}, false, ratio);
        const QList<QSize> sizes = icon.availableSizes();
        for (int side = 16; side <= 48; ++side) {
            const int pixels = qRound(side * ratio);
            // The pictures each kind of tray may take: the nearest (either of
            // two as near), the smallest at least as large (else the largest).
            int nearest = INT_MAX, larger = INT_MAX, largest = 0;
            for (const QSize& size : sizes) {
                nearest = std::min(nearest, std::abs(size.width() - pixels));
                if (size.width() >= pixels) larger = std::min(larger, size.width());
                largest = std::max(largest, size.width());
            }
            std::set<int> taken{larger == INT_MAX ? largest : larger};
            for (const QSize& size : sizes)
                if (std::abs(size.width() - pixels) == nearest) taken.insert(size.width());
            for (int width : taken) {
                SCOPED_TRACE(::testing::Message()
                             << "a tray of " << side << " at " << ratio << "× drawing the " << width << " px picture");
                QImage drawn(QSize(pixels, pixels), QImage::Format_ARGB32_Premultiplied);
                drawn.fill(Qt::white);
                QPainter painter(&drawn);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                const int shown = std::min(width, pixels);  // never grown
                painter.drawPixmap(QRect(0, 0, shown, shown), icon.pixmap(QSize(width, width), 1.0));
                painter.end();
                const std::optional<tavlin::testing::OverdueRow> row = tavlin::testing::overdueRow(drawn);
                ASSERT_TRUE(row);
                EXPECT_GE(row->digitHeight, 9 * ratio);
            }
        }
    }
}

}  // namespace
