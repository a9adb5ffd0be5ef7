#pragma once

// KDE's own Wayland compositor, KWin (`kwin_wayland --virtual`), on a
// display and bus of the test's, with a scratch home that sets its keyboard
// layout. It owns org.kde.kglobalaccel and matches every program's global
// shortcuts itself. Keys are typed through its fake input by a keyboard
// program of the test's (wayland_virtual_keyboard). Ended with the object.

#include "support/PrivateSessionBus.h"
#include "support/XSession.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace tavlin::testing {

class KWinSession {
public:
    // Empty when it can run; else what is missing.
    static QString missing() {
        if (QStandardPaths::findExecutable(QStringLiteral("kwin_wayland")).isEmpty())
            return QStringLiteral("kwin_wayland is not installed (Debian package kwin-wayland)");
        if (!PrivateSessionBus::isAvailable()) return QStringLiteral("dbus-daemon is not installed");
        return {};
    }

    KWinSession() = default;
    ~KWinSession() { stop(); }
    KWinSession(const KWinSession&) = delete;
    KWinSession& operator=(const KWinSession&) = delete;

    // Starts KWin with the keyboard layout given ("us", "de") and waits until
    // its socket is there and it serves kglobalaccel. Whether it all ran.
    bool start(const QString& layout = QStringLiteral("us")) {
        if (!bus_.isRunning()) return false;
        const QString runtime = folder_.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(folder_.filePath(QStringLiteral("config")));
        QFile keyboard(folder_.filePath(QStringLiteral("config/kxkbrc")));
        if (!keyboard.open(QIODevice::WriteOnly)) return false;
        keyboard.write(QStringLiteral("[Layout]\nLayoutList=%1\nUse=true\n").arg(layout).toUtf8());
        keyboard.close();
        // A copy: the installed one's file capability keeps it from running
        // as a child.
        const QString compositor = folder_.filePath(QStringLiteral("kwin_wayland"));
        if (!QFile::exists(compositor) &&
            !QFile::copy(QStandardPaths::findExecutable(QStringLiteral("kwin_wayland")), compositor))
            return false;

        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.address());
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment_.insert(QStringLiteral("HOME"), folder_.path());
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), folder_.filePath(QStringLiteral("config")));
        environment_.remove(QStringLiteral("DISPLAY"));
        environment_.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment_.remove(QStringLiteral("XKB_DEFAULT_LAYOUT"));
        QProcessEnvironment kwinEnvironment = environment_;
        kwinEnvironment.insert(QStringLiteral("KWIN_COMPOSE"), QStringLiteral("O2"));
        kwinEnvironment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
        kwinEnvironment.insert(QStringLiteral("KWIN_WAYLAND_NO_PERMISSION_CHECKS"), QStringLiteral("1"));
        kwinEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        kwin_.setProcessEnvironment(kwinEnvironment);
        kwin_.setProcessChannelMode(QProcess::MergedChannels);
        kwin_.start(compositor, {QStringLiteral("--virtual"), QStringLiteral("--width"), QStringLiteral("1280"),
                                 QStringLiteral("--height"), QStringLiteral("800"), QStringLiteral("--socket"),
                                 socket(), QStringLiteral("--no-lockscreen")});
        if (!kwin_.waitForStarted(kXWaitMs)) return false;
        connection_ = bus_.connect();
        const bool serving = waitUntil(
            [&] {
                return kwin_.state() == QProcess::NotRunning ||
                       (QFile::exists(runtime + QLatin1Char('/') + socket()) &&
                        connection_.interface()->isServiceRegistered(QStringLiteral("org.kde.kglobalaccel")).value());
            },
            kXStartMs);
        if (!serving || kwin_.state() != QProcess::Running) return false;
        environment_.insert(QStringLiteral("WAYLAND_DISPLAY"), socket());
        return true;
    }

    void stop() {
        if (keyboard_) {
            keyboard_->closeWriteChannel();
            if (!keyboard_->waitForFinished(kXWaitMs)) keyboard_->kill();
            keyboard_.reset();
        }
        stopProcess(kwin_);
    }

    // For a client of the compositor: its display, bus, runtime folder and
    // home, no X display.
    const QProcessEnvironment& environment() const { return environment_; }
    const QString& busAddress() const { return bus_.address(); }
    // The test's own connection to the session's bus.
    QDBusConnection& bus() { return connection_; }
    // Another connection, for a program of the test's own.
    QDBusConnection connect() { return bus_.connect(); }
    QString log() { return QString::fromUtf8(kwin_.readAll()); }

    // Types keys through KWin's fake input: Linux input codes joined by "+"
    // ("29+56+20" is Ctrl+Alt+T), pressed in order and let go in the reverse
    // one, each press waited for. The keyboard starts with the first keys,
    // and its first key goes to the seat as it gains a keyboard: a Shift.
    bool type(const QString& keys) {
        if (!keyboard_) {
            keyboard_ = std::make_unique<QProcess>();
            keyboard_->setProcessEnvironment(environment_);
            keyboard_->start(QStringLiteral(VIRTUAL_KEYBOARD), {QStringLiteral("us")});
            typed_ = std::make_unique<ProcessOutput>(*keyboard_);
            if (!typed_->waitForLine(QStringLiteral("ready"))) return false;
            if (!type(QStringLiteral("42"))) return false;
        }
        typed_->clear();
        keyboard_->write((keys + QLatin1Char('\n')).toUtf8());
        return keyboard_->waitForBytesWritten(kXWaitMs) && typed_->waitForLine(QStringLiteral("typed"));
    }

private:
    static QString socket() { return QStringLiteral("kwin-test"); }

    QTemporaryDir folder_;
    PrivateSessionBus bus_;
    QDBusConnection connection_{QStringLiteral("none")};
    QProcessEnvironment environment_;
    QProcess kwin_;
    std::unique_ptr<QProcess> keyboard_;
    std::unique_ptr<ProcessOutput> typed_;
};

}  // namespace tavlin::testing
