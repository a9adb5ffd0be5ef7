// The real Tavlin as a user who cannot see the screen meets it: Orca reads
// it on an X display under openbox, on buses of the test's own, and every
// step is made by keys alone (xdotool). What counts is what Orca speaks.

#include "support/FakeStatusNotifierWatcher.h"
#include "support/HeadlessTavlin.h"
#include "support/ScreenReader.h"
#include "support/TestFiles.h"
#include "support/XSession.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>

using namespace Qt::StringLiterals;
using tavlin::testing::FakeStatusNotifierWatcher;
using tavlin::testing::ScreenReader;
using tavlin::testing::waitUntil;
using tavlin::testing::XSession;

namespace {

class ScreenReaderX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString missing = XSession::missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
        if (const QString missing = ScreenReader::missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(x.start(XSession::WindowManager::openbox)) << "Xvfb or openbox did not start";
        ASSERT_TRUE(orca.start(x)) << "Orca did not start: " << orca.heard();
        tray = std::make_unique<FakeStatusNotifierWatcher>(orca.bus().address());
        ASSERT_TRUE(tray->isRegistered());
        addReminder(u"rent"_s, u"Pay the rent"_s, u"20200110"_s);
        addReminder(u"water"_s, u"Water plants"_s, u"20200120"_s);
        addReminder(u"anna"_s, u"Call Anna"_s, {});
        tavlin.emplace(
            TavlinProcess::Options{.environment = home.environment() + orca.environmentEntries() +
                                                  QStringList{u"DISPLAY="_s + x.display(), u"QT_QPA_PLATFORM=xcb"_s,
                                                              u"TAVLIN_REMINDERS_DIR="_s + home.remindersFolder()}});
        ASSERT_TRUE(tavlin->waitForError("Tavlin is running")) << tavlin->standardError().toStdString();
    }

    void addReminder(const QString& uid, const QString& summary, const QString& due) {
        writeTestFile(home.remindersFolder() + u"/inbox/displayname"_s, "Inbox");
        writeTestFile(home.remindersFolder() + u"/inbox/%1.ics"_s.arg(uid), reminderFile(uid, summary, due));
    }
    QByteArray contents(const QString& uid) const {
        QFile read(home.remindersFolder() + u"/inbox/%1.ics"_s.arg(uid));
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }

    // Opens the panel as the desktop's menu does, and waits until Orca has
    // read its field.
    bool openPanel() {
        orca.forget();
        QDBusConnection connection = orca.bus().connect();
        QDBusMessage activate = QDBusMessage::createMethodCall(
            u"com.quorvandell.tavlin"_s, u"/com/quorvandell/tavlin"_s, u"org.freedesktop.Application"_s, u"Activate"_s);
        activate << QVariantMap();
        connection.call(activate, QDBus::Block, 20000);
        return orca.waitToSay(u"Search or add a reminder"_s);
    }
    // Presses `keys` (xdotool's names, between spaces); what Orca said
    // before is not looked at again.
    void press(const QString& keys) {
        orca.forget();
        x.xdotool(QStringList{u"key"_s, u"--delay"_s, u"150"_s} + keys.split(u' '));
    }

    // Keys pressed in turn, each followed by what Orca must say.
    // And, once that is said, never `unsaid`.
    struct Step {
        const char* keys;
        std::vector<QString> said;
        QString unsaid = {};
    };
    void run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.keys);
            press(QString::fromLatin1(step.keys));
            for (const QString& text : step.said) EXPECT_TRUE(orca.waitToSay(text)) << orca.heard();
            EXPECT_TRUE(step.unsaid.isEmpty() || !orca.said(step.unsaid)) << orca.heard();
        }
    }

    XSession x;
    ScreenReader orca;
    std::unique_ptr<FakeStatusNotifierWatcher> tray;
    HeadlessTavlin home{{.mcpEnabled = false}};
    std::optional<TavlinProcess> tavlin;
};

}  // namespace

// Each step by keys alone, and what Orca says after it: the results of
// completing, undoing and deleting, the row the keyboard lands on, the undo
// bar's button by Return, and the keys that keep the user's place.
TEST_F(ScreenReaderX11Test, ThePanelSaysEachResultAndWhereTheKeyboardIs) {
    ASSERT_TRUE(openPanel()) << orca.heard();
    run({
        {"Down", {u"Pay the rent"_s}},
        // Back into the list from the gear: its current row is read.
        {"Tab", {u"Tavlin menu"_s}},
        {"shift+Tab", {u"Pay the rent"_s}},
        // The row goes; the next one takes the keyboard and is read.
        {"space", {u"Completed Pay the rent. Undo available."_s, u"Water plants"_s}},
        // Undone by key, the keyboard stays in the list.
        {"ctrl+z", {u"Pay the rent is open again."_s}},
        {"shift+Tab", {u"Search or add a reminder"_s}},
        // Entering the list reads its current row, not only the list.
        {"Tab", {u"Reminders"_s, u"Pay the rent"_s}},
        // Orca's Where am I (the keypad's Enter) reaches Orca, which names
        // the row.
        {"KP_Enter", {u"Pay the rent"_s}},
        // A row's edit is said as it opens; Escape leaves it. The next key
        // waits for Orca's echo of Escape, which hands the press back to
        // Tavlin: a key's override would otherwise run before it.
        {"Return", {u"Editing Pay the rent."_s}},
        {"Escape", {u"escape"_s}},
        {"ctrl+BackSpace", {u"Deleted Pay the rent. Undo available."_s, u"Water plants"_s}},
        {"Tab", {u"Undo push button"_s}},
        // Return presses the focused button; the bar goes, and the keyboard
        // returns to the list.
        {"Return", {u"Restored Pay the rent."_s, u"Reminders"_s}},
        {"shift+Tab", {u"Search or add a reminder"_s}},
        // A search that narrows the list past its current row: only the
        // letters are heard, not the list as if it had the keyboard (the
        // selection of the line is heard after anything the letters caused).
        {"a n n a ctrl+a", {u"a n n a"_s, u"selected"_s}, u"Reminders"_s},
        {"BackSpace", {}},
        // What the typing reads as is said as it changes, and what the
        // line added.
        {"b u y space m i l k space t o m o r r o w", {u"Tomorrow"_s}},
        {"Return", {u"Added buy milk."_s}},
    });
    EXPECT_TRUE(waitUntil([&] { return contents(u"rent"_s).contains("STATUS:NEEDS-ACTION"); }));
}

// The gear's menu opens on its first item by Return, and Settings is read
// by Tab: every control with what it sets, no unnamed stop, Ctrl+Tab
// taking the keyboard to the next tab, and Escape in an open drop-down
// closing the drop-down alone.
TEST_F(ScreenReaderX11Test, TheGearMenuAndSettingsAreReadByKeys) {
    ASSERT_TRUE(openPanel()) << orca.heard();
    run({
        {"shift+Tab", {u"Tavlin menu"_s}},
        {"Return", {u"Settings"_s}},
        {"Return", {u"General page tab"_s}},
        // The count boxes read with their values; Escape in the open
        // drop-down closes it alone; a value picked is said.
        {"Tab Tab Tab", {u"First count combo box"_s, u"Overdue"_s}},
        {"alt+Down Down", {u"Due by today"_s}},
        {"Escape", {u"First count combo box"_s, u"Overdue"_s}},
        {"Down", {u"Due by today"_s}},
        {"Tab Tab Tab", {u"Count colors: Vivid"_s}},
        {"Tab", {u"Open Tavlin: Record Shortcut"_s}},
        {"ctrl+Tab", {u"Reminders page tab"_s}},
        {"ctrl+Tab", {u"MCP page tab"_s}},
    });
    EXPECT_FALSE(orca.everSaid(u"layered pane"_s)) << "an unnamed part read on the way";
    // An Escape that nothing inside takes closes the window.
    const auto settingsShown = [&] {
        return !x.runQuietly(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Tavlin Settings$"_s})
                    .isEmpty();
    };
    EXPECT_TRUE(settingsShown()) << "the drop-down's Escape left the window open";
    press(u"Escape"_s);
    EXPECT_TRUE(waitUntil([&] { return !settingsShown(); }));
}
