#pragma once

#include <QCheckBox>

namespace tavlin::preferences {

// A setting's switch: the style's checkbox, its box ringed in the palette's
// control ring, so that a switch that is off is seen on a section's fill in
// the light and the dark look alike (the style's own rim barely differs
// from it). While it has the keyboard the box wears the focus ring, which
// differs from the box without it 3:1.
class Toggle : public QCheckBox {
public:
    explicit Toggle(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tavlin::preferences
