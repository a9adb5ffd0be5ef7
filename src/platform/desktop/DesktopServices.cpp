#include "platform/desktop/DesktopServices.h"

#include "platform/core/Log.h"
#include "platform/core/XdgPaths.h"

#include <QProcess>

namespace tavlin::platform {

QUrl websiteUrl() { return QUrl(websiteAddress); }

QString websiteUnopenedText() { return QStringLiteral("Couldn’t open the website: no web browser is set up."); }

QUrl remindersFolderUrl() {
    const QStringList roots = remindersRoots();
    return roots.isEmpty() ? QUrl() : QUrl::fromLocalFile(roots.first());
}

namespace {

// gio answers whether a handler took the address; xdg-open, in a desktop it
// does not know, waits for the browser it ran and says nothing of a missing
// one.
Task<bool> gioOpen(const QUrl& url) {
    TaskCompletion<bool> opened;
    auto* gio = new QProcess;
    // The file manager inherits gio's output: no pipe of ours, which would
    // break under it once gio is done. Its complaints go where Tavlin's go.
    gio->setStandardOutputFile(QProcess::nullDevice());
    gio->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(gio, &QProcess::finished, gio, [gio, opened](int exitCode, QProcess::ExitStatus status) {
        opened.resolve(exitCode == 0 && status == QProcess::NormalExit);
        gio->deleteLater();
    });
    QObject::connect(gio, &QProcess::errorOccurred, gio, [gio, opened](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        qCWarning(lcPlatform) << "gio could not be started (libglib2.0-bin)";
        opened.resolve(false);
        gio->deleteLater();
    });
    gio->start(QStringLiteral("gio"), {QStringLiteral("open"), url.toString()});
    return opened.task();
}

Task<bool> answered(bool value) {
    TaskCompletion<bool> done;
    done.resolve(value);
    return done.task();
}

}  // namespace

Task<bool> openUrl(const QUrl& url) {
    if (!url.isValid()) return answered(false);
    return gioOpen(url);
}

Task<bool> openFolder(const QUrl& folder) { return gioOpen(folder); }

}  // namespace tavlin::platform
