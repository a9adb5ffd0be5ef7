#include "parsing/TextHelpers.h"
#include "platform/core/Text.h"

#include "support/Printers.h"
#include "support/RandomText.h"

#include <gtest/gtest.h>

#include <random>

using namespace tavlin;
using namespace tavlin::parsing;
using namespace Qt::StringLiterals;

TEST(TextHelpers, TextFunctions) {
    EXPECT_EQ(collapseWhitespace(u"  buy\t\tmilk \nnow "_s), u"buy milk now"_s);
    struct Case {
        QString name;
        QString key;
    };
    const Case keys[] = {
        {u"Einkäufe"_s, u"einkaufe"_s},
        {u"EINKAUFE"_s, u"einkaufe"_s},
        {u"İş"_s, u"is"_s},
        {u"iş"_s, u"is"_s},
        {u"Work-Stuff"_s, u"work-stuff"_s},
        {u"Groceries 2024!"_s, u"groceries2024"_s},
        {u" ,.!? "_s, u""_s},
        {u"a_b c"_s, u"a_bc"_s},
        {u"📚 Books"_s, u"books"_s},
        {u"To\r\nDo"_s, u"todo"_s},
    };
    for (const Case& c : keys) EXPECT_EQ(normalizedKey(c.name), c.key) << c.name.toStdString();
    EXPECT_FALSE(compileRegex(u"(x"_s).has_value());
}

// The hand-written scans stand in for patterns on the hot path: they must
// read every character as the patterns do.
TEST(TextHelpers, CollapsingReadsWhiteSpaceAsPatternsDo) {
    const auto whitespaceRun = platform::Regex::compile(u"\\s+"_s);
    ASSERT_TRUE(whitespaceRun.has_value());
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const QString character = QString::fromUcs4(&c, 1);
        // At the ends, doubled, and alone between words.
        for (const QString& text :
             {character + u"a"_s + character + character + u" b"_s + character, u"a"_s + character + u"b c"_s}) {
            const QString expected =
                platform::trimmedWhitespaceAndNewlines(whitespaceRun->replacingMatches(text, u" "_s));
            if (collapseWhitespace(text) != expected) ADD_FAILURE() << "U+" << std::hex << unsigned(c);
        }
    }
}

TEST(TextHelpers, DigitsAreFoundAsPatternsFindThem) {
    const auto digit = platform::Regex::compile(u"\\d"_s);
    ASSERT_TRUE(digit.has_value());
    for (char32_t c = 0; c <= 0x1FFFF; ++c) {
        const QString text = u"x"_s + QString::fromUcs4(&c, 1);
        if (containsDecimalDigit(text) != digit->firstMatch(text).has_value())
            ADD_FAILURE() << "U+" << std::hex << unsigned(c);
    }
}

// Answers are kept by the text's data: a text changed where it lies is
// read again.
TEST(TextHelpers, DigitsOfATextChangedInPlace) {
    QString text = u"call mom"_s;
    text.detach();
    EXPECT_FALSE(containsDecimalDigit(text));
    text[0] = u'5';
    EXPECT_TRUE(containsDecimalDigit(text));
    text.replace(0, 1, u"c"_s);
    EXPECT_FALSE(containsDecimalDigit(text));
}

TEST(TextHelpers, AGuardedPatternFindsWhatTheWholeFinds) {
    const auto guarded = compileGuarded(u"(?:^|\\s)((?:at\\s+)?"_s, u"(\\d{1,2})(st|nd|rd|th)"_s, u")\\b"_s,
                                        platform::Regex::Option::CaseInsensitive);
    const auto whole =
        compileRegex(u"(?:^|\\s)((?:at\\s+)?(\\d{1,2})(st|nd|rd|th))\\b"_s, platform::Regex::Option::CaseInsensitive);
    ASSERT_TRUE(whole.has_value());
    for (const QString& text : {u"meet at 5TH and on the 21st"_s, u"no ordinal at all"_s, u"5thx 2nd"_s, u""_s}) {
        SCOPED_TRACE(text.toStdString());
        const auto ranges = [&](const std::vector<platform::RegexMatch>& matches) {
            std::vector<platform::TextRange> found;
            for (const platform::RegexMatch& match : matches) found.push_back(match.range(1));
            return found;
        };
        const platform::TextRange all{0, text.size()};
        EXPECT_EQ(ranges(guarded.matches(text, all)), ranges(whole->matches(text, all)));
        EXPECT_EQ(guarded.firstMatch(text, all).has_value(), whole->firstMatch(text, all).has_value());
    }
}

// Patterns led by a blank start their search at the blank before the first
// word or part that opens a match; they find what the whole pattern finds
// over the same stretch, also where folding makes the text before longer
// ("ß", "ﬁ") or a word stands inside another.
TEST(TextHelpers, AGuardedPatternLedByABlankFindsWhatTheWholeFinds) {
    constexpr auto kCaseInsensitive = platform::Regex::Option::CaseInsensitive;
    const WordSet markers(QStringList{u"in"_s, u"über"_s});
    const WordSet units(QStringList{u"min"_s, u"stunden"_s});
    const QString rest = u"\\s+(\\d{1,2})\\s+("_s + units.alternation() + u"))\\b"_s;
    const GuardedPattern byPart = compileGuarded(u"(?:^|\\s)("_s, u"("_s + markers.alternation() + u")"_s, rest,
                                                 kCaseInsensitive, {{markers, WordProbe::Standing::alone}});
    const GuardedPattern byWord{LazyRegex(u"(?:^|\\s)(("_s + markers.alternation() + u")"_s + rest, kCaseInsensitive),
                                LazyRegex(), probesOf({{markers, WordProbe::Standing::alone}}), true};
    const auto whole = compileRegex(u"(?:^|\\s)(("_s + markers.alternation() + u")"_s + rest, kCaseInsensitive);
    ASSERT_TRUE(whole.has_value());
    const auto ranges = [](const std::vector<platform::RegexMatch>& matches) {
        std::vector<platform::TextRange> found;
        for (const platform::RegexMatch& match : matches) found.insert(found.end(), {match.range(), match.range(1)});
        return found;
    };
    const QStringList texts = {
        u"call in 5 min and IN 10 stunden"_s,
        u"Straße ßß in 5 min"_s,
        u"ﬁﬁ ﬁ\u3000ÜBER 2 stunden"_s,
        u"win 5 min in 6 min"_s,
        u"in 5 min"_s,
        u"inn 5 min"_s,
        u"x in\tin 3 min"_s,
        u"nothing here"_s,
        u""_s,
    };
    for (const QString& text : texts) {
        for (const qsizetype from : {0, 1, 2, 5}) {
            SCOPED_TRACE(text.toStdString() + " from " + std::to_string(from));
            const platform::TextRange range = platform::TextRange::fromBounds(std::min(from, text.size()), text.size());
            for (const GuardedPattern* guarded : {&byPart, &byWord}) {
                EXPECT_EQ(ranges(guarded->matches(text, range)), ranges(whole->matches(text, range)));
                const auto first = guarded->firstMatch(text, range);
                const auto expected = whole->firstMatch(text, range);
                EXPECT_EQ(first ? first->range() : platform::TextRange::notFound(),
                          expected ? expected->range() : platform::TextRange::notFound());
                EXPECT_EQ(first ? first->range(1) : platform::TextRange::notFound(),
                          expected ? expected->range(1) : platform::TextRange::notFound());
            }
        }
    }
}

// A pattern led by "(?:^|\s)" and words that end the text, searched from
// the first blank from the end less the words' reach on, finds what it finds
// over the whole text, and so do the words read by hand where they can be:
// words in any case, after characters that fold to more than themselves
// ("ß", "ﬁ") and blanks of every width. A lone "ß" folds to two characters
// and leaves every reading to the pattern; a lone "i" leaves it those where
// one character stands as a word.
TEST(TextHelpers, ASearchFromTheWordsReachFindsWhatTheWholeFinds) {
    std::mt19937 random(5);
    const QStringList pieces = {u"x"_s,      u"ss"_s,        u"SS"_s,      u"fi"_s,      u"k"_s,     u"I"_s,
                                u"\u212a"_s, u"DAILY"_s,     u"Strasse"_s, u"TÄGLICH"_s, u"every"_s, u"\u0130"_s,
                                u"DAY"_s,    u"Every Day"_s, u" "_s,       u"\u3000"_s,  u"\t"_s,    u"\u00df"_s};
    struct Case {
        WordSet words;
        bool readByHandMostly;
    };
    const Case cases[] = {{{u"daily", u"ß", u"straße", u"täglich", u"ﬁx", u"K", u"every day"}, false},
                          {{u"daily", u"i", u"straße", u"täglich", u"ﬁx", u"every day"}, true}};
    for (const auto& [words, readByHandMostly] : cases) {
        SCOPED_TRACE(words.raw().join(u',').toStdString());
        const std::optional<qsizetype> reach = caseInsensitiveReach(words);
        ASSERT_TRUE(reach.has_value());
        const CaselessWords byHand(words);
        const platform::Regex ending = compileRegex(u"(?:^|\\s)("_s + words.alternation() + u")(?=\\s*$)"_s,
                                                    platform::Regex::Option::CaseInsensitive)
                                           .value();
        int readByHand = 0;
        for (int round = 0; round < 2000; ++round) {
            const QString text = randomText(random, pieces, 8);
            SCOPED_TRACE(text.toStdString());
            qsizetype end = text.size();
            while (end > 0 && text.at(end - 1).isSpace()) --end;
            const platform::TextRange from =
                platform::TextRange::fromBounds(blankAtOrAfter(text, end - *reach - 1), text.size());
            const auto whole = ending.matches(text);
            const auto part = ending.matches(text, from);
            ASSERT_EQ(part.size(), whole.size());
            for (size_t index = 0; index < whole.size(); ++index) EXPECT_EQ(part[index].range(), whole[index].range());
            const std::optional<std::optional<qsizetype>> start = byHand.startOfWordEndingAt(text, end);
            if (!start) continue;
            ++readByHand;
            ASSERT_EQ(start->has_value(), !whole.empty());
            if (*start) {
                EXPECT_EQ(**start, whole.front().range(1).location);
            }
        }
        EXPECT_EQ(readByHand > 1000, readByHandMostly) << readByHand;
    }
}
