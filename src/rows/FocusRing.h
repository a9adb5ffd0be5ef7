#pragma once

class QWidget;

// The ring that shows which control has the keyboard, painted in the
// palette's selection colour (made to stand out 3:1 from the window), as
// Qt's styles leave frameless buttons without one.
namespace tavlin::rows {

// Paints the ring just inside `widget`'s rectangle; nothing unless the
// widget has the focus. For a widget's own paint event, at its end.
void paintFocusRing(QWidget& widget);
// The same ring inside `surface`, for a widget whose focus shows on another
// (a list's viewport).
void paintRing(QWidget& surface);

// Makes `widget` (a button that Qt paints) reached by Tab alone, so that a
// click leaves the keyboard where it was, and paints the ring over it while
// it has the keyboard.
void showFocusRing(QWidget& widget);

}  // namespace tavlin::rows
