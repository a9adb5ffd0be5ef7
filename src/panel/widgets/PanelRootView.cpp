#include "panel/widgets/PanelRootView.h"

#include "rows/TextInput.h"

namespace tavlin::panel::widgets {

double PanelRootView::contentHeight() const {
    if (hasHeightForWidth()) return heightForWidth(width());
    return sizeHint().height();
}

bool PanelRootView::keepsOwnUndo(const QWidget* focus) const { return rows::hasOwnUndo(focus); }

}  // namespace tavlin::panel::widgets
