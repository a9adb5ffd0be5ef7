#include "platform/alarms/AlarmScheduler.h"

#include "platform/core/PowerEvents.h"
#include "platform/desktop/NotificationCenter.h"
#include "platform/eventstore/MemoryEventStore.h"
#include "support/MainLoop.h"
#include "support/PrivateSessionBus.h"
#include "support/XSession.h"

#include <gtest/gtest.h>
#include <QDBusConnectionInterface>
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
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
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
        QProcessEnvironment environment;
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
        environment.insert(u"HOME"_s, home.path());
        environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        QProcess& server = x.startClient(program, {}, environment);
        EXPECT_TRUE(server.waitForStarted());
        // Serving once it owns the name.
        QDBusConnection watcher = bus.connect();
        return runMainLoopUntil(
                   [&] {
                       return watcher.interface()->isServiceRegistered(u"org.freedesktop.Notifications"_s).value() ||
                              server.state() == QProcess::NotRunning;
                   },
                   20s) &&
               server.state() != QProcess::NotRunning;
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

    QString dunstctl(const QStringList& arguments) const {
        QProcess tool;
        QProcessEnvironment environment = x.environment();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
        tool.setProcessEnvironment(environment);
        tool.start(u"dunstctl"_s, arguments);
        tool.waitForFinished(kXWaitMs);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    // The record the scheduler writes once the notifications are in line
    // with what stands: how many stand, and how many alone.
    std::pair<int, int> standing() const {
        QFile file(home.filePath(u"alarms.json"_s));
        if (!file.open(QIODevice::ReadOnly)) return {-1, -1};
        const QJsonArray alarms = QJsonDocument::fromJson(file.readAll()).object().value(u"alarms"_s).toArray();
        int alone = 0;
        for (const QJsonValue& alarm : alarms) alone += alarm.toObject().value(u"notification"_s).toInt() != 0;
        return {int(alarms.size()), alone};
    }

    void add(const QString& id, Date at) {
        store.changeByAnotherProcess([&](MemoryEventStore::Contents& held) {
            held.reminders.push_back(
                {.identifier = id, .title = id, .listIdentifier = u"L1"_s, .alarms = {Alarm::at(at)}});
        });
    }

    PrivateSessionBus bus;
    XSession x;
    QTemporaryDir home;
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
        ASSERT_TRUE(runMainLoopUntil([&] { return standing() == std::pair(m.standing, 3); }, 20s));
        // dunst moves what it is sent from its queue to the screen on its next round.
        EXPECT_TRUE(runMainLoopUntil([&] { return dunstctl({u"count"_s, u"displayed"_s}) == u"4"_s; }, 20s));
        EXPECT_EQ(dunstctl({u"count"_s, u"waiting"_s}), u"0"_s);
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
    // Its buttons along the bottom: "Open", "Mark as Completed", "Remind Me in 1 Hour".
    // Clicked until it is heard: a bubble still fading in takes no click.
    const QRect bubble = bubbles().front();
    QElapsedTimer sinceClick;
    ASSERT_TRUE(runMainLoopUntil(
        [&] {
            if (completed.isEmpty() && (!sinceClick.isValid() || sinceClick.elapsed() > 500)) {
                x.xdotool({u"mousemove"_s, QString::number(bubble.center().x()), QString::number(bubble.bottom() - 30),
                           u"click"_s, u"1"_s});
                sinceClick.start();
            }
            return !completed.isEmpty();
        },
        20s));
    EXPECT_EQ(completed, QStringList{u"R"_s});
    EXPECT_TRUE(runMainLoopUntil([&] { return bubbles().empty(); }, 20s));
}
