#include "panel/ListActions.h"

#include "panel/DragOrder.h"
#include "panel/FieldActions.h"
#include "panel/InlineEdit.h"
#include "panel/ListCompletion.h"
#include "panel/PanelList.h"
#include "panel/PanelTexts.h"
#include "panel/RowActions.h"
#include "panel/RowSelection.h"
#include "panel/TypedLine.h"
#include "store/ReminderStore.h"
#include "store/Settings.h"

#include <QPointer>

#include <QSet>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace tavlin::panel {

std::function<void(const QStringList&)> rowSelector(RowSelection& selection, const PanelList& list) {
    return [selection = QPointer(&selection), list = QPointer(&list)](const QStringList& identifiers) {
        if (!selection || !list) return;
        QStringList rowIDs;
        for (const RowItem& row : list->flatRows()) rowIDs << row.id();
        // The list keeps its cursor in view.
        if (const std::optional<ListSelection> shown = selectionOf(rowIDs, identifiers))
            selection->setSelection(*shown);
    };
}

ListActions::ListActions(Sources sources) : sources_(std::move(sources)) {
    Q_ASSERT(sources_.store && sources_.settings && sources_.line && sources_.selection && sources_.edit &&
             sources_.list && sources_.rowActions && sources_.field && sources_.showsCapture && sources_.focus &&
             sources_.selectReminders);
}

bool ListActions::editing() const { return sources_.edit->editingID().has_value(); }

// Clicks.

void ListActions::rowSelected(std::optional<int> index, Qt::KeyboardModifiers modifiers) {
    commitPendingEdit();
    RowSelection& selection = *sources_.selection;
    selection.setSelection(panel::select(selection.selection(), index, sources_.list->flatRowCount(), modifiers));
    sources_.focus(FocusTarget::list);
    spaceCompletes_ = true;
}

void ListActions::doneRowSelected() {
    commitPendingEdit();
    sources_.selection->clear();
}

// Keys.

void ListActions::handleKey(PanelListKey key) {
    // The list has the keyboard, not the edit's field: the edit is left,
    // and ends saved rather than keeping the list's keys from it.
    if (editing() && !sources_.edit->editFieldFocused()) commitPendingEdit();
    if (editing()) return;
    // The capture stands in the list's place: Return is its Add, and no key
    // reaches the hidden list.
    if (sources_.showsCapture()) {
        if (key == PanelListKey::return_) sources_.field->createCapturedReminders();
        return;
    }
    // Every key uses up the Space a move allows; the moves allow it again.
    const bool spaceCompletes = std::exchange(spaceCompletes_, false);
    switch (key) {
    case PanelListKey::up: return moveSelection(MoveDirection::up);
    case PanelListKey::down: return moveSelection(MoveDirection::down);
    case PanelListKey::extendUp: return extendSelection(-1);
    case PanelListKey::extendDown: return extendSelection(1);
    case PanelListKey::space:
        if (!spaceCompletes) return typeIntoField(u" "_s);
        sources_.rowActions->completeReminders(sources_.list->selectedReminders());
        // The keyboard lands on the next row, read to the user: the next
        // Space completes that one.
        spaceCompletes_ = true;
        return;
    case PanelListKey::return_: return returnKey();
    }
}

void ListActions::moveSelection(MoveDirection direction) {
    if (editing()) return;
    RowSelection& selection = *sources_.selection;
    const std::optional<SelectionMove> move =
        panel::moveSelection(selection.selection(), direction, sources_.list->flatRowCount());
    if (!move) return;
    selection.setSelection(move->selection);
    // Up from the first row goes back to the field.
    if (move->toField) sources_.focus(FocusTarget::field);
    else spaceCompletes_ = true;
}

void ListActions::typeIntoField(const QString& text) {
    if (editing() || sources_.showsCapture()) return;
    spaceCompletes_ = false;
    // A changed query takes the keyboard to the field and clears the
    // selection; the focus is asked for all the same should the text be
    // empty.
    sources_.field->appendToQuery(text);
    sources_.focus(FocusTarget::field);
}

void ListActions::extendSelection(int step) {
    if (editing()) return;
    RowSelection& selection = *sources_.selection;
    if (const std::optional<ListSelection> extended =
            panel::extendSelection(selection.selection(), step, sources_.list->flatRowCount()))
        selection.setSelection(*extended);
    spaceCompletes_ = true;
}

void ListActions::selectAll() {
    if (editing() || sources_.showsCapture()) return;
    RowSelection& selection = *sources_.selection;
    if (const std::optional<ListSelection> all = panel::selectAll(selection.selection(), sources_.list->flatRowCount()))
        selection.setSelection(*all);
    spaceCompletes_ = true;
}

void ListActions::returnKey() {
    const RowSelection& selection = *sources_.selection;
    switch (panel::returnKey(selection.selection(), sources_.list->flatRowCount())) {
    case ReturnAction::nothing: return;
    case ReturnAction::submit: return sources_.field->submit();
    case ReturnAction::edit: {
        const std::vector<RowItem> rows = sources_.list->flatRows();
        if (const platform::Reminder* reminder = rows[std::size_t(*selection.selectedIndex())].reminder())
            startEdit(*reminder);
        return;
    }
    }
}

void ListActions::deleteSelection() {
    if (editing() || sources_.showsCapture()) return;
    const std::vector<platform::Reminder> selected = sources_.list->selectedReminders();
    if (selected.empty()) return;
    // The keyboard lands on the row that takes the cursor's place (else the
    // one before it), so that a screen reader has a row to read.
    QSet<QString> going;
    for (const platform::Reminder& reminder : selected) going.insert(reminder.identifier);
    const std::vector<RowItem> rows = sources_.list->flatRows();
    const int cursor = std::min(int(rows.size()) - 1, sources_.selection->selectedIndex().value_or(0));
    std::optional<QString> next;
    const auto stays = [&](int index) {
        const platform::Reminder* reminder = rows[std::size_t(index)].reminder();
        return reminder && !going.contains(reminder->identifier);
    };
    for (int index = cursor; index < int(rows.size()) && !next; ++index)
        if (stays(index)) next = rows[std::size_t(index)].id();
    for (int index = cursor; index >= 0 && !next; --index)
        if (stays(index)) next = rows[std::size_t(index)].id();
    sources_.rowActions->deleteReminders(selected);
    // With no row left (the only match of a search), the field takes it.
    if (next) sources_.selectReminders({*next});
    else sources_.focus(FocusTarget::field);
}

// Drag order.

void ListActions::moveReminders(store::PanelSection section, const std::set<int>& source, int destination) {
    if (editing()) return;
    const std::vector<SectionRows>& sections = sources_.list->sectionedRows();
    const auto shown = std::find_if(sections.begin(), sections.end(),
                                    [&](const SectionRows& rows) { return rows.section == section; });
    if (shown == sections.end()) return;
    QStringList identifiers;
    for (const platform::Reminder& reminder : shown->reminders) identifiers.append(reminder.identifier);
    // Reminders that may come back keep their places: those pending deletion
    // (an undo brings them back) and those done today (unticking them).
    const store::ReminderStore& store = *sources_.store;
    QSet<QString> known;
    const auto noteAll = [&](const auto& reminders) {
        for (const platform::Reminder& reminder : reminders) known.insert(reminder.identifier);
    };
    noteAll(store.reminders());
    noteAll(store.pendingDeletions());
    noteAll(store.completedToday());
    store::Settings& settings = *sources_.settings;
    const std::optional<store::ManualOrder::Ranks> ranks =
        ranksAfterMove(identifiers, source, destination, settings.manualOrderRanks(), std::move(known));
    if (!ranks) return;
    settings.setManualOrderRanks(*ranks);
    if (source.empty() || *source.begin() >= identifiers.size()) return;
    const QString moved = identifiers[*source.begin()];
    const std::vector<RowItem> rows = sources_.list->flatRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id() == moved) return sources_.selection->setSelection(ListSelection::only(int(i)));
}

// The inline edit.

void ListActions::startEdit(const platform::Reminder& reminder) {
    // One edit at a time, and one left for another is saved, not dropped.
    const std::optional<QString>& open = sources_.edit->editingID();
    if (open && *open != reminder.identifier) commitPendingEdit();
    sources_.edit->start(reminder, sources_.store->lists());
}

parsing::ParsedQuickAdd ListActions::buildEditedReminder() const {
    return sources_.edit->reading(sources_.line->readingContext());
}

void ListActions::editSave(const platform::Reminder& reminder) {
    const InlineEdit& edit = *sources_.edit;
    switch (
        ListCompletion::returnTakes(edit.editingText(), edit.editListSuggestions(), edit.editListSuggestionIndex())) {
    case ListCompletion::ReturnTakes::offer: return sources_.edit->pickEditListSuggestion();
    case ListCompletion::ReturnTakes::nothing: return;
    case ListCompletion::ReturnTakes::line: return saveEdit(reminder);
    }
}

void ListActions::saveEdit(const platform::Reminder& reminder, bool toList) {
    InlineEdit& edit = *sources_.edit;
    const QString original = edit.editingOriginalText(), typed = edit.editingText();
    const std::optional<QString> dateText = edit.editingPreviousDateText();
    // The edit closes whatever comes of it.
    const std::optional<parsing::ParsedQuickAdd> saved = edit.finish(sources_.line->readingContext());
    if (toList) sources_.focus(FocusTarget::list);
    if (!saved) return;
    // Refused, the edit is said to have failed, and opens again as the user
    // left it unless they have opened another: nothing typed is lost.
    auto refused = [edit = QPointer(&edit), store = QPointer(sources_.store), announce = sources_.announce,
                    id = reminder.identifier, title = displayTitle(reminder.title), original, typed,
                    dateText](store::ReminderStore::UpdateOutcome outcome) {
        const bool failed = outcome == store::ReminderStore::UpdateOutcome::failed;
        if (failed && edit && !edit->editingID()) {
            edit->open(id, original, dateText);
            edit->setEditingText(typed);
        }
        if (announce)
            announce(refusalAnnouncement(RefusedAction::save, 1, title, store ? store->lastError() : std::nullopt));
    };
    // Where the edit took it, the reminder stays selected and in view.
    platform::detach(saveEditTask(*sources_.store, *saved, reminder, sources_.selectReminders, std::move(refused)));
}

void ListActions::commitPendingEdit() {
    const std::optional<QString> open = sources_.edit->editingID();
    if (!open) return;
    for (const platform::Reminder& reminder : sources_.store->reminders())
        if (reminder.identifier == *open) return saveEdit(reminder, false);
}

platform::Task<> ListActions::saveEditTask(store::ReminderStore& store, parsing::ParsedQuickAdd parsed,
                                           platform::Reminder reminder, std::function<void(const QStringList&)> written,
                                           std::function<void(store::ReminderStore::UpdateOutcome)> refused) {
    using Outcome = store::ReminderStore::UpdateOutcome;
    const QString identifier = reminder.identifier;
    const Outcome outcome = co_await store.update(std::move(parsed), std::move(reminder));
    if (outcome != Outcome::failed && written) written({identifier});
    if ((outcome == Outcome::failed || outcome == Outcome::listMoveRefused) && refused) refused(outcome);
}

}  // namespace tavlin::panel
