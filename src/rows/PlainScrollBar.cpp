#include "rows/PlainScrollBar.h"

#include "rows/Look.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace tavlin::rows {

namespace {

// Room between the thumb and the track's sides, so that the thumb reads as
// a shape of its own.
constexpr double kThumbInset = 2;

}  // namespace

PlainScrollBar::PlainScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

QRect PlainScrollBar::thumb() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

QRect PlainScrollBar::track() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
}

void PlainScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (minimum() == maximum()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    painter.fillRect(track(), colours.color(QPalette::Window));
    const bool vertical = orientation() == Qt::Vertical;
    const QRectF shape = QRectF(thumb()).adjusted(vertical ? kThumbInset : 0, vertical ? 0 : kThumbInset,
                                                  vertical ? -kThumbInset : 0, vertical ? 0 : -kThumbInset);
    const double radius = std::min(shape.width(), shape.height()) / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? controlRing(colours) : color(colours, Tone::quaternary));
    painter.drawRoundedRect(shape, radius, radius);
}

}  // namespace tavlin::rows
