#include "rows/FocusRing.h"

#include "rows/Look.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace tavlin::rows {

namespace {

constexpr double ringWidth = 2;
constexpr double ringRadius = 4;

// Lets the widget paint itself, then paints the ring over it.
class RingPainter final : public QObject {
public:
    explicit RingPainter(QWidget& widget) : QObject(&widget) { widget.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        // Straight to the widget's own handler (public on QObject): no filter
        // is asked again.
        watched->event(event);
        paintFocusRing(static_cast<QWidget&>(*watched));
        return true;
    }
};

}  // namespace

void paintFocusRing(QWidget& widget) {
    if (widget.hasFocus()) paintRing(widget);
}

void paintRing(QWidget& widget) {
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    // The accent, made to stand out from the window as a control's part must.
    painter.setPen(QPen(symbolColor(widget.palette(), Tone::accent), ringWidth));
    painter.setBrush(Qt::NoBrush);
    const double inset = ringWidth / 2;
    painter.drawRoundedRect(QRectF(widget.rect()).adjusted(inset, inset, -inset, -inset), ringRadius, ringRadius);
}

void showFocusRing(QWidget& widget) {
    widget.setFocusPolicy(Qt::TabFocus);
    new RingPainter(widget);
}

}  // namespace tavlin::rows
