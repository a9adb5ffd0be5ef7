#include "parsing/TaskSplitter.h"

#include "parsing/DateServices.h"
#include "parsing/ParserVocabulary.h"
#include "platform/core/CharacterSet.h"
#include "platform/core/Regex.h"
#include "platform/core/Text.h"

#include <algorithm>

namespace tavlin::parsing::TaskSplitter {

using namespace Qt::StringLiterals;
using platform::CharacterSet;

namespace {

// Blanks and line breaks alone make no task: a text of nothing else gives
// none, whichever way it is cut.
bool hasContent(const QString& piece) { return !platform::trimmedWhitespaceAndNewlines(piece).isEmpty(); }

QStringList splitAtNewlines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!CharacterSet::newlines().contains(text.at(i).unicode())) continue;
        lines.append(text.mid(start, i - start));
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

// A marker ends at white space or at the end: a checklist's empty item
// ("-", "[ ]", "- [ ]") is a marker with nothing after it, and no task.
// A bullet may carry a checkbox, as notes apps write a checklist.
const std::optional<platform::Regex>& listMarker() {
    static const std::optional<platform::Regex> marker =
        platform::Regex::compile(u"^(?:[-*•·◦‣](?:\\s+\\[[ xX]?\\])?|\\[[ xX]?\\]|\\d{1,2}[.)])(?:\\s+|$)"_s);
    return marker;
}

// Whether a month's name in any of the languages read stands at `start`.
bool monthNameAt(const QString& trimmed, qsizetype start) {
    qsizetype end = start;
    while (end < trimmed.size() && trimmed.at(end).isLetter()) ++end;
    if (end == start) return false;
    const platform::DateDetector* detector = QuickAddParser::dateDetector();
    if (!detector) return false;
    const std::optional<platform::TimeWord> word =
        detector->timeWord(trimmed.mid(start, end - start), ParserVocabulary::supportedLanguageCodes());
    return word && word->kind == platform::TimeWord::Kind::monthName;
}

// Whether a month follows at `start`, after the opening "3. ", so that the
// number is its day and no list's: the month's name, or its number with a
// full stop (Czech "3. 12. zubař") that is no day before a name of its own
// ("2. 1. Januar" is a list's second line).
bool monthFollows(const QString& trimmed, qsizetype start) {
    static const std::optional<platform::Regex> monthInDigits =
        platform::Regex::compile(u"^(?:0?[1-9]|1[0-2])\\.(?!\\d)\\s*"_s);
    if (const auto number = monthInDigits ? monthInDigits->firstMatch(trimmed.mid(start)) : std::nullopt)
        return !monthNameAt(trimmed, start + number->range().length);
    return monthNameAt(trimmed, start);
}

// One or two digits, a full stop or a closing parenthesis and white space
// opening the piece (blanks before them aside), as the list marker reads
// them.
bool isNumbered(const QString& piece) {
    qsizetype at = 0;
    while (at < piece.size() && (piece.at(at) == u' ' || piece.at(at) == u'\t')) ++at;
    const qsizetype digits = at;
    while (at < piece.size() && at - digits < 3 && piece.at(at).isDigit()) ++at;
    if (at - digits < 1 || at - digits > 2 || at + 1 >= piece.size()) return false;
    return (piece.at(at) == u'.' || piece.at(at) == u')') && piece.at(at + 1).isSpace();
}

// Whether several of the pieces are numbered, asked only of a text where a
// number with a full stop opens a piece.
class NumberedList {
public:
    explicit NumberedList(const QStringList& pieces) : pieces_(pieces) {}
    bool holds() const {
        if (!known_) {
            qsizetype numbered = 0;
            for (const QString& piece : pieces_)
                if (isNumbered(piece) && ++numbered == 2) break;
            known_ = numbered >= 2;
        }
        return *known_;
    }

private:
    const QStringList& pieces_;
    mutable std::optional<bool> known_;
};

// Where a piece's list marker ends, 0 without one. A number with a full
// stop is a list's only where several pieces are numbered, and never when
// a month follows it: "2. Mahnung bezahlen" alone keeps its number.
qsizetype markerLength(const QString& trimmed, const NumberedList* list) {
    const std::optional<platform::Regex>& marker = listMarker();
    const auto match = marker ? marker->firstMatch(trimmed) : std::nullopt;
    if (!match) return 0;
    const qsizetype length = match->range().length;
    const bool dottedNumber = trimmed.at(0).isDigit() && QStringView(trimmed).left(length).contains(u'.');
    if (dottedNumber && (!list || !list->holds() || monthFollows(trimmed, length))) return 0;
    return length;
}

QString withoutMarker(const QString& piece, const NumberedList* list) {
    QString stripped = platform::trimmedWhitespace(piece);
    stripped.remove(0, markerLength(stripped, list));
    return platform::trimmedWhitespace(stripped);
}

QStringList strippedPieces(const QStringList& pieces) {
    const NumberedList list(pieces);
    QStringList kept;
    for (const QString& piece : pieces) {
        QString task = withoutMarker(piece, &list);
        if (hasContent(task)) kept.append(std::move(task));
    }
    return kept;
}

// The pieces and what stood between them.
struct Pieces {
    QStringList tasks;
    QString separator;
};

Pieces cut(const QString& text) {
    const QStringList raw = splitAtNewlines(text);
    QStringList lines = strippedPieces(raw);
    // One task left of several lines that said something: the others were
    // empty checklist items, and the text is that one line.
    const auto said = std::count_if(raw.begin(), raw.end(), hasContent);
    if (lines.size() >= 2 || (lines.size() == 1 && said >= 2)) return {std::move(lines), u"\n"_s};
    // Semicolons count only when the text is not already a list of lines, and
    // then the whole text is cut, not just its one remaining line.
    QStringList pieces = strippedPieces(text.split(u';'));
    if (!pieces.isEmpty()) return {std::move(pieces), u"; "_s};
    const QString whole = stripBullet(text);
    return {hasContent(whole) ? QStringList{whole} : QStringList(), QString()};
}

}  // namespace

QString stripBullet(const QString& text) { return withoutMarker(text, nullptr); }

QStringList splitPieces(const QString& text) { return cut(text).tasks; }

QStringList split(const QString& text) { return splitPieces(text).mid(0, maximumTasks); }

QString leftOver(const QString& text) {
    const Pieces pieces = cut(text);
    return pieces.tasks.mid(maximumTasks).join(pieces.separator);
}

}  // namespace tavlin::parsing::TaskSplitter
