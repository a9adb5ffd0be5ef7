#pragma once

// GNOME's settings of custom keyboard shortcuts without GNOME: the real
// gsettings program over GLib's keyfile backend in a folder of the test's
// own, with the real schemas of GNOME's settings daemon as Debian installs
// them (org.gnome.settings-daemon.plugins.media-keys with its list
// custom-keybindings, and the relocatable ...custom-keybinding with name,
// binding and command).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tavlin::testing {

class GnomeKeyfileSettings {
public:
    // What is missing to run it; empty when nothing is.
    static QString missing() {
        for (const char* tool : {"gsettings", "glib-compile-schemas"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QString::fromLatin1(tool) + QStringLiteral(" is not installed (Debian package libglib2.0-bin)");
        if (QProcess::execute(
                QStringLiteral("gsettings"),
                {QStringLiteral("list-keys"), QStringLiteral("org.gnome.settings-daemon.plugins.media-keys")}) != 0)
            return QStringLiteral(
                "GNOME's media-keys schema is not installed (Debian package gnome-settings-daemon-common)");
        return {};
    }

    GnomeKeyfileSettings() {
        ready_ = folder_.isValid();
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), folder_.filePath(QStringLiteral("config")));
    }

    bool isReady() const { return ready_; }
    // For gsettings to read and write these settings.
    const QProcessEnvironment& environment() const { return environment_; }

    // gsettings run with `arguments` on them: its output, trimmed.
    QString gsettings(const QStringList& arguments) const {
        QProcess tool;
        tool.setProcessEnvironment(environment_);
        tool.start(QStringLiteral("gsettings"), arguments);
        tool.waitForFinished();
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

private:
    QTemporaryDir folder_;
    bool ready_ = false;
    QProcessEnvironment environment_;
};

}  // namespace tavlin::testing
