// One Tavlin per user: real Tavlins on a session bus of the test's own,
// sharing one home folder as two launches by the same person do.

#include "app/ApplicationService.h"
#include "mcp/InstanceLock.h"
#include "mcp/MCPServer.h"
#include "support/FakeNotificationServer.h"
#include "support/HeadlessTavlin.h"
#include "support/MainLoop.h"
#include "support/PrivateSessionBus.h"
#include "support/TavlinProcess.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QTcpServer>

#include <chrono>
#include <csignal>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using tavlin::app::ApplicationService;
using tavlin::mcp::InstanceLock;
using tavlin::mcp::MCPServer;

namespace {

const QByteArray ping = R"({"jsonrpc":"2.0","id":"p","method":"ping"})";
const QByteArray pong = R"({"id":"p","jsonrpc":"2.0","result":{}})";

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(bus.isRunning());
    }

    TavlinProcess::Options launch(QStringList arguments = {}, QStringList environment = {}) {
        return {.arguments = arguments,
                .environment = home.environment() + QStringList{bus.environmentEntry()} + environment};
    }
    // The process that owns Tavlin's name, or 0.
    qint64 nameOwner() {
        const QDBusReply<uint> pid = bus.connect().interface()->servicePid(ApplicationService::serviceName);
        return pid.isValid() ? pid.value() : 0;
    }
    bool lockIsHeld() const { return InstanceLock::isHeldElsewhere(home.dataHome() + u"/Tavlin/tavlin.lock"_s); }

    PrivateSessionBus bus;
    HeadlessTavlin home{{}};  // its folders and settings, the AI tools on
};

}  // namespace

// The second launch replaces the first, and takes over everything the first
// had: its name, the lock that tells the --mcp bridge a Tavlin runs, the
// port and the configuration file naming it.
TEST_F(SingleInstanceTest, TheNewestTavlinTakesOverFromTheRunningOne) {
    TavlinProcess first(launch());
    ASSERT_TRUE(first.waitForError("MCP server listening on")) << first.standardError().toStdString();
    EXPECT_EQ(nameOwner(), first.processId());
    const quint16 port = home.port();

    // The first ends because the second asked it to, and lets go of the
    // lock within the second's wait for it (how long a start takes on a
    // busy machine is no part of it).
    TavlinProcess second(launch());
    EXPECT_TRUE(first.finish()) << first.standardError().toStdString();
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(first.standardError().contains(u"Asked to quit over the session bus"_s))
        << first.standardError().toStdString();

    ASSERT_TRUE(second.waitForError("MCP server listening on")) << second.standardError().toStdString();
    EXPECT_TRUE(second.standardError().contains(u"Asked the running Tavlin"_s)) << second.standardError().toStdString();
    EXPECT_EQ(nameOwner(), second.processId());
    EXPECT_TRUE(lockIsHeld());
    EXPECT_FALSE(second.standardError().contains(u"Couldn't take"_s)) << second.standardError().toStdString();
    // The default port passes on, unless another program on the machine
    // (another test run) took it in the moment between: the second then
    // says it found it taken.
    if (port == MCPServer::defaultPort && home.port() != port) {
        EXPECT_TRUE(second.standardError().contains(u"MCP listener on port %1 failed"_s.arg(port)))
            << second.standardError().toStdString();
    }
    EXPECT_EQ(home.post(ping), pong);
}

// Where the usual port is taken (by this test, or by whatever holds it),
// the start that replaces the running Tavlin keeps its port, so that a
// client configured by hand with it still finds Tavlin.
TEST_F(SingleInstanceTest, AReplacingStartKeepsTheFormerPortWhereTheUsualOneIsTaken) {
    QTcpServer usual;
    (void)usual.listen(QHostAddress::LocalHost, MCPServer::defaultPort);  // taken either way
    TavlinProcess first(launch());
    ASSERT_TRUE(first.waitForError("MCP server listening on")) << first.standardError().toStdString();
    const quint16 port = home.port();
    ASSERT_NE(port, MCPServer::defaultPort);

    TavlinProcess second(launch());
    EXPECT_TRUE(first.finish()) << first.standardError().toStdString();
    ASSERT_TRUE(second.waitForError("MCP server listening on")) << second.standardError().toStdString();
    EXPECT_TRUE(second.standardError().contains(u"MCP server listening on 127.0.0.1:%1"_s.arg(port)))
        << second.standardError().toStdString();
    EXPECT_EQ(home.port(), port);
    EXPECT_TRUE(second.signalAndFinish(SIGTERM));
}

// The running Tavlin is slow to answer (stopped here, as a machine that
// swaps stops it): the new start waits for it rather than give up with its
// request still queued, and once it answers, it ends and the new one runs.
TEST_F(SingleInstanceTest, ANewStartWaitsForATavlinSlowToAnswer) {
    TavlinProcess first(launch());
    ASSERT_TRUE(first.waitForError("MCP server listening on")) << first.standardError().toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(first.processId()), SIGSTOP), 0);

    TavlinProcess second(launch());
    ASSERT_TRUE(second.waitForError("has not quit yet; this start waits for it"))
        << second.standardError().toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(first.processId()), SIGCONT), 0);
    EXPECT_TRUE(first.finish()) << first.standardError().toStdString();
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(first.standardError().contains(u"Quitting: Asked to quit over the session bus by a newer start"_s))
        << first.standardError().toStdString();
    ASSERT_TRUE(second.waitForError("MCP server listening on")) << second.standardError().toStdString();
    EXPECT_EQ(nameOwner(), second.processId());
    EXPECT_EQ(home.post(ping), pong);
}

// A start that is ended while it waits for a slow Tavlin takes its request
// with it: the running Tavlin, once it answers, stays.
TEST_F(SingleInstanceTest, AStartEndedWhileItWaitsTakesItsRequestBack) {
    TavlinProcess first(launch());
    ASSERT_TRUE(first.waitForError("MCP server listening on")) << first.standardError().toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(first.processId()), SIGSTOP), 0);

    TavlinProcess second(launch());
    ASSERT_TRUE(second.waitForError("Asked the running Tavlin")) << second.standardError().toStdString();
    ASSERT_TRUE(second.signalAndFinish(SIGINT)) << second.standardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(first.processId()), SIGCONT), 0);
    ASSERT_TRUE(first.waitForError("has gone: it stays")) << first.standardError().toStdString();
    EXPECT_TRUE(first.isRunning());
    EXPECT_FALSE(first.standardError().contains(u"Quitting"_s)) << first.standardError().toStdString();
    EXPECT_EQ(nameOwner(), first.processId());
    EXPECT_EQ(home.post(ping), pong);
}

// Anyone else's request to quit stands however soon its caller leaves the
// bus: a menu or a command that sends it and ends at once (as `dbus-send`
// does) ends Tavlin. Only a newer start takes its request back by leaving.
TEST_F(SingleInstanceTest, AQuitSentByACallerThatLeavesTheBusAtOnceIsCarriedOut) {
    TavlinProcess first(launch());
    ASSERT_TRUE(first.waitForError("MCP server listening on")) << first.standardError().toStdString();
    const QString name = u"a-caller-that-leaves"_s;
    {
        QDBusConnection caller = QDBusConnection::connectToBus(bus.address(), name);
        ASSERT_TRUE(caller.isConnected());
        QDBusMessage quit =
            QDBusMessage::createMethodCall(ApplicationService::serviceName, ApplicationService::objectPath,
                                           ApplicationService::interfaceName, u"ActivateAction"_s);
        quit.setArguments({u"quit"_s, QVariantList(), QVariantMap()});
        ASSERT_TRUE(caller.send(quit));
        // A call answered on the same connection: the request went out first.
        ASSERT_TRUE(caller.interface()->isServiceRegistered(ApplicationService::serviceName).value());
    }
    QDBusConnection::disconnectFromBus(name);
    EXPECT_TRUE(first.finish()) << first.standardError().toStdString();
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(first.standardError().contains(u"Quitting: Asked to quit over the session bus\n"_s))
        << first.standardError().toStdString();
}

// A developer switch runs beside the user's Tavlin: it asks nothing of it
// and leaves its name, its lock and its configuration file as they were.
TEST_F(SingleInstanceTest, ADeveloperRunLeavesTheRunningTavlinAlone) {
    TavlinProcess running(launch());
    ASSERT_TRUE(running.waitForError("MCP server listening on")) << running.standardError().toStdString();
    const QByteArray configuration = readTestFile(home.configurationPath());

    TavlinProcess developerRun(launch({u"--parse"_s, u"x"_s}));
    EXPECT_TRUE(developerRun.finish()) << developerRun.standardError().toStdString();
    EXPECT_EQ(developerRun.exitCode(), 0);
    EXPECT_FALSE(developerRun.standardOutput().isEmpty());

    EXPECT_TRUE(running.isRunning());
    EXPECT_EQ(nameOwner(), running.processId());
    EXPECT_TRUE(lockIsHeld());
    EXPECT_EQ(readTestFile(home.configurationPath()), configuration);
    EXPECT_EQ(home.post(ping), pong);
}

// Under a test host Tavlin only runs its loop.
TEST_F(SingleInstanceTest, ATestHostStartsNothing) {
    TavlinProcess hosted(launch({}, {u"XCTestSessionIdentifier="_s}));
    ASSERT_TRUE(hosted.waitForError("Tavlin is running")) << hosted.standardError().toStdString();
    hosted.finish(500);
    EXPECT_TRUE(hosted.isRunning());
    EXPECT_EQ(nameOwner(), 0);
    EXPECT_FALSE(lockIsHeld());
    EXPECT_FALSE(QFile::exists(home.configurationPath()));
    EXPECT_TRUE(hosted.signalAndFinish(SIGTERM));
    EXPECT_EQ(hosted.exitCode(), 0);
}

TEST(SingleInstance, WithoutASessionBusRunsWithOneWarning) {
    HeadlessTavlin tavlin({});
    ASSERT_TRUE(tavlin.start()) << tavlin.process().standardError().toStdString();
    EXPECT_EQ(tavlin.process().standardError().count(u"No session bus"_s), 1)
        << tavlin.process().standardError().toStdString();
    EXPECT_EQ(tavlin.post(ping), pong);
}

// An argument Tavlin does not know ends the run with the usage on standard
// error, touching nothing: no folder made, the running Tavlin left as it is.
TEST_F(SingleInstanceTest, AnUnknownArgumentStartsNothing) {
    TavlinProcess running(launch());
    ASSERT_TRUE(running.waitForError("MCP server listening on")) << running.standardError().toStdString();
    const struct {
        QStringList arguments;
        QString unknown;
    } cases[] = {
        {{u"--verison"_s}, u"--verison"_s},
        {{u"-v"_s}, u"-v"_s},
        {{u"--bogus"_s, u"--"_s, u"-x"_s, u"--bogus"_s}, u"--bogus"_s},
        {{u"notes.txt"_s}, u"notes.txt"_s},
        {{u"--parse"_s, u"--bogus"_s, u"--bogus"_s}, u"--bogus"_s},  // the text it reads may look like a switch
        {{u"--mcp"_s, u"extra"_s}, u"extra"_s},
    };
    for (const auto& [arguments, unknown] : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        QTemporaryDir elsewhere;
        TavlinProcess mistyped(
            {.arguments = arguments,
             .environment = {u"HOME="_s + elsewhere.path(), u"XDG_DATA_HOME="_s + elsewhere.filePath(u"data"_s),
                             u"XDG_CONFIG_HOME="_s + elsewhere.filePath(u"config"_s), bus.environmentEntry()}});
        ASSERT_TRUE(mistyped.finish());
        EXPECT_EQ(mistyped.exitCode(), 2);
        EXPECT_TRUE(mistyped.standardError().startsWith(u"tavlin: unknown argument “%1”\nUsage:\n"_s.arg(unknown)))
            << mistyped.standardError().toStdString();
        EXPECT_EQ(mistyped.standardOutput(), QString());
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        EXPECT_TRUE(running.isRunning());
        EXPECT_EQ(nameOwner(), running.processId());
    }
    EXPECT_EQ(home.post(ping), pong);
}

// The desktop session is over: a Tavlin started in it (by the bus, for the
// bridge) does not stay behind.
TEST(SingleInstance, EndsWithItsSessionBus) {
    if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
    HeadlessTavlin home({});
    std::optional<PrivateSessionBus> bus(std::in_place);
    ASSERT_TRUE(bus->isRunning());
    TavlinProcess tavlin({.environment = home.environment() + QStringList{bus->environmentEntry()}});
    ASSERT_TRUE(tavlin.waitForError("MCP server listening on")) << tavlin.standardError().toStdString();
    bus.reset();
    EXPECT_TRUE(tavlin.finish()) << tavlin.standardError().toStdString();
    EXPECT_EQ(tavlin.exitCode(), 0);
    EXPECT_TRUE(tavlin.standardError().contains(u"The session bus has ended"_s))
        << tavlin.standardError().toStdString();
    EXPECT_FALSE(home.configuration().contains(u"port"_s)) << "its port withdrawn";
}

namespace {

// Tavlins started together, as an autostart beside a click or a double
// click starts them, over a store with an alarm that went off a few minutes
// ago and was never acknowledged.
class SimultaneousStartsTest : public SingleInstanceTest {
protected:
    void SetUp() override {
        SingleInstanceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        notifications.emplace(bus.connect());
        ASSERT_TRUE(notifications->isRegistered());
        writeTestFile(home.remindersFolder() + u"/inbox/displayname"_s, "Inbox");
    }

    // A new missed alarm, its title unique to the round.
    QString missAnAlarm(int round) {
        const QString title = u"Missed alarm %1"_s.arg(round);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto utc = [](const QDateTime& time) { return time.toString(u"yyyyMMdd'T'HHmmss'Z'"_s).toUtf8(); };
        writeTestFile(
            home.remindersFolder() + u"/inbox/round-%1.ics"_s.arg(round),
            crlf("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//test//EN\nBEGIN:VTODO\nUID:round-" +
                 QByteArray::number(round) + "\nSUMMARY:" + title.toUtf8() + "\nDUE:" + utc(now.addSecs(3600)) +
                 "\nSTATUS:NEEDS-ACTION\nBEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:" + title.toUtf8() +
                 "\nTRIGGER;VALUE=DATE-TIME:" + utc(now.addSecs(-300)) + "\nEND:VALARM\nEND:VTODO\nEND:VCALENDAR\n"));
        return title;
    }
    long long shown(const QString& title) const {
        long long count = 0;
        for (const FakeNotificationServer::Call& call : notifications->calls(u"Notify"_s))
            count += call.arguments.value(3).toString().contains(title) ||
                     call.arguments.value(4).toString().contains(title);
        return count;
    }

    std::optional<FakeNotificationServer> notifications;
};

}  // namespace

// However many start at once, one stays: it alone owns the name and the
// lock, shows the missed alarm once, and mcp.json names its port.
TEST_F(SimultaneousStartsTest, OneStaysAndShowsAMissedAlarmOnce) {
    int round = 0;
    for (const int starts : {2, 2, 2, 15}) {
        SCOPED_TRACE(u"%1 starts, round %2"_s.arg(starts).arg(++round).toStdString());
        const QString title = missAnAlarm(round);
        std::vector<std::unique_ptr<TavlinProcess>> tavlins;
        for (int i = 0; i < starts; ++i) tavlins.push_back(std::make_unique<TavlinProcess>(launch()));
        const auto runningOnes = [&] {
            std::vector<TavlinProcess*> running;
            for (const auto& tavlin : tavlins)
                if (!tavlin->hasEnded()) running.push_back(tavlin.get());
            return running;
        };
        // What each said, for a failure's message.
        const auto said = [&] {
            std::string text;
            for (const auto& tavlin : tavlins) {
                tavlin->waitForError("\x01", 0);
                text += "--- " + std::to_string(tavlin->processId()) +
                        (tavlin->isRunning() ? " running\n" : " ended\n") + tavlin->standardError().toStdString();
            }
            return text;
        };
        // Those that leave do so within the wait for a handover.
        ASSERT_TRUE(runMainLoopUntil([&] { return runningOnes().size() == 1; }, 120s)) << said();
        TavlinProcess& stays = *runningOnes().front();
        ASSERT_TRUE(stays.waitForError("MCP server listening on")) << said();
        ASSERT_TRUE(runMainLoopUntil([&] { return shown(title) > 0; }, 60s)) << stays.standardError().toStdString();
        // Every other one has ended: nothing more can come from them.
        EXPECT_EQ(shown(title), 1);
        EXPECT_EQ(nameOwner(), stays.processId());
        EXPECT_EQ(InstanceLock::holder(home.dataHome() + u"/Tavlin/tavlin.lock"_s),
                  (InstanceLock::Holder{.processId = stays.processId(), .headless = false}));
        EXPECT_TRUE(stays.standardError().contains(u"MCP server listening on 127.0.0.1:%1"_s.arg(home.port())))
            << stays.standardError().toStdString();
        EXPECT_EQ(home.post(ping), pong);
        for (const auto& tavlin : tavlins)
            if (tavlin.get() != &stays) {
                tavlin->finish();
                EXPECT_EQ(tavlin->exitCode(), 0) << tavlin->standardError().toStdString();
            }
        EXPECT_TRUE(stays.signalAndFinish(SIGTERM));
    }
}
