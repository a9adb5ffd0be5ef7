#include "rows/Look.h"

#include "rows/Contrast.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavlin::rows {

namespace {

// The platform's signal colours, for a light and a dark window.
struct SignalColor {
    QColor light;
    QColor dark;
};
const SignalColor red{QColor(255, 59, 48), QColor(255, 69, 58)};
const SignalColor green{QColor(52, 199, 89), QColor(48, 209, 88)};
const SignalColor orange{QColor(255, 149, 0), QColor(255, 159, 10)};

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

// Keeps a widget's text, or a plain field's placeholder, in one tone of
// its parent's palette.
class ToneKeeper final : public QObject {
public:
    enum class Part { text, placeholder, disabledText };

    ToneKeeper(QWidget& widget, Part part) : QObject(&widget), widget_(widget), part_(part) {
        setObjectName(name(part));
        widget.installEventFilter(this);
    }

    // The widget's keeper of `part`, made on first use.
    static ToneKeeper& of(QWidget& widget, Part part) {
        // A keeper has no meta-object of its own: it is found by its name.
        QObject* found = widget.findChild<QObject*>(name(part), Qt::FindDirectChildrenOnly);
        return found ? *static_cast<ToneKeeper*>(found) : *new ToneKeeper(widget, part);
    }

    void setTone(Tone tone, double tint) {
        tone_ = tone;
        tint_ = tint;
        apply();
    }

    void apply() {
        // The parent's palette, not the widget's own: the widget's roles are
        // the ones set here.
        const QWidget* parent = widget_.parentWidget();
        const QPalette source = parent ? parent->palette() : QApplication::palette();
        const QColor text = textColor(source, tone_, tint_);
        QPalette palette;
        if (part_ == Part::disabledText) {
            for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(QPalette::Disabled, role, text);
            widget_.setPalette(palette);
            return;
        }
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            if (part_ == Part::placeholder) {
                // A plain field has no background of its own.
                palette.setColor(group, QPalette::Base, Qt::transparent);
                palette.setColor(group, QPalette::PlaceholderText, text);
                continue;
            }
            for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(group, role, text);
        }
        widget_.setPalette(palette);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) apply();
        return false;
    }

private:
    static QString name(Part part) {
        switch (part) {
        case Part::text: return QStringLiteral("tavlinToneKeeper");
        case Part::placeholder: return QStringLiteral("tavlinPlaceholderKeeper");
        case Part::disabledText: return QStringLiteral("tavlinDisabledKeeper");
        }
        return {};
    }

    QWidget& widget_;
    Part part_;
    Tone tone_ = Tone::primary;
    double tint_ = 0;
};

}  // namespace

double smallestReadablePointSize() {
    // Where no theme names a smallest font Qt gives the font database's
    // default for it, which may be larger than the general font: no smallest.
    const double smallest = QFontInfo(QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont)).pointSizeF();
    const double general = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).pointSizeF();
    return std::max(kLeastPointSize, smallest < general ? smallest : 0);
}

QFont readable(QFont font) {
    const double least = smallestReadablePointSize();
    if (font.pixelSize() > 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dotsPerInch = screen ? screen->logicalDotsPerInchY() : 96;
        const int leastPixels = int(std::ceil(least * dotsPerInch / 72 - 1e-6));
        if (font.pixelSize() < leastPixels) font.setPixelSize(leastPixels);
    } else if (font.pointSizeF() < least) {
        font.setPointSizeF(least);
    }
    return font;
}

QFont font(const QFont& base, TextStyle style, QFont::Weight weight) {
    QFont result = base;
    result.setWeight(weight);
    const auto resize = [&](auto change) {
        if (base.pixelSize() > 0) result.setPixelSize(std::max(1, int(std::lround(change(double(base.pixelSize()))))));
        else result.setPointSizeF(std::max(1.0, change(base.pointSizeF())));
    };
    switch (style) {
    case TextStyle::body: break;
    case TextStyle::callout: resize([](double size) { return size - 1; }); break;
    case TextStyle::caption: resize([](double size) { return size - 3; }); break;
    case TextStyle::largeTitle: resize([](double size) { return size * 2; }); break;
    }
    return readable(result);
}

QFont font(TextStyle style, QFont::Weight weight) { return font(QApplication::font(), style, weight); }

bool isDark(const QPalette& palette) { return palette.color(QPalette::Window).lightnessF() < 0.5; }

QPalette withReadableHighlight(QPalette palette) {
    // How far the highlight's lightness may move before it stops being the
    // desktop's accent.
    constexpr double farthest = 0.25;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor highlight = palette.color(group, QPalette::Highlight).toRgb();
        const QColor text = over(palette.color(group, QPalette::HighlightedText), highlight);
        if (contrastRatio(text, highlight) >= kTextAim) continue;
        if (const QColor moved = readableOn(highlight, text, kTextAim);
            std::abs(moved.lightnessF() - highlight.lightnessF()) <= farthest) {
            palette.setColor(group, QPalette::Highlight, moved);
            continue;
        }
        const bool black = contrastRatio(Qt::black, highlight) >= contrastRatio(Qt::white, highlight);
        palette.setColor(group, QPalette::HighlightedText, black ? Qt::black : Qt::white);
    }
    return palette;
}

QPalette lightPalette(QPalette standard) { return withReadableHighlight(std::move(standard)); }

QPalette darkPalette(QPalette palette) {
    const QColor window(0x32, 0x32, 0x32), base(0x1e, 0x1e, 0x1e), text(0xf2, 0xf2, 0xf2);
    const QColor dimmed(0x8c, 0x8c, 0x8c);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, dimmed);
    palette.setColor(QPalette::Highlight, QColor(0x0a, 0x84, 0xff));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x41, 0x9c, 0xff));
    palette.setColor(QPalette::LinkVisited, QColor(0xbf, 0x5a, 0xf2));
    palette.setColor(QPalette::Light, QColor(0x48, 0x48, 0x48));
    palette.setColor(QPalette::Midlight, QColor(0x3e, 0x3e, 0x3e));
    palette.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
    palette.setColor(QPalette::Dark, QColor(0x1a, 0x1a, 0x1a));
    palette.setColor(QPalette::Shadow, Qt::black);
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return withReadableHighlight(palette);
}

QFont tabularDigits(const QFont& base) {
    const QFontMetricsF metrics(base);
    const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
    bool even = true;
    for (char digit = '1'; digit <= '9'; ++digit) even = even && metrics.horizontalAdvance(QLatin1Char(digit)) == zero;
    if (even) return base;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (base.pixelSize() > 0) fixed.setPixelSize(base.pixelSize());
    else fixed.setPointSizeF(base.pointSizeF());
    fixed.setWeight(base.weight());
    return fixed;
}

QColor color(const QPalette& palette, Tone tone) {
    const QColor text = palette.color(QPalette::WindowText);
    const QColor window = palette.color(QPalette::Window);
    // Tones that carry text are opaque and read on the window, and on the
    // settings' sections.
    const auto readable = [&](const QColor& colour) {
        return readableOn(readableOn(colour, window, kTextAim), sectionFill(palette), kTextAim);
    };
    const auto signal = [&](const SignalColor& color) { return readable(isDark(palette) ? color.dark : color.light); };
    switch (tone) {
    case Tone::primary: return text;
    case Tone::secondary: return readable(withAlpha(text, 0.5));
    case Tone::tertiary: return readable(withAlpha(text, 0.25));
    case Tone::quaternary: return withAlpha(text, 0.1);
    case Tone::accent: return palette.color(QPalette::Highlight);
    case Tone::red: return signal(red);
    case Tone::green: return signal(green);
    case Tone::orange: return signal(orange);
    }
    return text;
}

QColor textColor(const QPalette& palette, Tone tone) { return textColor(palette, tone, 0); }

QColor textColor(const QPalette& palette, Tone tone, double tint) {
    return readableOn(color(palette, tone), accentTint(palette, tint), kTextAim);
}

QColor accentTint(const QPalette& palette, double opacity) {
    return over(withAlpha(color(palette, Tone::accent), opacity), palette.color(QPalette::Window));
}

QPalette onFill(QPalette palette, const QColor& fill) {
    palette.setColor(QPalette::Window, over(fill, palette.color(QPalette::Window)));
    return palette;
}

QPalette tinted(const QPalette& palette, double opacity) {
    return onFill(palette, withAlpha(color(palette, Tone::accent), opacity));
}

QColor symbolColor(const QPalette& palette, Tone tone, double tint) {
    return readableOn(color(palette, tone), accentTint(palette, tint), kSymbolAim);
}

QColor controlRing(const QPalette& palette) {
    const QColor faint = withAlpha(color(palette, Tone::secondary), 0.6);
    return readableOn(readableOn(faint, palette.color(QPalette::Window), kControlAim), sectionFill(palette),
                      kControlAim);
}

QColor focusRingColor(const QPalette& palette, bool overBevel) {
    // What the ring covers while the control has no focus: what it stands
    // on, and its fill, which a style shades lighter or darker inside its
    // edge (a gradient); or, in a sunken bevel, flat, the bevel's shadow,
    // midlight and light just inside the edge (at 2× its lines are a device
    // pixel each, and the ring covers more of them).
    std::vector<QColor> beneath{palette.color(QPalette::Window), sectionFill(palette)};
    for (const QPalette::ColorRole fill : {QPalette::Button, QPalette::Base}) {
        beneath.push_back(palette.color(fill));
        if (!overBevel) {
            beneath.push_back(palette.color(fill).lighter(180));
            beneath.push_back(palette.color(fill).darker(150));
        }
    }
    if (overBevel)
        for (const QPalette::ColorRole bevel : {QPalette::Shadow, QPalette::Midlight, QPalette::Light})
            beneath.push_back(palette.color(bevel));
    const auto least = [&](const QColor& colour) {
        double ratio = 21;
        for (const QColor& under : beneath) ratio = std::min(ratio, contrastRatio(colour, under));
        return ratio;
    };
    const bool lighten = isDark(palette);
    const QColor accent = palette.color(QPalette::Highlight).toHsl();
    // The accent's hue, its lightness moved away from all of them in steps of
    // eight bits until it stands out from each.
    for (int step = 0; step <= 255; ++step) {
        const double lightness = std::clamp(accent.lightnessF() + (lighten ? step : -step) / 255.0, 0.0, 1.0);
        const QColor found =
            QColor::fromRgb(QColor::fromHslF(accent.hslHueF(), accent.hslSaturationF(), float(lightness)).rgb());
        if (least(found) >= kControlAim) return found;
    }
    // Where no shade of it does (a theme's odd fills), the most there is.
    return lighten ? QColor(Qt::white) : QColor(Qt::black);
}

QColor focusEdgeColor(const QPalette& palette, bool overBevel) {
    const QColor ring = focusRingColor(palette, overBevel), edge = controlRing(palette);
    if (contrastRatio(ring, edge) >= kControlAim) return ring;
    // The control ring is mid-way: black or white, whichever stands out
    // more from it and, at a fractional scale where its pixel is shared,
    // from it half over the style's rim (a bevel's dark or light side).
    const auto least = [&](const QColor& colour) {
        double ratio = contrastRatio(colour, edge);
        for (const QPalette::ColorRole rim : {QPalette::Dark, QPalette::Light})
            ratio = std::min(ratio, contrastRatio(colour, over(withAlpha(edge, 0.5), palette.color(rim))));
        return ratio;
    };
    return least(Qt::black) >= least(Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

QColor sectionFill(const QPalette& palette) {
    return isDark(palette) ? palette.color(QPalette::Window).lighter(128) : palette.color(QPalette::Base);
}

QColor fillUnderWhite(const QPalette& palette, Tone tone) {
    return readableOn(color(palette, tone), Qt::white, kTextAim);
}

void setTextColor(QWidget& widget, QPalette::ColorRole role, const QColor& color) {
    // Only `role` is set, so only it is fixed: the widget resolves the other
    // roles, and the disabled colour, from its parent.
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, role, color);
    widget.setPalette(palette);
}

void setTone(QWidget& widget, Tone tone, double tint) {
    ToneKeeper::of(widget, ToneKeeper::Part::text).setTone(tone, tint);
}

void setPlaceholderTone(QWidget& field, Tone tone, double tint) {
    ToneKeeper::of(field, ToneKeeper::Part::placeholder).setTone(tone, tint);
}

void setDisabledTone(QWidget& widget, Tone tone) {
    ToneKeeper::of(widget, ToneKeeper::Part::disabledText).setTone(tone, 0);
}

}  // namespace tavlin::rows
