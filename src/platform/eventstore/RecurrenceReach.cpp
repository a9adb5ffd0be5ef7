#include "platform/eventstore/RecurrenceReach.h"

#include "platform/core/CivilDate.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace tavlin::platform::RecurrenceReach {

namespace {

using Days = long long;     // since 1970-01-01
using Seconds = long long;  // wall-clock seconds since 1970-01-01 00:00
using Frequency = RecurrenceRule::Frequency;

constexpr Seconds kDay = 86400;
constexpr int kMonday = 2;

long long floorDivision(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool contains(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Whether the `value`-th of `length` is listed, a negative entry counting
// from the end.
bool matchesCounted(const std::vector<int>& list, int value, int length) {
    return std::any_of(list.begin(), list.end(),
                       [&](int entry) { return entry > 0 ? entry == value : length + 1 + entry == value; });
}

int daysInYear(int year) {
    return static_cast<int>(CivilDate{year + 1, 1, 1}.dayNumber() - CivilDate{year, 1, 1}.dayNumber());
}

// The last day that counts for a due date.
Days lastDayInReach(const DateComponents& due) {
    const int year = due.year.value_or(1970) + horizonYears;
    const int month = due.month.value_or(1);
    return CivilDate{year, month, std::min(due.day.value_or(1), CivilDate::daysInMonth(year, month))}.dayNumber();
}

CivilDate dateOf(const DateComponents& due) {
    return CivilDate{due.year.value_or(1970), due.month.value_or(1), due.day.value_or(1)};
}

int weekStartOf(const RecurrenceRule& rule) { return rule.weekStart != 0 ? rule.weekStart : kMonday; }

// The first day of week 1 of a year: of the weeks that begin on the rule's
// first day of the week, the first with at least four days in the year.
Days firstWeekOf(int year, int weekStart) {
    const Days january1 = CivilDate{year, 1, 1}.dayNumber();
    const int before = (CivilDate::fromDayNumber(january1).weekday() - weekStart + 7) % 7;
    return before <= 3 ? january1 - before : january1 - before + 7;
}

// Whether the day's week, numbered in the year of weeks it belongs to, is
// one of the rule's.
bool weekMatches(const RecurrenceRule& rule, Days day, int year) {
    const int weekStart = weekStartOf(rule);
    int weekYear = year;
    if (day >= firstWeekOf(year + 1, weekStart)) weekYear = year + 1;
    else if (day < firstWeekOf(year, weekStart)) weekYear = year - 1;
    const Days first = firstWeekOf(weekYear, weekStart);
    const int weeks = static_cast<int>((firstWeekOf(weekYear + 1, weekStart) - first) / 7);
    return matchesCounted(rule.weeksOfTheYear, static_cast<int>((day - first) / 7) + 1, weeks);
}

// Whether one of the rule's weekdays is the day's: any such day, or the
// n-th of its kind in `scope` (the month, or the year), from the end when
// negative.
bool weekdayMatches(const RecurrenceRule& rule, const CivilDate& date, Days scopeStart, int scopeLength, Days day) {
    const int index = static_cast<int>(day - scopeStart);
    return std::any_of(rule.daysOfTheWeek.begin(), rule.daysOfTheWeek.end(), [&](const RecurrenceDayOfWeek& each) {
        if (each.weekday != date.weekday()) return false;
        if (each.weekNumber > 0) return index / 7 + 1 == each.weekNumber;
        if (each.weekNumber < 0) return -((scopeLength - 1 - index) / 7 + 1) == each.weekNumber;
        return true;
    });
}

bool choosesDays(const RecurrenceRule& rule) {
    return !rule.weeksOfTheYear.empty() || !rule.daysOfTheYear.empty() || !rule.daysOfTheMonth.empty() ||
           !rule.daysOfTheWeek.empty();
}

// Whether a day belongs to the set of its interval, by the parts that
// choose days; what the rule leaves open is the due date's (its day of the
// month, its month, its weekday).
bool dayChosen(const RecurrenceRule& rule, Days day, const CivilDate& anchor) {
    const CivilDate date = CivilDate::fromDayNumber(day);
    const int monthLength = CivilDate::daysInMonth(date.year, date.month);
    const Days yearStart = CivilDate{date.year, 1, 1}.dayNumber();
    const int yearLength = daysInYear(date.year);
    if (!rule.monthsOfTheYear.empty() && !contains(rule.monthsOfTheYear, date.month)) return false;
    if (!rule.weeksOfTheYear.empty() && !weekMatches(rule, day, date.year)) return false;
    if (!rule.daysOfTheYear.empty() &&
        !matchesCounted(rule.daysOfTheYear, static_cast<int>(day - yearStart) + 1, yearLength))
        return false;
    if (!rule.daysOfTheMonth.empty() && !matchesCounted(rule.daysOfTheMonth, date.day, monthLength)) return false;
    if (!rule.daysOfTheWeek.empty()) {
        // An ordinal counts in the year only where a yearly rule names no month.
        const bool inYear = rule.frequency == Frequency::yearly && rule.monthsOfTheYear.empty();
        if (!weekdayMatches(rule, date, inYear ? yearStart : day - (date.day - 1), inYear ? yearLength : monthLength,
                            day))
            return false;
    }
    if (choosesDays(rule)) return true;
    switch (rule.frequency) {
    case Frequency::yearly:
        return date.day == anchor.day && (!rule.monthsOfTheYear.empty() || date.month == anchor.month);
    case Frequency::monthly: return date.day == anchor.day;
    case Frequency::weekly: return date.weekday() == anchor.weekday();
    default: return true;
    }
}

// The days of the k-th interval after the due date's: its first and how
// many.
struct Span {
    Days first = 0;
    Days length = 1;
};

Span intervalSpan(const RecurrenceRule& rule, const CivilDate& anchor, long long k) {
    const long long steps = k * std::max(rule.interval, 1);
    switch (rule.frequency) {
    case Frequency::yearly: {
        const int year = static_cast<int>(anchor.year + steps);
        return {CivilDate{year, 1, 1}.dayNumber(), daysInYear(year)};
    }
    case Frequency::monthly: {
        const long long month = static_cast<long long>(anchor.year) * 12 + anchor.month - 1 + steps;
        const int year = static_cast<int>(floorDivision(month, 12));
        const int monthOfYear = static_cast<int>(month - static_cast<long long>(year) * 12) + 1;
        return {CivilDate{year, monthOfYear, 1}.dayNumber(), CivilDate::daysInMonth(year, monthOfYear)};
    }
    case Frequency::weekly: {
        const Days weekOfAnchor = anchor.dayNumber() - (anchor.weekday() - weekStartOf(rule) + 7) % 7;
        return {weekOfAnchor + 7 * steps, 7};
    }
    default: return {anchor.dayNumber() + steps, 1};
    }
}

Seconds unitOf(Frequency frequency) {
    switch (frequency) {
    case Frequency::secondly: return 1;
    case Frequency::minutely: return 60;
    case Frequency::hourly: return 3600;
    default: return kDay;
    }
}

// A part's values within their range, in order, once each.
std::vector<int> sortedWithin(std::vector<int> values, int last) {
    std::erase_if(values, [&](int value) { return value < 0 || value > last; });
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// What the rule sets of a time (its hours, minutes and seconds), or the due
// time's own; the hours, minutes and seconds are left out of a date-only
// due date.
struct Clock {
    std::vector<int> hours, minutes, seconds;  // as the rule lists them; empty: none listed
    int dueHour = 0, dueMinute = 0, dueSecond = 0;

    Clock(const RecurrenceRule& rule, const DateComponents& due) {
        if (!due.hasTime()) return;
        hours = sortedWithin(rule.hours, 23);
        minutes = sortedWithin(rule.minutes, 59);
        // A leap second: no wall clock here shows one.
        seconds = sortedWithin(rule.seconds, 59);
        // Listed, none of them on the clock.
        if (hours.empty() && !rule.hours.empty()) hours = {-1};
        if (minutes.empty() && !rule.minutes.empty()) minutes = {-1};
        if (seconds.empty() && !rule.seconds.empty()) seconds = {-1};
        dueHour = due.hour.value_or(0);
        dueMinute = due.minute.value_or(0);
        dueSecond = due.second.value_or(0);
    }
    std::vector<int> hoursOr() const { return hours.empty() ? std::vector{dueHour} : hours; }
    std::vector<int> minutesOr() const { return minutes.empty() ? std::vector{dueMinute} : minutes; }
    std::vector<int> secondsOr() const { return seconds.empty() ? std::vector{dueSecond} : seconds; }
};

// The times an interval of the rule holds, from its start, in order: the
// parts finer than the frequency expand it, each with the due time's own
// where the rule lists none.
std::vector<Seconds> timesInInterval(const RecurrenceRule& rule, const Clock& clock) {
    std::vector<int> hours{0}, minutes{0}, seconds{0};
    switch (rule.frequency) {
    case Frequency::secondly: break;
    case Frequency::minutely: seconds = clock.secondsOr(); break;
    case Frequency::hourly:
        minutes = clock.minutesOr();
        seconds = clock.secondsOr();
        break;
    default:
        hours = clock.hoursOr();
        minutes = clock.minutesOr();
        seconds = clock.secondsOr();
    }
    std::vector<Seconds> times;
    for (const int hour : hours)
        for (const int minute : minutes)
            for (const int second : seconds)
                if (hour >= 0 && minute >= 0 && second >= 0) times.push_back(hour * 3600 + minute * 60 + second);
    return times;
}

// The places BYSETPOS picks in a set of `size`, in order, once each.
std::vector<std::size_t> pickedPlaces(const std::vector<int>& positions, std::size_t size) {
    std::vector<std::size_t> places;
    const auto count = static_cast<long long>(size);
    for (const int position : positions) {
        const long long place = position > 0 ? position - 1 : count + position;
        if (position != 0 && place >= 0 && place < count) places.push_back(static_cast<std::size_t>(place));
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

// Daily to yearly: each interval is a run of days; its set is its chosen
// days, each at the rule's times.
std::optional<Seconds> intervalOccurrenceAfter(const RecurrenceRule& rule, const CivilDate& anchor,
                                               const std::vector<Seconds>& times, Seconds after, Days lastDay) {
    const Days afterDay = floorDivision(after, kDay);
    for (long long k = 0;; ++k) {
        const Span span = intervalSpan(rule, anchor, k);
        if (span.first > lastDay) return std::nullopt;
        if (span.first + span.length <= afterDay) continue;
        std::vector<Days> days;
        for (Days day = span.first; day < span.first + span.length; ++day)
            if (dayChosen(rule, day, anchor)) days.push_back(day);
        const auto at = [&](std::size_t place) {
            return days[place / times.size()] * kDay + times[place % times.size()];
        };
        if (!rule.setPositions.empty()) {
            for (const std::size_t place : pickedPlaces(rule.setPositions, days.size() * times.size())) {
                if (days[place / times.size()] > lastDay) return std::nullopt;
                if (at(place) > after) return at(place);
            }
            continue;
        }
        // The days before the one `after` falls on hold nothing later.
        const auto from = std::lower_bound(days.begin(), days.end(), afterDay);
        for (auto day = from; day != days.end(); ++day) {
            if (*day > lastDay) return std::nullopt;
            for (const Seconds time : times)
                if (*day * kDay + time > after) return *day * kDay + time;
        }
    }
}

// Hourly, minutely, secondly: intervals of an hour, a minute or a second,
// `interval` of them apart from the due time's; those on a chosen day whose
// hour (minute, second) the rule allows hold the rule's times in them. Day by
// day, each day's intervals are walked in steps or through what the rule
// allows, whichever is fewer.
std::optional<Seconds> finerOccurrenceAfter(const RecurrenceRule& rule, const CivilDate& anchor, const Clock& clock,
                                            const std::vector<Seconds>& times, Seconds anchorAt, Seconds after,
                                            Days lastDay) {
    const Seconds unit = unitOf(rule.frequency);
    const long long interval = std::max(rule.interval, 1);
    const long long perDay = kDay / unit;
    const long long first = floorDivision(anchorAt, unit);
    // Which parts limit the intervals: those not finer than the frequency.
    const std::vector<int> none;
    const std::vector<int>& hours = clock.hours;
    const std::vector<int>& minutes = unit <= 60 ? clock.minutes : none;
    const std::vector<int>& seconds = unit == 1 ? clock.seconds : none;
    const auto allowed = [&](long long ofDay) {
        const Seconds at = ofDay * unit;
        return (hours.empty() || contains(hours, static_cast<int>(at / 3600))) &&
               (minutes.empty() || contains(minutes, static_cast<int>(at / 60 % 60))) &&
               (seconds.empty() || contains(seconds, static_cast<int>(at % 60)));
    };
    // The intervals of a day the rule allows, in order.
    std::vector<long long> allowedOfDay;
    const auto range = [](const std::vector<int>& listed, int count) {
        if (!listed.empty()) return listed;
        std::vector<int> all(count);
        std::iota(all.begin(), all.end(), 0);
        return all;
    };
    const auto count = [](const std::vector<int>& listed, long long all) {
        return listed.empty() ? all : static_cast<long long>(listed.size());
    };
    const long long enumerated =
        count(hours, 24) * (unit <= 60 ? count(minutes, 60) : 1) * (unit == 1 ? count(seconds, 60) : 1);
    const bool throughAllowed = enumerated < perDay / interval;
    if (throughAllowed || interval > 1) {
        for (const int hour : range(hours, 24))
            for (const int minute : unit <= 60 ? range(minutes, 60) : std::vector{0})
                for (const int second : unit == 1 ? range(seconds, 60) : std::vector{0})
                    if (hour >= 0 && minute >= 0 && second >= 0)
                        allowedOfDay.push_back((hour * 3600 + minute * 60 + second) / unit);
        // Every interval lies apart from the first by a multiple of
        // `interval`: of a day's, only one class modulo their common divisor
        // is ever reached.
        const long long common = std::gcd(interval, perDay);
        const long long reached = ((first % common) + common) % common;
        if (std::none_of(allowedOfDay.begin(), allowedOfDay.end(),
                         [&](long long ofDay) { return ofDay % common == reached; }))
            return std::nullopt;
    }
    const auto occurrence = [&](long long index) -> std::optional<Seconds> {
        for (const Seconds time : times)
            if (index * unit + time > after) return index * unit + time;
        return std::nullopt;
    };
    for (Days day = std::max(floorDivision(after, kDay), anchor.dayNumber()); day <= lastDay; ++day) {
        if (!dayChosen(rule, day, anchor)) continue;
        const long long dayStart = day * perDay;
        if (throughAllowed) {
            for (const long long ofDay : allowedOfDay) {
                const long long index = dayStart + ofDay;
                if (index < first || (index - first) % interval != 0) continue;
                if (const auto at = occurrence(index)) return at;
            }
            continue;
        }
        const long long from = std::max(dayStart, first);
        for (long long index = first + (from - first + interval - 1) / interval * interval; index < dayStart + perDay;
             index += interval) {
            if (!allowed(index - dayStart)) continue;
            if (const auto at = occurrence(index)) return at;
        }
    }
    return std::nullopt;
}

}  // namespace

bool isInReach(const DateComponents& occurrence, const DateComponents& due) {
    return dateOf(occurrence).dayNumber() <= lastDayInReach(due);
}

bool canBeFollowed(const RecurrenceRule& rule) {
    const Frequency frequency = rule.frequency;
    const bool yearly = frequency == Frequency::yearly;
    const bool monthly = frequency == Frequency::monthly;
    const bool weekly = frequency == Frequency::weekly;
    const bool daily = frequency == Frequency::daily;
    if (!rule.weeksOfTheYear.empty() && !yearly) return false;
    if (!rule.daysOfTheYear.empty() && (daily || weekly || monthly)) return false;
    if (!rule.daysOfTheMonth.empty() && weekly) return false;
    const bool ordinals = std::any_of(rule.daysOfTheWeek.begin(), rule.daysOfTheWeek.end(),
                                      [](const RecurrenceDayOfWeek& day) { return day.weekNumber != 0; });
    return !ordinals || monthly || (yearly && rule.weeksOfTheYear.empty());
}

std::optional<WallTime> occurrenceAfter(const DateComponents& due, const RecurrenceRule& rule) {
    if (!canBeFollowed(rule)) return std::nullopt;
    const CivilDate anchor = dateOf(due);
    const Clock clock(rule, due);
    std::vector<Seconds> times = timesInInterval(rule, clock);
    const Days lastDay = lastDayInReach(due);
    const Seconds anchorAt = anchor.dayNumber() * kDay + clock.dueHour * 3600 + clock.dueMinute * 60 + clock.dueSecond;
    // A date-only due date cannot tell a later time of its own day from itself.
    const Seconds after = due.hasTime() ? anchorAt : anchorAt + kDay - 1;
    std::optional<Seconds> found;
    if (times.empty()) return std::nullopt;  // times listed, none on a clock
    if (unitOf(rule.frequency) == kDay) {
        found = intervalOccurrenceAfter(rule, anchor, times, after, lastDay);
    } else {
        if (!rule.setPositions.empty()) {
            std::vector<Seconds> picked;
            for (const std::size_t place : pickedPlaces(rule.setPositions, times.size()))
                picked.push_back(times[place]);
            times = std::move(picked);
        }
        if (!times.empty()) found = finerOccurrenceAfter(rule, anchor, clock, times, anchorAt, after, lastDay);
    }
    if (!found) return std::nullopt;
    const Days day = floorDivision(*found, kDay);
    const CivilDate date = CivilDate::fromDayNumber(day);
    const Seconds ofDay = *found - day * kDay;
    return WallTime{.year = date.year,
                    .month = date.month,
                    .day = date.day,
                    .hour = static_cast<int>(ofDay / 3600),
                    .minute = static_cast<int>(ofDay / 60 % 60),
                    .second = static_cast<int>(ofDay % 60)};
}

}  // namespace tavlin::platform::RecurrenceReach
