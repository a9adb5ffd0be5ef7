// The shortcut field on KDE's own Wayland compositor, KWin, which holds
// every program's global shortcuts itself: a combination that another
// action holds reaches the field while it records, and is named as taken,
// rather than running that action; and the desktop's shortcuts, blocked
// while the field records, come back however the program ends.

#include "support/KGlobalAccelDaemon.h"
#include "support/KGlobalAccelPresses.h"
#include "support/KWinSession.h"
#include "support/KWinX11.h"
#include "support/KdeShortcuts.h"
#include "support/MainLoop.h"
#include "support/PrivateSessionBus.h"
#include "support/XSession.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

using tavlin::testing::KWinSession;
using tavlin::testing::kXWaitMs;
using tavlin::testing::ProcessOutput;
namespace kde = tavlin::testing::kde;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// KWin with Konsole's new window on Ctrl+Alt+T, and the probe's field.
class ShortcutFieldKWinTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString missing = KWinSession::missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(kwin.start()) << kwin.log().toStdString();
        ASSERT_TRUE(kde::giveAnotherProgram(kwin.bus(), konsole, controlAltT));
        ASSERT_TRUE(counter.listen(kwin.bus(), konsole.value(0)));
    }

    QProcess& startProbe(const QStringList& arguments) {
        probe = std::make_unique<QProcess>();
        QProcessEnvironment environment = kwin.environment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
        probe->setProcessEnvironment(environment);
        probe->start(QStringLiteral(SHORTCUT_FIELD_PROBE), arguments);
        output = std::make_unique<ProcessOutput>(*probe);
        return *probe;
    }
    std::string said() {
        return (output->lines().join(u" | "_s) + u"\n"_s + QString::fromUtf8(probe->readAllStandardError()) +
                u"\nKWin said:\n"_s + kwin.log())
            .toStdString();
    }
    // Whether Konsole's action runs on Ctrl+Alt+T: pressed until it does,
    // for a while.
    bool konsoleRuns() {
        const int before = counter.presses;
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (!kwin.type(u"29+56+20"_s)) return false;
            if (runMainLoopUntil([&] { return counter.presses > before; }, 1s)) return true;
        }
        return false;
    }

    // Whether one press of Ctrl+Alt+T runs Konsole's action: KWin signals
    // the press before it answers a call made after it.
    bool pressRuns() {
        const int before = counter.presses;
        if (!kwin.type(u"29+56+20"_s)) return false;
        kde::keys(kwin.bus(), konsole);
        QCoreApplication::processEvents();
        return counter.presses > before;
    }
    // The processes whose parent is `parent`.
    static QList<pid_t> childrenOf(pid_t parent) {
        QList<pid_t> children;
        for (const QString& entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
            QFile stat(u"/proc/"_s + entry + u"/stat"_s);
            if (!stat.open(QIODevice::ReadOnly)) continue;
            // pid (name) state ppid …; the name may hold spaces.
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields[1].toInt() == parent) children << pid_t(entry.toInt());
        }
        return children;
    }

    const QStringList konsole{u"org.kde.konsole"_s, u"new-window"_s, u"Konsole"_s, u"New Window"_s};
    const int controlAltT = (Qt::ControlModifier | Qt::AltModifier | Qt::Key_T).toCombined();
    KWinSession kwin;
    tavlin::testing::KGlobalAccelPresses counter;
    std::unique_ptr<QProcess> probe;
    std::unique_ptr<ProcessOutput> output;
};

TEST_F(ShortcutFieldKWinTest, ACombinationAnotherActionHoldsIsNamedAsTakenAndDoesNotRunIt) {
    startProbe({u"--record"_s});
    // Active once the seat has a keyboard: the fake input's first key.
    ASSERT_TRUE(kwin.type(u"42"_s));
    ASSERT_TRUE(output->waitForLine(u"recording"_s)) << said();

    ASSERT_TRUE(kwin.type(u"29+56+20"_s));  // Ctrl+Alt+T
    EXPECT_TRUE(output->waitForLine(u"taken Ctrl+Alt+T: Another program or the desktop already uses this shortcut."_s))
        << said();
    // KWin signals an action's press before it would pass the key on: a
    // call answered after it follows that signal.
    kde::keys(kwin.bus(), konsole);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.presses, 0);
}

// Blocked while the field waits for keys, the desktop's shortcuts come back
// however the program ends meanwhile; and where nothing gave them back, the
// next start of the program does.
TEST_F(ShortcutFieldKWinTest, ShortcutsBlockedWhileRecordingComeBackWhenTheProgramEnds) {
    ASSERT_TRUE(kwin.type(u"42"_s));
    ASSERT_TRUE(konsoleRuns()) << kwin.log().toStdString();
    for (const int signal : {SIGKILL, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        startProbe({u"--record"_s});
        ASSERT_TRUE(output->waitForLine(u"recording"_s)) << said();
        // Blocked: the combination reaches the field.
        const int before = counter.presses;
        ASSERT_TRUE(kwin.type(u"29+56+20"_s));
        ASSERT_TRUE(
            output->waitForLine(u"taken Ctrl+Alt+T: Another program or the desktop already uses this shortcut."_s))
            << said();
        kde::keys(kwin.bus(), konsole);
        QCoreApplication::processEvents();
        ASSERT_EQ(counter.presses, before);

        ::kill(pid_t(probe->processId()), signal);
        ASSERT_TRUE(probe->waitForFinished(kXWaitMs));
        EXPECT_TRUE(konsoleRuns()) << said();
    }

    // Blocked by another program (System Settings recording a key): a
    // start leaves that block alone.
    ASSERT_TRUE(kde::blockGlobalShortcuts(kwin.bus(), true));
    startProbe({});
    ASSERT_TRUE(output->waitForLineStartingWith(u"ready"_s).startsWith(u"ready"_s)) << said();
    EXPECT_FALSE(pressRuns()) << said();
    ASSERT_TRUE(kde::blockGlobalShortcuts(kwin.bus(), false));
    EXPECT_TRUE(konsoleRuns()) << said();
    probe->kill();
    probe->waitForFinished(kXWaitMs);

    // Left blocked by a Tavlin killed with the helper that would have let
    // them go: the next start does.
    startProbe({u"--record"_s});
    ASSERT_TRUE(output->waitForLine(u"recording"_s)) << said();
    const QList<pid_t> helpers = childrenOf(pid_t(probe->processId()));
    ASSERT_FALSE(helpers.isEmpty());
    for (const pid_t helper : helpers) ::kill(helper, SIGKILL);
    ::kill(pid_t(probe->processId()), SIGKILL);
    ASSERT_TRUE(probe->waitForFinished(kXWaitMs));
    EXPECT_FALSE(pressRuns()) << said();
    startProbe({});
    ASSERT_TRUE(output->waitForLineStartingWith(u"ready"_s).startsWith(u"ready"_s)) << said();
    EXPECT_TRUE(konsoleRuns()) << said();
}

// KWin in a layout of the test's, and the probe's field recording.
class ShortcutFieldKWinLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString missing = KWinSession::missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    }
    void start(const QString& layout) {
        ASSERT_TRUE(kwin.start(layout)) << kwin.log().toStdString();
        ASSERT_TRUE(kwin.type(u"42"_s));
        QProcessEnvironment environment = kwin.environment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(SHORTCUT_FIELD_PROBE), {u"--record"_s});
        ASSERT_TRUE(output.waitForLine(u"recording"_s)) << said();
    }
    std::string said() {
        return (output.lines().join(u" | "_s) + u"\n"_s + QString::fromUtf8(probe.readAllStandardError()))
            .toStdString();
    }

    KWinSession kwin;
    QProcess probe;
    ProcessOutput output{probe};
};

// On a German keyboard the key left of 1 is the dead ^: pressed while
// recording, it is named by its accent, and since KWin fires no shortcut on
// a dead key, the field refuses it and says so beside it; the key that
// worked stays and fires.
TEST_F(ShortcutFieldKWinLayoutTest, ADeadKeyIsRefusedAndTheKeyThatWorkedStays) {
    ASSERT_NO_FATAL_FAILURE(start(u"de"_s));
    ASSERT_TRUE(kwin.type(u"29+56+37"_s));  // Ctrl+Alt+K
    ASSERT_TRUE(output.waitForLine(u"text Ctrl+Alt+K"_s)) << said();
    ASSERT_TRUE(kwin.type(u"29+56+37"_s));
    ASSERT_TRUE(output.waitForLine(u"fired"_s)) << said();

    // Recording again, as the probe's standard input asks (the test cannot
    // click on Wayland).
    output.clear();
    probe.write("record\n");
    ASSERT_TRUE(output.waitForLine(u"recording"_s)) << said();
    ASSERT_TRUE(kwin.type(u"29+56+41"_s));
    EXPECT_TRUE(
        output.waitForLine(u"note Ctrl+Alt+^ is not a key this desktop can bind\u00A0— record another shortcut."_s))
        << said();
    ASSERT_TRUE(kwin.type(u"1"_s));  // Escape
    ASSERT_TRUE(output.waitForLine(u"text Ctrl+Alt+K"_s)) << said();
    EXPECT_FALSE(output.lines().contains(u"text Ctrl+Alt+^"_s)) << said();
    output.clear();
    ASSERT_TRUE(kwin.type(u"29+56+37"_s));
    EXPECT_TRUE(output.waitForLine(u"fired"_s)) << said();
}

// On a French keyboard the 1 key is "&", which a button would take for the
// mark of its access key.
TEST_F(ShortcutFieldKWinLayoutTest, TheFrenchAmpersandKeyIsShownAsItIs) {
    ASSERT_NO_FATAL_FAILURE(start(u"fr"_s));
    ASSERT_TRUE(kwin.type(u"29+56+2"_s));  // Ctrl+Alt and the key of 1
    EXPECT_TRUE(output.waitForLine(u"text Ctrl+Alt+&"_s)) << said();
}

// kglobalaccel5 under kwin_x11 on an X display in a layout of the test's,
// and the probe's field recording, keys pressed through the X server.
class ShortcutFieldKWinX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        for (const QString& missing :
             {tavlin::testing::XSession::missing(tavlin::testing::XSession::WindowManager::none),
              tavlin::testing::KWinX11::missing(), tavlin::testing::KGlobalAccelDaemon::missing()})
            if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
        if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
    }
    void start(const QString& layout) {
        ASSERT_TRUE(x.start(tavlin::testing::XSession::WindowManager::none, u"1024x768x24"_s));
        ASSERT_TRUE(bus.isRunning());
        x.run(u"setxkbmap"_s, {layout});
        ASSERT_TRUE(kwin.start(x, bus.address())) << kwin.output().toStdString();
        ASSERT_TRUE(daemon.start(x, bus.address())) << daemon.output().toStdString();
        // xdotool's first key changes the server's keyboard, after which the
        // daemon grabs every key again.
        x.xdotool({u"key"_s, u"shift"_s});
        QProcessEnvironment environment = x.environment();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
        environment.insert(u"XDG_CURRENT_DESKTOP"_s, u"KDE"_s);
        environment.insert(u"XDG_RUNTIME_DIR"_s, home.path());
        environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(SHORTCUT_FIELD_PROBE), {u"--record"_s});
        ASSERT_TRUE(output.waitForLine(u"recording"_s)) << said();
    }
    // The chord pressed and let go: xdotool names, the key as an X keycode.
    void press(const QString& keys) { x.xdotool({u"key"_s, keys}); }
    std::string said() {
        return (output.lines().join(u" | "_s) + u"\n"_s + QString::fromUtf8(probe.readAllStandardError()) +
                u"\nkglobalaccel said:\n"_s + daemon.output())
            .toStdString();
    }

    tavlin::testing::XSession x;
    PrivateSessionBus bus;
    tavlin::testing::KWinX11 kwin;
    tavlin::testing::KGlobalAccelDaemon daemon;
    QTemporaryDir home;
    QProcess probe;
    ProcessOutput output{probe};
};

// On a French keyboard under kwin_x11, KDE fires nothing on the é key, nor
// on Ctrl+Shift with it (the usual way to a 2): recorded, each is refused
// with the note beside the field, and the key that worked stays and fires.
TEST_F(ShortcutFieldKWinX11Test, AKeyKdeCannotFireIsRefusedAndTheKeyThatWorkedStays) {
    ASSERT_NO_FATAL_FAILURE(start(u"fr"_s));
    press(u"ctrl+alt+45"_s);  // K
    ASSERT_TRUE(output.waitForLine(u"text Ctrl+Alt+K"_s)) << said();
    press(u"ctrl+alt+45"_s);
    ASSERT_TRUE(output.waitForLine(u"fired"_s)) << said();
    const struct {
        const char* keys;
        const char16_t* named;
    } cases[] = {{"ctrl+alt+11", u"Ctrl+Alt+É"}, {"ctrl+shift+11", u"Ctrl+Shift+É"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        output.clear();
        probe.write("record\n");
        ASSERT_TRUE(output.waitForLine(u"recording"_s)) << said();
        press(QString::fromLatin1(c.keys));
        EXPECT_TRUE(output.waitForLine(u"note "_s + QString::fromUtf16(c.named) +
                                       u" is not a key this desktop can bind\u00A0— record another shortcut."_s))
            << said();
        press(u"Escape"_s);
        ASSERT_TRUE(output.waitForLine(u"text Ctrl+Alt+K"_s)) << said();
        output.clear();
        press(u"ctrl+alt+45"_s);
        EXPECT_TRUE(output.waitForLine(u"fired"_s)) << said();
    }
}

}  // namespace
