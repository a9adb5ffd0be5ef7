#include "parsing/WordSet.h"

#include "platform/core/CodePoints.h"
#include "platform/core/Regex.h"
#include "platform/core/Text.h"

#include <unicode/uchar.h>
#include <algorithm>

namespace tavlin::parsing {

namespace {

// Cantillation marks and vowel points; maqaf (05BE), paseq (05C0), sof pasuq
// (05C3) and nun hafukha (05C6) are punctuation and stay.
bool isHebrewPoint(char32_t c) {
    return (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF || c == 0x05C1 || c == 0x05C2 || c == 0x05C4 || c == 0x05C5 ||
           c == 0x05C7;
}

// A mark that joins the character before it, so that it belongs to the same
// user-perceived character (and to a white-space run when it follows one).
bool extendsPreviousCharacter(char32_t c) {
    const auto breakClass = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
    return breakClass == U_GCB_EXTEND || breakClass == U_GCB_ZWJ || breakClass == U_GCB_SPACING_MARK;
}

// White space as splitOnWhitespace reads it begins a run: a text without
// any is one piece (none lies outside the BMP).
bool holdsWhitespace(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), platform::isWhitespaceUnit);
}

// Canonically composed; ASCII text is so already.
QString composed(const QString& word) {
    return platform::isAscii(word) ? word : word.normalized(QString::NormalizationForm_C);
}

}  // namespace

bool containsHebrewPoints(const QString& text) {
    // Unit by unit: the points lie in the BMP, and no half of a surrogate
    // pair is one.
    const char16_t* const units = QStringView(text).utf16();
    for (qsizetype at = 0, size = text.size(); at < size; ++at)
        if (units[at] >= 0x0591 && isHebrewPoint(units[at])) return true;
    return false;
}

QString strippingHebrewPoints(const QString& text) {
    if (!containsHebrewPoints(text)) return text;
    QString stripped;
    stripped.reserve(text.size());
    for (const platform::CodePoint c : platform::CodePoints(text))
        if (!isHebrewPoint(c.value)) stripped.append(QStringView(text).mid(c.index, c.length));
    return stripped;
}

namespace {

// Calls `piece` with the start and end of each run of characters that are
// not white space, in order.
template <class Piece>
void forEachPieceBetweenWhitespace(const QString& text, Piece piece) {
    qsizetype pieceStart = -1;
    bool inWhitespace = false;
    for (const platform::CodePoint c : platform::CodePoints(text)) {
        const bool whitespace =
            u_isUWhiteSpace(static_cast<UChar32>(c.value)) || (inWhitespace && extendsPreviousCharacter(c.value));
        if (whitespace && pieceStart >= 0) {
            piece(pieceStart, c.index);
            pieceStart = -1;
        } else if (!whitespace && pieceStart < 0) {
            pieceStart = c.index;
        }
        inWhitespace = whitespace;
    }
    if (pieceStart >= 0) piece(pieceStart, text.size());
}

}  // namespace

QStringList splitOnWhitespace(const QString& text) {
    QStringList pieces;
    forEachPieceBetweenWhitespace(text,
                                  [&](qsizetype start, qsizetype end) { pieces.append(text.mid(start, end - start)); });
    return pieces;
}

QString joinedOnWhitespace(const QString& text) {
    // Most texts are joined so already: their pieces stand one blank apart
    // from the start to the end.
    qsizetype expected = 0;  // where the next piece starts in such a text
    bool joined = true;
    forEachPieceBetweenWhitespace(text, [&](qsizetype start, qsizetype end) {
        joined = joined && start == expected && (start == 0 || text.at(start - 1) == u' ');
        expected = end + 1;
    });
    if (expected == 0) return {};  // no piece
    if (joined && expected == text.size() + 1) return text;
    QString result;
    result.reserve(text.size());
    forEachPieceBetweenWhitespace(text, [&](qsizetype start, qsizetype end) {
        if (!result.isEmpty()) result += u' ';
        result += QStringView(text).sliced(start, end - start);
    });
    return result;
}

WordSet::WordSet(std::initializer_list<const char16_t*> words) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(words.size()));
    for (const char16_t* word : words) list.append(QString::fromUtf16(word));
    *this = WordSet(std::move(list));
}

WordSet::WordSet(QStringList words) {
    QStringList foldings;
    foldings.reserve(words.size());
    for (const QString& word : std::as_const(words)) foldings.append(fold(word));
    *this = WordSet(std::move(words), std::move(foldings));
}

WordSet::WordSet(QStringList words, QStringList foldings) {
    auto made = std::make_shared<Words>();
    made->raw = std::move(words);
    made->foldings = std::move(foldings);
    for (const QString& folded : std::as_const(made->foldings)) {
        if (holdsWhitespace(folded)) {
            QStringList tokens = splitOnWhitespace(folded);
            if (tokens.size() > 1) made->phrases.append(std::move(tokens));
        }
        made->folded.insert(folded);
    }
    words_ = std::move(made);
}

const WordSet::Words& WordSet::empty() {
    static const Words none;
    return none;
}

const QString& WordSet::alternation() const {
    if (!words_) return empty().alternation;
    std::call_once(words_->alternationMade, [&] { words_->alternation = alternationPattern(words_->raw); });
    return words_->alternation;
}

QString WordSet::alternationOrNever() const { return isEmpty() ? QStringLiteral("(?!)") : alternation(); }

const QString& WordSet::foldedAlternation() const {
    if (!words_) return empty().foldedAlternation;
    std::call_once(words_->foldedAlternationMade,
                   [&] { words_->foldedAlternation = setAlternationPattern(words_->folded); });
    return words_->foldedAlternation;
}

QString WordSet::fold(const QString& text) {
    // ASCII holds no Hebrew points.
    return platform::foldedWord(platform::isAscii(text) ? text : strippingHebrewPoints(text));
}

WordSet WordSet::unionOf(const WordSet& a, const WordSet& b) {
    QStringList words;
    QStringList foldings;
    words.reserve(a.raw().size() + b.raw().size());
    foldings.reserve(a.raw().size() + b.raw().size());
    QSet<QString> seen;  // as in the other unionOf
    for (const WordSet* set : {&a, &b}) {
        const QStringList& raw = set->raw();
        for (qsizetype index = 0; index < raw.size(); ++index) {
            QString canonical = composed(raw[index]);
            if (seen.contains(canonical)) continue;
            seen.insert(std::move(canonical));
            words.append(raw[index]);
            foldings.append(set->words_->foldings[index]);
        }
    }
    // A set merged with none is itself, unless spellings of one word were dropped.
    if (b.raw().isEmpty() && a.raw().size() == words.size()) return a;
    if (a.raw().isEmpty() && b.raw().size() == words.size()) return b;
    return WordSet(std::move(words), std::move(foldings));
}

WordSet WordSet::unionOf(const QStringList& a, const QStringList& b) {
    QStringList words;
    words.reserve(a.size() + b.size());
    QSet<QString> seen;  // canonically composed, so that equivalent spellings count as one
    for (const QStringList* list : {&a, &b}) {
        for (const QString& word : *list) {
            QString canonical = composed(word);
            if (seen.contains(canonical)) continue;
            seen.insert(std::move(canonical));
            words.append(word);
        }
    }
    return WordSet(std::move(words));
}

QString WordSet::alternationPattern(const QStringList& words) {
    struct Entry {
        qsizetype length;
        QList<uint> composed;  // code points, in whose order words of one length go
        const QString* word;
    };
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(words.size()));
    for (const QString& word : words)
        entries.push_back({platform::graphemeCount(word), composed(word).toUcs4(), &word});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        if (x.length != y.length) return x.length > y.length;
        return x.composed < y.composed;
    });
    QStringList escaped;
    escaped.reserve(words.size());
    for (const Entry& entry : entries) escaped.append(platform::Regex::escapedPattern(*entry.word));
    return escaped.join(QLatin1Char('|'));
}

QString WordSet::setAlternationPattern(const QSet<QString>& words) {
    return alternationPattern(QStringList(words.cbegin(), words.cend()));
}

bool WordSet::matchesTokens(const QStringList& foldedTokens, const QSet<QString>& folded,
                            const QList<QStringList>& phrases) {
    if (!folded.isEmpty()) {
        for (const QString& token : foldedTokens)
            if (folded.contains(token)) return true;
    }
    for (const QStringList& phrase : phrases) {
        if (phrase.isEmpty()) return true;
        for (qsizetype start = 0; start + phrase.size() <= foldedTokens.size(); ++start) {
            if (std::equal(phrase.cbegin(), phrase.cend(), foldedTokens.cbegin() + start)) return true;
        }
    }
    return false;
}

}  // namespace tavlin::parsing
