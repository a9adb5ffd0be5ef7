// The palette where no theme gives one: light, or dark while the desktop
// asks for it, switched as it changes; a theme's palette left alone but for
// its highlight, which its highlighted text reads on.

#include "app/DesktopPalette.h"

#include "rows/Contrast.h"
#include "rows/Look.h"
#include "rows/RowMenu.h"
#include "support/ImageContrast.h"
#include "support/MainLoop.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QStyle>

#include <cstdlib>
#include <memory>
#include <optional>

using tavlin::app::DesktopPalette;

namespace {

class DesktopPaletteTest : public ::testing::Test {
protected:
    void TearDown() override { QApplication::setPalette(saved); }

    QColor window() const { return QApplication::palette().color(QPalette::Window); }

    const QPalette saved = QApplication::palette();
    const QPalette standard = QApplication::style()->standardPalette();
    bool dark = false;
};

}  // namespace

TEST_F(DesktopPaletteTest, WithoutAThemeThePaletteFollowsTheDesktopsDarkPreference) {
    QApplication::setPalette(standard);
    dark = true;
    DesktopPalette palette([this] { return dark; });
    EXPECT_TRUE(palette.isManaged());
    EXPECT_EQ(window(), tavlin::rows::darkPalette(standard).color(QPalette::Window)) << "dark from the start";
    EXPECT_TRUE(tavlin::rows::isDark(QApplication::palette()));
    dark = false;
    palette.follow();
    EXPECT_EQ(window(), standard.color(QPalette::Window));
    dark = true;
    palette.follow();
    EXPECT_TRUE(tavlin::rows::isDark(QApplication::palette()));
}

TEST_F(DesktopPaletteTest, AThemesPaletteIsLeftAsItIs) {
    QPalette theme = standard;
    theme.setColor(QPalette::Window, QColor(250, 240, 230));
    QApplication::setPalette(theme);
    dark = true;
    DesktopPalette palette([this] { return dark; });
    palette.follow();
    EXPECT_FALSE(palette.isManaged());
    EXPECT_EQ(window(), QColor(250, 240, 230));
}

// Every item of a menu the user moves onto reads on its highlight, its
// shortcut too, on screen: in Tavlin's light and dark looks, and where a
// theme gives the palette with the desktop's accent as its highlight (KDE's
// blue under near-white text, a yellow, GNOME's blue).
TEST_F(DesktopPaletteTest, AHighlightedMenuItemReadsOnScreenWhateverTheAccent) {
    struct Look {
        const char* name;
        std::optional<QColor> accent;  // a theme's, with its highlighted text
        QColor text;
        bool dark = false;
    };
    const Look looks[]{{"light", {}, {}},
                       {"dark", {}, {}, true},
                       {"KDE's blue", QColor(0x3d, 0xae, 0xe9), QColor(0xfc, 0xfc, 0xfc)},
                       {"a yellow accent", QColor(0xfd, 0xbc, 0x4b), Qt::white},
                       {"GNOME's blue", QColor(0x35, 0x84, 0xe4), Qt::white}};
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        QPalette start = standard;
        if (look.accent) {
            start.setColor(QPalette::Window, QColor(0xef, 0xf0, 0xf1));
            start.setColor(QPalette::Highlight, *look.accent);
            start.setColor(QPalette::HighlightedText, look.text);
        }
        QApplication::setPalette(start);
        dark = look.dark;
        const DesktopPalette palette([this] { return dark; });
        // The row's menu: its lines with the list's keys beside them.
        const std::unique_ptr<QMenu> menu(
            tavlin::rows::buildMenu(tavlin::rows::menuEntries({.selectedCount = 1, .hasDueDate = true}, {}), nullptr));
        menu->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isEnabled()) continue;
            SCOPED_TRACE(action->text().toStdString());
            menu->setActiveAction(action);
            const QImage image = menu->grab().toImage();
            const QRect item = menu->actionGeometry(action);
            const QColor highlight = image.pixelColor(item.left() + 3, item.center().y());
            EXPECT_GE(tavlin::testing::mostContrast(image, item.adjusted(2, 2, -2, -2), highlight),
                      tavlin::rows::kTextContrast);
            if (action->text().contains(u'\t')) {
                // The shortcut, at the item's trailing end.
                const QRect shortcut(item.right() - item.width() / 3, item.top() + 2, item.width() / 3 - 2,
                                     item.height() - 4);
                EXPECT_GE(tavlin::testing::mostContrast(image, shortcut, highlight), tavlin::rows::kTextContrast)
                    << "its shortcut";
            }
        }
        menu->hide();
    }
}

// An accent changed in the desktop's settings while Tavlin runs is taken at
// once, its highlighted text made readable on it, whichever accent it was
// before and whichever it becomes; and a theme's change that keeps the
// palette Tavlin mended (Qt keeps a highlight set over the theme's new one)
// takes the theme's own again.
TEST_F(DesktopPaletteTest, AThemesAccentChangedWhileTavlinRunsIsFollowed) {
    struct Accent {
        const char* name;
        QColor highlight, text;
    };
    const Accent accents[]{{"KDE's blue", QColor(0x3d, 0xae, 0xe9), QColor(0xfc, 0xfc, 0xfc)},
                           {"a yellow accent", QColor(0xfd, 0xbc, 0x4b), Qt::white},
                           {"GNOME's blue", QColor(0x35, 0x84, 0xe4), Qt::white},
                           {"green", QColor(0x27, 0xae, 0x60), Qt::white},
                           {"KDE's blue again", QColor(0x3d, 0xae, 0xe9), QColor(0xfc, 0xfc, 0xfc)}};
    QPalette theme = standard;
    theme.setColor(QPalette::Window, QColor(0xef, 0xf0, 0xf1));
    const auto take = [&](const Accent& accent) {
        theme.setColor(QPalette::Highlight, accent.highlight);
        theme.setColor(QPalette::HighlightedText, accent.text);
        QApplication::setPalette(theme);
    };
    // In the accent's hue (or as it is, under black or white text), and read on.
    const auto follows = [](const QColor& accent) {
        const QPalette now = QApplication::palette();
        const QColor highlight = now.color(QPalette::Highlight);
        // Eight bits a channel turn a hue by a degree or two.
        return std::abs(highlight.hslHue() - accent.hslHue()) <= 2 &&
               tavlin::rows::contrastRatio(now.color(QPalette::HighlightedText), highlight) >=
                   tavlin::rows::kTextContrast;
    };
    take(accents[0]);
    const DesktopPalette palette([this] { return dark; });
    ASSERT_FALSE(palette.isManaged());
    EXPECT_TRUE(follows(accents[0].highlight));
    for (const Accent& accent : accents) {
        SCOPED_TRACE(accent.name);
        take(accent);
        EXPECT_TRUE(runMainLoopUntil([&] { return follows(accent.highlight); }))
            << QApplication::palette().color(QPalette::Highlight).name().toStdString();
        EXPECT_EQ(window(), QColor(0xef, 0xf0, 0xf1)) << "the theme's other colours stay";
    }

    // The theme changes its accent under the highlight mended last, which
    // Qt keeps: here, with no platform theme, the style's palette is the
    // theme's, and its highlight the new accent.
    take(accents[0]);
    ASSERT_TRUE(runMainLoopUntil([&] { return follows(accents[0].highlight); }));
    QEvent themeChange(QEvent::ThemeChange);
    QWidget window;
    QCoreApplication::sendEvent(&window, &themeChange);
    EXPECT_TRUE(runMainLoopUntil([&] { return follows(standard.color(QPalette::Highlight)); }))
        << QApplication::palette().color(QPalette::Highlight).name().toStdString();
}
