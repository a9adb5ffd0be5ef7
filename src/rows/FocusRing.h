#pragma once

class QPainter;
class QRectF;
class QWidget;

// The ring that shows which control has the keyboard, painted in the focus
// ring's colour (the accent, made to differ 3:1 from what it covers), as
// Qt's styles leave frameless buttons without one and draw the others' in
// a hue alone.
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

// Whether `widget` has the keyboard, reached there by keys (a click shows
// no ring).
bool hasKeyboardFocus(const QWidget& widget);

// The ring of a control that has the keyboard, `edge` being the control's
// outline: 2 px inside it, as paintRing's, so that the control differs 3:1
// from itself without the keyboard. Nothing without the keyboard.
void paintKeyboardFocus(QPainter& painter, const QWidget& widget, const QRectF& edge);
// The edge of a control a user must find (a field, a drop-down, a button, a
// switch's box) at `edge` of `widget`: the control ring, 3:1 on a window or
// a section, over the style's faint rim; while it has the keyboard, the
// focus ring instead, its outer pixel in the focus edge's colour. Nothing for a disabled control, which may stay faint.
void paintControlEdge(QPainter& painter, const QWidget& widget, const QRectF& edge);
// The same along `widget`'s rectangle after each of its paints, for a
// control that Qt's style paints.
void showControlEdge(QWidget& widget);

}  // namespace tavlin::rows
