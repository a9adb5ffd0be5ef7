#pragma once

#include "panel/PanelTypes.h"
#include "store/ReminderStore.h"

#include <QString>
#include <QStringList>

#include <optional>

// The panel's own sentences.
namespace tavlin::panel {

// A reminder's title as the panel says it: "Reminder" for one without.
QString displayTitle(const QString& title);

// The undo bar's text: "Completed “Buy milk”" for one reminder, "Deleted 3
// reminders" for any other count, none included.
QString undoMessage(qsizetype count, const QString& title, UndoItem::Kind kind);
// What a screen reader says of it, as it comes: "Completed Buy milk. Undo
// available." (no quotes: a voice would not say them).
QString undoAnnouncement(qsizetype count, const QString& title, UndoItem::Kind kind);
// What it says once the undo has brought it back: "Buy milk is open again.",
// "Restored 3 reminders."
QString undoneAnnouncement(qsizetype count, const QString& title, UndoItem::Kind kind);
// What it says as a reminder's row opens for editing.
QString editingAnnouncement(const QString& title);
// What it says of a reminder the typed line added: "Added Buy milk."
QString addedAnnouncement(const QString& title);
// What it says of a Return that found reminders matching the line and so
// added nothing: "1 reminder matches buy milk. Not added: Ctrl+Return adds
// it."
QString matchesShownAnnouncement(qsizetype matches, const QString& title);
// What it says of a Return that only chose among the offered list names:
// "Not added yet: buy stamps. Return adds it."
QString lineKeptAnnouncement(const QString& title);

// What the user asked of the reminders that the store refused.
enum class RefusedAction { add, complete, reopen, delete_, save, reschedule };
// What a screen reader says of it, with the store's reason when there is
// one: "Couldn’t add buy stamps: read-only file system." A refused move to
// another list (the rest of the edit saved) says so: "Couldn’t move call
// the bank to Work: read-only file system. The rest of the edit was saved."
QString refusalAnnouncement(RefusedAction action, qsizetype count, const QString& title,
                            const std::optional<store::ReminderStore::Error>& reason);
// What it says of typed lines the store refused to add, each by its own
// title, as the user typed them: "Couldn’t add alpha one and beta two:
// read-only file system." A count alone would not tell which lines came
// back, nor agree with a refusal of one of them said before.
QString refusedLinesAnnouncement(const QStringList& titles, const std::optional<store::ReminderStore::Error>& reason);

// The short text of a failure of the store, for one line of the footer.
QString editFailureMessage(const store::ReminderStore::Error& error);
// Its long text, for the footer's tooltip.
QString editFailureDetail(const store::ReminderStore::Error& error);

// The footer's line about the reminders done today: "✓ 1 done today" and
// "· nice start"; nothing before the first.
struct DoneTodayMessage {
    QString count;
    QString encouragement;

    friend bool operator==(const DoneTodayMessage&, const DoneTodayMessage&) = default;
};
std::optional<DoneTodayMessage> doneTodayMessage(int count);

}  // namespace tavlin::panel
