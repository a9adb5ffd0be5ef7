#pragma once

#include "panel/ListSelection.h"
#include "panel/PanelKeys.h"
#include "panel/PanelTypes.h"
#include "parsing/ParsedQuickAdd.h"
#include "platform/core/Task.h"
#include "platform/eventstore/Reminder.h"
#include "store/PanelSection.h"
#include "store/ReminderStore.h"

#include <QStringList>
#include <Qt>

#include <functional>
#include <optional>
#include <set>

namespace tavlin::store {
class Settings;
}  // namespace tavlin::store

namespace tavlin::panel {

class FieldActions;
class InlineEdit;
class PanelList;
class RowActions;
class RowSelection;
class TypedLine;

// What the list's clicks and keys do, the drag of its rows, and the edit of
// a row they open and save. No key reaches the list while a row is edited,
// and none but Return (the capture's Add) while the capture stands in its
// place. Main thread only.
// The selection of the shown rows of `identifiers` in `list` (see
// selectionOf), for as long as `selection` and `list` live: for tasks that
// end after the panel may have gone.
std::function<void(const QStringList& identifiers)> rowSelector(RowSelection& selection, const PanelList& list);

class ListActions {
public:
    struct Sources {
        store::ReminderStore* store = nullptr;
        store::Settings* settings = nullptr;
        const TypedLine* line = nullptr;  // what the edited line is read against
        RowSelection* selection = nullptr;
        InlineEdit* edit = nullptr;
        const PanelList* list = nullptr;
        RowActions* rowActions = nullptr;
        FieldActions* field = nullptr;       // Return on the create row, the capture's Add
        std::function<bool()> showsCapture;  // the captured text is shown and not yet finished
        std::function<void(FocusTarget)> focus;
        // Selects the shown rows of some reminders, by identifier; it works
        // after the panel has gone too (then it does nothing).
        std::function<void(const QStringList&)> selectReminders;
        // Says a result to a screen reader; it too works after the panel has
        // gone.
        std::function<void(const QString&)> announce;
    };

    explicit ListActions(Sources sources);

    // A click on a reminder's row (none: on nothing), with the modifiers
    // held; the list takes the keyboard.
    void rowSelected(std::optional<int> index, Qt::KeyboardModifiers modifiers);
    // A click on a done row: nothing is selected.
    void doneRowSelected();
    // A key sent to the list. Space completes the selected reminders only as
    // the first key after the list took the keyboard or the selection moved;
    // later it is typed into the field, so that a sentence typed on the list
    // never completes a reminder.
    void handleKey(PanelListKey key);
    // Text typed while the list has the keyboard goes on in the field (the
    // field then takes the keyboard), as typing in a list view searches it.
    void typeIntoField(const QString& text);
    // The list took the keyboard: the next Space completes.
    void listTookKeyboard() { spaceCompletes_ = true; }
    void moveSelection(MoveDirection direction);
    void extendSelection(int step);
    void selectAll();
    void returnKey();
    // The selected reminders go, with an undo window.
    void deleteSelection();
    // A drag inside `section`: the rows at `source` go before the one at
    // `destination` (offsets in the section as shown), and the manual order
    // is stored.
    void moveReminders(store::PanelSection section, const std::set<int>& source, int destination);

    // The inline edit. Opening one saves an edit open on another reminder.
    void startEdit(const platform::Reminder& reminder);
    // The edited line read as it is saved.
    parsing::ParsedQuickAdd buildEditedReminder() const;
    // Return in the edit: takes the highlighted list name where it changes
    // the line, else saves.
    void editSave(const platform::Reminder& reminder);
    // Saves an open edit; nothing when its reminder is gone. The keyboard
    // stays where it is.
    void commitPendingEdit();
    // The user took the keyboard from the edit to the typed line (a click,
    // Tab): the edit ends, saved, as a click on another row ends it.
    void fieldTookKeyboard() { commitPendingEdit(); }
    // Writes a parsed edit; a failure is the store's last error, shown in the
    // footer. Once written, `written` hears the reminder's identifier; an
    // edit the store refused in whole or in part is told to `refused`.
    static platform::Task<> saveEditTask(store::ReminderStore& store, parsing::ParsedQuickAdd parsed,
                                         platform::Reminder reminder,
                                         std::function<void(const QStringList&)> written = {},
                                         std::function<void(store::ReminderStore::UpdateOutcome)> refused = {});

private:
    // Closes the edit of `reminder`, the list takes the keyboard where
    // `toList`, and a changed line is saved.
    void saveEdit(const platform::Reminder& reminder, bool toList = true);
    bool editing() const;

    Sources sources_;
    bool spaceCompletes_ = false;
};

}  // namespace tavlin::panel
