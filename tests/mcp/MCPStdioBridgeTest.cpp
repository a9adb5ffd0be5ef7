#include "mcp/MCPStdioBridge.h"

#include "mcp/BridgeHTTPClient.h"
#include "mcp/MCPConfiguration.h"
#include "support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <map>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace tavlin::mcp;
using namespace tavlin::mcp::MCPStdioBridge;
using ::testing::Each;
using ::testing::ElementsAre;

namespace {

const QString unreachable =
    u"Tavlin's MCP server isn't reachable. Open Tavlin, then turn on “Let AI tools use Tavlin” under Settings → MCP."_s;
const QString stillStarting =
    u"Tavlin is still starting and its MCP server doesn't answer yet. Try again in a moment."_s;
QString notStarted(const QString& why) {
    return u"Tavlin isn't running and couldn't be started (%1). Open Tavlin, then try again."_s.arg(why);
}
const QByteArray pingLine = R"({"jsonrpc":"2.0","id":5,"method":"ping"})";
const QByteArray notificationLine = R"({"jsonrpc":"2.0","method":"notifications/initialized"})";

QByteArray errorLine(const char* id, const QString& message) {
    return R"({"error":{"code":-32000,"message":")" + message.toUtf8() + R"("},"id":)" + id + R"(,"jsonrpc":"2.0"})";
}

// The world as a test scripts it: a server whose answer a function gives,
// a clock that moves only when the bridge sleeps, a Tavlin that may run,
// and a launch that may bring the server up after a while.
class FakeServices final : public Services {
public:
    std::function<Transfer(const QByteArray& body)> answer = [](const QByteArray&) { return Unreachable{}; };
    bool running = false;
    std::function<std::optional<qint64>()> holder;  // in place of `running`, by the clock
    // By the settings file's path; a path not here has no file.
    std::map<QString, bool> enabled;
    bool enabledElsewhere = true;  // where no path above is given
    std::optional<QProcessEnvironment> tavlin;
    std::optional<QString> launchFailure;
    std::optional<QString> unwritable;  // why mcp.json could not be written
    std::function<void()> onLaunch = [] {};
    int launches = 0;
    std::vector<QByteArray> posted;
    std::vector<QUrl> urls;
    std::vector<QString> locksAsked;
    std::vector<QByteArray> output;
    std::vector<QByteArray> errors;
    std::chrono::steady_clock::time_point clock{};

    Transfer post(const QByteArray& body, const QUrl& url, const QString&) override {
        posted.push_back(body);
        urls.push_back(url);
        return answer(body);
    }
    std::optional<qint64> lockHolder(const QString& lockPath) override {
        locksAsked.push_back(lockPath);
        if (holder) return holder();
        return running ? std::optional<qint64>(0) : std::nullopt;
    }
    std::optional<bool> toolsEnabled(const QString& settingsPath) override {
        if (enabled.empty()) return enabledElsewhere;
        const auto found = enabled.find(settingsPath);
        return found == enabled.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<QProcessEnvironment> runningTavlin() override { return tavlin; }
    std::optional<QString> configurationUnwritable(const QString&) override { return unwritable; }
    std::optional<QString> launchTavlin() override {
        ++launches;
        onLaunch();
        return launchFailure;
    }
    void sleep(std::chrono::milliseconds duration) override { clock += duration; }
    std::chrono::steady_clock::time_point now() override { return clock; }
    void writeOutput(const QByteArray& line) override { output.push_back(line); }
    void writeError(const QByteArray& line) override { errors.push_back(line); }
};

// An environment of the names given, "NAME=value".
QProcessEnvironment environmentOf(const QStringList& entries) {
    QProcessEnvironment environment;
    for (const QString& entry : entries) environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    return environment;
}

class BridgeTest : public ::testing::Test {
protected:
    void configure(std::optional<quint16> port, const QString& token = u"secret"_s) {
        ASSERT_EQ(MCPConfiguration({.token = token, .port = port}).save(path), std::nullopt);
    }
    // The bridge's environment: its files where XDG_DATA_HOME names.
    QProcessEnvironment environment() const {
        return environmentOf({u"HOME="_s + folder.path(), u"XDG_DATA_HOME="_s + folder.path(),
                              u"XDG_CONFIG_HOME="_s + folder.filePath(u"config"_s)});
    }

    QTemporaryDir folder;
    QString path = folder.filePath(u"Tavlin/mcp.json"_s);
    FakeServices services;
    Relay relay{environment(), services};
};

}  // namespace

TEST_F(BridgeTest, MapsEveryOutcomeToItsLines) {
    struct Case {
        const char* name;
        QByteArray line;
        Transfer transfer;
        std::vector<QByteArray> output;
        std::vector<QByteArray> errors;
    };
    const Case cases[] = {
        {"a reply",
         pingLine,
         Reply{R"({"id":5,"jsonrpc":"2.0","result":{}})"},
         {R"({"id":5,"jsonrpc":"2.0","result":{}})"},
         {}},
        {"a batch reply on one line", "[" + pingLine + "]", Reply{"[1,2]"}, {"[1,2]"}, {}},
        {"silence", notificationLine, Silence{}, {}, {}},
        {"a failure of a request",
         pingLine,
         Failure{u"Tavlin answered 404: Not found."_s},
         {errorLine("5", u"Tavlin answered 404: Not found."_s)},
         {"tavlin --mcp: Tavlin answered 404: Not found."}},
        {"a string id",
         R"({"jsonrpc":"2.0","id":"a","method":"ping"})",
         Failure{u"x"_s},
         {errorLine("\"a\"", u"x"_s)},
         {"tavlin --mcp: x"}},
        {"ids as sent",
         R"({"jsonrpc":"2.0","id":123456789012345678901234567890,"method":"ping"})",
         Failure{u"x"_s},
         {errorLine("123456789012345678901234567890", u"x"_s)},
         {"tavlin --mcp: x"}},
        {"-0 with bytes that are not UTF-8",
         "{\"jsonrpc\":\"2.0\",\"id\":-0,\"method\":\"p\xffng\"}",
         Failure{u"x"_s},
         {errorLine("-0", u"x"_s)},
         {"tavlin --mcp: x"}},
        {"a failure of a notification", notificationLine, Failure{u"x"_s}, {}, {"tavlin --mcp: x"}},
        {"an id of true", R"({"jsonrpc":"2.0","id":true,"method":"ping"})", Failure{u"x"_s}, {}, {"tavlin --mcp: x"}},
        {"a null id", R"({"jsonrpc":"2.0","id":null,"method":"ping"})", Failure{u"x"_s}, {}, {"tavlin --mcp: x"}},
        {"a batch", "[" + pingLine + "]", Failure{u"x"_s}, {}, {"tavlin --mcp: x"}},
        {"not JSON", "hello", Failure{u"x"_s}, {}, {"tavlin --mcp: x"}},
        {"bytes that are not UTF-8",
         "{\"jsonrpc\":\"2.0\",\"id\":6,\"method\":\"p\xffng\"}",
         Failure{u"x"_s},
         {errorLine("6", u"x"_s)},
         {"tavlin --mcp: x"}},
    };
    configure(41733);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.output.clear();
        services.errors.clear();
        services.answer = [&](const QByteArray&) { return c.transfer; };
        relay.handle(c.line);
        EXPECT_EQ(services.output, c.output);
        EXPECT_EQ(services.errors, c.errors);
    }
    EXPECT_EQ(services.urls.front(), QUrl(u"http://127.0.0.1:41733/mcp"_s));
}

TEST_F(BridgeTest, SkipsBlankLinesAndTrimsTheRest) {
    configure(41733);
    services.answer = [](const QByteArray&) { return Silence{}; };
    for (const QByteArray line : {"", "   ", "\t \t"}) relay.handle(line);
    EXPECT_TRUE(services.posted.empty());
    relay.handle("  " + pingLine + "\t");
    EXPECT_THAT(services.posted, ElementsAre(pingLine));
}

TEST_F(BridgeTest, LaunchesTavlinAndWaitsForItsServer) {
    // The server comes up three seconds after the launch.
    services.onLaunch = [&] {
        const auto launched = services.clock;
        services.answer = [&, launched](const QByteArray& body) -> Transfer {
            if (services.clock - launched < 3s) return Unreachable{};
            return Reply{"answer to " + body.left(12)};
        };
    };
    relay.handle(pingLine);  // no mcp.json yet
    EXPECT_EQ(services.launches, 1);
    configure(50000);
    relay.handle(pingLine);
    EXPECT_EQ(services.launches, 1);
    const QString gone = notStarted(u"it did not stay running"_s);
    EXPECT_EQ(services.errors, (std::vector<QByteArray>{"tavlin --mcp: Launched Tavlin; waiting for its MCP server…",
                                                        "tavlin --mcp: " + gone.toUtf8()}));
    EXPECT_EQ(services.output.front(), errorLine("5", gone));
    EXPECT_EQ(services.output.back(), "answer to " + pingLine.left(12));
}

TEST_F(BridgeTest, PollsTheProbeForTwelveSeconds) {
    services.onLaunch = [&] { configure(50000); };
    relay.handle(pingLine);
    EXPECT_EQ(services.clock, std::chrono::steady_clock::time_point(12s));
    EXPECT_EQ(services.posted.size(), 12s / probeInterval);
    EXPECT_EQ(services.posted.front(), R"({"id":"bridge-ping","jsonrpc":"2.0","method":"ping"})");
    EXPECT_EQ(services.output, std::vector<QByteArray>{errorLine("5", notStarted(u"it did not stay running"_s))});
}

// Clients keep the bridge for a whole session: whenever no server answers
// (the user quit Tavlin, or an earlier start failed), the bridge starts
// Tavlin again, and the line is answered by the one it started.
TEST_F(BridgeTest, StartsTavlinAgainWheneverNoneAnswers) {
    configure(50000);
    bool up = true;
    services.answer = [&](const QByteArray& body) -> Transfer {
        if (!up) return Unreachable{};
        return Reply{"answer to " + body.left(12)};
    };
    services.onLaunch = [&] { up = services.launches != 1; };  // the first start fails to come up
    relay.handle(pingLine);
    up = false;  // the user quits Tavlin
    relay.handle(pingLine);
    relay.handle(pingLine);
    EXPECT_EQ(services.launches, 2);
    EXPECT_EQ(services.output, (std::vector<QByteArray>{"answer to " + pingLine.left(12),
                                                        errorLine("5", notStarted(u"it did not stay running"_s)),
                                                        "answer to " + pingLine.left(12)}));
}

// Where no server answers, the client is told the cause that holds, each
// time anew.
TEST_F(BridgeTest, NamesWhyNoServerAnswers) {
    const QString unwritable =
        u"Tavlin is running but can’t write %1 (Permission denied), so AI tools can’t find its MCP server. "
        u"Make that folder writable, then quit and reopen Tavlin."_s;
    const struct {
        const char* name;
        bool running;
        std::optional<QString> launchFailure;
        std::optional<QString> unwritable;
        Transfer answer;
        QString said;
    } cases[] = {
        {"nothing comes of the start", false, std::nullopt, std::nullopt, Unreachable{},
         notStarted(u"it did not stay running"_s)},
        {"the start fails", false, u"No such file"_s, std::nullopt, Unreachable{}, notStarted(u"No such file"_s)},
        {"a Tavlin holds the lock and does not answer", true, std::nullopt, std::nullopt, Unreachable{}, stillStarting},
        {"a Tavlin runs that could not write mcp.json", true, std::nullopt, u"Permission denied"_s, Unreachable{},
         unwritable},
        {"an old token, where mcp.json could not be written", true, std::nullopt, u"Permission denied"_s,
         Failure{u"refused"_s, true}, unwritable},
        {"an old token, where mcp.json could be written", true, std::nullopt, std::nullopt, Failure{u"refused"_s, true},
         u"refused"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServices world;
        world.running = c.running;
        world.launchFailure = c.launchFailure;
        world.unwritable = c.unwritable;
        world.answer = [&](const QByteArray&) { return c.answer; };
        Relay fresh{environment(), world};
        configure(50000);
        const QString said = c.said.contains(u"%1"_s) ? c.said.arg(path) : c.said;
        for (int line = 0; line < 2; ++line) fresh.handle(pingLine);
        EXPECT_EQ(world.output, (std::vector<QByteArray>(2, errorLine("5", said))));
        EXPECT_EQ(world.errors.back(), "tavlin --mcp: " + said.toUtf8());
    }
}

// Where no server could come of a launch, the bridge starts nothing and
// answers at once, naming the settings tab where the switch is.
TEST_F(BridgeTest, LaunchesNothingWhereNoServerWouldListen) {
    const struct {
        const char* name;
        bool running;
        std::optional<bool> enabled;
    } cases[] = {
        {"Tavlin runs with the AI tools off", true, false},
        {"Tavlin is stopped with the AI tools off", false, false},
        {"Tavlin is stopped and no settings are where the environment names them", false, std::nullopt},
    };
    const QString settings = folder.filePath(u"config/Tavlin/settings.json"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServices world;
        world.running = c.running;
        if (c.enabled) world.enabled[settings] = *c.enabled;
        else world.enabled[u"elsewhere"_s] = true;
        Relay fresh{environment(), world};
        fresh.handle(pingLine);
        EXPECT_EQ(world.launches, 0);
        EXPECT_EQ(world.clock, std::chrono::steady_clock::time_point()) << "no wait";
        EXPECT_EQ(world.errors,
                  (std::vector<QByteArray>{"tavlin --mcp: The AI tools are turned off in Tavlin's settings.",
                                           "tavlin --mcp: " + unreachable.toUtf8()}));
        EXPECT_EQ(world.output, std::vector<QByteArray>{errorLine("5", unreachable)});
    }
}

// A Tavlin that holds the lock but does not answer yet is starting (one of
// several started together): the bridge waits for it as for one it
// launched, and launches none.
TEST_F(BridgeTest, WaitsForATavlinThatIsStillStarting) {
    services.running = true;
    services.answer = [&](const QByteArray& body) -> Transfer {
        if (services.clock < std::chrono::steady_clock::time_point(3s)) return Unreachable{};
        return Reply{"answer to " + body.left(12)};
    };
    services.onLaunch = [] { FAIL() << "nothing is launched"; };
    configure(50000);
    relay.handle(pingLine);
    EXPECT_EQ(services.launches, 0);
    EXPECT_EQ(services.errors,
              std::vector<QByteArray>{"tavlin --mcp: Tavlin is starting; waiting for its MCP server…"});
    EXPECT_EQ(services.output, std::vector<QByteArray>{"answer to " + pingLine.left(12)});
    EXPECT_THAT(services.locksAsked, Each(folder.filePath(u"Tavlin/tavlin.lock"_s)));
}

// Started together, each start may take over from the one before: a new
// holder of the lock is waited for afresh, as long as starts follow one
// another, and a line fails only after the last has had its time.
TEST_F(BridgeTest, AStartThatTakesOverIsWaitedForAfresh) {
    const auto at = [](std::chrono::milliseconds time) { return std::chrono::steady_clock::time_point(time); };
    const struct {
        const char* name;
        std::function<qint64(std::chrono::steady_clock::time_point)> holder;
        std::chrono::seconds up;  // when the server answers
        bool answered;
        std::chrono::steady_clock::time_point gaveUp;
    } cases[] = {
        {"one start, then another after ten seconds",
         [&](auto now) -> qint64 { return now < at(10s) ? 100 : 200; },
         20s,
         true,
         {}},
        {"one that never answers", [](auto) -> qint64 { return 100; }, 1000s, false, at(launchWaitLimit)},
        {"one start after another, every five seconds",
         [](auto now) -> qint64 { return 100 + now.time_since_epoch() / 5s; }, 1000s, false,
         at(launchWaitLimit * mostStartsWaitedFor)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServices world;
        world.holder = [&] { return std::optional<qint64>(c.holder(world.clock)); };
        world.answer = [&](const QByteArray&) -> Transfer {
            if (world.clock < at(c.up)) return Unreachable{};
            return Reply{"up"};
        };
        Relay fresh{environment(), world};
        configure(50000);
        fresh.handle(pingLine);
        EXPECT_EQ(world.launches, 0);
        EXPECT_EQ(world.output, std::vector<QByteArray>{c.answered ? "up" : errorLine("5", stillStarting)});
        if (!c.answered) {
            EXPECT_EQ(world.clock, c.gaveUp);
        }
    }
}

// An AI client passes the bridge HOME and few more: where its environment
// does not name Tavlin's folders, the running Tavlin's environment does,
// else the defaults under HOME stand.
TEST_F(BridgeTest, FindsTheRunningTavlinsFilesWhereTheEnvironmentDoesNotNameThem) {
    const QString home = folder.path();
    const QProcessEnvironment tavlin =
        environmentOf({u"HOME="_s + home, u"XDG_DATA_HOME=/data"_s, u"XDG_CONFIG_HOME=/config"_s});
    const struct {
        const char* name;
        QStringList own;
        std::optional<QProcessEnvironment> running;
        QString configuration;
        QString settings;
    } cases[] = {
        {"only HOME, a Tavlin runs",
         {u"HOME="_s + home},
         tavlin,
         u"/data/Tavlin/mcp.json"_s,
         u"/config/Tavlin/settings.json"_s},
        {"only HOME, none runs",
         {u"HOME="_s + home},
         std::nullopt,
         home + u"/.local/share/Tavlin/mcp.json"_s,
         home + u"/.config/Tavlin/settings.json"_s},
        {"the data folder named",
         {u"HOME="_s + home, u"XDG_DATA_HOME=/mine"_s},
         tavlin,
         u"/mine/Tavlin/mcp.json"_s,
         u"/config/Tavlin/settings.json"_s},
        {"a relative folder is no name",
         {u"HOME="_s + home, u"XDG_DATA_HOME=data"_s},
         tavlin,
         u"/data/Tavlin/mcp.json"_s,
         u"/config/Tavlin/settings.json"_s},
        {"both named",
         {u"HOME="_s + home, u"XDG_DATA_HOME=/mine"_s, u"XDG_CONFIG_HOME=/my"_s},
         tavlin,
         u"/mine/Tavlin/mcp.json"_s,
         u"/my/Tavlin/settings.json"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServices world;
        world.tavlin = c.running;
        world.enabled[c.settings] = false;  // so that the bridge stops at the settings it reads
        Relay fresh{environmentOf(c.own), world};
        EXPECT_EQ(fresh.configurationPath(), c.configuration);
        fresh.handle(pingLine);
        EXPECT_EQ(world.errors.front(), "tavlin --mcp: The AI tools are turned off in Tavlin's settings.")
            << "read from " << c.settings.toStdString();
    }
}

// Started through the session, Tavlin may keep its files where the bridge
// could not know before it ran: once it runs, the bridge reads them there,
// and stops waiting at once where they say the AI tools are off.
TEST_F(BridgeTest, ALaunchedTavlinIsAskedWhereItsFilesAre) {
    const QString data = folder.filePath(u"session-data"_s);
    const QString config = folder.filePath(u"session-config"_s);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "the AI tools on" : "the AI tools off");
        FakeServices world;
        world.enabled[config + u"/Tavlin/settings.json"_s] = on;
        world.onLaunch = [&] {
            world.tavlin =
                environmentOf({u"HOME="_s + folder.path(), u"XDG_DATA_HOME="_s + data, u"XDG_CONFIG_HOME="_s + config});
            ASSERT_EQ(MCPConfiguration({.token = u"t"_s, .port = 50000}).save(data + u"/Tavlin/mcp.json"_s),
                      std::nullopt);
        };
        world.answer = [](const QByteArray& body) -> Transfer { return Reply{"answer to " + body.left(12)}; };
        Relay fresh{environmentOf({u"HOME="_s + folder.path()}), world};
        fresh.handle(pingLine);
        EXPECT_EQ(world.launches, 1);
        EXPECT_EQ(world.clock, std::chrono::steady_clock::time_point(probeInterval)) << "one probe's wait";
        EXPECT_EQ(world.output,
                  std::vector<QByteArray>{on ? "answer to " + pingLine.left(12) : errorLine("5", unreachable)});
        if (on) {
            EXPECT_EQ(world.urls.back(), QUrl(u"http://127.0.0.1:50000/mcp"_s));
        }
    }
}

// Where Tavlin could not keep its files, no Tavlin could start: the bridge
// says why at once, for every line, and launches nothing.
TEST_F(BridgeTest, AFolderNoTavlinCouldUseIsNamedAtOnce) {
    writeTestFile(folder.filePath(u"Tavlin"_s), "a file where the folder goes");
    services.onLaunch = [] { FAIL() << "nothing is launched"; };
    relay.handle(pingLine);
    relay.handle(R"({"jsonrpc":"2.0","id":6,"method":"ping"})");
    const QString why =
        u"Tavlin can’t start: a file stands where its folder “%1” should be — move the file away, "
        u"then start Tavlin again."_s.arg(folder.filePath(u"Tavlin"_s));
    EXPECT_EQ(services.output, (std::vector<QByteArray>{errorLine("5", why), errorLine("6", why)}));
    EXPECT_EQ(services.clock, std::chrono::steady_clock::time_point()) << "no wait";
}

TEST_F(BridgeTest, SaysWhyALaunchFailed) {
    services.launchFailure = u"No such file"_s;
    relay.handle(notificationLine);
    EXPECT_EQ(services.errors, (std::vector<QByteArray>{"tavlin --mcp: Couldn't launch Tavlin: No such file",
                                                        "tavlin --mcp: " + notStarted(u"No such file"_s).toUtf8()}));
    EXPECT_TRUE(services.output.empty());
}

namespace {

// Answers every request on it with the same bytes, then closes.
class CannedHTTPServer {
public:
    explicit CannedHTTPServer(QByteArray answer) : answer_(std::move(answer)) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                received_ += socket->readAll();
                if (!received_.contains("\r\n\r\n")) return;
                socket->write(answer_);
                socket->disconnectFromHost();
            });
        });
    }
    QUrl url() const { return QUrl(u"http://127.0.0.1:%1/mcp"_s.arg(server_.serverPort())); }
    const QByteArray& received() const { return received_; }

private:
    QByteArray answer_;
    QByteArray received_;
    QTcpServer server_;
};

QByteArray answer(const QByteArray& status, const QByteArray& body = {}) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

std::string describe(const Transfer& transfer) {
    if (const auto* reply = std::get_if<Reply>(&transfer)) return "reply " + reply->body.toStdString();
    if (const auto* failure = std::get_if<Failure>(&transfer)) return "failure " + failure->message.toStdString();
    return std::holds_alternative<Silence>(transfer) ? "silence" : "unreachable";
}

}  // namespace

TEST(BridgeHTTPClient, InterpretsWhatTheServerAnswers) {
    const std::pair<QByteArray, std::string> cases[] = {
        {answer("200 OK", "{\"id\":1}"), "reply {\"id\":1}"},
        {answer("200 OK"), "reply "},
        {answer("202 Accepted"), "silence"},
        {answer("204 No Content"), "silence"},
        {answer("401 Unauthorized", "Unauthorized.\n"),
         "failure Tavlin refused the token in mcp.json. Quit and reopen Tavlin, then try again."},
        {answer("404 Not Found", "Not found. Tavlin's MCP endpoint is /mcp.\n"),
         "failure Tavlin answered 404: Not found. Tavlin's MCP endpoint is /mcp."},
        {answer("500 Internal Server Error", " \n"), "failure Tavlin answered 500"},
        {answer("403 Forbidden", "\xff\xfe"), "failure Tavlin answered 403"},
    };
    BridgeHTTPClient client;
    for (const auto& [bytes, outcome] : cases) {
        SCOPED_TRACE(outcome);
        CannedHTTPServer server(bytes);
        EXPECT_EQ(describe(client.post("{}", server.url(), u"tok"_s)), outcome);
        EXPECT_TRUE(server.received().contains("\r\nAuthorization: Bearer tok\r\n")) << server.received().toStdString();
        EXPECT_TRUE(server.received().contains("\r\nAccept: application/json\r\n"));
    }
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    EXPECT_EQ(describe(client.post("{}", QUrl(u"http://127.0.0.1:%1/mcp"_s.arg(port)), u"tok"_s)), "unreachable");
}
