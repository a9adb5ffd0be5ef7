#include "rows/PlainScrollArea.h"

#include "rows/PlainScrollBar.h"

#include <QScrollArea>

namespace tavlin::rows {

void makePlainScrollArea(QScrollArea& area) {
    area.setFrameShape(QFrame::NoFrame);
    area.setWidgetResizable(true);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBar(new PlainScrollBar);
    area.viewport()->setAutoFillBackground(false);
}

void setPlainContent(QScrollArea& area, QWidget* content) {
    area.setWidget(content);
    // After setWidget, which turns the content's filling on.
    content->setAutoFillBackground(false);
}

}  // namespace tavlin::rows
