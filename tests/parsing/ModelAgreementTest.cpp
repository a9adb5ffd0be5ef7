// Lines the rules leave without a date, each with an answer as a small model
// gives it (right, wrong by a field, or taking a number or a word of the line
// for a date), read through a model server on the loopback address over both
// of its APIs. The model's date counts only where its words agree with it;
// whatever is refused leaves the rules' reading whole.

#include "parsing/QuickAddParser.h"
#include "parsing/SmartQuickAddParser.h"
#include "platform/model/LocalLanguageModel.h"

#include "support/FakeModelServer.h"
#include "support/MainLoop.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace tavlin;
using namespace tavlin::parsing;
using namespace Qt::StringLiterals;
using platform::CalendarComponent;
using platform::DateComponents;
using API = FakeModelServer::API;

namespace {

// The day an answer names, worked out from today as the model sees it.
using Day = std::function<platform::Date(platform::Date today, const platform::Calendar&)>;

Day inDays(int days) {
    return [=](platform::Date today, const platform::Calendar& calendar) {
        return *calendar.dateByAdding(CalendarComponent::Day, days, today);
    };
}
Day inMonths(int months) {
    return [=](platform::Date today, const platform::Calendar& calendar) {
        return *calendar.dateByAdding(CalendarComponent::Month, months, today);
    };
}
Day inYears(int years) {
    return [=](platform::Date today, const platform::Calendar& calendar) {
        return *calendar.dateByAdding(CalendarComponent::Year, years, today);
    };
}
// The `nth` Friday after today.
Day friday(int nth) {
    return [=](platform::Date today, const platform::Calendar& calendar) {
        const int weekday = calendar.component(CalendarComponent::Weekday, today);  // 1 Sunday … 7 Saturday
        const int ahead = (6 - weekday + 7) % 7;
        return *calendar.dateByAdding(CalendarComponent::Day, (ahead == 0 ? 7 : ahead) + 7 * (nth - 1), today);
    };
}
// The first of `month` in the coming twelve months.
Day firstOf(int month) {
    return [=](platform::Date today, const platform::Calendar& calendar) {
        int year = calendar.component(CalendarComponent::Year, today);
        if (month <= calendar.component(CalendarComponent::Month, today)) ++year;
        return *calendar.date({.year = year, .month = month, .day = 1});
    };
}
Day on(int year, int month, int day) {
    return [=](platform::Date, const platform::Calendar& calendar) {
        return *calendar.date({.year = year, .month = month, .day = day});
    };
}

struct Row {
    QString line;
    QString dateText;
    Day day;
    QString time;   // the answer's dueTime
    QString title;  // once the date is taken; empty: the date is refused
};

const std::vector<Row>& rows() {
    static const std::vector<Row> table{
        // Honest readings of phrases the rules miss.
        {u"book flights the week after next"_s, u"the week after next"_s, inDays(14), {}, u"book flights"_s},
        {u"dentist two Fridays from now"_s, u"two Fridays from now"_s, friday(2), {}, u"dentist"_s},
        {u"renew passport a fortnight from now"_s, u"a fortnight from now"_s, inDays(14), {}, u"renew passport"_s},
        {u"visit Oslo in two years"_s, u"in two years"_s, inYears(2), {}, u"visit Oslo"_s},
        {u"Pass erneuern übernächste Woche"_s, u"übernächste Woche"_s, inDays(14), {}, u"Pass erneuern"_s},
        {u"Zahnarzt in zwei Jahren"_s, u"in zwei Jahren"_s, inYears(2), {}, u"Zahnarzt"_s},
        {u"dentiste dans une quinzaine"_s, u"dans une quinzaine"_s, inDays(14), {}, u"dentiste"_s},
        {u"visiter Lyon dans deux ans"_s, u"dans deux ans"_s, inYears(2), {}, u"visiter Lyon"_s},
        {u"dentista dentro de una quincena"_s, u"dentro de una quincena"_s, inDays(14), {}, u"dentista"_s},
        {u"visitar Sevilla dentro de dos años"_s, u"dentro de dos años"_s, inYears(2), {}, u"visitar Sevilla"_s},
        {u"dentysta za dwa lata"_s, u"za dwa lata"_s, inYears(2), {}, u"dentysta"_s},
        {u"dentista tra due anni"_s, u"tra due anni"_s, inYears(2), {}, u"dentista"_s},
        {u"tandarts over twee jaar"_s, u"over twee jaar"_s, inYears(2), {}, u"tandarts"_s},
        // A number, a year or a word of the line taken for a date.
        {u"print 100 flyers"_s, u"100"_s, on(2027, 5, 5), u"09:00"_s, {}},
        {u"take 2 pills"_s, u"2"_s, inDays(2), {}, {}},
        {u"fix bug 404"_s, u"404"_s, on(2028, 4, 4), {}, {}},
        {u"order 2027 calendars"_s, u"2027"_s, on(2027, 1, 1), {}, {}},
        {u"May I borrow it"_s, u"May"_s, on(2028, 6, 30), u"04:00"_s, {}},
        {u"May I borrow it"_s, u"May"_s, firstOf(5), {}, {}},
        {u"march with the band"_s, u"march"_s, firstOf(3), {}, {}},
        // A count of months or years, or a cadence as an adjective: a quantity, no span.
        {u"buy 6 months of cat food"_s, u"6 months"_s, inMonths(6), {}, {}},
        {u"renew 1 year subscription"_s, u"1 year"_s, inYears(1), {}, {}},
        {u"write the weekly report"_s, u"weekly"_s, inDays(7), {}, {}},
        {u"pagar 2 meses de gimnasio"_s, u"2 meses"_s, inMonths(2), {}, {}},
        {u"6 Monate Katzenfutter bestellen"_s, u"6 Monate"_s, inMonths(6), {}, {}},
        {u"den wöchentlichen Bericht schreiben"_s, u"wöchentlichen"_s, inDays(7), {}, {}},
        {u"acheter 6 mois de croquettes"_s, u"6 mois"_s, inMonths(6), {}, {}},
        {u"écrire le rapport mensuel"_s, u"mensuel"_s, inMonths(1), {}, {}},
        {u"comprare 6 mesi di crocchette"_s, u"6 mesi"_s, inMonths(6), {}, {}},
        {u"6 maanden kattenvoer kopen"_s, u"6 maanden"_s, inMonths(6), {}, {}},
        {u"köp 6 månader kattmat"_s, u"6 månader"_s, inMonths(6), {}, {}},
        {u"koupit krmivo na 6 měsíců"_s, u"6 měsíců"_s, inMonths(6), {}, {}},
        {u"renovar 1 ano de assinatura"_s, u"1 ano"_s, inYears(1), {}, {}},
        // Right words, wrong by a field.
        {u"renew passport a fortnight from now"_s,
         u"a fortnight from now"_s,
         inDays(14),
         u"09:00"_s,
         {}},                                                                                   // no time named
        {u"book flights the week after next"_s, u"the week after next"_s, inYears(3), {}, {}},  // out of reach
        {u"visit Oslo in two years"_s, u"in 2 years"_s, inYears(2), {}, {}},                    // not in the line
        {u"dentist two Fridays from now"_s, u"two Fridays from now"_s, inDays(-2), {}, {}},     // gone
        {u"visiter Lyon dans deux ans"_s, u"dans deux ans"_s, inYears(20), {}, {}},
        {u"Pass erneuern übernächste Woche"_s, u"übernächste Woche"_s, inDays(200), {}, {}},
    };
    return table;
}

DateComponents ymd(const platform::Calendar& calendar, platform::Date date) {
    return calendar.dateComponents(
        platform::CalendarComponents(CalendarComponent::Year) | CalendarComponent::Month | CalendarComponent::Day,
        date);
}

nlohmann::json answerFor(const Row& row, platform::Date today, const platform::Calendar& calendar) {
    const DateComponents day = ymd(calendar, row.day(today, calendar));
    const QString dueDate = QString::asprintf("%04d-%02d-%02d", *day.year, *day.month, *day.day);
    return {{"dateText", row.dateText.toStdString()},
            {"dueDate", dueDate.toStdString()},
            {"dueTime", row.time.toStdString()},
            {"locationText", ""},
            {"location", ""},
            {"listText", ""},
            {"list", ""}};
}

class ModelAgreementTest : public ::testing::TestWithParam<API> {
protected:
    FakeModelServer server{GetParam()};
    platform::LocalLanguageModel model{{server.baseURL(), u"tiny"_s, {}}};
    platform::ScopedLanguageModel useModel{model};
    const ParserVocabulary vocabulary = ParserVocabulary::forLocaleIdentifiers(
        {u"en"_s, u"de"_s, u"fr"_s, u"es"_s, u"pl"_s, u"it"_s, u"nl"_s, u"pt"_s, u"sv"_s, u"cs"_s});
};

}  // namespace

TEST_P(ModelAgreementTest, TheModelsDateCountsOnlyWhereItsWordsAgree) {
    ASSERT_TRUE(runMainLoopUntil([&] { return model.isAvailable(); }, std::chrono::seconds(30)));
    const platform::Calendar calendar = platform::Calendar::current();
    for (const Row& row : rows()) {
        SCOPED_TRACE((row.line + u" ← "_s + row.dateText + u" "_s + row.time).toStdString());
        // The reading takes its own today: asked again should midnight pass.
        std::optional<ParsedQuickAdd> reading;
        platform::Date today;
        ParsedQuickAdd rules;
        for (int attempt = 0; attempt < 2 && !reading; ++attempt) {
            today = calendar.startOfDay(platform::Date::now());
            rules = QuickAddParser::parse(
                row.line, {.referenceDate = platform::Date::now(), .calendar = calendar, .vocabulary = vocabulary});
            server.answer(answerFor(row, today, calendar));
            const auto asked = SmartQuickAddParser::parse(row.line, {}, vocabulary);
            const std::optional<std::optional<ParsedQuickAdd>> done = finishTask(asked, std::chrono::seconds(30));
            ASSERT_TRUE(done.has_value()) << "no reading";
            if (calendar.startOfDay(platform::Date::now()) == today) reading = *done;
        }
        ASSERT_TRUE(reading.has_value());
        EXPECT_EQ(server.chats.back().problem, u""_s);
        EXPECT_EQ(server.chats.back().user, row.line);

        EXPECT_EQ(rules.dueDateComponents, std::nullopt) << "the rules should miss the line";
        if (row.title.isEmpty()) {
            EXPECT_EQ(reading->title, rules.title);
            EXPECT_EQ(reading->dueDateComponents, rules.dueDateComponents);
            EXPECT_EQ(reading->hasTime, rules.hasTime);
        } else {
            const DateComponents day = ymd(calendar, row.day(today, calendar));
            EXPECT_EQ(reading->dueDateComponents, day);
            EXPECT_FALSE(reading->hasTime);
            EXPECT_EQ(reading->title, row.title);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothAPIs, ModelAgreementTest, ::testing::Values(API::ollama, API::openAICompatible),
                         [](const auto& info) { return info.param == API::ollama ? "Ollama" : "OpenAICompatible"; });
