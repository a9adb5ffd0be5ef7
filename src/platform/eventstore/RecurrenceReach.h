#pragma once

#include "platform/core/DateComponents.h"
#include "platform/eventstore/Reminder.h"

#include <optional>

// The next occurrence of a rule, as the iCalendar rules define it (each
// part of the rule expanding or limiting the set of each interval in
// their order, then BYSETPOS picking from that set), and how far the
// search for it goes. libical walks a rule that never matches
// (FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30) one step at a time up to the year
// 2582 inside a single call, and reads some parts otherwise (a day counted
// from the end of the month in a daily rule matches no day, BYSETPOS is
// left out of weekly rules and of the times of a day): here each interval
// is worked out whole, and the search stops at the horizon.

namespace tavlin::platform::RecurrenceReach {

// No occurrence more than this many years after the due date counts: a rule
// that reaches none by then repeats no more. A ten-year renewal still repeats.
constexpr int horizonYears = 20;

// A wall-clock time, zone-free, as the rule steps through them.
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

// Whether the rule can be followed: no part that has no meaning at its
// frequency (BYWEEKNO but in a yearly rule, BYYEARDAY in a daily, weekly or
// monthly one, BYMONTHDAY in a weekly one), and a weekday with an ordinal
// only in a monthly or yearly rule (and not beside BYWEEKNO).
bool canBeFollowed(const RecurrenceRule& rule);

// The rule's first occurrence later than `due` (which is its first), at the
// precision `due` is written in: on a date-only due date a later day, whose
// times the rule's hours, minutes and seconds do not change. The rule's end
// is not looked at. Nothing when no occurrence is in reach, or the rule
// cannot be followed.
std::optional<WallTime> occurrenceAfter(const DateComponents& due, const RecurrenceRule& rule);

}  // namespace tavlin::platform::RecurrenceReach
