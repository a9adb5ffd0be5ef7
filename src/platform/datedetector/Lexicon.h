#pragma once

#include "platform/core/Locale.h"
#include "platform/datedetector/IcuWords.h"
#include "platform/datedetector/Languages.h"
#include "platform/datedetector/Tokens.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlin::platform::datedetector {

// One bit per language, in the order of detectorLanguages().
using LanguageMask = std::uint32_t;

// What a word or a fixed phrase of the lexicon is.
enum class Lex : std::uint8_t {
    relativeDay,      // number: day offset ("tomorrow" 1)
    tonight,          // number: hour of today ("tonight" 20)
    weekday,          // number: weekday; needsCompanion for an ambiguous abbreviation
    weekdayPhrase,    // number: weekday, mode ("next Wednesday")
    weekdayModifier,  // mode, followsWeekday ("next", "prochain")
    month,            // number: month
    timeWord,         // number: hour, minute ("noon" 12)
    dayPart,          // number: hour ("morning" 9)
    dayPartLead,
    clockMarker,
    articleMarker,
    hourWordBefore,
    timeLead,
    hourWordAfter,
    hourWordAfterMarker,
    joiner,
    dateJoiner,
    weekdayDateJoiner,
    ordinalSuffix,
    ordinalConnector,
    numberWord,        // number: 1 to 12, as an hour or a count
    oneWord,           // a count of one that is no hour: "a", "an"
    oneAndAHalf,       // a count of one and a half: "anderthalb"
    spanHalf,          // a half more of a span: "and a half"; minute: a quarter's 15 ("i kwadrans")
    dialBefore,        // minute: added to the hour after it ("quarter past" 3); rules
    dialAfter,         // minute: added to the hour before it (4 "y media"); rules
    relativeMonth,     // number: months ahead ("next month" 1)
    weekend,           // number: weekends ahead ("this weekend" 0)
    durationLead,      // "in" 3 days
    durationTrail,     // 3 gün "sonra"
    spanWord,          // number: Span; minute: a count it holds; beforeCount, singular
    dayNumberLead,     // "am" 15.
    dayNumberWord,     // "dia" 15
    weekdayWithPart,   // number: weekday; minute: the part's hour ("zondagmiddag")
    periodEnd,         // number: Period; minute: periods ahead ("the end of next month" 1)
    monthEndLead,      // "end of" March
    monthEndTrail,     // Turkish "Mart sonu"
    dayTrail,          // Turkish "cumaya kadar"
    hourWord,          // number: the hour on the dial ("yhdeksältä" 9); minute: past it ("πεντέμισι" 30)
    numberNoun,        // "version" 3.21
    streetWord,        // 14 Mill "Lane"
    numberNounAfter,   // 4.12 "sürümüne"
    amountWord,        // 12.50 "kr", "zł", "euros"
    dayLead,           // "d'ici" samedi, "μέχρι την" Τρίτη
    periodEndLead,     // "aan het" eind van de maand
    hourMarker,        // "a la" una, "alle" diciassette
    weekdayOrdinal,    // number: which weekday of a month, -1 the last; followsWeekday: after it
    weekdayMonth,      // number: months ahead, or minute: the month named; followsWeekday: after the weekday, else
                       // before its ordinal
    spanTimeTrail,     // three weeks' "time"
    weekdayMonthLead,  // between a weekday of a month and the month's name: the first Monday "of" April
};

struct LexiconEntry {
    Lex kind = Lex::joiner;
    QStringList tokens;      // folded
    QStringList separators;  // between the tokens, canonical (" ", "-", "'")
    QString trailing;        // written after the last token ("." of "kl.")
    LanguageMask languages = 0;
    int number = 0;
    int minute = 0;
    int dayOffset = 0;  // tonight words: "morgenavond" 1
    WeekdayMode mode = WeekdayMode::fromToday;
    bool needsCompanion = false;  // an abbreviation too ambiguous to be a date alone
    bool followsWeekday = false;
    ReadByRules rules = ReadByRules::never;  // dial words
    bool countsFromSix = false;              // clock markers
    bool beforeCount = false;                // span words
    bool singular = false;                   // span words
    bool marked = false;                     // must be written with its marks: Hungarian "fél", never "fel"

    friend bool operator==(const LexiconEntry&, const LexiconEntry&) = default;
};

struct LexiconMatch {
    const LexiconEntry* entry = nullptr;
    qsizetype end = 0;
};

// An ending glued to a number or a name ("17'de", "12-én").
struct EndingMatch {
    qsizetype end = 0;
    bool marksDay = false;   // the number it follows is a day of the month
    bool marksTime = false;  // or a clock time
    bool onlyTime = false;   // and nothing else: Hungarian "-kor"
};

// What an ending glued on says of the word before it, in the languages
// that glue it on.
struct LexiconEnding {
    LanguageMask languages = 0;
    LanguageMask marksDay = 0;
    LanguageMask marksTime = 0;
    LanguageMask onlyTime = 0;

    friend bool operator==(const LexiconEnding&, const LexiconEnding&) = default;
};

// All a lexicon holds but what it finds its words by: the table that
// scripts/make-lexicon-table writes out (LexiconTable.cpp) and the detector
// reads, instead of making the lexicon at every start.
struct LexiconParts {
    std::vector<LexiconEntry> entries;
    QStringList codes;                      // of the languages, in the order of their bits
    QHash<QString, LexiconEnding> endings;  // by mark ("'", "-", ":") and folded word
    std::vector<std::pair<QString, LanguageMask>> prefixes;
    LanguageMask prefixed = 0;  // languages with prefixes
    LanguageMask countLeftOut = 0;
    LanguageMask partsLeadTimes = 0;
    LanguageMask hourLetterH = 0;
    LanguageMask hourLetterU = 0;
    LanguageMask dayMonthDot = 0;
    LanguageMask dayMonthDash = 0;
    LanguageMask monthFirst = 0;
    LanguageMask dotsOrdinals = 0;

    friend bool operator==(const LexiconParts&, const LexiconParts&) = default;
};

// Every word the detector knows in the twenty languages: ICU's weekday and
// month names, relative-day phrases and spelled-out counts (from the table
// made of them, IcuWords.h), and the hand tables.
class Lexicon {
public:
    // The lexicon of the generated table (LexiconTable.cpp); nothing when
    // it holds no words.
    static std::optional<Lexicon> build();
    // The lexicon made from the languages' words, as the table was: nothing
    // when the words hold no English weekday and month names.
    static std::optional<Lexicon> make();
    // What it holds, as the table writes it.
    LexiconParts parts() const;

    // The languages of these codes; English is always among them.
    LanguageMask languageMask(const QStringList& codes) const;
    LanguageMask readsHourLetterH() const { return parts_.hourLetterH; }
    LanguageMask readsHourLetterU() const { return parts_.hourLetterU; }
    LanguageMask leavesCountOut() const { return parts_.countLeftOut; }
    LanguageMask partsLeadTimes() const { return parts_.partsLeadTimes; }
    LanguageMask dotsOrdinals() const { return parts_.dotsOrdinals; }
    // The languages that write a day and month without a year with `mark`.
    LanguageMask writesDayMonthWith(char16_t mark) const;
    LanguageMask writesMonthFirst() const { return parts_.monthFirst; }
    // The languages with words after a day that close it ("kadar"), with
    // hours in the form of a time ("yhdeksältä") and with words that lead
    // to a day ("d'ici"): the others skip the look for them.
    LanguageMask closesDays() const { return dayTrailLanguages_; }
    LanguageMask saysHoursAsTimes() const { return hourWordLanguages_; }
    LanguageMask leadsDays() const { return dayLeadLanguages_; }
    LanguageMask countsWeekdaysOfMonths() const { return weekdayOrdinalLanguages_; }

    // The entries of the active languages that start with `tokenIndex` and
    // end where a phrase may end, longest first.
    std::vector<LexiconMatch> matchesAt(const TokenizedText& text, int tokenIndex, LanguageMask active) const;
    // Whether the token is a word of `kind` that names what a number
    // counts (Lex::numberNoun, Lex::streetWord, Lex::amountWord) in an active language:
    // matchesAt leaves those out.
    bool countWordAt(const TokenizedText& text, int tokenIndex, Lex kind, LanguageMask active) const;
    // The ending of an active language glued on at `position`, up to
    // where a phrase may end.
    std::optional<EndingMatch> endingAt(const TokenizedText& text, qsizetype position, LanguageMask active) const;

    const std::vector<LexiconEntry>& entries() const { return parts_.entries; }

private:
    Lexicon() = default;
    explicit Lexicon(LexiconParts parts);

    void noteLetters(const QString& code, LanguageMask bit);
    void add(LexiconEntry entry, const QString& written);
    void addLanguage(const DetectorLanguage& language, LanguageMask bit, const LexiconWords& words);
    void addCalendarNames(const DetectorLanguage& language, LanguageMask bit, const DateSymbols& symbols);
    void addRelativePhrases(const DetectorLanguage& language, LanguageMask bit, const RelativeWords& words);
    void addHandTable(const DetectorLanguage& language, LanguageMask bit);
    void addNumberWords(const DetectorLanguage& language, LanguageMask bit);
    void addSpans(const DetectorLanguage& language, LanguageMask bit, const RelativeWords& words);
    void addGlued(const DetectorLanguage& language, LanguageMask bit);
    void index();
    struct FirstToken;
    // The entries whose first token is `first`, or none.
    const FirstToken* entriesStartingWith(QStringView first) const;
    // The slot of firstTokenSlots_ that holds the token, or the empty one
    // where it would go.
    std::size_t firstTokenSlot(QStringView token) const;
    void collect(std::vector<LexiconMatch>& found, const TokenizedText& text, int tokenIndex, QStringView first,
                 LanguageMask active) const;

    LexiconParts parts_;
    QHash<QString, size_t> entryIndex_;  // by everything but the languages, while it is made
    // The entries by their first token, longest first, found through an
    // open-addressed table of FNV-1a over the token's units. Every word of
    // a line is looked up, most of them title words that no entry starts
    // with, and the units of a short word hash for less than a QString does.
    struct FirstToken {
        QString token;
        std::vector<std::uint32_t> ids;
        // Each one's languages, beside it: common words ("a", "de") start
        // entries of many languages, most of them not read.
        std::vector<LanguageMask> languages;
    };
    std::vector<FirstToken> byFirstToken_;
    std::vector<std::uint32_t> firstTokenSlots_;  // 1 + the index into byFirstToken_, 0 where empty
    QHash<QString, std::vector<std::uint32_t>> countWords_;
    // The bit of each language whose code is two lowercase ASCII letters,
    // by those letters: a search looks its languages up at every call.
    std::array<LanguageMask, 26 * 26> bitOfLetters_{};
    LanguageMask dayTrailLanguages_ = 0;
    LanguageMask dayLeadLanguages_ = 0;
    LanguageMask weekdayOrdinalLanguages_ = 0;
    LanguageMask hourWordLanguages_ = 0;
};

}  // namespace tavlin::platform::datedetector
