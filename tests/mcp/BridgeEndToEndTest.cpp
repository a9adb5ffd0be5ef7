#include "support/HeadlessTavlin.h"

#include "mcp/InstanceLock.h"
#include "mcp/MCPConfiguration.h"
#include "support/PrivateSessionBus.h"
#include "support/TavlinProcess.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>

#include <csignal>

using namespace Qt::StringLiterals;
using tavlin::mcp::InstanceLock;

namespace {

struct BridgeRun {
    QByteArray output;
    QByteArray errors;
    int exitCode = -1;
};

// tavlin --mcp as an AI client starts it: with HOME and PATH alone, and no
// session bus to find (a test never reaches the user's).
BridgeRun runBridge(const QString& home, const QByteArray& input) {
    QProcess bridge;
    QProcessEnvironment environment;
    environment.insert(u"HOME"_s, home);
    environment.insert(u"PATH"_s, qEnvironmentVariable("PATH"));
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"disabled:"_s);
    bridge.setProcessEnvironment(environment);
    bridge.start(QStringLiteral(TAVLIN_BINARY), {u"--mcp"_s});
    bridge.write(input);
    bridge.closeWriteChannel();
    if (!bridge.waitForFinished(30000)) bridge.kill();
    return {bridge.readAllStandardOutput(), bridge.readAllStandardError(), bridge.exitCode()};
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
