#include "rows/CountSegmentPainter.h"

#include "rows/Contrast.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRawFont>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <tuple>

using namespace Qt::StringLiterals;

namespace tavlin::rows {

namespace {

constexpr qreal kPillHeight = 16;
constexpr qreal kTextPadding = 13;
constexpr qreal kMinimumSegmentWidth = 20;
constexpr int kPillFontPixels = 11;

// The sizes a tray may ask for, each also at twice the pixels.
constexpr std::array kTraySides{16, 22, 24, 32, 48};
constexpr std::array kTrayRatios{1.0, 2.0};
// The count pictures designed for one size each. Trays that choose among
// them take the one nearest their size (swaybar, never growing it) or the
// smallest at least as large (Qt's XEmbed item), and shrink it to theirs:
// so each is drawn to read down to a pixel above the size before it. 21
// stands before 22, where two counts first fit, so that a tray of 20 or 21
// (a swaybar 24 or 25 high) shows one count large rather than two shrunk;
// and 23 before 24, whose two rows have no room for digits that would read
// shrunk.
// xfce4-panel takes the largest, whatever its size, and shrinks it. So the
// largest is one that reads shrunk to any size: the smallest tray's
// picture, 64 pixels wide, the most Qt sends a StatusNotifierItem host. No
// other is as large.
constexpr std::array kCountSides{16, 21, 22, 23, 24, 32, 48};
constexpr int kAnySizePixels = 64;

// The red of overdue counts and the green of done counts, and that green a
// shade lighter for a dark desktop. White digits on each, and each on white,
// have at least 4.5:1.
constexpr QColor kAlarmColor(215, 0, 21);
constexpr QColor kWinColor(27, 122, 61);
constexpr QColor kDarkWinColor(31, 131, 65);
// The share of the text colour in a neutral segment's fill.
constexpr qreal kNeutralShare = 0.14;

QColor withAlpha(QColor colour, qreal alpha) {
    colour.setAlphaF(colour.alphaF() * alpha);
    return colour;
}

// The green of done counts, a shade lighter on a dark desktop.
QColor dynamicWinColor(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? kDarkWinColor : kWinColor;
}

struct SegmentColours {
    QColor fill;
    QColor text;
    QColor divider;  // at the segment's leading edge, after another segment
};

// Every fill is opaque, so that the digits read the same over any tray: a
// tray may be dark or light whatever the desktop's palette says, and one
// that speaks the StatusNotifierItem protocol does not tell its colours.
SegmentColours coloursOf(SegmentStyle style, bool quiet, const QPalette& palette) {
    const QColor label = palette.color(QPalette::WindowText);
    const QColor white(Qt::white);
    // A quiet coloured segment is white, so its divider is darkened, not tinted.
    const QColor divider = quiet && style != SegmentStyle::neutral ? withAlpha(Qt::black, 0.2) : withAlpha(label, 0.2);
    const auto vivid = [&](const QColor& fill) { return SegmentColours{readableOn(fill, white), white, divider}; };
    const auto onWhite = [&](const QColor& text) { return SegmentColours{white, readableOn(text, white), divider}; };
    switch (style) {
    case SegmentStyle::alarm: return quiet ? onWhite(kAlarmColor) : vivid(kAlarmColor);
    case SegmentStyle::win: return quiet ? onWhite(kWinColor) : vivid(dynamicWinColor(palette));
    case SegmentStyle::neutral: break;
    }
    const QColor fill = over(withAlpha(label, kNeutralShare), palette.color(QPalette::Window));
    return {fill, readableOn(label, fill), divider};
}

// The segments' font: the application's, demibold, at a size in pixels (the
// same on every screen).
QFont segmentFont(int pixelSize) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::DemiBold);
    return font;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Digits as tabular figures, which Qt cannot ask a font for: each digit is
// centred in a cell as wide as the font's widest digit, so that counts with
// as many digits are as wide. Each size is measured once and its digits are
// drawn as glyphs: shaping the text of every picture would cost more than
// the rest of it. Main thread only.
class Figures {
public:
    // The application font's demibold digits at `pixelSize`.
    static const Figures& at(int pixelSize) {
        static QFont applicationFont;
        static std::map<int, std::unique_ptr<const Figures>> measured;
        if (const QFont font = QGuiApplication::font(); !(font == applicationFont)) {
            applicationFont = font;
            measured.clear();
        }
        std::unique_ptr<const Figures>& figures = measured[pixelSize];
        if (!figures) figures.reset(new Figures(segmentFont(pixelSize)));
        return *figures;
    }

    const QFontMetricsF& metrics() const { return metrics_; }
    // The ink of every digit, from the origin on the baseline.
    const QRectF& ink() const { return ink_; }

    qreal width(const QString& text) const {
        qreal width = 0;
        for (QChar c : text) width += isDigit(c) ? cell_ : metrics_.horizontalAdvance(c);
        return width;
    }

    // Draws `text` from `x` on the baseline `baseline`, in the painter's pen.
    void draw(QPainter& painter, const QString& text, qreal x, qreal baseline) const {
        QList<quint32> glyphs;
        QList<QPointF> positions;
        qreal offset = 0;
        for (QChar c : text) {
            if (!isDigit(c)) {
                painter.setFont(font_);
                painter.drawText(QPointF(x + offset, baseline), QString(c));
                offset += metrics_.horizontalAdvance(c);
                continue;
            }
            const int digit = c.unicode() - u'0';
            glyphs << glyphs_[digit];
            positions << QPointF(offset + (cell_ - advances_[digit]) / 2, 0);
            offset += cell_;
        }
        QGlyphRun run;
        run.setRawFont(raw_);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(x, baseline), run);
    }

private:
    explicit Figures(const QFont& font) : font_(font), metrics_(font), raw_(QRawFont::fromFont(font)) {
        const QList<quint32> glyphs = raw_.glyphIndexesForString(u"0123456789"_s);
        const QList<QPointF> advances = raw_.advancesForGlyphIndexes(glyphs);
        for (qsizetype digit = 0; digit < std::min<qsizetype>(glyphs.size(), 10); ++digit) {
            glyphs_[digit] = glyphs[digit];
            advances_[digit] = advances.value(digit).x();
            cell_ = std::max(cell_, advances_[digit]);
            ink_ |= raw_.boundingRect(glyphs[digit]);
        }
    }

    QFont font_;
    QFontMetricsF metrics_;
    QRawFont raw_;
    std::array<quint32, 10> glyphs_{};
    std::array<qreal, 10> advances_{};
    qreal cell_ = 0;
    QRectF ink_;
};

// A done count is marked by a check before its digits, so that it never
// reads as a count of things to do. Its width and the gap after it, as
// shares of the digits' height.
constexpr qreal kCheckWidth = 0.95;
constexpr qreal kCheckGap = 0.25;

// The width of a segment's digits, and of its check.
qreal contentWidth(const Figures& figures, const CountSegment& segment) {
    const qreal check = segment.style == SegmentStyle::win ? (kCheckWidth + kCheckGap) * figures.ink().height() : 0;
    return check + figures.width(segment.text);
}

// Draws a segment's check, if it has one, and digits from `x` on the
// baseline `baseline`, in `colour`.
void drawContent(QPainter& painter, const Figures& figures, const CountSegment& segment, qreal x, qreal baseline,
                 const QColor& colour) {
    painter.setPen(colour);
    if (segment.style == SegmentStyle::win) {
        const QRectF& ink = figures.ink();
        const qreal stroke = std::max(qreal(1), ink.height() / 6);
        const QRectF box = QRectF(x, baseline + ink.top(), kCheckWidth * ink.height(), ink.height())
                               .adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF{{box.left(), box.top() + box.height() * 0.55},
                                       {box.left() + box.width() * 0.36, box.top() + box.height() * 0.9},
                                       {box.right(), box.top() + box.height() * 0.1}});
        painter.restore();
        x += (kCheckWidth + kCheckGap) * ink.height();
    }
    figures.draw(painter, segment.text, x, baseline);
}

std::vector<qreal> widthsWith(const Figures& figures, const std::vector<CountSegment>& segments) {
    std::vector<qreal> widths;
    widths.reserve(segments.size());
    for (const CountSegment& segment : segments)
        widths.push_back(std::max(contentWidth(figures, segment) + kTextPadding, kMinimumSegmentWidth));
    return widths;
}

// Cuts `image` to a rounded rectangle over `width` logical pixels and its
// height, with smooth edges, which a clip path (cutting on whole pixels)
// would not give. The masks are kept: the tray asks for the same sizes at
// every change. Main thread only.
void cutToRoundedRect(QImage& image, qreal width, qreal radius) {
    using Key = std::tuple<int, int, qreal, qreal, qreal>;
    static std::map<Key, QImage> masks;
    const Key key{image.width(), image.height(), image.devicePixelRatio(), width, radius};
    auto found = masks.find(key);
    if (found == masks.end()) {
        if (masks.size() >= 64) masks.clear();
        QImage mask(image.size(), QImage::Format_ARGB32_Premultiplied);
        mask.setDevicePixelRatio(image.devicePixelRatio());
        mask.fill(Qt::transparent);
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(0, 0, width, image.deviceIndependentSize().height()), radius, radius);
        painter.end();
        found = masks.emplace(key, std::move(mask)).first;
    }
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(QPointF(0, 0), found->second);
}

// The least height of a tray's digits, in logical pixels, with at least a
// pixel clear above and below them; and how far digits may be narrowed
// to keep that height.
constexpr qreal kLeastDigitHeight = 9;
constexpr qreal kLeastSqueeze = 0.6;

// The segment's digits at a size that fits `room`, and how much narrower
// than themselves they are drawn.
struct Fitted {
    const Figures* figures;
    qreal squeeze = 1;
};

// The largest demibold size, in pixels, at which `segment` fits `room`: the
// height of its digits' ink, and its width narrowed by `squeeze`.
const Figures& largestFitting(const CountSegment& segment, QSizeF room, qreal squeeze) {
    // Sizes grow almost in proportion: guess from a large size, then step
    // down past rounding.
    const Figures& reference = Figures::at(100);
    const qreal scale = std::min(room.height() / reference.ink().height(),
                                 room.width() / std::max(squeeze * contentWidth(reference, segment), qreal(1)));
    for (int pixels = std::max(1, int(scale * 100) + 1); pixels > 1; --pixels) {
        const Figures& figures = Figures::at(pixels);
        if (squeeze * contentWidth(figures, segment) <= room.width() && figures.ink().height() <= room.height())
            return figures;
    }
    return Figures::at(1);
}

// As large as `room` allows; where that leaves the digits shorter than
// `leastHeight` device pixels, that tall and narrowed, down to kLeastSqueeze,
// and only where that is not enough shorter.
Fitted fitting(const CountSegment& segment, QSizeF room, qreal leastHeight) {
    const Figures& widest = largestFitting(segment, room, 1);
    if (widest.ink().height() >= std::min(leastHeight, room.height()) - 0.5) return {&widest};
    const Figures& narrowed =
        largestFitting(segment, QSizeF(room.width(), std::min(leastHeight, room.height())), kLeastSqueeze);
    return {&narrowed, std::min(qreal(1), room.width() / contentWidth(narrowed, segment))};
}

// Which counts a tray too small for all keeps: one that is not zero before
// a zero, then overdue, open and done counts in that order.
int urgency(const CountSegment& segment) {
    const int zero = segment.text == u"0"_s ? 3 : 0;
    switch (segment.style) {
    case SegmentStyle::alarm: return zero;
    case SegmentStyle::neutral: return zero + 1;
    case SegmentStyle::win: return zero + 2;
    }
    return zero + 1;
}

// Our own drawings for a theme without the named icon, in the palette's text
// colour, at every tray size.
QIcon drawnIcon(void (*draw)(QPainter&, qreal side)) {
    const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    QIcon icon;
    for (int side : kTraySides)
        for (qreal ratio : kTrayRatios) {
            QImage image(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(ink, side / 11.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            draw(painter, side);
            painter.end();
            icon.addPixmap(QPixmap::fromImage(image));
        }
    return icon;
}

void drawCheckCircle(QPainter& painter, qreal side) {
    const qreal inset = side / 11.0;
    painter.drawEllipse(QRectF(inset, inset, side - 2 * inset, side - 2 * inset));
    painter.drawPolyline(QPolygonF{{side * 0.30, side * 0.52}, {side * 0.44, side * 0.66}, {side * 0.70, side * 0.37}});
}

void drawWarningTriangle(QPainter& painter, qreal side) {
    const qreal inset = side / 11.0;
    painter.drawPolygon(
        QPolygonF{{side / 2, inset * 1.3}, {side - inset, side - inset * 1.5}, {inset, side - inset * 1.5}});
    painter.drawLine(QPointF(side / 2, side * 0.40), QPointF(side / 2, side * 0.60));
    painter.drawPoint(QPointF(side / 2, side * 0.74));
}

}  // namespace

QIcon CountSegmentPainter::connectIcon() {
    // A check mark: hosts recolour a theme's symbolic icon to match the panel.
    return QIcon::fromTheme(u"emblem-ok-symbolic"_s, drawnIcon(drawCheckCircle));
}

QIcon CountSegmentPainter::warningIcon() {
    return QIcon::fromTheme(u"dialog-warning-symbolic"_s, drawnIcon(drawWarningTriangle));
}

QIcon CountSegmentPainter::trayIcon(const std::vector<CountSegment>& segments, bool quiet, qreal devicePixelRatio) {
    QIcon icon;
    // Each picture under its size in pixels, which is all a tray is told.
    const auto add = [&](QImage image) {
        image.setDevicePixelRatio(1);
        icon.addPixmap(QPixmap::fromImage(image));
    };
    int before = 0;
    for (int side : kCountSides) {
        if (qRound(side * devicePixelRatio) < kAnySizePixels)
            add(trayImage(segments, quiet, side, devicePixelRatio, before ? before + 1 : side));
        before = side;
    }
    const int smallest = kCountSides.front();
    add(trayImage(segments, quiet, smallest, qreal(kAnySizePixels) / smallest));
    return icon;
}

std::vector<qreal> CountSegmentPainter::segmentWidths(const std::vector<CountSegment>& segments) {
    return widthsWith(Figures::at(kPillFontPixels), segments);
}

QImage CountSegmentPainter::pillImage(const std::vector<CountSegment>& segments, bool quiet, qreal devicePixelRatio) {
    const QPalette palette = QGuiApplication::palette();
    const Figures& figures = Figures::at(kPillFontPixels);
    const std::vector<qreal> widths = widthsWith(figures, segments);
    const qreal width = std::accumulate(widths.begin(), widths.end(), qreal(0));

    QImage image(int(std::ceil(width * devicePixelRatio)), int(std::ceil(kPillHeight * devicePixelRatio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    if (segments.empty()) return image;

    QPainter painter(&image);
    // Fills on whole pixels, so that neighbours neither overlap nor leave a seam.
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFontMetricsF& metrics = figures.metrics();
    const qreal baseline = (kPillHeight - metrics.height()) / 2 + metrics.ascent();
    qreal x = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const SegmentColours colours = coloursOf(segments[i].style, quiet, palette);
        painter.fillRect(QRectF(x, 0, widths[i], kPillHeight), colours.fill);
        if (i > 0) painter.fillRect(QRectF(x, 0, 1, kPillHeight), colours.divider);
        drawContent(painter, figures, segments[i], x + (widths[i] - contentWidth(figures, segments[i])) / 2, baseline,
                    colours.text);
        x += widths[i];
    }
    painter.end();
    cutToRoundedRect(image, width, kPillHeight / 2);
    return image;
}

std::vector<CountSegment> CountSegmentPainter::traySegments(const std::vector<CountSegment>& segments, int side) {
    const auto room = std::size_t(std::max(1, int(side / (kLeastDigitHeight + 2))));
    if (segments.size() <= room) return segments;
    std::vector<std::size_t> order(segments.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return urgency(segments[a]) < urgency(segments[b]); });
    order.resize(room);
    std::sort(order.begin(), order.end());
    std::vector<CountSegment> shown;
    for (std::size_t index : order) shown.push_back(segments[index]);
    return shown;
}

QImage CountSegmentPainter::trayImage(const std::vector<CountSegment>& allSegments, bool quiet, int side,
                                      qreal devicePixelRatio, int leastSide) {
    // Drawn in device pixels, so that the digits take every pixel size.
    const int pixels = qRound(side * devicePixelRatio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const int least = leastSide > 0 ? std::min(leastSide, side) : side;
    const std::vector<CountSegment> segments = traySegments(allSegments, least);
    if (!segments.empty()) {
        const QPalette palette = QGuiApplication::palette();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const int rows = int(segments.size());
        // How far in the rounded corners reach at `distance` from the top or
        // the bottom edge.
        const qreal radius = pixels / 4.0;
        const auto cornerInset = [radius](qreal distance) {
            return distance >= radius ? 0
                                      : radius - std::sqrt(radius * radius - (radius - distance) * (radius - distance));
        };
        const int divider = std::max(1, qRound(devicePixelRatio));
        // A picture that may be shrunk keeps a device pixel more, for what
        // the shrinking blurs.
        const qreal leastHeight =
            kLeastDigitHeight * devicePixelRatio * side / least + (least < side ? devicePixelRatio : 0);
        for (int i = 0; i < rows; ++i) {
            // Rows on whole pixels, so that each fill meets the next.
            const int top = i * pixels / rows, bottom = (i + 1) * pixels / rows;
            const SegmentColours colours = coloursOf(segments[i].style, quiet, palette);
            painter.fillRect(QRect(0, top, pixels, bottom - top), colours.fill);
            if (i > 0) painter.fillRect(QRect(0, top, pixels, divider), colours.divider);

            // The digits keep clear of the row's edges and, in the first and
            // last row, of the rounded corners; a row as low as the least
            // digits keeps a pixel above and below them.
            const qreal height = bottom - top;
            const qreal margin = std::max(devicePixelRatio, std::min(height / 8, (height - leastHeight) / 2));
            const bool outer = i == 0 || i == rows - 1;
            const qreal inset = std::max({qreal(1), pixels / 16.0, outer ? cornerInset(margin) : 0});
            const Fitted fitted = fitting(segments[i], QSizeF(pixels - 2 * inset, height - 2 * margin), leastHeight);
            const Figures& figures = *fitted.figures;
            const QRectF& ink = figures.ink();
            const qreal width = contentWidth(figures, segments[i]);
            painter.save();
            painter.translate(pixels / 2.0, 0);
            painter.scale(fitted.squeeze, 1);
            drawContent(painter, figures, segments[i], -width / 2, top + (height - ink.height()) / 2 - ink.top(),
                        colours.text);
            painter.restore();
        }
        painter.end();
        cutToRoundedRect(image, pixels, radius);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

}  // namespace tavlin::rows
