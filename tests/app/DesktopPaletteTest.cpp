// The palette where no theme gives one: light, or dark while the desktop
// asks for it, switched as it changes; a theme's palette left alone.

#include "app/DesktopPalette.h"

#include "rows/Look.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QStyle>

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
