#include "rows/PanelBackground.h"

#include "rows/Contrast.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

using tavlin::rows::PanelBackground;

namespace {

// The window shape made the other way: a (4r + 1)-square picture of the
// rounded rectangle whose middle row and column are stretched to the size,
// the corners kept as drawn.
bool stretchedMaskCovers(int r, QSize size, QPoint pixel) {
    const int side = 4 * r + 1;
    static QImage picture;
    static int pictureRadius = -1;
    if (pictureRadius != r) {
        picture = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, side, side), r, r);
        painter.fillPath(path, Qt::black);
        pictureRadius = r;
    }
    const auto source = [&](int at, int length) {
        if (at < 2 * r) return at;
        if (at >= length - 2 * r) return at - (length - side);
        return 2 * r;
    };
    return qAlpha(picture.pixel(source(pixel.x(), size.width()), source(pixel.y(), size.height()))) != 0;
}

}  // namespace

TEST(PanelBackground, WithoutARadiusTheWindowKeepsItsRectangle) {
    for (const double radius : {0.0, -4.0}) EXPECT_TRUE(PanelBackground::mask(QSize(440, 120), radius).isEmpty());
}

TEST(PanelBackground, TheShapeIsTheStretchedCornerPictureAtAnySize) {
    struct Case {
        int radius;
        QSize size;
    };
    for (const Case& c : {Case{10, {41, 41}}, Case{16, {440, 120}}, Case{20, {520, 301}}, Case{20, {81, 400}}}) {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.size.width() << "×" << c.size.height());
        const QRegion mask = PanelBackground::mask(c.size, c.radius);
        int differences = 0;
        for (int y = 0; y < c.size.height(); ++y)
            for (int x = 0; x < c.size.width(); ++x)
                if (mask.contains(QPoint(x, y)) != stretchedMaskCovers(c.radius, c.size, {x, y})) ++differences;
        EXPECT_EQ(differences, 0);
        EXPECT_FALSE(mask.contains(QPoint(0, 0)));
        EXPECT_TRUE(mask.contains(QPoint(c.radius, 0)));
        EXPECT_TRUE(mask.contains(QPoint(c.size.width() / 2, c.size.height() / 2)));
    }
}

TEST(PanelBackground, PaintsTheWindowColourInsideRoundCorners) {
    PanelBackground background;
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
    background.setPalette(palette);
    background.resize(200, 100);
    for (const double radius : {16.0, 0.0}) {
        background.setCornerRadius(radius);
        QImage image(background.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        background.render(&image, {}, {}, QWidget::DrawChildren);
        EXPECT_EQ(image.pixelColor(100, 50), QColor(0x32, 0x32, 0x32));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), radius > 0 ? 0 : 255) << radius;
        EXPECT_EQ(qAlpha(image.pixel(199, 99)), radius > 0 ? 0 : 255) << radius;
    }
}

// In a translucent window the corners are smooth (partly covered pixels
// along the arc) and a hairline in the faint text colour runs along the
// edge; in an opaque one, cut to its mask, there is no outline.
TEST(PanelBackground, InATranslucentWindowTheEdgeIsSmoothAndOutlined) {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(239, 239, 239));
    palette.setColor(QPalette::WindowText, Qt::black);
    const QColor line = tavlin::rows::over(PanelBackground::outlineColor(palette), QColor(239, 239, 239));
    for (const bool translucent : {true, false}) {
        SCOPED_TRACE(translucent ? "translucent" : "opaque");
        QWidget window;
        if (translucent) window.setAttribute(Qt::WA_TranslucentBackground);
        window.setPalette(palette);
        window.resize(200, 100);
        auto* background = new PanelBackground(&window);
        background->setGeometry(window.rect());
        background->setCornerRadius(16);
        EXPECT_EQ(background->isOutlined(), translucent);
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        background->render(&image, {}, {}, QWidget::DrawChildren);
        const QColor edge = image.pixelColor(100, 0), inside = image.pixelColor(100, 1);
        EXPECT_EQ(inside, QColor(239, 239, 239));
        if (translucent) {
            EXPECT_NEAR(edge.red(), line.red(), 3) << edge.name().toStdString();
            EXPECT_EQ(image.pixelColor(0, 50).rgb(), image.pixelColor(100, 0).rgb()) << "all the way round";
        } else {
            EXPECT_EQ(edge, QColor(239, 239, 239));
        }
        int partly = 0;
        for (int x = 0; x < 16; ++x) {
            const int alpha = qAlpha(image.pixel(x, 4));
            if (alpha > 0 && alpha < 255) ++partly;
        }
        EXPECT_GT(partly, 0) << "the arc's pixels are partly covered";
        if (!translucent) continue;
        // The hairline is the outermost thing round the arc too: no partly
        // covered pixel outside it shows the window's colour as a light fringe.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() == 0 || pixel.alpha() == 255) continue;
                EXPECT_LE(pixel.red(), (line.red() + 239) / 2) << "at " << x << "," << y << ", alpha " << pixel.alpha();
            }
    }
}
