#include "parsing/QuickAddParser.h"
#include "platform/core/Calendar.h"
#include "platform/core/TimeZone.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <set>

using namespace tavlin;
using namespace tavlin::parsing;
using namespace Qt::StringLiterals;
using platform::DateComponents;

// Lines made from tables (phrases × numbers × places in the line, in each
// language, beside titles that hold numbers of their own), read on
// Wednesday 4 March 2026 at 10:00 in Berlin as the native lines are: a
// reading must hold for every word, number and position, not only for the
// lines someone wrote.
namespace {

platform::Calendar berlin() {
    platform::Calendar calendar =
        platform::Calendar::gregorian(*platform::TimeZone::fromIdentifier(u"Europe/Berlin"_s));
    calendar.setFirstWeekday(2);
    calendar.setMinimumDaysInFirstWeek(4);
    return calendar;
}

const platform::Date& reference() {
    static const platform::Date date = *berlin().date({.year = 2026, .month = 3, .day = 4, .hour = 10});
    return date;
}

DateComponents minutesAhead(int minutes) {
    const platform::Calendar calendar = berlin();
    const platform::Date date = reference().addingTimeInterval(minutes * 60.0);
    return {.year = calendar.component(platform::CalendarComponent::Year, date),
            .month = calendar.component(platform::CalendarComponent::Month, date),
            .day = calendar.component(platform::CalendarComponent::Day, date),
            .hour = calendar.component(platform::CalendarComponent::Hour, date),
            .minute = calendar.component(platform::CalendarComponent::Minute, date)};
}

// A title in two halves, with a number of its own, and the phrase placed
// first, between the halves and last.
struct Title {
    QString first;
    QString second;
};

struct Line {
    QString text;
    QString title;
};

std::vector<Line> placed(const QString& phrase, const Title& title) {
    const QString whole = title.first + u' ' + title.second;
    return {{phrase + u' ' + whole, whole},
            {title.first + u' ' + phrase + u' ' + title.second, whole},
            {whole + u' ' + phrase, whole}};
}

class Reader {
public:
    explicit Reader(const QString& code) : code_(code), vocabulary_(ParserVocabulary::forLocaleIdentifiers({code})) {}

    // The first line of each group that fails is shown, and how many failed.
    void expect(const QString& group, const Line& line, const std::optional<DateComponents>& due) {
        const ParsedQuickAdd parsed = QuickAddParser::parse(line.text, {.referenceDate = reference(),
                                                                        .calendar = calendar_,
                                                                        .vocabulary = vocabulary_,
                                                                        .uses24HourClock = code_ != u"en"_s});
        ++lines_;
        if (parsed.dueDateComponents == due && parsed.hasTime == (due && due->hour.has_value()) &&
            parsed.title == line.title)
            return;
        ++failures_;
        if (failedGroups_.insert(group).second)
            ADD_FAILURE() << "[" << group.toStdString() << "] " << code_.toStdString() << ": \""
                          << line.text.toStdString() << "\"\n  gives \"" << parsed.title.toStdString() << "\" "
                          << testing::PrintToString(parsed.dueDateComponents) << "\n  wants \""
                          << line.title.toStdString() << "\" " << testing::PrintToString(due);
    }

    ~Reader() { EXPECT_EQ(failures_, 0) << code_.toStdString() << ": of " << lines_ << " lines"; }

private:
    QString code_;
    ParserVocabulary vocabulary_;
    platform::Calendar calendar_ = berlin();
    int lines_ = 0;
    int failures_ = 0;
    std::set<QString> failedGroups_;
};

// A phrase with "{n}" where its count goes.
struct Span {
    QString phrase;
    int minutesPerCount;
};

// A phrase that says its span in full.
struct FixedSpan {
    QString phrase;
    int minutes;
};

struct SpanLanguage {
    QString code;
    std::vector<Span> counted;
    std::vector<FixedSpan> fixed;
    Title title;
};

QString withCount(QString phrase, int count) { return phrase.replace(u"{n}"_s, QString::number(count)); }

}  // namespace

// Spans from now in the languages whose vocabularies have no duration
// words, the detector's alone: every count from 1 to 59, minutes and hours,
// the half and the quarter of an hour, first, in the middle and last.
TEST(GeneratedLines, SpansFromNowWhereTheVocabularyHasNoDurationWords) {
    const SpanLanguage languages[] = {
        {u"tr"_s,
         {{u"{n} dakika sonra"_s, 1}, {u"{n} dk sonra"_s, 1}, {u"{n} saat sonra"_s, 60}, {u"{n} dakika içinde"_s, 1}},
         {{u"yarım saat sonra"_s, 30}, {u"çeyrek saat sonra"_s, 15}, {u"bir saat sonra"_s, 60}},
         {u"Ayşe'ye 3 kitap"_s, u"götür"_s}},
        {u"fi"_s,
         {{u"{n} minuutin päästä"_s, 1},
          {u"{n} tunnin päästä"_s, 60},
          {u"{n} minuutin kuluttua"_s, 1},
          {u"{n} tunnin kuluttua"_s, 60}},
         {{u"puolen tunnin päästä"_s, 30}, {u"vartin päästä"_s, 15}, {u"tunnin päästä"_s, 60}},
         {u"osta 3 pullaa"_s, u"Villelle"_s}},
        {u"hu"_s,
         {{u"{n} perc múlva"_s, 1}, {u"{n} óra múlva"_s, 60}},
         {{u"fél óra múlva"_s, 30}, {u"negyed óra múlva"_s, 15}, {u"egy óra múlva"_s, 60}},
         {u"vegyél 3 kiflit"_s, u"Péternek"_s}},
        {u"sw"_s,
         {{u"baada ya dakika {n}"_s, 1}, {u"baada ya saa {n}"_s, 60}},
         {{u"baada ya nusu saa"_s, 30}, {u"baada ya robo saa"_s, 15}, {u"baada ya saa moja"_s, 60}},
         {u"nunua mikate 3"_s, u"kwa Juma"_s}},
    };
    for (const SpanLanguage& language : languages) {
        Reader reader(language.code);
        for (const Span& span : language.counted)
            for (int count = 1; count <= 59; ++count)
                for (const Line& line : placed(withCount(span.phrase, count), language.title))
                    reader.expect(span.phrase, line, minutesAhead(count * span.minutesPerCount));
        for (const FixedSpan& span : language.fixed)
            for (const Line& line : placed(span.phrase, language.title))
                reader.expect(span.phrase, line, minutesAhead(span.minutes));
    }
}
