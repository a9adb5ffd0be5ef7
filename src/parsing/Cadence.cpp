#include "parsing/Cadence.h"

#include "parsing/DateServices.h"
#include "parsing/Memo.h"
#include "parsing/TextHelpers.h"
#include "parsing/WordProbe.h"
#include "platform/core/DateComponents.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <array>

namespace tavlin::parsing::QuickAddParser {

using namespace Qt::StringLiterals;
using platform::RegexMatch;
using platform::TextRange;

namespace {

// The first match that reads the same in the line as in the scan text (a
// match running into a blanked place does not).
std::optional<RegexMatch> firstUnblankedMatch(const std::vector<RegexMatch>& matches, const QString& text,
                                              const QString& scanText) {
    for (const RegexMatch& match : matches)
        if (textAt(text, match.range()) == textAt(scanText, match.range())) return match;
    return std::nullopt;
}

std::optional<platform::Date> weekdayAnchor(int weekday, platform::Date referenceDate,
                                            const platform::Calendar& calendar) {
    const platform::Date startOfToday = startOfReferenceDay(calendar, referenceDate);
    if (calendar.component(platform::CalendarComponent::Weekday, startOfToday) == weekday) return startOfToday;
    return keptNextDate(calendar, startOfToday, platform::DateComponents{.weekday = weekday},
                        platform::MatchingPolicy::nextTime, platform::RepeatedTimePolicy::first);
}

// A count of ASCII digits; digits of other scripts give none.
std::optional<int> asciiCount(const QString& digits) {
    if (digits.isEmpty()) return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9') return std::nullopt;
    return digits.toInt();
}

// The adverb pattern, made here for a vocabulary that does not carry it,
// and a probe for the adverbs ending the line, which most lines do not.
struct CadenceAdverbs {
    std::optional<platform::Regex> pattern;
    WordProbe probe;
    CaselessWords words;
};

std::shared_ptr<const CadenceAdverbs> cadenceAdverbs(const ParserVocabulary& vocabulary) {
    static Memo<std::shared_ptr<const CadenceAdverbs>> memo;
    return memo.get(
        [&] {
            const WordSet adverbs = vocabulary.cadenceAdverbs();
            return std::make_shared<const CadenceAdverbs>(
                CadenceAdverbs{vocabulary.makeCadenceAdverbRegex(), WordProbe(adverbs), CaselessWords(adverbs)});
        },
        vocabulary.dailyWords, vocabulary.weeklyWords, vocabulary.monthlyWords, vocabulary.yearlyWords);
}

// The matches of the adverb pattern, "(?:^|\\s)(adverb)(?=\\s*$)": at most
// one, an adverb ending the text, blanks aside, after a blank or at the
// start. Read by hand where the adverbs can be, else searched for from
// where the adverbs reach.
std::vector<RegexMatch> adverbMatches(const QString& text, const platform::Regex& pattern,
                                      const CadenceAdverbs& adverbs) {
    qsizetype end = text.size();
    while (end > 0 && platform::isWhitespaceUnit(text.at(end - 1))) --end;
    if (const std::optional<std::optional<qsizetype>> start = adverbs.words.startOfWordEndingAt(text, end)) {
        if (!*start) return {};
        return {RegexMatch(
            {TextRange::fromBounds(std::max<qsizetype>(0, **start - 1), end), TextRange::fromBounds(**start, end)})};
    }
    const std::optional<qsizetype> reach = adverbs.words.reach();
    if (!reach) return pattern.matches(text);
    return pattern.matches(text, TextRange::fromBounds(blankAtOrAfter(text, end - *reach - 1), text.size()));
}

}  // namespace

bool restIsOneConnector(const QString& text, qsizetype from, const ParserVocabulary& vocabulary) {
    static const std::optional<platform::Regex> lastWord = compileRegex(u"\\s+(\\S+)\\s*$"_s);
    if (!lastWord || from >= text.size()) return false;
    const auto match = lastWord->firstMatch(text, {from, text.size() - from});
    return match && match->range().location == from && vocabulary.connectors.contains(match->captured(text, 1));
}

namespace {

// Most phrases open with an every-word standing alone and a blank, which is
// much quicker to look for than the phrase; the others hold their links or
// their units, which are looked for first.
struct Opening {
    std::optional<platform::Regex> pattern;  // the every-word and its blank, where the phrase opens with one
    WordProbe everyWords;
    // The words the phrase holds besides: the links that follow the unit
    // ("sur", "alterne"), or the key words of a phrase that opens with no
    // every-word ("bir", "naponta").
    WordProbe keys;
    bool hasKeys = false;
    WordProbe::Standing keysStand = WordProbe::Standing::alone;
    // A phrase closed by a link is looked for from the words before the
    // first of its units: its every-word and its count.
    std::optional<platform::Regex> units;
    int wordsBeforeUnit = 0;
    QStringList unitWords;  // countGlued: read by hand
    // The weekdays' names that are also ordinals, as written: Greek "Τρίτη",
    // "τρίτη" (third).
    QStringList countingWeekdays;
};

std::shared_ptr<const Opening> opening(const RecurrenceGrammar& grammar) {
    static Memo<std::shared_ptr<const Opening>> openings;
    return openings.get(
        [&] {
            auto made = std::make_shared<Opening>();
            if (grammar.opensWithEveryWord()) {
                made->pattern = compileRegex(u"(?:"_s + grammar.everyWords.alternation() + u")\\s+"_s,
                                             platform::Regex::Option::CaseInsensitive);
                made->everyWords = WordProbe(grammar.everyWords);
            }
            const WordSet keys = grammar.shape == RecurrenceGrammar::Shape::unitFirst ? grammar.linkWords
                                 : grammar.opensWithEveryWord()                       ? WordSet()
                                                                                      : grammar.keyWords();
            made->hasKeys = !keys.isEmpty();
            if (made->hasKeys) made->keys = WordProbe(keys);
            if (grammar.shape == RecurrenceGrammar::Shape::countGlued) made->keysStand = WordProbe::Standing::anywhere;
            if (grammar.shape == RecurrenceGrammar::Shape::closed) {
                made->units = compileRegex(WordSet(grammar.dayWords.raw() + grammar.weekWords.raw() +
                                                   grammar.monthWords.raw() + grammar.yearWords.raw())
                                               .alternation(),
                                           platform::Regex::Option::CaseInsensitive);
                made->wordsBeforeUnit = 2;
            }
            for (const QString& name : grammar.weekdayNames.raw())
                if (grammar.countIndex.contains(WordSet::fold(name))) made->countingWeekdays.append(name);
            if (grammar.shape == RecurrenceGrammar::Shape::countGlued)
                made->unitWords = grammar.dayWords.raw() + grammar.weekWords.raw() + grammar.monthWords.raw() +
                                  grammar.yearWords.raw();
            return std::shared_ptr<const Opening>(std::move(made));
        },
        grammar.everyWords, grammar.linkWords, grammar.dayWords, grammar.weekWords, grammar.monthWords,
        grammar.yearWords, grammar.weekdayNames, grammar.countWords);
}

}  // namespace

bool mayHoldCadence(const QString& text, const ParserVocabulary& vocabulary) {
    // One probe for them all: a word one of which each phrase of each
    // grammar holds, and the adverbs. Most lines hold none, and one look
    // tells. Of words with blanks ("tous les", "günde bir") the probe looks
    // for each piece.
    static Memo<std::shared_ptr<const WordProbe>> memo;
    const std::shared_ptr<const WordProbe> words = memo.get(
        [&] {
            QStringList all = vocabulary.cadenceAdverbs().raw();
            for (const RecurrenceGrammar& grammar : vocabulary.recurrenceGrammars) all += grammar.keyWords().raw();
            for (QString& word : all) {
                const QStringList pieces = word.split(u' ', Qt::SkipEmptyParts);
                QString longest;
                for (const QString& piece : pieces)
                    if (piece.size() >= longest.size()) longest = piece;
                // Pieces of a few units ("i" of "tutti i") are in most lines:
                // the longest piece looks for the word alone.
                if (std::any_of(pieces.cbegin(), pieces.cend(), [](const QString& piece) { return piece.size() < 3; }))
                    word = longest;
            }
            // Words that start alike for four units or more are looked for
            // by that start ("tutt" for "tutti" and "tutte"), and a word that
            // holds another by that other: one look for several.
            all.sort();
            for (qsizetype index = 1; index < all.size(); ++index) {
                const qsizetype same = std::mismatch(all[index - 1].cbegin(), all[index - 1].cend(),
                                                     all[index].cbegin(), all[index].cend())
                                           .first -
                                       all[index - 1].cbegin();
                if (same >= 4) all[index - 1] = all[index] = all[index].left(same);
            }
            all.removeDuplicates();
            QStringList kept;
            for (const QString& word : all)
                if (std::none_of(all.cbegin(), all.cend(), [&](const QString& other) {
                        return other.size() < word.size() && word.contains(other);
                    }))
                    kept.append(word);
            all = std::move(kept);
            return std::make_shared<const WordProbe>(WordSet(std::move(all)));
        },
        vocabulary.recurrenceGrammars, vocabulary.dailyWords, vocabulary.weeklyWords, vocabulary.monthlyWords,
        vocabulary.yearlyWords);
    return words->mayContainInPartsOf(text);
}

namespace {

// The matches of a glued phrase's pattern, "(?:^|\\s)(\\S+?)\\s?(unit)(?=[\\s,;:.!?]|$)",
// over the text from `from`, found by hand: the pattern has no word to
// start from, and tries each part of each word before the unit as its
// count, which costs more than the rest of a line's reading. A unit ends a
// word, and no unit is another's start: the first that ends the word is
// the pattern's.
std::vector<RegexMatch> gluedMatches(const QStringList& units, const QString& text, qsizetype from) {
    const qsizetype size = text.size();
    const auto isBlank = [&](qsizetype at) { return platform::isWhitespaceUnit(text.at(at)); };
    const auto endsHere = [&](qsizetype at) {
        if (at == size) return true;
        switch (text.at(at).unicode()) {
        case u',':
        case u';':
        case u':':
        case u'.':
        case u'!':
        case u'?': return true;
        default: return isBlank(at);
        }
    };
    const auto written = [&](const QString& unit, qsizetype at) {
        return at + unit.size() <= size && text.at(at).toCaseFolded() == unit.front().toCaseFolded() &&
               QStringView(text).mid(at, unit.size()).compare(unit, Qt::CaseInsensitive) == 0;
    };
    // The first unit, in the pattern's order, written at `at` and ended there.
    const auto unitAt = [&](qsizetype at) -> qsizetype {
        for (const QString& unit : units)
            if (written(unit, at) && endsHere(at + unit.size())) return unit.size();
        return 0;
    };
    std::vector<RegexMatch> found;
    for (qsizetype at = from; at < size;) {
        // A word starts here (the range's start), or after the blank here.
        qsizetype word = at == from && !isBlank(at) ? at : isBlank(at) ? at + 1 : -1;
        qsizetype run = word;
        while (run >= 0 && run < size && !isBlank(run)) ++run;
        if (run == word) word = -1;  // no word: a blank, or the end
        // The count is the shortest start of the word a unit follows: one
        // glued to it and ending where the word or a mark ends it, else the
        // next word ("két naponta").
        qsizetype unitStart = -1, length = 0;
        for (qsizetype end = word + 1; word >= 0 && end <= run; ++end) {
            if (!endsHere(end)) continue;
            for (const QString& unit : units) {
                const qsizetype start = end - unit.size();
                if (start > word && (unitStart < 0 || start < unitStart) && written(unit, start)) unitStart = start;
            }
        }
        if (unitStart >= 0) length = unitAt(unitStart);
        else if (word >= 0 && run < size && run + 1 < size && (length = unitAt(run + 1))) unitStart = run + 1;
        if (!length) {
            ++at;
            continue;
        }
        const qsizetype countEnd = unitStart == run + 1 ? run : unitStart;
        found.emplace_back(std::vector<TextRange>{TextRange::fromBounds(at, unitStart + length),
                                                  TextRange::fromBounds(word, countEnd),
                                                  TextRange::fromBounds(unitStart, unitStart + length)});
        at = unitStart + length;
    }
    return found;
}

}  // namespace

std::vector<RegexMatch> everyPhraseMatches(const RecurrenceGrammar& grammar, const QString& text) {
    const auto opening = QuickAddParser::opening(grammar);
    if (opening->hasKeys && !opening->keys.mayContain(text, opening->keysStand)) return {};
    qsizetype firstOpening = 0;
    if (opening->pattern) {
        // An every-word of a phrase stands alone: none starts before the
        // first word that may, and the opening is looked for from there.
        const std::optional<qsizetype> alone = opening->everyWords.firstStandingAlone(text);
        const std::optional<RegexMatch> first =
            alone ? opening->pattern->firstMatch(text, TextRange::fromBounds(*alone, text.size())) : std::nullopt;
        if (!first) return {};
        firstOpening = first->range().location;
    } else if (opening->units) {
        const std::optional<RegexMatch> unit = opening->units->firstMatch(text);
        if (!unit) return {};
        // The start of the unit's word, then of each word before it.
        firstOpening = unit->range().location;
        for (int word = 0; word <= opening->wordsBeforeUnit && firstOpening > 0; ++word) {
            while (word > 0 && firstOpening > 0 && platform::isWhitespaceUnit(text.at(firstOpening - 1)))
                --firstOpening;  // the blanks before
            while (firstOpening > 0 && !platform::isWhitespaceUnit(text.at(firstOpening - 1))) --firstOpening;
        }
    }
    using Shape = RecurrenceGrammar::Shape;
    static Memo<std::optional<platform::Regex>> patterns;
    const std::optional<platform::Regex> phrase =
        grammar.everyPhraseRegex.value
            ? grammar.everyPhraseRegex.value
            : patterns.get([&] { return grammar.makeEveryPhraseRegex(); }, grammar.everyWords, grammar.alternateWords,
                           grammar.dayWords, grammar.weekWords, grammar.monthWords, grammar.yearWords,
                           grammar.weekdayNames, grammar.leadWords, grammar.linkWords, grammar.countWords);
    // Every phrase opens with a blank (or the start) before its every-word,
    // which is at or after the first opening: the search starts at the
    // blank before that.
    const TextRange from = TextRange::fromBounds(blankAtOrAfter(text, firstOpening - 1), text.size());
    if (!opening->unitWords.isEmpty()) return gluedMatches(opening->unitWords, text, 0);
    const QStringView rest = QStringView(text).mid(from.location);
    // A phrase that must say its count says none in digits where the line
    // holds no digit: "de duas em duas semanas".
    const bool countRequired =
        grammar.shape == Shape::countRepeated || (grammar.shape == Shape::unitFirst && grammar.countRequired);
    const bool digits = !countRequired || std::any_of(rest.cbegin(), rest.cend(), [](QChar c) { return c.isDigit(); });
    std::vector<RegexMatch> matches = phrase && digits ? phrase->matches(text, from) : std::vector<RegexMatch>{};
    if (grammar.countWords.isEmpty() || grammar.shape == Shape::countGlued) return matches;
    if (grammar.shape == Shape::everyCountUnit) {
        // A weekday's name that is also an ordinal counts the unit after it:
        // Greek "κάθε τρίτη μέρα" is every third day, "κάθε Τρίτη" every Tuesday.
        const bool weekdayCounts = std::any_of(matches.cbegin(), matches.cend(), [&](const RegexMatch& match) {
            const QStringView unit = QStringView(text).mid(match.range(3).location, match.range(3).length);
            return std::any_of(opening->countingWeekdays.cbegin(), opening->countingWeekdays.cend(),
                               [&](const QString& name) {
                                   return name.size() == unit.size() && unit.compare(name, Qt::CaseInsensitive) == 0;
                               });
        });
        if (!matches.empty() && !weekdayCounts) return matches;
    }
    // A count in words ("cada tres días", "kila siku tatu") is looked for
    // only where a count stands alone, and in an every-word's phrase only
    // where no phrase was found: a language's counts make a long
    // alternation, slow to match.
    struct Counted {
        std::optional<platform::Regex> pattern;
        WordProbe counts;
    };
    static Memo<std::shared_ptr<const Counted>> counted;
    const std::shared_ptr<const Counted> inWords = counted.get(
        [&] {
            return std::make_shared<const Counted>(
                Counted{grammar.makeEveryPhraseRegex(true), WordProbe(grammar.countWords)});
        },
        grammar.everyWords, grammar.alternateWords, grammar.dayWords, grammar.weekWords, grammar.monthWords,
        grammar.yearWords, grammar.weekdayNames, grammar.leadWords, grammar.linkWords, grammar.countWords);
    if (!inWords->pattern || !inWords->counts.mayContain(rest, WordProbe::Standing::alone)) return matches;
    std::vector<RegexMatch> inWordsMatches = inWords->pattern->matches(text, from);
    // The other shapes' pattern in words takes digits too, and the count
    // after a unit that the first found without it: "kila siku tatu".
    if (grammar.shape != Shape::everyCountUnit) return inWordsMatches;
    return inWordsMatches.empty() ? matches : inWordsMatches;
}

namespace {

// The count `said` holds, one of the grammar's few words that hold one,
// compared as the pattern matched it.
std::optional<int> heldCount(const RecurrenceGrammar& grammar, QStringView said) {
    if (grammar.heldCounts.isEmpty()) return std::nullopt;
    // The tables write them in lower case, as they are mostly typed.
    const QString written = said.toString();
    auto held = grammar.heldCounts.constFind(written);
    if (held == grammar.heldCounts.cend()) held = grammar.heldCounts.constFind(written.toLower());
    return held == grammar.heldCounts.cend() ? std::nullopt : std::optional(*held);
}

// The count a word of the phrase holds itself: its every-word ("varannan
// vecka", "annenhver uke"), the words before its first group, or its
// link, the words after its last ("gün aşırı", every other day).
std::optional<int> heldByWords(const RecurrenceGrammar& grammar, const QString& text, const RegexMatch& match) {
    if (grammar.heldCounts.isEmpty()) return std::nullopt;
    qsizetype first = match.range().end(), last = match.range().location;
    for (int group = 1; group < match.numberOfRanges(); ++group) {
        if (!match.range(group).isFound()) continue;
        first = std::min(first, match.range(group).location);
        last = std::max(last, match.range(group).end());
    }
    for (const TextRange words :
         {TextRange::fromBounds(match.range().location, first), TextRange::fromBounds(last, match.range().end())}) {
        if (const std::optional<int> held =
                heldCount(grammar, QStringView(text).mid(words.location, words.length).trimmed()))
            return held;
    }
    return std::nullopt;
}

// Whether the detector reads the count (or the "other") and the weekday
// of a match, with the words after them, as the weekday of a month:
// "second Monday of the month".
bool namesAWeekdayOfAMonth(const RegexMatch& match, const RecurrenceGrammar::Groups& groups, const QString& scanText,
                           platform::Date referenceDate, const platform::Calendar& calendar,
                           const ParserVocabulary& vocabulary) {
    const TextRange count = match.range(groups.count).isFound() || !groups.alternate
                                ? match.range(groups.count)
                                : match.range(groups.alternate);  // "hver anden mandag i måneden"
    if (!count.isFound()) return false;
    const BoundDetector detector = bindDateDetector(dateDetector(), referenceDate, calendar, vocabulary);
    if (!detector.exists()) return false;
    const TextRange unit = match.range(groups.unit);
    const std::vector<platform::DetectedDate> found = detector.matches(scanText);
    return std::any_of(found.cbegin(), found.cend(), [&](const platform::DetectedDate& date) {
        return date.range.location <= count.location && date.range.end() > unit.end();
    });
}

}  // namespace

std::optional<RecurrenceMatch> extractRecurrence(QString& text, const QString& scanText, platform::Date referenceDate,
                                                 const platform::Calendar& calendar,
                                                 const ParserVocabulary& vocabulary) {
    for (const RecurrenceGrammar& grammar : vocabulary.recurrenceGrammars) {
        const std::optional<RegexMatch> match =
            firstUnblankedMatch(everyPhraseMatches(grammar, scanText), text, scanText);
        if (!match) continue;

        const RecurrenceGrammar::Groups groups = grammar.groups();
        RecurrenceMatch result{.frequency = RecurrenceFrequency::weekly};
        const QString unit = match->captured(text, groups.unit);
        const QString foldedUnit = WordSet::fold(unit);
        const bool hasCount = match->range(groups.count).isFound();
        std::optional<RecurrenceFrequency> frequency = grammar.frequencyOfFolded(foldedUnit);
        const auto weekday =
            frequency && hasCount ? grammar.weekdayIndex.cend() : grammar.weekdayIndex.constFind(foldedUnit);
        // A word both a unit and a weekday is the unit after a count:
        // Romanian "la fiecare două luni" (months), "în fiecare luni" (Monday).
        if (weekday != grammar.weekdayIndex.cend() && !hasCount) frequency.reset();
        if (frequency) {
            result.frequency = *frequency;
        } else {
            if (weekday == grammar.weekdayIndex.cend()) continue;
            // "every second Monday of the month" names a weekday of each
            // month, which no cadence here repeats: the phrase stays the
            // detector's, that day.
            if (namesAWeekdayOfAMonth(*match, groups, scanText, referenceDate, calendar, vocabulary)) continue;
            result.weekdayAnchor = weekdayAnchor(*weekday, referenceDate, calendar);  // "every 2nd Monday"
        }

        const auto countOf = [&](int group) -> std::optional<int> {
            const QString written = match->captured(text, group);
            if (const std::optional<int> digits = asciiCount(written)) return digits;
            const auto spelled = grammar.countIndex.constFind(WordSet::fold(written));  // "cada tres días"
            return spelled == grammar.countIndex.cend() ? std::nullopt : std::optional(*spelled);
        };
        std::optional<int> count;
        if (hasCount) count = countOf(groups.count);
        // A glued phrase's pattern takes any word before the unit: only a
        // count makes it one ("háromnaponta", not "gyógyszer naponta").
        if (grammar.shape == RecurrenceGrammar::Shape::countGlued && !count) continue;
        // "din trei în trei zile": the count said twice, alike.
        if (groups.secondCount && (!match->range(groups.secondCount).isFound() || countOf(groups.secondCount) != count))
            continue;
        if (count == 0) continue;  // "every 0 days" repeats nothing; its words stay in the title
        if (count && grammar.countsTheDayItself && result.frequency == RecurrenceFrequency::daily &&
            (*count == 8 || *count == 15)) {
            result.frequency = RecurrenceFrequency::weekly;  // "tous les quinze jours", "alle acht Tage"
            count = *count / 7;
        }
        if (count) result.interval = std::min(*count, 999);
        else if (const std::optional<int> held = heldCount(grammar, unit)) result.interval = *held;  // "כל שבועיים"
        else if (groups.alternate && match->range(groups.alternate).isFound()) result.interval = 2;
        else result.interval = heldByWords(grammar, text, *match).value_or(grammar.defaultInterval);

        // The match starts at the blank before the every-word, so the marker
        // before it ("on every friday") is looked for from the word itself;
        // without one the blank goes with the phrase.
        TextRange removal = match->range();
        const qsizetype wordStart = removal.location + (scanText.at(removal.location).isSpace() ? 1 : 0);
        const TextRange fromWord = TextRange::fromBounds(wordStart, removal.end());
        const TextRange widened = includePrecedingMarker(fromWord, scanText, vocabulary, {});
        if (widened != fromWord && textAt(text, widened) == textAt(scanText, widened)) removal = widened;
        if (restIsOneConnector(text, removal.end(), vocabulary))
            removal = TextRange::fromBounds(removal.location, text.size());  // "every week to"
        if (removal.end() > text.size()) continue;
        text.remove(removal.location, removal.length);
        text = collapseWhitespace(text);
        return result;
    }
    return std::nullopt;
}

std::optional<RecurrenceFrequency> extractCadenceAdverb(QString& text, const QString& scanText,
                                                        const ParserVocabulary& vocabulary) {
    const std::shared_ptr<const CadenceAdverbs> adverbs = cadenceAdverbs(vocabulary);
    const std::optional<platform::Regex>& regex =
        vocabulary.cadenceAdverbRegex.value ? vocabulary.cadenceAdverbRegex.value : adverbs->pattern;
    if (!regex || !adverbs->probe.mayEnd(scanText)) return std::nullopt;
    const std::optional<RegexMatch> match =
        firstUnblankedMatch(adverbMatches(scanText, *regex, *adverbs), text, scanText);
    if (!match || !match->range(1).isFound()) return std::nullopt;

    const QStringList wordsBefore = splitOnWhitespace(text.left(match->range().location));
    if (!wordsBefore.isEmpty() && vocabulary.articles.contains(wordsBefore.last()))
        return std::nullopt;  // "the weekly"

    const QString adverb = WordSet::fold(match->captured(text, 1));
    std::optional<RecurrenceFrequency> frequency;
    if (vocabulary.dailyWords.containsFolded(adverb)) frequency = RecurrenceFrequency::daily;
    else if (vocabulary.weeklyWords.containsFolded(adverb)) frequency = RecurrenceFrequency::weekly;
    else if (vocabulary.monthlyWords.containsFolded(adverb)) frequency = RecurrenceFrequency::monthly;
    else if (vocabulary.yearlyWords.containsFolded(adverb)) frequency = RecurrenceFrequency::yearly;
    if (!frequency) return std::nullopt;

    text.remove(match->range().location, match->range().length);
    text = collapseWhitespace(text);
    return frequency;
}

TextRange includePrecedingMarker(TextRange range, const QString& text, const ParserVocabulary& vocabulary,
                                 const std::vector<TextRange>& protectedRanges) {
    if (range.location <= 0) return range;
    // The word and the blanks before the range, by hand: a pattern for them
    // tries every position of the text before.
    const qsizetype end = std::min(range.location, text.size());
    qsizetype wordEnd = end;
    while (wordEnd > 0 && platform::isWhitespaceUnit(text.at(wordEnd - 1))) --wordEnd;
    if (wordEnd == end || wordEnd == 0) return range;
    qsizetype wordStart = wordEnd;
    while (wordStart > 0 && !platform::isWhitespaceUnit(text.at(wordStart - 1))) --wordStart;
    const QString word = WordSet::fold(text.mid(wordStart, wordEnd - wordStart));
    if (!vocabulary.clockMarkers.containsFolded(word) && !vocabulary.connectors.containsFolded(word)) return range;
    const TextRange marker = TextRange::fromBounds(wordStart, range.location);
    for (const TextRange& guarded : protectedRanges)
        if (marker.intersects(guarded)) return range;
    return TextRange::fromBounds(marker.location, range.end());
}

TextRange includePrecedingMarkers(TextRange range, const QString& text, const ParserVocabulary& vocabulary,
                                  const std::vector<TextRange>& protectedRanges) {
    constexpr qsizetype kMostWords = 4;
    // The words before the range, nearest first, each with a blank after
    // it: found and folded only as far as the lead is read.
    std::array<qsizetype, kMostWords> starts{};
    std::array<QString, kMostWords> folded;
    qsizetype found = 0;
    const auto wordAt = [&](qsizetype index) -> const QString* {
        while (found <= index) {
            const qsizetype at = found == 0 ? std::min(range.location, text.size()) : starts[found - 1];
            qsizetype wordEnd = at;
            while (wordEnd > 0 && platform::isWhitespaceUnit(text.at(wordEnd - 1))) --wordEnd;
            if (wordEnd == at || wordEnd == 0 || found == kMostWords) return nullptr;
            qsizetype wordStart = wordEnd;
            while (wordStart > 0 && !platform::isWhitespaceUnit(text.at(wordStart - 1))) --wordStart;
            starts[found] = wordStart;
            folded[found++] = WordSet::fold(text.mid(wordStart, wordEnd - wordStart));
        }
        return &folded[index];
    };
    const auto isMarker = [&](qsizetype index, const QString& word) {
        if (index > 0 && vocabulary.articles.containsFolded(word)) return false;
        return vocabulary.clockMarkers.containsFolded(word) || vocabulary.connectors.containsFolded(word);
    };
    // How many words, from the nearest, the lead takes: each a marker word,
    // or a run of them that spells a connector phrase, read from its last
    // word back.
    const QList<QStringList>& phrases = vocabulary.connectors.phrases();
    qsizetype taken = 0;
    for (const QString* word = wordAt(0); word; word = wordAt(taken)) {
        if (isMarker(taken, *word)) {
            ++taken;
            continue;
        }
        qsizetype spelled = 0;
        for (const QStringList& phrase : phrases) {
            const qsizetype length = phrase.size();
            if (length < 2 || length <= spelled || phrase.back() != *word) continue;
            bool matches = true;
            for (qsizetype back = 1; matches && back < length; ++back) {
                const QString* earlier = wordAt(taken + back);
                matches = earlier && *earlier == phrase[length - 1 - back];
            }
            if (matches) spelled = length;
        }
        if (spelled == 0) break;
        taken += spelled;
    }
    if (taken == 0) return range;
    const TextRange lead = TextRange::fromBounds(starts[taken - 1], range.location);
    for (const TextRange& guarded : protectedRanges)
        if (lead.intersects(guarded)) return includePrecedingMarker(range, text, vocabulary, protectedRanges);
    return TextRange::fromBounds(lead.location, range.end());
}

}  // namespace tavlin::parsing::QuickAddParser
