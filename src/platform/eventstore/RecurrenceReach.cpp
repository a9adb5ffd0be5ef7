#include "platform/eventstore/RecurrenceReach.h"

#include "platform/core/CivilDate.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tavlin::platform::RecurrenceReach {

namespace {

using Days = std::int64_t;     // since 1970-01-01
using Seconds = std::int64_t;  // wall-clock seconds since 1970-01-01 00:00

constexpr Seconds kDay = 86400;

Seconds floorDivision(Seconds a, Seconds b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool contains(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The last day that counts for a due date.
Days lastDayInReach(const DateComponents& due) {
    const int year = due.year.value_or(1970) + horizonYears;
    const int month = due.month.value_or(1);
    return CivilDate{year, month, std::min(due.day.value_or(1), CivilDate::daysInMonth(year, month))}.dayNumber();
}

Days dayOf(const DateComponents& due) {
    return CivilDate{due.year.value_or(1970), due.month.value_or(1), due.day.value_or(1)}.dayNumber();
}

// Whether a day is one a daily or finer rule gives occurrences on.
bool dayMatches(const RecurrenceRule& rule, Days z) {
    const CivilDate date = CivilDate::fromDayNumber(z);
    if (!rule.monthsOfTheYear.empty() && !contains(rule.monthsOfTheYear, date.month)) return false;
    if (!rule.daysOfTheMonth.empty() && !contains(rule.daysOfTheMonth, date.day)) return false;
    if (!rule.daysOfTheYear.empty() &&
        !contains(rule.daysOfTheYear, static_cast<int>(z - CivilDate{date.year, 1, 1}.dayNumber() + 1)))
        return false;
    const int day = date.weekday();
    return rule.daysOfTheWeek.empty() ||
           std::any_of(rule.daysOfTheWeek.begin(), rule.daysOfTheWeek.end(),
                       [&](const RecurrenceDayOfWeek& each) { return each.weekNumber == 0 && each.weekday == day; });
}

Seconds unitOf(RecurrenceRule::Frequency frequency) {
    switch (frequency) {
    case RecurrenceRule::Frequency::secondly: return 1;
    case RecurrenceRule::Frequency::minutely: return 60;
    case RecurrenceRule::Frequency::hourly: return 3600;
    default: return kDay;
    }
}

// The days of a month that a monthly rule gives, in order, as libical
// expands them.
std::vector<int> monthDays(const RecurrenceRule& rule, int year, int month, int anchorDay) {
    const int length = CivilDate::daysInMonth(year, month);
    std::vector<bool> chosen(length + 1, false);
    for (const int day : rule.daysOfTheMonth) {
        const int resolved = day > 0 ? day : length + 1 + day;
        if (resolved >= 1 && resolved <= length) chosen[resolved] = true;
    }
    if (rule.daysOfTheMonth.empty() && rule.daysOfTheWeek.empty() && anchorDay <= length) chosen[anchorDay] = true;
    if (!rule.daysOfTheWeek.empty()) {
        std::vector<bool> byWeekday(length + 1, false);
        for (const RecurrenceDayOfWeek& each : rule.daysOfTheWeek) {
            std::vector<int> matching;
            for (int day = 1; day <= length; ++day)
                if (CivilDate{year, month, day}.weekday() == each.weekday) matching.push_back(day);
            const int count = static_cast<int>(matching.size());
            if (each.weekNumber == 0)
                for (const int day : matching) byWeekday[day] = true;
            else if (each.weekNumber > 0 && each.weekNumber <= count) byWeekday[matching[each.weekNumber - 1]] = true;
            else if (each.weekNumber < 0 && -each.weekNumber <= count)
                byWeekday[matching[count + each.weekNumber]] = true;
        }
        const bool limits = !rule.daysOfTheMonth.empty();
        for (int day = 1; day <= length; ++day) chosen[day] = limits ? chosen[day] && byWeekday[day] : byWeekday[day];
    }
    std::vector<int> days;
    for (int day = 1; day <= length; ++day)
        if (chosen[day]) days.push_back(day);
    if (rule.setPositions.empty()) return days;
    std::vector<int> kept;
    const int total = static_cast<int>(days.size());
    for (int i = 0; i < total; ++i)
        if (contains(rule.setPositions, i + 1) || contains(rule.setPositions, i - total)) kept.push_back(days[i]);
    return kept;
}

}  // namespace

bool isInReach(const DateComponents& occurrence, const DateComponents& due) {
    return dayOf(occurrence) <= lastDayInReach(due);
}

std::optional<WallTime> finerOccurrenceAfter(const DateComponents& due, const RecurrenceRule& rule) {
    const Seconds step = unitOf(rule.frequency) * std::max(rule.interval, 1);
    const Days anchorDay = dayOf(due);
    const Seconds anchor =
        anchorDay * kDay +
        (due.hasTime() ? due.hour.value_or(0) * 3600 + due.minute.value_or(0) * 60 + due.second.value_or(0) : 0);
    const Days lastDay = lastDayInReach(due);
    // The first step at or after `from`, never the due date itself.
    const auto firstStepFrom = [&](Seconds from) {
        const Seconds steps = std::max<Seconds>(1, floorDivision(from - anchor + step - 1, step));
        return anchor + steps * step;
    };
    // A date-only due date cannot tell a later time of its own day from itself.
    Seconds at = firstStepFrom(due.hasTime() ? anchor + 1 : (anchorDay + 1) * kDay);
    // Each turn moves on by at least a day, so the days in reach bound it.
    for (;;) {
        Days day = floorDivision(at, kDay);
        if (day > lastDay) return std::nullopt;
        if (dayMatches(rule, day)) {
            const CivilDate date = CivilDate::fromDayNumber(day);
            const Seconds ofDay = at - day * kDay;
            return WallTime{.year = date.year,
                            .month = date.month,
                            .day = date.day,
                            .hour = static_cast<int>(ofDay / 3600),
                            .minute = static_cast<int>(ofDay / 60 % 60),
                            .second = static_cast<int>(ofDay % 60)};
        }
        do {
            if (++day > lastDay) return std::nullopt;
        } while (!dayMatches(rule, day));
        at = firstStepFrom(day * kDay);
    }
}

bool monthlyHasDayInReach(const DateComponents& due, const RecurrenceRule& rule) {
    const int interval = std::max(rule.interval, 1);
    const int anchorDay = due.day.value_or(1);
    const std::int64_t anchorMonth = due.year.value_or(1970) * 12 + due.month.value_or(1) - 1;
    for (std::int64_t month = anchorMonth; month <= anchorMonth + horizonYears * 12; month += interval) {
        const int year = static_cast<int>(month / 12);
        const int monthOfYear = static_cast<int>(month % 12) + 1;
        if (!rule.monthsOfTheYear.empty() && !contains(rule.monthsOfTheYear, monthOfYear)) continue;
        const std::vector<int> days = monthDays(rule, year, monthOfYear, anchorDay);
        // Every occurrence keeps the due date's time: on its own day, none is later.
        if (month == anchorMonth ? !days.empty() && days.back() > anchorDay : !days.empty()) return true;
    }
    return false;
}

}  // namespace tavlin::platform::RecurrenceReach
