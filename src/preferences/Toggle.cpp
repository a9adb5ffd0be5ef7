#include "preferences/Toggle.h"

#include "rows/Contrast.h"
#include "rows/Look.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace tavlin::preferences {

Toggle::Toggle(QWidget* parent) : QCheckBox(parent) {}

void Toggle::paintEvent(QPaintEvent* event) {
    QCheckBox::paintEvent(event);
    // A switch that cannot be used may stay faint.
    if (!isEnabled()) return;
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRectF box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    const QPalette& colours = palette();
    const bool keyboard =
        option.state.testFlag(QStyle::State_HasFocus) && option.state.testFlag(QStyle::State_KeyboardFocusChange);
    const QColor ring = keyboard ? rows::readableOn(rows::symbolColor(colours, rows::Tone::accent),
                                                    rows::sectionFill(colours), rows::kControlAim)
                                 : rows::controlRing(colours);
    QPainter painter(this);
    painter.setPen(QPen(ring, 1));
    painter.setBrush(Qt::NoBrush);
    // On the box's outermost pixels, where the style draws its rim.
    painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace tavlin::preferences
