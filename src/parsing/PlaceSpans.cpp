#include "parsing/PlaceSpans.h"

#include "parsing/Cadence.h"
#include "parsing/Memo.h"
#include "parsing/TextHelpers.h"
#include "platform/core/CharacterSet.h"
#include "platform/core/Regex.h"
#include "platform/core/Text.h"

#include <unicode/uchar.h>

namespace tavlin::parsing::QuickAddParser {

using namespace Qt::StringLiterals;
using platform::Regex;
using platform::TextRange;

namespace {

// The plain double quote and the typographic ones, in any combination.
const QString kQuote = u"[\"“”„]"_s;
const QString kNotQuote = u"[^\"“”„]"_s;

QString placeLead(const ParserVocabulary& vocabulary) {
    if (vocabulary.locationMarkers.isEmpty()) return u"(?:^|\\s)"_s;
    return u"(?:^|\\s)(?:(?:"_s + vocabulary.locationMarkers.alternation() + u")\\s+)?"_s;
}

bool isQuote(QChar c) { return c == u'"' || c == u'“' || c == u'”' || c == u'„'; }

// Quick looks for the "@" that each pattern needs: beside a quote for a
// quoted place, before anything but a quote or white space for an unquoted one.
bool mayHoldQuotedPlace(const QString& text) {
    for (qsizetype at = text.indexOf(u'@'); at >= 0; at = text.indexOf(u'@', at + 1))
        if ((at + 1 < text.size() && isQuote(text.at(at + 1))) || (at > 0 && isQuote(text.at(at - 1)))) return true;
    return false;
}

bool mayHoldUnquotedPlace(const QString& text) {
    for (qsizetype at = text.indexOf(u'@'); at >= 0; at = text.indexOf(u'@', at + 1)) {
        if (at + 1 == text.size()) return false;
        const QChar next = text.at(at + 1);
        if (!isQuote(next) && !platform::isWhitespaceUnit(next)) return true;
    }
    return false;
}

// How far a place's marker reaches in text, nothing where a marker holds
// an "@" or a quote or cannot be measured; and the markers read by hand.
struct PlaceMarkers {
    std::optional<qsizetype> reach;
    CaselessWords words;
};

std::shared_ptr<const PlaceMarkers> placeMarkers(const ParserVocabulary& vocabulary) {
    static Memo<std::shared_ptr<const PlaceMarkers>> markers;
    return markers.get(
        [&] {
            const QStringList& words = vocabulary.locationMarkers.raw();
            const bool holdsMark = std::any_of(words.begin(), words.end(), [](const QString& marker) {
                return marker.contains(u'@') || std::any_of(marker.begin(), marker.end(), isQuote);
            });
            CaselessWords read(vocabulary.locationMarkers);
            const std::optional<qsizetype> reach = holdsMark ? std::nullopt : read.reach();
            return std::make_shared<const PlaceMarkers>(PlaceMarkers{reach, std::move(read)});
        },
        vocabulary.locationMarkers);
}

std::optional<qsizetype> markerReach(const ParserVocabulary& vocabulary) { return placeMarkers(vocabulary)->reach; }

// From the first blank that may open a place whose "@" (or the quote before it,
// at `opening`) comes first: the place starts there, or after a marker and
// blanks, and before those a blank.
TextRange placeSearchRange(const QString& text, qsizetype opening, std::optional<qsizetype> reach) {
    if (!reach) return {0, text.size()};
    while (opening > 0 && platform::isWhitespaceUnit(text.at(opening - 1))) --opening;
    return TextRange::fromBounds(blankAtOrAfter(text, opening - *reach - 1), text.size());
}

// The first match of the unquoted place holds the text's first "@" that it
// holds at all: none starts before that "@" and its marker.
TextRange unquotedPlaceSearchRange(const QString& text, const ParserVocabulary& vocabulary) {
    return placeSearchRange(text, text.indexOf(u'@'), markerReach(vocabulary));
}

// Every quoted place holds an "@", with a quote after it or before it: none
// starts before the first "@", its quote and its marker.
TextRange quotedPlaceSearchRange(const QString& text, const ParserVocabulary& vocabulary) {
    qsizetype opening = text.indexOf(u'@');
    if (opening > 0 && isQuote(text.at(opening - 1))) --opening;
    return placeSearchRange(text, opening, markerReach(vocabulary));
}

// The stages of a parse look for a line's places more than once: each
// thread keeps the last answer of each search, by line and markers.
template <class Value>
struct LastAnswer {
    QString text;
    WordSet markers;
    Value value;
};

// `search`, unless `kept` holds the answer, given the pattern that
// `pattern` writes for the vocabulary's markers, compiled when first asked
// for and then once per set of them: a search by hand may need none.
template <class Value, class Search>
Value placeSearch(std::optional<LastAnswer<Value>>& kept, Memo<std::optional<Regex>>& patterns,
                  QString (*pattern)(const ParserVocabulary&), const QString& text, const ParserVocabulary& vocabulary,
                  Search search) {
    if (kept && kept->text == text && kept->markers == vocabulary.locationMarkers) return kept->value;
    const auto regex = [&] {
        return patterns.get([&] { return compileRegex(pattern(vocabulary), Regex::Option::CaseInsensitive); },
                            vocabulary.locationMarkers);
    };
    Value value = search(regex);
    kept = LastAnswer<Value>{text, vocabulary.locationMarkers, value};
    return value;
}

// The characters that "." does not match and before which "$" does not
// stand, but for one that ends the text.
bool isLineTerminator(QChar c) {
    switch (c.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u'\u0085':
    case u'\u2028':
    case u'\u2029': return true;
    default: return false;
    }
}

// The unquoted place pattern's first match, found by hand: it starts at a
// blank (or the text's start) before an "@" with neither a quote nor a
// blank after it, or before a marker, blanks and such an "@", and runs to
// the end. Nothing where only the pattern can tell: a line terminator in
// the text, or markers that cannot be read by hand there.
std::optional<std::optional<platform::RegexMatch>> unquotedPlaceByHand(const QString& text,
                                                                       const PlaceMarkers& markers) {
    if (!markers.reach || std::any_of(text.begin(), text.end(), isLineTerminator)) return std::nullopt;
    const qsizetype size = text.size();
    for (qsizetype at = text.indexOf(u'@'); at >= 0; at = text.indexOf(u'@', at + 1)) {
        if (at + 1 == size || isQuote(text.at(at + 1)) || platform::isWhitespaceUnit(text.at(at + 1))) continue;
        const auto found = [&](qsizetype start) {
            return platform::RegexMatch({TextRange::fromBounds(start, size), TextRange::fromBounds(at + 1, size)});
        };
        if (at == 0) return found(0);
        qsizetype blanks = at;
        while (blanks > 0 && platform::isWhitespaceUnit(text.at(blanks - 1))) --blanks;
        if (blanks == at) continue;
        const std::optional<std::optional<qsizetype>> marker = markers.words.startOfWordEndingAt(text, blanks);
        if (!marker) return std::nullopt;
        return found(*marker ? std::max<qsizetype>(0, **marker - 1) : at - 1);
    }
    return std::optional<platform::RegexMatch>();
}

// The quoted place pattern's matches, found by hand: each starts at a
// blank (or the text's start) that no match before took, before an
// opening ("@" and a quote, or a quote and "@"), or before a marker,
// blanks and an opening, and runs to the first quote after a name of at
// least one character. Nothing where the markers cannot be read by hand.
std::optional<std::vector<platform::RegexMatch>> quotedPlacesByHand(const QString& text, const PlaceMarkers& markers) {
    if (!markers.reach) return std::nullopt;
    std::vector<platform::RegexMatch> found;
    qsizetype searchedFrom = 0;  // where the last match ended
    const auto matchAt = [&](qsizetype opening, bool quoteFirst) -> std::optional<std::optional<platform::RegexMatch>> {
        const qsizetype close = [&] {
            for (qsizetype at = opening + 2; at < text.size(); ++at)
                if (isQuote(text.at(at))) return at;
            return qsizetype{-1};
        }();
        if (close <= opening + 2) return std::optional<platform::RegexMatch>();
        qsizetype start = -1;
        if (opening == 0) {
            start = 0;
        } else {
            qsizetype blanks = opening;
            while (blanks > searchedFrom && platform::isWhitespaceUnit(text.at(blanks - 1))) --blanks;
            if (blanks == opening) return std::optional<platform::RegexMatch>();
            // A marker holds no quote, so none reaches back into the match before.
            const std::optional<std::optional<qsizetype>> marker = markers.words.startOfWordEndingAt(text, blanks);
            if (!marker) return std::nullopt;
            start = *marker ? std::max<qsizetype>(0, **marker - 1) : opening - 1;
        }
        const TextRange name = TextRange::fromBounds(opening + 2, close);
        return platform::RegexMatch({TextRange::fromBounds(start, close + 1), quoteFirst ? TextRange::notFound() : name,
                                     quoteFirst ? name : TextRange::notFound()});
    };
    for (qsizetype at = text.indexOf(u'@'); at >= 0; at = text.indexOf(u'@', at + 1)) {
        for (const bool quoteFirst : {true, false}) {
            const qsizetype opening = quoteFirst ? at - 1 : at;
            if (opening < searchedFrom || opening + 1 >= text.size()) continue;
            if (quoteFirst ? !isQuote(text.at(opening)) : !isQuote(text.at(opening + 1))) continue;
            const std::optional<std::optional<platform::RegexMatch>> match = matchAt(opening, quoteFirst);
            if (!match) return std::nullopt;
            if (!*match) continue;
            searchedFrom = (*match)->range().end();
            found.push_back(**match);
            break;
        }
        at = std::max(at, searchedFrom - 1);
    }
    return found;
}

}  // namespace

std::optional<QString> quotedPlaceName(const platform::RegexMatch& match, const QString& text) {
    for (const int group : {1, 2}) {
        if (!match.range(group).isFound()) continue;
        const QString name = platform::trimmedWhitespace(match.captured(text, group));
        if (!name.isEmpty()) return name;
    }
    return std::nullopt;
}

QString quotedPlacePattern(const ParserVocabulary& vocabulary) {
    return placeLead(vocabulary) + u"(?:@"_s + kQuote + u"("_s + kNotQuote + u"+)"_s + kQuote + u"|"_s + kQuote +
           u"@("_s + kNotQuote + u"+)"_s + kQuote + u")"_s;
}

QString unquotedPlacePattern(const ParserVocabulary& vocabulary) {
    return placeLead(vocabulary) + u"@(?!"_s + kQuote + u")(\\S.*)$"_s;
}

std::vector<platform::RegexMatch> quotedPlaceMatches(const QString& text, const ParserVocabulary& vocabulary) {
    if (!mayHoldQuotedPlace(text)) return {};
    thread_local std::optional<LastAnswer<std::vector<platform::RegexMatch>>> kept;
    static Memo<std::optional<Regex>> patterns;
    return placeSearch(kept, patterns, quotedPlacePattern, text, vocabulary, [&](const auto& regex) {
        if (auto byHand = quotedPlacesByHand(text, *placeMarkers(vocabulary))) return *byHand;
        const std::optional<Regex> pattern = regex();
        return pattern ? pattern->matches(text, quotedPlaceSearchRange(text, vocabulary))
                       : std::vector<platform::RegexMatch>{};
    });
}

std::optional<platform::RegexMatch> unquotedPlaceMatch(const QString& text, const ParserVocabulary& vocabulary) {
    if (!mayHoldUnquotedPlace(text)) return std::nullopt;
    thread_local std::optional<LastAnswer<std::optional<platform::RegexMatch>>> kept;
    static Memo<std::optional<Regex>> patterns;
    return placeSearch(kept, patterns, unquotedPlacePattern, text, vocabulary, [&](const auto& regex) {
        // Each blank the pattern tries costs ICU a try of every marker.
        if (auto byHand = unquotedPlaceByHand(text, *placeMarkers(vocabulary))) return *byHand;
        const std::optional<Regex> pattern = regex();
        return pattern ? pattern->firstMatch(text, unquotedPlaceSearchRange(text, vocabulary)) : std::nullopt;
    });
}

std::vector<TextRange> quotedPlaceRanges(const QString& text, const ParserVocabulary& vocabulary) {
    std::vector<TextRange> ranges;
    for (const platform::RegexMatch& match : quotedPlaceMatches(text, vocabulary))
        if (quotedPlaceName(match, text)) ranges.push_back(match.range());
    return ranges;
}

std::optional<TextRange> cadenceStartInPlaceTail(const QString& text, qsizetype tailStart, qsizetype tailLength,
                                                 const ParserVocabulary& vocabulary) {
    for (const RecurrenceGrammar& grammar : vocabulary.recurrenceGrammars) {
        const std::vector<platform::RegexMatch> matches = everyPhraseMatches(grammar, text);
        if (matches.empty()) continue;
        const TextRange phrase = matches.back().range();
        if (phrase.location < tailStart || phrase.end() > tailStart + tailLength) continue;
        if (platform::trimmedWhitespaceAndNewlines(text.mid(phrase.end())).isEmpty()) return phrase;
        if (restIsOneConnector(text, phrase.end(), vocabulary)) return phrase;
    }
    return std::nullopt;
}

}  // namespace tavlin::parsing::QuickAddParser
