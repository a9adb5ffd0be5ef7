// Rules as other programs sync them in, some of which never match: the
// next occurrence is found, or the series is out of reach, each at once.

#include "platform/eventstore/ICalendarComponent.h"
#include "platform/eventstore/ICalendarReminder.h"
#include "platform/eventstore/MemoryEventStore.h"

#include "support/LogCapture.h"
#include "support/ReminderPrinters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

using namespace tavlin::platform;
using namespace Qt::StringLiterals;

namespace {

// 2026-03-01 09:00 is a Sunday.
Reminder dueWithRule(const QByteArray& rule, const QByteArray& due = "20260301T090000") {
    const QByteArray file =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VTODO\r\nUID:series\r\n"
        "SUMMARY:Series\r\nDUE:" +
        due + "\r\nRRULE:" + rule + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    const std::optional<ICalendarComponent> calendar = ICalendarComponent::parse(file);
    const ICalendarComponent* todo = calendar ? ICalendarReminder::todo(*calendar) : nullptr;
    std::optional<Reminder> reminder = todo ? ICalendarReminder::read(*todo) : std::nullopt;
    EXPECT_TRUE(reminder && reminder->recurrenceRules.size() == 1) << rule.constData();
    return reminder.value_or(Reminder{});
}

// The search stops at its horizon, so each rule is answered in well under
// a second; a search that ran on as it did (for hours at SECONDLY) fails
// here after ten seconds rather than holding the run.
ICalendarReminder::NextOccurrence nextWithin10Seconds(const Reminder& reminder) {
    std::packaged_task<ICalendarReminder::NextOccurrence()> search(
        [reminder] { return ICalendarReminder::nextOccurrence(reminder); });
    std::future<ICalendarReminder::NextOccurrence> answer = search.get_future();
    std::thread(std::move(search)).detach();
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "no answer within ten seconds";
        std::fflush(stdout);
        std::_Exit(1);  // the search cannot be stopped
    }
    return answer.get();
}

DateComponents wall(int year, int month, int day, int hour, int minute, std::optional<int> second = std::nullopt) {
    return {.year = year, .month = month, .day = day, .hour = hour, .minute = minute, .second = second};
}

}  // namespace

TEST(RecurrenceReach, EveryRuleIsAnsweredWithinTheHorizon) {
    struct Case {
        const char* rule;
        std::optional<DateComponents> next;  // nothing: out of reach
    };
    const Case cases[] = {
        // Never matching, at every frequency libical steps through one by one.
        {"FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30", std::nullopt},
        {"FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30", std::nullopt},
        {"FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30", std::nullopt},
        {"FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30", std::nullopt},
        {"FREQ=MONTHLY;BYMONTH=4,6;BYMONTHDAY=31", std::nullopt},
        {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30", std::nullopt},
        // A day counted from the end of the month.
        {"FREQ=HOURLY;BYMONTHDAY=-1", wall(2026, 3, 31, 0, 0)},
        // A huge count, never matching or not.
        {"FREQ=SECONDLY;COUNT=2147483647;BYMONTH=2;BYMONTHDAY=30", std::nullopt},
        {"FREQ=DAILY;COUNT=2147483647", wall(2026, 3, 2, 9, 0)},
        // Far, but in reach: a step at a time this was eleven months of seconds.
        {"FREQ=SECONDLY;BYMONTH=2", wall(2027, 2, 1, 0, 0)},
        {"FREQ=MINUTELY;INTERVAL=7;BYDAY=TU", wall(2026, 3, 3, 0, 5)},
        {"FREQ=HOURLY;INTERVAL=5;BYMONTH=4", wall(2026, 4, 1, 0, 0)},
        // BYSETPOS at its edges.
        {"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=5", wall(2026, 3, 30, 9, 0)},
        {"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=-5", wall(2026, 3, 2, 9, 0)},
        {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", wall(2026, 3, 31, 9, 0)},
        {"FREQ=MONTHLY;BYMONTHDAY=1;BYSETPOS=2", std::nullopt},
        {"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=6", std::nullopt},
        {"FREQ=YEARLY;BYDAY=MO;BYSETPOS=60", std::nullopt},
        {"FREQ=YEARLY;BYDAY=MO;BYSETPOS=-366", std::nullopt},
        // Each second's set holds one time: it has no second.
        {"FREQ=SECONDLY;BYSETPOS=2", std::nullopt},
        // The horizon: a ten-year renewal repeats, once in 25 years does not.
        {"FREQ=YEARLY;INTERVAL=10", wall(2036, 3, 1, 9, 0)},
        {"FREQ=MONTHLY;BYDAY=5MO;BYMONTH=2", wall(2044, 2, 29, 9, 0)},
        {"FREQ=YEARLY;INTERVAL=25", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const ICalendarReminder::NextOccurrence next = nextWithin10Seconds(dueWithRule(c.rule));
        EXPECT_EQ(next.outOfReach, !c.next);
        EXPECT_EQ(next.successor ? next.successor->dueDateComponents : std::nullopt, c.next);
    }
}

// A series that has ended is no rule out of reach.
TEST(RecurrenceReach, AnEndedSeriesIsNotOutOfReach) {
    const char* const rules[] = {
        "FREQ=SECONDLY;COUNT=1;BYMONTH=2;BYMONTHDAY=30",
        "FREQ=SECONDLY;UNTIL=20270101T000000;BYMONTH=2;BYMONTHDAY=30",
        "FREQ=MONTHLY;UNTIL=20260401T000000;BYMONTHDAY=31;BYMONTH=4,6",
    };
    for (const char* rule : rules) {
        SCOPED_TRACE(rule);
        const ICalendarReminder::NextOccurrence next = nextWithin10Seconds(dueWithRule(rule));
        EXPECT_FALSE(next.successor);
        EXPECT_FALSE(next.outOfReach);
    }
}

// Completing it, as the tools and the panel do: done, with no successor,
// and one warning that says why it repeats no more.
TEST(RecurrenceReach, ARuleOutOfReachCompletesAsAReminderThatDoesNotRepeat) {
    MemoryEventStore store(MemoryEventStore::Contents{.lists = {{u"work"_s, u"Work"_s}}});
    Reminder reminder = store.newReminder();
    const QString identifier = reminder.identifier;
    reminder = dueWithRule("FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30");
    reminder.identifier = identifier;
    reminder.listIdentifier = u"work"_s;
    ASSERT_EQ(store.save(reminder), std::nullopt);

    LogCapture log("com.quorvandell.tavlin.store", QtWarningMsg);
    reminder.completed = true;
    ASSERT_EQ(store.save(reminder), std::nullopt);
    EXPECT_TRUE(store.fetchIncompleteReminders().empty());
    EXPECT_TRUE(store.reminder(identifier)->completed);
    EXPECT_EQ(log.take(), QStringList{u"The reminder %1 repeats no more: its rule gives no occurrence within 20 years "
                                      u"of its due date"_s.arg(identifier)});
}

// Rules other clients write: the next occurrence keeps every part of the
// rule (the hours and minutes of a day, a weekday's ordinal, a day counted
// from the end, the place in a set, the months, the first day of the week),
// and the end of the series when it comes.
TEST(RecurrenceReach, TheNextOccurrenceKeepsEveryPartOfTheRule) {
    struct Case {
        const char* rule;
        const char* due;
        std::optional<DateComponents> next;  // nothing: the series has ended
    };
    const Case cases[] = {
        {"FREQ=DAILY;BYHOUR=9,17", "20260301T090000", wall(2026, 3, 1, 17, 0)},
        {"FREQ=DAILY;BYHOUR=9,17", "20260301T170000", wall(2026, 3, 2, 9, 0)},
        {"FREQ=DAILY;BYHOUR=9,17", "20260301T120000", wall(2026, 3, 1, 17, 0)},
        {"FREQ=DAILY;BYHOUR=9;BYMINUTE=0,30", "20260301T090000", wall(2026, 3, 1, 9, 30)},
        {"FREQ=DAILY;BYSECOND=0,30", "20260301T090000", wall(2026, 3, 1, 9, 0, 30)},
        {"FREQ=HOURLY;BYMINUTE=15,45", "20260301T090000", wall(2026, 3, 1, 9, 15)},
        {"FREQ=MINUTELY;INTERVAL=15;BYHOUR=9,10", "20260301T095000", wall(2026, 3, 1, 10, 5)},
        {"FREQ=MINUTELY;INTERVAL=15;BYHOUR=9,10", "20260301T105000", wall(2026, 3, 2, 9, 5)},
        {"FREQ=WEEKLY;BYDAY=MO,WE;BYHOUR=9,17", "20260302T170000", wall(2026, 3, 4, 9, 0)},
        {"FREQ=DAILY;BYMONTHDAY=-1", "20260301T090000", wall(2026, 3, 31, 9, 0)},
        {"FREQ=DAILY;BYMONTHDAY=-1", "20260331T090000", wall(2026, 4, 30, 9, 0)},
        {"FREQ=DAILY;BYMONTH=4;BYDAY=SA", "20260301T090000", wall(2026, 4, 4, 9, 0)},
        {"FREQ=MONTHLY;BYDAY=2TU", "20260310T090000", wall(2026, 4, 14, 9, 0)},
        {"FREQ=MONTHLY;BYDAY=-1FR", "20260327T090000", wall(2026, 4, 24, 9, 0)},
        {"FREQ=MONTHLY;BYMONTHDAY=31", "20260331T090000", wall(2026, 5, 31, 9, 0)},
        {"FREQ=MONTHLY;BYMONTHDAY=1;BYHOUR=9,17", "20260301T090000", wall(2026, 3, 1, 17, 0)},
        {"FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", "20260329T090000", wall(2027, 3, 28, 9, 0)},
        {"FREQ=YEARLY;BYMONTH=1,7;BYMONTHDAY=-1", "20260131T090000", wall(2026, 7, 31, 9, 0)},
        {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29", "20280229T090000", wall(2032, 2, 29, 9, 0)},
        {"FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO", "20260511T090000", wall(2027, 5, 17, 9, 0)},
        {"FREQ=YEARLY;BYYEARDAY=-1", "20260301T090000", wall(2026, 12, 31, 9, 0)},
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SU;WKST=SU", "20260301T090000", wall(2026, 3, 3, 9, 0)},
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SU;WKST=MO", "20260301T090000", wall(2026, 3, 10, 9, 0)},
        // The place in the set of each interval: of its days and its times.
        {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", "20260331T090000", wall(2026, 4, 30, 9, 0)},
        {"FREQ=WEEKLY;BYDAY=MO,FR;BYSETPOS=1", "20260302T090000", wall(2026, 3, 9, 9, 0)},
        {"FREQ=MONTHLY;BYDAY=MO;BYHOUR=9,17;BYSETPOS=-1", "20260330T170000", wall(2026, 4, 27, 17, 0)},
        {"FREQ=DAILY;BYHOUR=9,17;BYSETPOS=1", "20260301T090000", wall(2026, 3, 2, 9, 0)},
        // The end: a count, or a last day.
        {"FREQ=DAILY;BYHOUR=9,17;COUNT=2", "20260301T090000", wall(2026, 3, 1, 17, 0)},
        {"FREQ=DAILY;BYHOUR=9,17;COUNT=1", "20260301T090000", std::nullopt},
        {"FREQ=DAILY;BYHOUR=9,17;UNTIL=20260301T235959", "20260301T170000", std::nullopt},
        {"FREQ=MONTHLY;BYMONTHDAY=-1;UNTIL=20260430", "20260331T090000", wall(2026, 4, 30, 9, 0)},
        {"FREQ=MONTHLY;BYMONTHDAY=-1;UNTIL=20260429", "20260331T090000", std::nullopt},
        // A date-only due date: the rule's hours say nothing of it.
        {"FREQ=DAILY;BYHOUR=9,17", "20260301", DateComponents{.year = 2026, .month = 3, .day = 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " from " + c.due);
        const Reminder reminder = dueWithRule(c.rule, c.due);
        const ICalendarReminder::NextOccurrence next = nextWithin10Seconds(reminder);
        EXPECT_FALSE(next.outOfReach);
        EXPECT_FALSE(next.cannotBeFollowed);
        EXPECT_EQ(next.successor ? next.successor->dueDateComponents : std::nullopt, c.next);
    }
}

// A due date that is not written as dates are (a year of more or fewer
// than four digits, a sign, a field out of its range, bytes after it, as a
// damaged file may hold) is no due date: its series has no next occurrence,
// rather than one written in a form nothing reads back. What is written as
// dates are is read, in either form libical reads, and its next occurrence
// reads back as it was made.
TEST(RecurrenceReach, ADueDateIsReadOnlyAsDatesAreWritten) {
    const QByteArray none[] = {
        "-0260301T090040",  "-00010301",       "-0260301T090040Z",
        "+0260302",         "1+002236",        QByteArray("1+002236") + QByteArray(4, 0) + "000",
        "20260002",         "20261302",        "20260300",
        "20260332",         "20260302T240000", "20260302T086000",
        "20260302T080061",  "20260302T0800",   "2026-3-02",
        "20260302T080000z", "00000301",
    };
    for (const QByteArray& due : none) {
        SCOPED_TRACE(due.toPercentEncoding().constData());
        const Reminder reminder = dueWithRule("FREQ=SECONDLY;BYMONTH=1;BYMONTHDAY=30", due);
        EXPECT_FALSE(reminder.dueDateComponents);
        EXPECT_FALSE(nextWithin10Seconds(reminder).successor);
    }
    const QByteArray read[] = {
        "00010301T090000",      "20260301",        "20260301T090000Z", "2026-03-01", "2026-03-01T09:00:00",
        "2026-03-01T09:00:00Z", "99991231T235960", "20260231"};
    for (const QByteArray& due : read) {
        SCOPED_TRACE(due.constData());
        const Reminder reminder = dueWithRule("FREQ=DAILY", due);
        ASSERT_TRUE(reminder.dueDateComponents);
        std::optional<Reminder> next = nextWithin10Seconds(reminder).successor;
        if (!next) continue;  // the last day there is has none
        next->identifier = u"next"_s;
        const std::optional<ICalendarComponent> calendar = ICalendarComponent::parse(
            ICalendarReminder::newCalendar(*next, Date::fromSecondsSince1970(0)).serialized());
        const ICalendarComponent* todo = calendar ? ICalendarReminder::todo(*calendar) : nullptr;
        const std::optional<Reminder> back = todo ? ICalendarReminder::read(*todo) : std::nullopt;
        ASSERT_TRUE(back);
        EXPECT_EQ(back->dueDateComponents, next->dueDateComponents);
    }
}
