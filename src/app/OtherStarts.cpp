#include "app/OtherStarts.h"

#include "app/ApplicationService.h"
#include "mcp/MCPConfiguration.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

using namespace Qt::StringLiterals;

namespace tavlin::app {

namespace {

// One of /proc's files of a process, whose fields end in NUL bytes.
QList<QByteArray> fields(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> found = file.readAll().split('\0');
    if (!found.isEmpty() && found.back().isEmpty()) found.pop_back();
    return found;
}

// The other processes running this very program plainly.
std::vector<qint64> otherPlainRuns() {
    const QString program = QFile::symLinkTarget(u"/proc/self/exe"_s);
    const qint64 self = QCoreApplication::applicationPid();
    std::vector<qint64> found;
    if (program.isEmpty()) return found;
    for (const QString& name : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const qint64 pid = name.toLongLong(&isNumber);
        if (!isNumber || pid == self) continue;
        const QString process = u"/proc/"_s + name;
        // An ended process that nobody has reaped yet has no program.
        if (QFile::symLinkTarget(process + u"/exe"_s) != program) continue;
        if (fields(process + u"/cmdline"_s).size() == 1) found.push_back(pid);
    }
    return found;
}

}  // namespace

QProcessEnvironment environmentOf(qint64 pid) {
    QProcessEnvironment environment;
    for (const QByteArray& entry : fields(u"/proc/%1/environ"_s.arg(pid))) {
        const qsizetype equals = entry.indexOf('=');
        if (equals > 0)
            environment.insert(QString::fromLocal8Bit(entry.left(equals)),
                               QString::fromLocal8Bit(entry.mid(equals + 1)));
    }
    return environment;
}

std::vector<qint64> otherPlainStarts(const QString& folder) {
    std::vector<qint64> found;
    for (const qint64 pid : otherPlainRuns())
        if (mcp::MCPConfiguration::folderPath(environmentOf(pid)) == folder) found.push_back(pid);
    return found;
}

std::optional<QProcessEnvironment> runningTavlinEnvironment(const QString& busAddress, const QString& home) {
    if (!busAddress.isEmpty()) {
        const QString connectionName = u"tavlin running tavlin"_s;
        std::optional<qint64> owner;
        {
            const QDBusConnection bus = QDBusConnection::connectToBus(busAddress, connectionName);
            // Asked without starting anything: a name without owner has no process.
            const QDBusReply<uint> pid =
                bus.isConnected() ? bus.interface()->servicePid(ApplicationService::serviceName) : QDBusReply<uint>();
            if (pid.isValid() && pid.value() > 0) owner = pid.value();
        }
        QDBusConnection::disconnectFromBus(connectionName);
        if (owner)
            if (const QProcessEnvironment environment = environmentOf(*owner); !environment.isEmpty())
                return environment;
    }
    // Without a session: one that serves the same home, and no other.
    std::optional<QProcessEnvironment> found;
    QString foundFolder;
    for (const qint64 pid : otherPlainRuns()) {
        const QProcessEnvironment environment = environmentOf(pid);
        if (environment.value(u"HOME"_s) != home) continue;
        const QString folder = mcp::MCPConfiguration::folderPath(environment);
        if (found && folder != foundFolder) return std::nullopt;
        found = environment;
        foundFolder = folder;
    }
    return found;
}

}  // namespace tavlin::app
