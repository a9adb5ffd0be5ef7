#include "mcp/MCPConfiguration.h"

#include "mcp/MCPServer.h"
#include "platform/core/FileWriting.h"
#include "platform/core/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRandomGenerator>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using nlohmann::json;

namespace tavlin::mcp {

namespace {

// Ours: where HOME names no folder, the one the system knows for the user.
QString ownFolderPath() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!QDir::isAbsolutePath(environment.value(u"HOME"_s))) environment.insert(u"HOME"_s, QDir::homePath());
    return MCPConfiguration::folderPath(environment);
}

QString systemError(const QString& what, const QString& path, int error) {
    return what + u" "_s + path + u": "_s + QString::fromLocal8Bit(std::strerror(error));
}

// Blanks or control characters at the ends or inside (CR, LF, NUL) make a
// token that no Authorization header can carry.
bool isPresentable(const QString& token) {
    if (token.isEmpty() || token.trimmed() != token) return false;
    return std::none_of(token.begin(), token.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

}  // namespace

std::optional<QString> MCPConfiguration::createPrivateFolder(const QString& path) {
    if (const std::optional<int> error = platform::makeFolders(path, 0700))
        return systemError(u"Couldn't create"_s, path, *error);
    return std::nullopt;
}

namespace {

// The file that stands where `folder`, or a folder above it, should be
// (~/.local/share itself may be the file); `folder` when none is found.
QString fileInTheWay(const QString& folder) {
    QString path;
    for (const QString& part : QDir::cleanPath(folder).split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        const QFileInfo info(path);
        if (info.exists() && !info.isDir()) return path;
    }
    return folder;
}

}  // namespace

std::optional<QString> MCPConfiguration::folderProblem(const QString& folder) {
    const auto cannotStart = [&](const QString& cause, const QString& remedy) {
        return u"Tavlin can’t start: %1 — %2, then start Tavlin again."_s.arg(cause, remedy);
    };
    const auto failure = [&](int error) {
        const QString reason = QString::fromLocal8Bit(std::strerror(error));
        switch (error) {
        case ENOTDIR:
        case EEXIST: {
            const QString file = fileInTheWay(folder);
            return cannotStart((file == folder ? u"a file stands where its folder “%1” should be"_s
                                               : u"a file stands where the folder “%1” should be"_s)
                                   .arg(file),
                               u"move the file away"_s);
        }
        case EROFS:
            return cannotStart(u"its folder “%1” is on a file system mounted read-only (%2)"_s.arg(folder, reason),
                               u"make it writable again"_s);
        case EACCES:
        case EPERM:
            return cannotStart(u"you may not write to its folder “%1” (%2)"_s.arg(folder, reason),
                               u"make the folder yours and writable"_s);
        default:
            return cannotStart(u"its folder “%1” can’t be used (%2)"_s.arg(folder, reason),
                               u"mend what the system says"_s);
        }
    };
    if (const std::optional<int> error = platform::makeFolders(folder, 0700)) return failure(*error);
    if (::access(QFile::encodeName(folder).constData(), R_OK | W_OK | X_OK) != 0) return failure(errno);
    // Its lock, where one is left from an earlier run: without it no Tavlin
    // can tell that it alone serves.
    const QString lock = instanceLockPathIn(folder);
    const QByteArray lockName = QFile::encodeName(lock);
    struct stat status {};
    if (::stat(lockName.constData(), &status) != 0) return std::nullopt;
    if (!S_ISREG(status.st_mode))
        return cannotStart(u"“%1”, where it keeps its lock, is not a regular file"_s.arg(lock), u"remove it"_s);
    if (::access(lockName.constData(), R_OK | W_OK) != 0)
        return cannotStart(
            u"you may not write to its lock “%1” (%2)"_s.arg(lock, QString::fromLocal8Bit(std::strerror(errno))),
            u"make the file yours and writable, or remove it"_s);
    return std::nullopt;
}

QString MCPConfiguration::folderPath(const QProcessEnvironment& environment) {
    QString data = environment.value(u"XDG_DATA_HOME"_s);
    if (data.isEmpty() || !QDir::isAbsolutePath(data)) {
        const QString home = environment.value(u"HOME"_s);
        if (home.isEmpty() || !QDir::isAbsolutePath(home)) return {};
        data = home + u"/.local/share"_s;
    }
    return data + u"/Tavlin"_s;
}

QString MCPConfiguration::filePath() { return filePathIn(ownFolderPath()); }

QString MCPConfiguration::filePathIn(const QString& folder) { return folder + u"/mcp.json"_s; }

QString MCPConfiguration::instanceLockPath() { return instanceLockPathIn(ownFolderPath()); }

QString MCPConfiguration::instanceLockPathIn(const QString& folder) { return folder + u"/tavlin.lock"_s; }

QString MCPConfiguration::startLockPath() { return ownFolderPath() + u"/tavlin.starting"_s; }

QString MCPConfiguration::makeToken() {
    QString token;
    QRandomGenerator* random = QRandomGenerator::system();  // the kernel's cryptographic source
    for (int i = 0; i < 32; ++i) token += u"%1"_s.arg(static_cast<int>(random->bounded(256)), 2, 16, QChar(u'0'));
    return token;
}

std::optional<MCPConfiguration> MCPConfiguration::read(const QString& path, QString* whyNot) {
    // Far more than a token and a port take.
    constexpr qsizetype kMostBytes = 64 * 1024;
    const platform::ReadWholeFile read = platform::readRegularFile(path, kMostBytes);
    if (whyNot) *whyNot = read.whyNot;
    if (!read.bytes || read.bytes->size() > kMostBytes) return std::nullopt;
    const QByteArray& bytes = *read.bytes;
    const json object = json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
    if (!object.is_object()) return std::nullopt;
    const auto token = object.find("token");
    if (token == object.end() || !token->is_string()) return std::nullopt;
    MCPConfiguration configuration{.token = QString::fromStdString(token->get<std::string>())};
    const auto port = object.find("port");
    if (port != object.end() && !port->is_null()) {
        if (!port->is_number_integer() || port->get<std::int64_t>() < 0 || port->get<std::int64_t>() > 65535)
            return std::nullopt;
        configuration.port = static_cast<quint16>(port->get<std::int64_t>());
    }
    return configuration;
}

QString MCPConfiguration::launchToken(const QString& path) {
    QString whyNot;
    const std::optional<MCPConfiguration> stored = read(path, &whyNot);
    if (!whyNot.isEmpty())
        qCWarning(lcMcp).noquote() << u"Can’t read %1: %2 — the AI tools server writes a new one"_s.arg(path, whyNot);
    return stored && isPresentable(stored->token) ? stored->token : makeToken();
}

std::optional<QString> MCPConfiguration::save(const QString& path) const {
    const QString folder = QFileInfo(path).absolutePath();
    if (auto failure = createPrivateFolder(folder)) return failure;

    json object = {{"token", token.toStdString()}};
    if (port) object["port"] = *port;
    const std::string text = object.dump(2) + '\n';  // nlohmann's objects keep their keys sorted

    if (const auto failure = platform::replaceFile(path, text, 0600))
        return systemError(platform::couldNot(failure->step), path, failure->error);
    return std::nullopt;
}

std::optional<QUrl> MCPConfiguration::serverURL(std::optional<quint16> port) {
    if (!port) return std::nullopt;
    QUrl url;
    url.setScheme(u"http"_s);
    url.setHost(u"127.0.0.1"_s);
    url.setPort(*port);
    url.setPath(u"/mcp"_s);
    return url;
}

QString MCPConfiguration::clientConfigSnippet(const QString& executable) {
    const json object = {
        {"mcpServers", {{"tavlin", {{"command", executable.toStdString()}, {"args", json::array({"--mcp"})}}}}}};
    // nlohmann's objects keep their keys sorted, and it never escapes "/".
    return QString::fromStdString(object.dump(2, ' ', false, json::error_handler_t::replace));
}

QString MCPConfiguration::setupInstructions(const QString& executable, const std::optional<QUrl>& serverURL,
                                            const QString& configurationPath) {
    // Not listening: where it listens when it can have its own port.
    const QUrl endpoint = serverURL.value_or(*MCPConfiguration::serverURL(MCPServer::defaultPort));
    return u"Please add Tavlin as an MCP server in your configuration, so you can read and manage my reminders.\n\n"
           "Tavlin is a Linux desktop app that runs a local Model Context Protocol server. Use whichever transport "
           "you support.\n\nOption 1, stdio (preferred):\n- Server name: tavlin\n- Command: "_s +
           executable +
           u"\n- Arguments: --mcp\n- No environment variables or token needed. The command starts Tavlin if it "
           "isn't running.\n\nIn the common \"mcpServers\" JSON format:\n"_s +
           clientConfigSnippet(executable) +
           u"\n\nOption 2, Streamable HTTP, if you can't start a local process:\n- URL: "_s +
           endpoint.toString(QUrl::FullyEncoded) +
           u"\n- Header: Authorization: Bearer <token>\n- Read the token from the \"token\" key in "_s +
           configurationPath +
           u". The \"port\" key in that file has the current port if the one above stops working.\n\nOnce "
           "connected, list the tools to see what Tavlin offers. Creating a reminder takes the same natural "
           "language as Tavlin's own quick add, for example \"call mum friday 3pm #family !!\"."_s;
}

}  // namespace tavlin::mcp
