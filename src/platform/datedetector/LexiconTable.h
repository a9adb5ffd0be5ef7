#pragma once

#include "platform/datedetector/Lexicon.h"

#include <cstdint>
#include <span>

namespace tavlin::platform::datedetector {

// The lexicon as LexiconTable.cpp holds it, written out from
// Lexicon::make() by scripts/make-lexicon-table: text as UTF-16 literals, a
// list's items joined by U+001F. Reading it makes none of the lexicon's
// words again, which cost more than the first parse of a process besides.
struct LexiconTableEntry {
    Lex kind;
    const char16_t* tokens;
    const char16_t* separators;
    const char16_t* trailing;
    LanguageMask languages;
    int number;
    int minute;
    int dayOffset;
    WeekdayMode mode;
    ReadByRules rules;
    std::uint8_t flags;  // LexiconTableFlag
};

enum LexiconTableFlag : std::uint8_t {
    needsCompanion = 1,
    followsWeekday = 2,
    countsFromSix = 4,
    beforeCount = 8,
    singular = 16,
    marked = 32,
};

struct LexiconTableEnding {
    const char16_t* key;
    LexiconEnding ending;
};

struct LexiconTablePrefix {
    const char16_t* prefix;
    LanguageMask languages;
};

struct LexiconTable {
    std::span<const LexiconTableEntry> entries;
    std::span<const char16_t* const> codes;
    std::span<const LexiconTableEnding> endings;
    std::span<const LexiconTablePrefix> prefixes;
    // prefixed, countLeftOut, partsLeadTimes, hourLetterH, hourLetterU,
    // dayMonthDot, dayMonthDash, monthFirst, dotsOrdinals
    std::span<const LanguageMask> masks;
};

// The table (LexiconTable.cpp), and what it holds.
const LexiconTable& lexiconTable();
LexiconParts lexiconParts(const LexiconTable& table);

}  // namespace tavlin::platform::datedetector
