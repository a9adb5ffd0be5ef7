#include "parsing/SmartQuickAddParser.h"
#include "parsing/TaskSplitter.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace tavlin::parsing;
using namespace Qt::StringLiterals;

TEST(TaskSplitter, Pieces) {
    struct Case {
        QString text;
        QStringList tasks;
    };
    const Case cases[] = {
        {u"buy milk\neggs"_s, {u"buy milk"_s, u"eggs"_s}},
        {u"- buy milk"_s, {u"buy milk"_s}},
        {u"1. milk\n12) eggs\n123. flour"_s, {u"milk"_s, u"eggs"_s, u"123. flour"_s}},
        {u"-milk\n• eggs"_s, {u"-milk"_s, u"eggs"_s}},
        {u"- [ ] milk\n[x] eggs\n[X] flour\n[] salt"_s, {u"milk"_s, u"eggs"_s, u"flour"_s, u"salt"_s}},
        {u"milk; eggs"_s, {u"milk"_s, u"eggs"_s}},
        {u"milk;"_s, {u"milk"_s}},
        {u"milk\neggs; flour"_s, {u"milk"_s, u"eggs; flour"_s}},
        {u"buy milk\n\n"_s, {u"buy milk\n\n"_s}},
        {u";;;"_s, {u";;;"_s}},
        {u"   "_s, {}},
        {u" \n\t\n"_s, {}},
        {u"a\r\nb\u2028c"_s, {u"a"_s, u"b"_s, u"c"_s}},
        {u"\t* ◦ nested"_s, {u"◦ nested"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TaskSplitter::splitPieces(c.text), c.tasks);
    }
}

// A marker with nothing after it is an empty checklist item, no task, in
// every form and wherever it stands; it takes no place among the ten.
TEST(TaskSplitter, AMarkerWithNothingAfterItIsNoTask) {
    const QStringList empties = {u"-"_s,   u"*"_s,     u"•"_s,     u"◦"_s,  u"[ ]"_s,   u"[]"_s,
                                 u"[x]"_s, u"- [ ]"_s, u"* [x]"_s, u"1)"_s, u"  -  "_s, u"\t[ ]\t"_s};
    for (const QString& empty : empties) {
        SCOPED_TRACE(empty.toStdString());
        EXPECT_EQ(TaskSplitter::splitPieces(empty), QStringList());
        EXPECT_EQ(TaskSplitter::splitPieces(empty + u"\nmilk"_s), QStringList{u"milk"_s});
        EXPECT_EQ(TaskSplitter::splitPieces(u"milk\n"_s + empty), QStringList{u"milk"_s});
        EXPECT_EQ(TaskSplitter::splitPieces(u"- milk\n"_s + empty + u"\n- eggs"_s),
                  (QStringList{u"milk"_s, u"eggs"_s}));
        EXPECT_EQ(TaskSplitter::splitPieces(u"milk; "_s + empty + u"; eggs"_s), (QStringList{u"milk"_s, u"eggs"_s}));
    }
    // A numbered list's number alone, and words that only begin like a marker.
    EXPECT_EQ(TaskSplitter::splitPieces(u"1. milk\n2.\n3. eggs"_s), (QStringList{u"milk"_s, u"eggs"_s}));
    EXPECT_EQ(TaskSplitter::splitPieces(u"-5 degrees\n[ ]milk"_s), (QStringList{u"-5 degrees"_s, u"[ ]milk"_s}));

    QStringList lines;
    for (int i = 1; i <= 10; ++i) lines << u"- [ ] task %1"_s.arg(i) << u"- [ ]"_s;
    const QString checklist = lines.join(u'\n');
    EXPECT_EQ(TaskSplitter::split(checklist).size(), 10);
    EXPECT_EQ(TaskSplitter::split(checklist).back(), u"task 10"_s);
    EXPECT_EQ(TaskSplitter::leftOver(checklist), QString());
}

// A number with a full stop opening a piece is a list's only where several
// pieces are numbered, and never before a month's name: it may be the day.
TEST(TaskSplitter, NumbersWithAFullStopAreListMarkersOnlyInANumberedList) {
    struct Case {
        QString text;
        QStringList tasks;
    };
    const Case cases[] = {
        {u"2. Mahnung bezahlen"_s, {u"2. Mahnung bezahlen"_s}},
        {u"3. Dezember Zahnarzt"_s, {u"3. Dezember Zahnarzt"_s}},
        {u"  3. prosince zubař v 8:00"_s, {u"3. prosince zubař v 8:00"_s}},
        {u"1) Brot"_s, {u"Brot"_s}},
        {u"Brot kaufen\n2. Mahnung bezahlen"_s, {u"Brot kaufen"_s, u"2. Mahnung bezahlen"_s}},
        {u"1. Brot\n2. Mahnung bezahlen"_s, {u"Brot"_s, u"Mahnung bezahlen"_s}},
        {u"1. Brot\n2) Milch"_s, {u"Brot"_s, u"Milch"_s}},
        {u"1. Brot; 2. Milch"_s, {u"Brot"_s, u"Milch"_s}},
        {u"1. Brot\n3. Dezember Zahnarzt\n4. joulukuuta hammaslääkäri"_s,
         {u"Brot"_s, u"3. Dezember Zahnarzt"_s, u"4. joulukuuta hammaslääkäri"_s}},
        {u"1. Brot\n2. Maiglöckchen gießen"_s, {u"Brot"_s, u"Maiglöckchen gießen"_s}},
        {u"1. chléb\n3. 12. zubař\n4. 2.5 kg mouky"_s, {u"chléb"_s, u"3. 12. zubař"_s, u"2.5 kg mouky"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TaskSplitter::splitPieces(c.text), c.tasks);
    }
}

TEST(TaskSplitter, SplitKeepsTheFirstTenAndTellsWhatIsLeft) {
    QStringList lines;
    for (int i = 1; i <= 12; ++i) lines.append(u"task %1"_s.arg(i));
    const QString text = lines.join(u'\n');
    EXPECT_EQ(TaskSplitter::splitPieces(text).size(), 12);
    EXPECT_EQ(TaskSplitter::split(text), lines.mid(0, 10));
    EXPECT_EQ(TaskSplitter::leftOver(text), u"task 11\ntask 12"_s);

    // As they were cut: at semicolons, joined by them again; numbers gone.
    EXPECT_EQ(TaskSplitter::leftOver(lines.join(u"; "_s)), u"task 11; task 12"_s);
    QStringList numbered;
    for (int i = 1; i <= 11; ++i) numbered.append(u"%1. task"_s.arg(i));
    EXPECT_EQ(TaskSplitter::leftOver(numbered.join(u'\n')), u"task"_s);
    EXPECT_EQ(TaskSplitter::leftOver(lines.mid(0, 10).join(u'\n')), QString());
}

TEST(TaskSplitter, WithoutAModelTheNoteSplitIsTheRuleSplit) {
    const auto tasks = SmartQuickAddParser::splitNote(u"call mom and dad"_s);
    ASSERT_TRUE(tasks.isDone());
    EXPECT_EQ(tasks.result(), QStringList{u"call mom and dad"_s});
}
