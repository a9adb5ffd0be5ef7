#pragma once

#include "panel/LineCommit.h"
#include "panel/PanelTypes.h"

#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace tavlin::panel {

class Capture;
class InlineEdit;
class PanelList;
class PlacePreviews;
class RowSelection;
class TypedLine;

// What the field's keys do, and what is added from it: the typed line
// committed as one reminder or several, the "#list" picker's keys, and the
// captured candidates added. Every add is a detached task holding copies of
// what it needs, so it finishes after the panel has closed. Main thread only.
class FieldActions {
public:
    struct Sources {
        TypedLine* line = nullptr;
        RowSelection* selection = nullptr;
        const InlineEdit* edit = nullptr;
        Capture* capture = nullptr;
        const PlacePreviews* places = nullptr;
        const PanelList* list = nullptr;
        std::shared_ptr<CommitStore> commitStore;
        std::function<QStringList()> listTitles;
        std::function<bool()> showsCapture;  // the captured text is shown and not yet finished
        std::function<void(FocusTarget)> focus;
        // Selects the shown rows of some reminders (see ListActions).
        std::function<void(const QStringList&)> selectReminders;
        // Says a result to a screen reader.
        std::function<void(const QString&)> announce;
        // Why the store refused its last write; nothing when it gave no
        // reason (or is gone).
        std::function<std::optional<store::ReminderStore::Error>()> refusalReason;
    };

    explicit FieldActions(Sources sources);

    // Return in the field: takes the highlighted list name where it changes
    // the line (and goes on where it was the only name offered), else
    // commits the line when it matches no reminder. A Return that adds
    // nothing ends the line all the same, and says what it did instead.
    void handleFieldSubmit();
    // Down moves in the list picker, else selects the first row and the
    // list takes the keyboard.
    void handleFieldArrowDown();
    // Up in the list picker; false when it takes no key.
    bool handleFieldArrowUp();
    // The list names offered for the line's trailing "#" word: none while a
    // row is edited (the edit offers its own) or a capture shows.
    QStringList refreshListSuggestions() const;
    // The highlighted list name goes into the line, if one is highlighted.
    void pickListSuggestion();
    // The line's trailing "#" word becomes the list's tag, and the field
    // keeps the keyboard.
    void applyListSuggestion(const QString& listName);

    // The typed line becomes one reminder or several, and the field empties.
    void submit();
    // The field empties, nothing is selected, and the field has the keyboard.
    void clearField();
    // Text typed elsewhere (on the list) goes on at the end of the line.
    void appendToQuery(const QString& text);

    // Adding one captured candidate, or all, ends the capture once no
    // candidate is left; one without a title is only dropped.
    void addCaptureCandidate(const QUuid& id);
    void createCapturedReminders();
    // The capture is finished: the field has the keyboard again.
    void endCapture();

private:
    enum class ReturnDid { showedMatches, pickedList, nothing };
    void endLineUnadded(ReturnDid did);
    // A line of several tasks becomes one reminder each.
    void commitParts();
    // The commit store for the adds of `texts`, in order. Once all are
    // done, those it refused go back into the field, ahead of anything typed
    // since, and are said. With `reported`, each reminder added is said, and
    // selected and in view as it comes while no new line is typed.
    std::shared_ptr<CommitStore> committingStore(QStringList texts, bool reported) const;
    bool listPickerOpen() const;

    Sources sources_;
};

}  // namespace tavlin::panel
