#pragma once

#include "platform/core/DateCache.h"
#include "platform/core/DateComponents.h"
#include "platform/core/SharedOptional.h"
#include "platform/eventstore/Reminder.h"

#include <QSet>
#include <QString>

#include <cstddef>
#include <optional>
#include <unordered_map>

namespace tavlin::platform {

// Makes reminders read together hold each title, note and date equal to one
// read before in the one instance read first. Due dates fall on a few
// hundred days, and titles come again (a series' occurrences, short
// chores): at a hundred thousand reminders, a copy of each was some 8 MB.
// Used for one batch of reading and then let go: what it made shared stays
// shared without it. One thread at a time.
class RepeatedValues {
public:
    RepeatedValues() = default;
    // With room for the values of `reminders`, so that the tables do not
    // grow by steps while they are read.
    explicit RepeatedValues(std::size_t reminders) {
        texts_.reserve(qsizetype(reminders));
        dates_.reserve(reminders);
    }

    void share(Reminder& reminder) {
        shareText(reminder.title);
        shareText(reminder.notes);
        shareDate(reminder.dueDateComponents);
        shareDate(reminder.startDateComponents);
    }

private:
    void shareText(QString& text) {
        // An equal text already there stays, and this one takes it.
        if (!text.isEmpty()) text = *texts_.insert(text);
    }
    void shareDate(SharedOptional<DateComponents>& date) {
        // A date of other fields or in a calendar of its own is rare enough
        // to keep as it is.
        const std::optional<PackedDate> key = date ? PackedDate::of(*date) : std::nullopt;
        if (!key) return;
        const auto [seen, added] = dates_.try_emplace(*key, date);
        if (!added) date = seen->second;
    }

    QSet<QString> texts_;
    std::unordered_map<PackedDate, SharedOptional<DateComponents>, PackedDate::Hash> dates_;
};

}  // namespace tavlin::platform
