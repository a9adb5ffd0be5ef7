#pragma once

#include "rows/AccessibleEvents.h"

#include <QAccessible>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

// What a screen reader is told while this lives: every accessibility event
// the views send themselves, and of those the notifications that show,
// which a screen reader reads out.
class HeardAnnouncements {
public:
    // `onAnnounced` runs as each announcement is made, to look at the
    // moment it is made.
    explicit HeardAnnouncements(std::function<void(const QString&)> onAnnounced = {}) {
        tavlin::rows::AccessibleEvents::setRecorder([this, onAnnounced](QAccessibleEvent& event) {
            events.emplace_back(event.type(), event.child());
            QAccessibleInterface* source = event.accessibleInterface();
            if (event.type() != QAccessible::ObjectShow || !source || source->role() != QAccessible::Notification)
                return;
            announced << source->text(QAccessible::Name);
            speakers.emplace_back(event.object());
            if (onAnnounced) onAnnounced(announced.last());
        });
    }
    ~HeardAnnouncements() { tavlin::rows::AccessibleEvents::setRecorder({}); }
    HeardAnnouncements(const HeardAnnouncements&) = delete;
    HeardAnnouncements& operator=(const HeardAnnouncements&) = delete;

    // What was announced since the last take.
    QStringList take() { return std::exchange(announced, {}); }

    std::vector<std::pair<QAccessible::Event, int>> events;  // type and child, in turn
    QStringList announced;
    // What made each announcement, for as long as it lives: a screen reader
    // reads the words from it a while later.
    std::vector<QPointer<QObject>> speakers;
};
