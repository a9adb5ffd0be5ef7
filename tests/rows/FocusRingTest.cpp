// The focus ring: which controls Tab reaches, and that the ring shows only
// while the control has the keyboard, in the palette's selection colour.

#include "rows/FocusRing.h"
#include "rows/ReminderRow.h"
#include "rows/SymbolButton.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace tavlin::rows;

namespace {

// A selection colour that stands out from the window as it is: the ring
// keeps it.
const QColor ring(160, 0, 160);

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
