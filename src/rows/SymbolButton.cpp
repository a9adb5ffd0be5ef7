#include "rows/SymbolButton.h"

#include "rows/FocusRing.h"

#include <QPainter>

namespace tavlin::rows {

namespace {

constexpr double pressedOpacity = 0.5;
// Room around the symbol for the focus ring, which over the symbol's own
// strokes would hardly show.
constexpr int ringRoom = 3;

}  // namespace

SymbolButton::SymbolButton(Symbol symbol, TextStyle size, Tone tone, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), side_(symbolSide(rows::font(size))), tone_(tone) {
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SymbolButton::sizeHint() const { return {side_ + 2 * ringRoom, side_ + 2 * ringRoom}; }

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (isDown()) painter.setOpacity(pressedOpacity);
    const QRectF box((width() - side_) / 2.0, (height() - side_) / 2.0, side_, side_);
    paintSymbol(painter, symbol_, box, symbolColor(palette(), tone_));
    painter.end();
    paintFocusRing(*this);
}

}  // namespace tavlin::rows
