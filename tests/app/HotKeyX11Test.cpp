// The real Tavlin on an X display under openbox, with a stored hot key
// pressed and let go by xdotool: grabbed by Tavlin itself, and bound
// through KDE's real kglobalaccel where that runs, followed there through
// what System Settings changes. The desktop has a tray:
// without one, an opening a few seconds after launch (a busy machine is
// that slow) would show the notice of the missing tray instead of the panel.

#include "support/FakeStatusNotifierWatcher.h"
#include "support/HeadlessTavlin.h"
#include "support/KGlobalAccelDaemon.h"
#include "support/KWinX11.h"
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
using tavlin::testing::KGlobalAccelDaemon;
using tavlin::testing::KWinX11;
using tavlin::testing::waitUntil;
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
    for (const QString& missing : {KGlobalAccelDaemon::missing(), KWinX11::missing()})
        if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    // KWin in place of openbox, as a Plasma X11 session runs it.
    KWinX11 kwin;
    ASSERT_TRUE(kwin.start(x, bus.address())) << kwin.output().toStdString();
    KGlobalAccelDaemon kglobalaccel;
    ASSERT_TRUE(kglobalaccel.start(x, bus.address())) << kglobalaccel.output().toStdString();

    TavlinProcess& tavlin = startTavlin();
    ASSERT_TRUE(tavlin.waitForError("Tavlin is running")) << tavlin.standardError().toStdString();
    EXPECT_TRUE(tavlin.standardError().contains(u"from KDE’s kglobalaccel"_s)) << tavlin.standardError().toStdString();

    // The daemon holds Ctrl+Alt+K for Tavlin's action.
    const QStringList actionId{u"com.quorvandell.tavlin"_s, u"open-tavlin"_s, u"Tavlin"_s, u"Open Tavlin"_s};
    ASSERT_TRUE(waitUntil([&] { return !kglobalaccel.keys(actionId).isEmpty(); }))
        << tavlin.standardError().toStdString();
    EXPECT_EQ(kglobalaccel.keys(actionId),
              QList<int>{(Qt::ControlModifier | Qt::AltModifier | Qt::Key_K).toCombined()});

    pressAndLetGo();
    EXPECT_TRUE(tavlin.waitForError("toggle: opening")) << tavlin.standardError().toStdString();
    EXPECT_FALSE(tavlin.standardError().contains(u"tavlin[keys] warning"_s)) << tavlin.standardError().toStdString();
    EXPECT_TRUE(tavlin.signalAndFinish(SIGTERM));
}

// The user gives Tavlin's action another key in System Settings: Tavlin,
// started again with its own key stored, leaves the user's key to the
// daemon, and that key opens the panel.
TEST_F(HotKeyX11, OnKdeAKeyGivenInSystemSettingsIsKeptThroughARestartAndOpensThePanel) {
    for (const QString& missing : {KGlobalAccelDaemon::missing(), KWinX11::missing()})
        if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    // KWin in place of openbox, as a Plasma X11 session runs it.
    KWinX11 kwin;
    ASSERT_TRUE(kwin.start(x, bus.address())) << kwin.output().toStdString();
    KGlobalAccelDaemon kglobalaccel;
    ASSERT_TRUE(kglobalaccel.start(x, bus.address())) << kglobalaccel.output().toStdString();
    const QStringList actionId{u"com.quorvandell.tavlin"_s, u"open-tavlin"_s, u"Tavlin"_s, u"Open Tavlin"_s};
    const int controlAltJ = (Qt::ControlModifier | Qt::AltModifier | Qt::Key_J).toCombined();

    TavlinProcess& first = startTavlin();
    ASSERT_TRUE(waitUntil([&] { return !kglobalaccel.keys(actionId).isEmpty(); }))
        << first.standardError().toStdString();
    ASSERT_TRUE(kglobalaccel.changeInSystemSettings(actionId, controlAltJ)) << kglobalaccel.output().toStdString();
    ASSERT_TRUE(first.signalAndFinish(SIGTERM));

    TavlinProcess& tavlin = startTavlin();
    ASSERT_TRUE(tavlin.waitForError("Tavlin is running")) << tavlin.standardError().toStdString();
    EXPECT_EQ(kglobalaccel.keys(actionId), QList<int>{controlAltJ});
    // The daemon holds the key from the first run, but fires it for this one
    // only once its action is registered again, which nothing shows from
    // outside: press until the panel opens.
    bool opened = false;
    for (int attempt = 0; attempt < 20 && !opened; ++attempt) {
        x.xdotool({u"key"_s, u"ctrl+alt+j"_s});
        opened = tavlin.waitForError("toggle: opening", 3000);
    }
    EXPECT_TRUE(opened) << tavlin.standardError().toStdString();
    EXPECT_EQ(kglobalaccel.keys(actionId), QList<int>{controlAltJ});
    EXPECT_TRUE(tavlin.signalAndFinish(SIGTERM));
}

// The user takes Tavlin's key away in System Settings, then gives it another
// one: that key opens the panel, with no restart.
TEST_F(HotKeyX11, OnKdeAKeyTakenAwayInSystemSettingsAndGivenAgainOpensThePanel) {
    for (const QString& missing : {KGlobalAccelDaemon::missing(), KWinX11::missing()})
        if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    // KWin in place of openbox, as a Plasma X11 session runs it.
    KWinX11 kwin;
    ASSERT_TRUE(kwin.start(x, bus.address())) << kwin.output().toStdString();
    KGlobalAccelDaemon kglobalaccel;
    ASSERT_TRUE(kglobalaccel.start(x, bus.address())) << kglobalaccel.output().toStdString();
    const QStringList actionId{u"com.quorvandell.tavlin"_s, u"open-tavlin"_s, u"Tavlin"_s, u"Open Tavlin"_s};
    const int controlAltJ = (Qt::ControlModifier | Qt::AltModifier | Qt::Key_J).toCombined();

    TavlinProcess& tavlin = startTavlin();
    ASSERT_TRUE(tavlin.waitForError("Tavlin is running")) << tavlin.standardError().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !kglobalaccel.keys(actionId).isEmpty(); }))
        << tavlin.standardError().toStdString();
    ASSERT_TRUE(kglobalaccel.changeInSystemSettings(actionId, 0));
    ASSERT_TRUE(tavlin.waitForError("it was taken away in the desktop’s shortcut settings"))
        << tavlin.standardError().toStdString();
    ASSERT_TRUE(kglobalaccel.changeInSystemSettings(actionId, controlAltJ));
    bool opened = false;
    for (int attempt = 0; attempt < 20 && !opened; ++attempt) {
        x.xdotool({u"key"_s, u"ctrl+alt+j"_s});
        opened = tavlin.waitForError("toggle: opening", 3000);
    }
    EXPECT_TRUE(opened) << tavlin.standardError().toStdString();
    EXPECT_TRUE(tavlin.signalAndFinish(SIGTERM));
}
