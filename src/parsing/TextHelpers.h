#pragma once

#include "parsing/WordProbe.h"
#include "platform/core/Regex.h"
#include "platform/core/TextRange.h"

#include <QSet>
#include <QString>

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

// Text and pattern helpers that the stages of the quick-add reader share,
// and that its callers use to compare names as it does.
namespace tavlin::parsing {

// Every run of white space made one blank, and the ends trimmed.
QString collapseWhitespace(const QString& text);

// The key that list and place names are compared by: folded, and only
// letters, digits, "_" and "-" kept ("Work Stuff" → "workstuff").
QString normalizedKey(const QString& text);

// Whether a character of the text is a decimal digit, as "\d" reads one:
// a pattern that needs a digit is not worth running on text without.
bool containsDecimalDigit(const QString& text);

// The stretch of the text that the range covers.
inline QString textAt(const QString& text, platform::TextRange range) { return text.mid(range.location, range.length); }

// What the group captured, or nothing when it took no part in the match
// (as against capturing nothing).
std::optional<QString> capturedIfFound(const platform::RegexMatch& match, const QString& text, int group);

// "(?![\p{L}])" for a case-insensitive pattern, which ICU would otherwise
// close over case at each compile (milliseconds): the closed set worked out
// once, read with case.
const QString& noLetterAfterCaseInsensitive();
// An am or pm mark with no letter after it, for a case-insensitive pattern:
// "[ap]\.?\s?m\.?(?![\p{L}])".
const QString& meridiemCaseInsensitive();

// The most units of text that a case-insensitive pattern reads as one of
// the words: each character a word matches folds to one or more of the
// word's folded characters, and takes at most two units. Nothing where a
// word is empty or has white space at an end.
std::optional<qsizetype> caseInsensitiveReach(const WordSet& words);
// Where a search for a pattern led by "(?:^|\s)", whose matches start no
// earlier than `position`, may begin and still find all it finds over the
// whole text: the first position from `position` on that holds white space
// (the text's end when none does), or 0 when `position` is not past the
// start. Starting there skips the characters before, which ICU would try
// one by one.
qsizetype blankAtOrAfter(const QString& text, qsizetype position);

// A set's words as a case-insensitive pattern's alternation reads them,
// for finding by hand the word that a pattern led by "(?:^|\s)" wants to
// end at a place: ICU takes a word of more than one character where the
// text's folding is the word's folding, and one of a single character by
// its case closure, which is left to the pattern.
class CaselessWords {
public:
    explicit CaselessWords(const WordSet& words);

    // Where the first word of the set that ends at `end`, and starts the
    // text or follows a blank, begins; nothing when none does. Nothing at
    // all when only the pattern can tell: a word cannot be measured
    // (caseInsensitiveReach) or folds to more than the one character it
    // is, or a single character stands where a word may.
    std::optional<std::optional<qsizetype>> startOfWordEndingAt(const QString& text, qsizetype end) const;
    // How far the words reach in text (caseInsensitiveReach).
    std::optional<qsizetype> reach() const { return reach_; }

private:
    std::optional<qsizetype> reach_;
    QSet<QString> foldedStrings_;  // of the words of more than one character
    bool tells_ = true;
};

// A compiled pattern, or nothing when it does not compile (the stage that
// asked then finds nothing).
std::optional<platform::Regex> compileRegex(const QString& pattern, platform::Regex::Options options = {});

// A pattern compiled when it is first searched with: a vocabulary brings
// many patterns, and its lines need few of them. Copies share the compiled
// pattern.
class LazyRegex {
public:
    LazyRegex() = default;
    LazyRegex(QString pattern, platform::Regex::Options options);

    // Nothing when the pattern does not compile, or when there is none.
    const std::optional<platform::Regex>& get() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// Words one of which every match of a pattern holds, standing so.
struct WordsInMatch {
    WordSet words;
    WordProbe::Standing standing = WordProbe::Standing::anywhere;
};

// A pattern, and a pattern that matches inside every match of it and is
// much quicker to look for (a part of it that no match can leave out):
// where the part is nowhere, the whole pattern is not run. A part led by a
// set of words is itself slow to look for: probes of the words it holds
// come first.
struct GuardedPattern {
    struct Probe {
        WordProbe words;  // none: it cannot tell
        WordProbe::Standing standing = WordProbe::Standing::anywhere;
    };
    LazyRegex whole;
    LazyRegex part;
    std::array<Probe, 2> probes;
    // Every match opens with "(?:^|\s)" and then the part, or a word of the
    // first probe's set standing alone: no match starts before the blank
    // ahead of the first of those, and the search starts there.
    bool ledByBlank = false;

    std::optional<platform::RegexMatch> firstMatch(const QString& text, platform::TextRange range) const;
    std::vector<platform::RegexMatch> matches(const QString& text, platform::TextRange range) const;
};
// `lead + part + rest`; the part must be no optional piece and no branch of
// an alternation, must not refer to groups outside it, and must not look
// before where it starts. `words`, up to
// two sets, are words that every match of the whole holds; with a lead of
// "(?:^|\s)(" the first set's words open the part, standing alone.
GuardedPattern compileGuarded(const QString& lead, const QString& part, const QString& rest,
                              platform::Regex::Options options, std::initializer_list<WordsInMatch> words = {});
// The probes of those words.
std::array<GuardedPattern::Probe, 2> probesOf(std::initializer_list<WordsInMatch> words);

}  // namespace tavlin::parsing
