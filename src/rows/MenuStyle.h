#pragma once

#include "rows/Contrast.h"
#include "rows/Symbol.h"

#include <QColor>
#include <QIcon>
#include <QPalette>

class QMenu;

// Tavlin's menus in the desktop's style, but for what stands beside an
// item's text and its edge. A style may draw a submenu's arrow, a check or
// a radio mark faint (Fusion's arrow is its text at 60 %), which on a
// highlight no accent lets stand out; here each is drawn in the item's own
// text colour, opaque, so that it reads wherever the text does. A menu's
// edge shows on the panel in the dark as it does in the light.
namespace tavlin::rows {

// Draws `menu` so; its submenus each need the same. The style is the
// application's, made once.
void styleMenu(QMenu& menu);

// The edge of a menu: the text, faint, at least kEdgeContrast against the
// menu's fill (its base) and against the window around it.
QColor menuEdge(const QPalette& palette);
// A menu opened over the panel or a section of the same fill is told from
// them by its edge alone: 3:1, as a control's part.
inline constexpr double kEdgeContrast = kControlContrast;

// `symbol` as the icon of a menu item (the chosen radius's check): in the
// menu's text, and in its highlighted text while the item is highlighted.
QIcon menuSymbolIcon(Symbol symbol, const QPalette& palette, int side);

}  // namespace tavlin::rows
