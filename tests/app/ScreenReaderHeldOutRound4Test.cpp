// What a user who cannot see the screen hears from Tavlin when the panel is
// given a Return or a Ctrl+Z it does not simply act on, each a walk by keys
// with Orca reading: a line that matches a reminder already there, lines
// typed on after such a Return, a shortened list name with one list
// offered, lines the store refuses, an undo while the keyboard sits where
// the panel put it, a click into the field during an edit, the field read
// when the keyboard comes back to it, the stops of Tab and Shift+Tab, and
// Settings: its drop-downs, the daily summary that cannot be sent, the
// lists' "Mark as default", and the AI tools page's endpoint and version.
//
// Where the exact words are Tavlin's to choose, a step asks for what the user
// must learn from them by a pattern that the wrong outcome cannot meet.

#include "ScreenReaderHeldOut.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>
#include <csignal>
#include <functional>

using namespace Qt::StringLiterals;
using namespace tavlin::testing::heldout;
using tavlin::testing::waitUntil;

namespace {

// Said as a failure: the words a failure is told in, near `title`, in one
// line of what Orca spoke.
QString failureOf(const QString& title) {
    const QString failed =
        u"(couldn[’']?t|could not|can[’']?t|cannot|fail|error|n[’']?t (been )?(added|saved|completed|done))"_s;
    return u"%1[^|]{0,80}%2|%2[^|]{0,80}%1"_s.arg(failed, QRegularExpression::escape(title));
}
// Why a line was not added: the folder cannot be written.
const QString readOnlyReason = u"read.?only|writ"_s;
// How to add a line that the panel took for a search: Ctrl+Return, however
// Orca words the key.
const QString ctrlReturn = u"\\b(ctrl|control)\\b\\W{0,3}(plus\\W{0,3})?(return|enter)\\b"_s;
// What a Return did instead of adding: it showed the reminders the line
// matches.
const QString whatItDidInstead = u"match|search(?! or add)|found|already|exist|showing|filter"_s;
// The words said of a stop that has no name: a role and its state alone.
const QString roleOrState =
    u"\\b(push button|toggle button|menu button|button|list box|list item|list|tree table|table|tree|scroll pane|"
    "layered pane|panel|filler|frame|dialog|window|entry|text|label|check box|combo box|page tab list|page tab|"
    "tool bar|status bar|separator|section|unknown|focused|not selected|selected|not checked|checked|not pressed|"
    "pressed|collapsed|expanded|read only|editable|blank|empty|multi line|single line|\\d+ of \\d+|\\d+ items?)\\b"_s;

// What Orca said for one stop, without its echo of the key pressed.
QString withoutKeyEcho(const QStringList& lines) {
    static const QRegularExpression echo(u"^\\s*((left|shift|alt|control|ctrl)\\s*)*(tab|down|escape)?\\s*\\.?\\s*$"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList kept;
    for (const QString& line : lines)
        if (!echo.match(line).hasMatch()) kept << line.trimmed();
    return kept.join(u" | "_s);
}
// Whether a stop's words name it: something is left once the role and the
// state are taken out.
bool named(const QString& words) {
    QString rest = words;
    rest.remove(QRegularExpression(roleOrState, QRegularExpression::CaseInsensitiveOption));
    return rest.contains(QRegularExpression(u"[A-Za-z]{2,}"_s));
}

class ScreenReaderHeldOutRound4 : public ScreenReaderHeldOut {
protected:
    // Tavlin in a mount space of its own, where its reminders folder can be
    // made read-only under it; the panel opened. Skips the case where the
    // system does not allow it.
    void openPanelOverAFolderThatCanTurnReadOnly() {
        if (::getuid() != 0 || QProcess::execute(u"unshare"_s, {u"-m"_s, u"true"_s}) != 0)
            GTEST_SKIP() << "a folder made read-only under Tavlin (unshare -m) needs root";
        startTavlin({u"unshare"_s, u"-m"_s, u"--propagation"_s, u"private"_s});
        activate();
    }
    bool makeRemindersReadOnly() {
        const QString folder = home.remindersFolder();
        return QProcess::execute(u"nsenter"_s,
                                 {u"-t"_s, QString::number(tavlin->processId()), u"-m"_s, u"--"_s, u"sh"_s, u"-c"_s,
                                  u"mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\""_s, folder}) == 0;
    }

    // No reminder at all, before Tavlin starts; the lists stay.
    void removeAllReminders() {
        for (const QString& file : home.reminderFiles()) QFile::remove(home.remindersFolder() + u'/' + file);
    }
    void addList(const QString& folder, const QString& title, int order) {
        writeTestFile(home.remindersFolder() + u'/' + folder + u"/displayname"_s, title.toUtf8());
        writeTestFile(home.remindersFolder() + u'/' + folder + u"/order"_s, QByteArray::number(order));
    }

    // The titles of every reminder (or of one list's), as stored.
    QStringList titles(const QString& list = QString()) const {
        QStringList found;
        static const QRegularExpression summary(u"^SUMMARY:(.*?)\\r?$"_s, QRegularExpression::MultilineOption);
        for (auto it = summary.globalMatch(allReminderFiles(list)); it.hasNext();) found << it.next().captured(1);
        return found;
    }
    QString reminderTitled(const QString& list, const QString& title) const {
        QDirIterator it(home.remindersFolder() + u'/' + list, {u"*.ics"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString text = QString::fromUtf8(readTestFile(it.next()));
            if (text.contains(u"SUMMARY:"_s + title + u"\r\n"_s)) return text;
        }
        return {};
    }
    int reminderCount() const { return int(home.reminderFiles().size()); }

    // Presses `key` and returns what Orca said for the stop it reached,
    // without the key's echo. Orca hands a focus's words on in parts: they
    // are all in once it has been quiet a moment.
    QString stopAfter(const QString& key) {
        reader.forget();
        x.xdotool({u"key"_s, key});
        waitUntil([&] { return !withoutKeyEcho(reader.spoken()).isEmpty(); });
        for (qsizetype lines = -1; lines != reader.spoken().size();) {
            lines = reader.spoken().size();
            QThread::msleep(400);
        }
        return withoutKeyEcho(reader.spoken());
    }
    // The stops `key` reaches, pressed again and again until `last` holds
    // for one of them (that one included), or at most `most` times.
    QStringList round(const QString& key, const std::function<bool(const QString&)>& last, int most = 30) {
        QStringList stops;
        for (int presses = 0; presses < most && (stops.isEmpty() || !last(stops.last())); ++presses)
            stops << stopAfter(key);
        return stops;
    }
    // `key` pressed until Orca says `words` for the stop; whether it did.
    bool reach(const QString& key, const QString& words, int most = 30) {
        const QStringList stops = round(
            key, [&](const QString& stop) { return stop.contains(words, Qt::CaseInsensitive); }, most);
        return !stops.isEmpty() && stops.last().contains(words, Qt::CaseInsensitive);
    }

    // The centre on the screen of the text field that has the keyboard (or
    // of the first one shown), as the accessibility tree gives it; empty
    // when there is none.
    QStringList fieldCentre() {
        const char* script = R"(
import sys, gi
gi.require_version('Atspi', '2.0')
from gi.repository import Atspi
def find(node, depth, wanted):
    if node is None or depth > 40: return None
    try:
        if node.get_role() in (Atspi.Role.ENTRY, Atspi.Role.TEXT) and node.get_state_set().contains(wanted):
            return node
        for i in range(node.get_child_count()):
            found = find(node.get_child_at_index(i), depth + 1, wanted)
            if found: return found
    except Exception:
        return None
    return None
desktop = Atspi.get_desktop(0)
apps = [desktop.get_child_at_index(i) for i in range(desktop.get_child_count())]
apps = [app for app in apps if app is not None and app.get_name() == 'Tavlin']
for wanted in (Atspi.StateType.FOCUSED, Atspi.StateType.SHOWING):
    field = next((found for found in (find(app, 0, wanted) for app in apps) if found), None)
    if field:
        box = field.get_extents(Atspi.CoordType.SCREEN)
        print(box.x + box.width // 2, box.y + box.height // 2)
        sys.exit(0)
sys.exit(1)
)";
        QProcess python;
        QProcessEnvironment environment = x.environment();
        const QProcessEnvironment screenReader = reader.environment();
        for (const QString& key : screenReader.keys()) environment.insert(key, screenReader.value(key));
        python.setProcessEnvironment(environment);
        python.start(u"/usr/bin/python3"_s, {u"-c"_s, QString::fromUtf8(script)});
        if (!python.waitForFinished(TavlinProcess::generousMs) || python.exitCode() != 0) {
            std::cerr << "the field's place not found: " << python.readAllStandardError().toStdString() << '\n';
            return {};
        }
        return QString::fromUtf8(python.readAllStandardOutput()).simplified().split(u' ');
    }
    // A click of the mouse at `centre`.
    bool clickAt(const QStringList& centre) {
        if (centre.size() != 2) return false;
        x.xdotool({u"mousemove"_s, centre[0], centre[1], u"click"_s, u"1"_s});
        return true;
    }
};

// --- Item: a line that matches a reminder already there -------------------

// "pay rent" beside "Pay rent": Return adds nothing, as the line is a
// search that found the reminder, and Orca says so and how to add it
// (Ctrl+Return); Ctrl+Return then adds it.
TEST_F(ScreenReaderHeldOutRound4, AReturnOnALineThatMatchesAReminderSaysHowToAddItAndCtrlReturnAddsIt) {
    openPanel();
    EXPECT_TRUE(play({
        typing(u"pay rent"_s, {}),
        {.keys = u"Return"_s, .never = u"Added"_s, .heardLike = {ctrlReturn, whatItDidInstead}},
    }));
    EXPECT_EQ(reminderCount(), 7);
    EXPECT_TRUE(play({{.keys = u"ctrl+Return"_s, .heardLike = {u"\\badded\\b[^|]*\\bpay rent\\b"_s}}}));
    EXPECT_TRUE(waitUntil([&] { return titles().contains(u"pay rent"_s); })) << titles().join(u", "_s).toStdString();
    EXPECT_EQ(reminderCount(), 8);
}

// A Return the panel did not act on, then the next line typed and Return,
// each step heard before the next: the line typed after it is a line of its
// own, added as such.
TEST_F(ScreenReaderHeldOutRound4, ALineTypedAfterAReturnThePanelDidNotActOnStartsALineOfItsOwn) {
    openPanel();
    EXPECT_TRUE(play({
        typing(u"rent"_s, {}),
        {.keys = u"Return"_s, .never = u"Added"_s, .heardLike = {ctrlReturn}},
        typing(u"feed the cat"_s, {}),
        {.keys = u"Return"_s, .heardLike = {u"\\badded\\b"_s}},
    }));
    EXPECT_TRUE(waitUntil([&] { return titles().contains(u"feed the cat"_s); }))
        << titles().join(u", "_s).toStdString();
    for (const QString& title : titles())
        EXPECT_FALSE(title.contains(u"rent"_s) && title.contains(u"feed"_s)) << title.toStdString();
}

// Lines typed in one go, the first of which Return does not add (it matches
// a reminder, or ends in a list's name): the next line is never glued to it,
// and is added as typed, with its date.
struct TypedOn {
    const char* name;
    QString keys;     // typed in one go
    QString first;    // a word of the first line that must not join the next
    QString next;     // the title the next line must be added with
    QString nextDue;  // what the next line's file must hold for its date, or nothing
};

class LinesTypedOnAfterAReturn : public ScreenReaderHeldOutRound4, public ::testing::WithParamInterface<TypedOn> {};

TEST_P(LinesTypedOnAfterAReturn, AreNeverGluedToTheLineBefore) {
    const TypedOn& row = GetParam();
    openPanel();
    EXPECT_TRUE(play({{.keys = row.keys, .hears = {}, .typed = true, .heardLike = {u"\\badded\\b"_s}}}));
    EXPECT_TRUE(waitUntil([&] { return titles().contains(row.next); })) << titles().join(u", "_s).toStdString();
    for (const QString& title : titles())
        EXPECT_FALSE(title.contains(row.first, Qt::CaseInsensitive) && title.contains(row.next.section(u' ', 0, 0)))
            << "glued: " << title.toStdString();
    if (!row.nextDue.isEmpty()) {
        EXPECT_TRUE(reminderTitled(QString(), row.next).contains(row.nextDue))
            << reminderTitled(QString(), row.next).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    ScreenReaderHeldOutRound4, LinesTypedOnAfterAReturn,
    ::testing::Values(
        // A word of a reminder's title ("task" beside "Task 2").
        TypedOn{"AWordOfATitle", u"rent\nfeed the cat\n"_s, u"rent"_s, u"feed the cat"_s, QString()},
        // A reminder's title in other letters ("buy milk" beside "Buy milk").
        TypedOn{"ATitleInOtherLetters", u"pay rent\nfeed the cat\n"_s, u"rent"_s, u"feed the cat"_s, QString()},
        // A word of a title and its list's name ("buy eggs #groceries").
        TypedOn{"AWordAndItsList", u"bins #home\ncall the plumber friday\n"_s, u"bins"_s, u"call the plumber"_s,
                u"DUE"_s}),
    [](const ::testing::TestParamInfo<TypedOn>& info) { return std::string(info.param.name); });

// --- Item: a shortened list name with one list offered --------------------

// "#err" offers Errands alone: one Return takes it and adds the line there;
// the next line typed is a reminder of its own, not in Errands.
TEST_F(ScreenReaderHeldOutRound4, OneReturnTakesTheOnlyListOfferedAndAddsTheLine) {
    openPanel();
    EXPECT_TRUE(play({
        typing(u"Buy stamps #err"_s, {u"Errands"_s}),
        {u"Return"_s, {u"Added Buy stamps."_s}},
        typing(u"Call mom friday\n"_s, {u"Added Call mom."_s}),
    }));
    EXPECT_TRUE(waitUntil([&] { return !reminderTitled(u"errands"_s, u"Buy stamps"_s).isEmpty(); }))
        << allReminderFiles().toStdString();
    EXPECT_TRUE(waitUntil([&] { return titles().contains(u"Call mom"_s); })) << titles().join(u", "_s).toStdString();
    EXPECT_FALSE(titles(u"errands"_s).contains(u"Call mom"_s));
    EXPECT_EQ(reminderCount(), 9);
}

// The same typed in one go, for each shortened name that offers one list:
// each line is its own reminder, the first in the list it names.
struct OneListOffered {
    const char* name;
    QString token;   // the shortened name typed
    QString folder;  // the list it offers, alone
};

class AShortenedListNameTypedInOneGo : public ScreenReaderHeldOutRound4,
                                       public ::testing::WithParamInterface<OneListOffered> {};

TEST_P(AShortenedListNameTypedInOneGo, IsTakenAndTheNextLineStaysApart) {
    const OneListOffered& row = GetParam();
    openPanel();
    EXPECT_TRUE(play({{.keys = u"Buy stamps #"_s + row.token + u"\nCall mom friday\n"_s,
                       .hears = {u"Added Buy stamps."_s, u"Added Call mom."_s},
                       .typed = true}}));
    EXPECT_TRUE(waitUntil([&] { return titles().contains(u"Call mom"_s); })) << titles().join(u", "_s).toStdString();
    EXPECT_FALSE(reminderTitled(row.folder, u"Buy stamps"_s).isEmpty()) << allReminderFiles().toStdString();
    EXPECT_FALSE(titles(row.folder).contains(u"Call mom"_s));
    for (const QString& title : titles()) EXPECT_FALSE(title.contains(u"stamps"_s) && title.contains(u"mom"_s));
    EXPECT_EQ(reminderCount(), 9);
}

INSTANTIATE_TEST_SUITE_P(ScreenReaderHeldOutRound4, AShortenedListNameTypedInOneGo,
                         ::testing::Values(OneListOffered{"Errands", u"err"_s, u"errands"_s},
                                           OneListOffered{"Work", u"wo"_s, u"work"_s}),
                         [](const ::testing::TestParamInfo<OneListOffered>& info) {
                             return std::string(info.param.name);
                         });

// --- Item: lines typed on in one go while the store refuses ---------------

// Two lines typed in one go into a read-only folder: each failure is said
// with its own line's title, and both come back into the field as lines of
// their own, never glued ("alpha onebeta two").
TEST_F(ScreenReaderHeldOutRound4, LinesTheStoreRefusesComeBackEachAsItsOwnLine) {
    openPanelOverAFolderThatCanTurnReadOnly();
    if (IsSkipped()) return;
    ASSERT_TRUE(makeRemindersReadOnly());
    EXPECT_TRUE(play({
        {.keys = u"alpha one\nbeta two\n"_s,
         .never = u"Added"_s,
         .typed = true,
         .heardLike = {failureOf(u"alpha one"_s), failureOf(u"beta two"_s), readOnlyReason},
         .neverLike = u"onebeta"_s},
        // Orca's Where am I (keypad Enter) reads the field with both lines.
        {.keys = u"KP_Enter"_s,
         .hears = {u"Search or add a reminder"_s, u"alpha one"_s, u"beta two"_s},
         .neverLike = u"onebeta"_s},
    }));
    EXPECT_EQ(reminderCount(), 7);
}

// --- Item: a click into the field ends a row's edit -----------------------

// An edit of a row ended by a click into the field: the keyboard is in the
// field, and Down and Return on the list work again at once.
TEST_F(ScreenReaderHeldOutRound4, AfterAClickIntoTheFieldEndsAnEditTheListTakesDownAndReturn) {
    openPanel();
    const QStringList field = fieldCentre();
    ASSERT_EQ(field.size(), 2) << "the field is not in the accessibility tree";
    ASSERT_TRUE(play({
        {u"Down Down"_s, {u"Call the dentist"_s}},
        {u"Return"_s, {u"Editing Call the dentist."_s}},
    }));
    reader.forget();
    ASSERT_TRUE(clickAt(field));
    EXPECT_TRUE(reader.waitToSay(u"Search or add a reminder"_s, tavlin::testing::kXWaitMs)) << reader.heard();
    EXPECT_TRUE(play({
        {u"Down"_s, {u"Pay rent"_s}},
        {u"Down"_s, {u"Call the dentist"_s}},
        {u"Return"_s, {u"Editing Call the dentist."_s}},
    }));
}

// --- Item: Ctrl+Z while the undo bar stands -------------------------------

// A completion or deletion with its undo bar standing, the keyboard where
// the panel put it (the field, after a search's only match went; the list
// otherwise), and an old line typed and cleared earlier in the field's own
// history: Ctrl+Z undoes what the bar offers, never the field's typing.
struct UndoWhileTheBarStands {
    const char* name;
    QString key;       // completes or deletes the selected row
    QString said;      // what Orca says of it
    bool searchFirst;  // the row is a search's only match
};

class CtrlZWhileTheUndoBarStands : public ScreenReaderHeldOutRound4,
                                   public ::testing::WithParamInterface<UndoWhileTheBarStands> {};

TEST_P(CtrlZWhileTheUndoBarStands, UndoesWhatTheBarOffers) {
    const UndoWhileTheBarStands& row = GetParam();
    openPanel();
    // An old line, typed and cleared: it must never come back.
    ASSERT_TRUE(play({
        typing(u"zebra crossing"_s, {}),
        {u"Escape"_s, {}},
    }));
    std::vector<Step> steps;
    if (row.searchFirst) {
        steps.push_back(typing(u"dentist"_s, {}));
        steps.push_back({u"Down"_s, {u"Call the dentist"_s}});
        steps.push_back({row.key, {row.said, u"Search or add a reminder"_s}});
    } else {
        steps.push_back({u"Down Down"_s, {u"Call the dentist"_s}});
        steps.push_back({row.key, {row.said}});
    }
    steps.push_back({.keys = u"ctrl+z"_s, .neverLike = u"zebra"_s});
    ASSERT_TRUE(play(steps));
    const QString dentist = file(u"errands"_s, u"dentist"_s);
    EXPECT_TRUE(waitUntil([&] {
        const QString text = QString::fromUtf8(readTestFile(dentist));
        return !text.isEmpty() && !text.contains(u"STATUS:COMPLETED"_s);
    })) << readTestFile(dentist).toStdString();
    if (row.searchFirst) {
        // The search stands, the field holds no old line, and the reminder
        // is back under it.
        EXPECT_TRUE(play({
            {.keys = u"KP_Enter"_s, .hears = {u"Search or add a reminder"_s, u"dentist"_s}, .neverLike = u"zebra"_s},
            {u"Down"_s, {u"Call the dentist"_s}},
        }));
    } else {
        EXPECT_TRUE(play({{u"Up"_s, {u"Pay rent"_s}}, {u"Down"_s, {u"Call the dentist"_s}}}));
    }
    // A deletion undone is not carried out when Tavlin ends; nothing stray
    // was added.
    tavlin->signalAndFinish(SIGTERM);
    EXPECT_TRUE(QFile::exists(dentist));
    EXPECT_FALSE(readTestFile(dentist).contains("STATUS:COMPLETED"));
    EXPECT_EQ(reminderCount(), 7) << titles().join(u", "_s).toStdString();
    EXPECT_FALSE(allReminderFiles().contains(u"zebra"_s));
}

INSTANTIATE_TEST_SUITE_P(
    ScreenReaderHeldOutRound4, CtrlZWhileTheUndoBarStands,
    ::testing::Values(UndoWhileTheBarStands{"CompletionOfASearchsOnlyMatch", u"space"_s,
                                            u"Completed Call the dentist. Undo available."_s, true},
                      UndoWhileTheBarStands{"DeletionOfASearchsOnlyMatch", u"ctrl+Delete"_s,
                                            u"Deleted Call the dentist. Undo available."_s, true},
                      UndoWhileTheBarStands{"CompletionInTheList", u"space"_s,
                                            u"Completed Call the dentist. Undo available."_s, false},
                      UndoWhileTheBarStands{"DeletionInTheList", u"ctrl+Delete"_s,
                                            u"Deleted Call the dentist. Undo available."_s, false}),
    [](const ::testing::TestParamInfo<UndoWhileTheBarStands>& info) { return std::string(info.param.name); });

// --- Item: the keyboard back in the field reads its whole text -----------

// A search ("the dent", which no title holds as a whole word) left by Down,
// and the keyboard brought back into the field by the panel: Orca reads the
// field's whole text, not one letter short ("the den").
struct BackInTheField {
    const char* name;
    QString key;   // pressed on the search's only row
    QString said;  // what Orca says of that, besides the field
};

class TheKeyboardBackInTheField : public ScreenReaderHeldOutRound4,
                                  public ::testing::WithParamInterface<BackInTheField> {};

TEST_P(TheKeyboardBackInTheField, ReadsTheFieldsWholeText) {
    const BackInTheField& row = GetParam();
    openPanel();
    EXPECT_TRUE(play({
        typing(u"the dent"_s, {}),
        {u"Down"_s, {u"Call the dentist"_s}},
        {.keys = row.key,
         .hears = {row.said, u"Search or add a reminder"_s},
         .heardLike = {u"\\bthe dent\\b"_s},
         .neverLike = u"\\bthe den\\b"_s},
    }));
}

INSTANTIATE_TEST_SUITE_P(ScreenReaderHeldOutRound4, TheKeyboardBackInTheField,
                         ::testing::Values(BackInTheField{"UpFromTheFirstRow", u"Up"_s, u"Search or add a reminder"_s},
                                           BackInTheField{"TheOnlyMatchCompleted", u"space"_s,
                                                          u"Completed Call the dentist. Undo available."_s},
                                           BackInTheField{"TheOnlyMatchDeleted", u"ctrl+Delete"_s,
                                                          u"Deleted Call the dentist. Undo available."_s}),
                         [](const ::testing::TestParamInfo<BackInTheField>& info) {
                             return std::string(info.param.name);
                         });

// --- Item: every stop of Tab and Shift+Tab is named -----------------------

// Round the panel by Tab and by Shift+Tab from the field, back to the
// field: every stop is read with a name, not as a bare role, in an empty
// store as in a full one.
struct PanelStops {
    const char* name;
    bool empty;
};

class ThePanelsStops : public ScreenReaderHeldOutRound4, public ::testing::WithParamInterface<PanelStops> {};

TEST_P(ThePanelsStops, AreEachNamedByTabAndShiftTab) {
    if (GetParam().empty) removeAllReminders();
    openPanel();
    const auto backInTheField = [](const QString& stop) { return stop.contains(u"Search or add a reminder"_s); };
    for (const QString& key : {u"Tab"_s, u"shift+Tab"_s}) {
        const QStringList stops = round(key, backInTheField, 12);
        ASSERT_FALSE(stops.isEmpty());
        EXPECT_TRUE(backInTheField(stops.last()))
            << key.toStdString() << " never came back to the field: " << stops.join(u" ## "_s).toStdString();
        for (const QString& stop : stops)
            EXPECT_TRUE(named(stop)) << "an unnamed stop by " << key.toStdString() << ": \"" << stop.toStdString()
                                     << "\" in " << stops.join(u" ## "_s).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenReaderHeldOutRound4, ThePanelsStops,
                         ::testing::Values(PanelStops{"EmptyStore", true}, PanelStops{"ThreeLists", false}),
                         [](const ::testing::TestParamInfo<PanelStops>& info) { return std::string(info.param.name); });

// --- Item: "Visit Tavlin Website" with no browser -------------------------

// The gear menu's "Visit Tavlin Website" where no web browser is installed:
// the user is told that the website could not be opened, not left with
// nothing.
TEST_F(ScreenReaderHeldOutRound4, VisitingTheWebsiteWithoutABrowserIsSaid) {
    for (const char* browser : {"firefox", "firefox-esr", "chromium", "google-chrome", "x-www-browser", "epiphany",
                                "konqueror", "falkon", "www-browser", "lynx", "w3m"})
        if (!QStandardPaths::findExecutable(QString::fromLatin1(browser)).isEmpty())
            GTEST_SKIP() << browser << " is installed";
    openPanel();
    EXPECT_TRUE(play({
        {u"shift+Tab"_s, {u"Tavlin menu"_s}},
        {u"Return"_s, {u"Settings"_s}},
        {u"Down"_s, {u"Visit Tavlin Website"_s}},
        {.keys = u"Return"_s,
         .heardLike = {u"no (web )?browser|browser[^|]{0,40}\\b(not|no|missing|installed|set up)\\b|"
                       "(couldn[’']?t|could not|can[’']?t|cannot|unable|fail)[^|]{0,60}(website|browser|open)"_s}},
    }));
}

// --- Settings ---------------------------------------------------------------

// The daily summary switched on where no notification server runs: it
// stays off, and Orca says why, naming the cause (no notification server)
// and no page of a settings program this desktop lacks.
TEST_F(ScreenReaderHeldOutRound4, ADailySummaryThatCannotBeSentSaysWhyToOrca) {
    openPanel();
    ASSERT_TRUE(openSettings());
    ASSERT_TRUE(reach(u"Tab"_s, u"daily summary"_s)) << reader.heard();
    EXPECT_TRUE(play({{.keys = u"space"_s,
                       .heardLike = {u"notification[^|]{0,80}\\b(server|service|daemon)|"
                                     "\\b(server|service|daemon)\\b[^|]{0,80}notification"_s},
                       .neverLike = u"System Settings|Settings\\s*(→|->|arrow)\\s*Notifications"_s}}));
    EXPECT_NE(settings().value(u"dailySummaryEnabled"_s).toBool(), true)
        << QJsonDocument(settings()).toJson().toStdString();
}

// The drop-downs of Settings' first page on X11: Alt+Down opens one and Orca
// reads the item it opens on; Escape closes only the drop-down, Orca back
// on it, and Settings stays open.
struct DropDown {
    const char* name;
    QString label;
};

class SettingsDropDowns : public ScreenReaderHeldOutRound4, public ::testing::WithParamInterface<DropDown> {};

TEST_P(SettingsDropDowns, OpenByAltDownAreReadAndCloseAloneByEscape) {
    const DropDown& row = GetParam();
    openPanel();
    ASSERT_TRUE(openSettings());
    ASSERT_TRUE(reach(u"Tab"_s, row.label)) << reader.heard();
    const QString anItem =
        u"\\b(overdue|due today|due by today|next 7 days|all incomplete|no due date|completed today|off)\\b"_s;
    EXPECT_TRUE(play({
        {.keys = u"alt+Down"_s, .heardLike = {anItem}},
        {.keys = u"Escape"_s, .hears = {row.label}},
    }));
    EXPECT_EQ(x.activeWindowNameOnceItIs(u"Tavlin Settings"_s), u"Tavlin Settings"_s)
        << "Escape in the open drop-down closed Settings";
}

INSTANTIATE_TEST_SUITE_P(ScreenReaderHeldOutRound4, SettingsDropDowns,
                         ::testing::Values(DropDown{"FirstCount", u"First count"_s},
                                           DropDown{"SecondCount", u"Second count"_s}),
                         [](const ::testing::TestParamInfo<DropDown>& info) { return std::string(info.param.name); });

// The Reminders page walked once round by Tab and by Shift+Tab: each list
// that is not the default one (Work, Errands; Home takes new reminders)
// offers its "Mark as default", reached and read with its list's name.
struct Direction {
    const char* name;
    QString key;
};

class MarkAsDefault : public ScreenReaderHeldOutRound4, public ::testing::WithParamInterface<Direction> {};

TEST_P(MarkAsDefault, IsReachedForEveryOtherListByThisKey) {
    openPanel();
    ASSERT_TRUE(openSettings());
    ASSERT_TRUE(play({{u"ctrl+Tab"_s, {u"Reminders"_s}}}));
    QString first;
    const QStringList stops = round(
        GetParam().key,
        [&](const QString& stop) {
            if (first.isEmpty()) {
                first = stop;
                return false;
            }
            return stop == first || stop.contains(u"General"_s);
        },
        40);
    const QRegularExpression link(u"mark[^|]*default"_s, QRegularExpression::CaseInsensitiveOption);
    for (const QString& list : {u"Work"_s, u"Errands"_s})
        EXPECT_TRUE(
            std::any_of(stops.begin(), stops.end(),
                        [&](const QString& stop) { return link.match(stop).hasMatch() && stop.contains(list); }))
            << "no \"Mark as default\" of " << list.toStdString() << " by " << GetParam().key.toStdString() << ": "
            << stops.join(u" ## "_s).toStdString();
}

INSTANTIATE_TEST_SUITE_P(ScreenReaderHeldOutRound4, MarkAsDefault,
                         ::testing::Values(Direction{"Tab", u"Tab"_s}, Direction{"ShiftTab", u"shift+Tab"_s}),
                         [](const ::testing::TestParamInfo<Direction>& info) { return std::string(info.param.name); });

// The AI tools page with the tools on, walked once round by Tab: the
// endpoint is reached and read with the address and port the server
// listens on, and the version row with the version, each after its own
// label, never the label twice ("Version Version").
TEST_F(ScreenReaderHeldOutRound4, TheAIToolsPageSaysItsEndpointAndTheVersionByTab) {
    writeTestFile(home.configHome() + u"/Tavlin/settings.json"_s, R"({"mcpEnabled": true})");
    openPanel();
    ASSERT_TRUE(waitUntil([&] { return home.port() != 0; })) << "the server never wrote its port";
    const QString port = QString::number(home.port());
    ASSERT_TRUE(openSettings());
    ASSERT_TRUE(play({{u"ctrl+Tab"_s, {u"Reminders"_s}}, {u"ctrl+Tab"_s, {u"MCP"_s}}}));
    QString first;
    const QStringList stops = round(
        u"Tab"_s,
        [&](const QString& stop) {
            if (first.isEmpty()) {
                first = stop;
                return false;
            }
            return stop == first || stop.contains(u"General"_s);
        },
        30);
    const QString heard = stops.join(u" ## "_s);
    const auto heardLike = [&](const QString& pattern) {
        return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption).match(heard).hasMatch();
    };
    EXPECT_TRUE(heardLike(u"endpoint[^#]*127\\.0\\.0\\.1\\W{0,3}"_s + port + u"|127\\.0\\.0\\.1\\W{0,3}"_s + port +
                          u"[^#]*endpoint"_s))
        << "the endpoint was not heard with port " << port.toStdString() << ": " << heard.toStdString();
    EXPECT_TRUE(heardLike(u"\\bversion\\b[^#]*\\d+\\.\\d+"_s)) << "the version was not heard: " << heard.toStdString();
    EXPECT_FALSE(heardLike(u"\\bversion\\W+version\\b"_s)) << heard.toStdString();
}

}  // namespace
