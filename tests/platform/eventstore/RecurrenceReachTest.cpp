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
        // Parts that match no day at these frequencies, as libical reads them.
        {"FREQ=HOURLY;BYMONTHDAY=-1", std::nullopt},
        {"FREQ=HOURLY;BYDAY=1MO", std::nullopt},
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
        {"FREQ=SECONDLY;BYSETPOS=2", wall(2026, 3, 1, 9, 0, 1)},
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
