#include "app/SessionLaunch.h"

#include "app/ApplicationService.h"
#include "app/OtherStarts.h"
#include "mcp/InstanceLock.h"
#include "mcp/MCPConfiguration.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cctype>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tavlin::app::SessionLaunch {

namespace {

// A path in a D-Bus address: bytes outside the few left as they are are
// written %XX.
QString escapedAddressValue(const QString& value) {
    QString escaped;
    for (const char byte : value.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '/' || c == '.' || c == '\\' || c == '*')
            escaped += QChar(c);
        else escaped += u"%%1"_s.arg(c, 2, 16, QChar(u'0'));
    }
    return escaped;
}

// How long the bus may take to start Tavlin: a Tavlin that replaces
// another first waits for it to quit.
constexpr int activationLimitMs = 30000;

enum class Activation { unreachable, started, refused };

// Whether the bus at `address` started Tavlin (or found it running).
Activation activate(const QString& address, const std::function<void(const QString&)>& log) {
    const QString connectionName = u"tavlin session launch"_s;
    Activation outcome = Activation::unreachable;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address, connectionName);
        if (bus.isConnected()) {
            QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                                               u"org.freedesktop.DBus"_s, u"StartServiceByName"_s);
            call.setArguments({QString(ApplicationService::serviceName), 0u});
            const QDBusMessage reply = bus.call(call, QDBus::Block, activationLimitMs);
            outcome = reply.type() == QDBusMessage::ReplyMessage ? Activation::started : Activation::refused;
            if (outcome == Activation::started) log(u"Asked the desktop session to start Tavlin"_s);
            else log(u"The desktop session couldn't start Tavlin: %1"_s.arg(reply.errorMessage()));
        }
    }
    QDBusConnection::disconnectFromBus(connectionName);
    return outcome;
}

}  // namespace

QString sessionBusAddress(const QProcessEnvironment& environment, uint userId) {
    if (environment.contains(u"DBUS_SESSION_BUS_ADDRESS"_s)) return environment.value(u"DBUS_SESSION_BUS_ADDRESS"_s);
    QString runtime = environment.value(u"XDG_RUNTIME_DIR"_s);
    if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime)) runtime = u"/run/user/%1"_s.arg(userId);
    const QString socket = runtime + u"/bus"_s;
    const QFileInfo info(socket);
    // A socket is neither a file nor a folder.
    if (!info.exists() || info.isFile() || info.isDir()) return {};
    return u"unix:path="_s + escapedAddressValue(socket);
}

std::optional<QString> launchTavlin(const std::function<void(const QString&)>& log) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString address = sessionBusAddress(environment, ::getuid());
    const Activation activation = address.isEmpty() ? Activation::unreachable : activate(address, log);
    if (activation == Activation::started) return std::nullopt;
    // The bus's start may have given way to a Tavlin starting meanwhile (a
    // login's autostart): that one serves, and a start here would replace
    // it with one outside the session.
    if (activation == Activation::refused &&
        mcp::InstanceLock::isHeldElsewhere(mcp::MCPConfiguration::instanceLockPath())) {
        log(u"Another Tavlin is starting in the desktop session"_s);
        return std::nullopt;
    }

    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    // On the session's bus where there is one, so that the next start there
    // can ask it to quit; but one without a display must not hold the
    // desktop's name, which would send the user's clicks to a Tavlin that
    // shows nothing: off the bus, it gives way to the next start that has one.
    const bool hasDisplay =
        !environment.value(u"DISPLAY"_s).isEmpty() || !environment.value(u"WAYLAND_DISPLAY"_s).isEmpty();
    const bool beside = activation == Activation::refused && hasDisplay;
    if (beside) environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, address);
    else if (activation == Activation::refused) environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"disabled:"_s);
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached()) return process.errorString();
    log(activation == Activation::unreachable ? u"No desktop session found: started Tavlin without one"_s
        : beside                              ? u"Started Tavlin beside the desktop session"_s
                 : u"No display: started Tavlin without the desktop session, until it is opened there"_s);
    return std::nullopt;
}

std::optional<QProcessEnvironment> runningTavlin() {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString home = environment.value(u"HOME"_s, QDir::homePath());
    return runningTavlinEnvironment(sessionBusAddress(environment, ::getuid()), home);
}

}  // namespace tavlin::app::SessionLaunch
