#pragma once

#include "platform/eventstore/ICalendarComponent.h"
#include "platform/eventstore/Reminder.h"

#include <optional>

// The mapping between a reminder and the VTODO of an iCalendar object, over
// libical's value parsers. Writing edits the component in place and touches
// only the fields that differ, so whatever else the file holds stays.

namespace tavlin::platform::ICalendarReminder {

// What a done occurrence of a recurring reminder remembers: the reminder
// that continues the series, and the rules it had.
struct Continuation {
    QString successorIdentifier;
    std::vector<RecurrenceRule> recurrenceRules;
    // The successor's saved state as it was written (EventStore::itemTag);
    // empty in links written before it was kept.
    QByteArray successorTag;

    friend bool operator==(const Continuation&, const Continuation&) = default;
};

// The item's to-do: its first VTODO that is not an override of one
// occurrence (no RECURRENCE-ID).
const ICalendarComponent* todo(const ICalendarComponent& calendar);
ICalendarComponent* todo(ICalendarComponent& calendar);

// The reminder a VTODO holds, without its list; nothing without a UID.
// Safe on several threads at once once prepareForThreads() has run.
std::optional<Reminder> read(const ICalendarComponent& todo);
// Sets up, on this thread, what reading shares between threads.
void prepareForThreads();

// Writes the fields of `reminder` that differ from what the calendar's
// VTODO holds, and stamps LAST-MODIFIED and DTSTAMP with `now` when any did.
// Returns whether anything changed.
bool apply(const Reminder& reminder, ICalendarComponent& calendar, Date now);

// The link a calendar's VTODO keeps to the reminder continuing its series.
std::optional<Continuation> continuation(const ICalendarComponent& calendar);
// Returns whether the link changed. Set before the reminder's own fields are
// applied: the rules it had move into the link and back out of it.
bool setContinuation(ICalendarComponent& calendar, const std::optional<Continuation>& link);

// A calendar that holds only this reminder.
ICalendarComponent newCalendar(const Reminder& reminder, Date now);

// The open reminder that continues a recurring series after `reminder` was
// done: due at the next occurrence of its first rule (whose count goes down
// by one), with its absolute alarms moved as far as the due date. Nothing
// when the reminder has no rule or no due date, or the series has ended.
// Identifier, creation and completion are left empty. An occurrence further
// than RecurrenceReach::horizonYears past the due date is none: the series
// is out of reach. A rule that cannot be followed (a part that has no
// meaning at its frequency) gives none either, and says so.
// The dates a series' file adds to its rule (RDATE) and leaves out of it
// (EXDATE), each a day or a time in the form written; and, on a reminder
// due at an added date, where its rule's own days go on (the due date is
// no day of the rule to count from).
struct SeriesDates {
    std::vector<DateComponents> added;
    std::vector<DateComponents> excluded;
    std::optional<DateComponents> ruleResumes;
};
SeriesDates seriesDates(const ICalendarComponent& todo);

// With `dates`, the next occurrence is the earliest of the rule's that is
// not excluded (each excluded one still counts towards the rule's count)
// and of the added dates after the due date. `ruleResumes`: where an added
// date comes first, the rule's own next occurrence, which the successor
// keeps, with the rule's count there.
struct NextOccurrence {
    std::optional<Reminder> successor;
    bool outOfReach = false;
    bool cannotBeFollowed = false;
    std::optional<DateComponents> ruleResumes;
};
NextOccurrence nextOccurrence(const Reminder& reminder, const SeriesDates& dates = {});
// Gives the new calendar of a series' successor the added and excluded
// dates of the series' calendar, line for line (with the zones they name),
// and where its rule resumes.
void copySeriesDates(const ICalendarComponent& series, ICalendarComponent& successor,
                     const std::optional<DateComponents>& ruleResumes);
// A rule as an RRULE value.
QByteArray ruleValue(const RecurrenceRule& rule);
// The RRULE values of the VTODO that are no rule read() can give.
std::vector<QByteArray> unreadableRules(const ICalendarComponent& todo);

// Marks the VTODO's alarms at these indices (in the order read() gives
// them) acknowledged at `at` (RFC 9074's ACKNOWLEDGED) and, with
// `snoozeUntil`, adds a snooze alarm then, related to the first of them;
// LAST-MODIFIED and DTSTAMP say `at`.
// False, changing nothing, when an index names no alarm.
bool acknowledge(ICalendarComponent& calendar, const std::vector<std::size_t>& alarmIndices, Date at,
                 std::optional<Date> snoozeUntil);

}  // namespace tavlin::platform::ICalendarReminder
