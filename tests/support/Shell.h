#pragma once

#include <QProcess>
#include <QString>

// Runs a shell's command in `folder`, as a user would type it there: why it
// failed, or an empty text.
inline QString runShellIn(const QString& folder, const QString& command) {
    QProcess shell;
    shell.setWorkingDirectory(folder);
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    if (!shell.waitForFinished() || shell.exitCode() != 0)
        return QStringLiteral("“%1” failed: %2").arg(command, QString::fromLocal8Bit(shell.readAllStandardError()));
    return QString();
}
