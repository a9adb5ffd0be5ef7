#include "platform/alarms/AlarmScheduler.h"

#include "platform/core/PowerEvents.h"
#include "platform/desktop/NotificationCenter.h"
#include "platform/eventstore/MemoryEventStore.h"
#include "support/MainLoop.h"
#include "support/PrivateSessionBus.h"
#include "support/XSession.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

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

// The scheduler against dunst as Debian sets it up (its own dunstrc, no
// user configuration), on a private bus and an X server of the test's own.
class DunstAlarmsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
        if (QStandardPaths::findExecutable(u"dunst"_s).isEmpty()) GTEST_SKIP() << "dunst is not installed";
        if (const QString missing = XSession::missing(XSession::WindowManager::none); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(bus.isRunning());
        ASSERT_TRUE(x.start(XSession::WindowManager::none));
        QProcessEnvironment environment;
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
        environment.insert(u"HOME"_s, home.path());
        environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        QProcess& dunst = x.startClient(u"dunst"_s, {}, environment);
        ASSERT_TRUE(dunst.waitForStarted());
        ASSERT_TRUE(runMainLoopUntil([&] { return dunstctl({u"count"_s, u"displayed"_s}) == u"0"_s; }, 20s));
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
        EXPECT_EQ(dunstctl({u"count"_s, u"displayed"_s}), u"4"_s);
    }
}

}  // namespace
