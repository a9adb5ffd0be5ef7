#include "parsing/ParserVocabulary.h"

#include "platform/core/Locale.h"
#include "platform/datedetector/IcuWords.h"

#include <QSet>

namespace tavlin::parsing {

using namespace Qt::StringLiterals;
using platform::Regex;

namespace {

// Visits the language tables in their fixed order until `visit` answers true.
template <class Visit>
void forEachTable(Visit visit) {
    for (const QString& code : ParserVocabulary::supportedLanguageCodes()) {
        if (const ParserVocabulary* table = ParserVocabulary::languageTable(code); table && visit(*table)) return;
    }
}

bool inSet(const WordSet& set, const std::optional<QString>& foldedWord) {
    return !foldedWord || set.containsFolded(*foldedWord);
}

std::optional<QString> foldedOrNone(const std::optional<QString>& word) {
    if (!word) return std::nullopt;
    return WordSet::fold(*word);
}

// The weekday names of a locale and the table's forms of them ("lundis",
// "środę", "hétfőn"), and each one's weekday: 1 (Sunday) … 7.
std::pair<WordSet, QHash<QString, int>> weekdayNames(const platform::DateSymbols& symbols,
                                                     const QList<std::pair<QString, int>>& forms) {
    QStringList names;
    QHash<QString, int> index;
    for (const QStringList* list : {&symbols.weekdaySymbols, &symbols.shortWeekdaySymbols,
                                    &symbols.standaloneWeekdaySymbols, &symbols.shortStandaloneWeekdaySymbols}) {
        for (qsizetype position = 0; position < list->size(); ++position) {
            const std::optional<QString> name = platform::usableCalendarName(list->at(position));
            if (!name) continue;
            names.append(*name);
            index.insert(WordSet::fold(*name), static_cast<int>(position) + 1);
        }
    }
    const auto add = [&](const QString& form, int weekday) {
        names.append(form);
        index.insert(WordSet::fold(form), weekday);
    };
    for (const auto& [form, weekday] : forms) add(form, weekday);
    return {WordSet(std::move(names)), std::move(index)};
}

// The counts from two on that a cadence says in words ("every three days")
// and the ordinals it counts by ("every third day"), as the language spells
// them in each case and gender, with the table's own; and each one's count.
std::pair<WordSet, QHash<QString, int>> countWords(const QString& code, const QList<std::pair<QString, int>>& own) {
    constexpr int kMostSaid = 60;
    QStringList words;
    QHash<QString, int> index;
    const auto add = [&](const QString& word, int count) {
        words.append(word);
        index.insert(WordSet::fold(word), count);
    };
    for (const auto spelled :
         {platform::datedetector::spelledNumbers(code), platform::datedetector::spelledOrdinals(code)})
        for (const platform::datedetector::SpelledNumber& number : spelled)
            if (number.number >= 2 && number.number <= kMostSaid)
                add(platform::datedetector::tableText(number.word), number.number);
    for (const auto& [word, count] : own) add(word, count);
    return {WordSet(std::move(words)), std::move(index)};
}

// Every weekday and month name of a locale.
void appendCalendarNames(QStringList& names, const platform::DateSymbols& s) {
    for (const QStringList* list :
         {&s.weekdaySymbols, &s.shortWeekdaySymbols, &s.standaloneWeekdaySymbols, &s.shortStandaloneWeekdaySymbols,
          &s.monthSymbols, &s.shortMonthSymbols, &s.standaloneMonthSymbols, &s.shortStandaloneMonthSymbols}) {
        for (const QString& symbol : *list)
            if (const std::optional<QString> name = platform::usableCalendarName(symbol)) names.append(*name);
    }
}

QString languageCodeOf(const QString& identifier) { return platform::Locale(identifier).languageCode(); }

QStringList concatenated(std::initializer_list<const WordSet*> sets) {
    QStringList words;
    for (const WordSet* set : sets) words += set->raw();
    return words;
}

// Merges every word-set field, in declaration order.
template <class Merge>
void forEachWordSet(ParserVocabulary& out, const ParserVocabulary& self, const ParserVocabulary& other, Merge merge) {
    auto fields = {
        &ParserVocabulary::dateFunctionWords,  &ParserVocabulary::pastMarkers,
        &ParserVocabulary::timeWords,          &ParserVocabulary::connectors,
        &ParserVocabulary::locationMarkers,    &ParserVocabulary::leaveWords,
        &ParserVocabulary::locationLeadIns,    &ParserVocabulary::articles,
        &ParserVocabulary::priorityWords,      &ParserVocabulary::listGlue,
        &ParserVocabulary::radiusPrepositions, &ParserVocabulary::radiusUnitWords,
        &ParserVocabulary::partitiveWords,     &ParserVocabulary::homeSynonyms,
        &ParserVocabulary::workSynonyms,       &ParserVocabulary::purposeMarkers,
        &ParserVocabulary::taskWrappers,       &ParserVocabulary::durationMarkers,
        &ParserVocabulary::minuteUnitWords,    &ParserVocabulary::hourUnitWords,
        &ParserVocabulary::dayUnitWords,       &ParserVocabulary::weekUnitWords,
        &ParserVocabulary::halfWords,          &ParserVocabulary::oneAndAHalfWords,
        &ParserVocabulary::halfHourUnitWords,  &ParserVocabulary::oneWords,
        &ParserVocabulary::clockMarkers,       &ParserVocabulary::ordinalSuffixes,
        &ParserVocabulary::quarterWords,       &ParserVocabulary::pastDirectionWords,
        &ParserVocabulary::toDirectionWords,   &ParserVocabulary::dailyWords,
        &ParserVocabulary::weeklyWords,        &ParserVocabulary::monthlyWords,
        &ParserVocabulary::yearlyWords,
    };
    for (WordSet ParserVocabulary::*field : fields) out.*field = merge(self.*field, other.*field);
}

// `words`' alternation with the words that start alike gathered behind
// their first character, in the alternation's order: "s(?:egunda|exta)|…".
// A long alternation of words is tried word by word at each place; so the
// pattern looks at the first character once, case folded as ICU does.
QString gatheredAlternation(const WordSet& words) {
    // The alternation's words, each escaped, split where an unescaped "|" parts them.
    QStringList alternatives;
    const QString& pattern = words.alternation();
    QString current;
    for (qsizetype at = 0; at < pattern.size(); ++at) {
        if (pattern.at(at) == u'\\' && at + 1 < pattern.size()) {
            current += pattern.mid(at, 2);
            ++at;
        } else if (pattern.at(at) == u'|') {
            alternatives.append(std::exchange(current, QString()));
        } else {
            current += pattern.at(at);
        }
    }
    if (!pattern.isEmpty()) alternatives.append(current);
    struct Gathered {
        QChar first;
        QStringList rests;
    };
    std::vector<Gathered> gathered;
    QHash<QChar, size_t> byFirst;
    for (const QString& alternative : alternatives) {
        const QChar first = alternative.isEmpty() ? QChar() : alternative.front();
        // Letters whose full folding differs from the simple one ("ß" is
        // "ss", Turkish "İ" and "ı") start words of their own.
        const char16_t unit = first.unicode();
        const bool gathers =
            first.isLetter() && !first.isSurrogate() && unit != 0xDF && unit != 0x130 && unit != 0x131 && unit != 0x149;
        const auto found = gathers ? byFirst.constFind(first.toCaseFolded()) : byFirst.cend();
        if (found == byFirst.cend()) {
            if (gathers) byFirst.insert(first.toCaseFolded(), gathered.size());
            gathered.push_back({gathers ? first : QChar(), {gathers ? alternative.mid(1) : alternative}});
        } else {
            gathered[*found].rests.append(alternative.mid(1));
        }
    }
    QStringList parts;
    for (const Gathered& group : gathered) {
        if (group.first.isNull() || group.rests.size() == 1)
            parts.append(group.first.isNull() ? group.rests.front() : group.first + group.rests.front());
        else parts.append(group.first + u"(?:"_s + group.rests.join(u'|') + u")"_s);
    }
    return parts.join(u'|');
}

QString gatheredOrNever(const WordSet& words) { return words.isEmpty() ? u"(?!)"_s : gatheredAlternation(words); }

}  // namespace

RecurrenceGrammar::Groups RecurrenceGrammar::groups() const {
    switch (shape) {
    case Shape::everyCountUnit: return {};
    case Shape::countRepeated: return {.count = 1, .secondCount = 2, .alternate = 0, .unit = 3};
    case Shape::unitFirst: return {.count = 2, .alternate = 0, .unit = 1};
    case Shape::closed:
    case Shape::countGlued: return {.count = 1, .alternate = 0, .unit = 2};
    }
    return {};
}

WordSet RecurrenceGrammar::keyWords() const {
    // Two words a phrase holds both of, as one word with a blank between:
    // a probe looks for each of its pieces.
    const auto pairs = [](const QStringList& first, const WordSet& second) {
        QStringList both;
        for (const QString& a : first)
            for (const QString& b : second.raw()) both.append(a + u' ' + b);
        return WordSet(std::move(both));
    };
    switch (shape) {
    case Shape::closed: return pairs(concatenated({&dayWords, &weekWords, &monthWords, &yearWords}), linkWords);
    case Shape::countRepeated: return pairs(everyWords.raw(), linkWords);
    case Shape::unitFirst: return linkWords.isEmpty() ? everyWords : pairs(everyWords.raw(), linkWords);
    case Shape::countGlued: return WordSet(concatenated({&dayWords, &weekWords, &monthWords, &yearWords}));
    case Shape::everyCountUnit: return everyWords;
    }
    return everyWords;
}

bool operator==(const RecurrenceGrammar& a, const RecurrenceGrammar& b) {
    const auto words = [](const RecurrenceGrammar& g) {
        return std::tie(g.everyWords, g.alternateWords, g.nextWords, g.dayWords, g.weekWords, g.monthWords, g.yearWords,
                        g.weekdayNames, g.countWords, g.leadWords, g.linkWords);
    };
    const auto rest = [](const RecurrenceGrammar& g) {
        return std::tie(g.defaultInterval, g.weekdayIndex, g.countIndex, g.shape, g.countRequired, g.countsTheDayItself,
                        g.heldCounts);
    };
    return words(a) == words(b) && rest(a) == rest(b);
}

std::optional<Regex> RecurrenceGrammar::makeEveryPhraseRegex(bool countedInWords) const {
    // A weekday's name written alike standing alone and in a date is one
    // branch: the second could only fail where the first did, and each
    // branch costs at the compile and at every blank of a search.
    // Weekdays only where an every-word leads them: "háromnaponta" counts
    // days, "2 péntek" no Fridays.
    const bool weekdays = shape == Shape::everyCountUnit || shape == Shape::unitFirst;
    QStringList unitWords = concatenated({&dayWords, &weekWords, &monthWords, &yearWords});
    if (weekdays) unitWords += weekdayNames.raw();
    unitWords.removeDuplicates();
    const WordSet units(std::move(unitWords));
    if ((opensWithEveryWord() && everyWords.isEmpty()) || units.isEmpty()) return std::nullopt;
    const QString every = everyWords.alternationOrNever();
    const QString unit = u"("_s + gatheredAlternation(units) + u")(?=[\\s,;:.!?]|$)"_s;
    // A count in digits may carry the mark that makes it an ordinal: "jeden
    // 2. Montag", "var 3:e dag", "every 2nd week". Counts in words make a
    // long alternation, slow to match: the pattern takes them only when
    // asked to.
    const QString mark = u"(?:\\.|:e|st|nd|rd|th)?"_s;
    const QString either =
        u"("_s + (countedInWords ? u"\\d{1,3}|"_s + gatheredOrNever(countWords) : u"\\d{1,3}"_s) + u")"_s + mark;
    QString pattern;
    switch (shape) {
    case Shape::everyCountUnit:
        // Counted in words, the count is one of the words alone, as before
        // (a count in digits is the first pattern's).
        pattern = u"(?:^|\\s)(?:"_s + every + u")\\s+(?:"_s +
                  (countedInWords ? u"("_s + gatheredOrNever(countWords) + u")"_s + mark : either) + u"\\s+|("_s +
                  alternateWords.alternationOrNever() + u")\\s+)?"_s + unit;
        break;
    case Shape::countRepeated:
        pattern = u"(?:^|\\s)(?:"_s + every + u")\\s+"_s + either + u"\\s+(?:"_s + linkWords.alternationOrNever() +
                  u")\\s+"_s + either + u"\\s+"_s + unit;
        break;
    case Shape::unitFirst: {
        const QString lead = leadWords.isEmpty() ? QString() : u"(?:(?:"_s + leadWords.alternation() + u")\\s+)?"_s;
        const QString counted = u"\\s+"_s + either;
        const QString after = linkWords.isEmpty() ? u"(?:"_s + counted + u")?"_s
                                                  : u"\\s+(?:"_s + linkWords.alternation() + u")"_s +
                                                        (countRequired ? counted : u"(?:"_s + counted + u")?"_s);
        pattern = u"(?:^|\\s)(?:"_s + every + u")\\s+"_s + lead + u"("_s + gatheredAlternation(units) + u")"_s + after +
                  u"(?=[\\s,;:.!?]|$)"_s;
        break;
    }
    case Shape::closed:
        pattern = u"(?:^|\\s)(?:(?:"_s + every + u")\\s+)?(?:"_s + either + u"\\s+)?"_s + u"("_s +
                  gatheredAlternation(units) + u")\\s+(?:"_s + linkWords.alternationOrNever() + u")(?=[\\s,;:.!?]|$)"_s;
        break;
    case Shape::countGlued:
        // Any word before the unit, which the reading then takes as a count
        // or not: the count words glue on in too many ways for a pattern
        // to try them at every place of a line.
        pattern = u"(?:^|\\s)(\\S+?)\\s?"_s + unit;
        break;
    }
    return Regex::cached(pattern, Regex::Option::CaseInsensitive);
}

std::optional<RecurrenceFrequency> RecurrenceGrammar::frequency(const QString& unitWord) const {
    return frequencyOfFolded(WordSet::fold(unitWord));
}

std::optional<RecurrenceFrequency> RecurrenceGrammar::frequencyOfFolded(const QString& folded) const {
    if (dayWords.containsFolded(folded)) return RecurrenceFrequency::daily;
    if (weekWords.containsFolded(folded)) return RecurrenceFrequency::weekly;
    if (monthWords.containsFolded(folded)) return RecurrenceFrequency::monthly;
    if (yearWords.containsFolded(folded)) return RecurrenceFrequency::yearly;
    return std::nullopt;
}

const QStringList& ParserVocabulary::supportedLanguageCodes() {
    static const QStringList codes = {u"en"_s, u"nl"_s, u"de"_s, u"fr"_s, u"es"_s, u"it"_s, u"pt"_s,
                                      u"pl"_s, u"da"_s, u"sv"_s, u"nb"_s, u"cs"_s, u"ro"_s, u"hr"_s,
                                      u"el"_s, u"tr"_s, u"fi"_s, u"hu"_s, u"he"_s, u"sw"_s};
    return codes;
}

std::optional<ParserVocabulary> ParserVocabulary::forLanguageCode(const QString& code) {
    if (const ParserVocabulary* table = languageTable(code)) return *table;
    return std::nullopt;
}

const ParserVocabulary* ParserVocabulary::languageTable(const QString& code) {
    using Table = const ParserVocabulary& (*)();
    static const QHash<QString, Table> tables = {
        {u"en"_s, &ParserVocabulary::english},    {u"nl"_s, &ParserVocabulary::dutch},
        {u"de"_s, &ParserVocabulary::german},     {u"fr"_s, &ParserVocabulary::french},
        {u"es"_s, &ParserVocabulary::spanish},    {u"it"_s, &ParserVocabulary::italian},
        {u"pt"_s, &ParserVocabulary::portuguese}, {u"pl"_s, &ParserVocabulary::polish},
        {u"da"_s, &ParserVocabulary::danish},     {u"sv"_s, &ParserVocabulary::swedish},
        {u"nb"_s, &ParserVocabulary::norwegian},  {u"no"_s, &ParserVocabulary::norwegian},
        {u"nn"_s, &ParserVocabulary::norwegian},  {u"cs"_s, &ParserVocabulary::czech},
        {u"ro"_s, &ParserVocabulary::romanian},   {u"hr"_s, &ParserVocabulary::croatian},
        {u"bs"_s, &ParserVocabulary::croatian},   {u"sr"_s, &ParserVocabulary::croatian},
        {u"el"_s, &ParserVocabulary::greek},      {u"tr"_s, &ParserVocabulary::turkish},
        {u"fi"_s, &ParserVocabulary::finnish},    {u"hu"_s, &ParserVocabulary::hungarian},
        {u"he"_s, &ParserVocabulary::hebrew},     {u"iw"_s, &ParserVocabulary::hebrew},
        {u"sw"_s, &ParserVocabulary::swahili},
    };
    const auto found = tables.constFind(code);
    return found == tables.cend() ? nullptr : &(*found)();
}

const ParserVocabulary& ParserVocabulary::empty() {
    static const ParserVocabulary vocabulary;
    return vocabulary;
}

ParserVocabulary ParserVocabulary::merged(const ParserVocabulary& other) const {
    ParserVocabulary result;
    forEachWordSet(result, *this, other, [](const WordSet& a, const WordSet& b) { return WordSet::unionOf(a, b); });
    result.clockHourWords = clockHourWords;
    QSet<QString> keys;
    for (const auto& [word, hour] : clockHourWords) keys.insert(word);
    for (const auto& entry : other.clockHourWords)
        if (!keys.contains(entry.first)) result.clockHourWords.append(entry);
    result.recurrenceGrammars = recurrenceGrammars + other.recurrenceGrammars;
    result.languageCodes = languageCodes;
    for (const QString& code : other.languageCodes)
        if (!result.languageCodes.contains(code)) result.languageCodes.append(code);
    return result;
}

WordSet ParserVocabulary::cadenceAdverbs() const {
    return WordSet(concatenated({&dailyWords, &weeklyWords, &monthlyWords, &yearlyWords}));
}

std::optional<Regex> ParserVocabulary::makeCadenceAdverbRegex() const {
    const WordSet adverbs = cadenceAdverbs();
    if (adverbs.isEmpty()) return std::nullopt;
    return Regex::cached(u"(?:^|\\s)("_s + adverbs.alternation() + u")(?=\\s*$)"_s, Regex::Option::CaseInsensitive);
}

ParserVocabulary ParserVocabulary::forLocaleIdentifiers(const QStringList& localeIdentifiers) {
    ParserVocabulary vocabulary = empty();
    QSet<QString> seenCodes;
    QStringList calendarNames;  // of every language read, with a table or without
    for (const QString& identifier : localeIdentifiers + QStringList{u"en"_s}) {
        const QString code = languageCodeOf(identifier);
        if (code.isEmpty() || seenCodes.contains(code)) continue;
        seenCodes.insert(code);
        const platform::DateSymbols symbols = platform::Locale(identifier).dateSymbols();
        appendCalendarNames(calendarNames, symbols);
        std::optional<ParserVocabulary> table = forLanguageCode(code);
        if (!table) continue;
        auto [names, index] = weekdayNames(symbols, table->cadenceWeekdays);
        const auto [counts, countIndex] = countWords(code, table->cadenceCounts);
        for (RecurrenceGrammar& grammar : table->recurrenceGrammars) {
            grammar.weekdayNames = names;
            grammar.weekdayIndex = index;
            grammar.countWords = counts;
            grammar.countIndex = countIndex;
            grammar.everyPhraseRegex.value = grammar.makeEveryPhraseRegex();
        }
        vocabulary = vocabulary.merged(*table);
    }
    // The merged words keep their foldings; the names are folded once each.
    calendarNames.removeDuplicates();
    vocabulary.dateFunctionWords = WordSet::unionOf(vocabulary.dateFunctionWords, WordSet(std::move(calendarNames)));

    vocabulary.cadenceAdverbRegex.value = vocabulary.makeCadenceAdverbRegex();
    return vocabulary;
}

const ParserVocabulary& ParserVocabulary::current() {
    static const ParserVocabulary vocabulary = forLocaleIdentifiers(platform::Locale::preferredLanguages());
    return vocabulary;
}

bool ParserVocabulary::isQuarterPhrase(const std::optional<QString>& quarterWord, const QString& directionWord,
                                       const std::optional<QString>& clockMarker) {
    const QString direction = WordSet::fold(directionWord);
    const auto quarter = foldedOrNone(quarterWord);
    const auto marker = foldedOrNone(clockMarker);
    bool found = false;
    forEachTable([&](const ParserVocabulary& table) {
        found =
            (table.pastDirectionWords.containsFolded(direction) || table.toDirectionWords.containsFolded(direction)) &&
            inSet(table.quarterWords, quarter) && inSet(table.clockMarkers, marker);
        return found;
    });
    return found;
}

std::optional<int> ParserVocabulary::clockHourValue(const QString& hourWord, const std::optional<QString>& quarterWord,
                                                    const std::optional<QString>& directionWord,
                                                    const std::optional<QString>& clockMarker,
                                                    const std::optional<QString>& halfWord) {
    const QString hour = WordSet::fold(hourWord);
    const auto quarter = foldedOrNone(quarterWord);
    const auto direction = foldedOrNone(directionWord);
    const auto marker = foldedOrNone(clockMarker);
    const auto half = foldedOrNone(halfWord);
    QSet<int> hours;
    forEachTable([&](const ParserVocabulary& table) {
        const auto entry = std::find_if(table.clockHourWords.cbegin(), table.clockHourWords.cend(),
                                        [&](const auto& pair) { return WordSet::fold(pair.first) == hour; });
        if (entry == table.clockHourWords.cend()) return false;
        const bool directionKnown = !direction || table.pastDirectionWords.containsFolded(*direction) ||
                                    table.toDirectionWords.containsFolded(*direction);
        if (inSet(table.quarterWords, quarter) && directionKnown && inSet(table.clockMarkers, marker) &&
            inSet(table.halfWords, half))
            hours.insert(entry->second);
        return false;
    });
    if (hours.size() != 1) return std::nullopt;
    return *hours.cbegin();
}

std::optional<HalfHourDirection> ParserVocabulary::halfHourDirectionFor(const QString& clockMarker,
                                                                        const QString& halfWord) {
    const QString marker = WordSet::fold(clockMarker);
    const QString half = WordSet::fold(halfWord);
    bool before = false, after = false;
    forEachTable([&](const ParserVocabulary& table) {
        if (table.halfHourDirection && table.clockMarkers.containsFolded(marker) &&
            table.halfWords.containsFolded(half))
            (*table.halfHourDirection == HalfHourDirection::beforeTheHour ? before : after) = true;
        return false;
    });
    if (before == after) return std::nullopt;  // none, or the languages disagree
    return before ? HalfHourDirection::beforeTheHour : HalfHourDirection::afterTheHour;
}

bool ParserVocabulary::isDurationPhrase(const QString& marker, const std::optional<QString>& numberWord,
                                        const std::optional<QString>& halfWord, const QString& unitWord) {
    const QString foldedMarker = WordSet::fold(marker);
    const auto number = foldedOrNone(numberWord);
    const auto half = foldedOrNone(halfWord);
    const QString unit = WordSet::fold(unitWord);
    bool found = false;
    forEachTable([&](const ParserVocabulary& table) {
        if (!table.durationMarkers.containsFolded(foldedMarker)) return false;
        if (number && !table.oneWords.containsFolded(*number)) return false;
        if (half && !table.halfWords.containsFolded(*half) && !table.oneAndAHalfWords.containsFolded(*half))
            return false;
        found = table.minuteUnitWords.containsFolded(unit) || table.hourUnitWords.containsFolded(unit) ||
                table.dayUnitWords.containsFolded(unit) || table.weekUnitWords.containsFolded(unit) ||
                table.halfHourUnitWords.containsFolded(unit);
        return found;
    });
    return found;
}

}  // namespace tavlin::parsing
