#include "rows/PlainField.h"

#include "rows/FieldAccessible.h"
#include "rows/Look.h"

#include <QLineEdit>

namespace tavlin::rows {

void makePlainField(QLineEdit& edit, double tint) {
    edit.setFrame(false);
    edit.setFont(font(TextStyle::body));
    edit.setAttribute(Qt::WA_MacShowFocusRect, false);
    // The desktop's placeholder colour is often too faint to read.
    setPlaceholderTone(edit, Tone::secondary, tint);
    edit.setAutoFillBackground(false);
    FieldAccessible::readWhole(edit);
}

}  // namespace tavlin::rows
