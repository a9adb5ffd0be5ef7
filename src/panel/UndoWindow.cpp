#include "panel/UndoWindow.h"

#include "panel/PanelTexts.h"
#include "store/ObservationTracking.h"
#include "store/ReminderStore.h"

#include <QPointer>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace tavlin::panel {

namespace {

constexpr auto undoLength = 5s;

platform::Task<> dismissLater(QPointer<UndoWindow> window, platform::Clock& clock) {
    const bool slept = co_await platform::sleep(undoLength, clock);
    if (!slept || !window) co_return;
    window->timeUp();
}

}  // namespace

UndoWindow::UndoWindow(store::ReminderStore& store, platform::Clock& clock, QObject* parent)
    : QObject(parent), store_(store), clock_(clock) {}

UndoWindow::~UndoWindow() { undoDismissTask_.cancel(); }

const std::optional<UndoItem>& UndoWindow::undoItem() const {
    return store::observed(this, undoItem_, &UndoWindow::undoItemChanged);
}

void UndoWindow::setUndoItem(std::optional<UndoItem> item) {
    store::publish(this, undoItem_, std::move(item), &UndoWindow::undoItemChanged);
}

void UndoWindow::present(const std::vector<platform::Reminder>& reminders, UndoItem::Kind kind) {
    if (reminders.empty()) return;
    // The deletion that the bar offered back is carried out once a
    // completion takes its place.
    if (undoItem_ && undoItem_->kind == UndoItem::Kind::deleted && kind == UndoItem::Kind::completed)
        carryOutDeletion();
    undoBarTimedOut_ = false;
    setUndoItem(UndoItem{.reminders = reminders, .title = displayTitle(reminders.front().title), .kind = kind});
    undoDismissTask_.cancel();
    undoDismissTask_ = held_ ? platform::Task<>() : dismissLater(this, clock_);
    emit announced(undoAnnouncement(qsizetype(reminders.size()), undoItem_->title, kind));
}

void UndoWindow::setHeld(bool held) {
    if (held == held_) return;
    held_ = held;
    undoDismissTask_.cancel();
    undoDismissTask_ = {};
    if (!held && undoItem_) undoDismissTask_ = dismissLater(this, clock_);
}

void UndoWindow::carryOutDeletion() {
    const std::vector<platform::Reminder> pending = store_.pendingDeletions();
    if (pending.empty()) return;
    store_.flushPendingDeletions();
    // A reminder the store could not remove is back among the open ones.
    std::vector<platform::Reminder> kept;
    for (const platform::Reminder& reminder : pending)
        if (platform::withIdentifier(store_.reminders(), reminder.identifier)) kept.push_back(reminder);
    if (!kept.empty())
        emit announced(refusalAnnouncement(RefusedAction::delete_, qsizetype(kept.size()),
                                           displayTitle(kept.front().title), store_.lastError()));
}

void UndoWindow::timeUp() {
    undoDismissTask_ = {};
    if (undoItem_ && undoItem_->kind == UndoItem::Kind::deleted) carryOutDeletion();
    undoBarTimedOut_ = true;
    setUndoItem(std::nullopt);
}

void UndoWindow::undo() {
    // First, so that the bar's time cannot carry the deletion out after all.
    undoDismissTask_.cancel();
    undoDismissTask_ = {};
    const std::optional<UndoItem> item = undoItem_;
    std::vector<platform::Reminder> refused;
    if (item) {
        if (item->kind == UndoItem::Kind::deleted) {
            store_.cancelDeletion();
        } else {
            for (const platform::Reminder& reminder : item->reminders)
                if (!store_.setCompleted(reminder, false)) refused.push_back(reminder);
        }
    }
    undoBarTimedOut_ = false;
    setUndoItem(std::nullopt);
    if (!refused.empty())
        emit announced(refusalAnnouncement(RefusedAction::reopen, qsizetype(refused.size()),
                                           displayTitle(refused.front().title), store_.lastError()));
    else if (item) emit announced(undoneAnnouncement(qsizetype(item->reminders.size()), item->title, item->kind));
}

}  // namespace tavlin::panel
