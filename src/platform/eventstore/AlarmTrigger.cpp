#include "platform/eventstore/AlarmTrigger.h"

#include "platform/core/DateComponents.h"

#include <algorithm>

namespace tavlin::platform {

namespace {

template <class ReadDate>
std::optional<Date> triggerDate(const Reminder& reminder, const Alarm& alarm, ReadDate&& read) {
    if (alarm.structuredLocation || !alarm.hasTrigger) return std::nullopt;
    if (alarm.absoluteDate) return alarm.absoluteDate;
    const DateComponentsView base = alarm.relativeToStart ? reminder.startDateComponents : reminder.dueDateComponents;
    if (!base) return std::nullopt;
    const std::optional<Date> baseDate = read(*base);
    if (!baseDate) return std::nullopt;
    return baseDate->addingTimeInterval(alarm.relativeOffset);
}

}  // namespace

std::optional<Date> alarmTriggerDate(const Reminder& reminder, const Alarm& alarm, const Calendar& calendar) {
    return triggerDate(reminder, alarm, [&](const DateComponents& c) { return calendar.date(c); });
}

std::optional<Alarm> dueTimeAlarm(const Reminder& reminder, const Calendar& calendar,
                                  const std::vector<Alarm>& replaced) {
    const DateComponentsView due = reminder.dueDateComponents;
    if (!due || !due->hasTime()) return std::nullopt;
    Alarm alarm{.dueTimeAlarm = true};
    if (due->timeZone) {
        alarm.absoluteDate = calendar.date(*due);
        if (!alarm.absoluteDate) return std::nullopt;
    }
    const std::optional<Date> at = alarmTriggerDate(reminder, alarm, calendar);
    for (const Alarm& former : replaced) {
        if (at && former.acknowledged && alarmTriggerDate(reminder, former, calendar) == at)
            alarm.acknowledged = former.acknowledged;
    }
    return alarm;
}

bool followDueTime(Reminder& reminder, const Calendar& former) {
    const DateComponentsView due = reminder.dueDateComponents;
    if (!due || due->timeZone || !due->hasTime()) return false;
    const std::optional<Date> was = former.date(*due);
    std::vector<Alarm> replaced;
    std::erase_if(reminder.alarms.edit(), [&](const Alarm& alarm) {
        const bool stale = alarm.dueTimeAlarm && !alarm.snooze && alarm.absoluteDate && alarm.absoluteDate == was;
        if (stale) replaced.push_back(alarm);
        return stale;
    });
    if (replaced.empty()) return false;
    if (std::optional<Alarm> alarm = dueTimeAlarm(reminder, former, replaced)) {
        // The same alarm in another form: other clients know it by its UID.
        alarm->uid = replaced.front().uid;
        reminder.alarms.push_back(std::move(*alarm));
    }
    return true;
}

std::optional<Date> AlarmTriggerDates::of(const Reminder& reminder, const Alarm& alarm) {
    return triggerDate(reminder, alarm, [this](const DateComponents& c) { return dates_.date(c); });
}

}  // namespace tavlin::platform
