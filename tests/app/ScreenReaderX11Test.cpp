// The real Tavlin as a user who cannot see the screen meets it: Orca reads
// it on an X display under openbox, on buses of the test's own, and every
// step is made by keys alone (xdotool). What counts is what Orca speaks.

#include "support/FakeStatusNotifierWatcher.h"
#include "support/HeadlessTavlin.h"
#include "support/ScreenReader.h"
#include "support/TavlinProcess.h"
#include "support/TestFiles.h"
#include "support/XSession.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

#include <iostream>

#include <unistd.h>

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
        writeTestFile(home.remindersFolder() + u"/home/displayname"_s, "Home");
    }
    void TearDown() override {
        if (HasFailure() && tavlin) std::cerr << "Tavlin said:\n" << tavlin->standardError().toStdString() << '\n';
        tavlin.reset();
        // Writable again, for the folders' removal.
        for (const QString& folder : readOnlyFolders)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Tavlin on the display and the screen reader's bus, running; with
    // `readOnly`, its lists refuse every write, as lists shared read-only
    // or on a read-only mount do: read-only bind mounts of its own where
    // the test may mount (as root, whom no folder's permissions stop), else
    // the folders made read-only.
    void startTavlin(bool readOnly = false) {
        QStringList launcher;
        const QStringList lists{home.remindersFolder() + u"/inbox"_s, home.remindersFolder() + u"/home"_s};
        if (readOnly && ::geteuid() == 0) {
            launcher = QStringList{u"unshare"_s,
                                   u"--mount"_s,
                                   u"--propagation"_s,
                                   u"private"_s,
                                   u"sh"_s,
                                   u"-c"_s,
                                   u"for list in \"$0\" \"$1\"; do mount --bind -o ro \"$list\" \"$list\" || exit 1; "
                                   u"done; shift; exec \"$@\""_s} +
                       lists;
        } else if (readOnly) {
            readOnlyFolders = lists;
            for (const QString& folder : readOnlyFolders)
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        }
        // Tavlin's settings are its home's, not the screen reader's.
        QStringList reader = orca.environmentEntries();
        reader.removeIf([](const QString& entry) { return entry.startsWith(u"XDG_CONFIG_HOME="_s); });
        tavlin.emplace(
            TavlinProcess::Options{.environment = home.environment() + reader +
                                                  QStringList{u"DISPLAY="_s + x.display(), u"QT_QPA_PLATFORM=xcb"_s,
                                                              u"TAVLIN_REMINDERS_DIR="_s + home.remindersFolder()},
                                   .launcher = launcher});
        ASSERT_TRUE(tavlin->waitForError("Tavlin is running")) << tavlin->standardError().toStdString();
    }
    // Why a write is refused, as the system words it.
    static QString refusal() { return ::geteuid() == 0 ? u"read-only file system"_s : u"permission denied"_s; }

    void addReminder(const QString& uid, const QString& summary, const QString& due) {
        writeTestFile(home.remindersFolder() + u"/inbox/displayname"_s, "Inbox");
        writeTestFile(home.remindersFolder() + u"/inbox/%1.ics"_s.arg(uid), reminderFile(uid, summary, due));
    }
    // The text of every reminder of `list` (all lists without one), one
    // after the other.
    QString remindersText(const QString& list = {}) const {
        QString text;
        QDirIterator files(home.remindersFolder() + (list.isEmpty() ? QString() : u'/' + list), {u"*.ics"_s},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) text += QString::fromUtf8(readTestFile(files.next()));
        return text;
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
    // Stops at the first step not heard, as every later step starts from it.
    void run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.keys);
            press(QString::fromLatin1(step.keys));
            for (const QString& text : step.said) ASSERT_TRUE(orca.waitToSay(text)) << orca.heard();
            ASSERT_TRUE(step.unsaid.isEmpty() || !orca.said(step.unsaid)) << orca.heard();
        }
    }

    XSession x;
    ScreenReader orca;
    std::unique_ptr<FakeStatusNotifierWatcher> tray;
    HeadlessTavlin home{{.mcpEnabled = false}};
    std::optional<TavlinProcess> tavlin;
    QStringList readOnlyFolders;
};

}  // namespace

// Each step by keys alone, and what Orca says after it: the results of
// completing, undoing and deleting, the row the keyboard lands on, the undo
// bar's button by Return, and the keys that keep the user's place.
TEST_F(ScreenReaderX11Test, ThePanelSaysEachResultAndWhereTheKeyboardIs) {
    startTavlin();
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
    startTavlin();
    ASSERT_TRUE(openPanel()) << orca.heard();
    run({
        {"shift+Tab", {u"Tavlin menu"_s}},
        {"Return", {u"Settings"_s}},
        {"Return", {u"General page tab"_s}},
        // The count boxes read with their values, and so is a drop-down as
        // it opens; Escape in the open drop-down closes it alone; a value
        // picked is said.
        {"Tab Tab Tab", {u"First count combo box"_s, u"Overdue"_s}},
        {"alt+Down", {u"Overdue"_s}},
        {"Down", {u"Due by today"_s}},
        {"Escape", {u"First count combo box"_s, u"Overdue"_s}},
        {"Down", {u"Due by today"_s}},
        // Closed with nothing moved to in it, each drop-down is said again:
        // the user hears where the keyboard is.
        {"alt+Down", {u"Due by today"_s}},
        {"Escape", {u"First count: Due by today"_s}},
        {"Tab", {u"Second count combo box"_s}},
        {"alt+Down", {}},
        {"Escape", {u"Second count: "_s}},
        {"Tab Tab", {u"Count colors: Vivid"_s}},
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

// Lines typed on without a pause, and a list named in full: each Return
// (or line break typed) adds its line. An edit opens heard after an Escape,
// again and again. The chips say a priority in words; nothing empty is said
// while a list's name is typed; the row's menu opens on its first item, one
// menu whatever opens it. Completing the last row under the keyboard, a
// search's only match too, leaves the keyboard in the field, which is read.
TEST_F(ScreenReaderX11Test, LinesEditsMenusAndTheLastRowsAreHeard) {
    startTavlin();
    ASSERT_TRUE(openPanel()) << orca.heard();
    run({
        {"b u y space s t a m p s space numbersign i n b o x Return", {u"Added buy stamps."_s}},
        {"c a l l space m o m Return", {u"Added call mom."_s}},
        {"f i x space exclam exclam", {u"medium priority"_s}},
        {"ctrl+a BackSpace", {}},
        {"x space numbersign h", {u"Lists: Home"_s}},
        {"o m e space", {u"space"_s}},
        {"Escape", {}},
        {"Down", {u"Pay the rent"_s}},
        {"Return", {u"Editing Pay the rent."_s}},
        {"End space numbersign h", {u"Lists: Home"_s}},
        {"o m e", {u"e"_s}},
        {"Escape Escape", {}},
        {"shift+Tab", {u"Search or add a reminder"_s}},
        {"Down", {u"Pay the rent"_s}},
        {"shift+F10", {u"Mark as Done"_s}},
        {"Escape", {u"Pay the rent"_s}},
        {"Menu", {u"Mark as Done"_s}},
        {"Escape", {u"Pay the rent"_s}},
        {"Return", {u"Editing Pay the rent."_s}},
        {"Escape", {u"escape"_s}},
        {"Return", {u"Editing Pay the rent."_s}},
        {"Escape", {u"escape"_s}},
        {"Return", {u"Editing Pay the rent."_s}},
        {"Escape", {u"escape"_s}},
        {"shift+Tab", {u"Search or add a reminder"_s}},
        {"a n n a Down", {u"Call Anna"_s}},
        {"space", {u"Completed Call Anna. Undo available."_s, u"Search or add a reminder"_s}},
        {"ctrl+a BackSpace Down", {u"Pay the rent"_s}},
        {"space", {u"Completed Pay the rent. Undo available."_s, u"Water plants"_s}},
        {"space", {u"Completed Water plants. Undo available."_s, u"buy stamps"_s}},
        {"space", {u"Completed buy stamps. Undo available."_s, u"call mom"_s}},
        {"space", {u"Completed call mom. Undo available."_s, u"Search or add a reminder"_s}},
    });
    // Two lines typed on in one go, as a typing tool types them (its "\n" is
    // the Linefeed key), each ending in its list's full name: each is added
    // and said, once the keys pause.
    orca.forget();
    x.xdotool({u"type"_s, u"--delay"_s, u"80"_s, u"tea #home\nbread #inbox\n"_s});
    EXPECT_TRUE(orca.waitToSay(u"Added tea."_s)) << orca.heard();
    EXPECT_TRUE(orca.waitToSay(u"Added bread."_s)) << orca.heard();
    const QString added = remindersText();
    EXPECT_TRUE(added.contains(u"SUMMARY:buy stamps"_s)) << "a line ending in its list, added by one Return";
    EXPECT_TRUE(added.contains(u"SUMMARY:call mom"_s)) << "the next line, a reminder of its own";
    for (const auto& [list, title] : {std::pair{u"home"_s, u"tea"_s}, std::pair{u"inbox"_s, u"bread"_s}}) {
        EXPECT_TRUE(remindersText(list).contains(u"SUMMARY:"_s + title + u"\r\n"_s))
            << title.toStdString() << " not in " << list.toStdString();
    }
    // Orca reads a notification as "notification" and its words: one with
    // none is a line of that word alone.
    EXPECT_FALSE(orca.everSaidLine(u"notification"_s)) << "an empty notification was read";
}

// A Return on a line that matches a reminder adds nothing and says why and
// how to add it; the lines typed on after it are each a line of their own.
TEST_F(ScreenReaderX11Test, AReturnThatAddsNothingIsSaidAndTheLinesAfterItKept) {
    startTavlin();
    ASSERT_TRUE(openPanel()) << orca.heard();
    orca.forget();
    x.xdotool({u"type"_s, u"--delay"_s, u"80"_s, u"water\nfeed the cat\n"_s});
    EXPECT_TRUE(orca.waitToSay(u"1 reminder matches water. Not added: Ctrl+Return adds it."_s)) << orca.heard();
    EXPECT_TRUE(orca.waitToSay(u"Added feed the cat."_s)) << orca.heard();
    const QString added = remindersText();
    EXPECT_TRUE(added.contains(u"SUMMARY:feed the cat\r\n"_s)) << added.toStdString();
    EXPECT_FALSE(added.contains(u"waterfeed"_s)) << "the typed line break was lost";
}

// The AI tools page by Tab: the endpoint and the version are each reached
// and read after their labels, once.
TEST_F(ScreenReaderX11Test, TheEndpointAndTheVersionAreHeard) {
    writeTestFile(home.configHome() + u"/Tavlin/settings.json"_s, R"({"mcpEnabled": true})");
    startTavlin();
    ASSERT_TRUE(waitUntil([&] { return home.port() != 0; })) << tavlin->standardError().toStdString();
    ASSERT_TRUE(openPanel()) << orca.heard();
    run({
        {"shift+Tab", {u"Tavlin menu"_s}},
        {"Return", {u"Settings"_s}},
        {"Return", {u"General page tab"_s}},
        {"ctrl+Tab", {u"Reminders page tab"_s}},
        {"ctrl+Tab", {u"MCP page tab"_s}},
        {"Tab", {u"Let AI tools use Tavlin"_s}},
        {"Tab", {u"Endpoint"_s, u"http://127.0.0.1:%1/mcp"_s.arg(home.port())}},
        {"Tab", {u"Copy Setup Prompt"_s}},
        {"Tab", {u"Version"_s, u"0."_s}},
    });
    EXPECT_FALSE(orca.everSaid(u"Version Version"_s)) << orca.heard();
}

// A reminders folder that refuses every write: each refusal is said as
// results are, with the reason, and nothing typed is lost: the line stays
// in the field, the edit opens again as left, the reminder stays.
TEST_F(ScreenReaderX11Test, EveryRefusalOfAReadOnlyFolderIsSaidAndNothingTypedIsLost) {
    startTavlin(true);
    ASSERT_TRUE(openPanel()) << orca.heard();
    const QString because = u": "_s + refusal() + u'.';
    run({
        {"b u y space s t a m p s Return", {u"Couldn\u2019t add buy stamps"_s + because}},
        // The line is still there: Return tries it again.
        {"Return", {u"Couldn\u2019t add buy stamps"_s + because}},
        {"ctrl+a BackSpace", {}},
    });
    // Lines typed on in one go: each refused line is said by its title, and
    // each comes back as a line of its own.
    orca.forget();
    x.xdotool({u"type"_s, u"--delay"_s, u"80"_s, u"alpha one\nbeta two\n"_s});
    const QRegularExpression second(u"Couldn\u2019t add (alpha one and )?beta two"_s +
                                    QRegularExpression::escape(because));
    EXPECT_TRUE(orca.waitToSay(u"Couldn\u2019t add alpha one"_s + because)) << orca.heard();
    EXPECT_TRUE(waitUntil([&] { return second.match(orca.spoken().join(u' ').simplified()).hasMatch(); }))
        << orca.heard();
    EXPECT_FALSE(orca.said(u"reminders:"_s)) << orca.heard();
    run({
        {"KP_Enter", {u"alpha one"_s, u"beta two"_s}, u"onebeta"_s},
        {"ctrl+a BackSpace Down", {u"Pay the rent"_s}},
        {"space", {u"Couldn\u2019t complete Pay the rent"_s + because}},
        {"Return", {u"Editing Pay the rent."_s}},
        {"End space t o d a y Return", {u"Couldn\u2019t save Pay the rent"_s + because}},
        // The edit is open again as it was left: Return tries it again.
        {"Return", {u"Couldn\u2019t save Pay the rent"_s + because}},
        {"Escape", {u"escape"_s}},
        {"ctrl+BackSpace", {u"Deleted Pay the rent. Undo available."_s}},
    });
    // The undo bar's time ends, and the deletion with it.
    EXPECT_TRUE(orca.waitToSay(u"Couldn\u2019t delete Pay the rent"_s + because)) << orca.heard();
    EXPECT_TRUE(contents(u"rent"_s).contains("SUMMARY:Pay the rent\r\n")) << contents(u"rent"_s).toStdString();
    EXPECT_TRUE(contents(u"rent"_s).contains("STATUS:NEEDS-ACTION"));
    EXPECT_EQ(QDir(home.remindersFolder() + u"/inbox"_s).entryList({u"*.ics"_s}).size(), 3);
}

// Settings by keys: a list made the default by the link Tab reaches, the
// default list read by its badge, and a recording of the hot key said step
// by step (its keys go to the recording, not to the screen reader).
TEST_F(ScreenReaderX11Test, TheDefaultListAndARecordingAreHeardInSettings) {
    startTavlin();
    ASSERT_TRUE(openPanel()) << orca.heard();
    run({
        {"shift+Tab", {u"Tavlin menu"_s}},
        {"Return", {u"Settings"_s}},
        {"Return", {u"General page tab"_s}},
        {"Tab Tab Tab Tab Tab Tab Tab", {u"Open Tavlin: Record Shortcut"_s}},
        // The speech gets the ellipsis as three dots.
        {"space", {u"Press keys"_s, u"Esc cancels"_s}},
        {"a", {u"Not a shortcut: hold Ctrl, Alt or Super with a key."_s}},
        // Openbox holds Ctrl+Alt+Left.
        {"ctrl+alt+Left", {u"Another program or the desktop already uses this shortcut."_s}},
        {"Escape", {u"Cancelled; no shortcut is set."_s}},
        {"space", {u"Press keys"_s, u"Esc cancels"_s}},
        {"ctrl+alt+y", {u"Shortcut set: Ctrl+Alt+Y."_s}},
        {"Tab", {u"Remove shortcut"_s}},
        {"space", {u"Shortcut removed."_s}},
        {"ctrl+Tab", {u"Reminders page tab"_s}},
        // Past the last tab, the sections' switches.
        {"Tab Tab Tab Tab Tab Tab Tab", {u"No due date"_s}},
        // The default list first: its switch is off limits, its badge read.
        {"Tab", {u"Home: default list"_s}, u"layered pane"_s},
        {"Tab", {u"Show Inbox"_s}},
        {"Tab", {u"Mark Inbox as default"_s}},
        // Shift+Tab comes back to the link, and passes it by its switch.
        {"Tab", {u"Group nearby reminders"_s}},
        {"shift+Tab", {u"Mark Inbox as default"_s}},
        {"shift+Tab", {u"Show Inbox"_s}},
        {"Tab", {u"Mark Inbox as default"_s}},
        {"space", {u"Inbox: default list"_s}},
    });
    const QJsonObject stored =
        QJsonDocument::fromJson(readTestFile(home.configHome() + u"/Tavlin/settings.json"_s)).object();
    EXPECT_TRUE(stored.value(u"quickAddListID"_s).toString().endsWith(u"/inbox"_s))
        << QJsonDocument(stored).toJson().toStdString();
}

// The capture from a selection of only blanks: nothing opens, and the
// screen reader hears why (the action has no caller to answer, and Orca
// reads few desktops' notifications), though no window of Tavlin's shows.
TEST_F(ScreenReaderX11Test, ACaptureOfBlanksIsSaid) {
    if (QStandardPaths::findExecutable(u"xclip"_s).isEmpty()) GTEST_SKIP() << "xclip is not installed";
    startTavlin();
    // Blanks selected in another program.
    const QString blanks = home.home() + u"/blanks"_s;
    writeTestFile(blanks, " \n\t \n");
    x.startClient(u"xclip"_s, {u"-quiet"_s, u"-selection"_s, u"primary"_s, u"-i"_s, blanks});
    // Blanks alone read back as nothing (no selection at all as an error).
    ASSERT_TRUE(waitUntil([&] {
        return x.runQuietly(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"primary"_s}).isEmpty();
    }));
    orca.forget();
    QDBusMessage action = QDBusMessage::createMethodCall(u"com.quorvandell.tavlin"_s, u"/com/quorvandell/tavlin"_s,
                                                         u"org.freedesktop.Application"_s, u"ActivateAction"_s);
    action << u"new-reminders-from-selection"_s << QVariantList() << QVariantMap();
    orca.bus().connect().call(action, QDBus::Block, 20000);
    EXPECT_TRUE(orca.waitToSay(u"No text in the selection"_s)) << orca.heard();
    EXPECT_FALSE(orca.said(u"Search or add a reminder"_s)) << "nothing opens";
}

// Every way the keyboard comes back to a field of the panel, whatever the
// field holds then: Orca reads its text whole as it takes the keyboard (it
// read "ann" for "anna", and nothing for one letter).
namespace {

struct FieldTakesTheKeyboard {
    const char* name;
    // Typed into the search field first, as a typing tool types it.
    QString typed;
    // Then pressed in turn ("click" clicks into the search field), each
    // heard before the next.
    std::vector<std::pair<const char*, QString>> keys;
    // A line Orca then says alone.
    QString read;
};
void PrintTo(const FieldTakesTheKeyboard& given, std::ostream* out) { *out << given.name; }

class ScreenReaderFieldTest : public ScreenReaderX11Test, public ::testing::WithParamInterface<FieldTakesTheKeyboard> {
protected:
    // A click into the search field, at the top of the panel's window.
    void clickIntoTheField() {
        const QString window = x.xdotool({u"getactivewindow"_s}).trimmed();
        const QStringList geometry =
            x.xdotool({u"getwindowgeometry"_s, u"--shell"_s, window}).split(u'\n', Qt::SkipEmptyParts);
        int left = 0, top = 0, width = 0;
        for (const QString& line : geometry) {
            const QString value = line.section(u'=', 1);
            if (line.startsWith(u"X="_s)) left = value.toInt();
            if (line.startsWith(u"Y="_s)) top = value.toInt();
            if (line.startsWith(u"WIDTH="_s)) width = value.toInt();
        }
        orca.forget();
        x.xdotool({u"mousemove"_s, QString::number(left + width / 2), QString::number(top + 24), u"click"_s, u"1"_s});
    }
};

}  // namespace

TEST_P(ScreenReaderFieldTest, ItsTextIsReadWhole) {
    const FieldTakesTheKeyboard& given = GetParam();
    addReminder(u"zoe"_s, u"Call Zo\u00eb"_s, {});
    startTavlin();
    ASSERT_TRUE(openPanel()) << orca.heard();
    if (!given.typed.isEmpty()) x.xdotool({u"type"_s, u"--delay"_s, u"150"_s, given.typed});
    for (const auto& [keys, said] : given.keys) {
        SCOPED_TRACE(keys);
        if (QString::fromLatin1(keys) == u"click"_s) clickIntoTheField();
        else press(QString::fromLatin1(keys));
        if (!said.isEmpty()) {
            ASSERT_TRUE(orca.waitToSay(said)) << orca.heard();
        }
    }
    EXPECT_TRUE(waitUntil([&] { return orca.saidLine(given.read); })) << orca.heard();
}

INSTANTIATE_TEST_SUITE_P(
    WhereTheKeyboardComesBack, ScreenReaderFieldTest,
    ::testing::Values(
        FieldTakesTheKeyboard{"OnlyMatchCompleted",
                              u"anna"_s,
                              {{"Down", u"Call Anna"_s}, {"space", u"Completed Call Anna."_s}},
                              u"anna"_s},
        FieldTakesTheKeyboard{"OnlyMatchDeleted",
                              u"anna"_s,
                              {{"Down", u"Call Anna"_s}, {"ctrl+BackSpace", u"Deleted Call Anna."_s}},
                              u"anna"_s},
        FieldTakesTheKeyboard{"UpFromTheFirstRow", u"anna"_s, {{"Down", u"Call Anna"_s}, {"Up", {}}}, u"anna"_s},
        FieldTakesTheKeyboard{"CaretInTheMiddle",
                              u"anna"_s,
                              {{"Left Left", {}}, {"Down", u"Call Anna"_s}, {"space", u"Completed Call Anna."_s}},
                              u"anna"_s},
        FieldTakesTheKeyboard{
            "OneLetter", u"w"_s, {{"Down", u"Water plants"_s}, {"space", u"Completed Water plants."_s}}, u"w"_s},
        FieldTakesTheKeyboard{"BeyondAscii",
                              u"Zo\u00eb"_s,
                              {{"Down", u"Call Zo\u00eb"_s}, {"space", u"Completed Call Zo\u00eb."_s}},
                              u"Zo\u00eb"_s},
        FieldTakesTheKeyboard{"AfterAnEditEndedByEscape",
                              u"anna"_s,
                              {{"Down", u"Call Anna"_s},
                               {"Return", u"Editing Call Anna."_s},
                               {"Escape", u"escape"_s},
                               {"space", u"Completed Call Anna."_s}},
                              u"anna"_s},
        FieldTakesTheKeyboard{"AfterAnEditEndedByReturn",
                              u"anna"_s,
                              {{"Down", u"Call Anna"_s},
                               {"Return", u"Editing Call Anna."_s},
                               {"Return", u"Call Anna"_s},
                               {"space", u"Completed Call Anna."_s}},
                              u"anna"_s},
        FieldTakesTheKeyboard{"AnEditEndedByAClickIntoIt",
                              u"anna"_s,
                              {{"Down", u"Call Anna"_s}, {"Return", u"Editing Call Anna."_s}, {"click", {}}},
                              u"anna"_s},
        FieldTakesTheKeyboard{"Empty", {}, {{"Down", u"Pay the rent"_s}, {"Up", {}}}, u"Search or add a reminder"_s}),
    [](const ::testing::TestParamInfo<FieldTakesTheKeyboard>& info) { return std::string(info.param.name); });

// Words by Ctrl+Left and Ctrl+Right in the search field and in an edit, from
// and to the end of the line: each is read, and Tavlin answers on (Orca's
// question for the word after the last character hung it).
TEST_F(ScreenReaderX11Test, WordsByCtrlArrowsAreReadToTheEndsOfTheLine) {
    startTavlin();
    ASSERT_TRUE(openPanel()) << orca.heard();
    run({
        {"b u y space m i l k", {u"k"_s}},
        {"ctrl+Left", {u"milk"_s}},
        {"ctrl+Left", {u"buy"_s}},
        {"ctrl+Right", {u"buy"_s}},
        {"ctrl+Right", {u"milk"_s}},
        {"ctrl+Left", {u"milk"_s}},
        {"ctrl+a BackSpace Down", {u"Pay the rent"_s}},
        {"Return", {u"Editing Pay the rent."_s}},
        {"End", {}},
        // The edit's line ends in its list.
        {"ctrl+Left", {u"inbox"_s}},
        {"ctrl+Right", {u"inbox"_s}},
        {"ctrl+Left", {u"inbox"_s}},
        {"Escape", {u"escape"_s}},
        {"space", {u"Completed Pay the rent. Undo available."_s}},
    });
}
