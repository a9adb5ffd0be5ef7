// More of what a user who cannot see the screen hears from Tavlin, each a
// walk by keys alone with Orca reading: lines typed one after another, saves
// that fail, edits opened again, the shortcut recorder, the last reminder
// done, the default list, the gear and row menus, a capture of nothing, and
// the words said for what the field reads.
//
// Where the exact words are Tavlin's to choose, a step asks for what the user
// must learn from them (the reminder's title, that it failed and why, where
// the keyboard is) by a pattern that the wrong outcome cannot meet.

#include "ScreenReaderHeldOut.h"

#include "support/FakeNotificationServer.h"

#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace tavlin::testing::heldout;
using tavlin::testing::ProcessOutput;
using tavlin::testing::waitUntil;

namespace {

// Said as a failure: the words a failure is told in, near `title`, in one
// line of what Orca spoke.
QString failureOf(const QString& title) {
    const QString failed =
        u"(couldn[’']?t|could not|can[’']?t|cannot|fail|error|n[’']?t (been )?(added|saved|completed|done))"_s;
    return u"%1[^|]{0,80}%2|%2[^|]{0,80}%1"_s.arg(failed, QRegularExpression::escape(title));
}
// Why it failed: the folder cannot be written.
const QString readOnlyReason = u"read.?only|writ"_s;
// "default" said as a list's state, not in "Mark as default" or "not
// default".
const QString defaultState = u"(?<!as )(?<!not )\\bdefault\\b"_s;
// The same of `list`, near its name, in what one focus brought (the focuses
// of a walk are joined by " ## ").
QString defaultSaidOf(const QString& list) {
    return u"\\b%1\\b[^#]{0,120}%2|%2[^#]{0,120}\\b%1\\b"_s.arg(list, defaultState);
}
// A line that is no more than a role, with nothing in it to hear.
const QString emptyNotification = u"(^|\\|)\\s*notification\\.?\\s*(\\||$)"_s;

class ScreenReaderHeldOutRound3 : public ScreenReaderHeldOut {
protected:
    // Tavlin in a mount space of its own, where its reminders folder can be
    // made read-only under it (an unmounted or read-only sync folder)
    // without the rest of the machine seeing it; the panel opened. Skips
    // the case where the system does not allow it.
    void openPanelOverAFolderThatCanTurnReadOnly() {
        if (::getuid() != 0 || QProcess::execute(u"unshare"_s, {u"-m"_s, u"true"_s}) != 0)
            GTEST_SKIP() << "a folder made read-only under Tavlin (unshare -m) needs root";
        startTavlin({u"unshare"_s, u"-m"_s, u"--propagation"_s, u"private"_s});
        activate();
    }
    // The reminders folder, as Tavlin sees it, read-only from now on.
    bool makeRemindersReadOnly() {
        const QString folder = home.remindersFolder();
        return QProcess::execute(u"nsenter"_s,
                                 {u"-t"_s, QString::number(tavlin->processId()), u"-m"_s, u"--"_s, u"sh"_s, u"-c"_s,
                                  u"mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\""_s, folder}) == 0;
    }

    // Only these reminders stay, before Tavlin starts.
    void keepOnly(const QStringList& files) {
        QDirIterator it(home.remindersFolder(), {u"*.ics"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!files.contains(QDir(home.remindersFolder()).relativeFilePath(path))) QFile::remove(path);
        }
    }
    void addList(const QString& folder, const QString& title, int order) {
        writeTestFile(home.remindersFolder() + u'/' + folder + u"/displayname"_s, title.toUtf8());
        writeTestFile(home.remindersFolder() + u'/' + folder + u"/order"_s, QByteArray::number(order));
    }

    // The file of the reminder titled `title` in `list` (in any, when
    // empty), or nothing.
    QString reminderTitled(const QString& list, const QString& title) const {
        QDirIterator it(home.remindersFolder() + u'/' + list, {u"*.ics"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString text = QString::fromUtf8(readTestFile(it.next()));
            if (text.contains(u"SUMMARY:"_s + title + u"\r\n"_s)) return text;
        }
        return {};
    }
    int reminderCount() const { return int(home.reminderFiles().size()); }

    // One of the desktop entry's actions, as a launcher or a key bound to
    // it asks for it.
    void activateAction(const QString& action) {
        QProcess gdbus;
        QProcessEnvironment env = x.environment();
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, reader.bus().address());
        gdbus.setProcessEnvironment(env);
        gdbus.start(u"gdbus"_s, {u"call"_s, u"--session"_s, u"--dest"_s, u"com.quorvandell.tavlin"_s,
                                 u"--object-path"_s, u"/com/quorvandell/tavlin"_s, u"--method"_s,
                                 u"org.freedesktop.Application.ActivateAction"_s, action, u"[]"_s, u"{}"_s});
        ASSERT_TRUE(gdbus.waitForFinished(TavlinProcess::generousMs));
        ASSERT_EQ(gdbus.exitCode(), 0) << gdbus.readAllStandardError().toStdString();
    }

    // Settings opened by keys, on the shortcut recorder of its first page.
    bool openTheShortcutRecorder() {
        return openSettings() && play({{u"Tab Tab Tab Tab Tab Tab Tab"_s, {u"Open Tavlin: Record Shortcut"_s}}});
    }
    QJsonValue storedHotKey() const { return settings().value(u"KeyBindings_togglePanel"_s); }
};

// A fast typist: a line that ends in its list's full name, Return, and the
// next line typed on at once. Each line is a reminder of its own, in its
// list, with its date: the first Return adds the line, as the list it names
// is the one offered (the only one for "#errands"; the first of two for
// "#home", with Home repairs beside it). Typed this fast, no empty
// notification is read between the letters either.
TEST_F(ScreenReaderHeldOutRound3, ALineEndingInItsListIsAddedByOneReturnAndTheNextLineStaysApart) {
    addList(u"repairs"_s, u"Home repairs"_s, 3);
    openPanel();
    EXPECT_TRUE(play({{.keys = u"Buy stamps tomorrow 9am #errands\nCall mom friday 18:00 #home\n"_s,
                       .hears = {u"Added Buy stamps."_s, u"Added Call mom."_s},
                       .typed = true,
                       .neverLike = emptyNotification}}));
    EXPECT_TRUE(waitUntil([&] { return !reminderTitled(u"home"_s, u"Call mom"_s).isEmpty(); }))
        << allReminderFiles().toStdString();
    const QString stamps = reminderTitled(u"errands"_s, u"Buy stamps"_s);
    EXPECT_TRUE(stamps.contains(u"DUE"_s) && stamps.contains(day(1) + u"T09"_s)) << stamps.toStdString();
    EXPECT_FALSE(allReminderFiles().contains(u"SUMMARY:Buy stamps tomorrow"_s)) << allReminderFiles().toStdString();
    EXPECT_TRUE(reminderTitled(u"home"_s, u"Call mom"_s).contains(u"T18"_s)) << allReminderFiles().toStdString();
    EXPECT_FALSE(allReminderFiles(u"errands"_s).contains(u"Call mom"_s));
    EXPECT_TRUE(allReminderFiles(u"repairs"_s).isEmpty());
    EXPECT_EQ(reminderCount(), 9);
}

// A list's name typed at the end of a line, with two lists offered for
// it: the offer and each move among them are said, with no empty
// notification between the letters; Return takes the list the arrows
// chose (it changes the line) and adds nothing, the next Return adds the
// line to that list.
TEST_F(ScreenReaderHeldOutRound3, AListChosenAmongTheOfferedOnesIsSaidWithoutAnEmptyNotification) {
    addList(u"workshop"_s, u"Workshop"_s, 3);
    openPanel();
    EXPECT_TRUE(play({
        {.keys = u"Pick up the parcel #wor"_s, .hears = {u"Workshop"_s}, .typed = true, .neverLike = emptyNotification},
        {.keys = u"Down"_s, .hears = {u"Workshop"_s}, .neverLike = emptyNotification},
        {.keys = u"Return"_s, .hears = {u"Workshop"_s}, .never = u"Added"_s, .neverLike = emptyNotification},
    }));
    EXPECT_EQ(reminderCount(), 7) << "the Return that took the list added the line";
    EXPECT_TRUE(
        play({{.keys = u"Return"_s, .hears = {u"Added Pick up the parcel."_s}, .neverLike = emptyNotification}}));
    EXPECT_TRUE(waitUntil([&] { return !reminderTitled(u"workshop"_s, u"Pick up the parcel"_s).isEmpty(); }))
        << allReminderFiles().toStdString();
}

// A line that cannot be added (the reminders folder went read-only): the
// failure is said with the line's title and why, nothing claims it was
// added, and the line is still in the field to try again.
TEST_F(ScreenReaderHeldOutRound3, ALineThatCannotBeAddedIsSaidWithWhyAndStaysInTheField) {
    openPanelOverAFolderThatCanTurnReadOnly();
    if (IsSkipped()) return;
    ASSERT_TRUE(makeRemindersReadOnly());
    EXPECT_TRUE(play({
        typing(u"Buy stamps tomorrow"_s, {u"Tomorrow"_s}),
        {.keys = u"Return"_s,
         .never = u"Added Buy stamps"_s,
         .heardLike = {failureOf(u"Buy stamps"_s), readOnlyReason}},
        // Orca's Where am I (keypad Enter) reads the field with the line in it.
        {u"KP_Enter"_s, {u"Search or add a reminder"_s, u"Buy stamps tomorrow"_s}, u"Added"_s},
    }));
    EXPECT_EQ(reminderCount(), 7);
}

// A row's actions in a read-only folder: Space (complete) and an edit saved
// by Return each say that they failed, for which reminder and why, and the
// reminder's file stays as it was.
TEST_F(ScreenReaderHeldOutRound3, ARowsActionsThatCannotBeSavedAreEachSaidAsFailed) {
    openPanelOverAFolderThatCanTurnReadOnly();
    if (IsSkipped()) return;
    ASSERT_TRUE(makeRemindersReadOnly());
    const QString rent = reminderText(u"home"_s, u"rent"_s);
    EXPECT_TRUE(play({
        {u"Down"_s, {u"Pay rent"_s}},
        {.keys = u"space"_s, .heardLike = {failureOf(u"Pay rent"_s), readOnlyReason}},
    }));
    EXPECT_TRUE(play({
        {u"Down"_s, {u"Call the dentist"_s}},
        {u"Return"_s, {u"Editing Call the dentist."_s}},
        {u"End"_s, {}},
        typing(u" tomorrow"_s, {u"Tomorrow"_s}),
        {.keys = u"Return"_s, .heardLike = {failureOf(u"Call the dentist"_s), readOnlyReason}},
    }));
    EXPECT_EQ(reminderText(u"home"_s, u"rent"_s), rent);
    EXPECT_EQ(reminderText(u"errands"_s, u"dentist"_s),
              QString::fromUtf8(reminder(u"dentist"_s, u"Call the dentist"_s, day(0))));
}

// Edits opened one after another, each after an Escape from the one
// before, on the same row and on the next ones: every opening is said.
TEST_F(ScreenReaderHeldOutRound3, EveryEditOpenedAfterAnEscapeFromAnotherIsSaid) {
    openPanel();
    EXPECT_TRUE(play({
        {u"Down Down"_s, {u"Call the dentist"_s}},
        {u"Return"_s, {u"Editing Call the dentist."_s}},
        {u"Escape"_s, {u"Call the dentist"_s}},
        {u"Return"_s, {u"Editing Call the dentist."_s}},
        {u"Escape"_s, {u"Call the dentist"_s}},
        {u"Down"_s, {u"Send the invoice"_s}},
        {u"Return"_s, {u"Editing Send the invoice."_s}},
        {u"Escape"_s, {u"Send the invoice"_s}},
        {u"Down"_s, {u"Take out the bins"_s}},
        {u"Return"_s, {u"Editing Take out the bins."_s}},
    }));
}

// Recording the panel's shortcut started by Space and cancelled by
// Escape: both are said, Escape leaves Settings open, and no shortcut is
// stored.
TEST_F(ScreenReaderHeldOutRound3, RecordingTheShortcutIsSaidWhenItStartsAndWhenItIsCancelled) {
    openPanel();
    ASSERT_TRUE(openTheShortcutRecorder());
    EXPECT_TRUE(play({
        {.keys = u"space"_s, .heardLike = {u"press (keys|shortcut)"_s}},
        {.keys = u"Escape"_s, .heardLike = {u"cancel|Record Shortcut"_s}},
    }));
    EXPECT_EQ(x.activeWindowName(), u"Tavlin Settings"_s) << "Escape while recording closed Settings";
    EXPECT_TRUE(storedHotKey().isUndefined() || storedHotKey().isNull())
        << settings().value(u"KeyBindings_togglePanel"_s).toString().toStdString();
}

// While recording: a key without Control, Alt or Super is refused, one that
// another program holds is refused as taken, and then one that is free is
// recorded; each is said, and only the last is stored.
TEST_F(ScreenReaderHeldOutRound3, AKeyRefusedAKeyTakenAndAKeyRecordedAreEachSaid) {
    // Another program holds Ctrl+Alt+K, in settings of its own.
    QTemporaryDir holderHome;
    QProcessEnvironment holderEnvironment;
    holderEnvironment.insert(u"XDG_CONFIG_HOME"_s, holderHome.path());
    ProcessOutput holder(x.startClient(QStringLiteral(HOT_KEY_PROBE), {}, holderEnvironment));
    ASSERT_TRUE(holder.waitForLine(u"ready"_s)) << holder.lines().join(u" | "_s).toStdString();

    openPanel();
    ASSERT_TRUE(openTheShortcutRecorder());
    EXPECT_TRUE(play({
        {.keys = u"space"_s, .heardLike = {u"press (keys|shortcut)"_s}},
        // Orca echoes the key ("a"); the refusal must say more than that.
        {.keys = u"a"_s, .heardLike = {u"ctrl|control|alt|super|modifier|can[’']?t|cannot|not |refus|invalid"_s}},
        {.keys = u"ctrl+alt+k"_s, .heardLike = {u"already|another program|in use|taken"_s}},
        {.keys = u"ctrl+alt+t"_s, .heardLike = {u"ctrl ?(\\+|plus) ?alt ?(\\+|plus) ?t\\b"_s}},
    }));
    EXPECT_TRUE(waitUntil([&] {
        return storedHotKey() == QJsonObject{{u"carbonKeyCode"_s, 17}, {u"carbonModifiers"_s, 6144}};
    })) << QJsonDocument(settings()).toJson().toStdString();
}

// The last open reminder completed: the keyboard goes back to the field
// and Orca says so, and the next line typed is added.
TEST_F(ScreenReaderHeldOutRound3, CompletingTheLastOpenReminderPutsTheKeyboardInTheField) {
    keepOnly({u"home/water-plants.ics"_s});
    openPanel();
    EXPECT_TRUE(play({
        {u"Down"_s, {u"Water plants"_s}},
        {u"space"_s, {u"Completed Water plants. Undo available."_s, u"Search or add a reminder"_s}, u"filler"_s},
        typing(u"Buy stamps\n"_s, {u"Added Buy stamps."_s}),
    }));
    EXPECT_TRUE(reminderText(u"home"_s, u"water-plants"_s).contains(u"STATUS:COMPLETED"_s));
}

// A search's only match completed: no row is left under the search, and
// the keyboard goes back to the field, which is read, not to something
// unnamed.
TEST_F(ScreenReaderHeldOutRound3, CompletingTheOnlyMatchOfASearchPutsTheKeyboardInTheField) {
    openPanel();
    EXPECT_TRUE(play({
        typing(u"dentist"_s, {}),
        {u"Down"_s, {u"Call the dentist"_s}, u"Pay rent"_s},
        {u"space"_s, {u"Completed Call the dentist. Undo available."_s, u"Search or add a reminder"_s}, u"filler"_s},
    }));
    EXPECT_TRUE(waitUntil([&] { return reminderText(u"errands"_s, u"dentist"_s).contains(u"STATUS:COMPLETED"_s); }));
}

// The lists in Settings by Tab alone, once round the Reminders page: the
// list that takes new reminders is read as the default one, another list's
// switch is read with its state, and its "Mark as default" is reached and
// read with its list. Space on that link makes the list the default, said
// and stored.
TEST_F(ScreenReaderHeldOutRound3, MarkAsDefaultIsReachedByTabAndTheDefaultListIsRead) {
    openPanel();
    ASSERT_TRUE(openSettings());
    ASSERT_TRUE(play({{u"ctrl+Tab"_s, {u"Reminders"_s}}}));
    // Each Tab's words, until the focus is back on the first page's tab.
    const auto tab = [&] {
        reader.forget();
        x.xdotool({u"key"_s, u"Tab"_s});
        // Orca echoes the key first; what follows is the focus.
        waitUntil([&] {
            const QStringList lines = reader.spoken();
            return std::any_of(lines.begin(), lines.end(), [](const QString& line) {
                return line.trimmed().compare(u"tab"_s, Qt::CaseInsensitive) != 0;
            });
        });
        return reader.spoken().join(u" | "_s);
    };
    const QRegularExpression link(u"mark[^|]*default"_s, QRegularExpression::CaseInsensitiveOption);
    QStringList round;
    for (int tabs = 0; tabs < 30 && (round.isEmpty() || !round.last().contains(u"General"_s)); ++tabs) round << tab();
    const QString heard = round.join(u" ## "_s);
    const auto heardLike = [&](const QString& pattern) {
        return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption).match(heard).hasMatch();
    };
    EXPECT_TRUE(heardLike(defaultSaidOf(u"Home"_s)))
        << "the default list was not read as such: " << heard.toStdString();
    EXPECT_TRUE(heardLike(u"Show Work[^#]*(?<!not )\\b(checked|pressed|on)\\b"_s))
        << "no switch of Work, or not read as on: " << heard.toStdString();
    const auto onTheLink =
        std::find_if(round.begin(), round.end(), [&](const QString& words) { return link.match(words).hasMatch(); });
    ASSERT_NE(onTheLink, round.end()) << "no \"Mark as default\" by Tab: " << heard.toStdString();
    EXPECT_TRUE(onTheLink->contains(u"Work"_s)) << "the link was read without its list: " << onTheLink->toStdString();
    // Round again to the link, and Space on it.
    for (int tabs = 0; tabs < 30 && !link.match(tab()).hasMatch(); ++tabs) {
    }
    EXPECT_TRUE(play({{.keys = u"space"_s, .heardLike = {defaultState}}}));
    EXPECT_TRUE(waitUntil([&] { return settings().value(u"quickAddListID"_s).toString().contains(u"work"_s); }))
        << QJsonDocument(settings()).toJson().toStdString();
}

// The gear menu by keys on X11, reached past the undo bar of a deletion:
// Space opens it on its first item, the arrows go down to its last, and
// Return there quits Tavlin, which carries out the deletion first.
TEST_F(ScreenReaderHeldOutRound3, QuittingFromTheGearMenuByKeysCarriesOutAPendingDeletion) {
    openPanel();
    EXPECT_TRUE(play({
        {u"Down"_s, {u"Pay rent"_s}},
        {u"ctrl+Delete"_s, {u"Deleted Pay rent. Undo available."_s}},
        {u"Tab"_s, {u"Undo"_s}},
        {u"Tab"_s, {u"Tavlin menu"_s}},
        {u"space"_s, {u"Settings"_s}},
        {u"Down Down"_s, {u"Quit Tavlin"_s}},
    }));
    x.xdotool({u"key"_s, u"Return"_s});
    EXPECT_TRUE(tavlin->finish()) << "Return on \"Quit Tavlin\" left Tavlin running";
    EXPECT_EQ(tavlin->exitCode(), 0);
    EXPECT_FALSE(QFile::exists(file(u"home"_s, u"rent"_s)));
}

// The capture of a selection (the desktop entry's action, on a key of the
// user's) when the selection holds only blanks: the user is told that
// there was no text, by Orca or by a notification (which the desktop's
// own notification server would have read), rather than nothing at all.
TEST_F(ScreenReaderHeldOutRound3, ACaptureOfASelectionOfOnlyBlanksIsSaid) {
    FakeNotificationServer notifications(reader.bus().connect());
    ASSERT_TRUE(notifications.isRegistered());
    startTavlin();
    ASSERT_TRUE(x.selectPrimary(" \t\n  \n"));
    reader.forget();
    activateAction(u"new-reminders-from-selection"_s);
    const QRegularExpression noText(
        u"no text|nothing[^|]{0,30}(select|to add)|selection[^|]{0,40}(empty|blank)|(empty|blank)[^|]{0,40}selection"_s,
        QRegularExpression::CaseInsensitiveOption);
    const auto notified = [&] {
        for (const FakeNotificationServer::Call& call : notifications.calls())
            if (call.method == u"Notify"_s &&
                noText.match(call.arguments.value(3).toString() + u' ' + call.arguments.value(4).toString()).hasMatch())
                return true;
        return false;
    };
    EXPECT_TRUE(waitUntil([&] { return noText.match(reader.spoken().join(u" | "_s)).hasMatch() || notified(); }))
        << "Orca said: " << reader.heard();
    EXPECT_EQ(reminderCount(), 7);
}

// The row menu by Shift+F10: it opens on its first item, "Mark as Done",
// which is read; the arrows move through it, and an item chosen with Return
// is done to the row and said.
TEST_F(ScreenReaderHeldOutRound3, TheRowMenuOpensOnItsFirstItemReadAndItsItemsWorkByKeys) {
    openPanel();
    EXPECT_TRUE(play({
        {u"Down Down"_s, {u"Call the dentist"_s}},
        {u"shift+F10"_s, {u"Mark as Done"_s}},
        {u"Down"_s, {u"Edit"_s}},
        {u"Up"_s, {u"Mark as Done"_s}},
        {u"Return"_s, {u"Completed Call the dentist. Undo available."_s}},
    }));
    EXPECT_TRUE(waitUntil([&] { return reminderText(u"errands"_s, u"dentist"_s).contains(u"STATUS:COMPLETED"_s); }));
}

// A priority typed as marks is said in words, as the rows say it, each time
// another mark changes it; the reminder is added with the last.
TEST_F(ScreenReaderHeldOutRound3, APriorityTypedAsMarksIsSaidInWords) {
    openPanel();
    EXPECT_TRUE(play({
        typing(u"Buy stamps !"_s, {u"low priority"_s}),
        {.keys = u"!"_s, .hears = {u"medium priority"_s}, .never = u"!!"_s, .typed = true},
        {.keys = u"!"_s, .hears = {u"high priority"_s}, .never = u"!!!"_s, .typed = true},
        {u"Return"_s, {u"Added Buy stamps."_s}},
    }));
    EXPECT_TRUE(waitUntil([&] { return reminderTitled(QString(), u"Buy stamps"_s).contains(u"PRIORITY:1\r\n"_s); }))
        << allReminderFiles().toStdString();
}

}  // namespace
