// What a user who cannot see the screen hears from Tavlin: the real program
// on an X display of the test's own, Orca (Debian's screen reader) reading
// it through speech-dispatcher into a file, and every step taken by keys
// alone, as such a user takes them. Each step names the keys and a part of
// what Orca must say after them.

#include "ScreenReaderHeldOut.h"

using namespace Qt::StringLiterals;
using namespace tavlin::testing::heldout;
using tavlin::testing::waitUntil;

namespace {

// Reminders done one after another by keys: each result is said with the
// reminder it was done to, and the keyboard lands on a row that is read.
TEST_F(ScreenReaderHeldOut, CompletingAndDeletingInARowSaysEachResultAndTheRowLandedOn) {
    openPanel();
    EXPECT_TRUE(play({
        {u"Down"_s, {u"Pay rent"_s}},
        {u"Down"_s, {u"Call the dentist"_s}},
        {u"ctrl+Delete"_s, {u"Deleted Call the dentist. Undo available."_s, u"Send the invoice"_s}},
        {u"ctrl+BackSpace"_s, {u"Deleted Send the invoice. Undo available."_s, u"Take out the bins"_s}},
        {u"space"_s, {u"Completed Take out the bins. Undo available."_s, u"Water plants"_s}},
        // The row just read is the one Space completes next.
        {u"space"_s, {u"Completed Water plants. Undo available."_s}},
    }));
    // The second deletion carries out the first, and the completion that
    // takes its bar's place carries out the second.
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(file(u"errands"_s, u"dentist"_s)); }));
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(file(u"work"_s, u"invoice"_s)); }));
    EXPECT_TRUE(reminderText(u"home"_s, u"water-plants"_s).contains(u"STATUS:COMPLETED"_s));
}

// The first Tab from the field enters the list (no row is current yet);
// leaving for the gear and coming back names the current row, and Space
// there is heard (it used to complete the reminder in silence), on a
// repeating reminder too.
TEST_F(ScreenReaderHeldOut, EnteringTheListByTabNamesTheRowAndSpaceThereIsHeard) {
    openPanel();
    EXPECT_TRUE(play({
        {u"Tab"_s, {u"Reminders"_s}},
        {u"Down"_s, {u"Pay rent"_s}},
        {u"Tab"_s, {u"Tavlin menu"_s}},
        {u"shift+Tab"_s, {u"Pay rent"_s}},
        {u"space"_s, {u"Completed Pay rent. Undo available."_s, u"Call the dentist"_s}},
        {u"Down"_s, {u"Send the invoice"_s}},
        {u"Down"_s, {u"Take out the bins"_s}},
        {u"space"_s, {u"Completed Take out the bins. Undo available."_s}},
    }));
    EXPECT_TRUE(reminderText(u"home"_s, u"rent"_s).contains(u"STATUS:COMPLETED"_s));
}

// Undo by Ctrl+Z keeps the user's place in the list (the next Down goes on
// from there, not from the top); undo by the bar's own button, reached by
// Tab and pressed with Return, is heard too and takes the action back.
TEST_F(ScreenReaderHeldOut, UndoByCtrlZAndByTheBarsButtonIsHeardAndKeepsThePlace) {
    openPanel();
    EXPECT_TRUE(play({
        {u"Down"_s, {u"Pay rent"_s}},
        {u"Down"_s, {u"Call the dentist"_s}},
        {u"ctrl+Delete"_s, {u"Deleted Call the dentist. Undo available."_s, u"Send the invoice"_s}},
        {u"ctrl+z"_s, {u"Restored Call the dentist."_s}},
        // On the reminder brought back, or where the user was.
        {u"Down"_s, {u"Send the invoice||Take out the bins"_s}, u"Pay rent"_s},
        {u"Up"_s, {u"Call the dentist||Send the invoice"_s}},
        {u"space"_s, {u"Undo available."_s}},
        {u"Tab"_s, {u"Undo"_s}},
        {u"Return"_s, {u"is open again."_s}},
    }));
    EXPECT_TRUE(QFile::exists(file(u"errands"_s, u"dentist"_s)));
    EXPECT_FALSE(reminderText(u"errands"_s, u"dentist"_s).contains(u"STATUS:COMPLETED"_s));
    EXPECT_FALSE(reminderText(u"work"_s, u"invoice"_s).contains(u"STATUS:COMPLETED"_s));
}

// The undo bar's time does not run out while the keyboard is on it: after
// more than its five seconds the deletion is still pending and Undo still
// takes it back. Once the user leaves it, its time runs and it goes.
TEST_F(ScreenReaderHeldOut, TheUndoBarStaysWhileTheKeyboardIsOnItAndGoesAfterTheUserLeaves) {
    openPanel();
    ASSERT_TRUE(play({
        {u"Down"_s, {u"Pay rent"_s}},
        {u"ctrl+Delete"_s, {u"Deleted Pay rent. Undo available."_s}},
        {u"Tab"_s, {u"Undo"_s}},
    }));
    QElapsedTimer onTheBar;
    onTheBar.start();
    // Well past the bar's time, the deletion is still only pending.
    EXPECT_TRUE(
        waitUntil([&] { return onTheBar.elapsed() > 7000 || !QFile::exists(file(u"home"_s, u"rent"_s)); }, 10000));
    EXPECT_TRUE(QFile::exists(file(u"home"_s, u"rent"_s))) << "the deletion was carried out under the user";
    EXPECT_TRUE(play({
        // The keyboard is back on the list's current row, the one the
        // deletion landed on; the reminder brought back is above it.
        {u"Return"_s, {u"Restored Pay rent."_s}},
        {u"Up"_s, {u"Pay rent"_s}},
        {u"ctrl+Delete"_s, {u"Deleted Pay rent. Undo available."_s}},
        {u"Tab"_s, {u"Undo"_s}},
        {u"shift+Tab"_s, {u"Call the dentist"_s}},
    }));
    // Left, the bar's time runs out: the deletion is carried out, and the
    // next Tab goes past the bar (its Undo would bring nothing back) to
    // the gear, rather than onto a bar that then drops the keyboard.
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(file(u"home"_s, u"rent"_s)); }));
    EXPECT_TRUE(play({{u"Tab"_s, {u"Tavlin menu"_s}, u"Undo"_s}}));
}

// Return opens the inline edit and says so; Escape leaves it and the row is
// read again, the panel still open on the list.
TEST_F(ScreenReaderHeldOut, EscapeFromAnInlineEditReadsTheRowAgain) {
    openPanel();
    EXPECT_TRUE(play({
        {u"Down"_s, {u"Pay rent"_s}},
        {u"Down"_s, {u"Call the dentist"_s}},
        {u"Return"_s, {u"Editing Call the dentist. Return saves, Escape cancels."_s}},
        {u"Escape"_s, {u"Call the dentist"_s}},
        {u"Down"_s, {u"Send the invoice"_s}},
    }));
    EXPECT_EQ(reminderText(u"errands"_s, u"dentist"_s),
              QString::fromUtf8(reminder(u"dentist"_s, u"Call the dentist"_s, day(0))));
}

// An inline edit by keys: typing a date into it says what it read, Return
// saves and the row is read again, with the date in the file.
TEST_F(ScreenReaderHeldOut, AnInlineEditSavedByReturnIsHeardAndStored) {
    openPanel();
    EXPECT_TRUE(play({
        {u"Down"_s, {u"Pay rent"_s}},
        {u"Down"_s, {u"Call the dentist"_s}},
        {u"Return"_s, {u"Editing Call the dentist."_s}},
        {u"End"_s, {}},
        typing(u" tomorrow"_s, {u"Tomorrow"_s}),
        {u"Return"_s, {u"Call the dentist"_s}},
    }));
    EXPECT_TRUE(waitUntil([&] { return reminderText(u"errands"_s, u"dentist"_s).contains(day(1)); }))
        << reminderText(u"errands"_s, u"dentist"_s).toStdString();
}

// Several rows chosen with Shift+Down go at once: the result names how
// many, and Ctrl+Z brings all of them back.
TEST_F(ScreenReaderHeldOut, SeveralRowsDeletedAtOnceAndBroughtBackAreCounted) {
    openPanel();
    EXPECT_TRUE(play({
        {u"Down"_s, {u"Pay rent"_s}},
        {u"shift+Down"_s, {u"Call the dentist"_s}},
        {u"shift+Down"_s, {u"Send the invoice"_s}},
        {u"ctrl+Delete"_s, {u"Deleted 3 reminders. Undo available."_s, u"Take out the bins"_s}},
        {u"ctrl+z"_s, {u"Restored 3 reminders."_s}},
    }));
    for (const auto& [list, uid] :
         {std::pair(u"home"_s, u"rent"_s), std::pair(u"errands"_s, u"dentist"_s), std::pair(u"work"_s, u"invoice"_s)})
        EXPECT_TRUE(QFile::exists(file(list, uid))) << uid.toStdString();
}

// Orca's "Where am I" (keypad Enter in its desktop layout) on a row names
// the row, and leaves the reminder as it was.
TEST_F(ScreenReaderHeldOut, WhereAmIOnARowNamesIt) {
    openPanel();
    EXPECT_TRUE(play({
        {u"Down"_s, {u"Pay rent"_s}},
        {u"Down"_s, {u"Call the dentist"_s}},
        {u"KP_Enter"_s, {u"Call the dentist"_s}, u"Editing"_s},
    }));
}

// A search that leaves one match; deleting it leaves no row, and the
// keyboard lands on the field, which is read, not on something unnamed.
TEST_F(ScreenReaderHeldOut, DeletingTheOnlyMatchOfASearchLandsOnTheField) {
    openPanel();
    EXPECT_TRUE(play({
        typing(u"dentist"_s, {}),
        {u"Down"_s, {u"Call the dentist"_s}, u"Pay rent"_s},
        {u"ctrl+Delete"_s,
         {u"Deleted Call the dentist. Undo available."_s, u"Search or add a reminder"_s},
         u"filler"_s},
    }));
}

// A quick-add line: what the panel read from it (the chips) is said while
// typing, and Return says what was added.
TEST_F(ScreenReaderHeldOut, QuickAddSaysWhatItReadAndWhatItAdded) {
    openPanel();
    EXPECT_TRUE(play({
        typing(u"Buy stamps #errands tomorrow"_s, {u"Tomorrow"_s}),
        {u"Return"_s, {u"Added Buy stamps."_s}},
        typing(u"Stretch every day"_s, {u"Daily"_s}),
        {u"Return"_s, {u"Added Stretch."_s}},
    }));
    const QString all = allReminderFiles();
    EXPECT_TRUE(all.contains(u"SUMMARY:Buy stamps"_s)) << all.toStdString();
    EXPECT_TRUE(all.contains(u"DUE;VALUE=DATE:"_s + day(1))) << all.toStdString();
    EXPECT_TRUE(all.contains(u"SUMMARY:Stretch"_s)) << all.toStdString();
    EXPECT_TRUE(all.contains(u"FREQ=DAILY"_s)) << all.toStdString();
}

// The gear menu and Settings by keys: the menu opens on its first item;
// Escape closes only the menu. In Settings, each control is read with its
// value and what it sets; Escape in an open drop-down closes only the
// drop-down; a new value is said and stored; Ctrl+Tab moves to the next
// page's tab; an Escape that nothing took closes the window.
TEST_F(ScreenReaderHeldOut, TheGearMenuAndSettingsByKeysReadEachControlWithItsValue) {
    openPanel();
    ASSERT_TRUE(play({
        {u"shift+Tab"_s, {u"Tavlin menu"_s}},
        {u"Return"_s, {u"Settings"_s}},
        // Closes the menu alone: the gear opens it again.
        {u"Escape"_s, {}},
        {u"space"_s, {u"Settings"_s}},
        {u"Down"_s, {u"Visit Tavlin Website"_s}},
        {u"Up"_s, {u"Settings"_s}},
        {u"Return"_s, {u"Tavlin Settings"_s, u"General"_s}},
        {u"Tab"_s, {u"Reminders"_s}},
        {u"Tab"_s, {u"MCP"_s}},
        // No unnamed pane between the tabs and the first control.
        {u"Tab"_s, {u"First count"_s, u"Overdue"_s}, u"layered pane"_s},
        {u"alt+Down Down"_s, {u"Due by today"_s}},
        {u"Escape"_s, {u"First count"_s, u"Overdue"_s}},
    }));
    EXPECT_EQ(x.activeWindowName(), u"Tavlin Settings"_s) << "Escape in the drop-down closed the window";
    EXPECT_TRUE(play({
        {u"alt+Down Down"_s, {u"Due by today"_s}},
        {u"Return"_s, {u"Due by today"_s}},
        {u"Tab"_s, {u"Second count"_s, u"Due today"_s}},
        {u"Tab"_s, {u"Show completed today"_s}},
        {u"Tab"_s, {u"Count colors: Vivid"_s}},
        // The other tile of the pair, by arrow, and chosen with Space.
        {u"Right"_s, {u"Count colors: Quiet"_s}},
        {u"space"_s, {}},
        {u"Tab"_s, {u"Open Tavlin: Record Shortcut"_s}},
        {u"Tab"_s, {u"Send a daily summary"_s}},
        {u"Tab"_s, {u"Launch at login"_s}},
        // Round again to the first tab, past nothing unnamed.
        {u"Tab"_s, {u"General"_s}, u"layered pane"_s},
        {u"ctrl+Tab"_s, {u"Reminders"_s}},
    }));
    const QJsonObject stored = settings();
    EXPECT_EQ(stored.value(u"primaryScope"_s).toString(), u"dueNow"_s);
    EXPECT_EQ(stored.value(u"menuBarQuietColors"_s), QJsonValue(true));
    x.xdotool({u"key"_s, u"Escape"_s});
    EXPECT_TRUE(waitUntil([&] { return x.activeWindowName() != u"Tavlin Settings"_s; }))
        << "an Escape that nothing took left the window open";
}

// Choosing the other count colours by keys says the choice took: the tile
// the user is on is read as chosen.
TEST_F(ScreenReaderHeldOut, ChoosingQuietCountColorsByKeysIsHeard) {
    openPanel();
    ASSERT_TRUE(openSettings());
    ASSERT_TRUE(play({
        {u"Tab Tab Tab Tab Tab Tab"_s, {u"Count colors: Vivid"_s}},
        {u"Right"_s, {u"Count colors: Quiet"_s}},
    }));
    EXPECT_TRUE(play({{u"space"_s, {u"checked||selected||pressed"_s}, u"not checked"_s}}));
    EXPECT_TRUE(waitUntil([&] { return settings().value(u"menuBarQuietColors"_s) == QJsonValue(true); }));
}

// Leaving an edit at once by Escape puts the keyboard back on the row, so
// the next action on it (a deletion by Ctrl+Backspace) is done to that
// reminder and heard, and carried out once its bar has gone.
TEST_F(ScreenReaderHeldOut, DeletingARowJustLeftByEscapeFromItsEditIsHeard) {
    openPanel();
    EXPECT_TRUE(play({
        {u"Down"_s, {u"Pay rent"_s}},
        {u"Down"_s, {u"Call the dentist"_s}},
        {u"Return"_s, {u"Editing Call the dentist."_s}},
        {u"Escape"_s, {u"Call the dentist"_s}},
        {u"ctrl+BackSpace"_s, {u"Deleted Call the dentist. Undo available."_s, u"Send the invoice"_s}},
    }));
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(file(u"errands"_s, u"dentist"_s)); }));
    EXPECT_TRUE(QFile::exists(file(u"work"_s, u"invoice"_s)));
}

// An edit that moves a reminder to another list and day: what was read
// from the line is said, the row is read where it lands, and a Ctrl+Z with
// nothing to take back leaves the keyboard there (the next Down goes on
// from the moved row, not from the top).
TEST_F(ScreenReaderHeldOut, AnEditThatMovesAReminderIsReadWhereItLandsAndCtrlZKeepsThePlace) {
    openPanel();
    ASSERT_TRUE(play(retypingTheInvoice(u"Send the invoice #home tomorrow"_s, {u"Tomorrow"_s})));
    EXPECT_TRUE(play({
        {u"Return"_s, {u"Send the invoice"_s}},
        {u"ctrl+z"_s, {}, u"Search or add a reminder"_s},
        // Tomorrow's only reminder; this week's comes next.
        {u"Down"_s, {u"Finish the slides"_s}, u"Pay rent"_s},
    }));
    EXPECT_TRUE(waitUntil([&] { return allReminderFiles(u"home"_s).contains(u"SUMMARY:Send the invoice"_s); }))
        << allReminderFiles().toStdString();
    EXPECT_FALSE(allReminderFiles(u"work"_s).contains(u"SUMMARY:Send the invoice"_s));
    EXPECT_TRUE(allReminderFiles(u"home"_s).contains(u"DUE;VALUE=DATE:"_s + day(1)))
        << allReminderFiles(u"home"_s).toStdString();
}

// The undo bar reached by Tab and pressed with Space: the completion is
// taken back and said, and the keyboard goes back to the list (not to the
// gear or the field), so Down reads the next row.
TEST_F(ScreenReaderHeldOut, TheUndoBarPressedWithSpaceTakesTheCompletionBackAndReturnsToTheList) {
    openPanel();
    EXPECT_TRUE(play({
        {u"Down"_s, {u"Pay rent"_s}},
        {u"space"_s, {u"Completed Pay rent. Undo available."_s, u"Call the dentist"_s}},
        {u"Tab"_s, {u"Undo"_s}},
        // The bar is gone: the row the keyboard is back on is read.
        {u"space"_s, {u"Pay rent is open again."_s, u"Pay rent.||Call the dentist."_s}},
        {u"Down"_s, {u"Call the dentist||Send the invoice"_s}, u"Tavlin menu"_s},
    }));
    EXPECT_TRUE(waitUntil([&] { return !reminderText(u"home"_s, u"rent"_s).contains(u"STATUS:COMPLETED"_s); }));
}

// A search's match completed and the completion undone by Ctrl+Z: both
// said, the search still shown, and the keyboard still among its matches.
TEST_F(ScreenReaderHeldOut, CompletingASearchMatchAndUndoingItKeepsTheSearchAndThePlace) {
    openPanel();
    EXPECT_TRUE(play({
        typing(u"the"_s, {}),
        {u"Down"_s, {u"Call the dentist"_s}, u"Pay rent"_s},
        {u"Down"_s, {u"Send the invoice"_s}},
        {u"space"_s, {u"Completed Send the invoice. Undo available."_s, u"Take out the bins"_s}},
        {u"ctrl+z"_s, {u"Send the invoice is open again."_s}},
        {u"Down"_s, {u"Take out the bins||Finish the slides"_s}, u"Pay rent"_s},
    }));
    EXPECT_TRUE(waitUntil([&] { return !reminderText(u"work"_s, u"invoice"_s).contains(u"STATUS:COMPLETED"_s); }));
}

// Every Settings page by Ctrl+Tab and back by Ctrl+Shift+Tab, each heard;
// on the Reminders page a section's switch, reached by Tab, is read with
// its state, and Space says its new state and stores it.
TEST_F(ScreenReaderHeldOut, SettingsPagesByCtrlTabAndASectionSwitchByKeys) {
    openPanel();
    ASSERT_TRUE(openSettings());
    EXPECT_TRUE(play({
        {u"ctrl+Tab"_s, {u"Reminders"_s}},
        {u"Tab"_s, {u"MCP"_s}},
        {u"Tab"_s, {u"Overdue"_s, u"checked"_s}, u"not checked"_s},
        {u"space"_s, {u"not checked"_s}},
        {u"ctrl+Tab"_s, {u"MCP"_s}},
        {u"ctrl+shift+Tab"_s, {u"Reminders"_s}},
        {u"ctrl+shift+Tab"_s, {u"General"_s}},
    }));
    EXPECT_TRUE(waitUntil([&] {
        return settings().value(u"hiddenPanelSections"_s).toArray().contains(QJsonValue(u"overdue"_s));
    })) << QJsonDocument(settings()).toJson().toStdString();
}

// A count box changed by arrow keys alone (its list closed) says each new
// value, a switch says its new state, and coming back to the box reads it
// with the value chosen; both are stored.
TEST_F(ScreenReaderHeldOut, ACountBoxAndASwitchChangedByKeysSayTheirNewValues) {
    openPanel();
    ASSERT_TRUE(openSettings());
    EXPECT_TRUE(play({
        {u"Tab Tab Tab Tab"_s, {u"Second count"_s, u"Due today"_s}},
        {u"Down"_s, {u"Due by today"_s}},
        {u"Down"_s, {u"Next 7 days"_s}},
        // On by default, so Space turns it off.
        {u"Tab"_s, {u"Show completed today"_s}},
        {u"space"_s, {u"not checked"_s}},
        {u"shift+Tab"_s, {u"Second count"_s, u"Next 7 days"_s}},
    }));
    EXPECT_TRUE(waitUntil([&] {
        const QJsonObject stored = settings();
        return stored.value(u"secondaryScope"_s) == QJsonValue(u"next7Days"_s) &&
               stored.value(u"showCompletedInMenuBar"_s) == QJsonValue(false);
    })) << QJsonDocument(settings()).toJson().toStdString();
}

// The count colours chosen by keys and chosen back: coming back to the
// pair by Shift+Tab lands on the one chosen and reads it as chosen.
TEST_F(ScreenReaderHeldOut, CountColorsChosenByKeysAndBackAgain) {
    openPanel();
    ASSERT_TRUE(openSettings());
    ASSERT_TRUE(play({
        {u"Tab Tab Tab Tab Tab Tab"_s, {u"Count colors: Vivid"_s}},
        {u"Right space"_s, {u"Count colors: Quiet"_s}},
    }));
    EXPECT_TRUE(waitUntil([&] { return settings().value(u"menuBarQuietColors"_s) == QJsonValue(true); }));
    EXPECT_TRUE(play({
        {u"Tab"_s, {u"Record Shortcut"_s}},
        {u"shift+Tab"_s, {u"Count colors: Quiet"_s, u"selected"_s}, u"not selected"_s},
        {u"Left"_s, {u"Count colors: Vivid"_s}},
        {u"space"_s, {u"selected"_s}, u"not selected"_s},
    }));
    EXPECT_TRUE(waitUntil([&] { return settings().value(u"menuBarQuietColors"_s) == QJsonValue(false); }));
}

// The panel closed by Escape from the list and opened again: the field is
// read, the keyboard is in it, and Down starts the list from its top.
TEST_F(ScreenReaderHeldOut, ThePanelOpenedAgainAfterEscapeReadsItsField) {
    openPanel();
    const QString panel = x.activeWindowName();
    ASSERT_TRUE(play({{u"Down Down"_s, {u"Call the dentist"_s}}}));
    x.xdotool({u"key"_s, u"Escape"_s});
    ASSERT_TRUE(waitUntil([&] { return x.activeWindowName() != panel; })) << "Escape left the panel open";
    activate();
    EXPECT_TRUE(play({
        {u"Down"_s, {u"Pay rent"_s}},
        {u"Up"_s, {u"Search or add a reminder"_s}},
        typing(u"bins"_s, {}),
        {u"Down"_s, {u"Take out the bins"_s}},
    }));
}

// The last two rows of the list deleted together: the result counts them,
// and the keyboard lands on the row that is now last, which is read.
TEST_F(ScreenReaderHeldOut, DeletingTheLastRowsLandsOnTheRowNowLast) {
    openPanel();
    EXPECT_TRUE(play({
        {u"Down Down Down Down Down Down Down"_s, {u"Return library books"_s}},
        {u"shift+Up"_s, {u"Finish the slides"_s}},
        {u"ctrl+Delete"_s, {u"Deleted 2 reminders. Undo available."_s, u"Water plants"_s}},
        {u"Up"_s, {u"Take out the bins"_s}},
    }));
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(file(u"errands"_s, u"library"_s)); }));
    EXPECT_FALSE(QFile::exists(file(u"work"_s, u"slides"_s)));
    EXPECT_TRUE(QFile::exists(file(u"home"_s, u"water-plants"_s)));
}

// A list named in an edit from the offered ones: Return takes the offered
// list (heard) without saving, and a second Return saves; the row is read
// in its new list.
TEST_F(ScreenReaderHeldOut, AListTakenFromTheOfferedOnesInAnEditIsHeardAndSavedByASecondReturn) {
    openPanel();
    ASSERT_TRUE(play(retypingTheInvoice(u"Send the invoice #err"_s, {})));
    EXPECT_TRUE(play({{u"Return"_s, {u"Errands"_s}}}));
    EXPECT_TRUE(QFile::exists(file(u"work"_s, u"invoice"_s))) << "the first Return saved the edit";
    EXPECT_TRUE(play({{u"Return"_s, {u"Send the invoice."_s, u"list Errands"_s}}}));
    EXPECT_TRUE(waitUntil([&] { return allReminderFiles(u"errands"_s).contains(u"SUMMARY:Send the invoice"_s); }))
        << allReminderFiles().toStdString();
}

// The lists an edit offers after "#" are said, and so is each one the
// arrows move to, so that the user knows what Return will take.
TEST_F(ScreenReaderHeldOut, TheListsOfferedInAnEditAreSaidAsTheArrowsMoveAmongThem) {
    openPanel();
    ASSERT_TRUE(play(retypingTheInvoice(u"Send the invoice #"_s, {u"Home"_s})));
    EXPECT_TRUE(play({
        {u"Down"_s, {u"Work"_s}},
        {u"Down"_s, {u"Errands"_s}},
        {u"Return"_s, {u"Errands"_s}},
        {u"Return"_s, {u"list Errands"_s}},
    }));
}

}  // namespace
