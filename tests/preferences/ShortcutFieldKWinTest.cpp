// The shortcut field on KDE's own Wayland compositor, KWin, which holds
// every program's global shortcuts itself: a combination that another
// action holds reaches the field while it records, and is named as taken,
// rather than running that action.

#include "support/PrivateSessionBus.h"
#include "support/XSession.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using tavlin::testing::kXWaitMs;
using tavlin::testing::ProcessOutput;
using tavlin::testing::waitUntil;
using namespace Qt::StringLiterals;

namespace {

// Counts the presses kglobalaccel signals for an action of another program.
class PressCounter : public QObject {
    Q_OBJECT

public:
    int presses = 0;

public slots:
    void pressed(const QString&, const QString&, qint64) { ++presses; }
};

QDBusMessage kglobalaccel(const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.kde.kglobalaccel"_s, u"/kglobalaccel"_s,
                                                       u"org.kde.KGlobalAccel"_s, method);
    call.setArguments(arguments);
    return call;
}

TEST(ShortcutFieldKWinTest, ACombinationAnotherActionHoldsIsNamedAsTakenAndDoesNotRunIt) {
    const QString kwin = QStandardPaths::findExecutable(u"kwin_wayland"_s);
    if (kwin.isEmpty()) GTEST_SKIP() << "kwin_wayland is not installed (Debian package kwin-wayland)";
    if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    QTemporaryDir folder;
    const QString runtime = folder.filePath(u"runtime"_s);
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A copy: the installed one's file capability keeps it from running as a child.
    const QString compositor = folder.filePath(u"kwin_wayland"_s);
    ASSERT_TRUE(QFile::copy(kwin, compositor));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    environment.insert(u"HOME"_s, folder.path());
    environment.insert(u"XDG_CONFIG_HOME"_s, folder.filePath(u"config"_s));
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    QProcessEnvironment kwinEnvironment = environment;
    kwinEnvironment.insert(u"KWIN_COMPOSE"_s, u"O2"_s);
    kwinEnvironment.insert(u"LIBGL_ALWAYS_SOFTWARE"_s, u"1"_s);
    kwinEnvironment.insert(u"KWIN_WAYLAND_NO_PERMISSION_CHECKS"_s, u"1"_s);
    kwinEnvironment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    QProcess session;
    session.setProcessEnvironment(kwinEnvironment);
    session.setProcessChannelMode(QProcess::MergedChannels);
    session.start(compositor, {u"--virtual"_s, u"--width"_s, u"1280"_s, u"--height"_s, u"800"_s, u"--socket"_s,
                               u"kwin-test"_s, u"--no-lockscreen"_s});
    ASSERT_TRUE(session.waitForStarted(kXWaitMs));
    QDBusConnection test = bus.connect();
    ASSERT_TRUE(waitUntil(
        [&] {
            return session.state() == QProcess::NotRunning ||
                   (QFile::exists(runtime + u"/kwin-test"_s) &&
                    test.interface()->isServiceRegistered(u"org.kde.kglobalaccel"_s).value());
        },
        tavlin::testing::kXStartMs));
    ASSERT_EQ(session.state(), QProcess::Running) << session.readAll().toStdString();
    environment.insert(u"WAYLAND_DISPLAY"_s, u"kwin-test"_s);

    // Konsole's new window holds Ctrl+Alt+T.
    const QStringList other{u"org.kde.konsole"_s, u"new-window"_s, u"Konsole"_s, u"New Window"_s};
    const int controlAltT = (Qt::ControlModifier | Qt::AltModifier | Qt::Key_T).toCombined();
    ASSERT_EQ(test.call(kglobalaccel(u"doRegister"_s, {other})).type(), QDBusMessage::ReplyMessage);
    const QDBusMessage held = test.call(
        kglobalaccel(u"setShortcut"_s, {other, QVariant::fromValue(QList<int>{controlAltT}), QVariant::fromValue(6u)}));
    ASSERT_EQ(held.type(), QDBusMessage::ReplyMessage) << held.errorMessage().toStdString();
    PressCounter otherAction;
    ASSERT_TRUE(test.connect(u"org.kde.kglobalaccel"_s, u"/component/org_kde_konsole"_s,
                             u"org.kde.kglobalaccel.Component"_s, u"globalShortcutPressed"_s, &otherAction,
                             SLOT(pressed(QString, QString, qint64))));

    QProcess keyboard;
    keyboard.setProcessEnvironment(environment);
    keyboard.start(QStringLiteral(VIRTUAL_KEYBOARD), {u"us"_s});
    ProcessOutput typed(keyboard);
    ASSERT_TRUE(typed.waitForLine(u"ready"_s)) << keyboard.readAllStandardError().toStdString();

    QProcessEnvironment probeEnvironment = environment;
    probeEnvironment.insert(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
    QProcess probe;
    probe.setProcessEnvironment(probeEnvironment);
    probe.start(QStringLiteral(SHORTCUT_FIELD_PROBE), {u"--record"_s});
    ProcessOutput output(probe);
    const auto said = [&] {
        return (output.lines().join(u" | "_s) + u"\n"_s + QString::fromUtf8(probe.readAllStandardError()))
            .toStdString();
    };
    // Active once the seat has a keyboard: the fake input's first key.
    keyboard.write("42\n");
    ASSERT_TRUE(keyboard.waitForBytesWritten(kXWaitMs));
    ASSERT_TRUE(output.waitForLine(u"recording"_s)) << said();

    keyboard.write("29+56+20\n");  // Ctrl+Alt+T
    ASSERT_TRUE(keyboard.waitForBytesWritten(kXWaitMs));
    EXPECT_TRUE(output.waitForLine(u"taken Ctrl+Alt+T: Another program or the desktop already uses this shortcut."_s))
        << said();
    // KWin signals an action's press before it would pass the key on: a
    // call answered after it follows that signal.
    test.call(kglobalaccel(u"shortcut"_s, {other}));
    QCoreApplication::processEvents();
    EXPECT_EQ(otherAction.presses, 0);

    probe.kill();
    probe.waitForFinished();
    keyboard.closeWriteChannel();
    if (!keyboard.waitForFinished(kXWaitMs)) keyboard.kill();
    session.terminate();
    if (!session.waitForFinished(kXWaitMs)) session.kill();
}

}  // namespace

#include "ShortcutFieldKWinTest.moc"
