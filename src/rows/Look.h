#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

// The one look of the panel's views and the settings: text styles relative
// to the desktop's font, and colours from the palette. Lengths everywhere
// are device-independent pixels.
namespace tavlin::rows {

enum class TextStyle { body, callout, caption, largeTitle };

// No text is smaller than the desktop's smallest readable font, and none
// is smaller than 8 pt.
inline constexpr double kLeastPointSize = 8;
// The desktop's smallest readable size, in points: what its theme names
// (QFontDatabase::SmallestReadableFont), at least kLeastPointSize.
double smallestReadablePointSize();
// `font`, made as large as the smallest readable size where it is smaller
// (in pixels at the screen's logical resolution, for a font sized so).
QFont readable(QFont font);

// `base` in `style`: body is `base` itself, callout one point smaller,
// caption three points smaller, large title twice as large, none smaller
// than readable() allows. A font sized in pixels changes by pixels.
QFont font(const QFont& base, TextStyle style, QFont::Weight weight = QFont::Normal);
// The application's font in `style`.
QFont font(TextStyle style, QFont::Weight weight = QFont::Normal);

// `base`, or a font of its size whose digits are all as wide, so that a
// changing number does not make the text beside it move. Qt cannot ask a
// font for its tabular figures: `base` serves when its digits already are
// (DejaVu Sans's are), else the desktop's fixed-width font.
QFont tabularDigits(const QFont& base);

// Primary text, its secondary, tertiary and quaternary shades (the text
// colour at 0.5, 0.25 and 0.1 over the window), the accent (the selection
// colour), and the three signal colours, each a little lighter on a dark
// palette. The secondary and tertiary shades and the signal colours carry
// text: each is opaque and, where it would have less than a tenth above
// 4.5:1 against the window or a settings section (sectionFill), darkened
// (or, on a dark window, lightened) until it has. The
// quaternary shade and the accent are for lines and fills.
enum class Tone { primary, secondary, tertiary, quaternary, accent, red, green, orange };

QColor color(const QPalette& palette, Tone tone);
// `tone` as the colour of text on the window: the accent too made readable.
QColor textColor(const QPalette& palette, Tone tone);
// `tone` as the colour of text on the window tinted with the accent at
// `tint` (a selected row, a row being edited): made readable on that.
QColor textColor(const QPalette& palette, Tone tone, double tint);
// The window tinted with the accent at `opacity`, as a viewer sees it.
QColor accentTint(const QPalette& palette, double opacity);
// The accent tint of a selected row, and of the row being edited.
inline constexpr double kSelectionOpacity = 0.18;
inline constexpr double kEditTintOpacity = 0.08;
// `palette` as it is on a row filled with `fill` (the accent's tint of a
// selected row, the pointer's faint shade): its window is what a viewer sees
// there, so that every tone of it reads on the fill.
QPalette onFill(QPalette palette, const QColor& fill);
// `palette` on its accent at `opacity`.
QPalette tinted(const QPalette& palette, double opacity);
// `tone` as the colour of a symbol, or of a control's part, on the window
// (tinted with the accent at `tint`): opaque, and 3:1 against it.
QColor symbolColor(const QPalette& palette, Tone tone, double tint = 0);
// The ring of a control that is off (an empty completion circle, an
// unticked checkbox): the secondary tone, faint, yet 3:1 on the window and
// on a settings section.
QColor controlRing(const QPalette& palette);
// The ring of a control that has the keyboard: the accent, made to differ
// 3:1 from everything the ring covers while the control has not (the
// control's fill, the window, a section), so that focus shows without
// telling hues apart. `overBevel` where the style sinks the control in a
// bevel whose shadow and midlight lie under the ring (the Windows style's
// boxes).
QColor focusRingColor(const QPalette& palette, bool overBevel = false);
// The same ring's outermost pixel where it lies on a control's edge (the
// control ring, mid-way between light and dark, which no accent may differ
// from 3:1): the ring's colour where it does, else black or white.
QColor focusEdgeColor(const QPalette& palette, bool overBevel = false);
// The fill of a settings section behind its rows: a step lighter than the
// window in the dark, the base in the light.
QColor sectionFill(const QPalette& palette);
// `tone` as the fill of a button whose text is white, darkened until white
// reads on it.
QColor fillUnderWhite(const QPalette& palette, Tone tone);
// Whether the palette's window is dark.
bool isDark(const QPalette& palette);
// `palette` with the highlighted text of each of its groups readable on the
// highlight (a menu's item, a drop-down's, selected text), whatever accent
// the desktop gives: the highlight darkened (lightened under dark text) in
// its hue as far as the text needs; or, where that would take it far from
// the accent (a light yellow to brown), the highlight as it is and its text
// black or white, whichever reads.
QPalette withReadableHighlight(QPalette palette);
// The style's `standard` palette as Tavlin's light look, and in dark colours
// as its dark look: where the desktop asks for one and no theme gives it.
QPalette lightPalette(QPalette standard);
QPalette darkPalette(QPalette palette);

// Sets the colour `role` of `widget` to `color`, for text that a widget draws
// in a fixed role (a label's text, a button's label); the widget's other
// roles still follow its parent. Call again when the colour's source
// changes.
void setTextColor(QWidget& widget, QPalette::ColorRole role, const QColor& color);

// Draws the text of `widget` (its window-text, text and button-text roles)
// in `tone` of its parent's palette (its textColor, on the accent tint
// `tint` where the widget stands on one), and keeps it so when that palette
// changes (a dark desktop, a palette set on the panel).
void setTone(QWidget& widget, Tone tone, double tint = 0);
// The same for the placeholder of a plain field (one without a background
// of its own, which this keeps so).
void setPlaceholderTone(QWidget& field, Tone tone, double tint = 0);
// The same for the text of `widget` while it is disabled, where it still
// says something to read (a button that tells why it cannot be used); its
// enabled text keeps the parent's colours. Not with setTone on one widget.
void setDisabledTone(QWidget& widget, Tone tone);

}  // namespace tavlin::rows
