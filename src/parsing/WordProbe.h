#pragma once

#include "parsing/WordSet.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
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
    // Whether some word of the set may begin `text`, as in "^(?:words)".
    bool mayBegin(Text text) const;
    // Whether some word of the set may end `text`, white space after it aside.
    bool mayEnd(Text text) const;
    // The same of a word with white space before it, as in "\s+(?:words)$".
    bool mayEndAfterBlank(Text text) const;
    // The same of text[0, end), looking back only as far as a word reaches.
    bool mayEndAt(QStringView text, qsizetype end) const;
    // Whether some word of the set may end the text before a run of white
    // space and also begin the text after it ("at at").
    bool mayRepeatAcrossBlank(Text text) const;

private:
    // A text folded, with the units that stand in it; none when the probe
    // cannot tell. Valid until the thread's next probe.
    struct Folding;
    const Folding* foldingOf(Text text) const;
    // The words to look for in a folded text.
    const std::vector<QString>& wordsIn(const Folding& folding) const;
    bool mayEnd(Text text, bool afterBlank) const;

    // A word may start with `unit` only when its bit is set; several
    // units share a bit.
    static std::uint64_t unitBit(QChar unit) { return std::uint64_t{1} << (unit.unicode() % 64); }
    bool mayStartWith(QChar unit) const { return (words_->firstUnits & unitBit(unit)) != 0; }

    // Shared by the copies: the probes travel inside the patterns that the
    // stages take from their memos at every parse.
    struct Words {
        std::vector<QString> ascii;    // case folded, those whose folding is ASCII
        std::vector<QString> folded;   // case folded, all
        std::uint64_t firstUnits = 0;  // unitBit of each folded word's first unit
        qsizetype longest = 0;         // in UTF-16 units, as written
    };
    std::shared_ptr<const Words> words_;  // none when the words leave it unable to tell
};

}  // namespace tavlin::parsing
