#pragma once

#include "parsing/WordSet.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tavlin::parsing {

// A quick test run before a case-insensitive pattern built on a word set's
// alternation, to skip the pattern on the many lines where it cannot match:
// ICU gives such patterns no first character to look for, so each costs a
// try at every position of the line. The probe folds the line as the
// patterns do and looks for the words there; it never answers "no" where
// the pattern would match.
class WordProbe {
public:
    WordProbe() = default;
    explicit WordProbe(const WordSet& words);

    // Where a word stands in every match of the pattern a probe guards:
    // short words ("i", "om", "at") are met inside other words far more
    // often than alone.
    enum class Standing {
        anywhere,
        alone,        // between blanks or the text's ends: "(?:^|\s)(?:words)\s+"
        afterDigit,   // right after a decimal digit: "\d(?:words)"
        afterNumber,  // after a decimal digit and blanks, a blank or the end after it: "\d\s+(?:words)\s+"
    };

    // A text to probe: a view, and the string it views when that is the
    // whole of one. The probes of a parse mostly look at the same few
    // strings; a string is kept without a copy and known again by its data.
    class Text {
    public:
        Text(const QString& text) : view_(text), whole_(&text) {}  // NOLINT: converts implicitly, as a view does
        Text(QStringView text) : view_(text) {}                    // NOLINT

        QStringView view() const { return view_; }
        const QString* whole() const { return whole_; }

    private:
        QStringView view_;
        const QString* whole_ = nullptr;
    };

    // Whether some word of the set may occur in `text`, standing so.
    bool mayContain(Text text, Standing standing = Standing::anywhere) const;
    // Where the first word of the set that may stand alone in `text`
    // starts: nothing when none may, 0 when the probe cannot tell.
    std::optional<qsizetype> firstStandingAlone(Text text) const;
    // Whether some word of the set may occur in a text made of parts of
    // `text` with blanks between them (the line with a phrase taken out or
    // its places blanked): where it may occur in `text` itself, or, for a
    // word with a blank inside, where each of its pieces may, as the parts
    // may bring them together.
    bool mayContainInPartsOf(Text text) const;
    // Whether some word of the set may begin `text`, as in "^(?:words)".
    bool mayBegin(Text text) const;
    // Whether some word of the set may end `text`, white space after it aside.
    bool mayEnd(Text text) const;
    // The same of a word with white space before it, as in "\s+(?:words)$".
    bool mayEndAfterBlank(Text text) const;
    // The same of text[0, end), looking back only as far as a word reaches.
    bool mayEndAt(QStringView text, qsizetype end) const;
    // Whether some word of the set may end the text before a run of white
    // space and also begin the text after it, each a whole word as "\b"
    // reads one ("at at", not "chat atlas").
    bool mayRepeatAcrossBlank(Text text) const;

private:
    // A text folded, with the units that stand in it; none when the probe
    // cannot tell. Valid until the thread's next probe.
    struct Folding;
    const Folding* foldingOf(Text text) const;
    // Folded words, by the bit of their first unit (or of their last): a
    // text's unit is compared only with the words that may start (or end)
    // with it.
    struct WordList {
        std::vector<QString> words;        // by unitBit of the key unit
        std::vector<std::uint64_t> units;  // each word's: unitBit of all its units
        std::array<std::uint16_t, 65> bucketStart{};
        void add(const QString& word) { words.push_back(word); }
        void sort();
        void sortByLastUnit();
        // The words whose key unit shares the bit of `unit`.
        std::span<const QString> withKeyUnit(QChar unit) const {
            const std::size_t bit = unit.unicode() % 64;
            return std::span<const QString>(words).subspan(bucketStart[bit], bucketStart[bit + 1] - bucketStart[bit]);
        }
        std::span<const QString> startingWith(QChar unit) const { return withKeyUnit(unit); }

    private:
        void sortBy(bool lastUnit);
    };
    // The words to look for in a folded text.
    const WordList& wordsIn(const Folding& folding) const;
    bool mayEnd(Text text, bool afterBlank) const;
    std::optional<qsizetype> firstStart(const Folding& folding, Standing standing) const;

    // A word may start with `unit` only when its bit is set; several
    // units share a bit.
    static std::uint64_t unitBit(QChar unit) { return unitBit(unit.unicode()); }
    static std::uint64_t unitBit(char16_t unit) { return std::uint64_t{1} << (unit % 64); }
    // Whether one of `words` occurs in a folding, anywhere.
    static bool anyOccursIn(const WordList& words, const Folding& folding);
    // Whether each of `words` does.
    static bool allOccurIn(const WordList& words, const Folding& folding);
    bool mayStartWith(QChar unit) const { return (words_->firstUnits & unitBit(unit)) != 0; }

    // Shared by the copies: the probes travel inside the patterns that the
    // stages take from their memos at every parse.
    struct Words {
        WordList ascii;        // case folded, those whose folding is ASCII
        WordList folded;       // case folded, all
        WordList asciiByLast;  // the same two, by their last unit
        WordList foldedByLast;
        std::uint64_t firstUnits = 0;   // unitBit of each folded word's first unit
        std::uint64_t secondUnits = 0;  // of each one's second unit; all bits when a word has one unit
        qsizetype longest = 0;          // in UTF-16 units, as written
        // Each folded word with a blank inside, cut at its blanks.
        std::vector<WordList> pieces;
    };
    std::shared_ptr<const Words> words_;  // none when the words leave it unable to tell
};

}  // namespace tavlin::parsing
