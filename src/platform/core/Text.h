#pragma once

#include "platform/core/CharacterSet.h"
#include "platform/core/TextRange.h"

#include <QFlags>
#include <QString>
#include <QStringView>

#include <unicode/uchar.h>

#include <memory>
#include <vector>

// String operations over ICU, with the behaviour that typed text and stored
// reminders are compared by. Offsets are UTF-16 code units of the QString.
namespace tavlin::platform {

// Trimming at both ends.
QString trimmed(const QString& text, const CharacterSet& set);
// Blanks are white space other than line breaks.
QString trimmedWhitespace(const QString& text);
QString trimmedWhitespaceAndNewlines(const QString& text);

// Equal once both are canonically composed: "é" and "e\u0301" are one name.
bool canonicallyEqual(const QString& a, const QString& b);

// Whether every UTF-16 unit is ASCII.
bool isAscii(QStringView text);
// The ASCII characters of White_Space, as "\s" reads it: tab to carriage return, and space.
constexpr bool isAsciiWhitespace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
// A unit of White_Space, as "\s" reads it (none lies outside the BMP):
// ASCII by hand, the rest by ICU's property.
inline bool isWhitespaceUnit(QChar c) {
    const char16_t unit = c.unicode();
    if (unit < 0x80) return isAsciiWhitespace(unit);
    // Past ASCII, White_Space holds only U+0085, U+00A0, U+1680, some of
    // U+2000 to U+205F, and U+3000: the many letters of a line need no lookup.
    if (unit != 0x85 && unit != 0xA0 && unit != 0x1680 && unit != 0x3000 && (unit < 0x2000 || unit > 0x205F))
        return false;
    return u_isUWhiteSpace(unit) != 0;
}
constexpr char16_t asciiLowercased(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

// Case mapping in the "en_US_POSIX" locale: full mappings ("ß" → "SS"), no
// language-specific rules (no Turkish dotless i).
QString lowercasedPosix(const QString& text);
QString uppercasedPosix(const QString& text);

enum class FoldOption : unsigned {
    CaseInsensitive = 1u << 0,
    DiacriticInsensitive = 1u << 1,
};
Q_DECLARE_FLAGS(FoldOptions, FoldOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(FoldOptions)

// Case folding is full case folding; diacritic folding decomposes, drops
// nonspacing marks (general category Mn) and recomposes. Case goes first,
// because full case folding can itself produce combining marks ("İ").
QString folded(const QString& text, FoldOptions options);
// The same of a text whose units or-ed together are `unitBits`, which a
// caller that has looked at every unit already knows.
QString folded(const QString& text, FoldOptions options, char16_t unitBits);

// A word as typed words and vocabulary words are compared: "ı" and "İ" read
// as "i" (so that Turkish forms meet), then case and diacritics folded.
QString foldedWord(const QString& text);

enum class SearchOption : unsigned {
    CaseInsensitive = 1u << 0,
    DiacriticInsensitive = 1u << 1,
    RegularExpression = 1u << 2,  // the target is an ICU pattern; only CaseInsensitive also applies
    Anchored = 1u << 3,           // the match must start where the search range starts
    Backwards = 1u << 4,          // the last match instead of the first (not with RegularExpression)
};
Q_DECLARE_FLAGS(SearchOptions, SearchOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(SearchOptions)

// Where `target` occurs in `text` (within `within`, the whole text when
// absent); TextRange::notFound() when nowhere, or when a pattern does not
// compile. With the insensitive options the range is one of the original
// text and always covers whole characters (grapheme clusters).
TextRange rangeOf(const QString& text, const QString& target, SearchOptions options = {});
TextRange rangeOf(const QString& text, const QString& target, SearchOptions options, TextRange within);
bool contains(const QString& text, const QString& target, SearchOptions options = {});

// Every occurrence of `target` replaced. With RegularExpression the
// replacement is a template ("$1").
QString replacingOccurrences(const QString& text, const QString& target, const QString& replacement,
                             SearchOptions options = {});

// Locale-aware comparisons of the current locale, as lists of names are
// searched and sorted for people: containment ignores case and diacritics;
// comparison orders digits by numeric value ("file 2" before "file 10").
bool localizedStandardContains(const QString& text, const QString& target);
int localizedStandardCompare(const QString& a, const QString& b);

// localizedStandardContains for many searches: a text folded once to be
// searched for many targets, and a target folded once to be sought in many
// texts. StandardSearchText(t).contains(StandardSearchTarget(x)) equals
// localizedStandardContains(t, x).
class StandardSearchTarget {
public:
    StandardSearchTarget() = default;
    explicit StandardSearchTarget(const QString& target);
    const QString& folded() const { return folded_; }

private:
    QString folded_;
};

class StandardSearchText {
public:
    StandardSearchText() = default;
    explicit StandardSearchText(const QString& text);
    bool contains(const StandardSearchTarget& target) const;

    // Whether a text is plain ASCII without "\r\n": held as it is, and
    // searched where it stands without one being made (plainContains).
    static bool isPlain(QStringView text);
    static bool plainContains(QStringView plain, const StandardSearchTarget& target);

private:
    // The text folded; plain ASCII without "\r\n" is kept as it is (its
    // capitals read as small letters when searched), so that the many texts
    // of a large store are not held twice.
    QString folded_;
    // Where each character of the text starts in `folded_`, and its end;
    // none for plain ASCII without "\r\n", where every position is one.
    // Held apart: most texts have none, and a store may hold many.
    std::unique_ptr<const std::vector<qsizetype>> characterStarts_;
};

// User-perceived characters (extended grapheme clusters).
qsizetype graphemeCount(const QString& text);
std::vector<TextRange> graphemeRanges(const QString& text);
// The first character of text.mid(index), as graphemeRanges reads it, found
// without reading the rest of the text; empty at or past the end.
QString characterAt(const QString& text, qsizetype index);

// Properties of a character (a grapheme cluster), decided by its first code
// point: white space including newlines (Unicode White_Space), punctuation
// (general category P*), letter (Alphabetic), number (has a numeric type).
bool isWhitespaceCharacter(const QString& character);
bool isPunctuationCharacter(const QString& character);
bool isLetterCharacter(const QString& character);
bool isNumberCharacter(const QString& character);

}  // namespace tavlin::platform
