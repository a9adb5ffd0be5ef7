// The thumb of a plain column (the panel's list, the settings' pages) is
// found on its track.

#include "rows/Contrast.h"
#include "rows/Look.h"
#include "rows/PlainScrollArea.h"
#include "rows/PlainScrollBar.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QStyle>
#include <QStyleFactory>

#include <memory>
#include <string>

using namespace Qt::StringLiterals;
using namespace tavlin::rows;

// The thumb stands out 3:1 from its track, at the top of a long column and
// in its middle, in the light and the dark look, under each style, at 1×,
// 1.5× and 2×.
TEST(PlainScrollBar, TheThumbIsSeenOnItsTrackInEveryLook) {
    static const std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_s));
    static const std::unique_ptr<QStyle> windows(QStyleFactory::create(u"Windows"_s));
    const QPalette standard = fusion->standardPalette();
    QScrollArea area;
    makePlainScrollArea(area);
    auto* content = new QWidget;
    content->setMinimumHeight(2000);
    setPlainContent(area, content);
    area.resize(300, 400);
    area.show();
    auto* bar = dynamic_cast<PlainScrollBar*>(area.verticalScrollBar());
    ASSERT_NE(bar, nullptr);
    for (QStyle* style : {fusion.get(), windows.get()})
        for (const auto& [look, palette] :
             {std::pair{"light", lightPalette(standard)}, std::pair{"dark", darkPalette(standard)}})
            for (const int value : {0, 800})
                for (const double scale : {1.0, 1.5, 2.0}) {
                    SCOPED_TRACE(::testing::Message() << style->name().toStdString() << ", " << look << ", at " << value
                                                      << ", " << scale << "×");
                    area.setStyle(style);
                    bar->setStyle(style);
                    area.setPalette(palette);
                    bar->setValue(value);
                    QCoreApplication::processEvents();
                    QImage image(bar->size() * scale, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(scale);
                    image.fill(Qt::transparent);
                    bar->render(&image);
                    const QRect thumb = bar->thumb(), track = bar->track();
                    ASSERT_GT(thumb.height(), 8);
                    // The track beside the thumb's end that is further from
                    // the track's.
                    const int free = thumb.top() - track.top() > track.bottom() - thumb.bottom()
                                         ? (track.top() + thumb.top()) / 2
                                         : (thumb.bottom() + track.bottom()) / 2;
                    const auto at = [&](int x, int y) { return image.pixelColor(QPoint(x, y) * scale); };
                    const QColor thumbColour = at(thumb.center().x(), thumb.center().y());
                    const QColor trackColour = at(track.center().x(), free);
                    EXPECT_GE(contrastRatio(thumbColour, trackColour), kControlContrast)
                        << thumbColour.name().toStdString() << " on " << trackColour.name().toStdString();
                }
}
