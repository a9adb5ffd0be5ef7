// The texts a search keeps folded: the same answers as folding at each
// search, and none kept for texts nothing holds any more.

#include "store/FoldedTexts.h"

#include <gtest/gtest.h>
#include <QStringList>

#include <optional>
#include <vector>

using namespace tavlin::store;
using tavlin::platform::localizedStandardContains;
using tavlin::platform::StandardSearchTarget;
using namespace Qt::StringLiterals;

TEST(FoldedTexts, KeepsAFoldingOnlyWhileSomethingElseHoldsItsText) {
    FoldedTexts texts;
    // Read from elsewhere, as titles are: texts of their own, not literals.
    std::vector<QString> held;
    for (const char* text : {"Café order", "Straße", "plain words", "two\r\nlines", ""})
        held.push_back(QString::fromUtf8(text));
    for (const QString& text : held) texts.prepare(text);
    // Plain ASCII and empty texts need no folding.
    EXPECT_EQ(texts.size(), 3u);
    texts.sweep();
    EXPECT_EQ(texts.size(), 3u);

    // The titles changed: a new text found where a folded one was must not
    // answer with the old folding, and the old foldings go at the sweep.
    for (QString& text : held) text = u"Thé "_s + QString::number(qHash(text));
    const StandardSearchTarget cafe(u"cafe"_s);
    for (const QString& text : held) EXPECT_FALSE(texts.contains(text, cafe)) << text.toStdString();
    texts.sweep();
    EXPECT_EQ(texts.size(), held.size());
    held.clear();
    texts.sweep();
    EXPECT_EQ(texts.size(), 0u);
}

TEST(FoldedTexts, AnswersAsTheStandardContainment) {
    const QString texts[] = {u"Café"_s,     u"CAFE"_s,   u"Cafe\u0301"_s, u"Straße"_s,  u"İstanbul"_s,
                             u"Ελληνικά"_s, u"a\r\nb"_s, u"naïve"_s,      u"🎉 party"_s, u"Ångström"_s};
    const QString targets[] = {u"cafe"_s,  u"CAFÉ"_s, u"e\u0301"_s, u"strasse"_s, u"ß"_s, u"istanbul"_s, u"ı"_s,
                               u"ελλην"_s, u"\r\n"_s, u"a\r"_s,     u"NAIVE"_s,   u"🎉"_s, u"angst"_s,    u"x"_s};
    FoldedTexts folded;
    for (int pass = 0; pass < 2; ++pass)
        for (const QString& text : texts)
            for (const QString& target : targets)
                EXPECT_EQ(folded.contains(text, StandardSearchTarget(target)), localizedStandardContains(text, target))
                    << text.toStdString() << " / " << target.toStdString();
}

// A text of plain ASCII is searched where it stands: every piece of a text
// whose letters come again in both cases, in either case, and pieces it
// does not hold, found exactly where the folded search finds them.
TEST(FoldedTexts, FindsEveryPieceOfAPlainTextInEitherCase) {
    // Long enough to be read in blocks and a rest, with pieces across each seam.
    const QString text = QString::fromUtf8("aAbaAB-ab Milk mILK, a\nb mIlKy m");
    FoldedTexts folded;
    QStringList targets = {u"abc"_s, u"milkk"_s, u"-ab "_s, u"b-"_s, u"a\nb,"_s};
    for (qsizetype from = 0; from < text.size(); ++from)
        for (qsizetype length = 1; from + length <= text.size(); ++length) {
            const QString piece = text.mid(from, length);
            targets << piece << piece.toUpper() << piece.toLower() + u'x';
        }
    for (const QString& target : targets)
        EXPECT_EQ(folded.contains(text, StandardSearchTarget(target)), localizedStandardContains(text, target))
            << target.toStdString();
}

// A plain text is read many units at a time: one unit beyond ASCII or a
// "\r\n" makes it a text to fold wherever it stands, in a block or in the
// rest, before or after a match.
TEST(FoldedTexts, FoldsATextWhereverItsFirstUnitBeyondAsciiStands) {
    const QString plain = u"Buy MILK and milk tea, then call Mom"_s;
    const QString inserts[] = {u"é"_s, u"e\u0301"_s, u"\r\n"_s, u"\r"_s, u"ß"_s, u"İ"_s};
    const QString targets[] = {u"milk"_s, u"buy"_s, u"mom"_s, u"tea, then"_s, u"e"_s,        u"ss"_s,
                               u"\r\n"_s, u"k\r"_s, u"i"_s,   u"é"_s,         u"milk tea"_s, u"x"_s};
    FoldedTexts folded;
    for (const QString& insert : inserts)
        for (qsizetype at = 0; at <= plain.size(); ++at) {
            const QString text = plain.left(at) + insert + plain.mid(at);
            for (const QString& target : targets)
                EXPECT_EQ(folded.contains(text, StandardSearchTarget(target)), localizedStandardContains(text, target))
                    << text.toStdString() << " / " << target.toStdString();
        }
}
