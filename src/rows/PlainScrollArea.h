#pragma once

class QScrollArea;
class QWidget;

namespace tavlin::rows {

// Makes `area` a plain column of the panel or of a settings page: no frame,
// no horizontal scroll bar, a thumb seen on its track, its content as wide
// as it, and no background of its own, so that what it stands on (the
// panel's outline, a row's tint) shows through.
void makePlainScrollArea(QScrollArea& area);
// Gives the plain `area` its `content`, which fills no background either.
void setPlainContent(QScrollArea& area, QWidget* content);

}  // namespace tavlin::rows
