#include "panel/PanelTexts.h"

using namespace Qt::StringLiterals;

namespace tavlin::panel {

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

QString undoneAnnouncement(qsizetype count, const QString& title, UndoItem::Kind kind) {
    if (kind == UndoItem::Kind::deleted) return u"Restored "_s + named(count, title) + u'.';
    return named(count, title) + (count == 1 ? u" is open again."_s : u" are open again."_s);
}

QString editFailureMessage(const store::ReminderStore::Error& error) {
    if (const auto* refused = std::get_if<store::ReminderStore::ListMoveRefused>(&error)) return refused->description();
    const platform::StoreError& failure = std::get<platform::StoreError>(error);
    // A file that could not be written or removed: the cause first, short
    // enough for the footer's line; the path is in the detail.
    if (!failure.cause.isEmpty() &&
        (failure.code == platform::StoreError::writeFailed || failure.code == platform::StoreError::removeFailed)) {
        QString cause = failure.cause;
        if (cause.size() > 1 && cause[0].isUpper() && cause[1].isLower()) cause[0] = cause[0].toLower();
        return (failure.code == platform::StoreError::writeFailed ? u"Couldn’t save: "_s : u"Couldn’t delete: "_s) +
               cause;
    }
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
