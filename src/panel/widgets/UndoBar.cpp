#include "panel/widgets/UndoBar.h"

#include "panel/PanelTexts.h"
#include "rows/AccessibleEvents.h"
#include "rows/ElidedLabel.h"
#include "rows/FocusRing.h"
#include "rows/Look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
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
    rows::setTone(*undo_, rows::Tone::accent);
    rows::showFocusRing(*undo_);
    layout->addWidget(message_, 0);
    layout->addWidget(count_);
    layout->addStretch(1);
    layout->addWidget(undo_);
    connect(undo_, &QPushButton::clicked, this, &UndoBar::undoRequested);
}

void UndoBar::show(const UndoItem& item, int completedToday) {
    const QString message = undoMessage(qsizetype(item.reminders.size()), item.title, item.kind);
    message_->setFullText(message);
    // What was done is said once, as an alert: a completion by Space leaves
    // the keyboard where it was, and a screen reader would say nothing.
    if (message != accessibleName()) {
        setAccessibleName(message);
        QAccessibleEvent alert(this, QAccessible::Alert);
        rows::AccessibleEvents::send(alert);
    }
    const bool completed = item.kind == UndoItem::Kind::completed;
    count_->setText(u"\u2713 %1 today"_s.arg(completedToday));
    count_->setVisible(completed);
}

}  // namespace tavlin::panel::widgets
