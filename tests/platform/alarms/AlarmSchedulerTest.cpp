#include "platform/alarms/AlarmScheduler.h"

#include "platform/alarms/TimeZoneChanges.h"
#include "platform/core/PowerEvents.h"
#include "platform/desktop/NotificationCenter.h"
#include "platform/eventstore/MemoryEventStore.h"
#include "store/LocationFake.h"
#include "support/FakeNotificationServer.h"
#include "support/LogCapture.h"
#include "support/MainLoop.h"
#include "support/Printers.h"
#include "support/PrivateSessionBus.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include <cstdio>

using namespace tavlin::platform;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

class WakingPowerEvents final : public PowerEvents {
public:
    void wake() { emit systemDidWake(); }
};

const QTimeZone amsterdam("Europe/Amsterdam");

// An instant written as Amsterdam's wall time on a day of March 2026.
Date march(int day, int hour, int minute) {
    return Date::fromQDateTime(QDateTime(QDate(2026, 3, day), QTime(hour, minute), amsterdam));
}

DateComponents floating(int day, int hour, int minute) {
    return {.year = 2026, .month = 3, .day = day, .hour = hour, .minute = minute};
}

// The scheduler over a memory store in Amsterdam, its timer on a manual
// clock and a wall clock that runs with it, and a notification server on a
// bus of the test's own.
class AlarmSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(bus.isRunning());
    }

    double secondsRun() const { return std::chrono::duration<double>(clock.now().time_since_epoch()).count(); }
    Date wallNow() const { return start.addingTimeInterval(secondsRun()); }

    void add(Reminder reminder) {
        if (reminder.listIdentifier.isEmpty()) reminder.listIdentifier = u"L1"_s;
        store.changeByAnotherProcess([&](MemoryEventStore::Contents& held) { held.reminders.push_back(reminder); });
    }

    AlarmScheduler& startAt(Date now, bool withServer = true) {
        start = now.addingTimeInterval(-secondsRun());
        if (withServer) {
            server.emplace(bus.connect());
            EXPECT_TRUE(server->isRegistered());
        }
        return restart();
    }

    // Another Tavlin, on a connection of its own, over the same store and record.
    AlarmScheduler& restart() {
        scheduler.reset();
        notifications.reset();
        notifications.emplace(bus.connect(), callClock);
        scheduler.emplace(store, *notifications, power, AlarmWallTime{[this] { return wallNow(); }, calendar}, clock);
        scheduler->setRecordPath(recordPath);
        scheduler->start();
        return *scheduler;
    }

    // The next case of a table: no Tavlin, no server, no record and no reminders.
    void beginAgain() {
        scheduler.reset();
        notifications.reset();
        server.reset();
        QFile::remove(recordPath);
        store.changeByAnotherProcess([](MemoryEventStore::Contents& held) { held.reminders.clear(); });
    }

    // Moves the wall clock (and the timer's clock) to `date`.
    void runTo(Date date) {
        clock.advance(std::chrono::ceil<std::chrono::milliseconds>(
            std::chrono::duration<double>(date.timeIntervalSince(wallNow()))));
    }

    // The titles posted, once `count` have been.
    std::vector<QString> postedTitles(std::size_t count) const {
        EXPECT_TRUE(server->waitForCalls(u"Notify"_s, count));
        std::vector<QString> titles;
        for (const FakeNotificationServer::Call& call : server->calls(u"Notify"_s))
            titles.push_back(call.arguments.at(3).toString());
        return titles;
    }

    // The number the server gave the first post of `title`, and the title
    // last posted under a number: the fake numbers new posts from 1 up.
    uint firstNumberOf(const QString& title) const {
        uint last = 0;
        for (const FakeNotificationServer::Call& call : server->calls(u"Notify"_s)) {
            const uint replaces = call.arguments.at(1).toUInt();
            const uint id = replaces != 0 ? replaces : ++last;
            if (call.arguments.at(3).toString() == title) return id;
        }
        return 0;
    }
    QString titleOf(uint number) const {
        uint last = 0;
        QString title;
        for (const FakeNotificationServer::Call& call : server->calls(u"Notify"_s)) {
            const uint replaces = call.arguments.at(1).toUInt();
            if ((replaces != 0 ? replaces : ++last) == number) title = call.arguments.at(3).toString();
        }
        return title;
    }

    std::optional<Date> acknowledgedOf(const QString& identifier, std::size_t alarm = 0) {
        const std::optional<Reminder> saved = store.reminder(identifier);
        return saved && saved->alarms.size() > alarm ? saved->alarms[alarm].acknowledged : std::nullopt;
    }
    // Waits until the reminder's first alarm is acknowledged.
    bool waitForAcknowledgement(const QString& identifier) {
        return runMainLoopUntil([&] { return acknowledgedOf(identifier).has_value(); });
    }

    PrivateSessionBus bus;
    QTemporaryDir recordFolder;
    QString recordPath = recordFolder.filePath(u"alarms.json"_s);
    ManualClock clock;
    ManualClock callClock;  // still: a call under way when the test moves time is not timed out
    Date start;
    Calendar calendar =
        Calendar::gregorian(TimeZone::fromIdentifier(u"Europe/Amsterdam"_s).value(), Locale(u"en_GB"_s));
    MemoryEventStore store{{.lists = {{.identifier = u"L1"_s, .title = u"Home"_s}}}};
    WakingPowerEvents power;
    std::optional<FakeNotificationServer> server;
    std::optional<NotificationCenter> notifications;
    std::optional<AlarmScheduler> scheduler;
};

// One reminder, the scheduler started at `startedAt`: when its timer is
// armed for, and whether it is shown once the wall clock reaches `runTo`.
// A sentinel alarm at `runTo` always fires, so that a reminder that should
// stay silent is seen to have stayed so.
struct ScheduleCase {
    const char* name;
    Reminder reminder;
    Date startedAt;
    std::optional<Date> armedFor;  // the first timer; the sentinel's when nothing earlier
    Date runTo;
    bool shown;
};

void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }

class AlarmScheduleTable : public AlarmSchedulerTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(AlarmScheduleTable, ArmsForTheEarliestAlarmAndShowsWhatIsDue) {
    const ScheduleCase& c = GetParam();
    Reminder reminder = c.reminder;
    reminder.identifier = u"R"_s;
    reminder.title = u"Stretch your legs"_s;
    add(reminder);
    add({.identifier = u"S"_s, .title = u"Sentinel"_s, .alarms = {Alarm::at(c.runTo)}});

    startAt(c.startedAt);
    EXPECT_EQ(scheduler->nextFireDate(), c.armedFor.value_or(c.runTo));
    runTo(c.runTo);
    ASSERT_TRUE(waitForAcknowledgement(u"S"_s));
    const std::vector<QString> titles = postedTitles(1);
    const auto count = std::count(titles.begin(), titles.end(), u"Stretch your legs"_s);
    EXPECT_EQ(count, c.shown ? 1 : 0);
    // What was shown is acknowledged; what was not is left as it was.
    const std::optional<Date> before = c.reminder.alarms.empty() ? std::nullopt : c.reminder.alarms[0].acknowledged;
    if (c.shown) {
        EXPECT_TRUE(acknowledgedOf(u"R"_s));
    } else {
        EXPECT_EQ(acknowledgedOf(u"R"_s), before);
    }
}

Reminder withAlarm(Alarm alarm, std::optional<DateComponents> due = std::nullopt) {
    return {.dueDateComponents = due, .alarms = {alarm}};
}

Alarm acknowledgedAt(Alarm alarm, Date at) {
    alarm.acknowledged = at;
    return alarm;
}

Alarm offset(double seconds, bool fromStart = false) {
    return {.relativeOffset = seconds, .relativeToStart = fromStart};
}

INSTANTIATE_TEST_SUITE_P(
    Alarms, AlarmScheduleTable,
    ::testing::Values(ScheduleCase{"absolute", withAlarm(Alarm::at(march(4, 11, 19))), march(4, 11, 0),
                                   march(4, 11, 19), march(4, 11, 20), true},
                      ScheduleCase{"relative to the due date", withAlarm(offset(-900), floating(4, 12, 0)),
                                   march(4, 11, 0), march(4, 11, 45), march(4, 11, 50), true},
                      ScheduleCase{"relative to the start",
                                   Reminder{.dueDateComponents = floating(4, 18, 0),
                                            .startDateComponents = floating(4, 12, 0),
                                            .alarms = {offset(-300, true)}},
                                   march(4, 11, 0), march(4, 11, 55), march(4, 12, 0), true},
                      // The clocks go forward at 02:00: 03:30 is two and a half hours
                      // after midnight, not three and a half.
                      ScheduleCase{"a floating due date after the clocks go forward",
                                   withAlarm(offset(0), floating(29, 3, 30)), march(29, 0, 0),
                                   march(29, 0, 0).addingTimeInterval(2.5 * 3600), march(29, 4, 0), true},
                      ScheduleCase{"acknowledged after it went off",
                                   withAlarm(acknowledgedAt(Alarm::at(march(4, 10, 0)), march(4, 10, 1))),
                                   march(4, 11, 0), std::nullopt, march(4, 11, 5), false},
                      // Another client dismissed it ahead of time (X-MOZ-LASTACK reads so).
                      ScheduleCase{"acknowledged ahead of its time",
                                   withAlarm(acknowledgedAt(Alarm::at(march(4, 11, 30)), march(4, 11, 31))),
                                   march(4, 11, 0), std::nullopt, march(4, 11, 45), false},
                      ScheduleCase{"missed within the last day", withAlarm(Alarm::at(march(3, 12, 0))), march(4, 11, 0),
                                   std::nullopt, march(4, 11, 5), true},
                      ScheduleCase{"missed more than a day ago", withAlarm(Alarm::at(march(3, 10, 0))), march(4, 11, 0),
                                   std::nullopt, march(4, 11, 5), false},
                      ScheduleCase{"completed", Reminder{.completed = true, .alarms = {Alarm::at(march(4, 11, 19))}},
                                   march(4, 11, 0), std::nullopt, march(4, 11, 30), false},
                      ScheduleCase{"a day without a time and no alarm",
                                   Reminder{.dueDateComponents = DateComponents{.year = 2026, .month = 3, .day = 4}},
                                   march(4, 11, 0), std::nullopt, march(4, 11, 30), false},
                      ScheduleCase{"an alarm at a place",
                                   withAlarm(Alarm::on({.title = u"Home"_s}, AlarmProximity::enter)), march(4, 11, 0),
                                   std::nullopt, march(4, 11, 30), false}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

TEST_F(AlarmSchedulerTest, ShowsTheTitleDueTimeListAndNotesWithItsActionsAndSound) {
    add({.identifier = u"R"_s,
         .title = u"Stretch your legs"_s,
         .notes = u"Walk to the window\nand back"_s,
         .dueDateComponents = floating(4, 11, 19),
         .alarms = {Alarm::at(march(4, 11, 19))}});
    startAt(march(4, 11, 18));
    runTo(march(4, 11, 19));
    ASSERT_TRUE(server->waitForCalls(u"Notify"_s, 1));
    const QVariantList arguments = server->calls(u"Notify"_s).at(0).arguments;
    EXPECT_EQ(arguments.at(2), u"com.quorvandell.tavlin"_s);
    EXPECT_EQ(arguments.at(3), u"Stretch your legs"_s);
    EXPECT_EQ(arguments.at(4), u"11:19 · Home\nWalk to the window"_s);
    EXPECT_EQ(arguments.at(5).toStringList(),
              (QStringList{u"default"_s, u"Open"_s, u"complete|tavlin|alarm-R"_s, u"Mark as Completed"_s,
                           u"snooze|tavlin|alarm-R"_s, u"Remind Me in 1 Hour"_s}));
    EXPECT_EQ(arguments.at(6).toMap().value(u"sound-name"_s), u"message-new-instant"_s);
    EXPECT_FALSE(arguments.at(6).toMap().contains(u"resident"_s)) << "the server keeps no notifications";
    EXPECT_EQ(arguments.at(7), 0) << "never timed out";
    EXPECT_TRUE(waitForAcknowledgement(u"R"_s));
}

TEST_F(AlarmSchedulerTest, TheTitleNamesThePlace) {
    const StructuredLocation store{.title = u"Hardware store"_s, .geoLocation = GeoLocation{52.37, 4.89}};
    add({.identifier = u"R"_s,
         .title = u"call the plumber"_s,
         .alarms = {Alarm::at(march(4, 11, 19)), Alarm::on(store, AlarmProximity::enter)}});
    startAt(march(4, 11, 18));
    runTo(march(4, 11, 19));
    EXPECT_EQ(postedTitles(1), std::vector<QString>{u"call the plumber · Hardware store"_s});
}

// Each reminder once, however many of its alarms went off together, and
// never again once acknowledged: not at the next look, not after a restart.
TEST_F(AlarmSchedulerTest, AReminderIsShownOnceAndNotAgainAfterARestart) {
    add({.identifier = u"R"_s,
         .title = u"Twice"_s,
         .dueDateComponents = floating(4, 11, 19),
         .alarms = {Alarm::at(march(4, 11, 19)), offset(0)}});
    startAt(march(4, 11, 0));
    runTo(march(4, 11, 20));
    ASSERT_TRUE(waitForAcknowledgement(u"R"_s));
    EXPECT_TRUE(store.reminder(u"R"_s)->alarms[1].acknowledged);
    EXPECT_EQ(postedTitles(1), std::vector<QString>{u"Twice"_s});

    scheduler.reset();
    scheduler.emplace(store, *notifications, power, AlarmWallTime{[this] { return wallNow(); }, calendar}, clock);
    scheduler->start();
    add({.identifier = u"S"_s, .title = u"Sentinel"_s, .alarms = {Alarm::at(march(4, 11, 21))}});
    runTo(march(4, 11, 21));
    EXPECT_EQ(postedTitles(2), (std::vector<QString>{u"Twice"_s, u"Sentinel"_s}));
}

// Changes of the store re-arm the one timer: an alarm added by another
// program, a reminder moved later, one completed.
TEST_F(AlarmSchedulerTest, FollowsTheStoreWithOneTimer) {
    startAt(march(4, 11, 0));
    EXPECT_EQ(scheduler->nextFireDate(), std::nullopt);
    EXPECT_EQ(clock.pendingActions(), 0u);
    add({.identifier = u"A"_s, .title = u"A"_s, .alarms = {Alarm::at(march(4, 12, 0))}});
    add({.identifier = u"B"_s, .title = u"B"_s, .alarms = {Alarm::at(march(4, 11, 30))}});
    EXPECT_EQ(scheduler->nextFireDate(), march(4, 11, 30));
    EXPECT_EQ(clock.pendingActions(), 1u);
    store.changeByAnotherProcess([](MemoryEventStore::Contents& held) {
        held.reminders[1].alarms = {Alarm::at(march(4, 13, 0))};
        held.reminders[0].completed = true;
    });
    EXPECT_EQ(scheduler->nextFireDate(), march(4, 13, 0));
    EXPECT_EQ(clock.pendingActions(), 1u);
    runTo(march(4, 13, 0));
    EXPECT_EQ(postedTitles(1), std::vector<QString>{u"B"_s});
}

// Done ahead of time, a recurring reminder reminds at its next occurrence.
TEST_F(AlarmSchedulerTest, ARecurringReminderDoneEarlyRemindsAtItsNextOccurrence) {
    add({.identifier = u"R"_s,
         .title = u"Stand up"_s,
         .dueDateComponents = floating(4, 9, 0),
         .recurrenceRules = {{.frequency = RecurrenceRule::Frequency::daily}},
         .alarms = {Alarm::at(march(4, 9, 0))}});
    startAt(march(4, 8, 0));
    Reminder done = *store.reminder(u"R"_s);
    done.completed = true;
    done.completionDate = march(4, 8, 0);
    ASSERT_EQ(store.save(done), std::nullopt);
    scheduler->check();  // as the shell does after its own writes
    EXPECT_EQ(scheduler->nextFireDate(), march(5, 9, 0));
    runTo(march(5, 9, 0));
    EXPECT_EQ(postedTitles(1), std::vector<QString>{u"Stand up"_s});
}

// An alarm at a place goes off when a fix crosses its radius the way it
// waits for, once per crossing; the first fix only says where the user is.
TEST_F(AlarmSchedulerTest, AnAlarmAtAPlaceGoesOffWhenAFixCrossesItsRadius) {
    const StructuredLocation home{.title = u"Home"_s, .geoLocation = GeoLocation{52.3731, 4.8922}, .radius = 100};
    add({.identifier = u"A"_s, .title = u"Arriving"_s, .alarms = {Alarm::on(home, AlarmProximity::enter)}});
    add({.identifier = u"L"_s, .title = u"Leaving"_s, .alarms = {Alarm::on(home, AlarmProximity::leave)}});
    FakeLocationManager location(LocationAuthorization::authorizedAlways);
    startAt(march(4, 11, 0));
    scheduler->setLocationManager(&location);
    EXPECT_EQ(location.locationRequests(), 1);
    EXPECT_EQ(scheduler->nextFireDate(), march(4, 11, 5)) << "asked again in five minutes";

    const Location away{.latitude = 52.38, .longitude = 4.8922};      // some 770 m north
    const Location atHome{.latitude = 52.3732, .longitude = 4.8922};  // 11 m
    location.deliver({away});
    location.deliver({atHome});
    EXPECT_EQ(postedTitles(1), std::vector<QString>{u"Arriving · Home"_s});
    location.deliver({atHome});
    location.deliver({away});
    EXPECT_EQ(postedTitles(2), (std::vector<QString>{u"Arriving · Home"_s, u"Leaving · Home"_s}));
    location.deliver({atHome});
    EXPECT_EQ(postedTitles(3), (std::vector<QString>{u"Arriving · Home"_s, u"Leaving · Home"_s, u"Arriving · Home"_s}));
    runTo(march(4, 11, 5));
    EXPECT_EQ(location.locationRequests(), 2);
}

// The timers' clock stands still while the machine sleeps: on waking, what
// went off meanwhile is shown.
TEST_F(AlarmSchedulerTest, AWakeShowsWhatWentOffWhileAsleep) {
    add({.identifier = u"R"_s, .title = u"Asleep"_s, .alarms = {Alarm::at(march(4, 11, 30))}});
    startAt(march(4, 11, 0));
    start = start.addingTimeInterval(3600);  // an hour asleep
    power.wake();
    EXPECT_EQ(postedTitles(1), std::vector<QString>{u"Asleep"_s});
}

TEST_F(AlarmSchedulerTest, RemindMeInAnHourShowsItAgainAnHourLater) {
    add({.identifier = u"R"_s, .title = u"Later"_s, .alarms = {Alarm::at(march(4, 11, 19))}});
    startAt(march(4, 11, 0));
    runTo(march(4, 11, 19));
    ASSERT_TRUE(waitForAcknowledgement(u"R"_s));
    server->invokeAction(1, u"snooze"_s);
    ASSERT_TRUE(runMainLoopUntil([&] { return store.reminder(u"R"_s)->alarms.size() == 2; }));
    const Alarm snooze = store.reminder(u"R"_s)->alarms[1];
    EXPECT_TRUE(snooze.snooze);
    EXPECT_EQ(snooze.absoluteDate, march(4, 12, 19));
    EXPECT_EQ(scheduler->nextFireDate(), march(4, 12, 19));
    runTo(march(4, 12, 19));
    EXPECT_EQ(postedTitles(2), (std::vector<QString>{u"Later"_s, u"Later"_s}));
}

// Where the server keeps notifications, each stays resident until Tavlin
// closes it, which it does once the user has acted on it.
TEST_F(AlarmSchedulerTest, ResponsesAskTheShellToCompleteOrShowTheReminderAndCloseTheNotification) {
    for (const QString& id : {u"A"_s, u"B"_s, u"C"_s})
        add({.identifier = id, .title = id, .alarms = {Alarm::at(march(4, 11, 19))}});
    startAt(march(4, 11, 0));
    server->setCapabilities({u"actions"_s, u"body"_s, u"persistence"_s});
    QStringList asked;
    QObject::connect(&*scheduler, &AlarmScheduler::completionRequested,
                     [&](const QString& id) { asked << u"complete "_s + id; });
    QObject::connect(&*scheduler, &AlarmScheduler::showRequested,
                     [&](const QStringList& ids) { asked << u"show "_s + ids.join(u','); });
    runTo(march(4, 11, 19));
    EXPECT_EQ(postedTitles(3), (std::vector<QString>{u"A"_s, u"B"_s, u"C"_s}));
    // Acknowledged once the server has answered, and its number is known.
    ASSERT_TRUE(runMainLoopUntil([&] { return acknowledgedOf(u"C"_s).has_value(); }));
    for (const FakeNotificationServer::Call& call : server->calls(u"Notify"_s))
        EXPECT_EQ(call.arguments.at(6).toMap().value(u"resident"_s), true);

    server->invokeAction(1, u"complete"_s);
    server->invokeAction(2, u"default"_s);
    server->invokeAction(3, u"snooze"_s);
    ASSERT_TRUE(server->waitForCalls(u"CloseNotification"_s, 3));
    std::vector<uint> closed;
    for (const FakeNotificationServer::Call& call : server->calls(u"CloseNotification"_s))
        closed.push_back(call.arguments.at(0).toUInt());
    EXPECT_EQ(closed, (std::vector<uint>{1, 2, 3}));
    EXPECT_EQ(asked, (QStringList{u"complete A"_s, u"show B"_s}));
    EXPECT_EQ(store.reminder(u"C"_s)->alarms.size(), 2u) << "put off";
}

// One sound a minute, decided by the minutes the alarms are of: alarms a
// second apart chime once, the next minute's chimes even when it comes a
// few milliseconds short of a minute after the last sound, and a minute's
// group chimes on its first notification.
TEST_F(AlarmSchedulerTest, OneSoundAMinuteOnTheFirstNotificationOfTheMinute) {
    std::vector<Alarm> seconds;
    for (int second = 0; second < 3; ++second)
        seconds.push_back(Alarm::at(march(4, 11, 19).addingTimeInterval(second + 0.02)));
    add({.identifier = u"R"_s, .title = u"Many"_s, .alarms = seconds});
    add({.identifier = u"S"_s, .title = u"Next minute"_s, .alarms = {Alarm::at(march(4, 11, 20))}});
    for (const QString& id : {u"G1"_s, u"G2"_s, u"G3"_s})
        add({.identifier = id, .title = id, .alarms = {Alarm::at(march(4, 11, 21))}});
    startAt(march(4, 11, 0));
    const std::vector<Date> steps{*seconds[0].absoluteDate, *seconds[1].absoluteDate, *seconds[2].absoluteDate,
                                  march(4, 11, 20), march(4, 11, 21)};
    // At 11:21, five stand: the first two are counted.
    const std::vector<std::size_t> postsAfter{1, 2, 3, 4, 8};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        runTo(steps[i]);
        ASSERT_TRUE(server->waitForCalls(u"Notify"_s, postsAfter[i]));
    }
    std::vector<bool> sounds;
    for (const FakeNotificationServer::Call& call : server->calls(u"Notify"_s))
        sounds.push_back(call.arguments.at(6).toMap().contains(u"sound-name"_s));
    EXPECT_EQ(sounds, (std::vector<bool>{true, false, false, true, true, false, false, false}));
}

// Completed by another program (a sync) while its notification is up, a
// reminder keeps the notification, which says so, without the buttons that
// act on it; completed in Tavlin, its notification closes. One the user
// dismissed does not come back.
TEST_F(AlarmSchedulerTest, CompletedElsewhereItsNotificationSaysSoCompletedHereItCloses) {
    add({.identifier = u"R"_s, .title = u"Stretch"_s, .alarms = {Alarm::at(march(4, 11, 19))}});
    add({.identifier = u"S"_s, .title = u"Water"_s, .alarms = {Alarm::at(march(4, 11, 20))}});
    add({.identifier = u"T"_s, .title = u"Tea"_s, .alarms = {Alarm::at(march(4, 11, 21))}});
    startAt(march(4, 11, 0));
    const auto complete = [&](const QString& id) {
        store.changeByAnotherProcess([&](MemoryEventStore::Contents& held) {
            for (Reminder& reminder : held.reminders)
                if (reminder.identifier == id) reminder.completed = true;
        });
    };
    runTo(march(4, 11, 19));
    ASSERT_TRUE(waitForAcknowledgement(u"R"_s));
    complete(u"R"_s);
    ASSERT_TRUE(server->waitForCalls(u"Notify"_s, 2));
    const QVariantList revised = server->calls(u"Notify"_s).at(1).arguments;
    EXPECT_EQ(revised.at(1), 1u) << "in place of the one shown";
    EXPECT_EQ(revised.at(3), u"Stretch"_s);
    EXPECT_EQ(revised.at(4), u"Completed\nHome"_s);
    EXPECT_EQ(revised.at(5).toStringList(), (QStringList{u"default"_s, u"Open"_s}));
    EXPECT_EQ(revised.at(6).toMap().value(u"suppress-sound"_s), true);

    runTo(march(4, 11, 20));
    ASSERT_TRUE(waitForAcknowledgement(u"S"_s));
    server->dismiss(2);
    ASSERT_TRUE(runMainLoopUntil([&] { return !notifications->isShown(u"alarm-S"_s); }));
    complete(u"S"_s);

    runTo(march(4, 11, 21));
    ASSERT_TRUE(waitForAcknowledgement(u"T"_s));
    EXPECT_TRUE(server->calls(u"CloseNotification"_s).empty());
    Reminder tea = *store.reminder(u"T"_s);
    tea.completed = true;
    ASSERT_EQ(store.save(tea), std::nullopt);
    scheduler->completedHere(u"T"_s);  // as the shell tells it
    ASSERT_TRUE(server->waitForCalls(u"CloseNotification"_s, 1));
    EXPECT_EQ(server->calls(u"CloseNotification"_s).at(0).arguments.at(0), 3u);
    scheduler->check();
    runMainLoopUntil([] { return false; }, 200ms);
    EXPECT_EQ(server->calls(u"Notify"_s).size(), 4u) << "nothing shown again";
    EXPECT_EQ(server->calls(u"CloseNotification"_s).size(), 1u);
}

// Done on another device, a reminder's notification says "Completed" and
// stays: newer alarms, however many, neither close it nor count it.
TEST_F(AlarmSchedulerTest, ANotificationSayingCompletedStaysAsNewerAlarmsCome) {
    add({.identifier = u"R"_s, .title = u"Stretch"_s, .alarms = {Alarm::at(march(4, 11, 19))}});
    for (int i = 0; i < 5; ++i)
        add({.identifier = u"N%1"_s.arg(i), .title = u"Newer %1"_s.arg(i), .alarms = {Alarm::at(march(4, 11, 20))}});
    startAt(march(4, 11, 18));
    runTo(march(4, 11, 19));
    ASSERT_TRUE(waitForAcknowledgement(u"R"_s));
    store.changeByAnotherProcess([](MemoryEventStore::Contents& held) {
        for (Reminder& reminder : held.reminders)
            if (reminder.identifier == u"R"_s) reminder.completed = true;
    });
    ASSERT_TRUE(server->waitForCalls(u"Notify"_s, 2));
    EXPECT_TRUE(server->calls(u"Notify"_s).at(1).arguments.at(4).toString().startsWith(u"Completed"_s));

    runTo(march(4, 11, 20));
    ASSERT_TRUE(runMainLoopUntil([&] {
        for (int i = 0; i < 5; ++i)
            if (!acknowledgedOf(u"N%1"_s.arg(i))) return false;
        return true;
    }));
    EXPECT_TRUE(notifications->isShown(u"alarm-R"_s));
    for (const FakeNotificationServer::Call& call : server->calls(u"CloseNotification"_s))
        EXPECT_NE(call.arguments.at(0).toUInt(), 1u) << "the one that says Completed";
    EXPECT_EQ(server->calls(u"Notify"_s).back().arguments.at(3), u"2 more reminders are due"_s);
}

// Up to four at one minute are shown one by one; from five, the three due
// first (then by title) and one that counts the others, whose click opens
// the panel on them. The next minute's alarm is one of the three newest,
// and the count takes what it pushes out.
TEST_F(AlarmSchedulerTest, FromFiveAtOneMinuteTheFirstThreeAndOneThatCountsTheOthers) {
    struct Case {
        const char* name;
        std::vector<QString> titles;  // in the store's order
        std::vector<QString> shown;
        QStringList counted;
        std::vector<QString> shownNextMinute;
    };
    const Case cases[] = {
        {"four",
         {u"E"_s, u"D"_s, u"A"_s, u"B"_s},
         {u"B"_s, u"D"_s, u"E"_s, u"A"_s},
         {},
         {u"Later"_s, u"2 more reminders are due"_s}},
        {"five",
         {u"E"_s, u"D"_s, u"C"_s, u"A"_s, u"B"_s},
         {u"B"_s, u"D"_s, u"E"_s, u"2 more reminders are due"_s},
         {u"A"_s, u"C"_s},
         // Those counted were answered by the click: four stand.
         {u"Later"_s}},
    };
    // B and D due at eight, E at nine, A and C with no due date.
    const auto dueOf = [](const QString& title) -> std::optional<DateComponents> {
        if (title == u"E"_s) return floating(4, 9, 0);
        if (title == u"A"_s || title == u"C"_s) return std::nullopt;
        return floating(4, 8, 0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beginAgain();
        for (const QString& title : c.titles)
            add({.identifier = title,
                 .title = title,
                 .dueDateComponents = dueOf(title),
                 .alarms = {Alarm::at(march(4, 11, 19))}});
        add({.identifier = u"L"_s, .title = u"Later"_s, .alarms = {Alarm::at(march(4, 11, 20))}});
        startAt(march(4, 11, 0));
        QStringList opened;
        QObject::connect(&*scheduler, &AlarmScheduler::showRequested, [&](const QStringList& ids) { opened = ids; });
        runTo(march(4, 11, 19));
        EXPECT_EQ(postedTitles(c.shown.size()), c.shown);
        ASSERT_TRUE(runMainLoopUntil([&] {
            return std::ranges::all_of(c.titles, [&](const QString& id) { return acknowledgedOf(id).has_value(); });
        }));
        if (!c.counted.isEmpty()) {
            server->invokeAction(uint(c.shown.size()), u"default"_s);
            ASSERT_TRUE(runMainLoopUntil([&] { return !opened.isEmpty(); }));
            EXPECT_EQ(opened, c.counted);
        }
        runTo(march(4, 11, 20));
        std::vector<QString> expected = c.shown;
        expected.insert(expected.end(), c.shownNextMinute.begin(), c.shownNextMinute.end());
        EXPECT_EQ(postedTitles(expected.size()), expected);
        EXPECT_LE(server->mostShownAtOnce(), 4u);
    }
}

// A crash while the minute's first alarm is being posted (its sound made),
// and the next Tavlin posts the minute's alarms again: silently, whether
// the crash came before the server answered or after.
TEST_F(AlarmSchedulerTest, AMinuteCutShortByACrashSoundsOnce) {
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "answered" : "before the answer");
        beginAgain();
        add({.identifier = u"R"_s, .title = u"Stretch"_s, .alarms = {Alarm::at(march(4, 11, 19))}});
        add({.identifier = u"S"_s, .title = u"Water"_s, .alarms = {Alarm::at(march(4, 11, 19))}});
        start = march(4, 11, 18).addingTimeInterval(-secondsRun());
        server.emplace(bus.connect(), FakeNotificationServer::Answers::whenReleased);
        ASSERT_TRUE(server->isRegistered());
        restart();
        runTo(march(4, 11, 19));
        // What it asks the server first is answered; the first post is not.
        ASSERT_TRUE(runMainLoopUntil([&] {
            if (server->calls(u"Notify"_s).empty()) server->release();
            return !server->calls(u"Notify"_s).empty();
        }));
        if (answered) {
            server->release();
            ASSERT_TRUE(server->waitForCalls(u"Notify"_s, 2));
        }
        restart();
        const std::size_t before = server->calls(u"Notify"_s).size();
        ASSERT_TRUE(runMainLoopUntil([&] {
            server->release();
            return server->calls(u"Notify"_s).size() >= before + 2 && acknowledgedOf(u"R"_s) && acknowledgedOf(u"S"_s);
        }));
        int sounds = 0;
        for (const FakeNotificationServer::Call& call : server->calls(u"Notify"_s))
            sounds += call.arguments.at(6).toMap().contains(u"sound-name"_s) ? 1 : 0;
        EXPECT_EQ(sounds, 1);
    }
}

// Tavlin restarts under its alarms, quitting as it should or crashing: the
// next one takes them over, silently, so that their buttons work; one whose
// reminder was deleted meanwhile is closed.
TEST_F(AlarmSchedulerTest, AlarmsOnScreenWorkAfterARestart) {
    struct Case {
        const char* name;
        bool quits;
        uint replaces;     // the number the next Tavlin's post replaces
        uint closedAfter;  // what the next Tavlin closes; 0: nothing
    };
    const Case cases[] = {{"quits", true, 0, 0}, {"crashes", false, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beginAgain();
        add({.identifier = u"R"_s, .title = u"Stretch"_s, .alarms = {Alarm::at(march(4, 11, 19))}});
        add({.identifier = u"S"_s, .title = u"Water"_s, .alarms = {Alarm::at(march(4, 11, 19))}});
        startAt(march(4, 11, 18));
        runTo(march(4, 11, 19));
        ASSERT_TRUE(waitForAcknowledgement(u"S"_s));
        ASSERT_TRUE(runMainLoopUntil([&] { return QFile(recordPath).size() > 0; }));
        if (c.quits) {
            scheduler->closeOnQuit();
            EXPECT_EQ(server->calls(u"CloseNotification"_s).size(), 2u);
        }
        store.changeByAnotherProcess([](MemoryEventStore::Contents& held) {
            std::erase_if(held.reminders, [](const Reminder& r) { return r.identifier == u"S"_s; });
        });
        const std::size_t closedBefore = server->calls(u"CloseNotification"_s).size();

        restart();
        QStringList asked;
        QObject::connect(&*scheduler, &AlarmScheduler::completionRequested,
                         [&](const QString& id) { asked << u"complete "_s + id; });
        ASSERT_TRUE(server->waitForCalls(u"Notify"_s, 3));
        const QVariantList again = server->calls(u"Notify"_s).at(2).arguments;
        EXPECT_EQ(again.at(1).toUInt(), c.replaces);
        EXPECT_EQ(again.at(3), u"Stretch"_s);
        EXPECT_EQ(again.at(5).toStringList().size(), 6) << "with its buttons";
        EXPECT_EQ(again.at(6).toMap().value(u"suppress-sound"_s), true);
        if (c.closedAfter != 0) {
            ASSERT_TRUE(server->waitForCalls(u"CloseNotification"_s, closedBefore + 1));
            EXPECT_EQ(server->calls(u"CloseNotification"_s).back().arguments.at(0).toUInt(), c.closedAfter);
        }
        const uint shownAs = c.replaces != 0 ? c.replaces : 3;
        ASSERT_TRUE(runMainLoopUntil([&] { return notifications->isShown(u"alarm-R"_s); }));
        server->invokeAction(shownAs, u"complete"_s);
        ASSERT_TRUE(runMainLoopUntil([&] { return !asked.isEmpty(); }));
        EXPECT_EQ(asked, QStringList{u"complete R"_s});
        EXPECT_EQ(server->calls(u"Notify"_s).size(), 3u) << "shown again once";
    }
}

// After a crash, the alarms taken over count among the four: those that
// alarms gone off meanwhile push into the count are closed, not left on
// screen beside it.
TEST_F(AlarmSchedulerTest, AlarmsTakenOverAfterACrashMakeWayForNewerOnes) {
    for (const QString& id : {u"A"_s, u"B"_s, u"C"_s})
        add({.identifier = id, .title = id, .alarms = {Alarm::at(march(4, 11, 19))}});
    for (const QString& id : {u"N1"_s, u"N2"_s})
        add({.identifier = id, .title = id, .alarms = {Alarm::at(march(4, 11, 30))}});
    startAt(march(4, 11, 18));
    runTo(march(4, 11, 19));
    ASSERT_TRUE(runMainLoopUntil([&] { return server->shown().size() == 3 && acknowledgedOf(u"C"_s); }));
    ASSERT_TRUE(runMainLoopUntil([&] { return QFile(recordPath).size() > 0; }));
    scheduler.reset();
    notifications.reset();

    runTo(march(4, 11, 31));
    restart();
    QStringList opened;
    QObject::connect(&*scheduler, &AlarmScheduler::showRequested, [&](const QStringList& ids) { opened = ids; });
    const auto onScreen = [&] {
        QStringList titles;
        for (const uint id : server->shown()) titles << titleOf(id);
        titles.sort();
        return titles;
    };
    const QStringList expected{u"2 more reminders are due"_s, u"A"_s, u"N1"_s, u"N2"_s};
    ASSERT_TRUE(runMainLoopUntil([&] { return onScreen() == expected; })) << onScreen().join(u", "_s).toStdString();
    EXPECT_LE(server->mostShownAtOnce(), 4u);
    // The server shows a bubble before its number reaches the program: a
    // click waits, as a person's does, until the program has heard it.
    ASSERT_TRUE(
        runMainLoopUntil([&] { return notifications->isShown(QString(AlarmScheduler::moreNotificationIdentifier)); }));
    server->invokeAction(firstNumberOf(u"2 more reminders are due"_s), u"default"_s);
    ASSERT_TRUE(runMainLoopUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, (QStringList{u"B"_s, u"C"_s}));
}

// A press on the notification of a reminder that is gone (deleted while it
// was up) cannot act on it: it opens the panel, with nothing looked for.
TEST_F(AlarmSchedulerTest, APressOnTheAlarmOfAReminderThatIsGoneOpensThePanel) {
    for (const QString& id : {u"A"_s, u"B"_s})
        add({.identifier = id, .title = id, .alarms = {Alarm::at(march(4, 11, 19))}});
    startAt(march(4, 11, 18));
    std::vector<QStringList> shown;
    QStringList completed;
    QObject::connect(&*scheduler, &AlarmScheduler::showRequested,
                     [&](const QStringList& ids) { shown.push_back(ids); });
    QObject::connect(&*scheduler, &AlarmScheduler::completionRequested, [&](const QString& id) { completed << id; });
    runTo(march(4, 11, 19));
    ASSERT_TRUE(waitForAcknowledgement(u"B"_s));
    // Gone without a look since: the notifications still have their buttons.
    ASSERT_EQ(store.remove(*store.reminder(u"A"_s)), std::nullopt);
    ASSERT_EQ(store.remove(*store.reminder(u"B"_s)), std::nullopt);
    server->invokeAction(1, u"default"_s);
    server->invokeAction(2, u"complete"_s);
    ASSERT_TRUE(runMainLoopUntil([&] { return shown.size() == 2; }));
    EXPECT_EQ(shown, (std::vector<QStringList>{{}, {}}));
    EXPECT_TRUE(completed.isEmpty());
}

// An hour of alarms left unanswered: never more than four on screen, the
// newest alone, and one "more" that counts every other one, however many
// minutes they came at. Its click opens the panel on all of them.
TEST_F(AlarmSchedulerTest, AtMostFourStandTheNewestAloneAndOneCountsAllOthers) {
    struct Minute {
        int minute;
        int count;
        qsizetype onScreen;  // after it
        QString more;        // the count's title; empty: none
    };
    const Minute minutes[] = {
        {2, 6, 4, u"3 more reminders are due"_s},
        {3, 5, 4, u"8 more reminders are due"_s},
        {4, 1, 4, u"9 more reminders are due"_s},
    };
    QStringList all;
    for (const Minute& m : minutes)
        for (int i = 0; i < m.count; ++i) {
            const QString id = u"M%1-%2"_s.arg(m.minute).arg(i);
            all << id;
            add({.identifier = id, .title = id, .alarms = {Alarm::at(march(4, 7, m.minute))}});
        }
    startAt(march(4, 7, 0));
    QStringList opened;
    QObject::connect(&*scheduler, &AlarmScheduler::showRequested, [&](const QStringList& ids) { opened = ids; });
    for (const Minute& m : minutes) {
        SCOPED_TRACE(m.minute);
        runTo(march(4, 7, m.minute));
        ASSERT_TRUE(runMainLoopUntil([&] {
            const std::vector<FakeNotificationServer::Call> posted = server->calls(u"Notify"_s);
            return server->shown().size() == m.onScreen && !posted.empty() &&
                   posted.back().arguments.at(3).toString() == m.more;
        }));
        EXPECT_LE(server->mostShownAtOnce(), 4u);
    }
    // Every reminder is acknowledged, whether alone or counted.
    ASSERT_TRUE(runMainLoopUntil(
        [&] { return std::ranges::all_of(all, [&](const QString& id) { return acknowledgedOf(id).has_value(); }); }));
    // The newest three alone: the one of 07:04 and the first two of 07:03.
    QStringList alone;
    for (const uint id : server->shown()) alone << titleOf(id);
    alone.sort();
    EXPECT_EQ(alone, (QStringList{u"9 more reminders are due"_s, u"M3-0"_s, u"M3-1"_s, u"M4-0"_s}));
    const uint more = firstNumberOf(u"3 more reminders are due"_s);
    server->invokeAction(more, u"default"_s);
    ASSERT_TRUE(runMainLoopUntil([&] { return !opened.isEmpty(); }));
    QStringList expected = all;
    for (const QString& id : {u"M4-0"_s, u"M3-0"_s, u"M3-1"_s}) expected.removeOne(id);
    opened.sort();
    expected.sort();
    EXPECT_EQ(opened, expected);
}

TEST_F(AlarmSchedulerTest, WithoutANotificationServerWarnsOnceAndAcknowledgesNothing) {
    add({.identifier = u"A"_s, .title = u"A"_s, .alarms = {Alarm::at(march(4, 11, 10))}});
    add({.identifier = u"B"_s, .title = u"B"_s, .alarms = {Alarm::at(march(4, 11, 20))}});
    LogCapture log("com.quorvandell.tavlin.alarms");
    startAt(march(4, 11, 0), false);
    runTo(march(4, 11, 10));
    QStringList lines;
    const auto failedDeliveries = [&] {
        lines += log.take();
        return lines.filter(u"not shown"_s).size();
    };
    ASSERT_TRUE(runMainLoopUntil([&] { return failedDeliveries() == 1; }, 10s));
    runTo(march(4, 11, 20));
    ASSERT_TRUE(runMainLoopUntil([&] { return failedDeliveries() == 2; }, 10s));
    EXPECT_EQ(lines.filter(u"no notification server"_s).size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_FALSE(acknowledgedOf(u"A"_s));
    EXPECT_FALSE(acknowledgedOf(u"B"_s));
}

// Bad input is skipped with one line naming it, and the others still fire.
TEST_F(AlarmSchedulerTest, AlarmsThatCannotFireAreSkippedWithOneLineEach) {
    add({.identifier = u"undated"_s, .title = u"Undated"_s, .alarms = {offset(-60)}});
    add({.identifier = u"broken"_s, .title = u"Broken"_s, .alarms = {Alarm{.hasTrigger = false}}});
    add({.identifier = u"R"_s, .title = u"Fine"_s, .alarms = {Alarm::at(march(4, 11, 19))}});
    LogCapture log("com.quorvandell.tavlin.alarms", QtInfoMsg);
    startAt(march(4, 11, 0));
    runTo(march(4, 11, 19));
    EXPECT_EQ(postedTitles(1), std::vector<QString>{u"Fine"_s});
    const QStringList lines = log.take();
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(u"undated"_s));
    EXPECT_TRUE(lines[1].contains(u"broken"_s));
}

// A client that writes an alarm per nag, a minute apart: of more than a
// hundred still to go off, the earliest hundred do, whatever order the
// file holds them in, and the log says so once; an alarm at a place among
// them waits for fixes too. The second to the 99th were shown before, and
// make no room: once they have rung, the next hundred go off.
TEST_F(AlarmSchedulerTest, OfMoreThanAHundredAlarmsTheEarliestHundredGoOff) {
    for (const int count : {100, 101, 10000}) {
        Reminder nagging{.identifier = QString::number(count), .title = QString::number(count)};
        for (int minute = count - 1; minute >= 0; --minute) {
            const Date at = march(4, 11, 10).addingTimeInterval(60.0 * minute);
            nagging.alarms.push_back(Alarm::at(at));
            if (minute >= 1 && minute <= 98) nagging.alarms.edit().back().acknowledged = at;
        }
        add(nagging);
    }
    const StructuredLocation home{.title = u"Home"_s, .geoLocation = GeoLocation{52.3731, 4.8922}, .radius = 100};
    Reminder placed{.identifier = u"placed"_s, .title = u"Placed"_s};
    for (int day = 0; day < 150; ++day)
        placed.alarms.push_back(Alarm::at(march(20, 9, 0).addingTimeInterval(86400.0 * day)));
    placed.alarms.push_back(Alarm::on(home, AlarmProximity::enter));
    add(placed);
    LogCapture log("com.quorvandell.tavlin.alarms", QtInfoMsg);
    startAt(march(4, 11, 0));
    EXPECT_EQ(scheduler->nextFireDate(), march(4, 11, 10));
    runTo(march(4, 11, 10));
    std::vector<QString> titles = postedTitles(3);
    std::ranges::sort(titles);
    EXPECT_EQ(titles, (std::vector<QString>{u"100"_s, u"10000"_s, u"101"_s}));
    EXPECT_EQ(scheduler->nextFireDate(), march(4, 12, 49));

    // Each again at its hundredth alarm (acknowledged once shown), and on
    // past it: the 101st of 101, and the 10000's one a minute.
    const auto hundredthShown = [&] {
        return acknowledgedOf(u"100"_s, 0) == march(4, 12, 49) && acknowledgedOf(u"101"_s, 1) == march(4, 12, 49) &&
               acknowledgedOf(u"10000"_s, 9900) == march(4, 12, 49);
    };
    runTo(march(4, 12, 49));
    ASSERT_TRUE(runMainLoopUntil(hundredthShown));
    EXPECT_EQ(scheduler->nextFireDate(), march(4, 12, 50));
    runTo(march(4, 12, 50));
    ASSERT_TRUE(runMainLoopUntil([&] {
        return acknowledgedOf(u"101"_s, 0) == march(4, 12, 50) && acknowledgedOf(u"10000"_s, 9899) == march(4, 12, 50);
    }));
    const std::size_t posted = server->calls(u"Notify"_s).size();
    for (int minute = 51; minute <= 59; ++minute) runTo(march(4, 12, minute));
    ASSERT_TRUE(runMainLoopUntil([&] { return acknowledgedOf(u"10000"_s, 9890) == march(4, 12, 59); }));
    EXPECT_GT(server->calls(u"Notify"_s).size(), posted);
    EXPECT_EQ(acknowledgedOf(u"10000"_s, 9889), std::nullopt) << "13:00 is still to come";
    QStringList lines = log.take();
    lines.sort();
    EXPECT_EQ(lines, (QStringList{u"only the earliest 100 of the 10000 alarms of 10000 go off"_s,
                                  u"only the earliest 100 of the 151 alarms of placed go off"_s}));

    FakeLocationManager location(LocationAuthorization::authorizedAlways);
    scheduler->setLocationManager(&location);
    EXPECT_EQ(location.locationRequests(), 1);
    const std::size_t beforeHome = server->calls(u"Notify"_s).size();
    location.deliver({{.latitude = 52.38, .longitude = 4.8922}});
    location.deliver({{.latitude = 52.3732, .longitude = 4.8922}});
    EXPECT_EQ(postedTitles(beforeHome + 1).back(), u"Placed · Home"_s);
}

// How the scheduler learns of a change: from the store, which names the
// reminders its writes changed (looked at one by one), or as a change of
// anything (a look at every reminder).
enum class Told { oneByOne, asAChangeOfAll };

// A change in the store, made as the user's edits make it.
using Change = std::function<void(EventStore&)>;

// One step of a day: the wall clock moves to `at` (the timer goes off on
// the way when it is due), the change is saved and the scheduler looks.
struct Step {
    const char* name;
    Date at;
    Change change;
    std::optional<Date> armedFor;
    std::vector<QString> shownSoFar;
};

Reminder openTitled(EventStore& store, const QString& title) {
    for (const Reminder& reminder : store.fetchIncompleteReminders())
        if (reminder.title == title) return reminder;
    ADD_FAILURE() << "no open reminder " << title.toStdString();
    return {};
}

Change adding(const QString& title, std::optional<DateComponents> due, std::vector<Alarm> alarms) {
    return [=](EventStore& store) {
        Reminder made = store.newReminder();
        made.title = title;
        made.listIdentifier = u"L1"_s;
        made.dueDateComponents = due;
        made.alarms = alarms;
        EXPECT_EQ(store.save(made), std::nullopt);
    };
}

Change editing(const QString& title, std::function<void(Reminder&)> edit) {
    return [=](EventStore& store) {
        Reminder reminder = openTitled(store, title);
        edit(reminder);
        EXPECT_EQ(store.save(reminder), std::nullopt);
    };
}

Change deleting(const QString& title) {
    return [=](EventStore& store) { EXPECT_EQ(store.remove(openTitled(store, title)), std::nullopt); };
}

class AlarmsFollowChanges : public AlarmSchedulerTest, public ::testing::WithParamInterface<Told> {};

// Whichever way the scheduler learns of them, the same changes arm the
// same timer and show the same alarms.
TEST_P(AlarmsFollowChanges, ArmTheSameTimerAndShowTheSameAlarms) {
    add({.identifier = u"W"_s, .title = u"Water"_s, .alarms = {Alarm::at(march(4, 9, 0))}});
    add({.identifier = u"S"_s,
         .title = u"Stand up"_s,
         .dueDateComponents = floating(4, 10, 0),
         .recurrenceRules = {{.frequency = RecurrenceRule::Frequency::daily}},
         .alarms = {offset(0)}});
    add({.identifier = u"C"_s, .title = u"Call"_s, .dueDateComponents = floating(4, 12, 0), .alarms = {offset(-900)}});
    const auto done = [](Reminder& reminder) {
        reminder.completed = true;
        reminder.completionDate = march(4, 8, 25);  // the step's time
    };
    const std::vector<Step> steps{
        {"added before the earliest",
         march(4, 8, 5),
         adding(u"Tea"_s, std::nullopt, {Alarm::at(march(4, 8, 30))}),
         march(4, 8, 30),
         {}},
        {"its due time moved later",
         march(4, 8, 10),
         editing(u"Tea"_s,
                 [](Reminder& tea) {
                     tea.dueDateComponents = floating(4, 11, 0);
                     tea.alarms = {offset(0)};
                 }),
         march(4, 9, 0),
         {}},
        {"retitled, its alarm as it was",
         march(4, 8, 15),
         editing(u"Water"_s, [](Reminder& water) { water.title = u"Water the plants"_s; }),
         march(4, 9, 0),
         {}},
        {"completed", march(4, 8, 20), editing(u"Water the plants"_s, done), march(4, 10, 0), {}},
        {"a repeating one done ahead of its time", march(4, 8, 25), editing(u"Stand up"_s, done), march(4, 11, 0), {}},
        {"deleted", march(4, 8, 30), deleting(u"Tea"_s), march(4, 11, 45), {}},
        {"added with an alarm that went off since the last look",
         march(4, 8, 40),
         adding(u"Late"_s, std::nullopt, {Alarm::at(march(4, 8, 35))}),
         march(4, 11, 45),
         {u"Late"_s}},
        {"acknowledged ahead of its time by another client",
         march(4, 8, 45),
         editing(u"Call"_s, [](Reminder& call) { call.alarms.edit()[0].acknowledged = march(4, 11, 46); }),
         march(5, 10, 0),
         {u"Late"_s}},
        {"the next occurrence goes off", march(5, 10, 0), [](EventStore&) {}, std::nullopt, {u"Late"_s, u"Stand up"_s}},
    };

    startAt(march(4, 8, 0));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        runTo(step.at);
        step.change(store);
        if (GetParam() == Told::oneByOne) scheduler->check();  // as the shell does after its own writes
        else store.changeByAnotherProcess([](MemoryEventStore::Contents&) {});
        EXPECT_EQ(scheduler->nextFireDate(), step.armedFor);
        if (!step.shownSoFar.empty()) {
            EXPECT_EQ(postedTitles(step.shownSoFar.size()), step.shownSoFar);
        }
        // What was shown is acknowledged before the next step.
        ASSERT_TRUE(runMainLoopUntil([&] {
            const std::vector<Reminder> open = store.fetchIncompleteReminders();
            return std::ranges::none_of(open, [&](const Reminder& reminder) {
                return std::ranges::count(step.shownSoFar, reminder.title) > 0 && !reminder.alarms[0].acknowledged;
            });
        }));
    }
    EXPECT_EQ(server->calls(u"Notify"_s).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Told, AlarmsFollowChanges, ::testing::Values(Told::oneByOne, Told::asAChangeOfAll),
                         [](const auto& info) {
                             return std::string(info.param == Told::oneByOne ? "OneByOne" : "AsAChangeOfAll");
                         });

// A reminder made on another device shortly before its alarm reaches the
// folder by sync after it: shown when it arrives, once, as at start; one
// older than a day, or acknowledged by another client, is not.
TEST_P(AlarmsFollowChanges, AnAlarmThatArrivesAfterItsMinuteIsShownOnArrivalOnce) {
    startAt(march(4, 11, 0));
    runTo(march(4, 11, 30));
    scheduler->check();  // a look after their minutes
    const auto arrive = [&](const Change& change) {
        change(store);
        if (GetParam() == Told::oneByOne) scheduler->check();
        else store.changeByAnotherProcess([](MemoryEventStore::Contents&) {});
    };
    arrive(adding(u"Late"_s, std::nullopt, {Alarm::at(march(4, 11, 20))}));
    arrive(adding(u"Old"_s, std::nullopt, {Alarm::at(march(3, 11, 0))}));
    arrive(adding(u"Seen"_s, std::nullopt, {acknowledgedAt(Alarm::at(march(4, 11, 10)), march(4, 11, 11))}));
    EXPECT_EQ(postedTitles(1), std::vector<QString>{u"Late"_s});
    ASSERT_TRUE(runMainLoopUntil([&] { return openTitled(store, u"Late"_s).alarms[0].acknowledged.has_value(); }));
    arrive(adding(u"Sentinel"_s, std::nullopt, {Alarm::at(march(4, 11, 31))}));
    runTo(march(4, 11, 31));
    EXPECT_EQ(postedTitles(2), (std::vector<QString>{u"Late"_s, u"Sentinel"_s}));
}

// A store that learns of another program's change while it is read tells
// of it in the middle of the look: the look after it shows nothing twice.
TEST_F(AlarmSchedulerTest, AChangeLearntOfDuringALookShowsNothingTwice) {
    add({.identifier = u"R"_s, .title = u"Once"_s, .alarms = {Alarm::at(march(4, 11, 19))}});
    startAt(march(4, 11, 0));
    store.changeAtNextRead([](MemoryEventStore::Contents& held) {
        held.reminders.push_back({.identifier = u"S"_s,
                                  .title = u"Sentinel"_s,
                                  .listIdentifier = u"L1"_s,
                                  .alarms = {Alarm::at(march(4, 11, 21))}});
    });
    runTo(march(4, 11, 19));
    ASSERT_TRUE(waitForAcknowledgement(u"R"_s));
    EXPECT_EQ(scheduler->nextFireDate(), march(4, 11, 21));
    runTo(march(4, 11, 21));
    EXPECT_EQ(postedTitles(2), (std::vector<QString>{u"Once"_s, u"Sentinel"_s}));
}

// A look at all keeps the earliest alarms to come; an alarm moved past
// those kept is found by the look at all once changes have used them up.
TEST_F(AlarmSchedulerTest, AlarmsPastThoseKeptAreFoundOnceTheyAreUsedUp) {
    const int count = int(AlarmScheduler::keptAlarms) + 4;
    const auto alarmAt = [](int minutes) { return march(4, 12, 0).addingTimeInterval(60.0 * minutes); };
    const auto identifier = [](int i) { return u"R%1"_s.arg(i); };
    store.changeByAnotherProcess([&](MemoryEventStore::Contents& held) {
        for (int i = 0; i < count; ++i)
            held.reminders.push_back({.identifier = identifier(i),
                                      .title = identifier(i),
                                      .listIdentifier = u"L1"_s,
                                      .alarms = {Alarm::at(alarmAt(i))}});
    });
    const auto change = [&](int i, const std::function<void(Reminder&)>& edit) {
        Reminder reminder = *store.reminder(identifier(i));
        edit(reminder);
        ASSERT_EQ(store.save(reminder), std::nullopt);
        scheduler->check();
    };
    const auto moveTo = [](Date at) { return [at](Reminder& reminder) { reminder.alarms = {Alarm::at(at)}; }; };
    const auto complete = [](Reminder& reminder) { reminder.completed = true; };

    startAt(march(4, 11, 0));
    EXPECT_EQ(scheduler->nextFireDate(), alarmAt(0));
    change(count - 1, moveTo(march(4, 11, 30)));
    EXPECT_EQ(scheduler->nextFireDate(), march(4, 11, 30));
    change(0, moveTo(alarmAt(count)));
    change(count - 1, complete);
    for (int i = 1; i < count - 1; ++i) {
        EXPECT_EQ(scheduler->nextFireDate(), alarmAt(i)) << i;
        change(i, complete);
    }
    EXPECT_EQ(scheduler->nextFireDate(), alarmAt(count));
    change(0, complete);
    EXPECT_EQ(scheduler->nextFireDate(), std::nullopt);
}

// A change the store names costs a look at that reminder alone; one it
// cannot name, a look at all of them.
TEST_F(AlarmSchedulerTest, AChangeOfOneReminderIsNotALookAtAll) {
    add({.identifier = u"A"_s, .title = u"A"_s, .alarms = {Alarm::at(march(4, 12, 0))}});
    add({.identifier = u"B"_s, .title = u"B"_s, .alarms = {Alarm::at(march(4, 13, 0))}});
    LogCapture log("com.quorvandell.tavlin.alarms");
    startAt(march(4, 11, 0));
    EXPECT_EQ(log.take().filter(u"looked at the alarms of 2 open reminders"_s).size(), 1);
    Reminder moved = *store.reminder(u"B"_s);
    moved.alarms = {Alarm::at(march(4, 11, 30))};
    ASSERT_EQ(store.save(moved), std::nullopt);
    scheduler->check();
    EXPECT_EQ(scheduler->nextFireDate(), march(4, 11, 30));
    EXPECT_EQ(log.take().filter(u"looked at"_s).size(), 0);
    store.changeByAnotherProcess([](MemoryEventStore::Contents&) {});
    EXPECT_EQ(log.take().filter(u"looked at"_s).size(), 1);
}

class AlarmsFollowASync : public AlarmSchedulerTest, public ::testing::WithParamInterface<int> {};

// A sync of one file, of as many as a look one by one once took, and of
// a thousand: the store names each reminder it changed, and the changed
// alarms alone are looked at. Each of them goes off at its new time, none
// at its former one, and the alarm the sync left alone still goes off.
TEST_P(AlarmsFollowASync, EachChangedAlarmGoesOffAtItsNewTimeAndNoneIsLost) {
    const int count = GetParam();
    const auto identifier = [](int i) { return u"R%1"_s.arg(i); };
    add({.identifier = u"K"_s, .title = u"Kept"_s, .alarms = {Alarm::at(march(4, 11, 45))}});
    store.changeByAnotherProcess([&](MemoryEventStore::Contents& held) {
        for (int i = 0; i < count; ++i)
            held.reminders.push_back({.identifier = identifier(i),
                                      .title = identifier(i),
                                      .listIdentifier = u"L1"_s,
                                      .alarms = {Alarm::at(march(4, 13, 0).addingTimeInterval(10.0 * i))}});
    });
    LogCapture log("com.quorvandell.tavlin.alarms");
    startAt(march(4, 11, 0));
    EXPECT_EQ(log.take().filter(u"looked at"_s).size(), 1);
    runTo(march(4, 11, 10));
    store.changeEachByAnotherProcess([&](MemoryEventStore::Contents& held) {
        for (Reminder& reminder : held.reminders)
            if (reminder.identifier != u"K"_s) reminder.alarms = {Alarm::at(march(4, 11, 30))};
    });
    EXPECT_EQ(log.take().filter(u"looked at"_s).size(), 0);
    EXPECT_EQ(scheduler->nextFireDate(), march(4, 11, 30));

    runTo(march(4, 11, 30));
    ASSERT_TRUE(runMainLoopUntil(
        [&] {
            for (int i = 0; i < count; ++i)
                if (acknowledgedOf(identifier(i)) != march(4, 11, 30)) return false;
            return true;
        },
        30s));
    const std::vector<QString> shown = postedTitles(count == 1 ? 1 : 4);
    if (count > int(AlarmScheduler::shownAtOnce)) {
        EXPECT_EQ(shown.back(), u"%1 more reminders are due"_s.arg(count - 3));
    }
    EXPECT_EQ(scheduler->nextFireDate(), march(4, 11, 45));
    const std::size_t before = server->calls(u"Notify"_s).size();
    runTo(march(4, 11, 45));
    // Beside it, the count of those not shown one by one may be posted
    // again, before it or after.
    EXPECT_TRUE(runMainLoopUntil(
        [&] {
            const auto calls = server->calls(u"Notify"_s);
            return std::any_of(calls.begin() + std::ptrdiff_t(std::min(before, std::size_t(calls.size()))), calls.end(),
                               [](const auto& call) { return call.arguments.at(3).toString() == u"Kept"_s; });
        },
        30s));
    EXPECT_EQ(scheduler->nextFireDate(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Changed, AlarmsFollowASync, ::testing::Values(1, 64, 1000));

}  // namespace

// The system's zone goes from Amsterdam to Tokyo while an alarm at a
// floating nine o'clock waits: it goes off at nine in Tokyo.
TEST_F(AlarmSchedulerTest, AFloatingAlarmFollowsAChangeOfTheSystemsZone) {
    QTemporaryDir etc;
    const QString localtime = etc.filePath(u"localtime"_s);
    ASSERT_TRUE(QFile::link(u"/usr/share/zoneinfo/Europe/Amsterdam"_s, localtime));
    TimeZoneChanges zoneChanges({.localtime = localtime,
                                 .timezoneFile = etc.filePath(u"timezone"_s),
                                 .tzVariable = {},
                                 .systemBus = QDBusConnection(u"none"_s)});
    add({.identifier = u"R"_s,
         .title = u"Stretch your legs"_s,
         .dueDateComponents = floating(5, 9, 0),
         .alarms = {offset(0)}});
    startAt(march(4, 20, 0));
    QObject::connect(&zoneChanges, &TimeZoneChanges::changed, &*scheduler, &AlarmScheduler::setTimeZone);
    EXPECT_EQ(scheduler->nextFireDate(), march(5, 9, 0));

    // As timedated does it: a new link renamed over the old one.
    const QString replacement = etc.filePath(u"localtime.new"_s);
    ASSERT_TRUE(QFile::link(u"/usr/share/zoneinfo/Asia/Tokyo"_s, replacement));
    ASSERT_EQ(std::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(localtime).constData()), 0);
    const Date nineInTokyo = Date::fromQDateTime(QDateTime(QDate(2026, 3, 5), QTime(9, 0), QTimeZone("Asia/Tokyo")));
    ASSERT_TRUE(runMainLoopUntil([&] { return scheduler->nextFireDate() == nineInTokyo; }));
    runTo(nineInTokyo);
    EXPECT_EQ(postedTitles(1), std::vector<QString>{u"Stretch your legs"_s});
}

// Five that a sync brings in together after their minutes are one batch,
// as at start: the three due first and one that counts the others.
TEST_F(AlarmSchedulerTest, AlarmsThatArriveLateTogetherAreShownAsOne) {
    startAt(march(4, 11, 0));
    runTo(march(4, 11, 30));
    scheduler->check();  // a look after their minutes
    store.changeByAnotherProcess([](MemoryEventStore::Contents& held) {
        for (int i = 1; i <= 5; ++i) {
            held.reminders.push_back({.identifier = u"R%1"_s.arg(i),
                                      .title = u"R%1"_s.arg(i),
                                      .listIdentifier = u"L1"_s,
                                      .dueDateComponents = floating(4, 11, 10 + i),
                                      .alarms = {offset(0)}});
        }
    });
    EXPECT_EQ(postedTitles(4), (std::vector<QString>{u"R1"_s, u"R2"_s, u"R3"_s, u"2 more reminders are due"_s}));
    ASSERT_TRUE(runMainLoopUntil([&] { return acknowledgedOf(u"R5"_s).has_value(); }));
    EXPECT_EQ(server->calls(u"Notify"_s).size(), 4u);
}

// Made at a floating 22:20 under UTC, run under Berlin: Tavlin's alarm goes
// off at 22:20 in Berlin once the zone changes, and reads "22:20"; it now
// follows the due time. Another program's alarm at the same instant is left
// as it was written.
TEST_F(AlarmSchedulerTest, TavlinsAlarmAtAFloatingDueInstantFollowsTheDueTimeToANewZone) {
    calendar = Calendar::gregorian(TimeZone::gmt(), Locale(u"en_GB"_s));
    const Date utc2220 = Date::fromQDateTime(QDateTime(QDate(2026, 3, 4), QTime(22, 20), QTimeZone::utc()));
    Alarm ours = Alarm::at(utc2220);
    ours.dueTimeAlarm = true;
    add({.identifier = u"R"_s, .title = u"Stretch"_s, .dueDateComponents = floating(4, 22, 20), .alarms = {ours}});
    add({.identifier = u"T"_s,
         .title = u"Theirs"_s,
         .dueDateComponents = floating(4, 22, 20),
         .alarms = {Alarm::at(utc2220)}});
    startAt(march(4, 20, 0));
    EXPECT_EQ(scheduler->nextFireDate(), utc2220);

    scheduler->setTimeZone(TimeZone::fromIdentifier(u"Europe/Berlin"_s).value());
    const Date berlin2220 =
        Date::fromQDateTime(QDateTime(QDate(2026, 3, 4), QTime(22, 20), QTimeZone("Europe/Berlin")));
    const Reminder moved = *store.reminder(u"R"_s);
    ASSERT_EQ(moved.alarms.size(), 1u);
    EXPECT_EQ(moved.alarms[0], Alarm{.relativeOffset = 0});
    EXPECT_TRUE(moved.alarms[0].dueTimeAlarm);
    EXPECT_EQ(store.reminder(u"T"_s)->alarms, std::vector{Alarm::at(utc2220)});
    EXPECT_EQ(scheduler->nextFireDate(), berlin2220);
    runTo(berlin2220);
    ASSERT_TRUE(server->waitForCalls(u"Notify"_s, 1));
    EXPECT_EQ(postedTitles(1), std::vector<QString>{u"Stretch"_s});
    EXPECT_EQ(server->calls(u"Notify"_s).at(0).arguments.at(4), u"22:20 · Home"_s);
}

// Shown at a floating 22:20 in Berlin, an alarm is not shown again at 22:20
// in New York after the flight west, whether Tavlin ran through the change
// of zone or started again after it; one not shown yet goes off at its time
// there.
TEST_F(AlarmSchedulerTest, AFloatingAlarmShownBeforeMovingWestIsNotShownAgain) {
    const QTimeZone newYork("America/New_York");
    const auto inNewYork = [&](int hour, int minute) {
        return Date::fromQDateTime(QDateTime(QDate(2026, 3, 4), QTime(hour, minute), newYork));
    };
    const TimeZone berlin = TimeZone::fromIdentifier(u"Europe/Berlin"_s).value();
    const TimeZone newYorkZone = TimeZone::fromIdentifier(u"America/New_York"_s).value();
    for (const bool restarts : {false, true}) {
        SCOPED_TRACE(restarts ? "started again in New York" : "running through the change");
        scheduler.reset();
        notifications.reset();
        server.reset();
        QFile::remove(recordPath);
        calendar.setTimeZone(berlin);
        store.changeByAnotherProcess([](MemoryEventStore::Contents& held) { held.reminders.clear(); });
        add({.identifier = u"R"_s,
             .title = u"Stretch"_s,
             .dueDateComponents = floating(4, 22, 20),
             .alarms = {offset(0)}});
        add({.identifier = u"L"_s,
             .title = u"Later"_s,
             .dueDateComponents = floating(4, 23, 30),
             .alarms = {offset(0)}});
        add({.identifier = u"S"_s, .title = u"Sentinel"_s, .alarms = {Alarm::at(inNewYork(22, 21))}});
        startAt(march(4, 22, 0));
        runTo(march(4, 22, 20));
        ASSERT_TRUE(waitForAcknowledgement(u"R"_s));

        runTo(march(4, 22, 25));
        if (restarts) {
            scheduler->closeOnQuit();
            calendar.setTimeZone(newYorkZone);
            restart();
        } else {
            scheduler->setTimeZone(newYorkZone);
        }
        EXPECT_EQ(scheduler->nextFireDate(), inNewYork(22, 21));
        runTo(inNewYork(22, 21));
        runTo(inNewYork(23, 30));
        const std::vector<QString> titles = postedTitles(restarts ? 4 : 3);
        EXPECT_EQ(std::ranges::count(titles, u"Stretch"_s), restarts ? 2 : 1) << "once, and once again after quitting";
        EXPECT_EQ(std::ranges::count(titles, u"Sentinel"_s), 1);
        EXPECT_EQ(titles.back(), u"Later"_s);
    }
}

namespace {

// The record's reminders and the number each has on screen (0: counted, or
// not shown).
std::map<QString, uint> recordedIn(const QString& path) {
    QFile file(path);
    std::map<QString, uint> noted;
    if (!file.open(QIODevice::ReadOnly)) return noted;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).object().value(u"alarms"_s).toArray())
        noted[value.toObject().value(u"reminder"_s).toString()] =
            uint(value.toObject().value(u"notification"_s).toInt());
    return noted;
}

}  // namespace

// The notification server ends and starts again under Tavlin (restarted, or
// replaced by another): what it showed went with it. Tavlin shows again
// what stands, silently and as new notifications, and the new server's
// numbers answer.
TEST_F(AlarmSchedulerTest, WhatStandsIsShownAgainByARestartedNotificationServer) {
    for (const QString& id : {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s})
        add({.identifier = id, .title = id, .alarms = {Alarm::at(march(4, 11, 19))}});
    startAt(march(4, 11, 18));
    runTo(march(4, 11, 19));
    ASSERT_TRUE(runMainLoopUntil([&] { return server->shown().size() == 4 && acknowledgedOf(u"E"_s); }));

    server.reset();
    server.emplace(bus.connect());
    ASSERT_TRUE(server->isRegistered());
    ASSERT_TRUE(runMainLoopUntil([&] { return server->shown().size() == 4; }));
    QStringList titles;
    for (const FakeNotificationServer::Call& call : server->calls(u"Notify"_s)) {
        titles << call.arguments.at(3).toString();
        EXPECT_EQ(call.arguments.at(1).toUInt(), 0u) << "no number of the former server";
        EXPECT_EQ(call.arguments.at(6).toMap().value(u"suppress-sound"_s), true);
    }
    titles.sort();
    EXPECT_EQ(titles, (QStringList{u"2 more reminders are due"_s, u"A"_s, u"B"_s, u"C"_s}));
    QStringList opened;
    QObject::connect(&*scheduler, &AlarmScheduler::showRequested, [&](const QStringList& ids) { opened = ids; });
    server->invokeAction(firstNumberOf(u"2 more reminders are due"_s), u"default"_s);
    ASSERT_TRUE(runMainLoopUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, (QStringList{u"D"_s, u"E"_s}));
}

// Tavlin ends (a crash) within an alarm's minute, after one notification
// and before the next: the one posted was noted as it was posted, so the
// next Tavlin takes it over in place, and its buttons reach that Tavlin.
TEST_F(AlarmSchedulerTest, ANotificationPostedBeforeACrashInItsMinuteIsTakenOver) {
    for (const QString& id : {u"A"_s, u"B"_s})
        add({.identifier = id, .title = id, .alarms = {Alarm::at(march(4, 11, 19))}});
    server.emplace(bus.connect(), FakeNotificationServer::Answers::whenReleased);
    startAt(march(4, 11, 18), false);
    runTo(march(4, 11, 19));
    // Answered until B's post comes, which waits: A is on screen, and noted.
    ASSERT_TRUE(runMainLoopUntil([&] {
        if (server->calls(u"Notify"_s).size() < 2) server->release();
        return recordedIn(recordPath)[u"A"_s] != 0;
    }));
    scheduler.reset();
    notifications.reset();

    restart();
    QStringList completed;
    QObject::connect(&*scheduler, &AlarmScheduler::completionRequested, [&](const QString& id) { completed << id; });
    const auto postedInPlace = [&] {
        return std::ranges::any_of(server->calls(u"Notify"_s), [](const FakeNotificationServer::Call& call) {
            return call.arguments.at(3) == u"A"_s && call.arguments.at(1).toUInt() == 1;
        });
    };
    ASSERT_TRUE(runMainLoopUntil([&] {
        server->release();
        return postedInPlace() && notifications->isShown(u"alarm-A"_s);
    }));
    server->invokeAction(1, u"complete"_s);
    ASSERT_TRUE(runMainLoopUntil([&] { return !completed.isEmpty(); }));
    EXPECT_EQ(completed, QStringList{u"A"_s});
}

// A notification follows its reminder as other programs change it: a new
// title or time is shown in its place, done it says so without buttons
// and reopened it has them again; moved on so that it is no longer due, or
// deleted, it closes.
TEST_F(AlarmSchedulerTest, ANotificationFollowsItsReminder) {
    struct Step {
        std::function<void(Reminder&)> change;  // nothing: deleted
        // What is on screen after it: the title, the body and the buttons'
        // count; nothing: closed.
        std::optional<std::tuple<QString, QString, int>> shown;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const auto titled = [](QString title) { return [title](Reminder& r) { r.title = title; }; };
    const Case cases[] = {
        {"renamed", {{titled(u"Stretch your back"_s), std::tuple(u"Stretch your back"_s, u"11:19 · Home"_s, 6)}}},
        // As an edit in Tavlin leaves it: the alarm that moved into the past marked as shown.
        {"due earlier today",
         {{[](Reminder& r) {
               r.dueDateComponents = floating(4, 11, 10);
               r.alarms = {acknowledgedAt(Alarm::at(march(4, 11, 10)), march(4, 11, 19))};
           },
           std::tuple(u"Stretch"_s, u"11:10 · Home"_s, 6)}}},
        {"moved to tomorrow",
         {{[](Reminder& r) {
               r.dueDateComponents = floating(5, 11, 19);
               r.alarms = {Alarm::at(march(5, 11, 19))};
           },
           std::nullopt}}},
        {"completed elsewhere, then reopened",
         {{[](Reminder& r) { r.completed = true; }, std::tuple(u"Stretch"_s, u"Completed\n11:19 · Home"_s, 2)},
          {[](Reminder& r) { r.completed = false; }, std::tuple(u"Stretch"_s, u"11:19 · Home"_s, 6)}}},
        {"deleted by another program", {{nullptr, std::nullopt}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beginAgain();
        add({.identifier = u"R"_s,
             .title = u"Stretch"_s,
             .dueDateComponents = floating(4, 11, 19),
             .alarms = {Alarm::at(march(4, 11, 19))}});
        startAt(march(4, 11, 18));
        runTo(march(4, 11, 19));
        ASSERT_TRUE(waitForAcknowledgement(u"R"_s));
        for (const Step& step : c.steps) {
            const std::size_t posts = server->calls(u"Notify"_s).size();
            store.changeByAnotherProcess([&](MemoryEventStore::Contents& held) {
                std::erase_if(held.reminders, [&](Reminder& r) {
                    if (r.identifier != u"R"_s) return false;
                    if (step.change) step.change(r);
                    return !step.change;
                });
            });
            if (!step.shown) {
                ASSERT_TRUE(runMainLoopUntil([&] { return server->shown().isEmpty(); }));
                EXPECT_EQ(server->calls(u"CloseNotification"_s).size(), 1u);
                continue;
            }
            ASSERT_TRUE(server->waitForCalls(u"Notify"_s, posts + 1));
            const QVariantList posted = server->calls(u"Notify"_s).back().arguments;
            EXPECT_EQ(posted.at(1).toUInt(), 1u) << "in place of the one shown";
            EXPECT_EQ(posted.at(3).toString(), std::get<0>(*step.shown));
            EXPECT_EQ(posted.at(4).toString(), std::get<1>(*step.shown));
            EXPECT_EQ(posted.at(5).toStringList().size(), std::get<2>(*step.shown));
            EXPECT_EQ(posted.at(6).toMap().value(u"suppress-sound"_s), true);
        }
    }
}

// Tavlin ends with alarms counted by the "more" notification; two of them
// are moved to tomorrow before the next start. That start counts only what
// is still due: the four left stand alone, and nothing counts them.
TEST_F(AlarmSchedulerTest, AfterARestartWhatIsNoLongerDueIsNotCounted) {
    for (const QString& id : {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s})
        add({.identifier = id, .title = id, .alarms = {Alarm::at(march(4, 11, 19))}});
    startAt(march(4, 11, 18));
    runTo(march(4, 11, 19));
    ASSERT_TRUE(runMainLoopUntil([&] { return recordedIn(recordPath).size() == 6 && acknowledgedOf(u"F"_s); }));
    scheduler.reset();
    notifications.reset();
    const std::vector<QString> notedAlone = [&] {
        std::vector<QString> alone;
        for (const auto& [id, number] : recordedIn(recordPath))
            if (number != 0) alone.push_back(id);
        return alone;
    }();
    ASSERT_EQ(notedAlone, (std::vector<QString>{u"A"_s, u"B"_s, u"C"_s}));
    store.changeByAnotherProcess([](MemoryEventStore::Contents& held) {
        for (Reminder& r : held.reminders)
            if (r.identifier == u"D"_s || r.identifier == u"E"_s) r.alarms = {Alarm::at(march(5, 11, 19))};
    });

    restart();
    const auto onScreen = [&] {
        QStringList titles;
        for (const uint id : server->shown()) titles << titleOf(id);
        titles.sort();
        return titles;
    };
    EXPECT_TRUE(runMainLoopUntil([&] {
        return onScreen() == QStringList{u"A"_s, u"B"_s, u"C"_s, u"F"_s};
    })) << onScreen().join(u", "_s).toStdString();
    EXPECT_EQ(recordedIn(recordPath).size(), 4u);
}

// A server that stacks alike notifications (dunst's stack_duplicates)
// closes the older as "expired" when the alike one comes. Its alarm is still
// to be answered: answered through the notification that stands for both,
// it is shown again; opened, both are shown; dismissed, both are.
TEST_F(AlarmSchedulerTest, AnAlarmStackedUnderAnAlikeOneStaysToBeAnswered) {
    struct Case {
        const char* name;
        QString action;  // on the notification that stands; empty: dismissed
        QStringList opened;
        bool shownAgain;
    };
    const Case cases[] = {
        {"completed", u"complete"_s, {}, true},
        {"opened", u"default"_s, {u"A2"_s, u"A1"_s}, false},
        {"dismissed", QString(), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beginAgain();
        for (const QString& id : {u"A1"_s, u"A2"_s})
            add({.identifier = id, .title = u"Call mom"_s, .alarms = {Alarm::at(march(4, 11, 19))}});
        startAt(march(4, 11, 18));
        QStringList opened;
        QObject::connect(&*scheduler, &AlarmScheduler::showRequested, [&](const QStringList& ids) { opened = ids; });
        runTo(march(4, 11, 19));
        ASSERT_TRUE(runMainLoopUntil([&] { return server->shown().size() == 2 && acknowledgedOf(u"A2"_s); }));
        ASSERT_EQ(titleOf(1), u"Call mom"_s);
        server->closeUnasked(1, 1);
        ASSERT_TRUE(runMainLoopUntil([&] { return !notifications->isShown(u"alarm-A1"_s); }));
        runMainLoopUntil([] { return false; }, 100ms);
        EXPECT_EQ(recordedIn(recordPath), (std::map<QString, uint>{{u"A1"_s, 0}, {u"A2"_s, 2}}));
        EXPECT_EQ(server->calls(u"Notify"_s).size(), 2u) << "not posted again beside the one that stands for it";

        if (c.action.isEmpty()) server->dismiss(2);
        else server->invokeAction(2, c.action);
        if (c.shownAgain) {
            ASSERT_TRUE(server->waitForCalls(u"Notify"_s, 3));
            EXPECT_EQ(server->calls(u"Notify"_s).back().arguments.at(3), u"Call mom"_s);
            EXPECT_TRUE(runMainLoopUntil([&] { return notifications->isShown(u"alarm-A1"_s); }));
        } else {
            ASSERT_TRUE(runMainLoopUntil([&] { return recordedIn(recordPath).empty(); }));
            EXPECT_EQ(server->calls(u"Notify"_s).size(), 2u);
        }
        EXPECT_EQ(opened, c.opened);
    }
}

// A crash while a post was under way leaves a bubble whose number Tavlin
// never learnt, beside the one the next Tavlin posts: "Mark as Completed" on
// it is heard and closes the other; on it again, once the reminder is done,
// it would move a repeat on twice, so it completes nothing.
TEST_F(AlarmSchedulerTest, ABubbleLeftByACrashCompletesItsReminderOnce) {
    add({.identifier = u"R"_s, .title = u"Call mom"_s, .alarms = {Alarm::at(march(4, 11, 19))}});
    add({.identifier = u"S"_s, .title = u"Water the plants"_s});
    startAt(march(4, 11, 18));
    QStringList completed;
    QObject::connect(&*scheduler, &AlarmScheduler::completionRequested, [&](const QString& id) { completed << id; });
    runTo(march(4, 11, 19));
    ASSERT_TRUE(runMainLoopUntil([&] { return notifications->isShown(u"alarm-R"_s) && acknowledgedOf(u"R"_s); }));

    constexpr uint unknown = 99;
    server->invokeAction(unknown, u"complete|tavlin|alarm-R"_s);
    ASSERT_TRUE(runMainLoopUntil([&] { return !completed.isEmpty() && !notifications->isShown(u"alarm-R"_s); }));
    store.changeByAnotherProcess([](MemoryEventStore::Contents& held) { held.reminders[0].completed = true; });
    server->invokeAction(unknown, u"complete|tavlin|alarm-R"_s);
    // Heard after the press before it.
    server->invokeAction(unknown + 1, u"complete|tavlin|alarm-S"_s);
    ASSERT_TRUE(runMainLoopUntil([&] { return completed.size() >= 2; }));
    EXPECT_EQ(completed, (QStringList{u"R"_s, u"S"_s}));
}

// A notification pressed again before Tavlin has closed it (a double click,
// or a server slow to close) is answered once: the second press neither
// opens one of two stacked alarms alone nor the panel on nothing, and puts
// the alarm off once. The alarm put off comes back in a new notification,
// whose press is heard.
TEST_F(AlarmSchedulerTest, ANotificationPressedTwiceIsAnsweredOnce) {
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QString>> reminders;  // identifier and title
        bool stacked;                                        // the server stacks the first under the second
        uint pressed;                                        // the server's number
        QString identifier;                                  // ours for it
        QString action;
        std::vector<QStringList> opened;
        QStringList completed;
        std::size_t alarmsOfFirst;  // afterwards: one more when put off
    };
    const std::vector<std::pair<QString, QString>> one{{u"R"_s, u"Call mom"_s}};
    const std::vector<std::pair<QString, QString>> alike{{u"A1"_s, u"Call mom"_s}, {u"A2"_s, u"Call mom"_s}};
    std::vector<std::pair<QString, QString>> five;
    for (const QString& id : {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}) five.emplace_back(id, id);
    const Case cases[] = {
        {"opened", one, false, 1, u"alarm-R"_s, u"default"_s, {{u"R"_s}}, {}, 1},
        {"completed", one, false, 1, u"alarm-R"_s, u"complete"_s, {}, {u"R"_s}, 1},
        {"put off", one, false, 1, u"alarm-R"_s, u"snooze"_s, {}, {}, 2},
        {"stacked, opened", alike, true, 2, u"alarm-A2"_s, u"default"_s, {{u"A2"_s, u"A1"_s}}, {}, 1},
        {"the count opened", five, false, 4, u"alarms-more"_s, u"default"_s, {{u"D"_s, u"E"_s}}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beginAgain();
        for (const auto& [id, title] : c.reminders)
            add({.identifier = id, .title = title, .alarms = {Alarm::at(march(4, 11, 19))}});
        startAt(march(4, 11, 18));
        std::vector<QStringList> opened;
        QStringList completed;
        QObject::connect(&*scheduler, &AlarmScheduler::showRequested,
                         [&](const QStringList& ids) { opened.push_back(ids); });
        QObject::connect(&*scheduler, &AlarmScheduler::completionRequested,
                         [&](const QString& id) { completed << id; });
        runTo(march(4, 11, 19));
        ASSERT_TRUE(runMainLoopUntil([&] {
            return notifications->isShown(c.identifier) && std::ranges::all_of(c.reminders, [&](const auto& each) {
                       return acknowledgedOf(each.first).has_value();
                   });
        }));
        if (c.stacked) {
            server->closeUnasked(1, 1);
            ASSERT_TRUE(runMainLoopUntil([&] { return recordedIn(recordPath)[c.reminders.front().first] == 0; }));
        }

        server->invokeAction(c.pressed, c.action);
        server->invokeAction(c.pressed, c.action);
        // Both presses come before the answer to Tavlin's close.
        ASSERT_TRUE(runMainLoopUntil([&] { return !notifications->isShown(c.identifier); }));
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(store.reminder(c.reminders.front().first)->alarms.size(), c.alarmsOfFirst);
        if (c.action == u"snooze"_s) {
            runTo(march(4, 12, 19));
            ASSERT_TRUE(runMainLoopUntil([&] { return notifications->isShown(c.identifier); }));
            server->invokeAction(notifications->serverId(c.identifier), u"default"_s);
            ASSERT_TRUE(runMainLoopUntil([&] { return !opened.empty(); }));
            EXPECT_EQ(opened, std::vector<QStringList>{{u"R"_s}});
        }
    }
}

// A reminder with more alarms than go off (a client that writes one per
// nag) rings with its earliest, and its notification then stands as any
// other does: through the next look, and taken over in place after a crash.
TEST_F(AlarmSchedulerTest, TheNotificationOfAReminderWithMoreAlarmsThanGoOffStands) {
    for (const bool crashes : {false, true}) {
        SCOPED_TRACE(crashes ? "after a crash" : "through a look");
        beginAgain();
        Reminder nagging{.identifier = u"N"_s, .title = u"Nagging"_s};
        for (std::size_t minute = 0; minute <= AlarmScheduler::alarmLimit; ++minute)
            nagging.alarms.push_back(Alarm::at(march(4, 11, 19).addingTimeInterval(60.0 * double(minute))));
        add(nagging);
        startAt(march(4, 11, 18));
        runTo(march(4, 11, 19));
        ASSERT_TRUE(waitForAcknowledgement(u"N"_s));
        ASSERT_EQ(recordedIn(recordPath), (std::map<QString, uint>{{u"N"_s, 1}}));

        if (crashes) {
            restart();
            // Posted again in place, or closed.
            ASSERT_TRUE(runMainLoopUntil([&] {
                return server->calls(u"Notify"_s).size() == 2 || !server->calls(u"CloseNotification"_s).empty();
            }));
            EXPECT_EQ(server->calls(u"Notify"_s).back().arguments.at(1), 1u);
        } else {
            // A look, which shows one that arrived after its minute.
            add({.identifier = u"S"_s, .title = u"Sentinel"_s, .alarms = {Alarm::at(march(4, 11, 19))}});
            ASSERT_TRUE(waitForAcknowledgement(u"S"_s));
        }
        EXPECT_TRUE(server->calls(u"CloseNotification"_s).empty());
        EXPECT_TRUE(runMainLoopUntil([&] { return recordedIn(recordPath)[u"N"_s] == 1; }));
    }
}

// An alarm of a reminder goes off again while a notification that shows
// it is being posted (alone, or counted by "more"): that post marks as
// shown what went off before it, and the newer alarm is marked once the
// post that shows it is answered.
TEST_F(AlarmSchedulerTest, AnAlarmThatGoesOffDuringAPostIsMarkedShownByThePostThatShowsIt) {
    struct Case {
        const char* name;
        QStringList others;  // at 11:19 only
        std::size_t heldPost;
        std::size_t postOfTheNewer;
    };
    const Case cases[] = {
        {"alone", {}, 1, 2},
        // A, B and C alone, and "more" counts D and R; from 11:20 R is alone
        // and C is folded into the count.
        {"counted", {u"A"_s, u"B"_s, u"C"_s, u"D"_s}, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beginAgain();
        for (const QString& id : c.others)
            add({.identifier = id, .title = id, .alarms = {Alarm::at(march(4, 11, 19))}});
        add({.identifier = u"R"_s,
             .title = u"R"_s,
             .alarms = {Alarm::at(march(4, 11, 19)), Alarm::at(march(4, 11, 20))}});
        server.emplace(bus.connect(), FakeNotificationServer::Answers::whenReleased);
        startAt(march(4, 11, 18), false);
        // Every call answered until the `count`th post, whose answer is held.
        std::size_t answered = 0;
        const auto answerUntilPost = [&](std::size_t count) {
            return runMainLoopUntil([&] {
                const std::vector<FakeNotificationServer::Call> calls = server->calls();
                const bool held =
                    !calls.empty() && calls.back().method == u"Notify"_s && server->calls(u"Notify"_s).size() == count;
                if (!held && calls.size() > answered) {
                    answered = calls.size();
                    server->release();
                }
                return held;
            });
        };
        runTo(march(4, 11, 19));
        ASSERT_TRUE(answerUntilPost(c.heldPost));
        runTo(march(4, 11, 20));

        ASSERT_TRUE(answerUntilPost(c.postOfTheNewer));
        EXPECT_EQ(server->calls(u"Notify"_s).back().arguments.at(3), u"R"_s);
        EXPECT_EQ(acknowledgedOf(u"R"_s, 0), march(4, 11, 19));
        EXPECT_EQ(acknowledgedOf(u"R"_s, 1), std::nullopt) << "marked before it is shown";
        server->release();
        EXPECT_TRUE(runMainLoopUntil([&] { return acknowledgedOf(u"R"_s, 1) == march(4, 11, 20); }));
    }
}
