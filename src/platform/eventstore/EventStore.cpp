#include "platform/eventstore/EventStore.h"

#include "platform/core/Log.h"
#include "platform/eventstore/AlarmTrigger.h"
#include "platform/eventstore/RecurrenceReach.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tavlin::platform {

namespace {

QString newIdentifier() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// Files keep whole seconds; so do the dates stamped here.
Date nowInWholeSeconds() { return Date::fromSecondsSince1970(std::floor(Date::now().secondsSince1970())); }

// The dates the store owns: the creation date stays what was saved first,
// and the completion date follows the completed flag.
Reminder stamped(Reminder reminder, const std::optional<Reminder>& saved, Date now) {
    reminder.creationDate = saved ? saved->creationDate : reminder.creationDate.value_or(now);
    if (!reminder.completed) reminder.completionDate.reset();
    else if (!reminder.completionDate) reminder.completionDate = now;
    return reminder;
}

// iCalendar text may hold no control character but the tab, and line
// breaks only as its escaped newline; others (a NUL from a paste or a
// tool) are dropped here, where every store's writes pass, and each line
// break becomes one newline.
QString withoutControlCharacters(QString text) {
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    text.removeIf([](QChar c) {
        const char16_t unit = c.unicode();
        return (unit < 0x20 && unit != u'\t' && unit != u'\n') || unit == 0x7F;
    });
    return text;
}

Reminder withTextCleaned(Reminder reminder) {
    reminder.title = withoutControlCharacters(std::move(reminder.title));
    reminder.notes = withoutControlCharacters(std::move(reminder.notes));
    for (Alarm& alarm : reminder.alarms.edit())
        if (alarm.structuredLocation)
            alarm.structuredLocation->title = withoutControlCharacters(std::move(alarm.structuredLocation->title));
    return reminder;
}

// For a link written before links kept the successor's tag: the successor
// as completing `series` would make it again. When the one in the store
// still equals it, nobody has touched it since.
bool isUntouched(Reminder successor, const Reminder& series) {
    auto fresh = ICalendarReminder::nextOccurrence(series).successor;
    if (!fresh) return false;
    fresh->listIdentifier = successor.listIdentifier;
    successor.identifier.clear();
    successor.creationDate.reset();
    return successor == *fresh;
}

void sayRepeatsNoMore(const QString& identifier, const QString& why) {
    qCWarning(lcStore).noquote() << u"The reminder %1 repeats no more: %2"_s.arg(identifier, why);
}

QString cannotBeFollowed(const QByteArray& rule) {
    return u"its rule “%1” cannot be followed"_s.arg(QString::fromUtf8(rule));
}

StoreError reminderGone() {
    return {.code = StoreError::reminderNotFound,
            .description = u"This reminder no longer exists — it was deleted elsewhere."_s};
}

}  // namespace

std::vector<const Reminder*> EventStore::incompleteRemindersWithAlarms() {
    std::vector<const Reminder*> reminders = incompleteReminders();
    std::erase_if(reminders, [](const Reminder* reminder) { return reminder->alarms.empty(); });
    return reminders;
}

std::optional<QSet<QString>> EventStore::changedSince(std::uint64_t revision, qsizetype mostNamed) const {
    if (!knownFrom_ || revision < *knownFrom_) return std::nullopt;
    QSet<QString> changed;
    // Each change is one revision: at most that many identifiers.
    changed.reserve(qsizetype(std::min<std::uint64_t>(revision_ - std::min(revision, revision_), mostNamed)));
    for (auto it = changes_.rbegin(); it != changes_.rend() && it->first > revision; ++it) {
        changed.insert(it->second);
        if (changed.size() > mostNamed) return std::nullopt;
    }
    return changed;
}

void EventStore::noteChanged(const QString& identifier) {
    // Enough for any burst a sync makes between two refreshes; longer ago,
    // a refresh fetches everything.
    constexpr std::size_t kKeptChanges = 4096;
    if (!knownFrom_) knownFrom_ = revision_;
    changes_.emplace_back(++revision_, identifier);
    if (changes_.size() > kKeptChanges) {
        knownFrom_ = changes_.front().first;
        changes_.pop_front();
    }
}

void EventStore::noteEverythingChanged() {
    changes_.clear();
    knownFrom_ = ++revision_;
}

Reminder EventStore::newReminder() {
    Reminder reminder{.identifier = newIdentifier()};
    unsaved_.insert(reminder.identifier);
    return reminder;
}

std::optional<StoreError> EventStore::save(Reminder& reminder) {
    const std::optional<Reminder> saved = this->reminder(reminder.identifier);
    if (!saved && !unsaved_.contains(reminder.identifier)) return reminderGone();
    // A move also removes the file from the list it leaves.
    if (saved && saved->listIdentifier != reminder.listIdentifier)
        if (auto error = writeRefusal(saved->listIdentifier, false)) return error;
    if (auto error = writeRefusal(reminder.listIdentifier, false)) return error;
    if (auto error = checkList(reminder.listIdentifier)) return error;
    Reminder value = stamped(withTextCleaned(reminder), saved, nowInWholeSeconds());
    const bool completes = value.completed && !(saved && saved->completed);
    const bool reopens = !value.completed && saved && saved->completed;
    std::optional<StoreError> error;
    if (completes && !value.recurrenceRules.empty()) {
        error = completeOccurrence(value);
    } else if (reopens) {
        error = reopen(value);
    } else {
        // Done as a reminder that does not repeat, whose file says otherwise.
        if (completes)
            for (const QByteArray& rule : unreadableRules(value.identifier))
                sayRepeatsNoMore(value.identifier, cannotBeFollowed(rule));
        error = writeItem(value, continuation(value.identifier));
    }
    if (error) return error;
    unsaved_.erase(value.identifier);
    reminder = this->reminder(value.identifier).value_or(value);
    return std::nullopt;
}

std::optional<StoreError> EventStore::remove(const Reminder& reminder) {
    const std::optional<Reminder> saved = this->reminder(reminder.identifier);
    if (!saved) return reminderGone();
    if (auto error = writeRefusal(saved->listIdentifier, true)) return error;
    return removeItem(reminder.identifier);
}

void EventStore::rollback(Reminder& reminder) {
    if (auto saved = this->reminder(reminder.identifier)) reminder = std::move(*saved);
}

std::optional<StoreError> EventStore::checkList(const QString& listIdentifier) const {
    if (listIdentifier.isEmpty())
        return StoreError{.code = StoreError::noList,
                          .description = u"The reminder has no list — choose a list and save it again."_s};
    const auto all = lists();
    if (std::none_of(all.begin(), all.end(),
                     [&](const ReminderList& list) { return list.identifier == listIdentifier; }))
        return StoreError{.code = StoreError::listNotFound,
                          .description = u"The reminder’s list no longer exists — choose another list."_s};
    return std::nullopt;
}

// The successor of an occurrence is named after it and its due date, so
// that a completion cut short after the successor was written (a crash)
// finds it when done again, and the series goes on once.
QString successorIdentifier(const Reminder& occurrence, const DateComponents& due) {
    const auto part = [](const ComponentValue& value) { return value ? QByteArray::number(*value) : QByteArray("-"); };
    QByteArray name = occurrence.identifier.toUtf8();
    for (const ComponentValue& value : {due.year, due.month, due.day, due.hour, due.minute, due.second})
        name += '|' + part(value);
    if (due.timeZone) name += '|' + due.timeZone->identifier().toUtf8();
    static const QUuid space = QUuid::fromString(u"6b1f2a54-8d0e-4c3e-9a57-3f7c1e2d9b40"_s);
    return QUuid::createUuidV5(space, name).toString(QUuid::WithoutBraces).toUpper();
}

// The next occurrence's alarms that are already past (completed late) are
// no news: the user has just answered the series.
void acknowledgePassed(Reminder& successor, Date now) {
    const Calendar calendar = Calendar::current();
    for (Alarm& alarm : successor.alarms.edit()) {
        const std::optional<Date> trigger = alarmTriggerDate(successor, alarm, calendar);
        if (trigger && *trigger <= now && !isAcknowledged(alarm, *trigger)) alarm.acknowledged = now;
    }
}

// The successor is written first: if the second write fails, the done
// occurrence is still open and the series is whole.
std::optional<StoreError> EventStore::completeOccurrence(Reminder& occurrence) {
    ICalendarReminder::NextOccurrence next =
        ICalendarReminder::nextOccurrence(occurrence, seriesDates(occurrence.identifier));
    // Done as a reminder that does not repeat.
    if (next.outOfReach)
        sayRepeatsNoMore(occurrence.identifier, u"its rule gives no occurrence within %1 years of its due date"_s.arg(
                                                    RecurrenceReach::horizonYears));
    if (next.cannotBeFollowed)
        sayRepeatsNoMore(occurrence.identifier,
                         cannotBeFollowed(ICalendarReminder::ruleValue(occurrence.recurrenceRules.front())));
    std::optional<Reminder>& successor = next.successor;
    if (!successor) return writeItem(occurrence, std::nullopt);
    successor->identifier = successorIdentifier(occurrence, *successor->dueDateComponents);
    successor->creationDate = occurrence.completionDate;
    // Written by this completion before it was cut short: it stands as it
    // is now, the user may have seen or changed it since.
    const bool written = reminder(successor->identifier).has_value();
    if (!written) {
        acknowledgePassed(*successor, occurrence.completionDate.value_or(nowInWholeSeconds()));
        if (auto error = writeSuccessor(*successor, occurrence.identifier, next.ruleResumes)) return error;
    }
    // One found is judged at an undo by what it holds, as the user may have
    // changed it before this completion: its state now is no proof that
    // nobody did.
    const QByteArray tag = written ? QByteArray() : itemTag(successor->identifier).value_or(QByteArray());
    const Continuation link{successor->identifier, std::exchange(occurrence.recurrenceRules, {}), tag};
    if (auto error = writeItem(occurrence, link)) {
        if (!written) (void)removeItem(successor->identifier);
        return error;
    }
    return std::nullopt;
}

std::optional<StoreError> EventStore::reopen(const Reminder& occurrence) {
    const auto link = continuation(occurrence.identifier);
    if (!link) return writeItem(occurrence, std::nullopt);
    Reminder series = occurrence;
    if (series.recurrenceRules.empty()) series.recurrenceRules = link->recurrenceRules;
    // Judged by the successor's own saved state: another program may well
    // have rewritten the occurrence since it was done.
    const auto successor = reminder(link->successorIdentifier);
    const bool untouched =
        successor && (link->successorTag.isEmpty() ? isUntouched(*successor, series)
                                                   : itemTag(successor->identifier) == link->successorTag);
    if (!untouched) return writeItem(occurrence, std::nullopt);
    if (auto error = writeItem(series, std::nullopt)) return error;
    return removeItem(successor->identifier);
}

std::optional<StoreError> EventStore::acknowledgeAlarms(const QString& identifier, Date at, const Calendar& calendar,
                                                        std::optional<Date> snoozeUntil) {
    const std::optional<Reminder> saved = reminder(identifier);
    if (!saved) return StoreError{.code = StoreError::reminderNotFound, .description = u"The reminder is gone."_s};
    // The last alarm to have gone off comes first: a snooze stands for it.
    std::vector<std::pair<Date, std::size_t>> fired;
    for (std::size_t i = 0; i < saved->alarms.size(); ++i) {
        const std::optional<Date> trigger = alarmTriggerDate(*saved, saved->alarms[i], calendar);
        if (trigger && *trigger <= at) fired.emplace_back(*trigger, i);
    }
    std::sort(fired.begin(), fired.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::size_t> indices;
    for (const auto& [trigger, index] : fired)
        if (!isAcknowledged(saved->alarms[index], trigger) || (snoozeUntil && indices.empty()))
            indices.push_back(index);
    if (indices.empty() && !snoozeUntil) return std::nullopt;
    if (auto error = writeRefusal(saved->listIdentifier, false)) return error;
    return writeAcknowledgement(*saved, indices, at, snoozeUntil);
}

}  // namespace tavlin::platform
