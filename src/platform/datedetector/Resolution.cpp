#include "platform/datedetector/Resolution.h"

#include "platform/core/CivilDate.h"
#include "platform/core/IcuString.h"

#include <unicode/basictz.h>
#include <unicode/calendar.h>
#include <unicode/simpletz.h>
#include <unicode/tztrans.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace tavlin::platform::datedetector {

namespace {

constexpr double kGraceSeconds = 60;

// Times are read to the second at most, so the fraction of the reference's
// second says nothing about whether one has passed.
Date wholeSecond(Date date) { return Date::fromSecondsSince1970(std::floor(date.secondsSince1970())); }
constexpr int kDaysPerWeek = 7;
constexpr int kFriday = 6;

}  // namespace

// What a thread keeps of the calendar its searches read against: the ICU
// calendar, the reference's day with the instants that fall on it, and the
// wall times last placed on it. The searches of a parse, and the parses of
// a line typed a key at a time, place the same days and times again, and
// each placing costs ICU a full computation of its fields.
struct KeptCalendar {
    std::optional<Calendar> of;
    std::unique_ptr<icu::Calendar> calendar;
    struct Day {
        CivilDate day;
        Date start;  // every instant from here on to `end` falls on `day`
        Date end;
    };
    std::optional<Day> referenceDay;
    struct Placed {
        CivilDate day;
        int hour = 0;
        int minute = 0;
        int second = 0;
        std::optional<Date> instant;
    };
    std::array<Placed, 16> placed{};
    std::size_t placedCount = 0;
    std::size_t nextPlaced = 0;
};

namespace {

// Days and wall times on one ICU calendar: lenient, a skipped wall time
// moved to the end of the gap (02:30 on the night the clocks go forward is
// 03:00), a repeated one taken at its first occurrence. With `kept`, the
// wall times placed are kept there.
class WallClock {
public:
    WallClock(icu::Calendar& calendar, KeptCalendar* kept) : calendar_(calendar), kept_(kept) {
        calendar_.setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    }

    CivilDate dayOf(Date date) const {
        UErrorCode status = U_ZERO_ERROR;
        calendar_.setTime(date.toUDate(), status);
        return {calendar_.get(UCAL_YEAR, status), calendar_.get(UCAL_MONTH, status) + 1,
                calendar_.get(UCAL_DATE, status)};
    }

    std::optional<Date> at(CivilDate day, int hour, int minute, int second) const {
        if (!kept_) return placed(day, hour, minute, second);
        for (std::size_t index = 0; index < kept_->placedCount; ++index) {
            const KeptCalendar::Placed& entry = kept_->placed[index];
            if (entry.day == day && entry.hour == hour && entry.minute == minute && entry.second == second)
                return entry.instant;
        }
        const std::optional<Date> instant = placed(day, hour, minute, second);
        kept_->placed[kept_->nextPlaced] = {day, hour, minute, second, instant};
        kept_->nextPlaced = (kept_->nextPlaced + 1) % kept_->placed.size();
        kept_->placedCount = std::min(kept_->placedCount + 1, kept_->placed.size());
        return instant;
    }

    // Whether the zone's offset holds from `from` to `to`, both included.
    bool offsetHolds(Date from, Date to) const {
        const auto* zone = dynamic_cast<const icu::BasicTimeZone*>(&calendar_.getTimeZone());
        if (!zone) return false;
        icu::TimeZoneTransition transition;
        return !zone->getNextTransition(from.toUDate(), true, transition) || transition.getTime() > to.toUDate();
    }

private:
    std::optional<Date> placed(CivilDate day, int hour, int minute, int second) const {
        UErrorCode status = U_ZERO_ERROR;
        calendar_.clear();
        calendar_.set(day.year, day.month - 1, day.day, hour, minute, second);
        const UDate instant = calendar_.getTime(status);
        if (U_FAILURE(status)) return std::nullopt;
        return Date::fromUDate(instant);
    }

    icu::Calendar& calendar_;
    KeptCalendar* kept_;
};

// The reference's day on the kept calendar (`clock` reads it), which every
// search of a parse asks for, and every parse with a reference a moment
// later. The day is kept with the instants that fall on it: those of a day
// of 24 hours whose offset holds throughout, where the wall clock runs
// evenly from its midnight to the next.
CivilDate referenceDay(Date reference, const WallClock& clock, KeptCalendar& kept) {
    if (kept.referenceDay && kept.referenceDay->start <= reference && reference < kept.referenceDay->end)
        return kept.referenceDay->day;
    constexpr double kSecondsPerDay = 24 * 60 * 60;
    const CivilDate day = clock.dayOf(reference);
    const std::optional<Date> start = clock.at(day, 0, 0, 0);
    const std::optional<Date> end = clock.at(day.addingDays(1), 0, 0, 0);
    kept.referenceDay.reset();
    if (start && end && end->secondsSince1970() - start->secondsSince1970() == kSecondsPerDay && *start <= reference &&
        reference < *end && clock.offsetHolds(*start, *end))
        kept.referenceDay = KeptCalendar::Day{day, *start, *end};
    return day;
}

// Places one phrase. "Today" is the reference's day on the wall clock (in
// the stated zone, when the phrase has one); "within the grace" is not more
// than 60 seconds before the reference.
class Placement {
public:
    Placement(const WallClock& clock, const DetectionContext& context, CivilDate today)
        : clock_(clock),
          reference_(context.reference),
          grace_(wholeSecond(context.reference).addingTimeInterval(-kGraceSeconds)),
          today_(today),
          firstWeekday_(context.calendar.firstWeekday()) {}

    std::optional<Date> of(const Phrase& phrase) const {
        if (phrase.minutesAhead) return reference_.addingTimeInterval(*phrase.minutesAhead * 60.0);
        if (!phrase.time) {
            const std::optional<CivilDate> day = dayOf(*phrase.day);
            return day ? at(*day, WrittenTime{.hour = 12}) : std::nullopt;
        }
        if (!phrase.day) return timeOnly(*phrase.time);
        return dayAndTime(*phrase.day, *phrase.time);
    }

private:
    // A time the parser can roll stays on today even when it has passed;
    // any other goes to its next occurrence.
    std::optional<Date> timeOnly(const WrittenTime& time) const {
        const std::optional<Date> today = at(today_, time);
        if (today && *today < grace_ && time.rollsForward) return at(today_.addingDays(1), time);
        return today;
    }

    std::optional<Date> dayAndTime(const WrittenDay& written, const WrittenTime& time) const {
        const std::optional<CivilDate> day = dayOf(written);
        if (!day) return std::nullopt;
        const std::optional<Date> moment = at(*day, time);
        if (!moment || *moment >= grace_ || *day != today_) return moment;
        // Today at an hour on the dial that has passed: its other half when
        // that is still ahead ("heute um sechs" said at ten is six in the
        // evening), not a time already gone.
        if (written.kind == WrittenDay::Kind::relative && time.dialHour && time.hour < 12) {
            WrittenTime evening = time;
            evening.hour += 12;
            if (const std::optional<Date> later = at(*day, evening); later && *later >= grace_) return later;
        }
        // Passed today: a weekday means the same weekday next week; an
        // ordinal day the next month with that day, unless the parser
        // rolls it itself.
        if (written.kind == WrittenDay::Kind::weekday && written.mode == WeekdayMode::fromToday)
            return at(day->addingDays(kDaysPerWeek), time);
        if (written.kind == WrittenDay::Kind::dayOfMonth && time.rollsForward) {
            if (const std::optional<CivilDate> next = dayOfMonth(written.day, today_.addingDays(1)))
                return at(*next, time);
        }
        return moment;
    }

    std::optional<CivilDate> dayOf(const WrittenDay& written) const {
        switch (written.kind) {
        case WrittenDay::Kind::relative: return today_.addingDays(written.offset);
        case WrittenDay::Kind::weekday:
            return weekday(written.weekday, written.mode).addingDays(kDaysPerWeek * written.offset);
        case WrittenDay::Kind::calendarDate: return calendarDate(written.year, written.month, written.day);
        case WrittenDay::Kind::dayOfMonth: {
            const std::optional<CivilDate> day = dayOfMonth(written.day, today_);
            if (day && written.weekday != 0 && day->weekday() != written.weekday) return std::nullopt;
            return day;
        }
        case WrittenDay::Kind::monthsAhead: return monthsAhead(written.offset);
        case WrittenDay::Kind::weekend: return weekend(written.offset);
        case WrittenDay::Kind::periodEnd: return periodEnd(written.period, written.month, written.year, written.offset);
        case WrittenDay::Kind::weekdayOfMonth:
            return weekdayOfMonth(written.weekday, written.day, written.offset, written.month);
        }
        return std::nullopt;
    }

    // The same day so many months on, or the month's last day when it is
    // shorter (31 January and a month is 28 February).
    CivilDate monthsAhead(int months) const {
        const int index = today_.month - 1 + months;
        const int year = today_.year + index / 12, month = index % 12 + 1;
        return {year, month, std::min(today_.day, CivilDate::daysInMonth(year, month))};
    }

    // The Saturday of the weekend under way or coming, so many weekends on.
    // The last day of this week (its Friday, from today on), of this month
    // or of the month named (in the year written, else this year's, or next
    // year's once it is past), or of this year; or of the next one of them.
    std::optional<CivilDate> periodEnd(Period period, int month, std::optional<int> writtenYear, int ahead) const {
        switch (period) {
        case Period::week: return weekday(kFriday, ahead > 0 ? WeekdayMode::followingWeek : WeekdayMode::fromToday);
        case Period::month: {
            if (month == 0 && ahead > 0) {
                const CivilDate next = monthsAhead(ahead);
                return CivilDate{next.year, next.month, CivilDate::daysInMonth(next.year, next.month)};
            }
            const int named = month == 0 ? today_.month : month;
            const int year = writtenYear ? *writtenYear : named < today_.month ? today_.year + 1 : today_.year;
            if (year < 1 || year > 9999) return std::nullopt;
            return CivilDate{year, named, CivilDate::daysInMonth(year, named)};
        }
        case Period::year: return CivilDate{today_.year + ahead, 12, 31};
        }
        return std::nullopt;
    }

    // The first, second … (`which` from 1) or last (-1) `weekday` of the
    // month so many months on, or of the month named (this year's, else
    // next year's); this month's, once it is past, next month's.
    std::optional<CivilDate> weekdayOfMonth(int weekday, int which, int monthsAhead, int named) const {
        constexpr int kMonthsInAYear = 12;
        if (named != 0) monthsAhead = (named - today_.month + kMonthsInAYear) % kMonthsInAYear;
        for (int ahead = monthsAhead; ahead <= monthsAhead + kMonthsInAYear; ahead += named != 0 ? kMonthsInAYear : 1) {
            const int index = today_.month - 1 + ahead;
            const int year = today_.year + index / 12, month = index % 12 + 1;
            const CivilDate first{year, month, 1};
            const CivilDate last{year, month, CivilDate::daysInMonth(year, month)};
            std::optional<CivilDate> day;
            if (which < 0) {
                day = last.addingDays(-((last.weekday() - weekday + kDaysPerWeek) % kDaysPerWeek));
            } else {
                const CivilDate found = first.addingDays((weekday - first.weekday() + kDaysPerWeek) % kDaysPerWeek +
                                                         kDaysPerWeek * (which - 1));
                if (found.month == month) day = found;
            }
            if (!day) return std::nullopt;
            if (ahead > 0 || *day >= today_) return day;
        }
        return std::nullopt;
    }

    CivilDate weekend(int weekendsAhead) const {
        constexpr int kSunday = 1, kSaturday = 7;
        const CivilDate saturday =
            today_.weekday() == kSunday
                ? today_.addingDays(-1)
                : today_.addingDays((kSaturday - today_.weekday() + kDaysPerWeek) % kDaysPerWeek);
        const CivilDate day = saturday.addingDays(kDaysPerWeek * weekendsAhead);
        return day < today_ ? today_ : day;
    }

    CivilDate weekday(int weekday, WeekdayMode mode) const {
        const auto daysUntil = [weekday](CivilDate from) {
            return (weekday - from.weekday() + kDaysPerWeek) % kDaysPerWeek;
        };
        switch (mode) {
        case WeekdayMode::afterToday: {
            const CivilDate tomorrow = today_.addingDays(1);
            return tomorrow.addingDays(daysUntil(tomorrow));
        }
        case WeekdayMode::followingWeek: {
            const int intoWeek = (today_.weekday() - firstWeekday_ + kDaysPerWeek) % kDaysPerWeek;
            const CivilDate nextWeek = today_.addingDays(kDaysPerWeek - intoWeek);
            return nextWeek.addingDays(daysUntil(nextWeek));
        }
        case WeekdayMode::fromToday:
        case WeekdayMode::past: break;
        }
        return today_.addingDays(daysUntil(today_));
    }

    // With a year, that day, past or not; without one, its next occurrence
    // from today on (29 February in the next leap year).
    std::optional<CivilDate> calendarDate(std::optional<int> year, int month, int day) const {
        if (year) {
            if (!CivilDate::isValid(*year, month, day)) return std::nullopt;
            return CivilDate{*year, month, day};
        }
        for (int candidate = today_.year; candidate <= today_.year + 8; ++candidate)
            if (CivilDate::isValid(candidate, month, day) && CivilDate{candidate, month, day} >= today_)
                return CivilDate{candidate, month, day};
        return std::nullopt;
    }

    // The first day `day` of a month from `from` on, passing over months
    // that lack it.
    static std::optional<CivilDate> dayOfMonth(int day, CivilDate from) {
        for (int months = 0; months <= 12; ++months) {
            const int index = from.month - 1 + months;
            const CivilDate candidate{from.year + index / 12, index % 12 + 1, day};
            if (CivilDate::isValid(candidate.year, candidate.month, day) && candidate >= from) return candidate;
        }
        return std::nullopt;
    }

    // Midnight ends the named day, and a time after it ("Friday night at
    // 2") falls on the next.
    std::optional<Date> at(CivilDate day, const WrittenTime& time) const {
        if (time.midnight) return clock_.at(day.addingDays(1), 0, 0, 0);
        return clock_.at(time.nextDay ? day.addingDays(1) : day, time.hour, time.minute, time.second);
    }

    const WallClock& clock_;
    Date reference_;
    Date grace_;
    CivilDate today_;
    int firstWeekday_;
};

}  // namespace

// Making an ICU calendar costs more than reading a short text, and every
// search of a session reads against the same calendar: each thread keeps
// the last one it made. Every use sets all it reads, so none leaks into the
// next search. Comparing calendars costs too: a search looks once, at its
// first phrase.
KeptCalendar& Resolver::kept() {
    if (kept_) return *kept_;
    thread_local KeptCalendar kept;
    if (!kept.of || !(*kept.of == context_.calendar)) {
        kept = KeptCalendar{};
        kept.calendar = context_.calendar.makeIcuCalendar();
        kept.of = context_.calendar;
    }
    kept_ = &kept;
    return kept;
}

// Six on the dial, said alone on a 12-hour clock, is six in the evening.
std::optional<Phrase> Resolver::eveningAtSix(const Phrase& phrase) const {
    constexpr int kSix = 6, kNoon = 12;
    if (!context_.twelveHourClock || !phrase.time || phrase.time->dialHour != kSix || phrase.time->hour != kSix)
        return std::nullopt;
    Phrase evening = phrase;
    evening.time->hour += kNoon;
    evening.time->afternoonGuessed = true;
    return evening;
}

std::optional<DetectedDate> Resolver::resolve(const Phrase& written) {
    const std::optional<Phrase> evening = eveningAtSix(written);
    const Phrase& phrase = evening ? *evening : written;
    KeptCalendar& kept = this->kept();
    std::unique_ptr<icu::Calendar> zoned;
    if (phrase.time && phrase.time->zoneOffsetSeconds) {
        zoned.reset(kept.calendar->clone());
        zoned->adoptTimeZone(new icu::SimpleTimeZone(phrase.time->zoneOffsetSeconds.value() * 1000,
                                                     icuView(phrase.time->zoneIdentifier)));
    }
    const WallClock clock(zoned ? *zoned : *kept.calendar, zoned ? nullptr : &kept);
    const CivilDate today = zoned ? clock.dayOf(context_.reference) : referenceDay(context_.reference, clock, kept);
    std::optional<Date> date = Placement(clock, context_, today).of(phrase);
    TextRange range = phrase.range;
    // "perşembe 3 elma al": a number after a weekday that the day of the
    // month does not fall on counts something; the weekday stands alone.
    if (!date && phrase.day && phrase.day->kind == WrittenDay::Kind::dayOfMonth && phrase.day->weekdayEnd > 0 &&
        !phrase.time) {
        Phrase weekday = phrase;
        weekday.day = WrittenDay{.kind = WrittenDay::Kind::weekday, .weekday = phrase.day->weekday};
        weekday.range = TextRange::fromBounds(phrase.range.location, phrase.day->weekdayEnd);
        date = Placement(clock, context_, today).of(weekday);
        range = weekday.range;
    }
    if (!date) return std::nullopt;
    DetectedDate detected{.range = range,
                          .date = *date,
                          .dayWritten = phrase.day.has_value(),
                          .timeWritten = phrase.time.has_value(),
                          .partOfDay = phrase.partOfDay};
    if (zoned) detected.zoneIdentifier = phrase.time->zoneIdentifier;
    if (phrase.time) {
        detected.durationSeconds = phrase.time->durationSeconds;
        detected.afternoonGuessed = phrase.time->afternoonGuessed;
        detected.dialHour = phrase.time->dialHour;
    }
    if (phrase.minutesAhead) detected.timeWritten = true;
    return detected;
}

}  // namespace tavlin::platform::datedetector
