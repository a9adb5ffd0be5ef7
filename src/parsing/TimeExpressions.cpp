#include "parsing/TimeExpressions.h"

#include "parsing/Memo.h"
#include "parsing/TextHelpers.h"
#include "parsing/WordSet.h"
#include "platform/core/Regex.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace tavlin::parsing::QuickAddParser {

using namespace Qt::StringLiterals;
using platform::Regex;

namespace {

const QString kMeridiem = u"[ap]\\.?\\s?m\\.?(?![\\p{L}])"_s;
const QString kHourLetterTime = u"\\b\\d{1,2}[hu](?:[0-5]\\d)?\\b"_s;
const QString kDottedTime = u"\\b(?:[01]?\\d|2[0-3])\\.(?:1[3-9]|[2-5]\\d)\\b"_s;

// Whether the unit at `at` may be a decimal digit as "\d" reads one: a
// unit of a surrogate pair may stand for one.
bool mayBeDigitAt(const QString& text, qsizetype at) {
    if (at < 0 || at >= text.size()) return false;
    const char16_t unit = text.at(at).unicode();
    return (unit >= u'0' && unit <= u'9') || (unit >= 0x80 && (QChar::isSurrogate(unit) || u_isdigit(unit)));
}

// Where the character that each match of a pattern needs stands.
enum class Standing {
    anywhere,
    afterDigit,         // "5h"
    betweenDigits,      // "9:30"
    beforeMinuteDigit,  // after a digit, before one from 0 to 5: "9.05"
};

// A pattern and the characters one of which each of its matches holds, as
// it reads them (both cases where it ignores case), and where: most texts
// hold none so.
struct NeedingPattern {
    std::optional<Regex> regex;
    QString needs;
    Standing standing = Standing::anywhere;

    bool mayMatch(const QString& text) const {
        if (!regex) return false;
        const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
        for (qsizetype at = 0; at < text.size(); ++at) {
            if (std::none_of(needs.cbegin(), needs.cend(), [&](QChar c) { return c.unicode() == units[at]; })) continue;
            if (standing == Standing::anywhere) return true;
            if (!mayBeDigitAt(text, at - 1)) continue;
            if (standing == Standing::afterDigit) return true;
            if (standing == Standing::betweenDigits && mayBeDigitAt(text, at + 1)) return true;
            if (standing == Standing::beforeMinuteDigit && at + 1 < text.size() && units[at + 1] >= u'0' &&
                units[at + 1] <= u'5')
                return true;
        }
        return false;
    }
};

// Digits that are not a duration in days or weeks ("3 days").
QString numberPattern(const ParserVocabulary& vocabulary) {
    const WordSet units = WordSet::unionOf(vocabulary.dayUnitWords.raw(), vocabulary.weekUnitWords.raw());
    const QString unitAlternation = units.foldedAlternation();
    if (unitAlternation.isEmpty()) return u"\\d+(?!\\d)"_s;
    return u"\\d+(?!\\d|\\s*(?:"_s + unitAlternation + u")\\b)"_s;
}

// The vocabulary's ways of stating a time, over folded text; nothing where
// the vocabulary lacks the words.
// A pattern led by an alternation of folded words, and the words: a text
// that holds none of them is not searched, as the pattern gives ICU no
// first character to skip to.
struct WordLedPattern {
    std::optional<Regex> regex;
    QStringList words;

    bool found(const QString& folded) const {
        return regex &&
               std::any_of(words.cbegin(), words.cend(), [&](const QString& w) { return folded.contains(w); }) &&
               regex->firstMatch(folded);
    }
};

struct TimeWordPatterns {
    WordLedPattern timeWord;             // "noon"
    WordLedPattern afterLocationMarker;  // "at 5", "in 3"
    WordLedPattern afterClockMarker;     // "um 5"
};

// The words a text is probed for: a text that holds "délben" holds "dél",
// so a word with a shorter one inside it need not be looked for.
QStringList probedWords(QStringList words) {
    std::sort(words.begin(), words.end(), [](const QString& a, const QString& b) { return a.size() < b.size(); });
    QStringList probed;
    for (const QString& word : words)
        if (std::none_of(probed.cbegin(), probed.cend(),
                         [&](const QString& shorter) { return word.contains(shorter); }))
            probed.append(word);
    return probed;
}

WordLedPattern wordLedPattern(const WordSet& words, const QString& rest) {
    if (words.isEmpty()) return {};
    return {Regex::compile(u"\\b(?:"_s + words.foldedAlternation() + u")"_s + rest),
            probedWords(words.folded().values())};
}

TimeWordPatterns makeTimeWordPatterns(const ParserVocabulary& vocabulary) {
    const QString number = numberPattern(vocabulary);
    // Folded like the text it looks in: a marker with an accent or a final
    // sigma ("στις 5") matches too.
    return {wordLedPattern(vocabulary.timeWords, u"\\b"_s),
            wordLedPattern(WordSet::unionOf(vocabulary.locationMarkers.raw(), vocabulary.radiusPrepositions.raw()),
                           u"\\s+"_s + number),
            wordLedPattern(vocabulary.clockMarkers, u"\\s+"_s + number)};
}

std::shared_ptr<const TimeWordPatterns> timeWordPatterns(const ParserVocabulary& vocabulary) {
    static Memo<std::shared_ptr<const TimeWordPatterns>> patterns;
    return patterns.get([&] { return std::make_shared<const TimeWordPatterns>(makeTimeWordPatterns(vocabulary)); },
                        vocabulary.timeWords, vocabulary.dayUnitWords, vocabulary.weekUnitWords,
                        vocabulary.locationMarkers, vocabulary.radiusPrepositions, vocabulary.clockMarkers);
}

bool statesTime(const QString& text, const TimeWordPatterns& patterns) {
    static const NeedingPattern meridiem{Regex::compile(u"\\d\\s*"_s + kMeridiem), u"m"_s};
    static const NeedingPattern hourLetterTime{Regex::compile(kHourLetterTime), u"hu"_s, Standing::afterDigit};
    static const NeedingPattern dottedTime{Regex::compile(kDottedTime), u"."_s, Standing::beforeMinuteDigit};
    const QString folded = WordSet::fold(text);
    if (folded.contains(u':')) return true;
    if (patterns.timeWord.found(folded)) return true;
    if (!containsDecimalDigit(folded)) return false;  // every other form has one
    for (const NeedingPattern* pattern : {&meridiem, &hourLetterTime, &dottedTime})
        if (pattern->mayMatch(folded) && pattern->regex->firstMatch(folded)) return true;
    return patterns.afterLocationMarker.found(folded) || patterns.afterClockMarker.found(folded);
}

// The explicit clock times, blanked one after the other.
std::shared_ptr<const std::vector<NeedingPattern>> explicitTimePatterns(const WordSet& clockMarkers) {
    static Memo<std::shared_ptr<const std::vector<NeedingPattern>>> patterns;
    return patterns.get(
        [&] {
            struct ExplicitTime {
                QString pattern;
                QString needs;
                Standing standing;
            };
            std::vector<ExplicitTime> explicitTimes = {
                {u"\\d{1,2}:\\d{2}(?::\\d{2})?\\s*(?:"_s + meridiemCaseInsensitive() + u")?"_s, u":"_s,
                 Standing::betweenDigits},
                {u"\\d{1,2}\\s*"_s + meridiemCaseInsensitive(), u"mM"_s, Standing::anywhere},
                {kHourLetterTime, u"hHuU"_s, Standing::afterDigit},
                {kDottedTime, u"."_s, Standing::beforeMinuteDigit},
            };
            if (!clockMarkers.isEmpty())
                explicitTimes.push_back(
                    {u"\\b(?:"_s + clockMarkers.alternation() + u")\\s+(?:[01]?\\d|2[0-3])\\.[0-5]\\d\\b"_s, u"."_s,
                     Standing::beforeMinuteDigit});
            // The same for every vocabulary but the last: kept once.
            auto compiled = std::make_shared<std::vector<NeedingPattern>>();
            for (const auto& [pattern, needs, standing] : explicitTimes)
                compiled->push_back({Regex::cached(pattern, Regex::Option::CaseInsensitive), needs, standing});
            return std::shared_ptr<const std::vector<NeedingPattern>>(std::move(compiled));
        },
        clockMarkers);
}

}  // namespace

bool containsTimeExpression(const QString& text, const ParserVocabulary& vocabulary) {
    // The stages ask this of the same date phrase several times a parse.
    // The patterns stand for the vocabulary's words: kept with the answer,
    // they stay the same patterns for as long as it is kept.
    const std::shared_ptr<const TimeWordPatterns> patterns = timeWordPatterns(vocabulary);
    thread_local LastAnswers<std::pair<std::shared_ptr<const TimeWordPatterns>, QString>, bool> kept;
    return kept.get({patterns, text}, [&] { return statesTime(text, *patterns); });
}

bool hasDateBesideClockTime(const QString& text, const BoundDetector& detector, const ParserVocabulary& vocabulary) {
    return detector.dateBesideClockTime.get(text, [&] {
        QString remainder = text;
        if (containsDecimalDigit(text)) {  // every explicit time has one
            const auto patterns = explicitTimePatterns(vocabulary.clockMarkers);
            for (const NeedingPattern& pattern : *patterns)
                if (pattern.mayMatch(remainder)) remainder = pattern.regex->replacingMatches(remainder, u" "_s);
        }
        remainder = joinedOnWhitespace(remainder);
        return !remainder.isEmpty() && detector.firstMatch(remainder).has_value();
    });
}

QString removeStandalonePhrase(const QString& phrase, const QString& text) {
    const std::optional<Regex> regex =
        Regex::cached(u"(?:^|\\s)"_s + Regex::escapedPattern(phrase) + u"(?=\\s|$)"_s, Regex::Option::CaseInsensitive);
    const std::optional<platform::RegexMatch> match = regex ? regex->firstMatch(text) : std::nullopt;
    if (!match) return text;
    const platform::TextRange range = match->range();
    return joinedOnWhitespace(text.left(range.location) + text.mid(range.end()));
}

bool detectedTime(const platform::DetectedDate& match, const QString& line, const ParserVocabulary& vocabulary) {
    return match.timeWritten && (!match.partOfDay || shownTime(match, line, vocabulary));
}

bool shownTime(const platform::DetectedDate& match, const QString& line, const ParserVocabulary& vocabulary) {
    return match.timeWritten && containsTimeExpression(textAt(line, match.range), vocabulary);
}

bool detectorReadsDay(const QString& text, const BoundDetector& detector) {
    const std::vector<platform::DetectedDate> matches = detector.matches(text);
    return std::any_of(matches.cbegin(), matches.cend(), [](const platform::DetectedDate& m) { return m.dayWritten; });
}

}  // namespace tavlin::parsing::QuickAddParser
