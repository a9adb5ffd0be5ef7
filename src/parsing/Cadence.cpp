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

// Every phrase opens with an every-word standing alone and a blank, which is
// much quicker to look for than the phrase.
struct Opening {
    std::optional<platform::Regex> pattern;
    WordProbe everyWords;
};

std::shared_ptr<const Opening> opening(const RecurrenceGrammar& grammar) {
    static Memo<std::shared_ptr<const Opening>> openings;
    return openings.get(
        [&] {
            return std::make_shared<const Opening>(
                Opening{compileRegex(u"(?:"_s + grammar.everyWords.alternation() + u")\\s+"_s,
                                     platform::Regex::Option::CaseInsensitive),
                        WordProbe(grammar.everyWords)});
        },
        grammar.everyWords);
}

}  // namespace

bool mayHoldCadence(const QString& text, const ParserVocabulary& vocabulary) {
    return std::any_of(vocabulary.recurrenceGrammars.cbegin(), vocabulary.recurrenceGrammars.cend(),
                       [&](const RecurrenceGrammar& grammar) {
                           return opening(grammar)->everyWords.mayContainInPartsOf(text);
                       }) ||
           cadenceAdverbs(vocabulary)->probe.mayContainInPartsOf(text);
}

std::vector<RegexMatch> everyPhraseMatches(const RecurrenceGrammar& grammar, const QString& text) {
    const auto opening = QuickAddParser::opening(grammar);
    qsizetype firstOpening = 0;
    if (opening->pattern) {
        // An every-word of a phrase stands alone: none starts before the
        // first word that may, and the opening is looked for from there.
        const std::optional<qsizetype> alone = opening->everyWords.firstStandingAlone(text);
        const std::optional<RegexMatch> first =
            alone ? opening->pattern->firstMatch(text, TextRange::fromBounds(*alone, text.size())) : std::nullopt;
        if (!first) return {};
        firstOpening = first->range().location;
    }
    static Memo<std::optional<platform::Regex>> patterns;
    const std::optional<platform::Regex> phrase =
        grammar.everyPhraseRegex.value
            ? grammar.everyPhraseRegex.value
            : patterns.get([&] { return grammar.makeEveryPhraseRegex(); }, grammar.everyWords, grammar.alternateWords,
                           grammar.dayWords, grammar.weekWords, grammar.monthWords, grammar.yearWords,
                           grammar.weekdayNames);
    // Every phrase opens with a blank (or the start) before its every-word,
    // which is at or after the first opening: the search starts at the
    // blank before that.
    const TextRange from = TextRange::fromBounds(blankAtOrAfter(text, firstOpening - 1), text.size());
    std::vector<RegexMatch> matches = phrase ? phrase->matches(text, from) : std::vector<RegexMatch>{};
    if (!matches.empty() || grammar.countWords.isEmpty()) return matches;
    // A count in words ("cada tres días") is looked for only where no phrase
    // was found and a count stands alone: a language's counts make a long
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
        grammar.yearWords, grammar.weekdayNames, grammar.countWords);
    if (!inWords->pattern ||
        !inWords->counts.mayContain(QStringView(text).mid(from.location), WordProbe::Standing::alone))
        return {};
    return inWords->pattern->matches(text, from);
}

std::optional<RecurrenceMatch> extractRecurrence(QString& text, const QString& scanText, platform::Date referenceDate,
                                                 const platform::Calendar& calendar,
                                                 const ParserVocabulary& vocabulary) {
    for (const RecurrenceGrammar& grammar : vocabulary.recurrenceGrammars) {
        const std::optional<RegexMatch> match =
            firstUnblankedMatch(everyPhraseMatches(grammar, scanText), text, scanText);
        if (!match) continue;

        RecurrenceMatch result{.frequency = RecurrenceFrequency::weekly};
        const QString unit = match->captured(text, 3);
        const bool hasCount = match->range(1).isFound();
        if (const auto frequency = grammar.frequency(unit)) {
            result.frequency = *frequency;
        } else {
            const auto weekday = grammar.weekdayIndex.constFind(WordSet::fold(unit));
            if (weekday == grammar.weekdayIndex.cend() || hasCount) continue;  // "every 2 mondays"
            result.weekdayAnchor = weekdayAnchor(*weekday, referenceDate, calendar);
        }

        std::optional<int> count;
        if (hasCount) {
            const QString written = match->captured(text, 1);
            count = asciiCount(written);
            const auto spelled =
                count ? grammar.countIndex.cend() : grammar.countIndex.constFind(WordSet::fold(written));
            if (spelled != grammar.countIndex.cend()) count = *spelled;  // "cada tres días"
        }
        if (count == 0) continue;  // "every 0 days" repeats nothing; its words stay in the title
        if (count) result.interval = std::min(*count, 999);
        else result.interval = match->range(2).isFound() ? 2 : grammar.defaultInterval;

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
