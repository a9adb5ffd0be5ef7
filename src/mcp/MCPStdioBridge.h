#pragma once

#include "mcp/JSONRPCMessage.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <variant>

// tavlin --mcp: relays JSON-RPC messages, one per line, between standard
// input and output and the running Tavlin's AI tools server. It reads
// mcp.json for every line (the port and token may change), starts Tavlin
// whenever no server answers (clients keep the bridge for a whole session,
// and the user may quit Tavlin meanwhile), and answers a request it cannot
// deliver with a JSON-RPC error naming why, so that the client never waits
// for nothing. Standard
// output carries only JSON lines; what went wrong goes to standard error.
namespace tavlin::mcp::MCPStdioBridge {

// What became of one HTTP exchange with the server.
struct Reply {
    QByteArray body;  // of a 200 answer
};
struct Failure {
    QString message;  // for the client
    bool tokenRefused = false;
};
struct Silence {};      // accepted, and nothing to answer
struct Unreachable {};  // nothing listens
using Transfer = std::variant<Reply, Failure, Silence, Unreachable>;

// What the bridge asks of the world.
class Services {
public:
    virtual ~Services() = default;
    virtual Transfer post(const QByteArray& body, const QUrl& url, const QString& token) = 0;
    // The Tavlin that holds the lock at `lockPath` (it runs, or is
    // starting): its process, or 0 while it has not said; nothing when none
    // holds it.
    virtual std::optional<qint64> lockHolder(const QString& lockPath) = 0;
    // Whether the settings at `settingsPath` let AI tools use Tavlin (a
    // Tavlin started with them off would never answer); nothing where no
    // settings file is.
    virtual std::optional<bool> toolsEnabled(const QString& settingsPath) = 0;
    // The environment the user's running Tavlin started with, where it
    // keeps its files; nothing when none is found.
    virtual std::optional<QProcessEnvironment> runningTavlin() = 0;
    // Why Tavlin could not write mcp.json at `path` (a folder in its place,
    // its folder not writable); nothing when it could.
    virtual std::optional<QString> configurationUnwritable(const QString& path) = 0;
    // Starts Tavlin in the background; an error description when it could not.
    virtual std::optional<QString> launchTavlin() = 0;
    virtual void sleep(std::chrono::milliseconds duration) = 0;
    virtual std::chrono::steady_clock::time_point now() = 0;
    // Each call one write of one whole line.
    virtual void writeOutput(const QByteArray& line) = 0;
    virtual void writeError(const QByteArray& line) = 0;
};

inline constexpr std::chrono::seconds launchWaitLimit{12};
// Starts one after another (each taking over from the one before) are
// waited for afresh, up to this many waits.
inline constexpr int mostStartsWaitedFor = 4;
inline constexpr std::chrono::milliseconds probeInterval{250};

// The bridge's state across lines.
class Relay {
public:
    // `environment` is the bridge's own (with HOME): an AI client passes it
    // few variables, so where XDG_DATA_HOME or XDG_CONFIG_HOME are not set,
    // Tavlin's files are where the running Tavlin's environment says.
    Relay(QProcessEnvironment environment, Services& services);

    // One line of standard input, answered or reported before it returns.
    void handle(const QByteArray& line);
    // Where the bridge reads mcp.json now.
    QString configurationPath() const;

private:
    struct Server {
        QUrl url;
        QString token;
    };
    // Finds where Tavlin's files are now.
    void locate();
    std::optional<Server> configuredServer();
    void act(const Transfer& transfer, const QByteArray& line, bool afterLaunch);
    void handleUnreachable(const QByteArray& line);
    // A server that answers, or why there is none, for the client.
    std::optional<Server> ensureServer(QString& whyNot);
    std::optional<Server> waitForServer(QString& whyNot);
    // Why no server answered after a wait: Tavlin still starting, unable to
    // write mcp.json, or not running at all.
    QString causeAfterWait();
    // Whether the settings say the AI tools are off.
    bool toolsAreOff();
    void report(const QString& message, const QByteArray& line);
    void log(const QString& message);

    QProcessEnvironment environment_;
    Services& services_;
    QString folder_;        // mcp.json and the lock
    QString settingsPath_;  // settings.json
    // Named by the bridge's environment, or found in the running Tavlin's:
    // a settings file missing there means the AI tools are off.
    bool settingsKnown_ = false;
    QString unreadableSaid_;  // why mcp.json could not be read, said once
};

// Starts Tavlin for the bridge, saying on `log` where; an error description
// when it could not.
using Launcher = std::function<std::optional<QString>(const std::function<void(const QString&)>& log)>;
// The environment the user's running Tavlin started with; nothing when none
// is found.
using Finder = std::function<std::optional<QProcessEnvironment>()>;

// Relays standard input until it ends; the exit status (0).
int run(Launcher launcher, Finder finder);

}  // namespace tavlin::mcp::MCPStdioBridge
