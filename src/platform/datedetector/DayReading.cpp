#include "platform/datedetector/PhraseReader.h"

namespace tavlin::platform::datedetector {

namespace {

// The weeks a span of days says: whole weeks, and eight and fifteen days
// as the languages that count the day itself say one and two ("en huit",
// "in acht Tagen", "quince días").
std::optional<int> weeksSaid(int days) {
    if (days == 8) return 1;
    if (days == 15) return 2;
    if (days > 0 && days % 7 == 0) return days / 7;
    return std::nullopt;
}

// The ending glued to a digit ordinal: French "2e", "2ème", Greek "2η", "2ο".
bool isOrdinalEnding(const QString& folded) {
    if (folded.size() == 1) {
        const char16_t unit = folded.front().unicode();
        return unit == u'e' || unit == u'\u03B7' || unit == u'\u03BF';
    }
    return folded == QLatin1StringView("eme");
}

Atom weekdayAtom(qsizetype start, qsizetype end, int weekday, WeekdayMode mode, int weeksLater = 0) {
    return {
        .kind = Atom::Kind::day,
        .start = start,
        .end = end,
        .day = WrittenDay{.kind = WrittenDay::Kind::weekday, .offset = weeksLater, .weekday = weekday, .mode = mode},
        .suppressed = mode == WeekdayMode::past};
}

std::optional<Atom> calendarAtom(qsizetype start, qsizetype end, std::optional<int> year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 31 || (year && (*year < 1 || *year > 9999))) return std::nullopt;
    return Atom{.kind = Atom::Kind::day,
                .start = start,
                .end = end,
                .day = WrittenDay{.kind = WrittenDay::Kind::calendarDate, .year = year, .month = month, .day = day}};
}

}  // namespace

void keepLonger(std::optional<Atom>& best, std::optional<Atom> candidate) {
    if (candidate && (!best || candidate->end > best->end)) best = std::move(candidate);
}

std::optional<Atom> PhraseReader::dayAt(qsizetype position) const {
    if (text_.isDigitAt(position)) {
        std::optional<Atom> best = calendarDateAt(position);
        keepLonger(best, dayOfMonthAt(position));
        keepLonger(best, yearFirstNamedDateAt(position));
        keepLonger(best, weekdayOfMonthAt(position));  // "the 1st Monday of April"
        return withDayTrail(best);
    }
    std::optional<Atom> best = relativeDayAt(position);
    keepLonger(best, periodEndAt(position));
    keepLonger(best, weekdayAt(position));
    keepLonger(best, weekdayOfMonthAt(position));
    keepLonger(best, monthFirstDateAt(position));
    keepLonger(best, dayOfMonthAt(position));
    keepLonger(best, ledDayAt(position));
    return withDayTrail(best);
}

// A word that leads to a day goes with it: "d'ici samedi", "no later than
// Friday", "au plus tard le 15 avril", after another that does ("το
// αργότερο μέχρι την Τρίτη"). A time of its own the day keeps.
std::optional<Atom> PhraseReader::ledDayAt(qsizetype position) const {
    if (!(lexicon_.leadsDays() & active_)) return std::nullopt;
    const std::optional<LexiconMatch> lead = word(position, Lex::dayLead);
    const std::optional<qsizetype> next = lead ? afterWord(*lead) : std::nullopt;
    std::optional<Atom> day = next ? dayAt(*next) : std::nullopt;
    if (!day || day->past) return std::nullopt;
    day->start = position;
    return day;
}

// A postposition that closes a day goes with it: Turkish "cumaya kadar",
// "15.04'e kadar", Finnish "perjantaihin mennessä".
std::optional<Atom> PhraseReader::withDayTrail(std::optional<Atom> atom) const {
    if (!atom || !atom->day || atom->time || !(lexicon_.closesDays() & active_)) return atom;
    const std::optional<qsizetype> next = afterBlanks(atom->end);
    if (const std::optional<LexiconMatch> trail = next ? word(*next, Lex::dayTrail) : std::nullopt) {
        atom->end = trail->end;
        atom->needsCompanion = false;  // "pazara kadar": the trail makes the word a day
    }
    return atom;
}

// Hungarian "2026. április 10.": the year first, with its dot, then the
// month and the day.
std::optional<Atom> PhraseReader::yearFirstNamedDateAt(qsizetype position) const {
    int year = 0;
    if (!(lexicon_.writesMonthFirst() & active_) || text_.digitsAt(position, &year, 4) != 4 ||
        text_.at(position + 4) != '.')
        return std::nullopt;
    const std::optional<qsizetype> next = afterBlanks(position + 5);
    std::optional<Atom> date = next ? monthFirstDateAt(*next) : std::nullopt;
    if (!date || date->day->year) return std::nullopt;
    return calendarAtom(position, date->end, year, date->day->month, date->day->day);
}

// A day of the month alone, where the language marks it as one: a lead
// word ("am 15.", "le 15", which the parser takes away as a marker), a day
// word ("dia 15", "tarehe 15", part of the phrase) or an ending ("15-én",
// "15'inde").
std::optional<Atom> PhraseReader::dayOfMonthAt(qsizetype position) const {
    qsizetype numberStart = position;
    qsizetype start = position;
    std::optional<LexiconMatch> lead = word(position, Lex::dayNumberWord);
    const bool inPhrase = lead.has_value();
    if (!lead) lead = word(position, Lex::dayNumberLead);
    if (lead) {
        const std::optional<qsizetype> next = afterWord(*lead);
        if (!next) return std::nullopt;
        // "dia 12 de março" with its day word; "am 12. März" is the date's alone.
        if (std::optional<Atom> date = calendarDateAt(*next)) {
            if (!inPhrase) return std::nullopt;
            date->start = position;
            return date;
        }
        numberStart = *next;
        if (!inPhrase) start = *next;
    }
    // Not "le 1er" (an ordinal) nor "do 17:00" (a time).
    const std::optional<DayNumber> number = dayNumberAt(numberStart);
    if (!number || (!lead && !number->marked) || ordinalNumberAt(numberStart) || !endsCleanly(number->end))
        return std::nullopt;
    const std::optional<qsizetype> next = afterBlanks(number->end);
    if (next && word(*next, Lex::hourWordAfter)) return std::nullopt;  // "am 15 Uhr" is no day
    return Atom{.kind = Atom::Kind::day,
                .start = start,
                .end = number->end,
                .day = WrittenDay{.kind = WrittenDay::Kind::dayOfMonth, .day = number->day}};
}

// "on the 5th", "due the 21st", "5th": the day number with up to two
// connector words before it, as the parser's ordinal rule reads it.
std::optional<Atom> PhraseReader::ordinalAt(qsizetype position) const {
    qsizetype at = position;
    for (int connectors = 0;; ++connectors) {
        if (const std::optional<DayNumber> number = ordinalNumberAt(at))
            return Atom{.kind = Atom::Kind::ordinal,
                        .start = position,
                        .end = number->end,
                        .day = WrittenDay{.kind = WrittenDay::Kind::dayOfMonth, .day = number->day}};
        if (connectors == 2) return std::nullopt;
        const std::optional<LexiconMatch> connector = word(at, Lex::ordinalConnector);
        const std::optional<qsizetype> next = connector ? afterBlanks(connector->end) : std::nullopt;
        if (!next) return std::nullopt;
        at = *next;
    }
}

std::optional<Atom> PhraseReader::relativeDayAt(qsizetype position) const {
    std::optional<Atom> found;
    if (const std::optional<LexiconMatch> relative = word(position, Lex::relativeDay)) {
        const int offset = relative->entry->number;
        const Atom atom{.kind = Atom::Kind::day,
                        .start = position,
                        .end = relative->end,
                        .day = WrittenDay{.kind = WrittenDay::Kind::relative, .offset = offset},
                        .past = offset < 0};
        found = atom.past ? atom : withDayPart(atom);
    }
    if (const std::optional<LexiconMatch> tonight = word(position, Lex::tonight))
        keepLonger(found,
                   Atom{.kind = Atom::Kind::day,
                        .start = position,
                        .end = tonight->end,
                        .day = WrittenDay{.kind = WrittenDay::Kind::relative, .offset = tonight->entry->dayOffset},
                        .time = WrittenTime{.hour = tonight->entry->number, .minute = tonight->entry->minute},
                        .partOfDay = true});
    for (const auto& [kind, dayKind] : {std::pair{Lex::relativeMonth, WrittenDay::Kind::monthsAhead},
                                        std::pair{Lex::weekend, WrittenDay::Kind::weekend}}) {
        if (const std::optional<LexiconMatch> period = word(position, kind))
            keepLonger(found, Atom{.kind = Atom::Kind::day,
                                   .start = position,
                                   .end = period->end,
                                   .day = WrittenDay{.kind = dayKind, .offset = period->entry->number}});
    }
    return found;
}

// The last day of a period: "the end of the month", "Monatsende", "Ende
// März", "end of January 2027", Turkish "Mart sonu".
std::optional<Atom> PhraseReader::periodEndAt(qsizetype position) const {
    const auto atom = [&](qsizetype end, Period period, int month, int ahead = 0) {
        // "end of January 2027": the year the month is in.
        const std::optional<int> year = month != 0 ? yearAfter(&end) : std::nullopt;
        return Atom{
            .kind = Atom::Kind::day,
            .start = position,
            .end = end,
            .day = WrittenDay{
                .kind = WrittenDay::Kind::periodEnd, .offset = ahead, .year = year, .month = month, .period = period}};
    };
    // One look at the word's readings: most words of a line are none of these.
    const int token = text_.tokenStartingAt(position);
    if (token < 0) return std::nullopt;
    std::optional<LexiconMatch> whole, lead, month, endLead;
    for (const LexiconMatch& match : words_[static_cast<size_t>(token)]) {
        std::optional<LexiconMatch>* kept = match.entry->kind == Lex::periodEnd       ? &whole
                                            : match.entry->kind == Lex::monthEndLead  ? &lead
                                            : match.entry->kind == Lex::month         ? &month
                                            : match.entry->kind == Lex::periodEndLead ? &endLead
                                                                                      : nullptr;
        if (kept && !*kept) *kept = match;
    }
    if (!whole && !lead && !month && !endLead) return std::nullopt;
    std::optional<Atom> found;
    // "aan het" eind van de maand: the lead goes with the end it leads.
    if (const std::optional<qsizetype> next = endLead ? afterWord(*endLead) : std::nullopt) {
        if (std::optional<Atom> led = periodEndAt(*next)) {
            led->start = position;
            found = led;
        }
    }
    if (whole) keepLonger(found, atom(whole->end, static_cast<Period>(whole->entry->number), 0, whole->entry->minute));
    if (lead) {
        const std::optional<qsizetype> next = afterWord(*lead);
        if (const std::optional<LexiconMatch> named = next ? word(*next, Lex::month) : std::nullopt)
            keepLonger(found, atom(afterAbbreviationDot(named->end), Period::month, named->entry->number));
    }
    if (month) {
        const std::optional<qsizetype> next = afterBlanks(month->end);
        if (const std::optional<LexiconMatch> trail = next ? word(*next, Lex::monthEndTrail) : std::nullopt;
            trail && (trail->entry->languages & month->entry->languages))
            keepLonger(found, atom(trail->end, Period::month, month->entry->number));
    }
    return found;
}

// ICU's whole phrases ("next Wednesday", "w przyszłą środę"), a modifier
// before a weekday ("next friday"), or a weekday with what follows it.
std::optional<Atom> PhraseReader::weekdayAt(qsizetype position) const {
    std::optional<Atom> phrase;
    if (const std::optional<LexiconMatch> whole = word(position, Lex::weekdayPhrase))
        phrase = weekdayAtom(position, whole->end, whole->entry->number, whole->entry->mode);
    std::optional<Atom> modified;
    if (const std::optional<LexiconMatch> modifier = weekdayModifierAt(position, false)) {
        if (const std::optional<qsizetype> next = afterBlanks(modifier->end)) {
            modified = weekdayLedAfterWeekAt(position, *next, *modifier);
            if (const std::optional<LexiconMatch> name = word(*next, Lex::weekday)) {
                modified = weekdayAtom(position, withOwnWord(name->end), name->entry->number, modifier->entry->mode,
                                       modifier->entry->number);
                // A word that only leads the weekday ("på mandag") leaves it
                // the weeks or the week said after it: "på mandag om en uge",
                // "την Τρίτη της επόμενης εβδομάδας".
                if (std::optional<Atom> later =
                        modifier->entry->mode == WeekdayMode::fromToday && modifier->entry->number == 0
                            ? namedWeekdayAt(*next)
                            : std::nullopt;
                    later && later->day && later->day->kind == WrittenDay::Kind::weekday &&
                    (later->day->offset > 0 || later->day->mode != WeekdayMode::fromToday)) {
                    later->start = position;
                    modified = std::move(later);
                }
            }
        }
    }
    keepLonger(phrase, std::move(modified));
    if (phrase && !phrase->suppressed) phrase = withDayPart(*phrase);
    keepLonger(phrase, namedWeekdayAt(position));
    if (const std::optional<LexiconMatch> glued = word(position, Lex::weekdayWithPart)) {
        Atom atom = weekdayAtom(position, glued->end, glued->entry->number, WeekdayMode::fromToday);
        atom.time = WrittenTime{.hour = glued->entry->minute};
        atom.partOfDay = true;
        keepLonger(phrase, atom);
    }
    return phrase;
}

// Next week, then its weekday as it is said alone, after a word that joins
// it or not: "next week on Tuesday", "příští týden v úterý", "w przyszłym
// tygodniu we wtorek", "בשבוע הבא ביום שלישי".
std::optional<Atom> PhraseReader::weekdayLedAfterWeekAt(qsizetype position, qsizetype next,
                                                        const LexiconMatch& modifier) const {
    if (modifier.entry->mode != WeekdayMode::followingWeek || word(next, Lex::weekday)) return std::nullopt;
    const std::optional<Atom> day = plainWeekdayAt(next);
    if (!day) return std::nullopt;
    return weekdayAtom(position, day->end, day->day->weekday, modifier.entry->mode, modifier.entry->number);
}

// Past a word that only follows a weekday, where one does: "salı günü".
qsizetype PhraseReader::withOwnWord(qsizetype end) const {
    const std::optional<qsizetype> after = afterBlanks(end);
    const std::optional<LexiconMatch> own = after ? weekdayModifierAt(*after, true) : std::nullopt;
    return own && own->entry->mode == WeekdayMode::fromToday && own->entry->number == 0 ? own->end : end;
}

// A weekday as it is said alone, after a word that joins it or none: "on
// Tuesday", "v úterý", "we wtorek", "ביום שלישי".
std::optional<Atom> PhraseReader::plainWeekdayAt(qsizetype next) const {
    std::optional<qsizetype> dayStart = next;
    if (const std::optional<LexiconMatch> joiner = word(next, Lex::joiner)) dayStart = afterWord(*joiner);
    for (const std::optional<qsizetype> at : {std::optional<qsizetype>(next), dayStart}) {
        // The name alone first: "op maandag 3 collega's" is no Monday the 3rd.
        if (const std::optional<LexiconMatch> name = at ? word(*at, Lex::weekday) : std::nullopt)
            return weekdayAtom(next, withOwnWord(afterAbbreviationDot(name->end)), name->entry->number,
                               WeekdayMode::fromToday);
        const std::optional<Atom> day = at ? weekdayAt(*at) : std::nullopt;
        if (!day || !day->day || day->time || day->day->kind != WrittenDay::Kind::weekday ||
            day->day->mode != WeekdayMode::fromToday || day->day->offset != 0)
            continue;
        return day;
    }
    return std::nullopt;
}

// Whole weeks from now, then a weekday: that weekday of the week the span
// lands in ("in two weeks on Monday", "za týden v pátek", "iki hafta sonra
// pazartesi"); the span alone else.
Atom PhraseReader::withWeekdayAfter(const Atom& span) const {
    if (!span.day || span.day->kind != WrittenDay::Kind::relative) return span;
    const std::optional<int> weeks = weeksSaid(span.day->offset);
    const std::optional<qsizetype> next =
        weeks ? afterBlanks(text_.at(span.end) == ',' ? span.end + 1 : span.end) : std::nullopt;
    if (const std::optional<Atom> day = next ? plainWeekdayAt(*next) : std::nullopt)
        return weekdayAtom(span.start, day->end, day->day->weekday, WeekdayMode::followingWeek, *weeks - 1);
    return span;
}

// The first, second … or last weekday of this month, the next or one named,
// in the three orders the languages say it: "the last Friday of the month",
// "le premier lundi du mois prochain", "the 1st Monday of April"; Turkish
// "ayın son cuması", Finnish "ensi kuun ensimmäinen maanantai"; Hebrew "יום
// שישי האחרון של החודש", Swahili "Ijumaa ya mwisho ya mwezi".
std::optional<Atom> PhraseReader::weekdayOfMonthAt(qsizetype position) const {
    if (!(lexicon_.countsWeekdaysOfMonths() & active_)) return std::nullopt;
    // Every order opens with a word of these kinds, or with a day number
    // and its suffix: one look at the token's kinds tells most words apart.
    const int token = text_.tokenStartingAt(position);
    constexpr std::uint64_t kOpenings = (std::uint64_t{1} << static_cast<int>(Lex::weekdayOrdinal)) |
                                        (std::uint64_t{1} << static_cast<int>(Lex::weekdayMonth)) |
                                        (std::uint64_t{1} << static_cast<int>(Lex::weekdayMonthLead)) |
                                        (std::uint64_t{1} << static_cast<int>(Lex::weekday));
    if (token < 0) return std::nullopt;
    const Token& opening = text_.tokens()[static_cast<size_t>(token)];
    // "am 2. Mittwoch im Februar", "den 2. onsdag": the lead of a day number
    // goes with the ordinal it leads.
    if (!opening.isNumber &&
        (kinds_[static_cast<size_t>(token)] & (std::uint64_t{1} << static_cast<int>(Lex::dayNumberLead))) &&
        text_.isDigitAt(text_.skipBlanks(opening.end))) {
        const std::optional<LexiconMatch> lead = word(position, Lex::dayNumberLead);
        if (const std::optional<qsizetype> next = lead ? afterBlanks(lead->end) : std::nullopt;
            next && text_.isDigitAt(*next)) {
            if (std::optional<Atom> led = weekdayOfMonthAt(*next)) {
                led->start = position;
                return led;
            }
        }
    }
    // "2." before a word, where the language closes an ordinal with a dot;
    // "2º", "2ª", "2°" in any.
    const auto dotted = [&](qsizetype at) -> std::optional<DayNumber> {
        int day = 0;
        const int digits = text_.digitsAt(at, &day, 2);
        if (digits < 1) return std::nullopt;
        const char16_t mark = text_.at(at + digits);
        const bool ordinalMark = (mark == '.' && (lexicon_.dotsOrdinals() & active_)) || mark == u'\u00BA' ||
                                 mark == u'\u00AA' || mark == u'\u00B0';
        // Swedish "2:a", "3:e".
        const bool colonOrdinal = mark == ':' && (text_.at(at + digits + 1) == 'a' || text_.at(at + digits + 1) == 'e');
        qsizetype end = at + digits + (colonOrdinal ? 2 : 1);
        // The ordinal's ending glued on.
        bool ending = false;
        if (const int glued = text_.tokenStartingAt(at + digits); glued >= 0) {
            const Token& suffix = text_.tokens()[static_cast<size_t>(glued)];
            ending = isOrdinalEnding(suffix.folded);
            if (ending) end = suffix.end;
        }
        if ((!ordinalMark && !colonOrdinal && !ending) || !text_.canEnd(end) || !afterBlanks(end)) return std::nullopt;
        return DayNumber{day, end};
    };
    if (opening.isNumber) {
        // "1st": a suffix glued on, or a mark or an ending right after the
        // number ("2.", "2º", "2:a", "2e"), and its weekday right after it:
        // "15. März", "5th of May", "9.30" go no further.
        const int suffix = text_.tokenStartingAt(opening.end);
        const char16_t after = text_.at(opening.end);
        qsizetype ordinalEnd = -1;
        if ((after == '.' && (lexicon_.dotsOrdinals() & active_)) || after == u'\u00BA' || after == u'\u00AA' ||
            after == u'\u00B0') {
            ordinalEnd = opening.end + 1;
        } else if (after == ':' && (text_.at(opening.end + 1) == 'a' || text_.at(opening.end + 1) == 'e')) {
            ordinalEnd = opening.end + 2;
        } else if (suffix >= 0) {
            const Token& glued = text_.tokens()[static_cast<size_t>(suffix)];
            if ((kinds_[static_cast<size_t>(suffix)] & (std::uint64_t{1} << static_cast<int>(Lex::ordinalSuffix))) ||
                isOrdinalEnding(glued.folded))
                ordinalEnd = glued.end;
        }
        const std::optional<qsizetype> next = ordinalEnd >= 0 ? afterBlanks(ordinalEnd) : std::nullopt;
        if (!next || !word(*next, Lex::weekday)) return std::nullopt;
    } else if (!(kinds_[static_cast<size_t>(token)] & kOpenings)) {
        return std::nullopt;
    }
    const auto placed = [&](std::optional<qsizetype> at, Lex kind, bool followsWeekday) -> std::optional<LexiconMatch> {
        const int token = at ? text_.tokenStartingAt(*at) : -1;
        if (token < 0 || !(kinds_[static_cast<size_t>(token)] & (std::uint64_t{1} << static_cast<int>(kind))))
            return std::nullopt;
        for (const LexiconMatch& match : words_[static_cast<size_t>(token)])
            if (match.entry->kind == kind && match.entry->followsWeekday == followsWeekday) return match;
        return std::nullopt;
    };
    const auto name = [&](std::optional<qsizetype> at) -> std::optional<LexiconMatch> {
        return at ? word(*at, Lex::weekday) : std::nullopt;
    };
    // Which of the weekdays: a word, or a day number with its suffix ("1st").
    struct Which {
        int which = 0;
        qsizetype end = 0;
    };
    const auto which = [&](std::optional<qsizetype> at, bool followsWeekday) -> std::optional<Which> {
        if (const std::optional<LexiconMatch> ordinal = placed(at, Lex::weekdayOrdinal, followsWeekday))
            return Which{ordinal->entry->number, ordinal->end};
        constexpr int kMostInAMonth = 5;
        std::optional<DayNumber> number = at && !followsWeekday ? ordinalNumberAt(*at) : std::nullopt;
        if (!number && at && !followsWeekday && text_.isDigitAt(*at)) number = dotted(*at);
        if (number && number->day >= 1 && number->day <= kMostInAMonth) return Which{number->day, number->end};
        return std::nullopt;
    };
    // The month they are of: this one or the next ("of the month", "of next
    // month"), or one named after a word that leads to it ("of April", "im Mai").
    struct Month {
        int ahead = 0;
        int named = 0;
        qsizetype end = 0;
    };
    const auto month = [&](std::optional<qsizetype> at, bool followsWeekday) -> std::optional<Month> {
        if (!at) return std::nullopt;
        // A name first: Swahili "ya mwezi Aprili" is April's, not this month's.
        const auto named = [&](std::optional<qsizetype> nameAt) -> std::optional<Month> {
            if (const std::optional<LexiconMatch> name = nameAt ? word(*nameAt, Lex::month) : std::nullopt)
                return Month{0, name->entry->number, afterAbbreviationDot(name->end)};
            return std::nullopt;
        };
        if (followsWeekday)
            if (std::optional<Month> of = named(at)) return of;
        // Each lead that may stand there: Romanian "din" and "din luna" mai;
        // before the ordinal too, which keeps its own word: "im Mai am dritten".
        const int token = text_.tokenStartingAt(*at);
        if (token >= 0 &&
            (kinds_[static_cast<size_t>(token)] & (std::uint64_t{1} << static_cast<int>(Lex::weekdayMonthLead))))
            for (const LexiconMatch& lead : words_[static_cast<size_t>(token)])
                if (lead.entry->kind == Lex::weekdayMonthLead)
                    if (std::optional<Month> of = named(afterWord(lead))) return of;
        if (const std::optional<LexiconMatch> said = placed(at, Lex::weekdayMonth, followsWeekday))
            return Month{said->entry->number, said->entry->minute, said->end};
        return std::nullopt;
    };
    const auto atom = [&](const LexiconMatch& weekday, const Which& ordinal, const Month& of, qsizetype end) {
        // "ayın son cuma günü": a word that only follows a weekday goes with it.
        if (const std::optional<LexiconMatch> after = placed(afterBlanks(end), Lex::weekdayModifier, true);
            after && after->entry->mode == WeekdayMode::fromToday && after->entry->number == 0)
            end = after->end;
        return Atom{.kind = Atom::Kind::day,
                    .start = position,
                    .end = end,
                    .day = WrittenDay{.kind = WrittenDay::Kind::weekdayOfMonth,
                                      .offset = of.ahead,
                                      .weekday = weekday.entry->number,
                                      .month = of.named,
                                      .day = ordinal.which}};
    };
    if (const std::optional<Which> ordinal = which(position, false)) {
        const std::optional<LexiconMatch> weekday = name(afterBlanks(ordinal->end));
        const std::optional<qsizetype> after = weekday ? afterBlanks(afterAbbreviationDot(weekday->end)) : std::nullopt;
        if (const std::optional<Month> of = month(after, true)) return atom(*weekday, *ordinal, *of, of->end);
    }
    if (const std::optional<Month> of = month(position, false)) {
        std::optional<qsizetype> next = afterBlanks(of->end);
        // A month led to keeps the ordinal's own word apart: "in May on the
        // third", "en mayo el tercer", "a maggio il terzo", "în mai în a treia".
        if (of->named && next && !which(next, false))
            for (const Lex kind : {Lex::joiner, Lex::ordinalConnector, Lex::dayNumberLead, Lex::weekdayMonthLead})
                if (const std::optional<LexiconMatch> own = word(*next, kind)) {
                    next = afterBlanks(own->end);
                    if (const std::optional<LexiconMatch> article =
                            next && !which(next, false) ? word(*next, Lex::ordinalConnector) : std::nullopt)
                        next = afterBlanks(article->end);
                    break;
                }
        const std::optional<Which> ordinal = which(next, false);
        if (const std::optional<LexiconMatch> weekday = ordinal ? name(afterBlanks(ordinal->end)) : std::nullopt)
            return atom(*weekday, *ordinal, *of, weekday->end);
    }
    if (const std::optional<LexiconMatch> weekday = name(position)) {
        const std::optional<Which> ordinal = which(afterBlanks(weekday->end), true);
        if (const std::optional<Month> of = ordinal ? month(afterBlanks(ordinal->end), true) : std::nullopt)
            return atom(*weekday, *ordinal, *of, of->end);
    }
    return std::nullopt;
}

// A word may stand before a weekday and after one: Italian "la prossima
// domenica", "domenica prossima".
std::optional<LexiconMatch> PhraseReader::weekdayModifierAt(qsizetype position, bool followsWeekday) const {
    const int token = text_.tokenStartingAt(position);
    if (token < 0 ||
        !(kinds_[static_cast<size_t>(token)] & (std::uint64_t{1} << static_cast<int>(Lex::weekdayModifier))))
        return std::nullopt;
    for (const LexiconMatch& match : words_[static_cast<size_t>(token)])
        if (match.entry->kind == Lex::weekdayModifier && match.entry->followsWeekday == followsWeekday) return match;
    return std::nullopt;
}

qsizetype PhraseReader::afterAbbreviationDot(qsizetype end) const {
    return text_.at(end) == '.' && text_.canEnd(end + 1) ? end + 1 : end;
}

std::optional<Atom> PhraseReader::namedWeekdayAt(qsizetype position) const {
    const std::optional<LexiconMatch> name = word(position, Lex::weekday);
    if (!name) return std::nullopt;
    const int weekday = name->entry->number;
    const qsizetype end = afterAbbreviationDot(name->end);
    if (const std::optional<qsizetype> next = afterBlanks(end)) {
        if (const std::optional<LexiconMatch> modifier = weekdayModifierAt(*next, true)) {  // "vendredi prochain"
            const Atom atom =
                weekdayAtom(position, modifier->end, weekday, modifier->entry->mode, modifier->entry->number);
            return atom.suppressed ? atom : withDayPart(atom);
        }
        // "Freitag in 8 Tagen", "vendredi dans quinze jours", "piątek za 2
        // tygodnie": a span of whole weeks after a weekday counts them from it.
        if (const std::optional<Atom> span = spanAt(*next);
            span && span->day && span->day->kind == WrittenDay::Kind::relative) {
            if (const std::optional<int> weeks = weeksSaid(span->day->offset))
                return withDayPart(weekdayAtom(position, span->end, weekday, WeekdayMode::fromToday, *weeks));
        }
    }
    // "Tue 25 Aug", "Friday, 21 August", "Friday the 21st": the date decides.
    if (const std::optional<qsizetype> next = afterBlanks(text_.at(end) == ',' ? end + 1 : end)) {
        if (std::optional<Atom> date = calendarDateAt(*next)) {
            date->start = position;
            return date;
        }
        const std::optional<LexiconMatch> joiner = word(*next, Lex::weekdayDateJoiner);
        const std::optional<qsizetype> numberStart = joiner ? afterBlanks(joiner->end) : std::nullopt;
        if (const std::optional<DayNumber> ordinal = numberStart ? ordinalNumberAt(*numberStart) : std::nullopt)
            return Atom{.kind = Atom::Kind::day,
                        .start = position,
                        .end = ordinal->end,
                        .day = WrittenDay{.kind = WrittenDay::Kind::dayOfMonth, .day = ordinal->day}};
        // "martes 17", "vendredi 6": the day of the month that falls on that
        // weekday; not after a name written with the word that closes it
        // ("cumadan önce 3 faturayı öde").
        const bool closed = name->entry->separators.contains(QStringLiteral(" "));
        const std::optional<DayNumber> number = closed ? std::nullopt : dayNumberAt(*next);
        const std::optional<qsizetype> afterNumber = number ? afterBlanks(number->end) : std::nullopt;
        const bool hourFollows =
            afterNumber && (word(*afterNumber, Lex::hourWordAfter) || word(*afterNumber, Lex::dialAfter));
        // An ending that is no day's makes the number an hour ("perşembe 12'de").
        const bool hourEnding = number && number->ended && !number->marked;
        if (number && endsCleanly(number->end) && !hourFollows && !hourEnding)
            return Atom{.kind = Atom::Kind::day,
                        .start = position,
                        .end = number->end,
                        // A name that is no day alone ("pazardan 2 kilo") is none
                        // where the number is not its day either.
                        .day = WrittenDay{.kind = WrittenDay::Kind::dayOfMonth,
                                          .weekday = weekday,
                                          .day = number->day,
                                          .weekdayEnd = name->entry->needsCompanion ? 0 : end}};
    }
    Atom atom = weekdayAtom(position, end, weekday, WeekdayMode::fromToday);
    atom.needsCompanion = name->entry->needsCompanion;
    return withDayPart(atom);
}

// "tomorrow morning", "vrijdag avond", "mañana por la tarde".
Atom PhraseReader::withDayPart(Atom atom) const {
    const std::optional<LexiconMatch> part = partOfDayAfter(atom.end);
    if (!part) return atom;
    atom.end = part->end;
    atom.time = WrittenTime{.hour = part->entry->number, .minute = part->entry->minute};
    atom.needsCompanion = false;
    atom.partOfDay = true;
    return atom;
}

std::optional<Atom> PhraseReader::calendarDateAt(qsizetype position) const {
    std::optional<Atom> best = numericDateAt(position);
    keepLonger(best, dayFirstDateAt(position));
    keepLonger(best, monthFirstDateAt(position));
    return best;
}

// "25. 9.", "25. 9. 2026": the day and the month each closed by its dot
// and a blank between, as Czech and Croatian write them, in the languages
// that close an ordinal with a dot. Both dots are needed: "v 3. patře"
// and "kapitola 3. 2" are no dates.
std::optional<Atom> PhraseReader::spacedDateAt(qsizetype position, int day, qsizetype dotAt) const {
    if (!(lexicon_.dotsOrdinals() & active_)) return std::nullopt;
    const std::optional<qsizetype> monthAt = afterBlanks(dotAt + 1);
    int month = 0;
    const int monthDigits = monthAt ? text_.digitsAt(*monthAt, &month, 2) : 0;
    if (monthDigits < 1 || monthDigits > 2 || text_.at(*monthAt + monthDigits) != '.') return std::nullopt;
    qsizetype end = *monthAt + monthDigits + 1;
    const std::optional<int> year = yearAfter(&end);
    if (year && text_.at(end) == '.' && text_.canEnd(end + 1)) ++end;  // Croatian "25. 9. 2026."
    if (!text_.canEnd(end)) return std::nullopt;
    return calendarAtom(position, end, year, month, day);
}

// "25 Aug 2026", "20. August", "20 de agosto de 2026", "20th of August".
std::optional<Atom> PhraseReader::dayFirstDateAt(qsizetype position) const {
    const std::optional<DayNumber> number = dayNumberAt(position);
    const std::optional<qsizetype> next = number && !number->ended ? afterBlanks(number->end) : std::nullopt;
    if (!next) return std::nullopt;
    qsizetype monthStart = *next;
    if (const std::optional<LexiconMatch> joiner = word(monthStart, Lex::dateJoiner))
        monthStart = afterBlanks(joiner->end).value_or(monthStart);
    const std::optional<LexiconMatch> month = word(monthStart, Lex::month);
    if (!month) return std::nullopt;
    qsizetype end = afterAbbreviationDot(month->end);
    const std::optional<int> year = yearAfter(&end);
    return calendarAtom(position, end, year, month->entry->number, number->day);
}

// "aug 20", "August 20th, 2026".
std::optional<Atom> PhraseReader::monthFirstDateAt(qsizetype position) const {
    const std::optional<LexiconMatch> month = word(position, Lex::month);
    if (!month) return std::nullopt;
    qsizetype end = afterAbbreviationDot(month->end);
    const std::optional<qsizetype> next = afterBlanks(end);
    const std::optional<DayNumber> number = next ? dayNumberAt(*next) : std::nullopt;
    if (!number) return std::nullopt;
    end = number->end;
    const std::optional<int> year = yearAfter(&end);
    return calendarAtom(position, end, year, month->entry->number, number->day);
}

// "12/5", "12/5/26", "5.12.", "5.12.2026", "19-09-2026", "2026/09/19" and
// the ISO form. Without a year a dotted date needs its closing dot, and a
// dashed one is no date ("3.12" and "5-12" are versions and ranges), unless
// a language in use writes its dates so: German "15.04", Dutch "15-4",
// Hungarian "04.15-én" with the month first.
std::optional<Atom> PhraseReader::numericDateAt(qsizetype position) const {
    int first = 0;
    const int firstDigits = text_.digitsAt(position, &first, 4);
    const qsizetype separatorAt = position + firstDigits;
    const char16_t separator = text_.at(separatorAt);
    if (firstDigits == 4 && separator == '-') return isoDateAt(position, first);
    if (separator != '/' && separator != '.' && separator != '-') return std::nullopt;
    const bool yearFirst = firstDigits == 4 && (separator == '/' || separator == '.');
    if (!yearFirst && (firstDigits < 1 || firstDigits > 2)) return std::nullopt;
    int second = 0;
    const int secondDigits = text_.digitsAt(separatorAt + 1, &second, 2);
    if (secondDigits == 0 && separator == '.' && !yearFirst) return spacedDateAt(position, first, separatorAt);
    if (secondDigits < 1 || secondDigits > 2) return std::nullopt;
    qsizetype end = separatorAt + 1 + secondDigits;
    int third = 0;
    int thirdDigits = 0;
    const bool closed = text_.at(end) == separator;
    if (closed) {
        thirdDigits = text_.digitsAt(end + 1, &third, 4);
        end += 1 + thirdDigits;
    }
    // Hungarian "2026.04.10.", "2026.04.10-ig": the year first, closed by a
    // dot or followed by an ending.
    const bool dottedYearFirst = yearFirst && separator == '.';
    if (dottedYearFirst && thirdDigits >= 1 && thirdDigits <= 2 && text_.at(end) == '.' && endsCleanly(end + 1)) ++end;
    // A case ending glued on ("04.15-én", "15.04'te") where the date has
    // no year; one that only follows clock times makes it a time ("10.30-kor").
    std::optional<EndingMatch> ending;
    if (!endsCleanly(end)) {
        ending =
            (thirdDigits == 0 && !yearFirst) || dottedYearFirst ? lexicon_.endingAt(text_, end, active_) : std::nullopt;
        if (!ending || ending->onlyTime) return std::nullopt;
    }
    if (yearFirst) {
        if (thirdDigits < 1 || thirdDigits > 2) return std::nullopt;
        return calendarAtom(position, ending ? ending->end : end, first, second, third);
    }
    if (closed && thirdDigits == 0 && namesACount(position, end)) return std::nullopt;  // "a 2.14. fejezet"
    std::optional<int> year;
    bool loose = false;
    if (thirdDigits == 4) year = third;
    else if (thirdDigits == 2 && separator == '/') year = 2000 + third;
    else if (thirdDigits != 0) return std::nullopt;
    else if (separator != (closed ? '.' : '/')) {
        loose = !closed && looseDayMonth(separator, firstDigits, secondDigits, ending ? ending->end : end) &&
                !namesACount(position, end) && (ending || !standsInTitle(position, end));  // "Version 15.04"
        if (!loose) return std::nullopt;
    }
    if (ending) end = ending->end;
    bool monthFirst =
        separator == '/' ? order_ == NumericDateOrder::monthDayYear : (lexicon_.writesMonthFirst() & active_) != 0;
    if (monthFirst && first > 12 && second <= 12) monthFirst = false;
    std::optional<Atom> atom = monthFirst ? calendarAtom(position, end, year, first, second)
                                          : calendarAtom(position, end, year, second, first);
    if (atom) atom->looseDate = loose;
    return atom;
}

// A day and month joined by a mark that a language in use writes them with,
// not both of one digit ("1.5" is a number) and no hour word after them
// ("15.04 Uhr" is a time).
bool PhraseReader::looseDayMonth(char16_t mark, int firstDigits, int secondDigits, qsizetype end) const {
    if (!(lexicon_.writesDayMonthWith(mark) & active_) || (firstDigits == 1 && secondDigits == 1)) return false;
    const std::optional<qsizetype> next = afterBlanks(end);
    return !(next && word(*next, Lex::hourWordAfter));
}

// "2026-09-19", "2026-09-19T17:00", "2026-09-19T15:00:00Z", and the date
// with its designator alone ("2026-09-19T") once the time is blanked out.
std::optional<Atom> PhraseReader::isoDateAt(qsizetype position, int year) const {
    int month = 0;
    int day = 0;
    const qsizetype monthAt = position + 5;
    const int monthDigits = text_.digitsAt(monthAt, &month, 2);
    const qsizetype dashAt = monthAt + monthDigits;
    if (monthDigits < 1 || monthDigits > 2 || text_.at(dashAt) != '-') return std::nullopt;
    const int dayDigits = text_.digitsAt(dashAt + 1, &day, 2);
    if (dayDigits < 1 || dayDigits > 2) return std::nullopt;
    const qsizetype end = dashAt + 1 + dayDigits;
    std::optional<Atom> atom = calendarAtom(position, end, year, month, day);
    if (!atom) return std::nullopt;
    if (text_.at(end) != 'T' && text_.at(end) != 't') return endsCleanly(end) ? atom : std::nullopt;
    const std::optional<ClockPart> time = clockPartAt(end + 1, false);
    if (time && time->form == ClockPart::Form::colon && !time->pm) {
        WrittenTime written{.hour = time->hour, .minute = time->minute, .second = time->second};
        qsizetype after = time->end;
        readStatedZone(&after, &written, true);
        if (endsCleanly(after)) {
            atom->time = written;
            atom->end = after;
            return atom;
        }
    }
    if (!text_.canEnd(end + 1)) return std::nullopt;
    atom->end = end + 1;
    return atom;
}

std::optional<DayNumber> PhraseReader::dayNumberAt(qsizetype position) const {
    int day = 0;
    const int digits = text_.digitsAt(position, &day, 2);
    if (digits < 1 || digits > 2 || day < 1 || day > 31) return std::nullopt;
    const qsizetype end = position + digits;
    if (const std::optional<LexiconMatch> suffix = word(end, Lex::ordinalSuffix)) return DayNumber{day, suffix->end};
    if (text_.at(end) == '.' && !text_.isDigitAt(end + 1) && text_.canEnd(end + 1)) return DayNumber{day, end + 1};
    if (const std::optional<EndingMatch> ending = lexicon_.endingAt(text_, end, active_))
        return DayNumber{day, ending->end, ending->marksDay, true};
    if (text_.canEnd(end)) return DayNumber{day, end};
    return std::nullopt;
}

std::optional<DayNumber> PhraseReader::ordinalNumberAt(qsizetype position) const {
    int day = 0;
    const int digits = text_.digitsAt(position, &day, 2);
    if (digits < 1 || digits > 2 || day < 1 || day > 31) return std::nullopt;
    const std::optional<LexiconMatch> suffix = word(position + digits, Lex::ordinalSuffix);
    if (!suffix) return std::nullopt;
    return DayNumber{day, suffix->end};
}

// ", 2026", " 2026", " de 2026" after a day and month; moves `position` past it.
std::optional<int> PhraseReader::yearAfter(qsizetype* position) const {
    const std::optional<qsizetype> next = afterBlanks(text_.at(*position) == ',' ? *position + 1 : *position);
    if (!next) return std::nullopt;
    qsizetype yearStart = *next;
    if (const std::optional<LexiconMatch> joiner = word(yearStart, Lex::dateJoiner))
        yearStart = afterBlanks(joiner->end).value_or(yearStart);
    int year = 0;
    const std::optional<qsizetype> end =
        text_.digitsAt(yearStart, &year, 4) == 4 ? numberEnd(yearStart + 4) : std::nullopt;  // "2026'da"
    if (!end) return std::nullopt;
    *position = *end;
    return year;
}

}  // namespace tavlin::platform::datedetector
