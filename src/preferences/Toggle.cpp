#include "preferences/Toggle.h"

#include "rows/FocusRing.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace tavlin::preferences {

Toggle::Toggle(QWidget* parent) : QCheckBox(parent) {}

void Toggle::paintEvent(QPaintEvent* event) {
    QCheckBox::paintEvent(event);
    QStyleOptionButton option;
    initStyleOption(&option);
    QPainter painter(this);
    rows::paintControlEdge(painter, *this, style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this));
}

}  // namespace tavlin::preferences
