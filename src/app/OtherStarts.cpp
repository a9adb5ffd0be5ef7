#include "app/OtherStarts.h"

#include "mcp/MCPConfiguration.h"

#include <QCoreApplication>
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

QProcessEnvironment environmentOf(const QString& process) {
    QProcessEnvironment environment;
    for (const QByteArray& entry : fields(process + u"/environ"_s)) {
        const qsizetype equals = entry.indexOf('=');
        if (equals > 0)
            environment.insert(QString::fromLocal8Bit(entry.left(equals)),
                               QString::fromLocal8Bit(entry.mid(equals + 1)));
    }
    return environment;
}

}  // namespace

std::vector<qint64> otherPlainStarts(const QString& folder) {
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
        if (fields(process + u"/cmdline"_s).size() != 1) continue;
        if (mcp::MCPConfiguration::folderPath(environmentOf(process)) == folder) found.push_back(pid);
    }
    return found;
}

}  // namespace tavlin::app
