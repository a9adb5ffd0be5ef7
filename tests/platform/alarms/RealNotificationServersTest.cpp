#include "platform/alarms/AlarmScheduler.h"

#include "platform/core/PowerEvents.h"
#include "platform/desktop/NotificationCenter.h"
#include "platform/eventstore/MemoryEventStore.h"
#include "support/MainLoop.h"
#include "support/PrivateSessionBus.h"
#include "support/XSession.h"

#include <gtest/gtest.h>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <optional>

using namespace tavlin::platform;
using namespace tavlin::testing;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

class StillPowerEvents final : public PowerEvents {};

Date march(int day, int hour, int minute) {
    return Date::fromQDateTime(QDateTime(QDate(2026, 3, day), QTime(hour, minute), QTimeZone("Europe/Amsterdam")));
}

// The scheduler against a real notification server as Debian sets it up
// (no user configuration), on a private bus and an X server of the test's own.
class RealNotificationServer : public ::testing::Test {
protected:
    // Why `program` cannot run here; empty when it can.
    static QString missing(const QString& program) {
        if (!PrivateSessionBus::isAvailable()) return u"dbus-daemon is not installed"_s;
        if (!QFileInfo(program).isExecutable() && QStandardPaths::findExecutable(program).isEmpty())
            return program + u" is not installed"_s;
        return XSession::missing(XSession::WindowManager::none);
    }
    // Starts `program` on the bus and the X server; whether it runs.
    bool startServer(const QString& program) {
        EXPECT_TRUE(bus.isRunning());
        EXPECT_TRUE(x.start(XSession::WindowManager::none));
        QProcess& server = x.startClient(program, {}, programEnvironment());
        EXPECT_TRUE(server.waitForStarted());
        serverProcess = &server;
        // Serving once it owns the name.
        return runMainLoopUntil([&] { return serves() || server.state() == QProcess::NotRunning; }, 20s) &&
               server.state() != QProcess::NotRunning;
    }
    bool serves() { return watcher.interface()->isServiceRegistered(u"org.freedesktop.Notifications"_s).value(); }
    // Ends the server by its process id, as a user's `kill` or its own
    // crash ends it, and starts it again in the same session.
    bool restartServer(const QString& program) {
        serverProcess->terminate();
        EXPECT_TRUE(serverProcess->waitForFinished(kXWaitMs));
        EXPECT_TRUE(runMainLoopUntil([&] { return !serves(); }, 20s));
        return startServer(program);
    }

    // What the test's programs get beside the X session's environment.
    QProcessEnvironment programEnvironment() const {
        QProcessEnvironment environment;
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
        environment.insert(u"HOME"_s, home.path());
        environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        return environment;
    }

    double secondsRun() const { return std::chrono::duration<double>(clock.now().time_since_epoch()).count(); }
    Date wallNow() const { return start.addingTimeInterval(secondsRun()); }
    void runTo(Date date) {
        clock.advance(std::chrono::ceil<std::chrono::milliseconds>(
            std::chrono::duration<double>(date.timeIntervalSince(wallNow()))));
    }

    // Tavlin on a connection of its own; the one before it ends as a crash
    // ends it, its connection gone with it.
    void run() {
        scheduler.reset();
        notifications.reset();
        if (connection) QDBusConnection::disconnectFromBus(connection->name());
        connection = bus.connect();
        notifications.emplace(*connection, callClock);
        scheduler.emplace(store, *notifications, power, AlarmWallTime{[this] { return wallNow(); }, calendar}, clock);
        scheduler->setRecordPath(home.filePath(u"alarms.json"_s));
        scheduler->start();
    }

    QString dunstctl(const QStringList& arguments) const { return runTool(u"dunstctl"_s, arguments); }
    // A command-line tool of the session, on the test's bus and home.
    QString runTool(const QString& program, const QStringList& arguments) const {
        QProcess tool;
        QProcessEnvironment environment = x.environment();
        const QProcessEnvironment extra = programEnvironment();
        for (const QString& key : extra.keys()) environment.insert(key, extra.value(key));
        tool.setProcessEnvironment(environment);
        tool.start(program, arguments);
        tool.waitForFinished(kXWaitMs);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    // The record of what stands: how many stand, and how many alone.
    std::pair<int, int> standing() const {
        QFile file(home.filePath(u"alarms.json"_s));
        if (!file.open(QIODevice::ReadOnly)) return {-1, -1};
        const QJsonArray alarms = QJsonDocument::fromJson(file.readAll()).object().value(u"alarms"_s).toArray();
        int alone = 0;
        for (const QJsonValue& alarm : alarms) alone += alarm.toObject().value(u"notification"_s).toInt() != 0;
        return {int(alarms.size()), alone};
    }

    void add(const QString& id, Date at, const QString& title = {}) {
        store.changeByAnotherProcess([&](MemoryEventStore::Contents& held) {
            held.reminders.push_back({.identifier = id,
                                      .title = title.isEmpty() ? id : title,
                                      .listIdentifier = u"L1"_s,
                                      .alarms = {Alarm::at(at)}});
        });
    }
    bool acknowledged(const QString& id) { return store.reminder(id)->alarms[0].acknowledged.has_value(); }

    QTemporaryDir home;
    // xfce4-notifyd's settings (xfconfd), started by the bus in the test's home.
    PrivateSessionBus bus{PrivateSessionBus::Options{
        .serviceFiles =
            {{u"org.xfce.Xfconf.service"_s,
              u"[D-BUS Service]\nName=org.xfce.Xfconf\nExec=/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd\n"_s}},
        .environment = {u"HOME="_s + home.path(), u"XDG_CONFIG_HOME="_s + home.filePath(u"config"_s)}}};
    QDBusConnection watcher = bus.connect();
    XSession x;
    QProcess* serverProcess = nullptr;
    ManualClock clock;
    ManualClock callClock;
    Date start = march(4, 11, 0);
    Calendar calendar =
        Calendar::gregorian(TimeZone::fromIdentifier(u"Europe/Amsterdam"_s).value(), Locale(u"en_GB"_s));
    MemoryEventStore store{{.lists = {{.identifier = u"L1"_s, .title = u"Home"_s}}}};
    StillPowerEvents power;
    std::optional<QDBusConnection> connection;
    std::optional<NotificationCenter> notifications;
    std::optional<AlarmScheduler> scheduler;
};

// Debian's dunst, with its own dunstrc.
class DunstAlarmsTest : public RealNotificationServer {
protected:
    void SetUp() override {
        if (const QString why = missing(u"dunst"_s); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(startServer(u"dunst"_s));
        ASSERT_TRUE(runMainLoopUntil([&] { return dunstctl({u"count"_s, u"displayed"_s}) == u"0"_s; }, 20s));
    }

    // Presses the top notification (a middle click's action) until Tavlin
    // hears it: a press before it has taken the notification over goes to
    // no one. The reminders it is asked to show; none when it never hears.
    QStringList pressUntilHeard() {
        QStringList shown;
        const QMetaObject::Connection heard =
            QObject::connect(&*scheduler, &AlarmScheduler::showRequested, [&](const QStringList& ids) { shown = ids; });
        runMainLoopUntil(
            [&] {
                if (shown.isEmpty()) dunstctl({u"action"_s, u"0"_s});
                return !shown.isEmpty();
            },
            20s);
        QObject::disconnect(heard);
        return shown;
    }
};

// xfce4-notifyd, whose buttons take real clicks; it closes a notification
// itself once one of its buttons is pressed.
class XfceAlarmsTest : public RealNotificationServer {
protected:
    static inline const QString program = u"/usr/lib/x86_64-linux-gnu/xfce4/notifyd/xfce4-notifyd"_s;

    void SetUp() override {
        if (const QString why = missing(program); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(startServer(program));
    }

    // Its notifications on screen, from the top: each a window's left, top,
    // width and height.
    std::vector<QRect> bubbles() const {
        std::vector<QRect> found;
        const QStringList windows =
            x.runQuietly(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--class"_s, u"xfce4-notifyd"_s})
                .split(u'\n', Qt::SkipEmptyParts);
        for (const QString& window : windows) {
            const QString shape = x.runQuietly(u"xdotool"_s, {u"getwindowgeometry"_s, u"--shell"_s, window});
            QHash<QString, int> values;
            for (const QString& line : shape.split(u'\n'))
                values.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
            found.emplace_back(values.value(u"X"_s), values.value(u"Y"_s), values.value(u"WIDTH"_s),
                               values.value(u"HEIGHT"_s));
        }
        std::ranges::sort(found, [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
        return found;
    }

    // Clicks the notification's "Mark as Completed" (the top one's unless
    // given) until `heard`. Its buttons along the bottom: "Open", "Mark as
    // Completed", "Remind Me in 1 Hour". Clicked again: a bubble still
    // fading in takes no click.
    bool clickUntil(const std::function<bool()>& heard, std::optional<QRect> on = std::nullopt) {
        const QRect bubble = on.value_or(bubbles().front());
        QElapsedTimer sinceClick;
        return runMainLoopUntil(
            [&] {
                if (!heard() && (!sinceClick.isValid() || sinceClick.elapsed() > 500)) {
                    x.xdotool({u"mousemove"_s, QString::number(bubble.center().x()),
                               QString::number(bubble.bottom() - 30), u"click"_s, u"1"_s});
                    sinceClick.start();
                }
                return heard();
            },
            20s);
    }
};

// dunst sends a press only to the program that posted the notification:
// after a crash, the next Tavlin takes the notification over, and a middle
// click (its default action) reaches it.
TEST_F(DunstAlarmsTest, APressAfterARestartReachesTheNextTavlin) {
    add(u"R"_s, march(4, 11, 19));
    run();
    runTo(march(4, 11, 19));
    ASSERT_TRUE(runMainLoopUntil([&] { return store.reminder(u"R"_s)->alarms[0].acknowledged.has_value(); }));
    ASSERT_TRUE(runMainLoopUntil([&] { return dunstctl({u"count"_s, u"displayed"_s}) == u"1"_s; }, 20s));

    run();
    QStringList shown;
    QObject::connect(&*scheduler, &AlarmScheduler::showRequested, [&](const QStringList& ids) { shown = ids; });
    // Pressed until it is heard: a press before the new Tavlin has taken
    // the notification over goes to the one that is gone.
    ASSERT_TRUE(runMainLoopUntil(
        [&] {
            if (shown.isEmpty()) dunstctl({u"action"_s, u"0"_s});
            return !shown.isEmpty();
        },
        20s));
    EXPECT_EQ(shown, QStringList{u"R"_s});
    EXPECT_TRUE(runMainLoopUntil([&] { return dunstctl({u"count"_s, u"displayed"_s}) == u"0"_s; }, 20s));
}

// Seventeen alarms over three minutes, none answered: dunst, which shows
// any number, shows four.
TEST_F(DunstAlarmsTest, SeventeenAlarmsOverThreeMinutesShowFour) {
    struct Minute {
        int minute;
        int count;
        int standing;  // after it
    };
    const Minute minutes[] = {{2, 6, 6}, {3, 5, 11}, {4, 6, 17}};
    for (const Minute& m : minutes)
        for (int i = 0; i < m.count; ++i) add(u"M%1-%2"_s.arg(m.minute).arg(i), march(4, 11, m.minute));
    run();
    for (const Minute& m : minutes) {
        SCOPED_TRACE(m.minute);
        runTo(march(4, 11, m.minute));
        // Once each of the minute's alarms is marked as shown (those counted,
        // once the count is): what stands is noted as the last minute's
        // count is answered too, before this minute's are shown.
        ASSERT_TRUE(runMainLoopUntil(
            [&] {
                for (int i = 0; i < m.count; ++i)
                    if (!acknowledged(u"M%1-%2"_s.arg(m.minute).arg(i))) return false;
                return standing() == std::pair(m.standing, 3);
            },
            20s));
        // dunst moves what it is sent from its queue to the screen on its next round.
        EXPECT_TRUE(runMainLoopUntil([&] { return dunstctl({u"count"_s, u"displayed"_s}) == u"4"_s; }, 20s));
        EXPECT_EQ(dunstctl({u"count"_s, u"waiting"_s}), u"0"_s);
    }
}

// dunst ends and starts again under Tavlin: the alarm it showed went with
// it, and Tavlin shows it again on the new dunst, whose press reaches it.
TEST_F(DunstAlarmsTest, AnAlarmIsShownAgainWhenDunstRestarts) {
    add(u"R"_s, march(4, 11, 19));
    run();
    runTo(march(4, 11, 19));
    ASSERT_TRUE(runMainLoopUntil([&] { return acknowledged(u"R"_s); }));
    ASSERT_TRUE(runMainLoopUntil([&] { return dunstctl({u"count"_s, u"displayed"_s}) == u"1"_s; }, 20s));

    ASSERT_TRUE(restartServer(u"dunst"_s));
    ASSERT_TRUE(runMainLoopUntil([&] { return dunstctl({u"count"_s, u"displayed"_s}) == u"1"_s; }, 20s));
    QStringList shown = pressUntilHeard();
    EXPECT_EQ(shown, QStringList{u"R"_s});
}

// On Debian's dunst, the notification of a reminder moved to tomorrow, or
// deleted, by another program goes.
TEST_F(DunstAlarmsTest, TheNotificationOfAReminderNoLongerDueGoes) {
    const struct {
        const char* name;
        std::function<void(std::vector<Reminder>&)> change;
    } cases[] = {
        {"moved to tomorrow", [](std::vector<Reminder>& held) { held.front().alarms = {Alarm::at(march(5, 11, 19))}; }},
        {"deleted", [](std::vector<Reminder>& held) { held.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.changeByAnotherProcess([](MemoryEventStore::Contents& held) { held.reminders.clear(); });
        QFile::remove(home.filePath(u"alarms.json"_s));
        clock.advance(std::chrono::hours(24));
        start =
            march(4, 11, 0).addingTimeInterval(-std::chrono::duration<double>(clock.now().time_since_epoch()).count());
        add(u"R"_s, march(4, 11, 19));
        run();
        runTo(march(4, 11, 19));
        ASSERT_TRUE(runMainLoopUntil([&] { return acknowledged(u"R"_s); }));
        ASSERT_TRUE(runMainLoopUntil([&] { return dunstctl({u"count"_s, u"displayed"_s}) == u"1"_s; }, 20s));

        store.changeByAnotherProcess([&](MemoryEventStore::Contents& held) { c.change(held.reminders); });
        EXPECT_TRUE(runMainLoopUntil([&] { return dunstctl({u"count"_s, u"displayed"_s}) == u"0"_s; }, 20s));
        EXPECT_TRUE(runMainLoopUntil([&] { return standing() == std::pair(0, 0); }));
    }
}

// Two alike alarms at one minute: Debian's dunst stacks them into one
// notification, closing the first as expired. Both still stand: a press on
// the one dunst shows opens both.
TEST_F(DunstAlarmsTest, TwoAlikeAlarmsThatDunstStacksAreBothAnswered) {
    add(u"R1"_s, march(4, 11, 19), u"Call mom"_s);
    add(u"R2"_s, march(4, 11, 19), u"Call mom"_s);
    run();
    runTo(march(4, 11, 19));
    ASSERT_TRUE(runMainLoopUntil([&] { return acknowledged(u"R1"_s) && acknowledged(u"R2"_s); }));
    ASSERT_TRUE(runMainLoopUntil([&] { return dunstctl({u"count"_s, u"displayed"_s}) == u"1"_s; }, 20s));
    // Once dunst has stacked them, one stands alone for both.
    ASSERT_TRUE(runMainLoopUntil([&] { return standing() == std::pair(2, 1); }, 20s))
        << standing().first << " " << standing().second << " " << dunstctl({u"count"_s, u"displayed"_s}).toStdString();
    QStringList shown = pressUntilHeard();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{u"R1"_s, u"R2"_s}));
}

// Alike alarms (one title, one list, one time) that Debian's dunst stacks,
// two to ten of them, at one minute or at each of a due time's three
// alarms: each minute posts each alarm a bounded number of times, and then
// nothing more is posted, as a recording of the bus shows.
TEST_F(DunstAlarmsTest, AlikeAlarmsThatDunstStacksArePostedABoundedNumberOfTimes) {
    QProcess monitor;
    monitor.start(u"dbus-monitor"_s,
                  {u"--address"_s, bus.address(),
                   u"type='method_call',interface='org.freedesktop.Notifications',member='Notify'"_s});
    ASSERT_TRUE(monitor.waitForStarted());
    QByteArray recorded;
    const auto notifies = [&] {
        recorded += monitor.readAllStandardOutput();
        return int(recorded.count("member=Notify"));
    };
    // Posted until the bus has been quiet for a second (a loop posts
    // hundreds a second); what was posted meanwhile.
    const auto postsUntilQuiet = [&](int since) {
        for (int seen = notifies(), rounds = 0; rounds < 40; ++rounds) {
            runMainLoopUntil([] { return false; }, 1s);
            if (notifies() == seen) break;
            seen = notifies();
        }
        return notifies() - since;
    };
    int day = 4;
    for (const bool spread : {false, true}) {
        for (int count = 2; count <= 10; ++count) {
            SCOPED_TRACE(u"%1 alike%2"_s.arg(count).arg(spread ? u", three alarms each"_s : QString()).toStdString());
            // A day of their own, on a dunst with nothing on screen.
            scheduler.reset();
            store.changeByAnotherProcess([](MemoryEventStore::Contents& held) { held.reminders.clear(); });
            QFile::remove(home.filePath(u"alarms.json"_s));
            dunstctl({u"close-all"_s});
            ++day;
            start = march(day, 11, 0).addingTimeInterval(-secondsRun());
            const std::vector<double> offsets = spread ? std::vector{-600.0, -300.0, 0.0} : std::vector{0.0};
            store.changeByAnotherProcess([&](MemoryEventStore::Contents& held) {
                for (int i = 0; i < count; ++i) {
                    Reminder water{.identifier = u"W%1"_s.arg(i),
                                   .title = u"drink water"_s,
                                   .listIdentifier = u"L1"_s,
                                   .dueDateComponents =
                                       DateComponents{.year = 2026, .month = 3, .day = day, .hour = 11, .minute = 30}};
                    for (const double offset : offsets) water.alarms.push_back({.relativeOffset = offset});
                    held.reminders.push_back(std::move(water));
                }
            });
            run();
            for (std::size_t alarm = 0; alarm < offsets.size(); ++alarm) {
                const int before = notifies();
                runTo(march(day, 11, 30).addingTimeInterval(offsets[alarm]));
                ASSERT_TRUE(runMainLoopUntil(
                    [&] {
                        for (int i = 0; i < count; ++i)
                            if (!store.reminder(u"W%1"_s.arg(i))->alarms[alarm].acknowledged) return false;
                        return true;
                    },
                    20s));
                const int posted = postsUntilQuiet(before);
                EXPECT_GE(posted, 1);
                EXPECT_LE(posted, 2 * count + 2) << "posted again as dunst merged them";
                EXPECT_NE(dunstctl({u"count"_s, u"displayed"_s}), u"0"_s);
            }
        }
    }
}

}  // namespace

// xfce4-notifyd tells every program of a press: after a crash, "Mark as
// Completed" on the notification the last Tavlin posted reaches the next
// one, which the server's closing the notification would otherwise hide.
TEST_F(XfceAlarmsTest, MarkAsCompletedAfterARestartReachesTheNextTavlin) {
    add(u"R"_s, march(4, 11, 19));
    run();
    runTo(march(4, 11, 19));
    ASSERT_TRUE(runMainLoopUntil([&] { return store.reminder(u"R"_s)->alarms[0].acknowledged.has_value(); }));
    ASSERT_TRUE(runMainLoopUntil([&] { return bubbles().size() == 1; }, 20s));

    run();
    QStringList completed;
    QObject::connect(&*scheduler, &AlarmScheduler::completionRequested, [&](const QString& id) { completed << id; });
    // Once the new Tavlin has posted it again in place.
    ASSERT_TRUE(runMainLoopUntil([&] { return standing() == std::pair(1, 1); }, 20s));
    ASSERT_TRUE(runMainLoopUntil([&] { return bubbles().size() == 1; }, 20s));
    ASSERT_TRUE(clickUntil([&] { return !completed.isEmpty(); }));
    EXPECT_EQ(completed, QStringList{u"R"_s});
    EXPECT_TRUE(runMainLoopUntil([&] { return bubbles().empty(); }, 20s));
}

// Tavlin crashes while the server takes its post: the number of that bubble
// never reaches it, nor the next Tavlin, which posts the alarm again. Both
// bubbles' "Mark as Completed" work. The server's and its settings' pauses
// make the moment certain: Tavlin's last call before the post is to the
// settings, and the server takes the post only once Tavlin is gone.
TEST_F(XfceAlarmsTest, MarkAsCompletedOnABubblePostedAsTavlinCrashedReachesTheNextTavlin) {
    const auto pidOf = [&](const QString& name) { return qint64(watcher.interface()->servicePid(name).value()); };
    const qint64 serverPid = pidOf(u"org.freedesktop.Notifications"_s);
    const qint64 settingsPid = pidOf(u"org.xfce.Xfconf"_s);
    ASSERT_GT(serverPid, 0);
    ASSERT_GT(settingsPid, 0);
    const auto signal = [](qint64 pid, int number) { ::kill(pid_t(pid), number); };
    // Neither is left paused by a failed step.
    const auto resume = qScopeGuard([&] {
        signal(serverPid, SIGCONT);
        signal(settingsPid, SIGCONT);
    });

    add(u"R"_s, march(4, 11, 19));
    run();
    // Tavlin's calls to the settings, and the test's own signal that tells
    // the monitor is listening.
    QProcess monitor;
    QByteArray heard;
    const auto hears = [&](const QByteArray& what) {
        heard += monitor.readAllStandardOutput();
        return heard.contains(what);
    };
    monitor.start(u"dbus-monitor"_s,
                  {u"--address"_s, bus.address(),
                   u"type='method_call',sender='%1',member='GetProperty'"_s.arg(connection->baseService()),
                   u"type='signal',interface='org.example.Test'"_s});
    ASSERT_TRUE(monitor.waitForStarted());
    ASSERT_TRUE(runMainLoopUntil(
        [&] {
            watcher.send(QDBusMessage::createSignal(u"/"_s, u"org.example.Test"_s, u"Listening"_s));
            return hears("member=Listening");
        },
        20s));
    signal(settingsPid, SIGSTOP);
    runTo(march(4, 11, 19));
    ASSERT_TRUE(runMainLoopUntil([&] { return hears("member=GetProperty"); }, 20s));
    signal(serverPid, SIGSTOP);
    signal(settingsPid, SIGCONT);
    // The minute is noted just before the post is sent.
    ASSERT_TRUE(runMainLoopUntil([&] { return standing() == std::pair(1, 0); }, 20s));
    ASSERT_FALSE(notifications->isShown(u"alarm-R"_s));
    run();
    signal(serverPid, SIGCONT);
    monitor.kill();
    monitor.waitForFinished();

    QStringList completed;
    QObject::connect(&*scheduler, &AlarmScheduler::completionRequested, [&](const QString& id) { completed << id; });
    ASSERT_TRUE(runMainLoopUntil([&] { return standing() == std::pair(1, 1); }, 20s));
    ASSERT_TRUE(runMainLoopUntil([&] { return bubbles().size() == 2; }, 20s));
    // The one posted first, which the server draws at the top.
    ASSERT_TRUE(clickUntil([&] { return !completed.isEmpty(); }));
    EXPECT_EQ(completed, QStringList{u"R"_s});
    // The one the next Tavlin posted closes with it.
    EXPECT_TRUE(runMainLoopUntil([&] { return bubbles().empty(); }, 20s));
}

// xfce4-notifyd ends and starts again under Tavlin: Tavlin shows the alarm
// again on the new one, and "Mark as Completed" there reaches it.
TEST_F(XfceAlarmsTest, AnAlarmIsShownAgainWhenItRestarts) {
    add(u"R"_s, march(4, 11, 19));
    run();
    runTo(march(4, 11, 19));
    ASSERT_TRUE(runMainLoopUntil([&] { return acknowledged(u"R"_s); }));
    ASSERT_TRUE(runMainLoopUntil([&] { return bubbles().size() == 1; }, 20s));

    ASSERT_TRUE(restartServer(program));
    ASSERT_TRUE(runMainLoopUntil([&] { return bubbles().size() == 1; }, 20s));
    QStringList completed;
    QObject::connect(&*scheduler, &AlarmScheduler::completionRequested, [&](const QString& id) { completed << id; });
    ASSERT_TRUE(clickUntil([&] { return !completed.isEmpty(); }));
    EXPECT_EQ(completed, QStringList{u"R"_s});
}

// Four alarms drawn, then Do not disturb, then two newer ones: nothing is
// drawn for the newer, so the four stand as they are, their buttons
// working, until Do not disturb ends and the newest take their places.
TEST_F(XfceAlarmsTest, DoNotDisturbLeavesTheBubblesDrawnBeforeIt) {
    if (QStandardPaths::findExecutable(u"xfconf-query"_s).isEmpty()) GTEST_SKIP() << "xfconf-query is not installed";
    const auto doNotDisturb = [&](bool on) {
        runTool(u"xfconf-query"_s, {u"-c"_s, u"xfce4-notifyd"_s, u"-p"_s, u"/do-not-disturb"_s, u"-n"_s, u"-t"_s,
                                    u"bool"_s, u"-s"_s, on ? u"true"_s : u"false"_s});
    };
    for (int i = 0; i < 4; ++i) add(u"A%1"_s.arg(i), march(4, 11, 19));
    for (int i = 0; i < 2; ++i) add(u"B%1"_s.arg(i), march(4, 11, 20));
    run();
    runTo(march(4, 11, 19));
    ASSERT_TRUE(runMainLoopUntil([&] { return standing() == std::pair(4, 4) && bubbles().size() == 4; }, 20s));

    doNotDisturb(true);
    ASSERT_TRUE(runMainLoopUntil([&] { return notifications->drawsNothing(); }, 20s));
    runTo(march(4, 11, 20));
    ASSERT_TRUE(runMainLoopUntil([&] { return standing().first == 6; }, 20s));
    runMainLoopUntil([] { return false; }, 1s);  // what a fold would have closed by now
    EXPECT_EQ(standing(), std::pair(6, 4));
    EXPECT_EQ(bubbles().size(), 4u);
    EXPECT_FALSE(acknowledged(u"B0"_s));

    QStringList completed;
    QObject::connect(&*scheduler, &AlarmScheduler::completionRequested, [&](const QString& id) { completed << id; });
    ASSERT_TRUE(clickUntil([&] { return !completed.isEmpty(); })) << "a button of one drawn before";
    EXPECT_TRUE(completed.front().startsWith(u'A'));

    doNotDisturb(false);
    EXPECT_TRUE(runMainLoopUntil([&] { return acknowledged(u"B0"_s) && acknowledged(u"B1"_s); }, 20s));
}

// Under xfce4-notifyd's Do not disturb an alarm is taken and never drawn,
// and the server says nothing of it: Tavlin holds it, unacknowledged, and
// shows it once Do not disturb is off.
TEST_F(XfceAlarmsTest, AnAlarmUnderDoNotDisturbIsShownWhenItEnds) {
    const auto doNotDisturb = [&](bool on) {
        runTool(u"xfconf-query"_s, {u"-c"_s, u"xfce4-notifyd"_s, u"-p"_s, u"/do-not-disturb"_s, u"-n"_s, u"-t"_s,
                                    u"bool"_s, u"-s"_s, on ? u"true"_s : u"false"_s});
    };
    if (QStandardPaths::findExecutable(u"xfconf-query"_s).isEmpty()) GTEST_SKIP() << "xfconf-query is not installed";
    doNotDisturb(true);
    ASSERT_EQ(runTool(u"xfconf-query"_s, {u"-c"_s, u"xfce4-notifyd"_s, u"-p"_s, u"/do-not-disturb"_s}), u"true"_s);
    add(u"R"_s, march(4, 11, 19));
    run();
    runTo(march(4, 11, 19));
    // Noted as standing, with no notification.
    ASSERT_TRUE(runMainLoopUntil([&] { return standing() == std::pair(1, 0); }, 20s));
    EXPECT_FALSE(acknowledged(u"R"_s));
    EXPECT_TRUE(bubbles().empty());

    doNotDisturb(false);
    ASSERT_TRUE(runMainLoopUntil([&] { return bubbles().size() == 1 && acknowledged(u"R"_s); }, 20s));
    EXPECT_EQ(standing(), std::pair(1, 1));
}
