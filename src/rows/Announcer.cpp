#include "rows/Announcer.h"

#include "rows/AccessibleEvents.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tavlin::rows {

namespace {

QAccessibleInterface* notificationInterface(const QString&, QObject* object) {
    if (auto* announcer = qobject_cast<Announcer*>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    static const bool accessible = (QAccessible::installFactory(&notificationInterface), true);
    Q_UNUSED(accessible);
    // Nothing to see or reach: it only speaks.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(0, 0);
    // Never shown with its parent: the show a widget reports by itself
    // would be read as a notification with nothing in it, late enough to
    // cut off what the user did next. It speaks only by its own events.
    hide();
}

void Announcer::announce(const QString& text) {
    if (text.isEmpty()) return;
    setAccessibleName(text);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    AccessibleEvents::send(shown);
}

}  // namespace tavlin::rows
