#include "rows/Contrast.h"
#include "rows/EditReminderRow.h"
#include "rows/FocusRing.h"
#include "rows/ListSuggestions.h"
#include "rows/LocationPreviewCard.h"
#include "rows/Look.h"
#include "rows/MenuStyle.h"
#include "rows/ParseChips.h"
#include "rows/PlainField.h"
#include "rows/ReminderRow.h"
#include "rows/RowMenu.h"
#include "rows/SectionHeader.h"
#include "rows/Symbol.h"
#include "support/ImageContrast.h"

#include <gtest/gtest.h>
#include <QActionGroup>
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace tavlin::rows;

TEST(Look, TextStylesAreRelativeToTheDesktopFontAndNeverSmallerThanEightPoints) {
    QFont points(u"DejaVu Sans"_s);
    points.setPointSizeF(12);
    QFont pixels(u"DejaVu Sans"_s);
    pixels.setPixelSize(16);
    // Qt's default size: the caption would be 6 pt, 8 px.
    QFont small(u"DejaVu Sans"_s);
    small.setPointSizeF(9);
    QFont smallPixels(u"DejaVu Sans"_s);
    smallPixels.setPixelSize(12);
    struct Case {
        TextStyle style;
        double pointSize;
        int pixelSize;
        double smallPointSize;
        int smallPixelSize;  // 8 pt is 10.67 px at 96 dots an inch
    };
    for (const Case& c : {Case{TextStyle::body, 12, 16, 9, 12}, Case{TextStyle::callout, 11, 15, 8, 11},
                          Case{TextStyle::caption, 9, 13, 8, 11}, Case{TextStyle::largeTitle, 24, 32, 18, 24}}) {
        EXPECT_EQ(font(points, c.style).pointSizeF(), c.pointSize) << int(c.style);
        EXPECT_EQ(font(pixels, c.style).pixelSize(), c.pixelSize) << int(c.style);
        EXPECT_EQ(font(small, c.style).pointSizeF(), c.smallPointSize) << int(c.style);
        EXPECT_EQ(font(smallPixels, c.style).pixelSize(), c.smallPixelSize) << int(c.style);
    }
    EXPECT_EQ(font(pixels, TextStyle::caption, QFont::DemiBold).weight(), QFont::DemiBold);
}

TEST(Look, TheTonesComeFromThePalette) {
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(0, 100, 200));
    EXPECT_EQ(color(palette, Tone::primary), QColor(Qt::white));
    // Over black the secondary shade is readable as it is: the text at half.
    EXPECT_EQ(color(palette, Tone::secondary).rgb(), QColor(128, 128, 128).rgb());
    EXPECT_EQ(color(palette, Tone::secondary).alpha(), 255);
    EXPECT_EQ(color(palette, Tone::quaternary).rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(color(palette, Tone::quaternary).alphaF(), 0.1, 0.01);
    EXPECT_EQ(color(palette, Tone::accent), QColor(0, 100, 200));
    palette.setColor(QPalette::Window, Qt::white);
    const QColor lightRed = color(palette, Tone::red);
    palette.setColor(QPalette::Window, QColor(30, 30, 30));
    EXPECT_TRUE(isDark(palette));
    EXPECT_NE(color(palette, Tone::red), lightRed);
}

namespace {

// The looks a desktop may give: Tavlin's light and dark ones, and a theme's
// palette (light or dark, as KDE's and GNOME's are) with the desktop's
// accent as its highlight, each as Tavlin takes it (its highlight made
// readable).
std::vector<std::pair<std::string, QPalette>> looks() {
    static const std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_s));
    const QPalette standard = fusion->standardPalette();
    std::vector<std::pair<std::string, QPalette>> looks{{"light", lightPalette(standard)},
                                                        {"dark", darkPalette(standard)}};
    struct Theme {
        const char* name;
        QColor window, text, base;
    };
    const Theme themes[]{
        {"a light theme", QColor(0xef, 0xf0, 0xf1), QColor(0x23, 0x26, 0x27), QColor(0xfc, 0xfc, 0xfc)},
        {"a dark theme", QColor(0x31, 0x36, 0x3b), QColor(0xef, 0xf0, 0xf1), QColor(0x23, 0x26, 0x29)},
        {"a black theme", QColor(0x1e, 0x1e, 0x1e), QColor(0xff, 0xff, 0xff), QColor(0x12, 0x12, 0x12)}};
    struct Accent {
        const char* name;
        QColor highlight, text;
    };
    const Accent accents[]{{"KDE's blue", QColor(0x3d, 0xae, 0xe9), QColor(0xfc, 0xfc, 0xfc)},
                           {"GNOME's blue", QColor(0x35, 0x84, 0xe4), Qt::white},
                           {"yellow", QColor(0xfd, 0xbc, 0x4b), Qt::white},
                           {"green", QColor(0x27, 0xae, 0x60), Qt::white},
                           {"orange", QColor(0xf6, 0x74, 0x00), Qt::white},
                           {"red", QColor(0xda, 0x44, 0x53), Qt::white},
                           {"purple", QColor(0x9b, 0x59, 0xb6), Qt::white},
                           {"graphite", QColor(0x8e, 0x8e, 0x93), Qt::white},
                           {"pale blue, dark text", QColor(0xa0, 0xd0, 0xff), QColor(0x23, 0x26, 0x27)},
                           {"navy, dark text", QColor(0x1d, 0x3b, 0x74), Qt::black}};
    for (const Theme& theme : themes)
        for (const Accent& accent : accents) {
            QPalette palette = standard;
            for (const auto& [role, colour] : {std::pair{QPalette::Window, theme.window},
                                               {QPalette::WindowText, theme.text},
                                               {QPalette::Base, theme.base},
                                               {QPalette::Text, theme.text},
                                               {QPalette::Button, theme.window},
                                               {QPalette::ButtonText, theme.text},
                                               {QPalette::Highlight, accent.highlight},
                                               {QPalette::HighlightedText, accent.text}})
                palette.setColor(role, colour);
            looks.emplace_back(std::string(theme.name) + " with " + accent.name, withReadableHighlight(palette));
        }
    return looks;
}

// What a suggested list lies on, as a palette whose window is it: the panel,
// or the edit row's tint `under`, and on that the selection's tint or the
// pointer's shade.
QPalette suggestionRow(const QPalette& palette, double under, bool isSelected) {
    const QPalette row = tinted(palette, under);
    QColor hover = color(row, Tone::primary);
    hover.setAlphaF(0.06f);
    return isSelected ? tinted(row, kSelectionOpacity) : onFill(row, hover);
}

// `symbol` drawn in `colour` on `ground` at 1×, `side` pixels, its box
// `offset` off the pixel grid; measured as a viewer reads its strokes.
double drawnContrast(Symbol symbol, int side, double offset, const QColor& colour, const QColor& ground) {
    QImage image(side + 4, side + 4, QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    paintSymbol(painter, symbol, QRectF(2 + offset, 2 + offset, side, side), colour);
    painter.end();
    return tavlin::testing::strokeContrast(image, image.rect(), ground);
}

// A widget that wears the focus ring.
class Ringed final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { paintRing(*this); }
};

// The colour of the focus ring as it is drawn on the window.
QColor drawnFocusRing(const QPalette& palette) {
    Ringed widget;
    widget.setPalette(palette);
    widget.resize(40, 24);
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(palette.color(QPalette::Window));
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image.pixelColor(0, 12);  // the ring is 2 px wide along the edge
}

// The colour of the ring that a selected row wears while the list has the
// keyboard, as it is drawn.
QColor drawnRowRing(const QPalette& palette) {
    const ReminderRowPainter painter(QApplication::font());
    QImage image(320, 48, QImage::Format_RGB32);
    image.fill(palette.color(QPalette::Window));
    QPainter canvas(&image);
    painter.paint(canvas, QRectF(image.rect()), {.text = {.title = u"Water the hall"_s}},
                  {.isSelected = true, .listHasFocus = true}, palette);
    canvas.end();
    return image.pixelColor(int(ReminderRowPainter::inset), 24);
}

}  // namespace

// Every text the views draw, against what it is drawn on, in Tavlin's light
// look and its dark one, and under a theme with any accent: WCAG AA, 4.5:1.
TEST(Look, EveryTextReadsOnItsBackgroundInTheLightAndTheDarkLook) {
    struct Pair {
        const char* text;
        std::function<QColor(const QPalette&)> foreground;
        std::function<QColor(const QPalette&)> background;
    };
    const auto tone = [](Tone tone) { return [tone](const QPalette& palette) { return color(palette, tone); }; };
    const auto text = [](Tone tone) { return [tone](const QPalette& palette) { return textColor(palette, tone); }; };
    const auto role = [](QPalette::ColorRole role) {
        return [role](const QPalette& palette) { return palette.color(role); };
    };
    const auto white = [](const QPalette&) { return QColor(Qt::white); };
    const auto swipe = [](Tone tone) {
        return [tone](const QPalette& palette) { return fillUnderWhite(palette, tone); };
    };
    // A selected row is painted with the window tinted by the accent.
    const auto selected = [](const QPalette& palette) { return accentTint(palette, kSelectionOpacity); };
    const auto onSelected = [](Tone tone) {
        return [tone](const QPalette& palette) {
            QPalette row = palette;
            row.setColor(QPalette::Window, accentTint(palette, kSelectionOpacity));
            return color(row, tone);
        };
    };
    // A plain field's placeholder, as the field is given it under a parent
    // of the palette.
    const auto placeholder = [](double tint) {
        return [tint](const QPalette& palette) {
            QWidget parent;
            parent.setPalette(palette);
            QLineEdit field(&parent);
            makePlainField(field, tint);
            return field.palette().color(QPalette::PlaceholderText);
        };
    };
    // A disabled button that still says something ("Finding…").
    const auto disabledButton = [](const QPalette& palette) {
        QWidget parent;
        parent.setPalette(palette);
        QPushButton button(&parent);
        setDisabledTone(button, Tone::secondary);
        return button.palette().color(QPalette::Disabled, QPalette::ButtonText);
    };
    const auto editRow = [](const QPalette& palette) { return accentTint(palette, kEditTintOpacity); };
    const Pair pairs[]{
        {"body text", role(QPalette::WindowText), role(QPalette::Window)},
        {"secondary text: captions, headers, the undo message", tone(Tone::secondary), role(QPalette::Window)},
        {"hints: the legend, \"Return saves · Esc cancels\", a list's key", tone(Tone::tertiary),
         role(QPalette::Window)},
        {"the footer's error", tone(Tone::red), role(QPalette::Window)},
        {"\"✓ N done today\"", tone(Tone::green), role(QPalette::Window)},
        {"priority marks", tone(Tone::orange), role(QPalette::Window)},
        {"the Undo link", text(Tone::accent), role(QPalette::Window)},
        {"a chip's text", [](const QPalette& palette) { return ParseChips::colours(palette).text; },
         [](const QPalette& palette) { return ParseChips::colours(palette).fill; }},
        {"settings' help text", tone(Tone::secondary), sectionFill},
        {"settings' errors", tone(Tone::red), sectionFill},
        {"the swipe's Edit", white, swipe(Tone::accent)},
        {"the swipe's Delete", white, swipe(Tone::red)},
        {"the search field's placeholder", placeholder(0), role(QPalette::Window)},
        {"an edited row's placeholder", placeholder(kEditTintOpacity), editRow},
        {"\"Return saves · Esc cancels\" on the edited row",
         [](const QPalette& palette) { return textColor(palette, Tone::tertiary, kEditTintOpacity); }, editRow},
        {"\"Finding…\" and \"Nothing to add\" on the disabled button", disabledButton,
         [](const QPalette& palette) { return palette.color(QPalette::Disabled, QPalette::Button); }},
        {"a selected row's summary", onSelected(Tone::secondary), selected},
        {"a selected done row's title", onSelected(Tone::secondary), selected},
        {"a selected row's priority mark", onSelected(Tone::orange), selected},
        {"the selection's accent text",
         [](const QPalette& palette) { return textColor(palette, Tone::accent, kSelectionOpacity); }, selected},
        {"a highlighted menu item, its shortcut too, and a drop-down's", role(QPalette::HighlightedText),
         role(QPalette::Highlight)},
        {"a highlighted menu item while its menu is inactive",
         [](const QPalette& palette) { return palette.color(QPalette::Inactive, QPalette::HighlightedText); },
         [](const QPalette& palette) { return palette.color(QPalette::Inactive, QPalette::Highlight); }},
        {"the hint of a selected create row",
         [](const QPalette& palette) { return textColor(palette, Tone::tertiary, kSelectionOpacity); }, selected},
    };
    // A list's name and key on a suggestion, on the panel or in an edited
    // row, selected or under the pointer.
    std::vector<Pair> suggestions;
    for (const double under : {0.0, kEditTintOpacity})
        for (const bool isSelected : {true, false}) {
            const auto on = [under, isSelected](const QPalette& p) { return suggestionRow(p, under, isSelected); };
            const auto window = [on](const QPalette& palette) { return on(palette).color(QPalette::Window); };
            suggestions.push_back(
                {"a suggestion's name", [on](const QPalette& p) { return color(on(p), Tone::primary); }, window});
            suggestions.push_back(
                {"a suggestion's \"#key\"", [on](const QPalette& p) { return color(on(p), Tone::tertiary); }, window});
        }
    for (const auto& [look, palette] : looks())
        for (const std::vector<Pair>& table : {std::vector<Pair>(std::begin(pairs), std::end(pairs)), suggestions})
            for (const Pair& pair : table) {
                const QColor background = pair.background(palette);
                const double ratio = contrastRatio(over(pair.foreground(palette), background), background);
                EXPECT_GE(ratio, kTextContrast) << pair.text << " in " << look;
            }
}

// What shows that a control or a symbol is there, against what it is drawn
// on, in every look: 3:1. Each symbol is also drawn as the views draw it, at
// 1×, as large as the text it stands beside, on the pixel grid and half a
// pixel off it, and measured on screen: an antialiased stroke narrower than
// a pixel shows less than its colour.
TEST(Look, EveryControlAndSymbolStandsOutInEveryLook) {
    struct Pair {
        std::string what;
        std::function<QColor(const QPalette&)> foreground;
        std::function<QColor(const QPalette&)> background;
        std::vector<Symbol> drawn{};  // the symbols drawn in the foreground
        int inset = 0;                // how far inside the text's square they are drawn
        // Only in Tavlin's own looks, whose every role is set (the themes
        // here set a few over the light standard's bevel).
        bool ownLooks = false;
    };
    const auto window = [](const QPalette& palette) { return palette.color(QPalette::Window); };
    const auto tint = [](double opacity) {
        return [opacity](const QPalette& palette) { return accentTint(palette, opacity); };
    };
    std::vector<Symbol> everySymbol;
    for (int symbol = 0; symbol <= int(Symbol::trash); ++symbol) everySymbol.push_back(Symbol(symbol));
    std::vector<Pair> pairs{
        {"an unticked checkbox on the window", controlRing, window},
        {"an unticked checkbox on a settings section", controlRing, sectionFill},
        {"an empty completion circle on a selected row",
         [](const QPalette& palette) { return controlRing(tinted(palette, kSelectionOpacity)); },
         tint(kSelectionOpacity)},
        {"the focus ring of a control on the window", drawnFocusRing, window},
        {"the ring of the selected row while the list has the keyboard, on its tint", drawnRowRing,
         tint(kSelectionOpacity)},
        {"the ring of the selected row while the list has the keyboard, on the window", drawnRowRing, window},
        // A control with the keyboard differs from itself without it: its
        // ring from whatever it covers then.
    };
    // Under a style that sinks a control in a bevel too, over its shadow and
    // midlight.
    for (const bool overBevel : {false, true}) {
        const std::string style = overBevel ? " in a bevel" : "";
        const auto ring = [overBevel](const QPalette& palette) { return focusRingColor(palette, overBevel); };
        const auto role = [](QPalette::ColorRole role) {
            return [role](const QPalette& palette) { return palette.color(role); };
        };
        pairs.push_back({"a settings control's focus ring over its edge" + style,
                         [overBevel](const QPalette& palette) { return focusEdgeColor(palette, overBevel); },
                         controlRing});
        pairs.push_back({"a settings control's focus ring over the window" + style, ring, window});
        pairs.push_back({"a settings control's focus ring over a section" + style, ring, sectionFill});
        pairs.push_back({"a settings control's focus ring over a button's fill" + style, ring, role(QPalette::Button)});
        pairs.push_back({"a settings control's focus ring over a field's fill" + style, ring, role(QPalette::Base)});
        if (overBevel)
            for (const QPalette::ColorRole bevel : {QPalette::Shadow, QPalette::Midlight, QPalette::Light})
                pairs.push_back(
                    {"a settings control's focus ring over a bevel's shade", ring, role(bevel), {}, 0, true});
    }
    // A suggested list's symbol, on the panel or in an edited row, selected
    // or under the pointer.
    for (const double under : {0.0, kEditTintOpacity})
        for (const bool isSelected : {true, false})
            pairs.push_back({std::string("a list's symbol on a ") + (isSelected ? "selected" : "pointed-at") +
                                 " suggestion" + (under > 0 ? " in an edited row" : ""),
                             [under, isSelected](const QPalette& palette) {
                                 return symbolColor(suggestionRow(palette, under, isSelected), Tone::accent);
                             },
                             [under, isSelected](const QPalette& palette) {
                                 return suggestionRow(palette, under, isSelected).color(QPalette::Window);
                             },
                             {Symbol::listBullet}});
    // A chip draws its symbol a pixel inside the text's square.
    pairs.push_back(
        {"a chip's symbol",
         [](const QPalette& palette) { return ParseChips::colours(palette).text; },
         [](const QPalette& palette) { return ParseChips::colours(palette).fill; },
         {Symbol::calendar, Symbol::repeat, Symbol::location, Symbol::exclamationCircle, Symbol::listBullet},
         1});
    const struct {
        const char* name;
        double opacity;
    } grounds[]{{"the window", 0}, {"an edited row", kEditTintOpacity}, {"a selected row", kSelectionOpacity}};
    for (const auto& ground : grounds)
        for (const Tone tone :
             {Tone::primary, Tone::secondary, Tone::tertiary, Tone::accent, Tone::red, Tone::green, Tone::orange})
            pairs.push_back({std::string("a symbol in tone ") + std::to_string(int(tone)) + " on " + ground.name,
                             [tone, opacity = ground.opacity](const QPalette& palette) {
                                 return symbolColor(palette, tone, opacity);
                             },
                             tint(ground.opacity), everySymbol});
    // As large as the text beside them, in a desktop font of 9 to 12 pt.
    std::set<int> sides;
    for (const double points : {9, 10, 11, 12})
        for (const TextStyle style : {TextStyle::body, TextStyle::callout, TextStyle::caption}) {
            QFont desktop(u"DejaVu Sans"_s);
            desktop.setPointSizeF(points);
            sides.insert(symbolSide(font(desktop, style)));
        }
    for (const auto& [look, palette] : looks())
        for (const Pair& pair : pairs) {
            if (pair.ownLooks && look != "light" && look != "dark") continue;
            const QColor background = pair.background(palette);
            const QColor foreground = over(pair.foreground(palette), background);
            EXPECT_GE(contrastRatio(foreground, background), kControlContrast) << pair.what << " in " << look;
            for (const Symbol symbol : pair.drawn)
                for (const int text : sides)
                    for (const double offset : {0.0, 0.5}) {
                        const int side = text - 2 * pair.inset;
                        EXPECT_GE(drawnContrast(symbol, side, offset, foreground, background), kControlContrast)
                            << pair.what << " in " << look << ": symbol " << int(symbol) << ", " << side << " px, "
                            << offset << " off the grid, drawn in " << foreground.name().toStdString() << " on "
                            << background.name().toStdString();
                    }
        }
}

// What a menu draws beside an item's text stands out 3:1 on screen, on the
// item's highlight and on the menu, in every look: the arrow of the row
// menu's "Reschedule", the check of the chosen radius, and in Tavlin's menus
// the check of a checked item and the mark of a group's chosen one. And a
// menu's edge shows against its fill and the panel around it.
TEST(Look, WhatAMenuDrawsBesideItsItemsStandsOutInEveryLook) {
    struct Mark {
        const char* what;
        std::function<QMenu&(const QPalette&)> menu;  // shown, no item highlighted
        int item;
        bool trailing;  // the mark at the item's trailing end, else its leading one
    };
    std::unique_ptr<QMenu> rowMenu;
    std::unique_ptr<LocationPreviewCard> card;
    std::unique_ptr<QMenu> checks;
    const auto checksMenu = [&](const QPalette& palette) -> QMenu& {
        checks = std::make_unique<QMenu>();
        styleMenu(*checks);
        checks->setPalette(palette);
        for (const bool checked : {false, true}) {
            QAction* item = checks->addAction(checked ? u"Checked"_s : u"Not checked"_s);
            item->setCheckable(true);
            item->setChecked(checked);
        }
        auto* group = new QActionGroup(checks.get());
        for (const bool chosen : {false, true}) {
            QAction* item = checks->addAction(chosen ? u"Chosen"_s : u"Not chosen"_s);
            item->setCheckable(true);
            item->setChecked(chosen);
            group->addAction(item);
        }
        return *checks;
    };
    const Mark marks[]{
        {"the arrow of the row menu's \"Reschedule\"",
         [&](const QPalette& palette) -> QMenu& {
             rowMenu.reset(buildMenu(menuEntries({.selectedCount = 1, .hasDueDate = true}, {}), nullptr));
             rowMenu->setPalette(palette);
             return *rowMenu;
         },
         2, true},
        {"the check of the chosen radius",
         [&](const QPalette& palette) -> QMenu& {
             card = std::make_unique<LocationPreviewCard>(LocationPreviewCard::Inputs{
                 .requestedName = u"gym"_s, .resolved = tavlin::store::ResolvedLocation{u"Gym"_s, 52.37, 4.9, 300}});
             card->setPalette(palette);
             return *card->radiusMenu();
         },
         2, false},
        {"the check of a checked item", checksMenu, 1, false},
        {"the mark of a group's chosen item", checksMenu, 3, false},
    };
    for (const auto& [look, palette] : looks())
        for (const Mark& mark : marks)
            for (const bool highlighted : {true, false}) {
                SCOPED_TRACE(std::string(mark.what) + (highlighted ? ", highlighted," : "") + " in " + look);
                QMenu& menu = mark.menu(palette);
                menu.popup(QPoint(0, 0));
                QCoreApplication::processEvents();
                QAction* action = menu.actions().at(mark.item);
                if (highlighted) menu.setActiveAction(action);
                // A menu opened for keys has its first item active.
                const QAction* active = menu.activeAction();
                const QImage image = menu.grab().toImage();
                menu.hide();
                const QRect item = menu.actionGeometry(action);
                const QColor under = image.pixelColor(item.left() + 3, item.center().y());
                const int side = item.height();
                const QRect at = mark.trailing ? QRect(item.right() - side, item.top() + 2, side - 2, side - 4)
                                               : QRect(item.left() + 2, item.top() + 2, side - 2, side - 4);
                EXPECT_GE(tavlin::testing::strokeContrast(image, at, under), kControlContrast)
                    << "on " << under.name().toStdString();
                // The edge, beside an item not highlighted, against the
                // menu's fill and against the panel.
                const QList<QAction*> actions = menu.actions();
                const auto plain = std::find_if(actions.begin(), actions.end(),
                                                [&](const QAction* a) { return !a->isSeparator() && a != active; });
                ASSERT_NE(plain, actions.end());
                const QRect first = menu.actionGeometry(*plain);
                const QColor edge = image.pixelColor(0, first.center().y());
                const QColor fill = image.pixelColor(first.left() + 3, first.center().y());
                EXPECT_GE(contrastRatio(edge, fill), kEdgeContrast)
                    << "the edge " << edge.name().toStdString() << " on the menu's " << fill.name().toStdString();
                EXPECT_GE(contrastRatio(edge, palette.color(QPalette::Window)), kEdgeContrast)
                    << "the edge " << edge.name().toStdString() << " on the panel";
            }
}

// Whatever accent the desktop gives, the highlight stays near it: darkened
// (lightened) a little under its own text, or kept with black or white text.
TEST(Look, AReadableHighlightStaysTheDesktopsAccent) {
    struct Case {
        QColor highlight, text;
        QColor expectedText;  // where the highlight is kept
        bool kept;
    };
    const Case cases[]{
        {QColor(0x30, 0x8c, 0xc6), Qt::white, Qt::white, false},                // Qt's blue: a shade darker
        {QColor(0x3d, 0xae, 0xe9), Qt::white, Qt::white, false},                // KDE's
        {QColor(0xfd, 0xbc, 0x4b), Qt::white, Qt::black, true},                 // yellow would turn brown
        {QColor(0x8e, 0x44, 0xad), Qt::white, Qt::white, true},                 // reads already
        {QColor(0xa0, 0xd0, 0xff), Qt::black, Qt::black, true},                 // reads already
        {QColor(0x30, 0x30, 0x40), QColor(0x50, 0x50, 0x50), Qt::white, true},  // grey on dark: white
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highlight.name().toStdString());
        QPalette palette;
        palette.setColor(QPalette::Highlight, c.highlight);
        palette.setColor(QPalette::HighlightedText, c.text);
        const QPalette readable = withReadableHighlight(palette);
        const QColor highlight = readable.color(QPalette::Highlight);
        EXPECT_GE(contrastRatio(readable.color(QPalette::HighlightedText), highlight), kTextContrast);
        EXPECT_NEAR(highlight.hslHue(), c.highlight.hslHue(), 2) << "the accent's hue";
        EXPECT_LE(std::abs(highlight.lightnessF() - c.highlight.lightnessF()), 0.25);
        EXPECT_EQ(highlight == c.highlight, c.kept);
        if (c.kept) EXPECT_EQ(readable.color(QPalette::HighlightedText), c.expectedText);
        else EXPECT_EQ(readable.color(QPalette::HighlightedText), c.text);
    }
}

TEST(Contrast, MeasuresAsWCAGDoesAndMovesAColourOnlyAsFarAsItMust) {
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    EXPECT_EQ(contrastRatio(Qt::red, Qt::red), 1);
    struct Case {
        QColor colour;
        QColor against;
    };
    for (const Case& c : {Case{QColor(255, 149, 0), Qt::white}, Case{QColor(0, 0, 255), QColor(30, 30, 30)},
                          Case{QColor(128, 128, 128), QColor(128, 128, 128)}, Case{QColor(0, 0, 0, 64), Qt::white}}) {
        const QColor moved = readableOn(c.colour, c.against);
        EXPECT_GE(contrastRatio(moved, c.against), kTextContrast) << c.colour.name().toStdString();
        EXPECT_LT(contrastRatio(moved, c.against), kTextContrast + 0.05) << "no farther than it must";
        if (c.colour.saturation() > 0) {
            EXPECT_NEAR(moved.hslHue(), c.colour.hslHue(), 2) << "the same hue";
        }
    }
    EXPECT_EQ(readableOn(Qt::black, Qt::white), QColor(Qt::black)) << "readable already";
}

TEST(Look, AToneFollowsItsParentsPalette) {
    QWidget parent;
    QLabel* label = new QLabel(u"Later"_s, &parent);
    setTone(*label, Tone::secondary);
    QPalette dark = parent.palette();
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    parent.setPalette(dark);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), color(dark, Tone::secondary));
    // Set again, it does not dim what it set itself.
    setTone(*label, Tone::secondary);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), color(dark, Tone::secondary));
}

TEST(SectionHeader, ATitleIsDrawnInCapitalsInTheCaptionStyle) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const SectionHeader header(u"Straße heute"_s, 16);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(header.text(), u"STRASSE HEUTE"_s);
    EXPECT_EQ(header.title(), u"Straße heute"_s);
    EXPECT_EQ(header.contentsMargins(), QMargins(16, 8, 16, 4));
    EXPECT_EQ(header.font().weight(), QFont::DemiBold);
    EXPECT_EQ(header.font(), font(TextStyle::caption, QFont::DemiBold));
    EXPECT_EQ(SectionHeader(u"Today"_s, 0).contentsMargins(), QMargins(0, 8, 0, 4));
}

// In a thin font at 1× (Lato and Noto Sans, whose stems are narrower than a
// pixel, so that no pixel of them shows the text's whole colour), a create
// chip's text and a suggested list's "#key", selected or not, under the
// panel's field or in an edited row, still reach 4.5:1 on screen against
// what they are drawn on, in every look.
TEST(Look, SmallTextInAThinFontReadsOnScreen) {
    const QFont saved = QApplication::font();
    int measured = 0;
    for (const QFont& thin : {QFont(u"Lato"_s, 10), QFont(u"Noto Sans"_s, 9), QFont(u"Noto Sans"_s, 10)})
        for (const auto& [look, palette] : looks()) {
            if (!QFontDatabase::families().contains(thin.family())) continue;
            ++measured;
            QApplication::setFont(thin);
            SCOPED_TRACE(::testing::Message()
                         << thin.family().toStdString() << " " << thin.pointSize() << " pt, " << look);
            QWidget window;
            window.setPalette(palette);
            window.setAutoFillBackground(true);
            auto* layout = new QVBoxLayout(&window);
            auto* chips = new ParseChips(&window);
            chips->setChips({{Symbol::calendar, u"Tomorrow 09:00"_s}, {Symbol::listBullet, u"Work"_s}},
                            ParseChips::Said::quietly);
            layout->addWidget(chips, 0, Qt::AlignLeft);
            auto* edited = new EditReminderRow(&window);
            edited->setListSuggestions({u"Work"_s, u"Home"_s}, 0);
            ASSERT_TRUE(edited->suggestions());
            layout->addWidget(edited);
            auto* suggestions = new ListSuggestions(false, &window);
            suggestions->setNames({u"Work"_s, u"Home"_s});
            suggestions->setSelectedIndex(0);
            layout->addWidget(suggestions);
            layout->addStretch();
            window.resize(360, 600);
            window.show();
            QCoreApplication::processEvents();
            const QImage image = window.grab().toImage();
            const ParseChips::Colours chip = ParseChips::colours(palette);
            EXPECT_GE(tavlin::testing::mostContrast(image, chips->geometry().adjusted(2, 2, -2, -2), chip.fill),
                      kTextContrast)
                << "a create chip's text";
            for (const auto& [where, shown] :
                 {std::pair{"floating", suggestions}, std::pair{"in an edited row", edited->suggestions()}})
                for (const int index : {0, 1}) {
                    const QRect row(shown->rowsView()->mapTo(&window, shown->rowRect(index).topLeft()),
                                    shown->rowRect(index).size());
                    const QColor fill = image.pixelColor(row.left() + 3, row.center().y());
                    const QRect key(row.right() - 60, row.top(), 52, row.height());
                    EXPECT_GE(tavlin::testing::mostContrast(image, key, fill), kTextContrast)
                        << "the \"#key\" of a " << (index == 0 ? "selected" : "plain") << " suggestion " << where;
                }
        }
    QApplication::setFont(saved);
    if (measured == 0) GTEST_SKIP() << "no thin font is installed (fonts-lato, fonts-noto-core)";
}
