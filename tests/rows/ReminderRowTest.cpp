#include "rows/ReminderRow.h"

#include "platform/core/Locale.h"
#include "platform/core/TimeZone.h"
#include "rows/Contrast.h"
#include "rows/Look.h"

#include "support/ImageContrast.h"
#include "support/Printers.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

using namespace Qt::StringLiterals;
using namespace tavlin::rows;
using tavlin::platform::Calendar;
using tavlin::platform::Date;
using tavlin::platform::DateComponents;
using tavlin::platform::Reminder;
using tavlin::testing::mostContrast;

namespace {

// Wednesday 4 March 2026, 10:00 in Amsterdam, days and formats of en_GB.
const Date now = Date::fromSecondsSince1970(1772614800);
const Calendar& calendar() {
    static const Calendar amsterdam =
        Calendar::gregorian(tavlin::platform::TimeZone::fromIdentifier(u"Europe/Amsterdam"_s).value(),
                            tavlin::platform::Locale(u"en_GB"_s));
    return amsterdam;
}

DateComponents march(int day, std::optional<int> hour = std::nullopt, std::optional<int> minute = std::nullopt) {
    return {.year = 2026, .month = 3, .day = day, .hour = hour, .minute = minute};
}

ReminderRowContext context() {
    return {.now = now, .calendar = &calendar(), .listTitle = [](const QString& id) -> std::optional<QString> {
                if (id == u"L1"_s) return u"Errands"_s;
                return std::nullopt;
            }};
}

TEST(ReminderRow, PriorityMarks) {
    const std::vector<std::pair<int, QString>> table{{0, {}},     {1, u"!!!"_s}, {4, u"!!!"_s}, {5, u"!!"_s},
                                                     {6, u"!"_s}, {9, u"!"_s},   {10, {}},      {-1, {}}};
    for (const auto& [priority, mark] : table) EXPECT_EQ(priorityMark(priority), mark) << priority;
}

TEST(ReminderRow, DueLabels) {
    const std::vector<std::pair<std::optional<DateComponents>, std::optional<QString>>> table{
        {std::nullopt, std::nullopt},
        {march(4), u"Today"_s},
        {march(4, 17, 30), u"17:30"_s},
        {march(4, 17), u"17:00"_s},  // an hour alone is a time
        {march(5), u"Tomorrow"_s},
        {march(5, 9, 5), u"Tomorrow 09:05"_s},
        {march(3), u"Yesterday"_s},
        {march(3, 8, 0), u"Yesterday 08:00"_s},
        {march(9), u"Mon, 9 Mar"_s},
        {DateComponents{.year = 2027, .month = 1, .day = 15, .hour = 7, .minute = 45}, u"Fri, 15 Jan 07:45"_s},
        // More than a year away, either way, the year is shown: a 2028 date
        // must not read as this year's.
        {DateComponents{.year = 2027, .month = 3, .day = 4}, u"Thu, 4 Mar"_s},
        {DateComponents{.year = 2028, .month = 6, .day = 30, .hour = 4, .minute = 0}, u"Fri, 30 Jun 2028 04:00"_s},
        {DateComponents{.year = 2024, .month = 11, .day = 1}, u"Fri, 1 Nov 2024"_s},
    };
    for (const auto& [components, label] : table)
        EXPECT_EQ(dueLabel(components, now, calendar()), label)
            << (components ? components->description().toStdString() : "none");
}

TEST(ReminderRow, TheDueTextFollowsTheLocale) {
    const Calendar american = Calendar::gregorian(calendar().timeZone(), tavlin::platform::Locale(u"en_US"_s));
    EXPECT_EQ(dueLabel(march(9, 17, 0), now, american), u"Mon, Mar 9 5:00\u202FPM"_s);
}

TEST(ReminderRow, TheRepeatTextIsThatOfTheFirstDailyToYearlyRule) {
    using Frequency = tavlin::platform::RecurrenceRule::Frequency;
    Reminder reminder;
    EXPECT_EQ(repeatsText(reminder), std::nullopt);
    reminder.recurrenceRules = {{.frequency = Frequency::weekly, .interval = 2}, {.frequency = Frequency::daily}};
    EXPECT_EQ(repeatsText(reminder), u"Repeats every 2 weeks"_s);
    reminder.recurrenceRules = {{.frequency = Frequency::yearly}};
    EXPECT_EQ(repeatsText(reminder), u"Repeats yearly"_s);
    reminder.recurrenceRules = {{.frequency = Frequency::hourly}, {.frequency = Frequency::daily}};
    EXPECT_EQ(repeatsText(reminder), std::nullopt);
}

TEST(ReminderRow, SummarySeparatorsNeverFlankTheOverduePill) {
    using Kind = SummaryElement::Kind;
    const auto kinds = [](const std::vector<SummaryElement>& elements) {
        std::vector<Kind> result;
        for (const SummaryElement& element : elements) result.push_back(element.kind);
        return result;
    };
    const std::optional<QString> place = u"Office"_s, due = u"Today"_s, repeat = u"Repeats daily"_s, list = u"Work"_s,
                                 none;
    const std::vector<std::tuple<std::optional<QString>, std::optional<QString>, std::optional<QString>,
                                 std::optional<QString>, bool, std::vector<Kind>>>
        table{
            {none, none, none, none, false, {}},
            {place,
             due,
             repeat,
             list,
             false,
             {Kind::place, Kind::separator, Kind::due, Kind::separator, Kind::repeat, Kind::separator, Kind::list}},
            {place, due, none, list, true, {Kind::place, Kind::overduePill, Kind::list}},
            {none, due, repeat, none, true, {Kind::overduePill, Kind::repeat}},
            {place, none, none, list, false, {Kind::place, Kind::separator, Kind::list}},
            {none, none, repeat, list, false, {Kind::repeat, Kind::separator, Kind::list}},
            {place, none, none, none, false, {Kind::place}},
        };
    for (const auto& [p, d, r, l, overdue, expected] : table)
        EXPECT_EQ(kinds(summaryElements(p, d, r, l, overdue)), expected);
    EXPECT_EQ(summaryElements(none, none, none, list, false).front().text, u"Work"_s);
}

// A reminder put off says until when, after its due time; a snooze that
// went off, or that another client dismissed, says nothing.
TEST(ReminderRow, ASnoozedReminderSaysUntilWhen) {
    const auto snoozedAt = [](double hoursFromNow, bool dismissed) {
        tavlin::platform::Alarm alarm =
            tavlin::platform::Alarm::at(now.addingTimeInterval(hoursFromNow * 3600 + 33 * 60));
        alarm.snooze = true;
        if (dismissed) alarm.acknowledged = alarm.absoluteDate;
        return alarm;
    };
    struct Case {
        const char* name;
        double hoursFromNow;
        bool dismissed;
        std::optional<QString> shown;
    };
    const Case cases[] = {
        {"today", 1, false, u"snoozed until 11:33"_s},
        {"past midnight", 14, false, u"snoozed until Tomorrow 00:33"_s},
        {"gone off", -1, false, std::nullopt},
        {"dismissed", 1, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reminder reminder{.identifier = u"a"_s,
                                .title = u"Call the bank"_s,
                                .dueDateComponents = march(4, 9, 30),
                                .alarms = {snoozedAt(c.hoursFromNow, c.dismissed)}};
        const ReminderRowPresentation row = reminderRowPresentation(reminder, false, context());
        std::vector<SummaryElement> expected{{SummaryElement::Kind::overduePill, u"09:30"_s}};
        if (c.shown) expected.push_back({SummaryElement::Kind::snoozed, *c.shown});
        EXPECT_EQ(row.summary, expected);
    }
    const Reminder undated{.identifier = u"b"_s, .title = u"Stretch"_s, .alarms = {snoozedAt(1, false)}};
    EXPECT_TRUE(reminderRowText(undated, context()).hasSummary) << "its height has room for the line";
}

TEST(ReminderRow, WhatTheRowShows) {
    Reminder reminder{.identifier = u"a"_s,
                      .title = u"Send the invoice"_s,
                      .notes = u" \n  call first \n\n"_s,
                      .listIdentifier = u"L1"_s,
                      .dueDateComponents = march(3, 9, 0),
                      .priority = 5};
    reminder.alarms = {tavlin::platform::Alarm::on({.title = u"Office"_s}, tavlin::platform::AlarmProximity::enter)};
    const ReminderRowPresentation open = reminderRowPresentation(reminder, false, context());
    EXPECT_EQ(open.text.priorityMark, u"!!"_s);
    EXPECT_EQ(open.text.notes, u"call first"_s);
    EXPECT_TRUE(open.overdue);
    EXPECT_EQ(open.summary, (std::vector<SummaryElement>{{SummaryElement::Kind::place, u"Office"_s},
                                                         {SummaryElement::Kind::overduePill, u"Yesterday 09:00"_s},
                                                         {SummaryElement::Kind::list, u"Errands"_s}}));
    // Done, it is never overdue.
    const ReminderRowPresentation done = reminderRowPresentation(reminder, true, context());
    EXPECT_FALSE(done.overdue);
    EXPECT_EQ(done.summary.size(), 5u);

    // Blank notes, no list known, nothing else: no notes and no summary.
    const Reminder bare{.identifier = u"b"_s, .notes = u"  \n "_s, .listIdentifier = u"gone"_s};
    const ReminderRowPresentation empty = reminderRowPresentation(bare, false, context());
    EXPECT_EQ(empty.text, (ReminderRowText{}));
    EXPECT_TRUE(empty.summary.empty());
}

TEST(ReminderRow, TheCheckboxSaysWhatItDoes) {
    EXPECT_EQ(checkboxAccessibleName(false, false), u"Complete reminder"_s);
    EXPECT_EQ(checkboxAccessibleName(false, true), u"Completing"_s);
    EXPECT_EQ(checkboxAccessibleName(true, true), u"Mark as not done"_s);
}

TEST(ReminderRow, HeightsFollowTheTextAndTheClicksFallOnTheCheckboxOrTheText) {
    const ReminderRowPainter painter(QApplication::font());
    const ReminderRowText title{.title = u"Water the plants"_s};
    ReminderRowText summary = title;
    summary.hasSummary = true;
    ReminderRowText notes = summary;
    notes.notes = u"Only the ones on the balcony"_s;
    const double plain = painter.height(title, 440);
    EXPECT_GT(painter.height(summary, 440), plain);
    EXPECT_GT(painter.height(notes, 440), painter.height(summary, 440));
    // Titles wrap to three lines at most, notes to two.
    ReminderRowText longer = title;
    longer.title = QString(u"word "_s).repeated(200);
    const double threeLines = painter.height(longer, 200);
    EXPECT_GT(threeLines, plain);
    longer.title = QString(u"word "_s).repeated(400);
    EXPECT_EQ(painter.height(longer, 200), threeLines);
    // One word too long for a line breaks anywhere; other scripts as Qt lays them out.
    longer.title = QString(500, u'x');
    EXPECT_EQ(painter.height(longer, 200), threeLines);
    longer.title = QString(u"слово "_s).repeated(200);
    EXPECT_EQ(painter.height(longer, 200), threeLines);

    const QRectF row(0, 0, 440, plain);
    const QRectF checkbox = painter.checkboxRect(title, row);
    EXPECT_EQ(checkbox.size(), QSizeF(24, 24));
    EXPECT_EQ(painter.hitTest(title, row, checkbox.center()), ReminderRowPart::checkbox);
    EXPECT_EQ(painter.hitTest(title, row, checkbox.topLeft() + QPointF(1, 1)), ReminderRowPart::checkbox);
    EXPECT_EQ(painter.hitTest(title, row, QPointF(checkbox.right() + 20, checkbox.center().y())),
              ReminderRowPart::text);
    // The empty room after the text selects too.
    EXPECT_EQ(painter.hitTest(title, row, QPointF(430, plain - 2)), ReminderRowPart::text);
    EXPECT_EQ(painter.hitTest(title, row, QPointF(4, plain / 2)), ReminderRowPart::none);
    EXPECT_EQ(painter.hitTest(title, row, QPointF(200, plain + 1)), ReminderRowPart::none);
}

// On the window of Qt's light palette and of Tavlin's dark one, selected or
// not, done or not, a row's grey summary reads at 4.5:1 against what is
// behind it, and its completion circle, empty or filled, stands out by the
// 3:1 of a control.
TEST(ReminderRow, ItsGreyTextAndItsCircleStandOutSelectedOrNot) {
    static const std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_s));
    const QPalette light = fusion->standardPalette();
    // Large, so that the strokes cover whole pixels in the text's own colour.
    QFont large = QApplication::font();
    large.setPixelSize(40);
    const ReminderRowPainter painter(large);
    // A title without descenders, which would reach into the summary line.
    const ReminderRowText text{.title = u"Water the hall"_s, .hasSummary = true};
    const ReminderRowPresentation presentation{.text = text, .summary = {{SummaryElement::Kind::list, u"Errands"_s}}};
    const double height = painter.height(text, 440);
    const QRectF row(0, 0, 440, height);
    const double titleHeight = painter.height({.title = text.title}, 440);
    for (const auto& [scheme, palette] : {std::pair{"light", light}, std::pair{"dark", darkPalette(light)}})
        for (const auto& [selected, done] :
             {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
            SCOPED_TRACE(::testing::Message() << scheme << (selected ? ", selected" : "") << (done ? ", done" : ""));
            QImage image(440, int(std::ceil(height)), QImage::Format_ARGB32_Premultiplied);
            image.fill(palette.color(QPalette::Window));
            QPainter canvas(&image);
            painter.paint(canvas, row, presentation, {.isSelected = selected, .isDone = done}, palette);
            canvas.end();
            const QColor background = image.pixelColor(400, 3);
            const QRect checkbox = painter.checkboxRect(text, row).toAlignedRect();
            EXPECT_GE(mostContrast(image, checkbox, background), kControlContrast) << "the completion circle";
            const QRect summary(checkbox.right() + 4, int(titleHeight) - 2, 200, int(height - titleHeight) - 2);
            EXPECT_GE(mostContrast(image, summary, background), kTextContrast) << "the summary's list";
        }
}

}  // namespace

// What a screen reader says of a row beyond its title, and its completion
// control's name.
TEST(ReminderRow, SpokenSummaryAndCompletionLabel) {
    using Kind = SummaryElement::Kind;
    const ReminderRowPresentation full{
        .text = {.priorityMark = u"!!"_s, .title = u"Pay rent"_s, .notes = u"by transfer"_s},
        .summary = {{Kind::place, u"Bank"_s},
                    {Kind::separator, u"·"_s},
                    {Kind::overduePill, u"Yesterday"_s},
                    {Kind::repeat, u"Monthly"_s},
                    {Kind::list, u"Home"_s}},
        .overdue = true};
    EXPECT_EQ(spokenSummary(full, false),
              u"medium priority, Bank, Yesterday, overdue, Monthly, list Home, by transfer"_s);
    EXPECT_EQ(spokenSummary({.text = {.title = u"x"_s}}, true), u"done"_s);
    EXPECT_EQ(spokenSummary({.text = {.priorityMark = u"!!!"_s}, .summary = {{Kind::due, u"Today"_s}}}, false),
              u"high priority, Today"_s);
    EXPECT_EQ(completionLabel(false, false), u"Complete reminder"_s);
    EXPECT_EQ(completionLabel(false, true), u"Completing"_s);
    EXPECT_EQ(completionLabel(true, false), u"Mark as not done"_s);
}
