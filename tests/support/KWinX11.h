#pragma once

// KDE's window manager on an X display of a test's own (Debian's kwin-x11),
// as a Plasma X11 session always runs it, on the test's bus with a scratch
// home; ended with the object. kglobalaccel5 fires fewer keys under it than
// on a bare X server, so KDE's X11 shortcuts are tested under it.

#include "support/XSession.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tavlin::testing {

class KWinX11 {
public:
    // Empty when it can run; else what is missing.
    static QString missing() {
        if (QStandardPaths::findExecutable(QStringLiteral("kwin_x11")).isEmpty())
            return QStringLiteral("kwin_x11 is not installed (Debian package kwin-x11)");
        return {};
    }

    KWinX11() = default;
    ~KWinX11() { stopProcess(process_); }
    KWinX11(const KWinX11&) = delete;
    KWinX11& operator=(const KWinX11&) = delete;

    // Starts it on the display of `x` and the bus at `busAddress`; whether
    // it manages the screen (it owns org.kde.KWin once it does).
    bool start(const XSession& x, const QString& busAddress) {
        QProcessEnvironment environment = x.environment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        environment.insert(QStringLiteral("HOME"), home_.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
        // No GL on Xvfb: compositing off, as KDE itself falls back to.
        environment.insert(QStringLiteral("KWIN_COMPOSE"), QStringLiteral("N"));
        environment.insert(QStringLiteral("KDE_DEBUG"), QStringLiteral("1"));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStandardPaths::findExecutable(QStringLiteral("kwin_x11")), {QStringLiteral("--replace")});
        if (!process_.waitForStarted(kXWaitMs)) return false;
        QDBusConnection bus = QDBusConnection::connectToBus(busAddress, QStringLiteral("kwin-x11-test"));
        const bool managing = waitUntil(
            [&] {
                return process_.state() == QProcess::Running &&
                       bus.interface()->isServiceRegistered(QStringLiteral("org.kde.KWin")).value();
            },
            kXStartMs);
        QDBusConnection::disconnectFromBus(QStringLiteral("kwin-x11-test"));
        return managing;
    }
    QString output() { return QString::fromUtf8(process_.readAll()); }

private:
    QTemporaryDir home_;
    QProcess process_;
};

}  // namespace tavlin::testing
