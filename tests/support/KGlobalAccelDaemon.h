#pragma once

// KDE's real kglobalaccel5 (Debian's libkf5globalaccel-bin) on a test's own
// session bus and X display, with a scratch home for the keys it remembers,
// ended with the object. The test changes an action's keys as System
// Settings does (setForeignShortcutKeys) and asks which keys it holds.

#include "support/KdeShortcuts.h"
#include "support/XSession.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tavlin::testing {

class KGlobalAccelDaemon {
public:
    // Empty when it can run; else what is missing.
    static QString missing() {
        if (QStandardPaths::findExecutable(QStringLiteral("kglobalaccel5")).isEmpty())
            return QStringLiteral("kglobalaccel5 is not installed (Debian package libkf5globalaccel-bin)");
        return {};
    }

    KGlobalAccelDaemon() = default;
    ~KGlobalAccelDaemon() { stop(); }
    KGlobalAccelDaemon(const KGlobalAccelDaemon&) = delete;
    KGlobalAccelDaemon& operator=(const KGlobalAccelDaemon&) = delete;

    // Starts it on the display of `x` and the bus at `busAddress`, with the
    // keys it remembered from an earlier start (the same object's home);
    // whether it owns its name on the bus.
    bool start(const XSession& x, const QString& busAddress) {
        qDBusRegisterMetaType<QList<int>>();
        registerKeySequenceTypes();
        QProcessEnvironment environment = x.environment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        environment.insert(QStringLiteral("HOME"), home_.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("KDE_DEBUG"), QStringLiteral("1"));  // no crash handler restarting it
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStandardPaths::findExecutable(QStringLiteral("kglobalaccel5")), {});
        if (!process_.waitForStarted(kXWaitMs)) return false;
        bus_ = QDBusConnection::connectToBus(busAddress, QStringLiteral("kglobalaccel-test-%1").arg(++connections()));
        return waitUntil([&] {
            return process_.state() == QProcess::Running &&
                   bus_.interface()->isServiceRegistered(QStringLiteral("org.kde.kglobalaccel")).value();
        });
    }
    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(kXWaitMs)) process_.kill();
        process_.waitForFinished();
    }
    // Ends it as a crash does, with nothing written down.
    void crash() {
        process_.kill();
        process_.waitForFinished();
    }
    QString output() { return QString::fromUtf8(process_.readAll()); }

    // The keys it holds for the action (Qt key combinations).
    QList<int> keys(const QStringList& actionId) { return kde::keys(bus_, actionId); }
    // The user gives the action one key (none for 0) in System Settings.
    bool changeInSystemSettings(const QStringList& actionId, int key) {
        return kde::changeInSystemSettings(bus_, actionId, key);
    }
    // The test's own connection to its bus.
    QDBusConnection& bus() { return bus_; }

private:
    static int& connections() {
        static int count = 0;
        return count;
    }

    QTemporaryDir home_;
    QProcess process_;
    QDBusConnection bus_{QStringLiteral("none")};
};

}  // namespace tavlin::testing
