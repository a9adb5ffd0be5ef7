#include "rows/FocusRing.h"

#include "rows/Look.h"

#include <QEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <cmath>

namespace tavlin::rows {

namespace {

constexpr double ringWidth = 2;

// The focus ring along the inside of `edge`: 2 px of the focus ring's colour,
// square, so that it covers the whole band of a control's outline, its
// outermost pixel in the focus edge's colour where it covers a control's
// edge (`overEdge`); at a fractional scale, where its sides fall between
// device pixels, a device pixel wider, so that 2 px of it are whole.
void drawRing(QPainter& painter, const QWidget& widget, const QRectF& edge, bool overEdge) {
    const QPalette& palette = widget.palette();
    // The Windows style sinks boxes and fields in a bevel, which Fusion,
    // the desktops' own, does not.
    const bool overBevel = overEdge && widget.style()->inherits("QWindowsStyle");
    // Of the device painted on, which a widget's painter may be redirected to.
    const double scale = painter.deviceTransform().m11();
    const double width = ringWidth + (scale == std::floor(scale) ? 0 : 1 / scale);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const auto stroke = [&](const QColor& colour, double across) {
        painter.setPen(QPen(colour, across, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        const double inset = across / 2;
        painter.drawRect(edge.adjusted(inset, inset, -inset, -inset));
    };
    stroke(focusRingColor(palette, overBevel), width);
    if (overEdge) stroke(focusEdgeColor(palette, overBevel), width / 2);
    painter.restore();
}

// Lets the widget paint itself, then paints `after` over it.
class RingPainter final : public QObject {
public:
    RingPainter(QWidget& widget, void (*after)(QWidget&)) : QObject(&widget), after_(after) {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        // Straight to the widget's own handler (public on QObject): no filter
        // is asked again.
        watched->event(event);
        after_(static_cast<QWidget&>(*watched));
        return true;
    }

private:
    void (*after_)(QWidget&);
};

}  // namespace

void paintFocusRing(QWidget& widget) {
    if (widget.hasFocus()) paintRing(widget);
}

void paintRing(QWidget& widget) {
    QPainter painter(&widget);
    drawRing(painter, widget, widget.rect(), false);
}

void showFocusRing(QWidget& widget) {
    widget.setFocusPolicy(Qt::TabFocus);
    new RingPainter(widget, &paintFocusRing);
}

bool hasKeyboardFocus(const QWidget& widget) {
    return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paintKeyboardFocus(QPainter& painter, const QWidget& widget, const QRectF& edge) {
    if (hasKeyboardFocus(widget)) drawRing(painter, widget, edge, false);
}

void paintControlEdge(QPainter& painter, const QWidget& widget, const QRectF& edge) {
    if (!widget.isEnabled()) return;
    if (hasKeyboardFocus(widget)) {
        drawRing(painter, widget, edge, true);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // On the edge's outermost pixels, where the style draws its rim.
    painter.setPen(QPen(controlRing(widget.palette()), 1));
    // Square, as the focus ring is: a rounded corner's pixels would be part
    // edge, part fill, and differ from neither ring enough.
    painter.drawRect(edge.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

void showControlEdge(QWidget& widget) {
    new RingPainter(widget, [](QWidget& painted) {
        QPainter painter(&painted);
        paintControlEdge(painter, painted, QRectF(painted.rect()));
    });
}

}  // namespace tavlin::rows
