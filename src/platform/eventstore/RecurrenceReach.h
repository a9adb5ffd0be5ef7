#pragma once

#include "platform/core/DateComponents.h"
#include "platform/eventstore/Reminder.h"

#include <optional>

// How far the search for a rule's next occurrence goes, and the parts of it
// that libical cannot be trusted to bound. libical walks a rule that never
// matches (FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30) one step at a time up to the
// year 2582 inside a single call: hours of work for a secondly rule. Here the
// walk is over days, and stops at the horizon.

namespace tavlin::platform::RecurrenceReach {

// No occurrence more than this many years after the due date counts: a rule
// that reaches none by then repeats no more. A ten-year renewal still repeats.
constexpr int horizonYears = 20;

// A wall-clock time, zone-free, as libical steps through them.
struct WallTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Whether `occurrence` lies within the horizon of `due`.
bool isInReach(const DateComponents& occurrence, const DateComponents& due);

// For a rule that steps by days or finer (daily, hourly, minutely,
// secondly): its first occurrence later than `due` at the precision `due`
// is written in, computed over the days in reach. The rule's parts are
// read as libical reads them at these frequencies: each limits the days,
// compared as written (a day counted from the end, or a weekday with an
// ordinal, matches no day), and BYSETPOS changes nothing. The rule's end
// is not looked at. Nothing when no occurrence is in reach.
std::optional<WallTime> finerOccurrenceAfter(const DateComponents& due, const RecurrenceRule& rule);

// For a monthly rule: whether a month it visits within reach holds a day
// later than `due`'s. libical looks for one month by month up to 2582.
bool monthlyHasDayInReach(const DateComponents& due, const RecurrenceRule& rule);

}  // namespace tavlin::platform::RecurrenceReach
