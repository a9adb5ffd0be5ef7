#include "parsing/WordProbe.h"

#include "platform/core/Text.h"

#include <QChar>

#include <unicode/uchar.h>
#include <unicode/uniset.h>

#include <algorithm>
#include <array>
#include <numeric>

namespace tavlin::parsing {

namespace {

// Whether the text ends in a decimal digit of any script, as "\d" reads one.
bool endsInDigit(QStringView text) {
    if (text.isEmpty()) return false;
    char32_t last = text.back().unicode();
    if (text.size() > 1 && text.back().isLowSurrogate() && text[text.size() - 2].isHighSurrogate())
        last = QChar::surrogateToUcs4(text[text.size() - 2], text.back());
    return u_isdigit(static_cast<UChar32>(last)) != 0;
}

// A pattern matches a lone character by its case closure; the probe may
// look for the character's folding when every member of the closure folds
// to it ("à", "À"), not when one folds further.
bool closureFoldsAlike(const QString& character, const QString& folded) {
    icu::UnicodeSet closure(character.toUcs4().front(), character.toUcs4().front());
    closure.closeOver(USET_CASE_INSENSITIVE);
    for (int32_t range = 0; range < closure.getRangeCount(); ++range) {
        for (UChar32 c = closure.getRangeStart(range); c <= closure.getRangeEnd(range); ++c) {
            const auto unit = static_cast<char32_t>(c);
            if (platform::folded(QString::fromUcs4(&unit, 1), platform::FoldOption::CaseInsensitive) != folded)
                return false;
        }
    }
    return true;
}

// Whether a word may start at `at` of the folded text, by what stands
// before it. Folding leaves blanks and digits as they are.
bool standsAfter(QStringView folded, qsizetype at, WordProbe::Standing standing) {
    using Standing = WordProbe::Standing;
    switch (standing) {
    case Standing::anywhere: return true;
    case Standing::alone: return at == 0 || platform::isWhitespaceUnit(folded[at - 1]);
    case Standing::afterDigit: return endsInDigit(folded.first(at));
    case Standing::afterNumber: {
        qsizetype before = at;
        while (before > 0 && platform::isWhitespaceUnit(folded[before - 1])) --before;
        return before < at && endsInDigit(folded.first(before));
    }
    }
    return true;
}

// Whether "\b" stands at `at` of an ASCII text: between a word character
// ([A-Za-z0-9_]) and another, or an end.
bool isAsciiWordBoundary(QStringView text, qsizetype at) {
    const auto isWord = [&](qsizetype index) {
        if (index < 0 || index >= text.size()) return false;
        const char16_t c = text[index].unicode();
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    };
    return isWord(at - 1) != isWord(at);
}

// Whether `word` occurs in `text`. The texts are short: a plain loop over
// the units costs less than a search that calls out for each of the first
// unit's places.
bool occursIn(QStringView text, QStringView word) {
    const char16_t* const units = text.utf16();
    const char16_t* const wanted = word.utf16();
    const qsizetype length = word.size();
    const char16_t first = wanted[0];
    for (qsizetype at = 0, last = text.size() - length; at <= last; ++at) {
        if (units[at] != first) continue;
        qsizetype same = 1;
        while (same < length && units[at + same] == wanted[same]) ++same;
        if (same == length) return true;
    }
    return false;
}

}  // namespace

WordProbe::WordProbe(const WordSet& words) {
    auto made = std::make_shared<Words>();
    for (const QString& word : words.raw()) {
        const QString folded = platform::folded(word, platform::FoldOption::CaseInsensitive);
        if (folded.isEmpty() || platform::isWhitespaceUnit(folded.front()) || platform::isWhitespaceUnit(folded.back()))
            return;
        const bool ascii = platform::isAscii(folded);
        const bool lone = word.size() == 1 || (word.size() == 2 && word.front().isHighSurrogate());
        if (lone && !closureFoldsAlike(word, folded)) return;
        if (ascii) made->ascii.add(folded);
        made->folded.add(folded);
        if (ascii) made->asciiByLast.add(folded);
        made->foldedByLast.add(folded);
        made->longest = std::max(made->longest, word.size());
        made->firstUnits |= unitBit(folded.front());
        made->secondUnits |= folded.size() > 1 ? unitBit(folded[1]) : ~std::uint64_t{0};
        if (std::any_of(folded.cbegin(), folded.cend(), platform::isWhitespaceUnit)) {
            WordList& pieces = made->pieces.emplace_back();
            for (const QString& piece : splitOnWhitespace(folded)) pieces.add(piece);
            pieces.sort();
        }
    }
    made->ascii.sort();
    made->folded.sort();
    made->asciiByLast.sortByLastUnit();
    made->foldedByLast.sortByLastUnit();
    words_ = std::move(made);
}

void WordProbe::WordList::sort() { sortBy(false); }

void WordProbe::WordList::sortByLastUnit() { sortBy(true); }

void WordProbe::WordList::sortBy(bool lastUnit) {
    const auto keyUnit = [lastUnit](const QString& word) { return lastUnit ? word.back() : word.front(); };
    std::stable_sort(words.begin(), words.end(),
                     [&](const QString& a, const QString& b) { return unitBit(keyUnit(a)) < unitBit(keyUnit(b)); });
    units.clear();
    for (const QString& word : words)
        units.push_back(std::accumulate(word.cbegin(), word.cend(), std::uint64_t{0},
                                        [](std::uint64_t bits, QChar unit) { return bits | unitBit(unit); }));
    std::size_t at = 0;
    for (std::size_t bit = 0; bit <= 64; ++bit) {
        bucketStart[bit] = static_cast<std::uint16_t>(at);
        while (at < words.size() && keyUnit(words[at]).unicode() % 64 == bit) ++at;
    }
}

// The text folded in full, as the patterns fold it: where a pattern finds a
// word, the folded text holds the word's folding at the same place among
// its blanks, which folding leaves as they are. A folded ASCII text holds
// only the words whose folding is ASCII.
struct WordProbe::Folding {
    QString text;
    // The text's data and size, looked at by every probe of a parse.
    const QChar* data = nullptr;
    qsizetype size = -1;
    QString folded;
    bool ascii = false;
    std::uint64_t units = 0;       // unitBit of every unit of `folded`
    std::uint64_t wordStarts = 0;  // of the units at its start and after a blank
    // Where a run of units other than blanks starts: a word standing alone
    // starts at one of them, and there are few.
    std::vector<qsizetype> runStarts;
};

const WordProbe::Folding* WordProbe::foldingOf(Text probed) const {
    if (!words_) return nullptr;
    const QStringView text = probed.view();
    // The probes of one parse mostly look at the same few texts (the line,
    // its scan text, the title): the last ones folded are kept. A kept
    // string holds its data unchanged, so a text at that very data is it.
    thread_local std::array<Folding, 4> kept;
    thread_local std::size_t next = 0;
    // By the data first, which is how the stages mostly come back.
    const QChar* const data = text.data();
    const qsizetype size = text.size();
    for (Folding& entry : kept)
        if (entry.data == data && entry.size == size) return &entry;
    for (Folding& entry : kept)
        if (entry.size == size && entry.text == text) return &entry;
    Folding& entry = kept[next];
    next = (next + 1) % kept.size();
    entry.text = probed.whole() ? *probed.whole() : text.toString();
    entry.data = entry.text.constData();
    entry.size = size;
    const char16_t* const source = text.utf16();
    char16_t high = 0;
    for (qsizetype at = 0; at < size; ++at) high |= source[at];
    const bool ascii = high < 0x80;
    entry.ascii = ascii;
    // An ASCII text is lowercased as it is looked through below; any other
    // is folded in full first.
    if (ascii) entry.folded.resize(size);  // its buffer kept from the last text when it is the entry's alone
    else entry.folded = platform::folded(entry.text, platform::FoldOption::CaseInsensitive, high);
    // Summed up in locals: the entry is the thread's, which the compiler
    // would otherwise read and write at every unit.
    std::uint64_t units = 0;
    std::uint64_t wordStarts = 0;
    bool afterBlank = true;
    entry.runStarts.clear();
    char16_t* const folded = reinterpret_cast<char16_t*>(entry.folded.data());
    for (qsizetype at = 0, length = entry.folded.size(); at < length; ++at) {
        const char16_t c = ascii ? platform::asciiLowercased(source[at]) : folded[at];
        if (ascii) folded[at] = c;
        const std::uint64_t bit = unitBit(c);
        units |= bit;
        const bool blank = platform::isWhitespaceUnit(QChar(c));
        if (afterBlank) {
            wordStarts |= bit;
            if (!blank) entry.runStarts.push_back(at);
        }
        afterBlank = blank;
    }
    entry.units = units;
    entry.wordStarts = wordStarts;
    return &entry;
}

const WordProbe::WordList& WordProbe::wordsIn(const Folding& folding) const {
    return folding.ascii ? words_->ascii : words_->folded;
}

// Where in the folding the first word that may stand so starts; -1 where it
// may stand but the place is not known.
inline std::optional<qsizetype> WordProbe::firstStart(const Folding& folding, Standing standing) const {
    const bool endsAlone = standing == Standing::alone || standing == Standing::afterNumber;
    // No word can start where none of its first units stands; one alone
    // (or after a number) starts the text or follows a blank.
    if (!((endsAlone ? folding.wordStarts : folding.units) & words_->firstUnits)) return std::nullopt;
    const WordList& words = wordsIn(folding);
    const QStringView view(folding.folded);
    const char16_t* const units = view.utf16();
    const std::uint64_t firstUnits = words_->firstUnits;
    const std::uint64_t secondUnits = words_->secondUnits;
    const auto startsHere = [&](qsizetype at) {
        if (!(firstUnits & unitBit(units[at]))) return false;
        // A word of two units or more goes on with one of theirs.
        if (at + 1 < view.size() && !(secondUnits & unitBit(units[at + 1]))) return false;
        if (!standsAfter(view, at, standing)) return false;
        const QStringView rest = view.sliced(at);
        for (const QString& word : words.startingWith(rest.front())) {
            // Compared here: most words part from the text at their first units.
            if (word.size() > rest.size() || !std::equal(word.cbegin(), word.cend(), rest.cbegin())) continue;
            if (!endsAlone || word.size() == rest.size() || platform::isWhitespaceUnit(rest[word.size()])) return true;
        }
        return false;
    };
    // A word standing alone (or after a number) starts a run after a blank
    // or the text's start, as no word starts with a blank; any other may
    // start anywhere its first unit stands.
    if (endsAlone) {
        for (const qsizetype at : folding.runStarts)
            if (startsHere(at)) return at;
        return std::nullopt;
    }
    if (standing == Standing::anywhere)
        return anyOccursIn(words, folding) ? std::optional<qsizetype>(-1) : std::nullopt;
    for (qsizetype at = 0; at < view.size(); ++at)
        if (startsHere(at)) return at;
    return std::nullopt;
}

bool WordProbe::mayContain(Text text, Standing standing) const {
    const Folding* folding = foldingOf(text);
    if (!folding) return true;
    return firstStart(*folding, standing).has_value();
}

std::optional<qsizetype> WordProbe::firstStandingAlone(Text text) const {
    const Folding* folding = foldingOf(text);
    if (!folding) return 0;
    const std::optional<qsizetype> folded = firstStart(*folding, Standing::alone);
    if (!folded || *folded < 0 || folding->ascii) return folded;
    // Folding may change a word's length but keeps the blanks between
    // words: the run that starts there in the folding starts the same run
    // of the text.
    const auto run = std::find(folding->runStarts.cbegin(), folding->runStarts.cend(), *folded);
    qsizetype runsBefore = run - folding->runStarts.cbegin();
    const QStringView view = text.view();
    bool afterBlank = true;
    for (qsizetype at = 0; at < view.size(); ++at) {
        const bool blank = platform::isWhitespaceUnit(view[at]);
        if (afterBlank && !blank && runsBefore-- == 0) return at;
        afterBlank = blank;
    }
    return 0;
}

// A word occurs in a text only where each of its units stands in it: that
// rules most words out before they are looked for.
bool WordProbe::anyOccursIn(const WordList& words, const Folding& folding) {
    const std::uint64_t absent = ~folding.units;
    const std::uint64_t* const units = words.units.data();
    std::size_t candidates = 0, candidate = 0;
    std::uint64_t firstUnits = 0;
    for (std::size_t index = 0, count = words.words.size(); index < count; ++index) {
        if (units[index] & absent) continue;
        ++candidates;
        candidate = index;
        firstUnits |= unitBit(words.words[index].front());
    }
    if (candidates < 2) return candidates == 1 && occursIn(folding.folded, words.words[candidate]);
    // Several words may occur: one pass over the text, each place compared
    // with the words that start with its unit, rather than a pass for each.
    const QStringView view(folding.folded);
    for (qsizetype at = 0; at < view.size(); ++at) {
        if (!(firstUnits & unitBit(view[at]))) continue;
        const QStringView rest = view.sliced(at);
        for (const QString& word : words.startingWith(rest.front()))
            if (word.size() <= rest.size() && std::equal(word.cbegin(), word.cend(), rest.cbegin())) return true;
    }
    return false;
}

bool WordProbe::allOccurIn(const WordList& words, const Folding& folding) {
    const std::uint64_t absent = ~folding.units;
    const std::uint64_t* const units = words.units.data();
    for (std::size_t index = 0, count = words.words.size(); index < count; ++index)
        if ((units[index] & absent) || !occursIn(folding.folded, words.words[index])) return false;
    return true;
}

bool WordProbe::mayContainInPartsOf(Text text) const {
    const Folding* folding = foldingOf(text);
    if (!folding) return true;
    // A word without a blank stands whole in the parts only where it stands
    // in the text; one with blanks, only where each of its pieces does.
    return anyOccursIn(wordsIn(*folding), *folding) ||
           std::any_of(words_->pieces.cbegin(), words_->pieces.cend(),
                       [&](const WordList& pieces) { return allOccurIn(pieces, *folding); });
}

bool WordProbe::mayBegin(Text text) const {
    const Folding* folding = foldingOf(text);
    if (!folding) return true;
    if (folding->folded.isEmpty()) return false;
    const std::span<const QString> words = wordsIn(*folding).startingWith(folding->folded.front());
    return std::any_of(words.begin(), words.end(),
                       [&](const QString& word) { return folding->folded.startsWith(word); });
}

bool WordProbe::mayEnd(Text text) const { return mayEnd(text, false); }

bool WordProbe::mayEndAfterBlank(Text text) const { return mayEnd(text, true); }

// Blanks fold to themselves, so a blank before the word in the text stands
// right before its folding in the folded text.
bool WordProbe::mayEnd(Text text, bool afterBlank) const {
    const Folding* folding = foldingOf(text);
    if (!folding) return true;
    const QStringView view(folding->folded);
    qsizetype end = view.size();
    while (end > 0 && platform::isWhitespaceUnit(view[end - 1])) --end;
    if (end == 0) return false;
    // Only the words that end in a unit of the last one's bit.
    const WordList& words = folding->ascii ? words_->asciiByLast : words_->foldedByLast;
    for (const QString& word : words.withKeyUnit(view[end - 1])) {
        if (word.size() > end || word.back() != view[end - 1] || view.sliced(end - word.size(), word.size()) != word)
            continue;
        if (!afterBlank || (end > word.size() && platform::isWhitespaceUnit(view[end - word.size() - 1]))) return true;
    }
    return false;
}

bool WordProbe::mayEndAt(QStringView text, qsizetype end) const {
    end = std::clamp<qsizetype>(end, 0, text.size());
    qsizetype start = end;
    while (start > 0 && platform::isWhitespaceUnit(text[start - 1])) --start;
    // Text that a pattern reads as a word is at most six times as long: each
    // character folds to at most three, and takes one or two units.
    start = std::max<qsizetype>(0, start - 6 * (words_ ? words_->longest : 0));
    return mayEnd(text.sliced(start, end - start));
}

bool WordProbe::mayRepeatAcrossBlank(Text text) const {
    const Folding* folding = foldingOf(text);
    if (!folding) return true;
    // The word repeated stands after a blank.
    if (!(folding->wordStarts & words_->firstUnits)) return false;
    const WordList& words = wordsIn(*folding);
    const QStringView view(folding->folded);
    // Each run of blanks ends where a run of other units starts.
    for (const qsizetype end : folding->runStarts) {
        if (end == 0 || !mayStartWith(view[end])) continue;
        qsizetype start = end;
        while (start > 0 && platform::isWhitespaceUnit(view[start - 1])) --start;
        const QStringView before = view.first(start);
        const QStringView after = view.sliced(end);
        for (const QString& word : words.startingWith(after.front())) {
            if (word.front() != after.front() || !after.startsWith(word) || !before.endsWith(word)) continue;
            // The pattern wants the word repeated as a whole ("\b(words)\s+\1\b"):
            // where the text is ASCII its folding stands unit for unit and
            // tells where "\b" stands.
            if (folding->ascii &&
                !(isAsciiWordBoundary(view, start - word.size()) && isAsciiWordBoundary(view, end + word.size())))
                continue;
            return true;
        }
    }
    return false;
}

}  // namespace tavlin::parsing
