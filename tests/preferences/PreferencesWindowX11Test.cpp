// The settings window on a real X server with a window manager: shown with
// the keyboard, fitted to its tab, switched by a click on its toolbar,
// floated above the others when the keyboard is refused and back among them
// once it has it or is closed, hidden on close and shown again.

#include "support/XSession.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using tavlin::testing::ProcessOutput;
using tavlin::testing::waitUntil;
using tavlin::testing::XSession;
using namespace Qt::StringLiterals;

namespace {

class PreferencesWindowX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        const QString missing = XSession::missing();
        if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
        if (QStandardPaths::findExecutable(u"xprop"_s).isEmpty()) GTEST_SKIP() << "xprop (x11-utils) not installed";
        ASSERT_TRUE(session.start(XSession::WindowManager::openbox)) << "Xvfb or openbox did not start";
    }

    bool isAbove(const QString& window) const {
        return session.run(u"xprop"_s, {u"-id"_s, window, u"_NET_WM_STATE"_s}).contains(u"_NET_WM_STATE_ABOVE"_s);
    }
    // Neither taskbars nor pagers list it.
    bool isSkipped(const QString& window) const {
        const QString state = session.run(u"xprop"_s, {u"-id"_s, window, u"_NET_WM_STATE"_s});
        return state.contains(u"_NET_WM_STATE_SKIP_TASKBAR"_s) && state.contains(u"_NET_WM_STATE_SKIP_PAGER"_s);
    }
    bool isViewable(const QString& window) const {
        return session.run(u"xwininfo"_s, {u"-id"_s, window}).contains(u"IsViewable"_s);
    }

    static QString field(const QString& state, const QString& name) {
        const QRegularExpressionMatch match = QRegularExpression(name + u"=(\\S+)"_s).match(state);
        return match.hasMatch() ? match.captured(1) : QString();
    }

    QTemporaryDir home;
    XSession session;
};

}  // namespace

TEST_F(PreferencesWindowX11Test, ShowsFitsSwitchesFloatsAndHides) {
    QProcessEnvironment environment;
    environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
    environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
    QProcess& probe = session.startClient(QStringLiteral(PREFERENCES_WINDOW_PROBE), {}, environment);
    ProcessOutput output(probe);
    const auto log = [&] { return (output.lines().join(u" | "_s) + probe.readAllStandardError()).toStdString(); };
    const auto command = [&](const char* line) {
        probe.write(line);
        probe.write("\n");
        probe.waitForBytesWritten();
    };
    const auto waitForState = [&](const QString& prefix) {
        const QString state = output.waitForLineStartingWith(u"state "_s + prefix);
        EXPECT_FALSE(state.isEmpty()) << "no state " << prefix.toStdString() << ": " << log();
        return state;
    };

    // Shown with the keyboard, 460 wide, at the general tab's height.
    const QString general = waitForState(u"tab=General visible=true active=true level=0 width=460 fitted=true"_s);
    ASSERT_FALSE(general.isEmpty());
    EXPECT_TRUE(general.endsWith(u" title=Tavlin Settings"_s)) << general.toStdString();
    QString window = field(general, u"id"_s);
    const QStringList reminders = output.waitForLineStartingWith(u"reminders "_s).split(u' ');
    ASSERT_EQ(reminders.size(), 3) << log();
    EXPECT_FALSE(isAbove(window));
    EXPECT_TRUE(waitUntil([&] { return isSkipped(window); }));

    // A click on the toolbar's Reminders: the tab and the height change, the
    // window's title stays.
    session.xdotool({u"mousemove"_s, reminders[1], reminders[2], u"click"_s, u"1"_s});
    const QString shown = waitForState(u"tab=Reminders visible=true active=true level=0 width=460 fitted=true"_s);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_NE(field(shown, u"height"_s), field(general, u"height"_s));

    // The keyboard refused: at 0.4 s the window floats, and stays on screen.
    command("refuse");
    ASSERT_FALSE(waitForState(u"tab=Reminders visible=true active=false level=3"_s).isEmpty());
    EXPECT_TRUE(waitUntil([&] { return isAbove(window); }));
    EXPECT_TRUE(isViewable(window));

    // Closed while floating, and shown again: the same tab, not floating
    // (Qt makes a new X window for a window shown again after a close).
    command("close");
    ASSERT_FALSE(waitForState(u"tab=Reminders visible=false active=false level=0"_s).isEmpty());
    command("accept");
    output.clear();
    command("show");
    const QString again = waitForState(u"tab=Reminders visible=true active=true level=0 width=460 fitted=true"_s);
    ASSERT_FALSE(again.isEmpty());
    window = field(again, u"id"_s);
    EXPECT_FALSE(isAbove(window));
    EXPECT_TRUE(waitUntil([&] { return isSkipped(window); }));

    // Floating ends too when the window gets the keyboard.
    command("refuse");
    ASSERT_FALSE(waitForState(u"tab=Reminders visible=true active=false level=3"_s).isEmpty());
    EXPECT_TRUE(waitUntil([&] { return isAbove(window); }));
    command("accept");
    session.xdotool({u"windowactivate"_s, u"--sync"_s, window});
    ASSERT_FALSE(waitForState(u"tab=Reminders visible=true active=true level=0"_s).isEmpty());
    EXPECT_TRUE(waitUntil([&] { return !isAbove(window); }));

    // Closed by the window manager: hidden; shown again, not floating.
    // Now and then openbox lets the first Alt+F4 after an activation pass.
    QString closed;
    for (int attempt = 0; attempt < 3 && closed.isEmpty(); ++attempt) {
        session.xdotool({u"key"_s, u"alt+F4"_s});
        closed = output.waitForLineStartingWith(u"state tab=Reminders visible=false"_s, 3000);
    }
    ASSERT_FALSE(closed.isEmpty()) << log();
    output.clear();
    command("show");
    const QString last = waitForState(u"tab=Reminders visible=true active=true level=0 width=460 fitted=true"_s);
    ASSERT_FALSE(last.isEmpty());
    EXPECT_FALSE(isAbove(field(last, u"id"_s)));
}
