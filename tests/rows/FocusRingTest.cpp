// The focus ring: which controls Tab reaches, and that the ring shows only
// while the control has the keyboard, in the palette's selection colour.

#include "rows/Contrast.h"
#include "rows/FocusRing.h"
#include "rows/Look.h"
#include "rows/ReminderRow.h"
#include "rows/SymbolButton.h"
#include "support/DesktopLooks.h"
#include "support/ImageContrast.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using namespace tavlin::rows;

namespace {

// A selection colour that stands out from the window, and from a control's
// edge and fill, as it is: the ring keeps it.
const QColor ring(90, 0, 90);

int ringPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == ring;
    return count;
}

QPalette ringPalette() {
    QPalette palette;
    palette.setColor(QPalette::Highlight, ring);
    return palette;
}

}  // namespace

TEST(FocusRing, TabReachesTheButtonsAndTheRingShowsWhileTheyHaveTheKeyboard) {
    QWidget window;
    window.setPalette(ringPalette());
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    auto* push = new QPushButton(u"Undo"_s, &window);
    auto* tool = new QToolButton(&window);
    tool->setText(u"Gear"_s);
    showFocusRing(*push);
    showFocusRing(*tool);
    auto* symbol = new SymbolButton(Symbol::plusCircle, TextStyle::body, Tone::accent, &window);
    for (QWidget* widget : std::initializer_list<QWidget*>{field, push, tool, symbol}) layout->addWidget(widget);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    field->setFocus();
    for (QWidget* button : std::initializer_list<QWidget*>{push, tool, symbol}) {
        SCOPED_TRACE(button->metaObject()->className());
        EXPECT_EQ(button->focusPolicy(), Qt::TabFocus) << "a click leaves the keyboard in the field";
        EXPECT_EQ(ringPixels(button->grab().toImage()), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), button);
        EXPECT_GT(ringPixels(button->grab().toImage()), 20);
    }
}

// The selected row wears the ring while the list has the keyboard.
TEST(FocusRing, ASelectedRowShowsThatTheListHasTheKeyboard) {
    const ReminderRowPainter painter(QApplication::font());
    const tavlin::platform::Calendar calendar = tavlin::platform::Calendar::current();
    tavlin::platform::Reminder reminder;
    reminder.title = u"Renew the car insurance"_s;
    const ReminderRowPresentation presentation =
        reminderRowPresentation(reminder, false,
                                {.now = tavlin::platform::Date::fromSecondsSince1970(0),
                                 .calendar = &calendar,
                                 .listTitle = [](const QString&) { return std::optional<QString>(); }});
    const auto paint = [&](ReminderRowState state) {
        QImage image(320, 48, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter on(&image);
        painter.paint(on, QRectF(0, 0, 320, 48), presentation, state, ringPalette());
        return ringPixels(image);
    };
    EXPECT_EQ(paint({.isSelected = true}), 0);
    EXPECT_EQ(paint({.listHasFocus = true}), 0) << "only on a selected row";
    EXPECT_GT(paint({.isSelected = true, .listHasFocus = true}), 100);
}

// Focus seen without telling hues apart: each kind of the panel's ringed
// controls (a symbol, a link, the gear) differs with the keyboard from
// itself without it by 3:1 over at least a 2 px ring's area, in the light
// and the dark look and KDE's Breeze colours, under each style Qt has here,
// at 1×, 1.5× and 2×.
TEST(FocusRing, AControlWithTheKeyboardDiffersFromItselfWithoutInEveryLook) {
    QWidget window;
    window.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    auto* link = new QPushButton(u"Undo"_s, &window);
    link->setFlat(true);
    auto* gear = new QToolButton(&window);
    gear->setAutoRaise(true);
    gear->setText(u"Gear"_s);
    showFocusRing(*link);
    showFocusRing(*gear);
    auto* symbol = new SymbolButton(Symbol::plusCircle, TextStyle::body, Tone::accent, &window);
    for (QWidget* widget : std::initializer_list<QWidget*>{field, link, gear, symbol}) layout->addWidget(widget);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const std::unique_ptr<QStyle>& style : tavlin::testing::everyStyle())
        for (const auto& [look, palette] : tavlin::testing::desktopPalettes()) {
            window.setStyle(style.get());
            for (QWidget* child : window.findChildren<QWidget*>()) child->setStyle(style.get());
            window.setPalette(palette);
            for (QWidget* control : std::initializer_list<QWidget*>{link, gear, symbol}) {
                const auto drawn = [&](double scale) {
                    QImage image(control->size() * scale, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(scale);
                    window.render(&image, QPoint(), QRegion(control->geometry()));
                    return image;
                };
                for (const double scale : {1.0, 1.5, 2.0}) {
                    SCOPED_TRACE(::testing::Message() << style->name().toStdString() << ", " << look << ", "
                                                      << control->metaObject()->className() << ", " << scale << "×");
                    field->setFocus(Qt::TabFocusReason);
                    const QImage without = drawn(scale);
                    control->setFocus(Qt::TabFocusReason);
                    ASSERT_TRUE(control->hasFocus());
                    EXPECT_GE(tavlin::testing::pixelsDiffering(drawn(scale), without, kControlContrast),
                              tavlin::testing::focusRingArea(control->size(), scale));
                }
            }
        }
}
