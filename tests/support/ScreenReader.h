#pragma once

// Orca, Debian's screen reader, on a test's own X display and session bus,
// with speech-dispatcher writing every text Orca would speak to a file: the
// test hears what a user who cannot see the screen hears. The bus starts the
// accessibility bus when Orca or the program under test asks for it.
// Everything started here ends with the object.

#include "support/PrivateSessionBus.h"
#include "support/XSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace tavlin::testing {

class ScreenReader {
public:
    static constexpr const char* busLauncher = "/usr/libexec/at-spi-bus-launcher";
    static constexpr const char* genericModule = "/usr/lib/speech-dispatcher-modules/sd_generic";

    // What is missing to run it, for GTEST_SKIP; empty when all is there.
    static QString missing() {
        QStringList absent;
        for (const char* program : {"orca", "speech-dispatcher", "dbus-daemon"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                absent << QString::fromLatin1(program);
        for (const char* file : {busLauncher, genericModule})
            if (!QFile::exists(QString::fromLatin1(file))) absent << QString::fromLatin1(file);
        if (absent.isEmpty()) return {};
        return absent.join(QStringLiteral(", ")) +
               QStringLiteral(" not installed (orca, speech-dispatcher, at-spi2-core; scripts/install-deps)");
    }

    // Starts the session bus with the accessibility bus to be started on it,
    // speech-dispatcher and Orca on `x`, and waits until Orca has said that
    // it runs. Whether it all did.
    bool start(const XSession& x) {
        x_ = &x;
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        writeSpeechConfiguration();
        // The accessibility bus takes its socket from the runtime folder and
        // names it after the display: one of the test's own for each.
        bus_ = std::make_unique<PrivateSessionBus>(PrivateSessionBus::Options{
            .serviceFiles = {{QStringLiteral("org.a11y.Bus.service"),
                              QStringLiteral("[D-BUS Service]\nName=org.a11y.Bus\nExec=%1\n")
                                  .arg(QString::fromLatin1(busLauncher))}},
            .environment = {QStringLiteral("DISPLAY=") + x.display(), QStringLiteral("XDG_RUNTIME_DIR=") + runtime()},
        });
        if (!bus_->isRunning()) return false;
        QProcessEnvironment extra = environment();
        speech_ = &const_cast<XSession&>(x).startClient(
            QStringLiteral("speech-dispatcher"),
            {QStringLiteral("--run-single"), QStringLiteral("--timeout"), QStringLiteral("0")}, extra);
        const QStringList orca{QStringLiteral("orca"),         QStringLiteral("--replace"),
                               QStringLiteral("--user-prefs"), home_.filePath(QStringLiteral("orca")),
                               QStringLiteral("--debug-file"), home_.filePath(QStringLiteral("orca.log"))};
        orca_ = ownProcessSpace() ? &const_cast<XSession&>(x).startClient(QStringLiteral("unshare"),
                                                                          ownProcessSpaceArguments() + orca, extra)
                                  : &const_cast<XSession&>(x).startClient(orca.first(), orca.mid(1), extra);
        return waitToSay(QStringLiteral("Screen reader on."));
    }

    PrivateSessionBus& bus() { return *bus_; }

    // What a program reached by the screen reader needs besides its display:
    // the bus, the runtime folder, and Qt's accessibility turned on.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_->address());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
        environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("0"));
        return environment;
    }
    QStringList environmentEntries() const {
        QStringList entries;
        const QProcessEnvironment all = environment();
        for (const QString& key : all.keys()) entries << key + QLatin1Char('=') + all.value(key);
        return entries;
    }

    // Every line spoken since the start, or since the last `forget`.
    QStringList spoken() const { return allSpoken().mid(heard_); }
    // What was spoken so far is not looked at again.
    void forget() { heard_ = int(allSpoken().size()); }

    // Waits until a line spoken since the last `forget` contains `text`;
    // whether one did. Orca speaks a moment after the event, and later still
    // on a loaded machine.
    bool waitToSay(const QString& text, int waitMs = kXStartMs) const {
        return waitUntil([&] { return said(text) || (orca_ && orca_->state() == QProcess::NotRunning); }, waitMs) &&
               said(text);
    }
    // Whether `text` was spoken since the last `forget`; speech-dispatcher
    // hands a text on sentence by sentence, so the lines are read as one.
    bool said(const QString& text) const { return spoken().join(QLatin1Char(' ')).simplified().contains(text); }
    // Whether `text` was spoken at any time since the start.
    bool everSaid(const QString& text) const { return allSpoken().join(QLatin1Char(' ')).simplified().contains(text); }
    // Whether a line of `text` alone (a full stop after it or not) was
    // spoken at any time since the start.
    bool everSaidLine(const QString& text) const { return hasLine(allSpoken(), text); }
    // The same since the last `forget`.
    bool saidLine(const QString& text) const { return hasLine(spoken(), text); }
    // The lines since the last `forget`, one string, for a failure's message.
    std::string heard() const { return spoken().join(QStringLiteral(" | ")).toStdString(); }

    // Orca's own log, complete once it has stopped: for a failure's message.
    QString stopAndReadLog() {
        if (orca_) stopProcess(*orca_);
        QFile log(home_.filePath(QStringLiteral("orca.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

private:
    // Orca takes every Orca of the same user on the machine for its own:
    // `--replace` kills them all, and without it, it refuses to start beside
    // one (a dead one not yet reaped included). Tests of other checkouts run
    // beside this one, so where the system allows it, Orca runs in a process
    // space of its own, where it sees only itself; it ends with `unshare`.
    static QStringList ownProcessSpaceArguments() {
        return {QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--mount-proc"),
                QStringLiteral("--kill-child=TERM")};
    }
    static bool ownProcessSpace() {
        static const bool allowed =
            QProcess::execute(QStringLiteral("unshare"), ownProcessSpaceArguments() << QStringLiteral("true")) == 0;
        return allowed;
    }

    static bool hasLine(const QStringList& lines, const QString& text) {
        for (QString line : lines) {
            line = line.simplified();
            if (line.endsWith(QLatin1Char('.'))) line.chop(1);
            if (line == text) return true;
        }
        return false;
    }

    QString runtime() const { return home_.filePath(QStringLiteral("runtime")); }
    QString spokenFile() const { return home_.filePath(QStringLiteral("spoken")); }

    QStringList allSpoken() const {
        QFile file(spokenFile());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // speech-dispatcher's own configuration, in the folder it reads first:
    // one output module, the generic one, whose "synthesis" appends the
    // text to a file, with a voice (it refuses a module without) and no
    // sound card.
    void writeSpeechConfiguration() {
        const QString folder = home_.filePath(QStringLiteral("config/speech-dispatcher"));
        QDir().mkpath(folder);
        write(folder + QStringLiteral("/speechd.conf"),
              QStringLiteral("AddModule \"logger\" \"sd_generic\" \"%1/logger.conf\"\n"
                             "DefaultModule logger\n"
                             "AudioOutputMethod \"alsa\"\n"
                             "AudioALSADevice \"null\"\n")
                  .arg(folder));
        write(folder + QStringLiteral("/logger.conf"), QStringLiteral("GenericExecuteSynth \"echo \\'$DATA\\' >> %1\"\n"
                                                                      "AddVoice \"en\" \"MALE1\" \"logger\"\n"
                                                                      "GenericLanguage \"en\" \"en\" \"utf-8\"\n")
                                                           .arg(spokenFile()));
    }
    static void write(const QString& path, const QString& text) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
    }

    QTemporaryDir home_;
    const XSession* x_ = nullptr;
    std::unique_ptr<PrivateSessionBus> bus_;
    QProcess* speech_ = nullptr;
    QProcess* orca_ = nullptr;
    int heard_ = 0;
};

}  // namespace tavlin::testing
