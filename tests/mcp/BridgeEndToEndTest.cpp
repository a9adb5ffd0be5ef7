#include "support/HeadlessTavlin.h"

#include "mcp/InstanceLock.h"
#include "mcp/MCPConfiguration.h"
#include "support/MainLoop.h"
#include "support/PrivateSessionBus.h"
#include "support/TavlinProcess.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>

#include <csignal>
#include <memory>
#include <vector>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using tavlin::mcp::InstanceLock;

namespace {

struct BridgeRun {
    QByteArray output;
    QByteArray errors;
    int exitCode = -1;
};

// tavlin --mcp as an AI client starts it: with HOME and PATH alone, and
// no session bus to find (a test never reaches the user's) unless the test
// gives one of its own.
// Its input stays open where none is given, for the lines a test sends.
void startBridge(QProcess& bridge, const QString& home, const QByteArray& input,
                 const QString& busAddress = u"disabled:"_s) {
    QProcessEnvironment environment;
    environment.insert(u"HOME"_s, home);
    environment.insert(u"PATH"_s, qEnvironmentVariable("PATH"));
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, busAddress);
    bridge.setProcessEnvironment(environment);
    bridge.start(QStringLiteral(TAVLIN_BINARY), {u"--mcp"_s});
    if (input.isEmpty()) return;
    bridge.write(input);
    bridge.closeWriteChannel();
}

BridgeRun ended(QProcess& bridge) {
    if (!bridge.waitForFinished(TavlinProcess::generousMs)) bridge.kill();
    bridge.waitForFinished();
    return {bridge.readAllStandardOutput(), bridge.readAllStandardError(), bridge.exitCode()};
}

BridgeRun runBridge(const QString& home, const QByteArray& input, const QString& busAddress = u"disabled:"_s) {
    QProcess bridge;
    startBridge(bridge, home, input, busAddress);
    return ended(bridge);
}

// The processes that hold Tavlin's lock in `home`: a Tavlin the bridge started.
std::vector<pid_t> holdersOfLock(const QString& home) {
    const QString lock = home + u"/.local/share/Tavlin/tavlin.lock"_s;
    std::vector<pid_t> holders;
    for (const QString& pid : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        const QDir descriptors(u"/proc/"_s + pid + u"/fd"_s);
        for (const QString& fd : descriptors.entryList(QDir::Files | QDir::System))
            if (QFile::symLinkTarget(descriptors.filePath(fd)) == lock) holders.push_back(pid.toInt());
    }
    return holders;
}

const QByteArray ping = R"({"jsonrpc":"2.0","id":5,"method":"ping"})";
const QByteArray pong = R"({"id":5,"jsonrpc":"2.0","result":{}})";
const QByteArray initialized = R"({"jsonrpc":"2.0","method":"notifications/initialized"})";

}  // namespace

TEST(BridgeEndToEnd, RelaysLinesToTheRunningServer) {
    HeadlessTavlin tavlin({});
    ASSERT_TRUE(tavlin.start());
    const BridgeRun run = runBridge(tavlin.home(), "\n   \n" + initialized + "\n" + ping + "\n");
    EXPECT_EQ(run.output, R"({"id":5,"jsonrpc":"2.0","result":{}})"
                          "\n");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.exitCode, 0);
}

TEST(BridgeEndToEnd, AStaleTokenIsAnsweredOnBehalfOfTheServer) {
    HeadlessTavlin tavlin({});
    ASSERT_TRUE(tavlin.start());
    ASSERT_EQ(
        tavlin::mcp::MCPConfiguration({.token = u"stale"_s, .port = tavlin.port()}).save(tavlin.configurationPath()),
        std::nullopt);
    const QByteArray refused = "Tavlin refused the token in mcp.json. Quit and reopen Tavlin, then try again.";
    const BridgeRun request = runBridge(tavlin.home(), ping + "\n");
    EXPECT_EQ(request.output, R"({"error":{"code":-32000,"message":")" + refused +
                                  R"("},"id":5,"jsonrpc":"2.0"})"
                                  "\n");
    EXPECT_EQ(request.errors, "tavlin --mcp: " + refused + "\n");
    const BridgeRun notification = runBridge(tavlin.home(), initialized + "\n");
    EXPECT_EQ(notification.output, "");
    EXPECT_EQ(notification.errors, "tavlin --mcp: " + refused + "\n");
}

// Without a desktop session the bridge starts Tavlin itself, without one;
// the next start in a session (the user opens Tavlin) takes its place, and
// mcp.json then names the port of the Tavlin that serves.
TEST(BridgeEndToEnd, StartsTavlinWhenNoneRunsAndItGivesWayToOneInASession) {
    if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
    HeadlessTavlin home({});  // settings with the AI tools on; not started
    const BridgeRun run = runBridge(home.home(), ping + "\n" + ping + "\n");
    const std::vector<pid_t> launched = holdersOfLock(home.home());
    const auto endLaunched = qScopeGuard([&] {
        for (pid_t pid : holdersOfLock(home.home())) ::kill(pid, SIGTERM);
    });
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(run.output, R"({"id":5,"jsonrpc":"2.0","result":{}})"
                          "\n"
                          R"({"id":5,"jsonrpc":"2.0","result":{}})"
                          "\n");
    EXPECT_EQ(run.errors,
              "tavlin --mcp: No desktop session found: started Tavlin without one\n"
              "tavlin --mcp: Launched Tavlin; waiting for its MCP server…\n");
    const QString lock = home.dataHome() + u"/Tavlin/tavlin.lock"_s;
    EXPECT_EQ(InstanceLock::holder(lock), (InstanceLock::Holder{.processId = launched[0], .headless = true}));

    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    TavlinProcess inSession({.environment = home.environment() + QStringList{bus.environmentEntry()}});
    ASSERT_TRUE(inSession.waitForError("MCP server listening on")) << inSession.standardError().toStdString();
    EXPECT_EQ(holdersOfLock(home.home()), std::vector<pid_t>{pid_t(inSession.processId())});
    EXPECT_EQ(InstanceLock::holder(lock),
              (InstanceLock::Holder{.processId = inSession.processId(), .headless = false}));
    EXPECT_TRUE(inSession.standardError().contains(
        u"MCP server listening on 127.0.0.1:%1"_s.arg(home.configuration().value(u"port"_s).toInt())))
        << inSession.standardError().toStdString();
    EXPECT_EQ(runBridge(home.home(), ping + "\n").output, R"({"id":5,"jsonrpc":"2.0","result":{}})"
                                                          "\n");
}

// With the AI tools off, a Tavlin started now would never answer: the
// bridge starts none and says where to turn them on.
TEST(BridgeEndToEnd, StartsNothingWhileTheAIToolsAreOff) {
    HeadlessTavlin home({.mcpEnabled = false});
    const BridgeRun run = runBridge(home.home(), ping + "\n");
    EXPECT_EQ(holdersOfLock(home.home()), std::vector<pid_t>());
    EXPECT_TRUE(run.output.contains(R"("code":-32000)")) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("under Settings → MCP.")) << run.output.toStdString();
    EXPECT_TRUE(run.errors.startsWith("tavlin --mcp: The AI tools are turned off in Tavlin's settings.\n"))
        << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 0);
}

// An AI client passes the bridge HOME and PATH alone, while the user's
// session keeps Tavlin's files elsewhere (XDG_DATA_HOME, XDG_CONFIG_HOME):
// the bridge reaches the Tavlin that runs, found on the session bus or
// among the user's processes, and the one the session's bus starts for it.
TEST(BridgeEndToEnd, FindsTavlinsFilesWhereTheSessionKeepsThem) {
    if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
    QTemporaryDir home;
    const QStringList session = {u"HOME="_s + home.path(), u"XDG_DATA_HOME="_s + home.filePath(u"data"_s),
                                 u"XDG_CONFIG_HOME="_s + home.filePath(u"config"_s)};
    writeTestFile(home.filePath(u"config/Tavlin/settings.json"_s), R"({"mcpEnabled": true})");
    enum class Where { noBus, onTheBus, startedByTheBus };
    for (const Where where : {Where::noBus, Where::onTheBus, Where::startedByTheBus}) {
        SCOPED_TRACE(int(where));
        std::optional<PrivateSessionBus> bus;
        if (where != Where::noBus)
            bus.emplace(PrivateSessionBus::Options{
                .serviceFiles = {{u"com.quorvandell.tavlin.service"_s,
                                  u"[D-BUS Service]\nName=com.quorvandell.tavlin\nExec=%1\n"_s.arg(
                                      QStringLiteral(TAVLIN_BINARY))}},
                .environment = session + QStringList{u"DBUS_SESSION_BUS_ADDRESS=disabled:"_s}});
        std::optional<TavlinProcess> running;
        if (where != Where::startedByTheBus) {
            running.emplace(TavlinProcess::Options{
                .environment =
                    session + QStringList{bus ? bus->environmentEntry() : u"DBUS_SESSION_BUS_ADDRESS=disabled:"_s}});
            ASSERT_TRUE(running->waitForError("MCP server listening on")) << running->standardError().toStdString();
        }
        const BridgeRun run = runBridge(home.path(), ping + "\n", bus ? bus->address() : u"disabled:"_s);
        EXPECT_EQ(run.output, pong + "\n") << run.errors.toStdString();
        if (running) {
            EXPECT_TRUE(running->signalAndFinish(SIGTERM));
        }
        // The Tavlin the bus started ends with its bus.
    }
}

// A lone UTF-16 surrogate (an emoji cut in half) is read as U+FFFD, and the
// request is answered with its own id, over HTTP and over the bridge.
TEST(BridgeEndToEnd, ARequestHoldingALoneSurrogateIsAnswered) {
    HeadlessTavlin tavlin({});
    ASSERT_TRUE(tavlin.start());
    const QByteArray request = R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":"preview_quick_add",)"
                               R"("arguments":{"text":"call mum \ud83d tomorrow"}}})";
    const BridgeRun bridged = runBridge(tavlin.home(), request + "\n");
    for (const QByteArray& answer : {tavlin.post(request), bridged.output}) {
        EXPECT_TRUE(answer.startsWith(R"({"id":9,"jsonrpc":"2.0","result":)")) << answer.toStdString();
        EXPECT_TRUE(answer.contains("call mum \xEF\xBF\xBD")) << answer.toStdString();
    }
}

// Each answer carries its id as the request wrote it, which a double would
// round or reshape, alone and in a batch.
TEST(BridgeEndToEnd, AnswersCarryTheIdAsWritten) {
    HeadlessTavlin tavlin({});
    ASSERT_TRUE(tavlin.start());
    const QByteArray ids[] = {"123456789012345678901234567890", "-0", "1e3", "1.50", "9007199254740993", R"("1.50")"};
    QByteArray lines;
    QByteArray batch = "[";
    QByteArray expected;
    QByteArray batchAnswer = "[";
    for (const QByteArray& id : ids) {
        const QByteArray request = R"({"jsonrpc":"2.0","id":)" + id + R"(,"method":"ping"})";
        const QByteArray answer = R"({"id":)" + id + R"(,"jsonrpc":"2.0","result":{}})";
        EXPECT_EQ(tavlin.post(request), answer);
        lines += request + '\n';
        expected += answer + '\n';
        batch += (batch.size() > 1 ? "," : "") + request;
        batchAnswer += (batchAnswer.size() > 1 ? "," : "") + answer;
    }
    const BridgeRun run = runBridge(tavlin.home(), lines + batch + "]\n");
    EXPECT_EQ(run.output, expected + batchAnswer + "]\n");
    EXPECT_EQ(run.errors, "");
}

// A FIFO at mcp.json (or anything else that is no regular file) would hold
// whoever opens it until a writer comes: Tavlin starts and writes a file of
// its own in its place, and the bridge goes on at once, starting Tavlin.
TEST(BridgeEndToEnd, AFifoAtTheConfigurationIsRefusedAtOnce) {
    HeadlessTavlin home({});
    const QByteArray fifo = QFile::encodeName(home.configurationPath());
    QDir().mkpath(QFileInfo(home.configurationPath()).absolutePath());
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    ASSERT_TRUE(home.start()) << home.process().standardError().toStdString();
    EXPECT_TRUE(home.process().standardError().contains(
        u"Can’t read %1: it is not a regular file — the AI tools server writes a new one"_s.arg(
            home.configurationPath())))
        << home.process().standardError().toStdString();
    EXPECT_EQ(home.post(ping), pong);
    EXPECT_TRUE(home.stop(SIGTERM));
    EXPECT_EQ(home.process().exitCode(), 0);

    ASSERT_TRUE(QFile::remove(home.configurationPath()));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const BridgeRun run = runBridge(home.home(), ping + "\n");
    const auto endLaunched = qScopeGuard([&] {
        for (pid_t pid : holdersOfLock(home.home())) ::kill(pid, SIGTERM);
    });
    EXPECT_EQ(run.output, pong + "\n") << run.errors.toStdString();
    EXPECT_TRUE(run.errors.startsWith(
        u"tavlin --mcp: Can’t read %1: it is not a regular file.\n"_s.arg(home.configurationPath()).toUtf8()))
        << run.errors.toStdString();
}

namespace {

// A desktop session of its own: the user's folders named by XDG_DATA_HOME
// and XDG_CONFIG_HOME, Tavlin installed as `make install` does there, and
// the session's bus (dbus-daemon --session, which finds services under
// XDG_DATA_HOME). The bus, and the Tavlins it started, end with it.
class SessionWithItsOwnFolders {
public:
    SessionWithItsOwnFolders() {
        writeTestFile(home_.filePath(u"config/Tavlin/settings.json"_s), R"({"mcpEnabled": true})");
        QProcess install;
        QProcessEnvironment installing = QProcessEnvironment::systemEnvironment();
        installing.insert(u"TAVLIN_INSTALL_DATADIR"_s, dataHome());
        install.setProcessEnvironment(installing);
        install.start(u"cmake"_s,
                      {u"--install"_s, QStringLiteral(TAVLIN_BUILD_DIR), u"--prefix"_s, home_.filePath(u"prefix"_s)});
        installed_ = install.waitForFinished(TavlinProcess::generousMs) && install.exitCode() == 0;

        QProcessEnvironment session;
        for (const QString& name :
             {u"PATH"_s, u"LANG"_s, u"TZ"_s, u"ASAN_OPTIONS"_s, u"LSAN_OPTIONS"_s, u"UBSAN_OPTIONS"_s})
            if (qEnvironmentVariableIsSet(name.toUtf8().constData()))
                session.insert(name, qEnvironmentVariable(name.toUtf8().constData()));
        session.insert(u"HOME"_s, home_.path());
        session.insert(u"XDG_DATA_HOME"_s, dataHome());
        session.insert(u"XDG_CONFIG_HOME"_s, home_.filePath(u"config"_s));
        session.insert(u"XDG_DATA_DIRS"_s, home_.filePath(u"system"_s));  // no Tavlin installed for every user
        bus_.setProcessEnvironment(session);
        bus_.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address"_s});
        if (bus_.waitForReadyRead(TavlinProcess::generousMs)) address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    }
    ~SessionWithItsOwnFolders() {
        bus_.kill();
        bus_.waitForFinished();
        if (const std::optional<InstanceLock::Holder> holder = InstanceLock::holder(lockPath()))
            ::kill(pid_t(holder->processId), SIGTERM);
    }

    bool isReady() const { return installed_ && !address_.isEmpty(); }
    QString home() const { return home_.path(); }
    QString dataHome() const { return home_.filePath(u"data"_s); }
    QString lockPath() const { return dataHome() + u"/Tavlin/tavlin.lock"_s; }
    const QString& busAddress() const { return address_; }

private:
    QTemporaryDir home_;
    QProcess bus_;
    QString address_;
    bool installed_ = false;
};

// One line to the bridge, and the line it answers with.
QByteArray exchange(QProcess& bridge, const QByteArray& line) {
    bridge.write(line + "\n");
    QByteArray answer;
    while (!answer.endsWith('\n') && bridge.waitForReadyRead(TavlinProcess::generousMs))
        answer += bridge.readAllStandardOutput();
    return answer;
}

}  // namespace

// Installed where the session looks, Tavlin is started by the session's
// bus for an assistant that came first, with the session's folders; and
// an assistant keeps the bridge all day: after the user quits Tavlin, the
// next call starts it again.
TEST(BridgeEndToEnd, AnAssistantReachesTheSessionsTavlinWheneverItCalls) {
    if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
    SessionWithItsOwnFolders session;
    ASSERT_TRUE(session.isReady());
    QDBusConnection bus = QDBusConnection::connectToBus(session.busAddress(), u"session with its own folders"_s);
    const auto disconnect = qScopeGuard([] { QDBusConnection::disconnectFromBus(u"session with its own folders"_s); });
    ASSERT_TRUE(bus.isConnected());
    QProcess bridge;
    startBridge(bridge, session.home(), {}, session.busAddress());
    const auto endBridge = qScopeGuard([&] {
        bridge.closeWriteChannel();
        ended(bridge);
    });
    for (int call = 1; call <= 3; ++call) {
        SCOPED_TRACE(call);
        const QByteArray request = R"({"jsonrpc":"2.0","id":)" + QByteArray::number(call) + R"(,"method":"ping"})";
        EXPECT_EQ(exchange(bridge, request), R"({"id":)" + QByteArray::number(call) +
                                                 R"(,"jsonrpc":"2.0","result":{}})"
                                                 "\n")
            << bridge.readAllStandardError().toStdString();
        const std::optional<InstanceLock::Holder> holder = InstanceLock::holder(session.lockPath());
        ASSERT_TRUE(holder) << "the Tavlin that answered keeps its files where the session says";
        EXPECT_FALSE(holder->headless) << "it runs in the session";
        EXPECT_FALSE(QFileInfo::exists(session.home() + u"/.local/share/Tavlin/mcp.json"_s));
        EXPECT_TRUE(QFileInfo::exists(session.dataHome() + u"/Tavlin/mcp.json"_s));
        // The user quits Tavlin; it is gone once its name is.
        ASSERT_EQ(::kill(pid_t(holder->processId), SIGTERM), 0);
        ASSERT_TRUE(runMainLoopUntil(
            [&] {
                return !InstanceLock::holder(session.lockPath()) &&
                       !bus.interface()->isServiceRegistered(u"com.quorvandell.tavlin"_s).value();
            },
            60s));
    }
}

// Where the session's bus cannot start Tavlin (no service file where it
// looks) and the bridge has no display, the Tavlin it starts leaves the
// desktop's name alone: the user's next start, on the bus, replaces it.
TEST(BridgeEndToEnd, ATavlinStartedWithoutADisplayLeavesTheSessionsNameAlone) {
    if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
    HeadlessTavlin home({});
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    const BridgeRun run = runBridge(home.home(), ping + "\n", bus.address());
    const auto endLaunched = qScopeGuard([&] {
        for (pid_t pid : holdersOfLock(home.home())) ::kill(pid, SIGTERM);
    });
    EXPECT_EQ(run.output, pong + "\n") << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("No display: started Tavlin without the desktop session"))
        << run.errors.toStdString();
    const std::optional<InstanceLock::Holder> holder = InstanceLock::holder(home.dataHome() + u"/Tavlin/tavlin.lock"_s);
    ASSERT_TRUE(holder);
    EXPECT_TRUE(holder->headless);
    EXPECT_FALSE(bus.connect().interface()->isServiceRegistered(u"com.quorvandell.tavlin"_s).value());

    TavlinProcess inSession({.environment = home.environment() + QStringList{bus.environmentEntry()}});
    ASSERT_TRUE(inSession.waitForError("MCP server listening on")) << inSession.standardError().toStdString();
    EXPECT_EQ(holdersOfLock(home.home()), std::vector<pid_t>{pid_t(inSession.processId())});
    EXPECT_TRUE(inSession.signalAndFinish(SIGTERM));
}

// Many starts at once (an autostart beside a click, assistants starting
// their bridges as the session begins): whichever Tavlin holds the lock
// while it starts, every bridge's first call is answered.
TEST(BridgeEndToEnd, EveryBridgeAmongSimultaneousStartsIsAnswered) {
    if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
    HeadlessTavlin home({});
    PrivateSessionBus bus({
        .serviceFiles = {{u"com.quorvandell.tavlin.service"_s,
                          u"[D-BUS Service]\nName=com.quorvandell.tavlin\nExec=%1\n"_s.arg(
                              QStringLiteral(TAVLIN_BINARY))}},
        .environment = home.environment() + QStringList{u"DBUS_SESSION_BUS_ADDRESS=disabled:"_s},
    });
    ASSERT_TRUE(bus.isRunning());
    for (const int starts : {2, 8, 15}) {
        SCOPED_TRACE(starts);
        std::vector<std::unique_ptr<TavlinProcess>> tavlins;
        std::vector<std::unique_ptr<QProcess>> bridges;
        for (int i = 0; i < starts; ++i) {
            tavlins.push_back(std::make_unique<TavlinProcess>(
                TavlinProcess::Options{.environment = home.environment() + QStringList{bus.environmentEntry()}}));
            bridges.push_back(std::make_unique<QProcess>());
            startBridge(*bridges.back(), home.home(), ping + "\n", bus.address());
        }
        for (const auto& bridge : bridges) {
            const BridgeRun run = ended(*bridge);
            EXPECT_EQ(run.output, pong + "\n") << run.errors.toStdString();
        }
        // The one that stays, and any the bus started, go before the next round.
        const QDBusReply<uint> owner = bus.connect().interface()->servicePid(u"com.quorvandell.tavlin"_s);
        if (owner.isValid()) ::kill(pid_t(owner.value()), SIGTERM);
        for (const auto& tavlin : tavlins) tavlin->signalAndFinish(SIGTERM);
        ASSERT_TRUE(runMainLoopUntil([&] { return holdersOfLock(home.home()).empty(); }, 60s));
    }
}
