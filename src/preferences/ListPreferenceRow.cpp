#include "preferences/ListPreferenceRow.h"

#include "preferences/Toggle.h"
#include "rows/FocusRing.h"
#include "rows/Look.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace tavlin::preferences {

namespace {

// The font of a control at the small size: two pixels (or the like in
// points) below the body.
QFont smallControlFont(QFont font) {
    if (font.pixelSize() > 0) font.setPixelSize(font.pixelSize() - 2);
    else font.setPointSizeF(font.pointSizeF() * 11 / 13);
    return rows::readable(font);
}

// A link at the small control size: its text alone, in the button text's
// colour (which the row sets to the link colour), no bevel. Drawn here
// rather than styled by a style sheet, which costs each row milliseconds.
class LinkButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 2 * kPadding, metrics.height() + 2};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
        rows::paintKeyboardFocus(painter, *this, rect());
    }

private:
    static constexpr int kPadding = 2;
};

}  // namespace

ListPreferenceRow::Accessory ListPreferenceRow::accessoryFor(bool isDefault, bool isIncluded, bool isNoticed) {
    if (isDefault) return Accessory::defaultBadge;
    return isNoticed && isIncluded ? Accessory::markAsDefault : Accessory::none;
}

ListPreferenceRow::ListPreferenceRow(const QString& title, bool isIncluded, bool isDefault, bool cannotExclude,
                                     QWidget* parent)
    : QWidget(parent),
      title_(new QLabel(title, this)),
      accessories_(new QWidget(this)),
      pages_(new QStackedLayout(accessories_)),
      nothing_(new QWidget(accessories_)),
      defaultBadge_(new QLabel(u"Default"_s, accessories_)),
      markAsDefault_(new LinkButton(u"Mark as default"_s, accessories_)),
      switch_(new Toggle(this)),
      isDefault_(isDefault) {
    rows::setTone(*defaultBadge_, rows::Tone::secondary);
    defaultBadge_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Reached by Tab where the switch is off limits, and read with its list.
    defaultBadge_->setFocusPolicy(Qt::TabFocus);
    defaultBadge_->setAccessibleName(title + u": default list"_s);
    rows::showFocusRing(*defaultBadge_);

    markAsDefault_->setCursor(Qt::PointingHandCursor);
    markAsDefault_->setFont(smallControlFont(markAsDefault_->font()));
    markAsDefault_->setAccessibleName(u"Mark "_s + title + u" as default"_s);
    markAsDefault_->setFocusPolicy(Qt::TabFocus);
    connect(markAsDefault_, &QPushButton::clicked, this, &ListPreferenceRow::markAsDefaultRequested);

    // The one page shown at a time keeps the row's height and the switch's
    // place when the link comes and goes.
    // (On a plain widget, not a stacked one, which a screen reader would
    // name as a pane on the way to the link or the badge.)
    pages_->addWidget(nothing_);
    pages_->addWidget(defaultBadge_);
    pages_->addWidget(markAsDefault_);
    accessories_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // The switch's label is for accessibility alone.
    switch_->setChecked(isIncluded);
    switch_->setAccessibleName(u"Show "_s + title);
    switch_->setEnabled(!cannotExclude);
    connect(switch_, &QCheckBox::toggled, this, [this](bool included) {
        showAccessory();
        emit includedChanged(included);
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(title_);
    layout->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(accessories_, 0, Qt::AlignVCenter);
    layout->addWidget(switch_, 0, Qt::AlignVCenter);

    // The link comes after the switch: it shows once the switch has the
    // keyboard, and the next Tab reaches it.
    const QList<QWidget*> order = keyboardOrder();
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    for (QWidget* control :
         {static_cast<QWidget*>(defaultBadge_), static_cast<QWidget*>(markAsDefault_), static_cast<QWidget*>(switch_)})
        control->installEventFilter(this);

    applyColors();
    showAccessory();
}

QList<QWidget*> ListPreferenceRow::keyboardOrder() const { return {defaultBadge_, switch_, markAsDefault_}; }

QWidget* ListPreferenceRow::keyboardTarget() const {
    if (isDefault_) return defaultBadge_;
    return switch_->isEnabled() ? switch_ : nullptr;
}

bool ListPreferenceRow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // Leaving the window keeps the row as it is for the keyboard's return.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (event->type() == QEvent::FocusIn || reason != Qt::ActiveWindowFocusReason) {
            const QWidget* focus = QApplication::focusWidget();
            const bool inside = focus && (focus == this || isAncestorOf(focus));
            const bool enteredBackward =
                inside && !keyboardInside_ && watched == switch_ && reason == Qt::BacktabFocusReason;
            if (inside != keyboardInside_) {
                keyboardInside_ = inside;
                showAccessory();
            }
            // Shift+Tab comes into the row past the link, which shows only
            // once the keyboard is in: it lands on the link, as Tab would.
            // Once the switch's focus is complete, not inside it: Qt tells
            // a screen reader of the switch's focus after this event, which
            // would then take the switch for where the keyboard is, and say
            // neither the link nor the switch when Shift+Tab goes on to it.
            if (enteredBackward && accessory() == Accessory::markAsDefault)
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (switch_->hasFocus() && accessory() == Accessory::markAsDefault)
                            markAsDefault_->setFocus(Qt::BacktabFocusReason);
                    },
                    Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString ListPreferenceRow::title() const { return title_->text(); }

bool ListPreferenceRow::isIncluded() const { return switch_->isChecked(); }

void ListPreferenceRow::setIncluded(bool included) { switch_->setChecked(included); }

void ListPreferenceRow::setDefault(bool isDefault) {
    isDefault_ = isDefault;
    showAccessory();
}

void ListPreferenceRow::setCannotExclude(bool cannotExclude) {
    // Put out of use under the keyboard, it hands it to the badge.
    if (cannotExclude && switch_->hasFocus() && isDefault_) defaultBadge_->setFocus(Qt::OtherFocusReason);
    switch_->setEnabled(!cannotExclude);
}

void ListPreferenceRow::enterEvent(QEnterEvent* event) {
    isHovering_ = true;
    showAccessory();
    QWidget::enterEvent(event);
}

void ListPreferenceRow::leaveEvent(QEvent* event) {
    isHovering_ = false;
    showAccessory();
    QWidget::leaveEvent(event);
}

void ListPreferenceRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) applyColors();
    QWidget::changeEvent(event);
}

void ListPreferenceRow::showAccessory() {
    // The link or the badge going from under the keyboard leaves it in the
    // row: on the badge that takes the link's place, else on the switch.
    const QWidget* focus = QApplication::focusWidget();
    const bool keyboardOnAccessory = focus && accessories_->isAncestorOf(focus);
    switch (accessory()) {
    case Accessory::none: pages_->setCurrentWidget(nothing_); break;
    case Accessory::defaultBadge: pages_->setCurrentWidget(defaultBadge_); break;
    case Accessory::markAsDefault: pages_->setCurrentWidget(markAsDefault_); break;
    }
    if (keyboardOnAccessory && !focus->isVisibleTo(this))
        if (QWidget* target = keyboardTarget()) target->setFocus(Qt::OtherFocusReason);
}

void ListPreferenceRow::applyColors() {
    rows::setTextColor(*markAsDefault_, QPalette::ButtonText, palette().color(QPalette::Link));
}

}  // namespace tavlin::preferences
