#include "platform/datedetector/Tokens.h"

#include "platform/core/CodePoints.h"
#include "platform/core/Text.h"

#include <unicode/uchar.h>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tavlin::platform::datedetector {

namespace {

bool isAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }

bool isLetterOrMark(char32_t c) {
    if (c < 0x80) return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) ||
           (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0;
}

bool isWordCharacter(char32_t c) {
    return isLetterOrMark(c) || isAsciiDigit(c) || (c >= 0x80 && u_isdigit(static_cast<UChar32>(c)));
}

// A token's text for the lexicon: a word folded, a number as written.
// Tokens come back from call to call (the weekdays, "um", "morgen", the
// hours), and each made a string or two of its own, and folding one
// outside ASCII through ICU costs some ten times a lookup: the last tokens
// of this thread are kept, one per slot of their hash.
QString tokenText(QStringView written, bool isNumber) {
    struct Kept {
        QString written;
        QString text;
    };
    constexpr std::size_t kSlots = 1024;
    thread_local std::vector<Kept> kept(kSlots);
    const char16_t* const units = written.utf16();
    const qsizetype length = written.size();
    Kept& slot = kept[unitsHash(written) % kSlots];
    if (slot.written.size() == length && !slot.written.isNull() &&
        std::memcmp(units, slot.written.constData(), static_cast<std::size_t>(length) * sizeof(char16_t)) == 0)
        return slot.text;
    slot.written = written.toString();
    slot.text = isNumber ? slot.written : foldedWord(slot.written);
    return slot.text;
}
}  // namespace

bool isApostrophe(char32_t c) { return c == '\'' || c == 0x2019 || c == 0x02BC; }

bool isHyphen(char32_t c) { return c == '-' || c == 0x2010 || c == 0x2011 || c == 0x05BE; }  // and Hebrew maqaf

// CharacterSet::whitespaces(), tested here by character type: the set's
// lookup is slower, and tokenizing asks for every character.
bool isBlank(char32_t c) {
    if (c < 0x80) return c == '\t' || c == ' ';
    return u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

TokenizedText::TokenizedText(const QString& text, TextRange range)
    : text_(text), units_(reinterpret_cast<const char16_t*>(text.constData())), range_(range) {
    qsizetype start = -1;
    bool inNumber = false;
    const QStringView whole(text);
    const auto close = [&](qsizetype end) {
        if (start < 0) return;
        tokens_.push_back({start, end, inNumber, tokenText(whole.sliced(start, end - start), inNumber)});
        start = -1;
    };
    tokens_.reserve(static_cast<size_t>(range.length / 2 + 1));  // a line of short words grows it once
    const char16_t* const units = units_;
    const qsizetype rangeEnd = range.end();
    for (qsizetype position = range.location; position < rangeEnd;) {
        // ASCII by hand: most of a line is, and it needs no code point.
        const char16_t unit = units[position];
        qsizetype length = 1;
        bool digit = false;
        bool word = false;
        if (unit < 0x80) {
            digit = unit >= '0' && unit <= '9';
            word = digit || ((unit | 0x20) >= 'a' && (unit | 0x20) <= 'z');
        } else {
            const CodePoint point = codePointAt(text, position, rangeEnd);
            length = point.length;
            word = isLetterOrMark(point.value);
        }
        if (word) {
            if (start >= 0 && digit != inNumber) close(position);
            if (start < 0) {
                start = position;
                inNumber = digit;
            }
        } else {
            close(position);
        }
        position += length;
    }
    close(range.end());
    tokenStarting_.assign(static_cast<size_t>(range.length), -1);
    for (size_t index = 0; index < tokens_.size(); ++index)
        tokenStarting_[static_cast<size_t>(tokens_[index].start - range.location)] = static_cast<int>(index);
}

int TokenizedText::tokenStartingAt(qsizetype position) const {
    if (position < range_.location || position >= range_.end()) return -1;
    return tokenStarting_[static_cast<size_t>(position - range_.location)];
}

char16_t TokenizedText::at(qsizetype position) const {
    if (position < range_.location || position >= range_.end()) return 0;
    return units_[position];
}

bool TokenizedText::isDigitAt(qsizetype position) const { return isAsciiDigit(at(position)); }

int TokenizedText::digitsAt(qsizetype position, int* value, int maxDigits) const {
    int count = 0;
    int number = 0;
    for (; isDigitAt(position + count); ++count)
        if (count < maxDigits) number = number * 10 + (at(position + count) - '0');
    if (value) *value = count <= maxDigits ? number : -1;
    return count;
}

char32_t TokenizedText::codePointBefore(qsizetype position) const {
    return platform::codePointBefore(text_, position, range_.location).value;
}

bool TokenizedText::isWordCharacterAt(qsizetype position) const {
    return position < range_.end() && isWordCharacter(codePointAt(text_, position, range_.end()).value);
}

bool TokenizedText::canStart(qsizetype position) const {
    if (position <= range_.location) return true;
    const char32_t previous = codePointBefore(position);
    // Not the digits after a decimal point: "14.13" is one number.
    if (previous == '.' && isDigitAt(position) && position - 1 > range_.location && isDigitAt(position - 2))
        return false;
    return !isWordCharacter(previous) && previous != '@' && previous != '#' && previous != '/';
}

bool TokenizedText::canEnd(qsizetype position) const {
    if (position >= range_.end()) return true;
    const char32_t next = codePointAt(text_, position, range_.end()).value;
    if (isWordCharacter(next)) return false;
    return !((isApostrophe(next) || isHyphen(next)) && isWordCharacterAt(position + 1));
}

qsizetype TokenizedText::skipBlanks(qsizetype position) const {
    while (position < range_.end() && isBlank(units_[position])) ++position;
    return position;
}

std::uint32_t unitsHash(QStringView units) {
    const char16_t* const data = units.utf16();
    std::uint32_t hash = 2166136261u;
    for (qsizetype at = 0, size = units.size(); at < size; ++at) hash = (hash ^ data[at]) * 16777619u;
    return hash;
}

}  // namespace tavlin::platform::datedetector
