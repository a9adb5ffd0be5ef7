#include "mcp/MCPStdioBridge.h"

#include "mcp/BridgeHTTPClient.h"
#include "mcp/InstanceLock.h"
#include "mcp/JSONRPCCodec.h"
#include "mcp/MCPConfiguration.h"
#include "platform/core/FileWriting.h"
#include "platform/core/UserDefaults.h"
#include "store/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tavlin::mcp::MCPStdioBridge {

namespace {

const QString toolsOffMessage =
    u"Tavlin's MCP server isn't reachable. Open Tavlin, then turn on “Let AI tools use Tavlin” under Settings → MCP."_s;

const QString stillStartingMessage =
    u"Tavlin is still starting and its MCP server doesn't answer yet. Try again in a moment."_s;

QString notStartedMessage(const QString& why) {
    return u"Tavlin isn't running and couldn't be started (%1). Open Tavlin, then try again."_s.arg(why);
}

QString unwritableMessage(const QString& path, const QString& why) {
    return u"Tavlin is running but can’t write %1 (%2), so AI tools can’t find its MCP server. "
           u"Make that folder writable, then quit and reopen Tavlin."_s.arg(path, why);
}

QByteArray trimmedBlanks(QByteArray line) {
    while (!line.isEmpty() && (line.front() == ' ' || line.front() == '\t')) line.remove(0, 1);
    while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\t')) line.chop(1);
    return line;
}

// The real world: the server over HTTP, Tavlin's lock file and settings,
// the shell's way of finding the running Tavlin and of starting one.
class SystemServices final : public Services {
public:
    SystemServices(Launcher launcher, Finder finder) : launcher_(std::move(launcher)), finder_(std::move(finder)) {}

    Transfer post(const QByteArray& body, const QUrl& url, const QString& token) override {
        return client_.post(body, url, token);
    }
    std::optional<qint64> lockHolder(const QString& lockPath) override {
        if (const std::optional<InstanceLock::Holder> holder = InstanceLock::holder(lockPath)) return holder->processId;
        return InstanceLock::isHeldElsewhere(lockPath) ? std::optional<qint64>(0) : std::nullopt;
    }
    std::optional<bool> toolsEnabled(const QString& settingsPath) override {
        if (!QFileInfo::exists(settingsPath)) return std::nullopt;
        return store::Settings::storedMcpEnabled(platform::UserDefaults(settingsPath));
    }
    std::optional<QProcessEnvironment> runningTavlin() override { return finder_ ? finder_() : std::nullopt; }
    std::optional<QString> configurationUnwritable(const QString& path) override {
        if (QFileInfo(path).isDir()) return u"a folder stands in its place"_s;
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        if (::access(folder.constData(), W_OK) != 0 && errno != ENOENT) return QString::fromLocal8Bit(strerror(errno));
        return std::nullopt;
    }
    std::optional<QString> launchTavlin() override {
        return launcher_([this](const QString& message) { writeError((u"tavlin --mcp: "_s + message).toUtf8()); });
    }
    void sleep(std::chrono::milliseconds duration) override {
        QThread::msleep(static_cast<unsigned long>(duration.count()));
    }
    std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }
    void writeOutput(const QByteArray& line) override { (void)platform::writeAll(STDOUT_FILENO, line + '\n'); }
    void writeError(const QByteArray& line) override { (void)platform::writeAll(STDERR_FILENO, line + '\n'); }

private:
    Launcher launcher_;
    Finder finder_;
    BridgeHTTPClient client_;
};

bool namesFolder(const QProcessEnvironment& environment, const QString& variable) {
    return QDir::isAbsolutePath(environment.value(variable));
}

}  // namespace

Relay::Relay(QProcessEnvironment environment, Services& services)
    : environment_(std::move(environment)), services_(services) {
    locate();
}

QString Relay::configurationPath() const { return MCPConfiguration::filePathIn(folder_); }

void Relay::locate() {
    const bool namesData = namesFolder(environment_, u"XDG_DATA_HOME"_s);
    const bool namesConfig = namesFolder(environment_, u"XDG_CONFIG_HOME"_s);
    std::optional<QProcessEnvironment> running;
    if (!namesData || !namesConfig) running = services_.runningTavlin();
    if (running && MCPConfiguration::folderPath(*running).isEmpty()) running.reset();
    folder_ = MCPConfiguration::folderPath(namesData || !running ? environment_ : *running);
    settingsPath_ = platform::UserDefaults::standardFilePath(namesConfig || !running ? environment_ : *running);
    settingsKnown_ = namesConfig || running;
}

void Relay::handle(const QByteArray& raw) {
    const QByteArray line = trimmedBlanks(raw);
    if (line.isEmpty()) return;
    const std::optional<Server> server = configuredServer();
    if (!server) return handleUnreachable(line);
    act(services_.post(line, server->url, server->token), line, false);
}

std::optional<Relay::Server> Relay::configuredServer() {
    QString whyNot;
    const std::optional<MCPConfiguration> configuration = MCPConfiguration::read(configurationPath(), &whyNot);
    if (!whyNot.isEmpty() && whyNot != std::exchange(unreadableSaid_, whyNot))
        log(u"Can’t read %1: %2."_s.arg(configurationPath(), whyNot));
    if (!configuration) return std::nullopt;
    const std::optional<QUrl> url = MCPConfiguration::serverURL(configuration->port);
    if (!url) return std::nullopt;
    return Server{*url, configuration->token};
}

void Relay::act(const Transfer& transfer, const QByteArray& line, bool afterLaunch) {
    if (const auto* reply = std::get_if<Reply>(&transfer)) return services_.writeOutput(reply->body);
    if (const auto* failure = std::get_if<Failure>(&transfer)) {
        // A Tavlin that could not write mcp.json listens with a token the
        // file does not hold: quitting and reopening would not mend that.
        if (failure->tokenRefused)
            if (const std::optional<QString> why = services_.configurationUnwritable(configurationPath()))
                return report(unwritableMessage(configurationPath(), *why), line);
        return report(failure->message, line);
    }
    if (std::holds_alternative<Unreachable>(transfer)) {
        if (afterLaunch) return report(causeAfterWait(), line);
        return handleUnreachable(line);
    }
}

void Relay::handleUnreachable(const QByteArray& line) {
    QString whyNot;
    const std::optional<Server> server = ensureServer(whyNot);
    if (!server) return report(whyNot, line);
    act(services_.post(line, server->url, server->token), line, true);
}

bool Relay::toolsAreOff() {
    const std::optional<bool> enabled = services_.toolsEnabled(settingsPath_);
    return enabled ? !*enabled : settingsKnown_;
}

std::optional<Relay::Server> Relay::ensureServer(QString& whyNot) {
    locate();
    // A Tavlin started now would not listen.
    if (toolsAreOff()) {
        log(u"The AI tools are turned off in Tavlin's settings."_s);
        whyNot = toolsOffMessage;
        return std::nullopt;
    }
    // No Tavlin could start: say why, at once.
    if (const std::optional<QString> problem = MCPConfiguration::folderProblem(folder_)) {
        whyNot = *problem;
        return std::nullopt;
    }
    // One that holds the lock and does not answer yet is still starting:
    // it is waited for as one launched here would be.
    if (services_.lockHolder(MCPConfiguration::instanceLockPathIn(folder_))) {
        log(u"Tavlin is starting; waiting for its MCP server…"_s);
        return waitForServer(whyNot);
    }
    if (const std::optional<QString> failure = services_.launchTavlin()) {
        log(u"Couldn't launch Tavlin: "_s + *failure);
        whyNot = notStartedMessage(*failure);
        return std::nullopt;
    }
    log(u"Launched Tavlin; waiting for its MCP server…"_s);
    return waitForServer(whyNot);
}

std::optional<Relay::Server> Relay::waitForServer(QString& whyNot) {
    const QByteArray probe = JSONRPCCodec::serialize({{"jsonrpc", "2.0"}, {"id", "bridge-ping"}, {"method", "ping"}});
    auto deadline = services_.now() + launchWaitLimit;
    const auto latest = services_.now() + launchWaitLimit * mostStartsWaitedFor;
    std::optional<qint64> holder;
    while (services_.now() < deadline) {
        services_.sleep(probeInterval);
        // Another start took over from the one waited for (several started
        // together): that one is waited for afresh.
        const std::optional<qint64> holding = services_.lockHolder(MCPConfiguration::instanceLockPathIn(folder_));
        if (holding.value_or(0) != 0 && holding != holder) {
            if (holder) deadline = std::min(services_.now() + launchWaitLimit, latest);
            holder = holding;
        }
        // A Tavlin started by the session may keep its files elsewhere than
        // the bridge's environment says, and may have the AI tools off.
        if (!settingsKnown_) {
            locate();
            if (settingsKnown_ && toolsAreOff()) {
                log(u"The AI tools are turned off in Tavlin's settings."_s);
                whyNot = toolsOffMessage;
                return std::nullopt;
            }
        }
        const std::optional<Server> server = configuredServer();
        if (server && std::holds_alternative<Reply>(services_.post(probe, server->url, server->token))) return server;
    }
    whyNot = causeAfterWait();
    return std::nullopt;
}

QString Relay::causeAfterWait() {
    if (toolsAreOff()) return toolsOffMessage;
    if (!services_.lockHolder(MCPConfiguration::instanceLockPathIn(folder_)))
        return notStartedMessage(u"it did not stay running"_s);
    if (const std::optional<QString> why = services_.configurationUnwritable(configurationPath()))
        return unwritableMessage(configurationPath(), *why);
    return stillStartingMessage;
}

void Relay::report(const QString& message, const QByteArray& line) {
    log(message);
    if (const std::optional<JSONRPCID> id = JSONRPCCodec::readableID(line))
        services_.writeOutput(
            JSONRPCCodec::serializeReply(JSONRPCCodec::errorResponse(id, -32000, message.toStdString()), id));
}

void Relay::log(const QString& message) { services_.writeError((u"tavlin --mcp: "_s + message).toUtf8()); }

int run(Launcher launcher, Finder finder) {
    SystemServices services(std::move(launcher), std::move(finder));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Where HOME names no folder, the one the system knows for the user.
    if (!namesFolder(environment, u"HOME"_s)) environment.insert(u"HOME"_s, QDir::homePath());
    Relay relay(std::move(environment), services);
    std::string line;
    char chunk[65536];
    while (std::fgets(chunk, sizeof chunk, stdin)) {
        line += chunk;
        if (line.back() != '\n' && !std::feof(stdin)) continue;  // a line longer than one chunk
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        relay.handle(QByteArray::fromStdString(line));
        line.clear();
    }
    if (!line.empty()) relay.handle(QByteArray::fromStdString(line));
    return 0;
}

}  // namespace tavlin::mcp::MCPStdioBridge
