// The real Tavlin on a Wayland desktop: sway, headless, started here, and
// Tavlin on it natively, with a session bus of the test's own and a tray
// there (without one, the panel's first opening would show the notice of
// the missing tray). The panel is opened over the bus, takes the keyboard,
// files a line typed into it and closes on Escape; with the desktop's
// GlobalShortcuts portal there, the hot key is bound with it and its
// release toggles the panel. A tray that asks the item for its menu gets it.
// A size that sway gives the floating panel is the one it lays itself out at.

#include "app/ApplicationService.h"
#include "support/FakeGlobalShortcutsPortal.h"
#include "support/FakeStatusNotifierWatcher.h"
#include "support/HeadlessTavlin.h"
#include "support/MainLoop.h"
#include "support/PrivateSessionBus.h"
#include "support/TavlinProcess.h"
#include "support/TestFiles.h"
#include "support/WaylandSession.h"

#include <gtest/gtest.h>
#include <QDBusMessage>
#include <QDirIterator>
#include <QFile>

using namespace Qt::StringLiterals;
using tavlin::app::ApplicationService;
using tavlin::testing::FakeGlobalShortcutsPortal;
using tavlin::testing::FakeStatusNotifierWatcher;
using tavlin::testing::waitUntil;
using tavlin::testing::WaylandSession;

namespace {

class DesktopWaylandTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString missing = WaylandSession::missing(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        if (QStandardPaths::findExecutable(u"gdbus"_s).isEmpty()) GTEST_SKIP() << "gdbus is not installed";
        if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(bus.isRunning()) << "dbus-daemon did not start";
        ASSERT_TRUE(wayland.start()) << "sway did not start: " << wayland.log().toStdString();
        watcher = std::make_unique<FakeStatusNotifierWatcher>(bus.address());
        ASSERT_TRUE(watcher->isRegistered());
    }

    bool activate() const {
        QProcess gdbus;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
        gdbus.setProcessEnvironment(environment);
        gdbus.start(u"gdbus"_s, {u"call"_s, u"--session"_s, u"--dest"_s, ApplicationService::serviceName,
                                 u"--object-path"_s, ApplicationService::objectPath, u"--method"_s,
                                 u"org.freedesktop.Application.Activate"_s, u"{'activation-token': <'test-token'>}"_s});
        return gdbus.waitForFinished(tavlin::testing::kXWaitMs) && gdbus.exitCode() == 0;
    }

    // Whether the program's one window is on screen and has the keyboard.
    bool focused(qint64 pid) const {
        const std::vector<WaylandSession::View> views = wayland.viewsOf(pid);
        return views.size() == 1 && views.front().focused;
    }

    // Whether the program shows a window of that title.
    bool shows(qint64 pid, const QString& title) const {
        const std::vector<WaylandSession::View> views = wayland.viewsOf(pid);
        return std::any_of(views.begin(), views.end(),
                           [&](const WaylandSession::View& view) { return view.title == title; });
    }

    // Whether a reminder of that title is in Tavlin's folder.
    static bool filed(const HeadlessTavlin& tavlin, const QString& title) {
        QDirIterator files(tavlin.remindersFolder(), {u"*.ics"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(("SUMMARY:" + title).toUtf8())) return true;
        }
        return false;
    }

    std::string state(HeadlessTavlin& tavlin) {
        tavlin.process().waitForError("\x01", 0);
        return (u"Tavlin said:\n"_s + tavlin.process().standardError() + u"\nsway said:\n"_s + wayland.log())
            .toStdString();
    }

    PrivateSessionBus bus;
    WaylandSession wayland;
    std::unique_ptr<FakeStatusNotifierWatcher> watcher;
};

}  // namespace

TEST_F(DesktopWaylandTest, ThePanelOpensOverTheBusTakesTheKeyboardFilesALineAndClosesOnEscape) {
    HeadlessTavlin tavlin{
        {.mcpEnabled = false, .environment = wayland.environment() + QStringList{bus.environmentEntry()}}};
    ASSERT_TRUE(tavlin.start()) << state(tavlin);
    EXPECT_TRUE(tavlin.process().waitForError("gives Tavlin no global shortcut", tavlin::testing::kXWaitMs))
        << "no portal on this bus: " << state(tavlin);
    const qint64 pid = tavlin.process().processId();

    // A keyboard that Tavlin takes up before it types anything: keys of a
    // keyboard that comes while it is busy could come before it listens.
    ASSERT_TRUE(wayland.addKeyboard());
    ASSERT_TRUE(activate());
    ASSERT_TRUE(waitUntil([&] { return focused(pid); })) << state(tavlin);
    // Matched to its desktop file: sway's window rules and icons go by it.
    EXPECT_EQ(wayland.viewsOf(pid).front().appId, u"com.quorvandell.tavlin"_s);

    ASSERT_TRUE(wayland.type({u"buy oat milk"_s, u"-k"_s, u"Return"_s}));
    EXPECT_TRUE(waitUntil([&] { return filed(tavlin, u"buy oat milk"_s); })) << state(tavlin);
    EXPECT_TRUE(focused(pid)) << state(tavlin);

    ASSERT_TRUE(wayland.type({u"-k"_s, u"Escape"_s}));
    EXPECT_TRUE(waitUntil([&] { return wayland.viewsOf(pid).empty(); })) << state(tavlin);
    EXPECT_TRUE(tavlin.process().isRunning());
}

// The gear's menu by keys alone, as on X11: Space opens it on its first
// item, Escape closes the menu alone, Return takes the lit item, and the
// arrows move the light. Under Wayland the keys reach the panel's window
// while its menu is open, not the menu's.
TEST_F(DesktopWaylandTest, TheGearMenuWorksByKeysAndItsEscapeClosesOnlyIt) {
    HeadlessTavlin tavlin{
        {.mcpEnabled = false, .environment = wayland.environment() + QStringList{bus.environmentEntry()}}};
    ASSERT_TRUE(tavlin.start()) << state(tavlin);
    const qint64 pid = tavlin.process().processId();
    ASSERT_TRUE(wayland.addKeyboard());
    const auto settingsShown = [&] { return shows(pid, u"Tavlin Settings"_s); };
    const QStringList toTheGear{u"-M"_s, u"shift"_s, u"-k"_s, u"Tab"_s, u"-m"_s, u"shift"_s};
    struct Case {
        const char* name;
        QStringList keys;  // on the gear
    };
    const Case cases[] = {
        // Were Escape the panel's, the keys after it would reach no window.
        {"Escape, then Space and Return",
         {u"-k"_s, u"space"_s, u"-k"_s, u"Escape"_s, u"-k"_s, u"space"_s, u"-k"_s, u"Return"_s}},
        {"Down and Up, then Return",
         {u"-k"_s, u"Return"_s, u"-k"_s, u"Down"_s, u"-k"_s, u"Up"_s, u"-k"_s, u"Return"_s}},
        {"Space on the lit item", {u"-k"_s, u"space"_s, u"-k"_s, u"space"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A panel of its own each time: opening Settings may close it.
        if (wayland.viewsOf(pid).empty()) {
            ASSERT_TRUE(activate());
        }
        ASSERT_TRUE(waitUntil([&] { return focused(pid); })) << state(tavlin);
        ASSERT_TRUE(wayland.type(toTheGear + c.keys));
        EXPECT_TRUE(waitUntil(settingsShown)) << state(tavlin);
        // Settings goes by its own Escape, and the panel with a toggle.
        ASSERT_TRUE(wayland.type({u"-k"_s, u"Escape"_s}));
        ASSERT_TRUE(waitUntil([&] { return !settingsShown(); })) << state(tavlin);
        if (!wayland.viewsOf(pid).empty()) {
            ASSERT_TRUE(activate());
        }
        ASSERT_TRUE(waitUntil([&] { return wayland.viewsOf(pid).empty(); })) << state(tavlin);
    }
}

// Escape in an open drop-down of Settings closes the drop-down alone, as on
// X11: the window stays, and the next key reaches the drop-down's box.
TEST_F(DesktopWaylandTest, EscapeInASettingsDropDownClosesOnlyTheDropDown) {
    HeadlessTavlin tavlin{
        {.mcpEnabled = false, .environment = wayland.environment() + QStringList{bus.environmentEntry()}}};
    ASSERT_TRUE(tavlin.start()) << state(tavlin);
    const qint64 pid = tavlin.process().processId();
    ASSERT_TRUE(wayland.addKeyboard());
    const auto settingsShown = [&] { return shows(pid, u"Tavlin Settings"_s); };
    const QString settingsFile = tavlin.configHome() + u"/Tavlin/settings.json"_s;
    ASSERT_TRUE(activate());
    ASSERT_TRUE(waitUntil([&] { return focused(pid); })) << state(tavlin);
    // The gear, its first item (Settings), then the first count's box.
    ASSERT_TRUE(wayland.type(
        {u"-M"_s, u"shift"_s, u"-k"_s, u"Tab"_s, u"-m"_s, u"shift"_s, u"-k"_s, u"space"_s, u"-k"_s, u"space"_s}));
    ASSERT_TRUE(waitUntil(settingsShown)) << state(tavlin);
    ASSERT_TRUE(waitUntil([&] { return focused(pid); })) << state(tavlin);
    ASSERT_TRUE(
        wayland.type({u"-d"_s, u"200"_s, u"-k"_s, u"Tab"_s, u"-k"_s, u"Tab"_s, u"-k"_s, u"Tab"_s, u"-M"_s, u"alt"_s,
                      u"-k"_s, u"Down"_s, u"-m"_s, u"alt"_s, u"-k"_s, u"Escape"_s, u"-k"_s, u"Down"_s}));
    EXPECT_TRUE(waitUntil([&] { return readTestFile(settingsFile).contains("primaryScope"); }))
        << readTestFile(settingsFile).toStdString() << state(tavlin);
    EXPECT_TRUE(settingsShown()) << "the drop-down's Escape closed the window";
    // An Escape that nothing inside takes closes it.
    ASSERT_TRUE(wayland.type({u"-k"_s, u"Escape"_s}));
    EXPECT_TRUE(waitUntil([&] { return !settingsShown(); })) << state(tavlin);
}

TEST_F(DesktopWaylandTest, TheHotKeyIsTheDesktopsShortcutAndItsReleaseTogglesThePanel) {
    // The fake portal answers on this thread: the test runs the main loop
    // while it waits.
    FakeGlobalShortcutsPortal portal(bus.address(), 2);
    ASSERT_TRUE(portal.isRegistered());
    HeadlessTavlin tavlin{{.mcpEnabled = false,
                           .environment = wayland.environment() +
                                          QStringList{bus.environmentEntry(),
                                                      u"QT_LOGGING_RULES=com.quorvandell.tavlin.panel.debug=true"_s}}};
    // Ctrl+Alt+K, as the settings window stores it.
    writeTestFile(
        tavlin.configHome() + u"/Tavlin/settings.json"_s,
        R"({"mcpEnabled": false, "KeyBindings_togglePanel": {"carbonKeyCode": 40, "carbonModifiers": 6144}})");
    // Up before the portal answers: the hot key is bound meanwhile.
    ASSERT_TRUE(tavlin.start()) << state(tavlin);
    // A keyboard for the panel to take.
    ASSERT_TRUE(wayland.addKeyboard());
    ASSERT_TRUE(runMainLoopUntil([&] { return portal.bound.contains(u"open-tavlin"_s); }, std::chrono::seconds(20)))
        << state(tavlin);
    EXPECT_EQ(portal.bound[u"open-tavlin"_s].value(u"preferred_trigger"_s).toString(), u"CTRL+ALT+k"_s);
    const qint64 pid = tavlin.process().processId();

    // The press alone does nothing; the release opens the panel.
    portal.activate(u"open-tavlin"_s);
    EXPECT_FALSE(runMainLoopUntil([&] { return !wayland.viewsOf(pid).empty(); }, std::chrono::milliseconds(300)));
    portal.deactivate(u"open-tavlin"_s);
    EXPECT_TRUE(runMainLoopUntil([&] { return focused(pid); }, std::chrono::seconds(20))) << state(tavlin);
    // Told by the compositor, which the portal does not wait for.
    ASSERT_TRUE(tavlin.process().waitForError("the panel has the keyboard", tavlin::testing::kXWaitMs))
        << state(tavlin);
    portal.activate(u"open-tavlin"_s);
    portal.deactivate(u"open-tavlin"_s);
    EXPECT_TRUE(runMainLoopUntil([&] { return wayland.viewsOf(pid).empty(); }, std::chrono::seconds(20)))
        << state(tavlin);
    EXPECT_FALSE(tavlin.process().standardError().contains(u"tavlin[keys] warning"_s)) << state(tavlin);
}

// swaybar asks the item to show its menu (ContextMenu) rather than showing
// the item's DBusMenu: the menu opens, floating at its own size, by the
// click on the tray (a bar at the bottom, its tray at the right), not
// in the middle of the screen.
TEST_F(DesktopWaylandTest, ATrayThatAsksTheItemForItsMenuGetsItFloating) {
    HeadlessTavlin tavlin{
        {.mcpEnabled = false,
         .environment =
             wayland.environment() +
             QStringList{bus.environmentEntry(), u"QT_LOGGING_RULES=com.quorvandell.tavlin.statusItem.debug=true"_s}}};
    ASSERT_TRUE(tavlin.start()) << state(tavlin);
    const std::optional<FakeStatusNotifierWatcher::Item> item = watcher->waitForItem(tavlin::testing::kXWaitMs);
    ASSERT_TRUE(item) << state(tavlin);
    const qint64 pid = tavlin.process().processId();
    EXPECT_TRUE(wayland.viewsOf(pid).empty());

    QDBusMessage ask =
        QDBusMessage::createMethodCall(item->service, item->path, u"org.kde.StatusNotifierItem"_s, u"ContextMenu"_s);
    const QPoint click(1200, 790);
    ask << click.x() << click.y();
    const QDBusMessage reply = bus.connect().call(ask);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return wayland.viewsOf(pid).size() == 1; })) << state(tavlin);
    EXPECT_TRUE(wayland.viewsOf(pid).front().floating) << "tiled over the screen";
    // Above the click, its bottom edge by it, and on the screen.
    const auto byTheClick = [&] {
        const std::vector<WaylandSession::View> views = wayland.viewsOf(pid);
        if (views.size() != 1) return false;
        const QRect rect = views.front().rect;
        return rect.bottom() < click.y() && rect.bottom() >= click.y() - 10 && rect.left() <= click.x() &&
               rect.right() < 1280;
    };
    EXPECT_TRUE(waitUntil(byTheClick)) << "at " << wayland.viewsOf(pid).front().rect.x() << ","
                                       << wayland.viewsOf(pid).front().rect.y() << " "
                                       << wayland.viewsOf(pid).front().rect.width() << "x"
                                       << wayland.viewsOf(pid).front().rect.height() << "\n"
                                       << state(tavlin);
}

// sway resizes the floating panel itself: the list takes the height, so
// the content fills the window, and a line filed afterwards leaves the
// size as the user made it.
TEST_F(DesktopWaylandTest, ThePanelKeepsTheSizeTheCompositorGivesIt) {
    HeadlessTavlin tavlin{{.mcpEnabled = false,
                           .environment = wayland.environment() +
                                          QStringList{bus.environmentEntry(),
                                                      u"QT_LOGGING_RULES=com.quorvandell.tavlin.panel.debug=true"_s}}};
    // More reminders than the list shows at any height asked of it here.
    writeTestFile(tavlin.remindersFolder() + u"/inbox/displayname"_s, "Inbox");
    for (int task = 1; task <= 30; ++task)
        writeTestFile(tavlin.remindersFolder() + u"/inbox/many-%1.ics"_s.arg(task),
                      u"BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Tavlin//test//EN\nBEGIN:VTODO\nUID:many-%1\n"
                      u"SUMMARY:Task %1\nSTATUS:NEEDS-ACTION\nEND:VTODO\nEND:VCALENDAR\n"_s.arg(task)
                          .toUtf8());
    // sway tiles new windows; with the rule the README gives, the panel
    // floats from the start, as high as it asks.
    ASSERT_TRUE(wayland.command(u"for_window [app_id=\"com.quorvandell.tavlin\"] floating enable"_s));
    ASSERT_TRUE(tavlin.start()) << state(tavlin);
    const qint64 pid = tavlin.process().processId();
    ASSERT_TRUE(wayland.addKeyboard());
    ASSERT_TRUE(activate());
    ASSERT_TRUE(waitUntil([&] { return focused(pid) && wayland.viewsOf(pid).front().floating; })) << state(tavlin);
    // The height the content last reported.
    const auto contentHeight = [&] {
        tavlin.process().waitForError("\x01", 0);  // reads what it said so far
        const QString said = tavlin.process().standardError();
        const QString mark = u"the content is "_s;
        const qsizetype at = said.lastIndexOf(mark);
        return at < 0 ? -1 : said.mid(at + mark.size()).section(u' ', 0, 0).toDouble();
    };
    const auto laidOutAt = [&](int height) {
        const std::vector<WaylandSession::View> views = wayland.viewsOf(pid);
        return views.size() == 1 && views.front().size.height() == height && contentHeight() == height;
    };
    ASSERT_TRUE(waitUntil([&] { return contentHeight() > 0; })) << state(tavlin);
    const int own = wayland.viewsOf(pid).front().size.height();
    const int given = own + 150;

    ASSERT_TRUE(wayland.command(u"[pid=%1] resize set height %2 px"_s.arg(pid).arg(given)));
    EXPECT_TRUE(waitUntil([&] { return laidOutAt(given); }))
        << "the window " << wayland.viewsOf(pid).front().size.height() << ", its content " << contentHeight() << "\n"
        << state(tavlin);

    ASSERT_TRUE(wayland.type({u"call Ann"_s, u"-k"_s, u"Return"_s}));
    ASSERT_TRUE(waitUntil([&] { return filed(tavlin, u"call Ann"_s); })) << state(tavlin);
    EXPECT_TRUE(waitUntil([&] { return laidOutAt(given); }))
        << "the window " << wayland.viewsOf(pid).front().size.height() << ", its content " << contentHeight() << "\n"
        << state(tavlin);
}
