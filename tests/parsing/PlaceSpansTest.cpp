#include "parsing/PlaceSpans.h"

#include "platform/core/Regex.h"
#include "support/Printers.h"
#include "support/RandomText.h"

#include <gtest/gtest.h>

#include <random>

using namespace tavlin::parsing;
using namespace tavlin::platform;
using namespace Qt::StringLiterals;

namespace {

const ParserVocabulary& english() {
    static const ParserVocabulary vocabulary = ParserVocabulary::forLocaleIdentifiers({u"en"_s});
    return vocabulary;
}

TEST(QuotedPlaceRangesTest, CoversMarkerAtAndName) {
    struct Case {
        QString text;
        std::vector<TextRange> expected;
    };
    const Case cases[] = {
        {u"meet at @“Blue Cafe” tomorrow"_s, {{4, 16}}},
        {u"meet @\"Blue Cafe\""_s, {{4, 13}}},
        {u"„@Blue Cafe“ at noon"_s, {{0, 12}}},
        {u"„@Blue Cafe“"_s, {{0, 12}}},
        {u"@„Blue Cafe“"_s, {{0, 12}}},
        {u"near @“A” and at @\"B\""_s, {{0, 9}, {13, 8}}},
        {u"at @“  ” noon"_s, {}},
        {u"at @“” noon"_s, {}},
        {u"meet @\"\" or @“  ”"_s, {}},
        {u"me@“home”"_s, {}},
        {u"me@\"home\""_s, {}},
        {u"@home"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(QuickAddParser::quotedPlaceRanges(c.text, english()), c.expected);
    }
}

TEST(UnquotedPlacePatternTest, RunsToTheEndOfTheLine) {
    const Regex regex =
        Regex::compile(QuickAddParser::unquotedPlacePattern(english()), Regex::Option::CaseInsensitive).value();
    const QString line = u"yoga at @gym every monday"_s;
    const std::optional<RegexMatch> match = regex.firstMatch(line);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->range(), (TextRange{4, 21}));
    EXPECT_EQ(match->captured(line, 1).toStdString(), "gym every monday");
    for (const QString& text : {u"me@home"_s, u"@“Blue Cafe”"_s, u"@ gym"_s})
        EXPECT_FALSE(regex.firstMatch(text)) << text.toStdString();
}

// Places are looked for by hand where the markers can be read so, else
// from a little before the first "@": for every language's markers,
// in any case, after characters that fold to more than themselves and
// blanks of every width, the unquoted place is the pattern's first match
// over the whole line, and the quoted places its matches.
TEST(UnquotedPlacePatternTest, TheMatchesOverTheWholeLine) {
    std::mt19937 random(11);
    const QStringList fillers = {u"x"_s,      u"gym"_s,    u"@"_s,      u"“"_s,      u"\""_s,     u"-"_s,
                                 u"9"_s,      u"\u00df"_s, u"\ufb01"_s, u"\u0130"_s, u"\u212a"_s, u"\u00e9t\u00e9"_s,
                                 u"@“gym”"_s, u"„@A b“"_s, u"”"_s};
    const QStringList blanks = {u" "_s, u"  "_s, u"\t"_s, u"\u00a0"_s, u"\u3000"_s, u"\n"_s};
    for (const QString& code : ParserVocabulary::supportedLanguageCodes()) {
        SCOPED_TRACE(code.toStdString());
        const ParserVocabulary vocabulary = ParserVocabulary::forLocaleIdentifiers({code});
        const Regex regex =
            Regex::compile(QuickAddParser::unquotedPlacePattern(vocabulary), Regex::Option::CaseInsensitive).value();
        const Regex quoted =
            Regex::compile(QuickAddParser::quotedPlacePattern(vocabulary), Regex::Option::CaseInsensitive).value();
        for (int round = 0; round < 300; ++round) {
            QString text;
            const int pieces = 1 + static_cast<int>(random() % 9);
            for (int piece = 0; piece < pieces; ++piece) {
                QString word =
                    random() % 2 ? randomPick(random, vocabulary.locationMarkers.raw()) : randomPick(random, fillers);
                if (random() % 2) word = word.toUpper();
                text += word;
                if (random() % 3) text += randomPick(random, blanks);
                if (random() % 4 == 0) text += u"@"_s;
            }
            SCOPED_TRACE(text.toStdString());
            const std::vector<RegexMatch> expectedQuoted = quoted.matches(text);
            const std::vector<RegexMatch> foundQuoted = QuickAddParser::quotedPlaceMatches(text, vocabulary);
            ASSERT_EQ(foundQuoted.size(), expectedQuoted.size());
            for (size_t index = 0; index < foundQuoted.size(); ++index)
                for (const int group : {0, 1, 2})
                    EXPECT_EQ(foundQuoted[index].range(group), expectedQuoted[index].range(group)) << group;
            const std::optional<RegexMatch> expected = regex.firstMatch(text);
            const std::optional<RegexMatch> found = QuickAddParser::unquotedPlaceMatch(text, vocabulary);
            ASSERT_EQ(found.has_value(), expected.has_value());
            if (!found) continue;
            EXPECT_EQ(found->range(), expected->range());
            EXPECT_EQ(found->range(1), expected->range(1));
        }
    }
}

TEST(CadenceStartInPlaceTailTest, EndsTheNameAtALastCadence) {
    struct Case {
        QString text;
        qsizetype tailStart;
        std::optional<qsizetype> expected;
    };
    const Case cases[] = {
        {u"yoga @gym every monday"_s, 4, 9},
        {u"yoga @gym every monday at"_s, 4, 9},
        {u"yoga @gym every monday at noon"_s, 4, std::nullopt},
        {u"yoga @gym every monday please"_s, 4, std::nullopt},
        {u"every day yoga @gym every monday"_s, 14, 19},
        // Only the last phrase counts, and it must lie inside the tail.
        {u"yoga @gym every monday, every day"_s, 4, 23},
        {u"every monday yoga @gym"_s, 17, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const std::optional<TextRange> found =
            QuickAddParser::cadenceStartInPlaceTail(c.text, c.tailStart, c.text.size() - c.tailStart, english());
        EXPECT_EQ(found ? std::optional(found->location) : std::nullopt, c.expected);
    }
    // The last phrase reaches past the tail: no other phrase is tried.
    EXPECT_FALSE(QuickAddParser::cadenceStartInPlaceTail(u"yoga @gym every monday, every day"_s, 4, 19, english()));
}

TEST(CadenceStartInPlaceTailTest, BuildsAMissingPatternOnTheSpot) {
    // The bare table has no compiled every-phrase pattern.
    const std::optional<TextRange> found =
        QuickAddParser::cadenceStartInPlaceTail(u"yoga @gym every day"_s, 4, 15, ParserVocabulary::english());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->location, 9);
}

}  // namespace
