#include "parsing/DatePairing.h"

#include "parsing/TextHelpers.h"
#include "parsing/TimeExpressions.h"

#include <algorithm>
#include <cstdlib>

namespace tavlin::parsing::QuickAddParser {

using namespace Qt::StringLiterals;
using platform::DateComponents;
using platform::DetectedDate;
using platform::TextRange;

namespace {

struct DayPartner {
    TextRange range;
    DateComponents components;
    std::optional<int> partHour;  // "tomorrow evening": its part of the day's usual hour
};

// A time written apart from the date it belongs to.
struct TimeCandidate {
    TextRange range;
    std::vector<DialReading> readings;
    DialReading resolved;
    std::optional<int> dialHour;  // said on the dial with nothing saying its half of the day
};

// The hour on the dial of a time the rules read in both halves of the day
// ("quarter past 8"); nothing for one they read in one ("8:15 pm").
std::optional<int> dialHourOf(const std::vector<DialReading>& readings) {
    constexpr int kNoon = 12;
    if (readings.size() < 2) return std::nullopt;
    const int hour = readings.front().hour % kNoon;
    return hour == 0 ? kNoon : hour;
}

TimeCandidate ruleTime(const RuleDateCandidate& rule) {
    return {
        rule.range, rule.dialReadings, {*rule.components.hour, *rule.components.minute}, dialHourOf(rule.dialReadings)};
}

// A detector match that reads as a time and nothing else, or as a day and nothing else.
bool isTimeOnly(bool hasTime, const QString& matched, const BoundDetector& detector,
                const ParserVocabulary& vocabulary) {
    return hasTime && !hasDateBesideClockTime(matched, detector, vocabulary);
}
bool isDayOnly(bool hasTime, const QString& matched, const BoundDetector& detector,
               const ParserVocabulary& vocabulary) {
    return !hasTime && hasDateBesideClockTime(matched, detector, vocabulary);
}

// The same, as the detector read the phrase: a time with no day written
// ("at 3", "saat 15'te", "ב-9"), which the blanking of explicit clock times
// cannot tell from a date, or a day with no time.
bool readsTimeAlone(const DetectedDate& match, const QString& text, const ParserVocabulary& vocabulary) {
    return !match.dayWritten && detectedTime(match, text, vocabulary);
}
bool readsDayAlone(const DetectedDate& match, const QString& text, const ParserVocabulary& vocabulary) {
    return match.dayWritten && !detectedTime(match, text, vocabulary);
}
// A day with a part of the day ("tomorrow evening", "demain soir"): its time
// is only the part's usual hour, which a clock time apart from it replaces.
bool readsDayWithPart(const DetectedDate& match) { return match.dayWritten && match.partOfDay; }

// Whether a time is said as on a clock ("at 8", "saa moja usiku"), not by
// words that only name a time and may be the title's (Hebrew "ארוחת
// צהריים", lunch, holds noon).
bool saysClockTime(const QString& matched, const ParserVocabulary& vocabulary) {
    const QStringList words = splitOnWhitespace(matched);
    return !std::all_of(words.begin(), words.end(),
                        [&](const QString& word) { return vocabulary.timeWords.contains(word); });
}

DateComponents withTime(DateComponents components, DialReading time) {
    components.hour = time.hour;
    components.minute = time.minute;
    return components;
}

// A day at a time said apart from it. Where the day names its part of the
// day, a time said on the dial goes where the detector puts one said beside
// it: "tomorrow evening … at 8" is 20:00, "sábado por la noche … a las 9"
// 21:00, "Saturday night … at 2" Sunday 02:00, a morning's 5 five o'clock.
DateComponents atTimeInPart(const DateComponents& day, DialReading time, std::optional<int> dialHour,
                            std::optional<int> partHour, const platform::Calendar& calendar) {
    if (!partHour || !dialHour) return withTime(day, time);
    const platform::HourInPartOfDay placed = platform::hourInPartOfDay(*dialHour, *partHour);
    const DateComponents paired = withTime(day, {placed.hour, time.minute});
    if (!placed.nextDay) return paired;
    const auto date = calendar.date(paired);
    const auto later = date ? calendar.dateByAdding(platform::CalendarComponent::Day, 1, *date) : std::nullopt;
    return later ? dueComponents(calendar, *later, true) : paired;
}

// Whether the line dates itself with one day phrase and one time phrase,
// and nothing else: then the two are one reminder's day and time wherever
// they stand ("tomorrow dentist at 3", "at 9 meeting friday"). Where it
// holds several of either, only phrases side by side pair. A candidate
// that gives both, or a span from now, counts as several.
bool holdsOneDayAndOneTime(const std::vector<DateCandidate>& candidates, const QString& text,
                           const ParserVocabulary& vocabulary) {
    if (candidates.size() < 2) return false;
    std::optional<TextRange> day;
    std::optional<TextRange> time;
    for (const DateCandidate& candidate : candidates) {
        bool isDay = false;
        if (const auto* rule = std::get_if<RuleDateCandidate>(&candidate)) {
            using Kind = RuleDateCandidate::Kind;
            if (rule->kind == Kind::duration || (rule->kind == Kind::day && rule->components.hour)) return false;
            isDay = rule->kind != Kind::clock;
        } else {
            const DetectedDate& detected = std::get<DetectedDate>(candidate);
            if (readsDayAlone(detected, text, vocabulary) || readsDayWithPart(detected)) isDay = true;
            else if (!readsTimeAlone(detected, text, vocabulary)) return false;
        }
        std::optional<TextRange>& kept = isDay ? day : time;
        const TextRange range = rangeOf(candidate);
        if (kept && kept->intersects(range)) continue;  // the same phrase, read twice
        if (kept) return false;
        kept = range;
    }
    return day && time;
}

// The partner whose start lies nearest the chosen one's; the first on a tie.
template <class Partner>
const Partner* nearest(const std::vector<Partner>& partners, TextRange chosen) {
    const Partner* best = nullptr;
    for (const Partner& partner : partners)
        if (!best ||
            std::llabs(partner.range.location - chosen.location) < std::llabs(best->range.location - chosen.location))
            best = &partner;
    return best;
}

// The range widened back over one link word ("at", "on") before it.
TextRange withLinkWord(TextRange range, const QString& text, const ParserVocabulary& vocabulary) {
    if (range.location <= 0) return range;
    static const std::optional<platform::Regex> lastWord = compileRegex(u"(?:^|\\s)(\\S+)\\s+$"_s);
    const auto match = lastWord ? lastWord->firstMatch(text.left(range.location)) : std::nullopt;
    if (!match) return range;
    const QString word = WordSet::fold(match->captured(text, 1));
    if (!vocabulary.clockMarkers.containsFolded(word) && !vocabulary.connectors.containsFolded(word)) return range;
    return TextRange::fromBounds(match->range(1).location, range.end());
}

// Whether two phrases stand next to each other, a link word before either allowed.
bool areNeighbours(TextRange a, TextRange b, const QString& text, const ParserVocabulary& vocabulary) {
    TextRange first = withLinkWord(a, text, vocabulary);
    TextRange second = withLinkWord(b, text, vocabulary);
    if (second.location < first.location) std::swap(first, second);
    if (first.end() > second.location) return false;
    return text.mid(first.end(), second.location - first.end()).trimmed().isEmpty();
}

// On another day than today a spoken time means its usual reading (3 →
// 15:00); today it keeps the reading that is still ahead.
DialReading timeFor(const DateComponents& day, const std::vector<DialReading>& readings, DialReading resolved,
                    platform::Date referenceDate, const platform::Calendar& calendar, bool uses24HourClock) {
    const auto date = calendar.date(day);
    if (date && !calendar.isDateInSameDay(*date, referenceDate))
        return readings.empty() ? resolved : *preferredDialReading(readings, uses24HourClock);
    return resolved;
}

// A time already past today, paired with today, is tomorrow's, as a
// passed time of today is ("heute um 9" said at ten).
DateComponents laterToday(DateComponents paired, platform::Date referenceDate, const platform::Calendar& calendar) {
    const auto date = calendar.date(paired);
    if (!date || *date >= earliestAhead(referenceDate) || !calendar.isDateInSameDay(*date, referenceDate))
        return paired;
    const auto tomorrow = calendar.dateByAdding(platform::CalendarComponent::Day, 1, *date);
    return tomorrow ? dueComponents(calendar, *tomorrow, true) : paired;
}

std::optional<PairedDate> timeSearch(const ChosenDate& chosen, const QString& text, const BoundDetector& detector,
                                     const std::vector<DateCandidate>& candidates, platform::Date referenceDate,
                                     const platform::Calendar& calendar, const ParserVocabulary& vocabulary,
                                     bool uses24HourClock) {
    std::vector<TimeCandidate> partners;
    for (const DateCandidate& candidate : candidates) {
        if (const auto* rule = std::get_if<RuleDateCandidate>(&candidate)) {
            if (rule->kind == RuleDateCandidate::Kind::clock && !rule->range.intersects(chosen.range) &&
                rule->components.hour && rule->components.minute)
                partners.push_back(ruleTime(*rule));
            continue;
        }
        const DetectedDate& detected = std::get<DetectedDate>(candidate);
        const QString matched = textAt(text, detected.range);
        if (detected.range.intersects(chosen.range) ||
            (!readsTimeAlone(detected, text, vocabulary) &&
             !isTimeOnly(shownTime(detected, text, vocabulary), matched, detector, vocabulary)))
            continue;
        const platform::Date date = clockCorrected(detected, matched, calendar, uses24HourClock);
        const DialReading resolved = hourAndMinute(calendar, date);
        partners.push_back({detected.range, {resolved}, resolved, detected.dialHour});
    }
    const TimeCandidate* partner = nearest(partners, chosen.range);
    if (!partner) return std::nullopt;
    if (chosen.kind == RuleDateCandidate::Kind::ordinal) {
        if (!chosen.components.day) return std::nullopt;
        const auto date =
            ordinalDayDate(*chosen.components.day, partner->readings, referenceDate, calendar, uses24HourClock);
        if (!date) return std::nullopt;
        return PairedDate{*date, partner->range};
    }
    const DialReading time =
        timeFor(chosen.components, partner->readings, partner->resolved, referenceDate, calendar, uses24HourClock);
    return PairedDate{withTime(chosen.components, time), partner->range};
}

// A day the detector read without a time takes a time on the dial that the
// rules read right beside it: "at quarter to 4 tomorrow" pairs as
// "tomorrow at quarter to 4" does, rather than leave its time in the title.
std::optional<PairedDate> neighbouringClock(const ChosenDate& chosen, const QString& text,
                                            const std::vector<DateCandidate>& candidates, platform::Date referenceDate,
                                            const platform::Calendar& calendar, const ParserVocabulary& vocabulary,
                                            bool uses24HourClock) {
    std::vector<TimeCandidate> partners;
    for (const DateCandidate& candidate : candidates)
        if (const auto* rule = std::get_if<RuleDateCandidate>(&candidate))
            if (rule->kind == RuleDateCandidate::Kind::clock && !rule->range.intersects(chosen.range) &&
                rule->components.hour && rule->components.minute &&
                areNeighbours(rule->range, chosen.range, text, vocabulary))
                partners.push_back(ruleTime(*rule));
    const TimeCandidate* partner = nearest(partners, chosen.range);
    if (!partner) return std::nullopt;
    const DialReading time =
        timeFor(chosen.components, partner->readings, partner->resolved, referenceDate, calendar, uses24HourClock);
    return PairedDate{withTime(chosen.components, time), partner->range};
}

// A day the detector read takes the line's one time wherever it stands,
// when the line holds nothing else that dates it ("at 9 meeting friday").
std::optional<PairedDate> distantTime(const ChosenDate& chosen, std::optional<int> chosenPartHour, const QString& text,
                                      const std::vector<DateCandidate>& candidates, platform::Date referenceDate,
                                      const platform::Calendar& calendar, const ParserVocabulary& vocabulary,
                                      bool uses24HourClock) {
    if (!holdsOneDayAndOneTime(candidates, text, vocabulary)) return std::nullopt;
    for (const DateCandidate& candidate : candidates) {
        if (rangeOf(candidate).intersects(chosen.range)) continue;
        TimeCandidate partner;
        if (const auto* rule = std::get_if<RuleDateCandidate>(&candidate)) {
            if (rule->kind != RuleDateCandidate::Kind::clock || !rule->components.hour || !rule->components.minute)
                continue;
            partner = ruleTime(*rule);
        } else {
            const DetectedDate& detected = std::get<DetectedDate>(candidate);
            const QString matched = textAt(text, detected.range);
            // A part of the day gives way to a clock time only.
            if (chosenPartHour && !saysClockTime(matched, vocabulary)) return std::nullopt;
            const platform::Date date = clockCorrected(detected, matched, calendar, uses24HourClock);
            const DialReading resolved = hourAndMinute(calendar, date);
            partner = {detected.range, {resolved}, resolved, detected.dialHour};
        }
        const DialReading time =
            timeFor(chosen.components, partner.readings, partner.resolved, referenceDate, calendar, uses24HourClock);
        const DateComponents paired = atTimeInPart(chosen.components, time, partner.dialHour, chosenPartHour, calendar);
        return PairedDate{laterToday(paired, referenceDate, calendar), partner.range};
    }
    return std::nullopt;
}

std::optional<PairedDate> ordinalStep(const ChosenDate& chosen, const std::vector<DateCandidate>& candidates,
                                      platform::Date referenceDate, const platform::Calendar& calendar,
                                      bool uses24HourClock) {
    std::vector<RuleDateCandidate> ordinals;
    for (const DateCandidate& candidate : candidates)
        if (const auto* rule = std::get_if<RuleDateCandidate>(&candidate))
            if (rule->kind == RuleDateCandidate::Kind::ordinal && !rule->range.intersects(chosen.range) &&
                rule->components.day)
                ordinals.push_back(*rule);
    const RuleDateCandidate* ordinal = nearest(ordinals, chosen.range);
    if (!ordinal) return std::nullopt;
    std::vector<DialReading> readings = chosen.dialReadings;
    if (chosen.kind != RuleDateCandidate::Kind::clock) {
        if (!chosen.components.hour || !chosen.components.minute) return std::nullopt;
        readings = {{*chosen.components.hour, *chosen.components.minute}};
    }
    const auto date = ordinalDayDate(*ordinal->components.day, readings, referenceDate, calendar, uses24HourClock);
    if (!date) return std::nullopt;
    return PairedDate{*date, ordinal->range};
}

std::optional<PairedDate> daySearch(const ChosenDate& chosen, std::optional<int> chosenDialHour, const QString& text,
                                    const BoundDetector& detector, const std::vector<DateCandidate>& candidates,
                                    platform::Date referenceDate, const platform::Calendar& calendar,
                                    const ParserVocabulary& vocabulary, bool uses24HourClock) {
    if (chosen.components.hour && chosen.components.minute) {
        std::vector<DayPartner> partners;
        std::vector<DayPartner> distant;
        // Only a clock time replaces a part of the day said apart from it.
        const auto clockTime = [&] {
            return chosen.kind == RuleDateCandidate::Kind::clock ||
                   saysClockTime(textAt(text, chosen.range), vocabulary);
        };
        const platform::Date startOfToday = startOfReferenceDay(calendar, referenceDate);
        for (const DateCandidate& candidate : candidates) {
            if (const auto* rule = std::get_if<RuleDateCandidate>(&candidate)) {
                if (rule->kind == RuleDateCandidate::Kind::day && !rule->range.intersects(chosen.range))
                    partners.push_back({rule->range, rule->components});
                continue;
            }
            const DetectedDate& detected = std::get<DetectedDate>(candidate);
            if (!detected.range.intersects(chosen.range) && detected.date >= startOfToday &&
                readsDayWithPart(detected) && !areNeighbours(detected.range, chosen.range, text, vocabulary)) {
                if (!clockTime()) continue;
                distant.push_back({detected.range, dueComponents(calendar, detected.date, false),
                                   hourAndMinute(calendar, detected.date).hour});
                continue;
            }
            if (detected.range.intersects(chosen.range) ||
                (!readsDayAlone(detected, text, vocabulary) &&
                 !isDayOnly(detectedTime(detected, text, vocabulary), textAt(text, detected.range), detector,
                            vocabulary)))
                continue;
            if (detected.date < startOfToday) continue;
            if (!areNeighbours(detected.range, chosen.range, text, vocabulary)) {
                distant.push_back({detected.range, dueComponents(calendar, detected.date, false)});
                continue;
            }
            partners.push_back({detected.range, dueComponents(calendar, detected.date, false)});
        }
        // A day apart from its time pairs where nothing else in the line dates it.
        const bool apart =
            partners.empty() && distant.size() == 1 && holdsOneDayAndOneTime(candidates, text, vocabulary);
        if (const DayPartner* partner = nearest(apart ? distant : partners, chosen.range)) {
            const DialReading chosenTime{*chosen.components.hour, *chosen.components.minute};
            const DialReading time =
                timeFor(partner->components, chosen.dialReadings, chosenTime, referenceDate, calendar, uses24HourClock);
            const DateComponents paired =
                atTimeInPart(partner->components, time, chosenDialHour, partner->partHour, calendar);
            return PairedDate{apart ? laterToday(paired, referenceDate, calendar) : paired, partner->range};
        }
    }
    return ordinalStep(chosen, candidates, referenceDate, calendar, uses24HourClock);
}

}  // namespace

std::optional<PairedDate> pairDateAndTime(const ChosenDate& chosen, const QString& text, const BoundDetector& detector,
                                          const std::vector<DateCandidate>& candidates, platform::Date referenceDate,
                                          const platform::Calendar& calendar, const ParserVocabulary& vocabulary,
                                          bool uses24HourClock) {
    using Kind = RuleDateCandidate::Kind;
    if (!chosen.kind) {
        const auto found = std::find_if(candidates.begin(), candidates.end(), [&](const DateCandidate& c) {
            return std::holds_alternative<DetectedDate>(c) && rangeOf(c) == chosen.range;
        });
        const DetectedDate* match = found != candidates.end() ? &std::get<DetectedDate>(*found) : nullptr;
        // "tomorrow evening" takes the line's one time as a day does, in its half of the day.
        const std::optional<int> partHour =
            match && readsDayWithPart(*match) ? std::optional(hourAndMinute(calendar, match->date).hour) : std::nullopt;
        if (!chosen.hasTime || partHour) {
            if (!partHour)
                if (auto paired = neighbouringClock(chosen, text, candidates, referenceDate, calendar, vocabulary,
                                                    uses24HourClock))
                    return paired;
            return distantTime(chosen, partHour, text, candidates, referenceDate, calendar, vocabulary,
                               uses24HourClock);
        }
        const QString matched = textAt(text, chosen.range);
        if ((!match || !readsTimeAlone(*match, text, vocabulary)) &&
            !isTimeOnly(containsTimeExpression(matched, vocabulary), matched, detector, vocabulary))
            return std::nullopt;
        return daySearch(chosen, match ? match->dialHour : std::nullopt, text, detector, candidates, referenceDate,
                         calendar, vocabulary, uses24HourClock);
    }
    switch (*chosen.kind) {
    case Kind::duration: return std::nullopt;
    case Kind::ordinal:
        return timeSearch(chosen, text, detector, candidates, referenceDate, calendar, vocabulary, uses24HourClock);
    case Kind::day:
        if (chosen.components.hour) return std::nullopt;
        return timeSearch(chosen, text, detector, candidates, referenceDate, calendar, vocabulary, uses24HourClock);
    case Kind::clock:
        return daySearch(chosen, dialHourOf(chosen.dialReadings), text, detector, candidates, referenceDate, calendar,
                         vocabulary, uses24HourClock);
    }
    return std::nullopt;
}

std::optional<DialReading> preferredDialReading(const std::vector<DialReading>& readings, bool uses24HourClock) {
    if (readings.empty()) return std::nullopt;
    const int lastAfternoonHour = uses24HourClock ? 5 : 6;
    for (const DialReading& reading : readings)
        if (reading.hour > lastAfternoonHour) return reading;
    return readings.front();
}

std::optional<DateComponents> ordinalDayDate(int day, const std::vector<DialReading>& readings,
                                             platform::Date referenceDate, const platform::Calendar& calendar,
                                             bool uses24HourClock) {
    const std::optional<DialReading> preferred = preferredDialReading(readings, uses24HourClock);
    if (!preferred) return std::nullopt;
    const platform::Date threshold = earliestAhead(referenceDate);
    const auto dayDate = firstDayNumbered(day, referenceDate, calendar);
    if (!dayDate) return std::nullopt;

    std::optional<platform::Date> answer;
    if (!calendar.isDateInSameDay(*dayDate, referenceDate)) {
        answer = calendar.dateBySettingHour(preferred->hour, preferred->minute, 0, *dayDate);
    } else {
        for (const DialReading& reading : readings) {
            const auto today = calendar.dateBySettingHour(reading.hour, reading.minute, 0, *dayDate);
            if (today && *today >= threshold) {
                answer = today;
                break;
            }
        }
        if (!answer) {
            const auto later =
                calendar.nextDate(*dayDate, DateComponents{.day = day}, platform::MatchingPolicy::strict);
            if (later) answer = calendar.dateBySettingHour(preferred->hour, preferred->minute, 0, *later);
        }
    }
    if (!answer) return std::nullopt;
    return dueComponents(calendar, *answer, true);
}

}  // namespace tavlin::parsing::QuickAddParser
