#include "rows/Announcer.h"

#include "rows/AccessibleEvents.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTimer>

namespace tavlin::rows {

namespace {

QAccessibleInterface* notificationInterface(const QString&, QObject* object) {
    if (auto* announcer = qobject_cast<Announcer*>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget* owner) : QWidget(owner), owner_(owner) {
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
    // Moved to the window, it goes a while after its owner (still the
    // owner's child, it has gone with it).
    if (owner)
        connect(owner, &QObject::destroyed, this,
                [this] { QTimer::singleShot(outlivesOwnerMs, this, &QObject::deleteLater); });
}

void Announcer::announce(const QString& text) {
    if (text.isEmpty()) return;
    // Moved, it stays hidden.
    if (owner_ && owner_->window() != owner_ && parentWidget() != owner_->window()) setParent(owner_->window());
    setAccessibleName(text);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    AccessibleEvents::send(shown);
}

}  // namespace tavlin::rows
