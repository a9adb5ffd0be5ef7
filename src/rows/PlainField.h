#pragma once

class QLineEdit;

namespace tavlin::rows {

// Makes `edit` a plain field of the panel: no frame, no background of its
// own and no focus ring, its text in the body style, its placeholder in the
// secondary tone, readable on the window tinted with the accent at `tint`;
// a screen reader reads its whole text.
void makePlainField(QLineEdit& edit, double tint = 0);

}  // namespace tavlin::rows
