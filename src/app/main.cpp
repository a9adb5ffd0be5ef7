#include "app/AppDelegate.h"
#include "app/ApplicationService.h"
#include "app/DesktopPalette.h"
#include "app/ProgramEntry.h"
#include "app/SessionLaunch.h"
#include "devmodes/DeveloperSwitches.h"
#include "mcp/InstanceLock.h"
#include "mcp/MCPConfiguration.h"
#include "mcp/MCPStdioBridge.h"
#include "platform/core/Log.h"
#include "platform/core/ShortTurns.h"
#include "platform/core/TerminationSignals.h"
#include "platform/desktop/DesktopAppearance.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Without a display server Tavlin still runs (the AI tools server and the
// store need none), on Qt's offscreen platform.
void chooseOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qCInfo(lcApp) << "no display found (DISPLAY and WAYLAND_DISPLAY are unset) — running without one";
    }
}

QStringList argumentList(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The bridge opens no window: it relays standard input and output to the
// AI tools server of the running Tavlin until its input ends.
int runBridge(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return tavlin::mcp::MCPStdioBridge::run(&tavlin::app::SessionLaunch::launchTavlin,
                                            &tavlin::app::SessionLaunch::runningTavlin);
}

// The answer to "--help" or "--version", on standard output; nothing else
// runs.
int answer(tavlin::app::ProgramEntry::Request request) {
    const QString text = request == tavlin::app::ProgramEntry::Request::Version
                             ? QStringLiteral("tavlin " TAVLIN_VERSION "\n")
                             : tavlin::app::ProgramEntry::usage(tavlin::devmodes::developerSwitchUsage());
    const QByteArray bytes = text.toLocal8Bit();
    return std::fwrite(bytes.constData(), 1, bytes.size(), stdout) == std::size_t(bytes.size()) &&
                   std::fflush(stdout) == 0
               ? 0
               : 1;
}

// An argument Tavlin does not know: the usage on standard error, and
// nothing else runs (no folder made, the running Tavlin left alone).
int refuse(const QString& argument) {
    const QByteArray bytes = (u"tavlin: unknown argument “"_s + argument + u"”\n"_s +
                              tavlin::app::ProgramEntry::usage(tavlin::devmodes::developerSwitchUsage()))
                                 .toLocal8Bit();
    (void)std::fwrite(bytes.constData(), 1, bytes.size(), stderr);
    return 2;
}

// A known switch that cannot run as given: one line on standard error, and
// nothing else runs, so that a script sees the failure at once.
int refuseValue(const QString& problem) {
    const QByteArray bytes = (u"tavlin: "_s + problem + u'\n').toLocal8Bit();
    (void)std::fwrite(bytes.constData(), 1, bytes.size(), stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    tavlin::platform::installLogHandler();
    const QStringList given = argumentList(argc, argv);
    if (const auto request = tavlin::app::ProgramEntry::request(given);
        request != tavlin::app::ProgramEntry::Request::Run)
        return answer(request);
    if (const std::optional<QString> unknown = tavlin::devmodes::unknownArgument(given)) return refuse(*unknown);
    if (const std::optional<QString> problem = tavlin::devmodes::switchProblem(given)) return refuseValue(*problem);
    if (tavlin::app::ProgramEntry::runsTheBridge(given)) return runBridge(argc, argv);
    const bool isRunningTests = tavlin::app::ProgramEntry::isRunningTests();
    // First of all, so that a Tavlin started a moment earlier waits for this
    // one to decide before it delivers anything.
    std::shared_ptr<tavlin::mcp::StartLock> startLock;
    if (!isRunningTests && !tavlin::app::ProgramEntry::liftsOneInstanceRule(given) &&
        !tavlin::mcp::MCPConfiguration::createPrivateFolder(
            QFileInfo(tavlin::mcp::MCPConfiguration::startLockPath()).absolutePath()))
        startLock = tavlin::mcp::StartLock::join(tavlin::mcp::MCPConfiguration::startLockPath());
    chooseOffscreenWithoutDisplay();

    QApplication app(argc, argv);
    // Every write waits for the disk on this thread; woken, it should not
    // wait for another program's turn as well.
    tavlin::platform::askForShortTurns(std::chrono::microseconds(500));
    QApplication::setApplicationName(QStringLiteral("Tavlin"));
    QApplication::setApplicationVersion(QStringLiteral(TAVLIN_VERSION));
    // The Wayland app id (and KDE's window property on X11): compositors
    // match windows to com.quorvandell.tavlin.desktop by it, for the icon and
    // the user's window rules.
    QApplication::setDesktopFileName(QString(tavlin::app::ApplicationService::serviceName));
    // Dark where the desktop asks for it and no theme gives Tavlin a palette.
    tavlin::platform::DesktopAppearance* appearance = tavlin::platform::DesktopAppearance::shared();
    tavlin::app::DesktopPalette palette([appearance] { return appearance && appearance->prefersDark(); });
    if (appearance)
        QObject::connect(appearance, &tavlin::platform::DesktopAppearance::changed, &palette,
                         &tavlin::app::DesktopPalette::follow);

    tavlin::platform::TerminationSignals terminationSignals;
    QObject::connect(
        &terminationSignals, &tavlin::platform::TerminationSignals::terminationRequested, &app,
        [](int signalNumber, qint64 sender) {
            tavlin::platform::quitApplication(tavlin::platform::TerminationSignals::describe(signalNumber, sender));
        });

    const QStringList arguments = QCoreApplication::arguments();
    tavlin::app::AppDelegate delegate({
        .isRunningTests = isRunningTests,
        .arguments = arguments,
        .sessionBus = QDBusConnection::sessionBus(),
        .developerSwitches =
            [arguments](tavlin::app::AppDelegate& launched) { tavlin::devmodes::runSelfTests(arguments, launched); },
        .startLock = std::move(startLock),
    });
    delegate.applicationDidFinishLaunching();
    if (delegate.givesWay()) return delegate.startFailure() ? 1 : 0;
    qCInfo(lcApp) << "Tavlin is running";
    return QApplication::exec();
}
