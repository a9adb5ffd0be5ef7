// The real tavlin in real trays that speak StatusNotifierItem, each of which
// chooses among the item's pictures in its own way: xfce4-panel draws the
// largest, shrunk to its size; swaybar the one nearest its size, never
// grown; KDE's the smallest at least as large, shrunk. Five reminders are
// overdue and three due today; at every size the tray is set to, at 1× and
// 2×, the screenshot's red overdue row has digits at least 9 logical pixels
// tall whose strokes reach 4.5:1, and the tray shows as many counts as the
// README says.

#include "rows/Contrast.h"
#include "support/CountPictures.h"
#include "support/PrivateSessionBus.h"
#include "support/TavlinProcess.h"
#include "support/WaylandSession.h"
#include "support/XSession.h"

#include <gtest/gtest.h>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

using namespace Qt::StringLiterals;
using tavlin::testing::kXWaitMs;
using tavlin::testing::OverdueRow;
using tavlin::testing::overdueRow;
using tavlin::testing::waitUntil;
using tavlin::testing::WaylandSession;
using tavlin::testing::XSession;

namespace {

constexpr int kSizes[]{16, 22, 24, 32, 48};

// Five reminders due on Monday 2 March 2026, overdue on Wednesday the 4th,
// and three due that Wednesday.
QString writeOverdueReminders(const QTemporaryDir& folder) {
    const QString inbox = folder.filePath(u"inbox"_s);
    QDir().mkpath(inbox);
    QFile(inbox + u"/displayname"_s).open(QIODevice::WriteOnly);
    for (int i = 1; i <= 8; ++i) {
        QFile file(inbox + u"/due-%1.ics"_s.arg(i));
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tavlin//test//EN\r\nBEGIN:VTODO\r\nUID:due-" +
                   QByteArray::number(i) + "\r\nSUMMARY:due\r\nDUE;VALUE=DATE:" + (i <= 5 ? "20260302" : "20260304") +
                   "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    }
    return folder.path();
}

// How many of its two counts a tray that takes the nearest picture (or the
// smallest at least as large, at the sizes it has) shows at `size` and
// `scale`: both where they fit with digits 9 pixels tall (from 22 px), one
// in a smaller tray, and one where the picture nearest is the largest, 64
// device pixels wide and drawn for 16 px, nearer than the one of 48 below it.
int countsShown(int size, int scale) { return size >= 22 && size * scale <= 56 ? 2 : 1; }

// A tray's size and scale, and how wide it then draws the picture, in
// device pixels: Qt sends a StatusNotifierItem host no picture wider than
// 64 pixels, which xfce4-panel and swaybar do not grow.
struct Setting {
    int size;
    int scale;
    int width;
    int counts;  // shown in the picture
};

Setting notGrown(int size, int scale) { return {size, scale, std::min(size * scale, 64), countsShown(size, scale)}; }

// The counts a picture `width` wide shows, by the height of its red row.
int countsIn(const OverdueRow& row, int width) { return qRound(double(width) / std::max(1, row.red.height())); }

bool isReadable(const OverdueRow& row, const Setting& setting) {
    return std::abs(row.red.width() - setting.width) <= 1 && row.digitHeight >= 9 * setting.scale &&
           row.contrast >= tavlin::rows::kTextContrast && countsIn(row, setting.width) == setting.counts;
}

// Takes screenshots until the overdue row reads at the tray's new size (a
// tray may draw the old picture resized for a moment first), and then
// whether it reads; the screenshot is kept, and named, where not.
void expectReadable(const std::function<QImage()>& screenshot, const QString& shot, const Setting& setting) {
    SCOPED_TRACE(::testing::Message() << setting.size << " px at " << setting.scale << "×");
    std::optional<OverdueRow> row;
    waitUntil([&] {
        row = overdueRow(screenshot());
        return row && isReadable(*row, setting);
    });
    const auto keep = qScopeGuard([&] {
        if (!::testing::Test::HasFailure()) return;
        const QString kept = QDir::temp().filePath(
            u"tavlin-tray-%1-%2-%3.png"_s.arg(QFileInfo(shot).baseName()).arg(setting.size).arg(setting.scale));
        QFile::remove(kept);
        if (QFile::copy(shot, kept)) std::cerr << "the screenshot: " << kept.toStdString() << '\n';
    });
    ASSERT_TRUE(row) << "no overdue row on screen";
    EXPECT_NEAR(row->red.width(), setting.width, 1) << "the tray did not draw it at its size";
    EXPECT_GE(row->digitHeight, 9 * setting.scale) << "the digits' height";
    EXPECT_GE(row->contrast, tavlin::rows::kTextContrast) << "the digits' contrast";
    EXPECT_EQ(countsIn(*row, setting.width), setting.counts) << "the counts shown";
}

// A program run to its end, with `environment` ("NAME=value") added: its
// standard output, or nothing when it failed.
std::optional<QString> run(const QString& program, const QStringList& arguments, const QStringList& environment) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : environment) env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(kXWaitMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The real tavlin on an X display, at `scale`, with five reminders overdue
// and three due today, and screenshots of the display.
class TavlinOnX {
public:
    TavlinOnX(const QStringList& environment, int scale, const QTemporaryDir& reminders)
        : environment_(environment),
          tavlin_({.environment = environment +
                                  QStringList{u"QT_QPA_PLATFORM=xcb"_s, u"QT_SCALE_FACTOR="_s + QString::number(scale),
                                              u"TAVLIN_REMINDERS_DIR="_s + writeOverdueReminders(reminders),
                                              u"TZ=Europe/Amsterdam"_s},
                   .fakeTime = u"2026-03-04 10:00:00"_s,
                   .withoutDisplay = false}) {}

    // The whole screen, written to `file`.
    QImage screenshot(const QString& file) const {
        return run(u"import"_s, {u"-window"_s, u"root"_s, file}, environment_) ? QImage(file) : QImage();
    }

private:
    QStringList environment_;
    TavlinProcess tavlin_;
};

QString missingTools(const QStringList& tools) {
    for (const QString& tool : tools)
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return tool + u" is not installed; scripts/install-deps installs it"_s;
    return {};
}

class TrayPictureOnRealTrays : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Scales, TrayPictureOnRealTrays, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? u"AtOnce"_s.toStdString() : "AtTwice"; });

// xfce4-panel 4.18 on Xvfb, its status tray set to each icon size in turn;
// at 2× GTK's scale and Qt's are 2.
TEST_P(TrayPictureOnRealTrays, XfcePanel) {
    const int scale = GetParam();
    if (const QString missing = XSession::missing(XSession::WindowManager::none) +
                                missingTools({u"xfce4-panel"_s, u"xfconf-query"_s, u"import"_s});
        !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const QString xfconfd = u"/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd"_s;
    if (!QFile::exists(xfconfd)) GTEST_SKIP() << "xfconfd is not installed (Debian package xfconf)";
    QTemporaryDir home;
    const QStringList homeEnvironment{u"HOME="_s + home.path(), u"XDG_CONFIG_HOME="_s + home.filePath(u"config"_s),
                                      u"XDG_CACHE_HOME="_s + home.filePath(u"cache"_s),
                                      u"XDG_DATA_HOME="_s + home.filePath(u"data"_s)};
    PrivateSessionBus bus({.serviceFiles = {{u"org.xfce.Xfconf.service"_s,
                                             u"[D-BUS Service]\nName=org.xfce.Xfconf\nExec=%1\n"_s.arg(xfconfd)}},
                           .environment = homeEnvironment});
    ASSERT_TRUE(bus.isRunning());
    XSession x;
    ASSERT_TRUE(x.start(XSession::WindowManager::none, u"1024x240x24"_s));
    const QStringList environment = homeEnvironment + QStringList{u"DISPLAY="_s + x.display(), bus.environmentEntry()};
    const auto xfconf = [&](const QStringList& arguments) {
        return run(u"xfconf-query"_s, QStringList{u"-c"_s, u"xfce4-panel"_s} + arguments, environment).has_value();
    };

    // One panel, tall enough for the largest size, with the status tray alone.
    const QString channels = home.filePath(u"config/xfce4/xfconf/xfce-perchannel-xml"_s);
    QDir().mkpath(channels);
    QFile layout(channels + u"/xfce4-panel.xml"_s);
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="56"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray">
      <property name="icon-size" type="int" value="16"/>
      <property name="square-icons" type="bool" value="false"/>
    </property>
  </property>
</channel>
)");
    layout.close();
    QProcessEnvironment panelEnvironment;
    for (const QString& entry : environment) panelEnvironment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    panelEnvironment.insert(u"GDK_SCALE"_s, QString::number(scale));
    x.startClient(u"xfce4-panel"_s, {u"--disable-wm-check"_s}, panelEnvironment);
    // Its tray speaks both protocols: Tavlin, started once the tray's
    // StatusNotifierWatcher is there, shows a StatusNotifierItem.
    QDBusConnection connection = bus.connect();
    ASSERT_TRUE(waitUntil([&] {
        return connection.interface()->isServiceRegistered(u"org.kde.StatusNotifierWatcher"_s).value();
    })) << "xfce4-panel's tray did not start";

    QTemporaryDir reminders;
    const TavlinOnX tavlin(environment, scale, reminders);
    const QString shot = home.filePath(u"xfce4-panel.png"_s);
    const auto screenshot = [&] { return tavlin.screenshot(shot); };
    // It shrinks the largest picture, which shows one count, to any size.
    for (int size : kSizes) {
        ASSERT_TRUE(xfconf({u"-p"_s, u"/plugins/plugin-1/icon-size"_s, u"-s"_s, QString::number(size)}));
        Setting setting = notGrown(size, scale);
        setting.counts = 1;
        expectReadable(screenshot, shot, setting);
    }
}

// sway's bar on its headless output, as tall as each size in turn with no
// padding around its tray's items; at 2× the output's scale is 2.
TEST_P(TrayPictureOnRealTrays, Swaybar) {
    const int scale = GetParam();
    if (const QString missing = WaylandSession::missing() + missingTools({u"swaybar"_s, u"grim"_s}); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    PrivateSessionBus bus({.everyUser = true});
    ASSERT_TRUE(bus.isRunning());
    WaylandSession sway;
    ASSERT_TRUE(
        sway.start(800, 240,
                   {u"output HEADLESS-1 scale %1\n"
                    "bar {\n  id tray\n  position top\n  height 16\n  tray_padding 0\n  tray_output *\n}"_s.arg(scale)},
                   {bus.environmentEntry()}));

    QTemporaryDir reminders;
    TavlinProcess tavlin(
        {.environment = sway.environment() + QStringList{bus.environmentEntry(),
                                                         u"TAVLIN_REMINDERS_DIR="_s + writeOverdueReminders(reminders),
                                                         u"TZ=Europe/Amsterdam"_s},
         .fakeTime = u"2026-03-04 10:00:00"_s,
         .withoutDisplay = false});
    QTemporaryDir shots;
    const QString shot = shots.filePath(u"swaybar.png"_s);
    const auto screenshot = [&] { return run(u"grim"_s, {shot}, sway.environment()) ? QImage(shot) : QImage(); };
    // The usual sizes, and sizes between them that it draws from a larger
    // picture shrunk (a bar 24 high with its default padding draws 20 px
    // icons).
    for (int size : {16, 20, 21, 22, 24, 30, 32, 46, 48}) {
        ASSERT_TRUE(sway.command(u"bar tray height %1"_s.arg(size))) << sway.log().toStdString();
        expectReadable(screenshot, shot, notGrown(size, scale));
    }
}

// KDE's: plasmashell on Xvfb, its panel holding the system tray alone, the
// tray's icons scaled to fit the panel (it snaps them to 16, 22, 32 and
// 48 px, never 24) and the panel as thick as each in turn; the watcher is
// kded5's module. At 2× Qt's scale is 2.
TEST_P(TrayPictureOnRealTrays, PlasmaShell) {
    const int scale = GetParam();
    if (const QString missing = XSession::missing(XSession::WindowManager::none) +
                                missingTools({u"plasmashell"_s, u"kded5"_s, u"gdbus"_s, u"import"_s});
        !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " (Debian packages plasma-desktop, plasma-workspace)";
    const QString activityManager = u"/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd"_s;
    if (!QFile::exists(activityManager)) GTEST_SKIP() << "kactivitymanagerd is not installed";
    QTemporaryDir home;
    const QString config = home.filePath(u"config"_s);
    const QStringList homeEnvironment{u"HOME="_s + home.path(), u"XDG_CONFIG_HOME="_s + config,
                                      u"XDG_CACHE_HOME="_s + home.filePath(u"cache"_s),
                                      u"XDG_DATA_HOME="_s + home.filePath(u"data"_s)};
    PrivateSessionBus bus({.environment = homeEnvironment});
    ASSERT_TRUE(bus.isRunning());
    XSession x;
    ASSERT_TRUE(x.start(XSession::WindowManager::none, u"1024x600x24"_s));
    const QStringList environment = homeEnvironment + QStringList{u"DISPLAY="_s + x.display(), bus.environmentEntry()};

    const auto write = [&](const QString& name, const QByteArray& text) {
        QDir().mkpath(config);
        QFile file(config + u'/' + name);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    // kded5 runs the configuration updates first; one of them waits for a
    // desktop session that is not there, for half a minute.
    ASSERT_TRUE(write(u"kconf_updaterc"_s, "[krunnerhistory.upd]\ndone=5.21KRunnerHistory\n"));
    ASSERT_TRUE(write(u"plasmashellrc"_s, "[PlasmaViews][Panel 2][Defaults]\nthickness=16\n"));
    ASSERT_TRUE(write(u"plasma-org.kde.plasma.desktop-appletsrc"_s,
                      "[Containments][1]\nactivityId=\nformfactor=0\nlastScreen=0\nlocation=0\n"
                      "plugin=org.kde.desktopcontainment\nwallpaperplugin=org.kde.color\n\n"
                      "[Containments][2]\nactivityId=\nformfactor=2\nlastScreen=0\nlocation=4\nplugin=org.kde.panel\n\n"
                      "[Containments][2][Applets][7]\nplugin=org.kde.plasma.systemtray\n\n"
                      "[Containments][2][Applets][7][Configuration]\nSystrayContainmentId=8\n\n"
                      "[Containments][2][General]\nAppletOrder=7\n\n"
                      "[Containments][8]\nactivityId=\nformfactor=2\nlastScreen=0\nlocation=4\n"
                      "plugin=org.kde.plasma.private.systemtray\n\n"
                      "[Containments][8][General]\nscaleIconsToFit=true\n"));

    QProcessEnvironment kde;
    for (const QString& entry : environment) kde.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    x.startClient(u"kded5"_s, {}, kde);
    // The shell loads its panels once KDE's activity manager has answered.
    x.startClient(activityManager, {}, kde);
    QDBusConnection connection = bus.connect();
    const auto owned = [&](const QString& name) { return connection.interface()->isServiceRegistered(name).value(); };
    ASSERT_TRUE(waitUntil([&] { return owned(u"org.kde.kded5"_s) && owned(u"org.kde.ActivityManager"_s); }))
        << "kded5 or kactivitymanagerd did not start";
    ASSERT_TRUE(run(u"gdbus"_s,
                    {u"call"_s, u"--session"_s, u"--dest"_s, u"org.kde.kded5"_s, u"--object-path"_s, u"/kded"_s,
                     u"--method"_s, u"org.kde.kded5.loadModule"_s, u"statusnotifierwatcher"_s},
                    environment));
    // Software rendering: there is no GPU.
    kde.insert(u"LIBGL_ALWAYS_SOFTWARE"_s, u"1"_s);
    kde.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
    kde.insert(u"QT_SCALE_FACTOR"_s, QString::number(scale));
    x.startClient(u"plasmashell"_s, {u"--no-respawn"_s}, kde);
    // Tavlin starts once a host draws items.
    ASSERT_TRUE(waitUntil([&] {
        QDBusMessage ask =
            QDBusMessage::createMethodCall(u"org.kde.StatusNotifierWatcher"_s, u"/StatusNotifierWatcher"_s,
                                           u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
        ask << u"org.kde.StatusNotifierWatcher"_s << u"IsStatusNotifierHostRegistered"_s;
        const QDBusMessage reply = connection.call(ask);
        return reply.type() == QDBusMessage::ReplyMessage &&
               reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
    })) << "plasmashell's tray did not start";

    QTemporaryDir reminders;
    const TavlinOnX tavlin(environment, scale, reminders);
    const QString shot = home.filePath(u"plasmashell.png"_s);
    const auto screenshot = [&] { return tavlin.screenshot(shot); };
    // The panel's thickness, in logical pixels, that gives each icon size.
    const std::pair<int, int> thicknesses[]{{16, 16}, {22, 24}, {32, 48}, {48, 64}};
    for (const auto& [size, panel] : thicknesses) {
        const int thickness = panel;  // a lambda may not take a structured binding
        // The shell takes scripts once its panel is made.
        ASSERT_TRUE(waitUntil([&] {
            return run(u"gdbus"_s,
                       {u"call"_s, u"--session"_s, u"--dest"_s, u"org.kde.plasmashell"_s, u"--object-path"_s,
                        u"/PlasmaShell"_s, u"--method"_s, u"org.kde.PlasmaShell.evaluateScript"_s,
                        u"panels()[0].height = %1"_s.arg(thickness)},
                       environment)
                .has_value();
        }));
        // At 2× it takes the smallest picture at least as large as its size
        // in logical pixels, drawn for a tray half as large: one count below
        // 48 px.
        const int counts = scale == 1 ? countsShown(size, scale) : size >= 48 ? 2 : 1;
        expectReadable(screenshot, shot, {size, scale, size * scale, counts});
    }
}

}  // namespace
