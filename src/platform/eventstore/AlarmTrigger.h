#pragma once

#include "platform/core/Calendar.h"
#include "platform/core/Date.h"
#include "platform/core/DateCache.h"
#include "platform/eventstore/Reminder.h"

#include <optional>

namespace tavlin::platform {

// When a reminder's alarm goes off: its absolute date, or its offset from
// the due date (from the start date when it says so), floating and
// date-only times read in `calendar`'s zone. Nothing for an alarm at a
// place, one without a trigger, or an offset from a date the reminder
// lacks.
std::optional<Date> alarmTriggerDate(const Reminder& reminder, const Alarm& alarm, const Calendar& calendar);

// Whether the alarm's firing at `triggerDate` has been acknowledged.
inline bool isAcknowledged(const Alarm& alarm, Date triggerDate) {
    return alarm.acknowledged && *alarm.acknowledged >= triggerDate;
}

// The alarm Tavlin sets for the reminder's due time: an offset of 0 from a
// floating due time, so that it goes off at the due time's clock in any
// zone, else at the due instant; nothing for a due date without a time. It
// keeps the acknowledgement of one of `replaced` that went off at the same
// instant, so that a firing already shown is not shown again.
std::optional<Alarm> dueTimeAlarm(const Reminder& reminder, const Calendar& calendar,
                                  const std::vector<Alarm>& replaced = {});

// Tavlin's alarms at the instant that the reminder's floating due time had
// in `former`'s zone, as it wrote them before they followed the due time,
// are set to follow it; true when any was.
bool followDueTime(Reminder& reminder, const Calendar& former);

// alarmTriggerDate for many reminders, again and again: the due dates are
// mostly the same from one look to the next, so each is read once and
// kept. Main thread only.
class AlarmTriggerDates {
public:
    explicit AlarmTriggerDates(Calendar calendar) : dates_(std::move(calendar)) {}

    std::optional<Date> of(const Reminder& reminder, const Alarm& alarm);
    const Calendar& calendar() const { return dates_.calendar(); }

private:
    DateCache dates_;
};

}  // namespace tavlin::platform
