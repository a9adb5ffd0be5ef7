#pragma once

#include <QScrollBar>

namespace tavlin::rows {

// A scroll bar whose thumb is found on its track: the track in the window's
// colour, the thumb in the control ring's, 3:1 against it in the light and
// the dark look (the styles' own thumbs barely differ from their track in
// the dark). The style's arrows stay as it draws them.
class PlainScrollBar : public QScrollBar {
public:
    explicit PlainScrollBar(QWidget* parent = nullptr);

    // The thumb, and the track without it, in the bar's coordinates.
    QRect thumb() const;
    QRect track() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tavlin::rows
