// The real Tavlin on an X display under openbox, with a stored hot key
// pressed and let go by xdotool: grabbed by Tavlin itself, and bound
// through KDE's real kglobalaccel where that runs. The desktop has a tray:
// without one, an opening a few seconds after launch (a busy machine is
// that slow) would show the notice of the missing tray instead of the panel.

#include "support/FakeStatusNotifierWatcher.h"
#include "support/HeadlessTavlin.h"
#include "support/PrivateSessionBus.h"
#include "support/TavlinProcess.h"
#include "support/TestFiles.h"
#include "support/XSession.h"

#include <gtest/gtest.h>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using tavlin::testing::FakeStatusNotifierWatcher;
using tavlin::testing::XSession;

namespace {

// The process of the window that has the keyboard; 0 while none has.
qint64 activeWindowPid(const XSession& x) {
    QProcess xdotool;
    xdotool.setProcessEnvironment(x.environment());
    xdotool.start(u"xdotool"_s, {u"getactivewindow"_s, u"getwindowpid"_s});
    xdotool.waitForFinished();
    return xdotool.readAllStandardOutput().trimmed().toLongLong();
}

// An X display with a tray on a bus of the test's own, and Tavlin on it
// with Ctrl+Alt+K stored, as the settings window stores it.
class HotKeyX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString missing = XSession::missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
        if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(x.start()) << "Xvfb did not start";
        ASSERT_TRUE(bus.isRunning());
        tray = std::make_unique<FakeStatusNotifierWatcher>(bus.address());
        ASSERT_TRUE(tray->isRegistered());
    }

    TavlinProcess& startTavlin() {
        writeTestFile(
            home.configHome() + u"/Tavlin/settings.json"_s,
            R"({"mcpEnabled": false, "KeyBindings_togglePanel": {"carbonKeyCode": 40, "carbonModifiers": 6144}})");
        tavlin = std::make_unique<TavlinProcess>(TavlinProcess::Options{
            .environment = home.environment() +
                           QStringList{u"DISPLAY="_s + x.display(), u"QT_QPA_PLATFORM=xcb"_s, bus.environmentEntry()}});
        return *tavlin;
    }

    // Ctrl+Alt+K held, then let go: the panel opens on the release alone.
    void pressAndLetGo() {
        x.xdotool({u"keydown"_s, u"ctrl+alt+k"_s});
        EXPECT_FALSE(tavlin->waitForError("toggle: opening", 700)) << "the panel opened on the press";
        x.xdotool({u"keyup"_s, u"k"_s});
        x.xdotool({u"keyup"_s, u"ctrl+alt"_s});
    }

    XSession x;
    PrivateSessionBus bus;
    std::unique_ptr<FakeStatusNotifierWatcher> tray;
    HeadlessTavlin home{{.mcpEnabled = false}};
    std::unique_ptr<TavlinProcess> tavlin;
};

}  // namespace

TEST_F(HotKeyX11, ThePanelTogglesWhenTheHotKeyIsLetGo) {
    TavlinProcess& tavlin = startTavlin();
    ASSERT_TRUE(tavlin.waitForError("Tavlin is running")) << tavlin.standardError().toStdString();

    pressAndLetGo();
    ASSERT_TRUE(tavlin.waitForError("toggle: opening")) << tavlin.standardError().toStdString();
    // Open and holding the keyboard: the next press closes it.
    QElapsedTimer elapsed;
    elapsed.start();
    while (activeWindowPid(x) != tavlin.processId() && elapsed.elapsed() < TavlinProcess::generousMs)
        QThread::msleep(50);
    ASSERT_EQ(activeWindowPid(x), tavlin.processId()) << "the panel did not get the keyboard";

    x.xdotool({u"key"_s, u"ctrl+alt+k"_s});
    EXPECT_TRUE(tavlin.waitForError("toggle: closing key panel")) << tavlin.standardError().toStdString();
    EXPECT_TRUE(tavlin.signalAndFinish(SIGTERM));
    EXPECT_EQ(tavlin.exitCode(), 0);
}

// KDE's own daemon (Debian's libkf5globalaccel-bin) holds the key: Tavlin
// registers its action there, and the daemon's X grab fires it.
TEST_F(HotKeyX11, OnKdeTheHotKeyIsKGlobalAccelsAndItsReleaseTogglesThePanel) {
    const QString daemon = QStandardPaths::findExecutable(u"kglobalaccel5"_s);
    if (daemon.isEmpty()) GTEST_SKIP() << "kglobalaccel5 is not installed (Debian package libkf5globalaccel-bin)";
    QTemporaryDir kdeHome;
    QProcess kglobalaccel;
    QProcessEnvironment kdeEnvironment = x.environment();
    kdeEnvironment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
    kdeEnvironment.insert(u"HOME"_s, kdeHome.path());
    kdeEnvironment.insert(u"XDG_CONFIG_HOME"_s, kdeHome.filePath(u"config"_s));
    kglobalaccel.setProcessEnvironment(kdeEnvironment);
    kglobalaccel.setProcessChannelMode(QProcess::MergedChannels);
    kglobalaccel.start(daemon, {});
    kglobalaccel.waitForStarted();
    const QDBusConnection test = bus.connect();
    QElapsedTimer elapsed;
    elapsed.start();
    while (!test.interface()->isServiceRegistered(u"org.kde.kglobalaccel"_s).value() &&
           kglobalaccel.state() == QProcess::Running && elapsed.elapsed() < TavlinProcess::generousMs)
        QThread::msleep(50);
    if (kglobalaccel.state() != QProcess::Running)
        GTEST_SKIP() << "kglobalaccel5 does not run here: " << kglobalaccel.readAll().toStdString();
    ASSERT_TRUE(test.interface()->isServiceRegistered(u"org.kde.kglobalaccel"_s).value());

    TavlinProcess& tavlin = startTavlin();
    ASSERT_TRUE(tavlin.waitForError("Tavlin is running")) << tavlin.standardError().toStdString();
    EXPECT_TRUE(tavlin.standardError().contains(u"from KDE’s kglobalaccel"_s)) << tavlin.standardError().toStdString();

    // The daemon holds Ctrl+Alt+K for Tavlin's action.
    qDBusRegisterMetaType<QList<int>>();
    QDBusMessage ask = QDBusMessage::createMethodCall(u"org.kde.kglobalaccel"_s, u"/kglobalaccel"_s,
                                                      u"org.kde.KGlobalAccel"_s, u"shortcut"_s);
    ask << QStringList{u"com.quorvandell.tavlin"_s, u"open-tavlin"_s, u"Tavlin"_s, u"Open Tavlin"_s};
    const QDBusMessage held = test.call(ask);
    EXPECT_EQ(qdbus_cast<QList<int>>(held.arguments().value(0)),
              QList<int>{(Qt::ControlModifier | Qt::AltModifier | Qt::Key_K).toCombined()})
        << held.errorMessage().toStdString();

    pressAndLetGo();
    EXPECT_TRUE(tavlin.waitForError("toggle: opening")) << tavlin.standardError().toStdString();
    EXPECT_FALSE(tavlin.standardError().contains(u"tavlin[keys] warning"_s)) << tavlin.standardError().toStdString();
    EXPECT_TRUE(tavlin.signalAndFinish(SIGTERM));
    kglobalaccel.terminate();
    kglobalaccel.waitForFinished();
}
