#include "rows/MenuStyle.h"

#include "rows/Contrast.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QStyleOption>

#include <algorithm>
#include <optional>

namespace tavlin::rows {

namespace {

// The colour `item` draws its text in: its highlighted text where it is
// highlighted.
QColor itemColour(const QStyleOptionMenuItem& item) {
    const QPalette& palette = item.palette;
    const bool enabled = item.state & QStyle::State_Enabled;
    if (enabled && (item.state & QStyle::State_Selected))
        return over(palette.color(QPalette::HighlightedText), palette.color(QPalette::Highlight));
    return palette.color(enabled ? palette.currentColorGroup() : QPalette::Disabled, QPalette::Text);
}

// A solid triangle pointing to the trailing side, as tall as the style's
// box lets it be, 8 px at most: wide enough that its middle shows the
// whole colour.
void paintArrow(QPainter& painter, const QRectF& box, bool right, const QColor& colour) {
    const double height = std::min({box.height(), box.width() * 2, 8.0});
    const double width = height / 2;
    const QPointF centre = box.center();
    const double back = right ? centre.x() - width / 2 : centre.x() + width / 2;
    const double tip = right ? centre.x() + width / 2 : centre.x() - width / 2;
    const QPointF corners[]{{back, centre.y() - height / 2}, {tip, centre.y()}, {back, centre.y() + height / 2}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(corners, 3);
}

class MenuStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || !item) return QProxyStyle::drawControl(element, option, painter, widget);
        // The style draws the item's marks as primitives while it draws the
        // item: they are drawn here, in the item's colour.
        const QScopedValueRollback keep(itemColour_, std::optional(itemColour(*item)));
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelMenu || element == PE_FrameMenu) {
            // Its outermost pixels, whether the style draws them with the
            // fill (Fusion) or as a frame of their own.
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setPen(QPen(menuEdge(option->palette), 0));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        if (!itemColour_) return QProxyStyle::drawPrimitive(element, option, painter, widget);
        const bool on = option->state & State_On;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        switch (element) {
        case PE_IndicatorArrowRight:
        case PE_IndicatorArrowLeft:
            paintArrow(*painter, QRectF(option->rect), element == PE_IndicatorArrowRight, *itemColour_);
            break;
        case PE_IndicatorCheckBox:
        case PE_IndicatorMenuCheckMark:
            // A bare check, as menus show one; none where the item is off.
            if (on) paintSymbol(*painter, Symbol::checkmark, QRectF(option->rect), *itemColour_);
            break;
        case PE_IndicatorRadioButton: {
            if (!on) break;
            const QRectF box(option->rect);
            const double radius = std::min(box.width(), box.height()) * 0.2;
            painter->setPen(Qt::NoPen);
            painter->setBrush(*itemColour_);
            painter->drawEllipse(box.center(), radius, radius);
            break;
        }
        default: painter->restore(); return QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
        painter->restore();
    }

private:
    mutable std::optional<QColor> itemColour_;
};

}  // namespace

void styleMenu(QMenu& menu) {
    // Of the application's kind: a proxy of the application's own style
    // would take it over. It lives as long as the application.
    static QPointer<QStyle> style;
    if (!style) {
        style = new MenuStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    menu.setStyle(style);
}

QColor menuEdge(const QPalette& palette) {
    QColor faint = palette.color(QPalette::WindowText);
    faint.setAlphaF(0.25f);
    const QColor window = palette.color(QPalette::Window);
    return readableOn(readableOn(faint, window, kEdgeContrast), palette.color(QPalette::Base), kEdgeContrast);
}

QIcon menuSymbolIcon(Symbol symbol, const QPalette& palette, int side) {
    const QSize size(side, side);
    QIcon icon;
    icon.addPixmap(symbolIcon(symbol, palette.color(QPalette::Text), side).pixmap(size), QIcon::Normal);
    const QColor highlighted = over(palette.color(QPalette::HighlightedText), palette.color(QPalette::Highlight));
    for (const QIcon::Mode mode : {QIcon::Active, QIcon::Selected})
        icon.addPixmap(symbolIcon(symbol, highlighted, side).pixmap(size), mode);
    return icon;
}

}  // namespace tavlin::rows
