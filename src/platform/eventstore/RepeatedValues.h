#pragma once

#include "platform/core/DateComponents.h"
#include "platform/core/SharedOptional.h"
#include "platform/eventstore/Reminder.h"

#include <QSet>
#include <QString>

#include <cstddef>
#include <functional>
#include <unordered_set>

namespace tavlin::platform {

// Makes reminders read together hold each title, note and date equal to one
// read before in the one instance read first. Due dates fall on a few
// hundred days, and titles come again (a series' occurrences, short
// chores): at a hundred thousand reminders, a copy of each was some 8 MB.
// Used for one batch of reading and then let go: what it made shared stays
// shared without it. One thread at a time.
class RepeatedValues {
public:
    void share(Reminder& reminder) {
        shareText(reminder.title);
        shareText(reminder.notes);
        shareDate(reminder.dueDateComponents);
        shareDate(reminder.startDateComponents);
    }

private:
    void shareText(QString& text) {
        if (text.isEmpty()) return;
        const auto seen = texts_.constFind(text);
        if (seen != texts_.cend()) text = *seen;
        else texts_.insert(text);
    }
    void shareDate(SharedOptional<DateComponents>& date) {
        // A date in a calendar of its own is rare enough to keep as it is.
        if (!date || date->calendar) return;
        const auto [seen, added] = dates_.insert(date);
        if (!added) date = *seen;
    }

    // The date's fields; its zone is told apart by equality alone.
    struct DateHash {
        std::size_t operator()(const SharedOptional<DateComponents>& date) const {
            const DateComponents& c = *date;
            std::size_t hash = 0;
            for (const ComponentValue value :
                 {c.era, c.year, c.month, c.day, c.hour, c.minute, c.second, c.nanosecond, c.weekday, c.weekdayOrdinal,
                  c.weekOfMonth, c.weekOfYear, c.yearForWeekOfYear})
                hash = hash * 1000003 ^ std::hash<int>()(*value);
            return hash ^ std::size_t(c.timeZone.has_value());
        }
    };
    struct DateEqual {
        bool operator()(const SharedOptional<DateComponents>& a, const SharedOptional<DateComponents>& b) const {
            return *a == *b;
        }
    };

    QSet<QString> texts_;
    std::unordered_set<SharedOptional<DateComponents>, DateHash, DateEqual> dates_;
};

}  // namespace tavlin::platform
