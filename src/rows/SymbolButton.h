#pragma once

#include "rows/Look.h"
#include "rows/Symbol.h"

#include <QAbstractButton>

namespace tavlin::rows {

// A symbol that is a button, as a plain button is drawn: no frame and no
// fill, the symbol in one tone of the palette (3:1 on the window), dimmed while pressed. As
// large as the text style's font, centred in whatever height it is given.
// Tab reaches it and it shows the focus ring then; a click leaves the
// keyboard in the fields beside it.
class SymbolButton : public QAbstractButton {
    Q_OBJECT

public:
    SymbolButton(Symbol symbol, TextStyle size, Tone tone, QWidget* parent = nullptr);

    Symbol symbol() const { return symbol_; }
    Tone tone() const { return tone_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Symbol symbol_;
    int side_;
    Tone tone_;
};

}  // namespace tavlin::rows
