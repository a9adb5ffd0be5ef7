#include "parsing/Cadence.h"
#include "parsing/PlaceRadiusTrigger.h"
#include "parsing/TextHelpers.h"

#include "support/Printers.h"
#include "support/RandomText.h"

#include <gtest/gtest.h>

#include <random>

using namespace tavlin;
using namespace tavlin::parsing;
using namespace Qt::StringLiterals;

namespace {

struct Fixture {
    platform::Calendar calendar =
        platform::Calendar::gregorian(*platform::TimeZone::fromIdentifier(u"Europe/Amsterdam"_s));
    ParserVocabulary vocabulary = ParserVocabulary::forLocaleIdentifiers({u"en-US"_s});

    platform::Date onDay(int day, int hour = 10) const {
        return *calendar.date({.year = 2026, .month = 3, .day = day, .hour = hour});
    }
    // The cadence stage as the pipeline runs it: on the place-blanked scan text.
    std::optional<QuickAddParser::RecurrenceMatch> recurrence(QString& text, int day = 4) const {
        const auto scan = QuickAddParser::placeScanTexts(text, vocabulary);
        return QuickAddParser::extractRecurrence(text, scan.cadenceScanText, onDay(day), calendar, vocabulary);
    }
    std::optional<RecurrenceFrequency> adverb(QString& text) const {
        const auto scan = QuickAddParser::placeScanTexts(text, vocabulary);
        return QuickAddParser::extractCadenceAdverb(text, scan.adverbScanText, vocabulary);
    }
};

// The every-phrases found are those of the phrase pattern over the whole
// line: in the shapes that say a count before or after the unit, the
// pattern that takes counts in words and digits; in those that open with
// every-word, count and unit, the pattern in digits, and where that finds a
// weekday whose name is also an ordinal ("κάθε τρίτη μέρα"), the pattern in
// words, when it finds any.
// `inWords` is the grammar's pattern with counts in words.
void expectPatternsMatches(const RecurrenceGrammar& grammar, const platform::Regex& inWords, const QString& text) {
    using Shape = RecurrenceGrammar::Shape;
    std::vector<platform::RegexMatch> expected = grammar.everyPhraseRegex.value->matches(text);
    const std::vector<platform::RegexMatch> counted = inWords.matches(text);
    const bool weekdayCounts = std::any_of(expected.cbegin(), expected.cend(), [&](const platform::RegexMatch& match) {
        const QString unit = WordSet::fold(match.captured(text, grammar.groups().unit));
        return grammar.weekdayIndex.contains(unit) && grammar.countIndex.contains(unit);
    });
    if (grammar.shape != Shape::everyCountUnit && grammar.shape != Shape::countGlued) expected = counted;
    else if (grammar.shape == Shape::everyCountUnit && (expected.empty() || weekdayCounts) && !counted.empty())
        expected = counted;
    const std::vector<platform::RegexMatch> found = QuickAddParser::everyPhraseMatches(grammar, text);
    ASSERT_EQ(found.size(), expected.size());
    for (size_t index = 0; index < found.size(); ++index) EXPECT_EQ(found[index].range(), expected[index].range());
}

}  // namespace

TEST(Cadence, EveryPhrases) {
    const Fixture f;
    struct Case {
        QString text;
        std::optional<RecurrenceFrequency> frequency;
        int interval;
        QString rest;
    };
    const Case cases[] = {
        {u"water plants every other week"_s, RecurrenceFrequency::weekly, 2, u"water plants"_s},
        {u"each 3 days stretch"_s, RecurrenceFrequency::daily, 3, u"stretch"_s},
        {u"every 0 days"_s, std::nullopt, 0, u"every 0 days"_s},
        {u"stretch every 00 weeks"_s, std::nullopt, 0, u"stretch every 00 weeks"_s},
        {u"every 999 years"_s, RecurrenceFrequency::yearly, 999, u""_s},
        {u"every ٣ days"_s, RecurrenceFrequency::daily, 1, u""_s},  // no count from other scripts
        {u"call mom on every friday"_s, RecurrenceFrequency::weekly, 1, u"call mom"_s},
        {u"on every friday call mom"_s, RecurrenceFrequency::weekly, 1, u"call mom"_s},
        {u"stretch on every day at home"_s, RecurrenceFrequency::daily, 1, u"stretch at home"_s},
        {u"pay rent every month to"_s, RecurrenceFrequency::monthly, 1, u"pay rent"_s},
        {u"every month, pay rent"_s, RecurrenceFrequency::monthly, 1, u", pay rent"_s},
        {u"every 2 mondays"_s, std::nullopt, 0, u"every 2 mondays"_s},  // no plural weekday names in English
        {u"bins every 2nd monday"_s, RecurrenceFrequency::weekly, 2, u"bins"_s},
        {u"every third Friday bins"_s, RecurrenceFrequency::weekly, 3, u"bins"_s},
        {u"every 3rd day"_s, RecurrenceFrequency::daily, 3, u""_s},
        {u"every second month rent"_s, RecurrenceFrequency::monthly, 2, u"rent"_s},
        {u"everyday things"_s, std::nullopt, 0, u"everyday things"_s},
        {u"dinner @\"every week cafe\""_s, std::nullopt, 0, u"dinner @\"every week cafe\""_s},
        {u"dinner @\"Cafe\" every week"_s, RecurrenceFrequency::weekly, 1, u"dinner @\"Cafe\""_s},
        {u"yoga @gym every monday"_s, RecurrenceFrequency::weekly, 1, u"yoga @gym"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString text = c.text;
        const auto found = f.recurrence(text);
        EXPECT_EQ(found.has_value(), c.frequency.has_value());
        if (found) {
            EXPECT_EQ(found->frequency, *c.frequency);
            EXPECT_EQ(found->interval, c.interval);
        }
        EXPECT_EQ(text, c.rest);
    }
}

// An every-phrase is looked for from the blank before the first opening of
// one: in every language, with words in any case, after characters that
// fold to more than themselves and blanks of every width, the matches are
// the phrase pattern's over the whole line.
TEST(Cadence, EveryPhrasesAsThePatternFindsThem) {
    std::mt19937 random(3);
    const QStringList others = {
        u"x"_s,      u"milk"_s,          u"2"_s,       u"12"_s, u","_s, u"\u00df"_s, u"\ufb01"_s,
        u"\u212a"_s, u"\u00e9t\u00e9"_s, u"x\u00a0y"_s};
    const QStringList blanks = {u" "_s, u"  "_s, u"\t"_s, u"\u00a0"_s, u"\u3000"_s};
    for (const QString& code : ParserVocabulary::supportedLanguageCodes()) {
        SCOPED_TRACE(code.toStdString());
        const ParserVocabulary vocabulary = ParserVocabulary::forLocaleIdentifiers({code});
        for (const RecurrenceGrammar& grammar : vocabulary.recurrenceGrammars) {
            if (!grammar.everyPhraseRegex.value) continue;
            const platform::Regex inWords = *grammar.makeEveryPhraseRegex(true);
            QStringList words = grammar.everyWords.raw() + grammar.dayWords.raw() + grammar.weekWords.raw() +
                                grammar.weekdayNames.raw() + grammar.alternateWords.raw();
            for (int round = 0; round < 200; ++round) {
                QString text;
                const int pieces = 1 + static_cast<int>(random() % 8);
                for (int piece = 0; piece < pieces; ++piece) {
                    QString word = random() % 3 ? randomPick(random, words) : randomPick(random, others);
                    if (random() % 3 == 0) word = word.toUpper();
                    text += word + randomPick(random, blanks);
                }
                SCOPED_TRACE(text.toStdString());
                expectPatternsMatches(grammar, inWords, text);
            }
        }
    }
}

// A count glued to its unit ("háromnaponta") is read by hand, not by its
// pattern: in texts of counts, units and other words glued together or
// apart, the matches are the pattern's over the whole line.
TEST(Cadence, GluedCountsAsThePatternFindsThem) {
    std::mt19937 random(7);
    const ParserVocabulary vocabulary = ParserVocabulary::forLocaleIdentifiers({u"hu"_s});
    const auto glued = std::find_if(
        vocabulary.recurrenceGrammars.cbegin(), vocabulary.recurrenceGrammars.cend(),
        [](const RecurrenceGrammar& grammar) { return grammar.shape == RecurrenceGrammar::Shape::countGlued; });
    ASSERT_NE(glued, vocabulary.recurrenceGrammars.cend());
    const platform::Regex inWords = *glued->makeEveryPhraseRegex(true);
    const QStringList pieces = {u"két"_s,     u"három"_s,  u"2"_s,      u"x"_s,      u"naponta"_s, u"hetente"_s,
                                u"NAPONTA"_s, u"évente"_s, u"\u00df"_s, u"napont"_s, u"hét"_s};
    const QStringList joins = {u""_s, u" "_s, u"  "_s, u"\u00a0"_s, u","_s, u"\t"_s};
    for (int round = 0; round < 2000; ++round) {
        QString text;
        const int count = 1 + static_cast<int>(random() % 6);
        for (int piece = 0; piece < count; ++piece) text += randomPick(random, pieces) + randomPick(random, joins);
        SCOPED_TRACE(text.toStdString());
        expectPatternsMatches(*glued, inWords, text);
    }
}

// An every-word glued inside another word opens no phrase, and the phrase
// after it is found all the same: in every language, the matches are the
// phrase pattern's over the whole line.
TEST(Cadence, EveryPhrasesAfterAnEveryWordInsideAnother) {
    for (const QString& code : ParserVocabulary::supportedLanguageCodes()) {
        SCOPED_TRACE(code.toStdString());
        const ParserVocabulary vocabulary = ParserVocabulary::forLocaleIdentifiers({code});
        for (const RecurrenceGrammar& grammar : vocabulary.recurrenceGrammars) {
            if (!grammar.everyPhraseRegex.value || grammar.dayWords.raw().isEmpty()) continue;
            const platform::Regex inWords = *grammar.makeEveryPhraseRegex(true);
            const QString day = grammar.dayWords.raw().front();
            for (const QString& every : grammar.everyWords.raw()) {
                for (const QString& text : {u"x"_s + every + u" "_s + every + u" "_s + day,
                                            u"\u00df"_s + every + u" milk "_s + every.toUpper() + u"\u3000"_s + day,
                                            every + u"x "_s + every + u" "_s + day + u" "_s + every + u" "_s + day}) {
                    SCOPED_TRACE(text.toStdString());
                    expectPatternsMatches(grammar, inWords, text);
                }
            }
        }
    }
}

// The parser reads no cadence in a line that holds no word of one, nor in
// what is left of it once a date is taken out or its places are blanked:
// in every language, where the line holds none, the parts match neither an
// every-phrase nor an adverb.
TEST(Cadence, ALineWithoutACadenceWordGainsNoneFromItsParts) {
    std::mt19937 random(5);
    const QStringList others = {u"x"_s, u"milk"_s, u"12"_s, u"9:30"_s, u","_s, u"\u00df"_s, u"\u00a0"_s, u" "_s};
    for (const QString& code : ParserVocabulary::supportedLanguageCodes()) {
        SCOPED_TRACE(code.toStdString());
        const ParserVocabulary vocabulary = ParserVocabulary::forLocaleIdentifiers({code});
        QStringList words = vocabulary.cadenceAdverbs().raw();
        QStringList everyWords;
        QStringList units;
        for (const RecurrenceGrammar& grammar : vocabulary.recurrenceGrammars) {
            everyWords += grammar.everyWords.raw();
            units += grammar.dayWords.raw() + grammar.weekWords.raw();
        }
        words += everyWords + units;
        // Pieces of the phrases too ("tous", "les"), which parts may join.
        for (const QString& word : QStringList(words)) words += word.split(u' ', Qt::SkipEmptyParts);
        int without = 0;
        for (int round = 0; round < 1000; ++round) {
            QStringList pieces;
            qsizetype filler = -1;
            if (random() % 2 && !everyWords.isEmpty() && !units.isEmpty()) {
                // An every-phrase with something between its words, which
                // taking that out joins again: "tous 12 les jours".
                pieces = randomPick(random, everyWords).split(u' ', Qt::SkipEmptyParts) << randomPick(random, units);
                filler = 1 + static_cast<qsizetype>(random() % static_cast<unsigned>(pieces.size() - 1));
                pieces.insert(filler, randomPick(random, others));
            } else {
                const int count = 2 + static_cast<int>(random() % 5);
                for (int piece = 0; piece < count; ++piece)
                    pieces += random() % 3 ? randomPick(random, words) : randomPick(random, others);
            }
            const QString line = pieces.join(u' ');
            if (QuickAddParser::mayHoldCadence(line, vocabulary)) continue;
            ++without;
            // One piece taken out, as a date is, or blanked, as a place is.
            const qsizetype taken = filler >= 0 && random() % 2
                                        ? filler
                                        : static_cast<qsizetype>(random() % static_cast<unsigned>(pieces.size()));
            const bool takenOut = random() % 2;
            pieces[taken] = takenOut ? QString() : QString(pieces[taken].size(), u' ');
            const QString parts = takenOut ? collapseWhitespace(pieces.join(u' ')) : pieces.join(u' ');
            SCOPED_TRACE(parts.toStdString());
            for (const RecurrenceGrammar& grammar : vocabulary.recurrenceGrammars) {
                if (grammar.everyPhraseRegex.value) {
                    EXPECT_TRUE(grammar.everyPhraseRegex.value->matches(parts).empty());
                }
            }
            if (vocabulary.cadenceAdverbRegex.value) {
                EXPECT_FALSE(vocabulary.cadenceAdverbRegex.value->firstMatch(parts));
            }
        }
        EXPECT_GT(without, 0) << "some lines hold no word of a cadence";
    }
}

TEST(Cadence, WeekdayAnchorIsTheNextSuchDayFromToday) {
    const Fixture f;
    struct Case {
        int readOn;  // March 2026: the 2nd is a Monday
        int anchorDay;
    };
    for (const Case c : {Case{2, 2}, Case{3, 9}, Case{8, 9}}) {
        SCOPED_TRACE(c.readOn);
        QString text = u"gym every monday"_s;
        const auto found = f.recurrence(text, c.readOn);
        ASSERT_TRUE(found && found->weekdayAnchor);
        EXPECT_EQ(*found->weekdayAnchor, f.calendar.startOfDay(f.onDay(c.anchorDay)));
    }
    QString every = u"every week"_s;
    EXPECT_FALSE(f.recurrence(every)->weekdayAnchor.has_value());
}

TEST(Cadence, TrailingAdverbs) {
    const Fixture f;
    struct Case {
        QString text;
        std::optional<RecurrenceFrequency> frequency;
        QString rest;
    };
    const Case cases[] = {
        {u"review budget monthly"_s, RecurrenceFrequency::monthly, u"review budget"_s},
        {u"take pills daily  "_s, RecurrenceFrequency::daily, u"take pills"_s},
        {u"read the weekly"_s, std::nullopt, u"read the weekly"_s},
        {u"monthly review"_s, std::nullopt, u"monthly review"_s},
        {u"renew annually"_s, RecurrenceFrequency::yearly, u"renew"_s},
        {u"coffee @weekly"_s, std::nullopt, u"coffee @weekly"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString text = c.text;
        EXPECT_EQ(f.adverb(text), c.frequency);
        EXPECT_EQ(text, c.rest);
    }
}

TEST(Cadence, PrecedingMarker) {
    const Fixture f;
    const QString text = u"call at 5 on x"_s;
    EXPECT_EQ(QuickAddParser::includePrecedingMarker({8, 1}, text, f.vocabulary, {}), (platform::TextRange{5, 4}));
    EXPECT_EQ(QuickAddParser::includePrecedingMarker({8, 1}, text, f.vocabulary, {{6, 1}}), (platform::TextRange{8, 1}))
        << "a protected range stops the widening";
    EXPECT_EQ(QuickAddParser::includePrecedingMarker({5, 1}, text, f.vocabulary, {}), (platform::TextRange{5, 1}))
        << "call is no marker";
    EXPECT_EQ(QuickAddParser::includePrecedingMarker({0, 4}, text, f.vocabulary, {}), (platform::TextRange{0, 4}));
}
