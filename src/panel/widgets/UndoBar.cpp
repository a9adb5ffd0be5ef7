#include "panel/widgets/UndoBar.h"

#include "panel/PanelTexts.h"
#include "rows/ElidedLabel.h"
#include "rows/FocusRing.h"
#include "rows/Look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tavlin::panel::widgets {

namespace {

// The bar is an alert to assistive technology, named by what was done.
QAccessibleInterface* alertInterface(const QString&, QObject* object) {
    if (auto* bar = qobject_cast<UndoBar*>(object)) return new QAccessibleWidget(bar, QAccessible::AlertMessage);
    return nullptr;
}

}  // namespace

UndoBar::UndoBar(QWidget* parent)
    : QWidget(parent),
      message_(new rows::ElidedLabel(this)),
      count_(new QLabel(this)),
      undo_(new QPushButton(u"Undo"_s, this)) {
    static const bool accessible = (QAccessible::installFactory(&alertInterface), true);
    Q_UNUSED(accessible);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(8);
    setFont(rows::font(rows::TextStyle::callout));
    rows::setTone(*message_, rows::Tone::secondary);
    count_->setFont(rows::font(rows::TextStyle::callout, QFont::Medium));
    rows::setTone(*count_, rows::Tone::green);
    undo_->setFlat(true);
    // A link in the accent: demibold, so that its strokes are wide enough
    // to show their full colour, which only just reads at 4.5:1.
    undo_->setFont(rows::font(rows::TextStyle::callout, QFont::DemiBold));
    undo_->setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard where it is: the button goes with the
    // bar, and the keyboard would fall to whatever comes next.
    undo_->installEventFilter(this);
    rows::setTone(*undo_, rows::Tone::accent);
    rows::showFocusRing(*undo_);
    // Moves over the bar and its parts reach it, to tell a pointer moved
    // onto it from one it appeared under.
    setMouseTracking(true);
    layout->addWidget(message_, 0);
    layout->addWidget(count_);
    layout->addStretch(1);
    layout->addWidget(undo_);
    connect(undo_, &QPushButton::clicked, this, [this] { emit undoRequested(undo_->hasFocus()); });
}

bool UndoBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == undo_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) updateHeld();
    return QWidget::eventFilter(watched, event);
}

// A bar that appears under a pointer left lying there (the panel grew
// beneath it) is not the user coming onto it: the time of a user who works
// by keys would otherwise never run out. The pointer holds it once moved.
void UndoBar::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    enteredAt_ = event->globalPosition();
}

void UndoBar::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    if (!enteredAt_ || event->globalPosition() == *enteredAt_) return;
    pointerOver_ = true;
    updateHeld();
}

void UndoBar::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    enteredAt_.reset();
    pointerOver_ = false;
    updateHeld();
}

void UndoBar::updateHeld() {
    const bool held = pointerOver_ || undo_->hasFocus();
    if (held == held_) return;
    held_ = held;
    emit heldChanged(held);
}

void UndoBar::show(const UndoItem& item, int completedToday) {
    const QString message = undoMessage(qsizetype(item.reminders.size()), item.title, item.kind);
    message_->setFullText(message);
    // Read as the bar's name when the keyboard comes onto it; the result
    // itself is announced as it happens.
    setAccessibleName(message);
    const bool completed = item.kind == UndoItem::Kind::completed;
    count_->setText(u"\u2713 %1 today"_s.arg(completedToday));
    count_->setVisible(completed);
}

}  // namespace tavlin::panel::widgets
