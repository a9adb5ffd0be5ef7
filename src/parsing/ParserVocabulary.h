#pragma once

#include "parsing/ParsedQuickAdd.h"
#include "parsing/WordSet.h"
#include "platform/core/Regex.h"
#include "platform/core/UncheckedSendable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace tavlin::parsing {

// Which way a language's "half" counts from the hour it names: English
// "half five" is 5:30 (after), German "halb fünf" is 4:30 (before).
enum class HalfHourDirection { beforeTheHour, afterTheHour };

using OptionalRegex = platform::UncheckedSendable<std::optional<platform::Regex>>;

// One way a language says "every <unit>" or "every <weekday>".
struct RecurrenceGrammar {
    // Where the count stands, and what else the phrase says. Every shape
    // ends its unit where a word ends.
    enum class Shape {
        // An every-word, a count, the unit: "every 3 days", "jeden zweiten
        // Montag", "varannan vecka".
        everyCountUnit,
        // An every-word, the count twice with a link between, the unit:
        // "din trei în trei zile", "de duas em duas semanas".
        countRepeated,
        // An every-word, a lead, the unit, then the count or a link and
        // the count: "kila baada ya siku tatu", "un lundi sur deux", "a
        // settimane alterne".
        unitFirst,
        // The count and the unit closed by a link, an every-word before
        // them or not: "üç günde bir", "kolmen päivän välein".
        closed,
        // A count glued to its unit, or a blank between: "háromnaponta",
        // "2 hetente".
        countGlued,
    };

    WordSet everyWords;
    WordSet alternateWords;  // "other" in "every other week"
    int defaultInterval = 1;
    WordSet nextWords;  // "next" in "next week monday"
    WordSet dayWords;
    WordSet weekWords;
    WordSet monthWords;
    WordSet yearWords;
    WordSet weekdayNames;              // from the locale, when a vocabulary is built
    QHash<QString, int> weekdayIndex;  // folded weekday name → 1 (Sunday) … 7
    // Counts said in words ("cada tres días") and ordinals ("jeden zweiten
    // Montag"), from the language's spelled numbers when a vocabulary is
    // built: folded word → count.
    WordSet countWords;
    QHash<QString, int> countIndex;
    OptionalRegex everyPhraseRegex;  // makeEveryPhraseRegex(), made once
    Shape shape = Shape::everyCountUnit;
    WordSet leadWords;  // unitFirst: between the every-word and the unit, "baada ya"
    // countRepeated: between the counts, "în"; unitFirst: after the unit,
    // "sur", "alterne"; closed: after the unit, "bir", "välein".
    WordSet linkWords;
    bool countRequired = false;  // unitFirst: "un lundi sur" is no cadence without its "deux"
    // Eight and fifteen days are one and two weeks, the day itself counted:
    // "tous les quinze jours", "alle acht Tage".
    bool countsTheDayItself = false;
    // Every-words, units and links that hold their count: "varannan" 2,
    // Hebrew "שבועיים" 2, Turkish "aşırı" 2. Word as written → count.
    QHash<QString, int> heldCounts;

    // The groups of the phrase pattern's matches, 0 where the shape has none.
    struct Groups {
        int count = 1;
        int secondCount = 0;  // countRepeated: the count said again
        int alternate = 2;
        int unit = 3;
    };
    Groups groups() const;
    // Words one of which every match holds, looked for before the pattern
    // runs: a unit and the link after it (closed), an every-word and a link
    // (countRepeated, and unitFirst where it has links), each pair as one
    // word with a blank between; the units (countGlued, glued to their
    // count); else the every-words.
    WordSet keyWords() const;
    bool opensWithEveryWord() const { return shape != Shape::closed && shape != Shape::countGlued; }

    // The phrase pattern, in groups(): a count of one to three digits, and
    // with `countedInWords` one of countWords (everyCountUnit: one of them
    // only); countGlued takes any word before the unit for its count.
    // Nothing without every-words (for the shapes that open with one) or
    // units.
    std::optional<platform::Regex> makeEveryPhraseRegex(bool countedInWords = false) const;
    std::optional<RecurrenceFrequency> frequency(const QString& unitWord) const;
    std::optional<RecurrenceFrequency> frequencyOfFolded(const QString& foldedUnitWord) const;

    // The same words, counts and shape; the patterns made of them aside.
    friend bool operator==(const RecurrenceGrammar& a, const RecurrenceGrammar& b);
};

// The marker words the parser reads: one fixed table per language, and the
// merged vocabulary of the languages a user reads.
struct ParserVocabulary {
    WordSet dateFunctionWords;
    WordSet pastMarkers;
    WordSet timeWords;
    WordSet connectors;
    WordSet locationMarkers;
    WordSet leaveWords;
    WordSet locationLeadIns;
    WordSet articles;
    WordSet priorityWords;
    WordSet listGlue;
    WordSet radiusPrepositions;
    WordSet radiusUnitWords;
    WordSet partitiveWords;
    WordSet homeSynonyms;
    WordSet workSynonyms;
    WordSet purposeMarkers;
    WordSet taskWrappers;
    WordSet durationMarkers;
    WordSet minuteUnitWords;
    WordSet hourUnitWords;
    WordSet dayUnitWords;
    WordSet weekUnitWords;
    WordSet halfWords;
    WordSet oneAndAHalfWords;
    WordSet halfHourUnitWords;
    WordSet oneWords;
    WordSet clockMarkers;
    WordSet ordinalSuffixes;
    WordSet quarterWords;
    WordSet pastDirectionWords;
    WordSet toDirectionWords;
    QList<std::pair<QString, int>> clockHourWords;  // word → hour 1 … 12, keys unique, in order
    std::optional<HalfHourDirection> halfHourDirection;
    QList<RecurrenceGrammar> recurrenceGrammars;
    WordSet dailyWords;
    WordSet weeklyWords;
    WordSet monthlyWords;
    WordSet yearlyWords;
    OptionalRegex cadenceAdverbRegex;  // "(?:^|\\s)(adverb)(?=\\s*$)" over the four sets above
    // What a vocabulary is built with besides ICU's words, in the language
    // tables: counts and ordinals ICU does not spell ("két", "drugą") and
    // weekdays in the forms a cadence says them ("lundis", "środę",
    // "hétfőn"), each with its count or weekday (1 Sunday … 7).
    QList<std::pair<QString, int>> cadenceCounts;
    QList<std::pair<QString, int>> cadenceWeekdays;
    // The codes of the language tables this vocabulary was built from ("en"
    // always among them in a built vocabulary), so that the date detector
    // reads the same languages.
    QStringList languageCodes;

    // "en", "nl", "de", … in the fixed order the any-language checks visit.
    static const QStringList& supportedLanguageCodes();
    // A copy of the table for a code or one of its aliases ("no" and "nn"
    // for Norwegian, "bs" and "sr" for Croatian, "iw" for Hebrew).
    static std::optional<ParserVocabulary> forLanguageCode(const QString& code);
    // The same table itself, or null: no copy.
    static const ParserVocabulary* languageTable(const QString& code);
    static const ParserVocabulary& empty();

    // Self's words first; self wins clock-hour conflicts; grammars appended.
    ParserVocabulary merged(const ParserVocabulary& other) const;

    // The daily, weekly, monthly and yearly words together.
    WordSet cadenceAdverbs() const;
    // The adverb pattern over cadenceAdverbs(); nothing without adverbs.
    std::optional<platform::Regex> makeCadenceAdverbRegex() const;

    // The vocabulary of the languages of these locales, each once, English
    // always last among them unless named earlier.
    static ParserVocabulary forLocaleIdentifiers(const QStringList& localeIdentifiers);
    // The user's preferred languages, built once per process.
    static const ParserVocabulary& current();

    // Checks that a group of words belongs to one single language table.
    static bool isQuarterPhrase(const std::optional<QString>& quarterWord, const QString& directionWord,
                                const std::optional<QString>& clockMarker);
    static std::optional<int> clockHourValue(const QString& hourWord, const std::optional<QString>& quarterWord,
                                             const std::optional<QString>& directionWord,
                                             const std::optional<QString>& clockMarker,
                                             const std::optional<QString>& halfWord);
    static std::optional<HalfHourDirection> halfHourDirectionFor(const QString& clockMarker, const QString& halfWord);
    static bool isDurationPhrase(const QString& marker, const std::optional<QString>& numberWord,
                                 const std::optional<QString>& halfWord, const QString& unitWord);

    // The twenty language tables, each built once on first use.
    static const ParserVocabulary& english();
    static const ParserVocabulary& dutch();
    static const ParserVocabulary& german();
    static const ParserVocabulary& french();
    static const ParserVocabulary& spanish();
    static const ParserVocabulary& italian();
    static const ParserVocabulary& portuguese();
    static const ParserVocabulary& polish();
    static const ParserVocabulary& danish();
    static const ParserVocabulary& swedish();
    static const ParserVocabulary& norwegian();
    static const ParserVocabulary& czech();
    static const ParserVocabulary& romanian();
    static const ParserVocabulary& croatian();
    static const ParserVocabulary& greek();
    static const ParserVocabulary& turkish();
    static const ParserVocabulary& finnish();
    static const ParserVocabulary& hungarian();
    static const ParserVocabulary& hebrew();
    static const ParserVocabulary& swahili();
};

}  // namespace tavlin::parsing
