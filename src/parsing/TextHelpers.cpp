#include "parsing/TextHelpers.h"

#include "parsing/Memo.h"
#include "parsing/WordSet.h"
#include "platform/core/CharacterSet.h"
#include "platform/core/CodePoints.h"
#include "platform/core/IcuString.h"
#include "platform/core/Text.h"

#include <unicode/uchar.h>
#include <unicode/uniset.h>

#include <mutex>

namespace tavlin::parsing {

using namespace Qt::StringLiterals;
using platform::Regex;

QString collapseWhitespace(const QString& text) {
    // White space is the White_Space property, as "\\s" reads it.
    const auto isSpace = platform::isWhitespaceUnit;
    // Most texts are collapsed already: single plain blanks between words.
    const QChar* const units = text.constData();
    const qsizetype size = text.size();
    bool collapsedAlready = size == 0 || (!isSpace(units[0]) && !isSpace(units[size - 1]));
    for (qsizetype at = 1; collapsedAlready && at < size; ++at)
        if (isSpace(units[at]) && (units[at] != u' ' || units[at - 1] == u' ')) collapsedAlready = false;
    if (collapsedAlready) return text;
    // A run's blank is written only before the next word: none at either
    // end, which is all that trimming would take (every character it trims
    // is white space, and each run of those is one blank here).
    QString collapsed(text.size(), Qt::Uninitialized);
    QChar* const begin = collapsed.data();
    QChar* out = begin;
    bool blankDue = false;
    for (const QChar c : text) {
        if (isSpace(c)) {
            blankDue = out != begin;
            continue;
        }
        if (blankDue) *out++ = QChar(u' ');
        blankDue = false;
        *out++ = c;
    }
    collapsed.truncate(out - begin);
    return collapsed;
}

QString normalizedKey(const QString& text) {
    const QString folded = WordSet::fold(text);
    QString key;
    key.reserve(folded.size());
    if (platform::isAscii(folded)) {
        // Each unit is a character of its own ("\r\n" is dropped either way).
        for (const QChar c : folded)
            if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-') key += c;
        return key;
    }
    for (const platform::TextRange character : platform::graphemeRanges(folded)) {
        const QString c = folded.mid(character.location, character.length);
        if (platform::isLetterCharacter(c) || platform::isNumberCharacter(c) || c == u"_"_s || c == u"-"_s) key += c;
    }
    return key;
}

namespace {

bool holdsDecimalDigit(const QString& text) {
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
        const char16_t unit = units[at];
        // No decimal digit but ASCII's comes before the Arabic-Indic ones
        // (U+0660): Latin, Greek, Cyrillic and Hebrew letters ask no ICU.
        if (unit < 0x0660) {
            if (unit >= u'0' && unit <= u'9') return true;
            continue;
        }
        if (!QChar::isHighSurrogate(unit)) {
            if (u_isdigit(unit)) return true;
            continue;
        }
        const platform::CodePoint c = platform::codePointAt(text, at, size);
        if (u_isdigit(static_cast<UChar32>(c.value))) return true;
        at += c.length - 1;
    }
    return false;
}

}  // namespace

bool containsDecimalDigit(const QString& text) {
    // The stages ask this of the same line again and again.
    thread_local LastAnswers<QString, bool, 2> kept;
    return kept.get(text, [&] { return holdsDecimalDigit(text); });
}

struct LazyRegex::State {
    State(QString p, Regex::Options o) : pattern(std::move(p)), options(o) {}

    QString pattern;
    Regex::Options options;
    std::once_flag compiled;
    std::optional<Regex> regex;
};

LazyRegex::LazyRegex(QString pattern, Regex::Options options)
    : state_(std::make_shared<State>(std::move(pattern), options)) {}

const std::optional<Regex>& LazyRegex::get() const {
    static const std::optional<Regex> none;
    if (!state_) return none;
    std::call_once(state_->compiled, [&] { state_->regex = compileRegex(state_->pattern, state_->options); });
    return state_->regex;
}

namespace {

// The whole pattern when the part is found (or there is no part to look
// for), and the stretch of the text to search it in.
const std::optional<Regex>* guardPassed(const GuardedPattern& pattern, const QString& text,
                                        platform::TextRange& range) {
    const platform::TextRange within = range.clampedTo(text.size());
    const QStringView searched = QStringView(text).sliced(within.location, within.length);
    // Where the first word or part that opens a match starts: none before.
    qsizetype opening = within.location;
    for (const GuardedPattern::Probe& probe : pattern.probes) {
        if (pattern.ledByBlank && &probe == &pattern.probes.front() && probe.standing == WordProbe::Standing::alone) {
            const std::optional<qsizetype> start = probe.words.firstStandingAlone(searched);
            if (!start) return nullptr;
            opening = within.location + *start;
        } else if (!probe.words.mayContain(searched, probe.standing)) {
            return nullptr;
        }
    }
    const std::optional<Regex>& part = pattern.part.get();
    if (part) {
        const std::optional<platform::RegexMatch> found = part->firstMatch(text, range);
        if (!found) return nullptr;
        opening = std::max(opening, found->range().location);
    }
    const std::optional<Regex>& whole = pattern.whole.get();
    // The blank before the opening is the earliest a match can start; "^"
    // there, at the search's new start, would want a word or part to start
    // at that blank, and none does.
    if (pattern.ledByBlank && opening - 1 > within.location)
        range = platform::TextRange::fromBounds(opening - 1, within.end());
    return whole ? &whole : nullptr;
}

}  // namespace

std::optional<platform::RegexMatch> GuardedPattern::firstMatch(const QString& text, platform::TextRange range) const {
    const std::optional<Regex>* regex = guardPassed(*this, text, range);
    return regex ? (*regex)->firstMatch(text, range) : std::nullopt;
}

std::vector<platform::RegexMatch> GuardedPattern::matches(const QString& text, platform::TextRange range) const {
    const std::optional<Regex>* regex = guardPassed(*this, text, range);
    return regex ? (*regex)->matches(text, range) : std::vector<platform::RegexMatch>{};
}

GuardedPattern compileGuarded(const QString& lead, const QString& part, const QString& rest, Regex::Options options,
                              std::initializer_list<WordsInMatch> words) {
    return {LazyRegex(lead + part + rest, options), LazyRegex(part, options), probesOf(words),
            lead == u"(?:^|\\s)(" || lead == u"(?:^|\\s)"};
}

std::array<GuardedPattern::Probe, 2> probesOf(std::initializer_list<WordsInMatch> words) {
    std::array<GuardedPattern::Probe, 2> probes;
    auto probe = probes.begin();
    for (const WordsInMatch& set : words) {
        if (probe == probes.end()) break;
        // No words, no probe: an empty alternation matches everywhere.
        if (!set.words.isEmpty()) *probe++ = {WordProbe(set.words), set.standing};
    }
    return probes;
}

std::optional<QString> capturedIfFound(const platform::RegexMatch& match, const QString& text, int group) {
    if (!match.range(group).isFound()) return std::nullopt;
    return match.captured(text, group);
}

const QString& noLetterAfterCaseInsensitive() {
    static const QString pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeSet letters(u"[\\p{L}]", status);
        if (U_FAILURE(status)) return u"(?![\\p{L}])"_s;
        icu::UnicodeSet added(letters);
        added.closeOver(USET_CASE_INSENSITIVE);
        added.removeAllStrings();
        added.removeAll(letters);
        if (added.isEmpty()) return u"(?-i:(?![\\p{L}]))"_s;
        // The letters by their property and the few characters that case
        // adds to them (U+0345): the closed set written out in full took
        // some 4 M instructions to read at each compile.
        icu::UnicodeString set;
        added.toPattern(set, true);
        return u"(?-i:(?![\\p{L}"_s + platform::fromIcu(set) + u"]))"_s;
    }();
    return pattern;
}

const QString& meridiemCaseInsensitive() {
    static const QString pattern = u"[ap]\\.?\\s?m\\.?"_s + noLetterAfterCaseInsensitive();
    return pattern;
}

std::optional<qsizetype> caseInsensitiveReach(const WordSet& words) {
    qsizetype longest = 0;
    for (const QString& word : words.raw()) {
        if (word.isEmpty() || platform::isWhitespaceUnit(word.front()) || platform::isWhitespaceUnit(word.back()))
            return std::nullopt;
        longest = std::max(longest, platform::folded(word, platform::FoldOption::CaseInsensitive).size());
    }
    return 2 * longest;
}

qsizetype blankAtOrAfter(const QString& text, qsizetype position) {
    if (position <= 0) return 0;
    while (position < text.size() && !platform::isWhitespaceUnit(text.at(position))) ++position;
    return std::min(position, text.size());
}

namespace {

qsizetype codePointCount(const QString& text) {
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size(); ++at, ++count)
        if (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) ++at;
    return count;
}

}  // namespace

CaselessWords::CaselessWords(const WordSet& words) : reach_(caseInsensitiveReach(words)) {
    for (const QString& word : words.raw()) {
        const QString folded = platform::folded(word, platform::FoldOption::CaseInsensitive);
        if (codePointCount(word) > 1) foldedStrings_.insert(folded);
        else if (codePointCount(folded) > 1) tells_ = false;
    }
}

std::optional<std::optional<qsizetype>> CaselessWords::startOfWordEndingAt(const QString& text, qsizetype end) const {
    if (!tells_ || !reach_) return std::nullopt;
    const auto isBlank = [&](qsizetype at) { return platform::isWhitespaceUnit(text.at(at)); };
    for (qsizetype start = std::max<qsizetype>(0, end - *reach_); start < end; ++start) {
        if ((start > 0 && !isBlank(start - 1)) || isBlank(start)) continue;
        const QString word = text.mid(start, end - start);
        if (codePointCount(word) == 1) return std::nullopt;
        if (foldedStrings_.contains(platform::folded(word, platform::FoldOption::CaseInsensitive))) return start;
    }
    return std::optional<qsizetype>();
}

std::optional<Regex> compileRegex(const QString& pattern, Regex::Options options) {
    return Regex::cached(pattern, options);
}

}  // namespace tavlin::parsing
