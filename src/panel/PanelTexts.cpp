#include "panel/PanelTexts.h"

using namespace Qt::StringLiterals;

namespace tavlin::panel {

QString displayTitle(const QString& title) { return title.isEmpty() ? u"Reminder"_s : title; }

QString undoMessage(qsizetype count, const QString& title, UndoItem::Kind kind) {
    const QString verb = kind == UndoItem::Kind::completed ? u"Completed"_s : u"Deleted"_s;
    if (count == 1) return verb + u" “"_s + title + u"”"_s;
    return verb + u' ' + QString::number(count) + u" reminders"_s;
}

namespace {

QString named(qsizetype count, const QString& title) {
    return count == 1 ? title : QString::number(count) + u" reminders"_s;
}

}  // namespace

QString undoAnnouncement(qsizetype count, const QString& title, UndoItem::Kind kind) {
    const QString verb = kind == UndoItem::Kind::completed ? u"Completed"_s : u"Deleted"_s;
    return verb + u' ' + named(count, title) + u". Undo available."_s;
}

QString editingAnnouncement(const QString& title) {
    return u"Editing "_s + title + u". Return saves, Escape cancels."_s;
}

QString addedAnnouncement(const QString& title) { return u"Added "_s + title + u'.'; }

QString matchesShownAnnouncement(qsizetype matches, const QString& title) {
    const QString shown = matches == 1 ? u"1 reminder matches "_s : QString::number(matches) + u" reminders match "_s;
    return shown + title + u". Not added: Ctrl+Return adds it."_s;
}

QString lineKeptAnnouncement(const QString& title) { return u"Not added yet: "_s + title + u". Return adds it."_s; }

QString undoneAnnouncement(qsizetype count, const QString& title, UndoItem::Kind kind) {
    if (kind == UndoItem::Kind::deleted) return u"Restored "_s + named(count, title) + u'.';
    return named(count, title) + (count == 1 ? u" is open again."_s : u" are open again."_s);
}

namespace {

// A sentence's first letter made small to follow a colon, unless the word
// is all capitals (an abbreviation).
QString continuing(QString text) {
    if (text.size() > 1 && text[0].isUpper() && text[1].isLower()) text[0] = text[0].toLower();
    return text;
}

// Why the store refused, short: the cause of a file that could not be
// written or removed (its path left out), else the store's description.
QString shortReason(const platform::StoreError& failure) {
    QString reason = continuing(failure.cause.isEmpty() ? failure.description : failure.cause);
    while (reason.endsWith(u'.')) reason.chop(1);
    return reason;
}

bool isFileFailure(const platform::StoreError& failure) {
    return !failure.cause.isEmpty() &&
           (failure.code == platform::StoreError::writeFailed || failure.code == platform::StoreError::removeFailed);
}

}  // namespace

QString refusalAnnouncement(RefusedAction action, qsizetype count, const QString& title,
                            const std::optional<store::ReminderStore::Error>& reason) {
    const QString subject = named(count, title);
    if (reason)
        if (const auto* moveRefused = std::get_if<store::ReminderStore::ListMoveRefused>(&*reason))
            return u"Couldn’t move "_s + subject + u" to "_s + moveRefused->listName + u": "_s +
                   shortReason(moveRefused->underlying) + u". The rest of the edit was saved."_s;
    QString verb;
    switch (action) {
    case RefusedAction::add: verb = u"add"_s; break;
    case RefusedAction::complete: verb = u"complete"_s; break;
    case RefusedAction::reopen: verb = u"reopen"_s; break;
    case RefusedAction::delete_: verb = u"delete"_s; break;
    case RefusedAction::save: verb = u"save"_s; break;
    case RefusedAction::reschedule: verb = u"reschedule"_s; break;
    }
    QString sentence = u"Couldn’t "_s + verb + u' ' + subject;
    if (reason)
        if (const auto* failure = std::get_if<platform::StoreError>(&*reason))
            if (const QString why = shortReason(*failure); !why.isEmpty()) sentence += u": "_s + why;
    return sentence + u'.';
}

QString refusedLinesAnnouncement(const QStringList& titles, const std::optional<store::ReminderStore::Error>& reason) {
    QStringList named;
    for (const QString& title : titles) named << displayTitle(title);
    QString all = named.isEmpty() ? QString() : named.takeLast();
    if (!named.isEmpty()) all = named.join(u", "_s) + u" and "_s + all;
    return refusalAnnouncement(RefusedAction::add, 1, all, reason);
}

QString editFailureMessage(const store::ReminderStore::Error& error) {
    if (const auto* refused = std::get_if<store::ReminderStore::ListMoveRefused>(&error)) return refused->description();
    const platform::StoreError& failure = std::get<platform::StoreError>(error);
    // A file that could not be written or removed: the cause first, short
    // enough for the footer's line; the path is in the detail.
    if (isFileFailure(failure))
        return (failure.code == platform::StoreError::writeFailed ? u"Couldn’t save: "_s : u"Couldn’t delete: "_s) +
               continuing(failure.cause);
    return u"Couldn’t talk to the reminders store — "_s + failure.description;
}

QString editFailureDetail(const store::ReminderStore::Error& error) {
    if (const auto* refused = std::get_if<store::ReminderStore::ListMoveRefused>(&error)) {
        QStringList lines{refused->description()};
        if (const QString reason = refused->failureReason(); !reason.isEmpty()) lines << reason;
        return lines.join(u'\n');
    }
    const platform::StoreError& failure = std::get<platform::StoreError>(error);
    return failure.description + u'\n' + failure.domain + u' ' + QString::number(failure.code);
}

std::optional<DoneTodayMessage> doneTodayMessage(int count) {
    if (count < 1) return std::nullopt;
    const QString encouragement = count == 1 ? u"nice start"_s : count <= 5 ? u"great job!"_s : u"quite a day!"_s;
    return DoneTodayMessage{u"✓ "_s + QString::number(count) + u" done today"_s, u"· "_s + encouragement};
}

}  // namespace tavlin::panel
