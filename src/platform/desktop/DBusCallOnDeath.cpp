#include "platform/desktop/DBusCallOnDeath.h"

#include "platform/core/Log.h"

#include <QStandardPaths>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tavlin::platform {

DBusCallOnDeath::DBusCallOnDeath(const QString& service, const QString& path, const QString& method,
                                 const QStringList& arguments, const QString& removeAfter) {
    const QString dbusSend = QStandardPaths::findExecutable(u"dbus-send"_s);
    if (dbusSend.isEmpty()) {
        qCWarning(lcPlatform).noquote() << u"dbus-send is missing: should Tavlin end suddenly, %1 is not called"_s.arg(
            method);
        return;
    }
    // The read ends in failure only at the end of the pipe: this process is
    // gone, for the pipe is never written to.
    const QString script =
        uR"(f=$1; shift; read -r _ || { "$0" --session --type=method_call "$@"; [ -z "$f" ] || rm -f -- "$f"; })"_s;
    // A session of its own: a terminal's Ctrl+C or hang-up, which this
    // process survives or answers itself, does not end the helper with it.
    helper_.setChildProcessModifier([] { ::setsid(); });
    helper_.setStandardOutputFile(QProcess::nullDevice());
    helper_.setStandardErrorFile(QProcess::nullDevice());
    helper_.start(
        u"/bin/sh"_s,
        QStringList{u"-c"_s, script, dbusSend, removeAfter, u"--dest="_s + service, path, method} + arguments);
    if (!helper_.waitForStarted())
        qCWarning(lcPlatform).noquote() << u"couldn’t start the helper that calls %1 should Tavlin end suddenly: %2"_s
                                               .arg(method, helper_.errorString());
}

DBusCallOnDeath::~DBusCallOnDeath() {
    if (helper_.state() == QProcess::NotRunning) return;
    // Ended while the pipe is still open, it can make no call.
    helper_.kill();
    helper_.waitForFinished();
}

}  // namespace tavlin::platform
