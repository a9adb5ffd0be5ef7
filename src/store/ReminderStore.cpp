#include "store/ReminderStore.h"

#include "parsing/RecurrenceEdit.h"
#include "platform/core/DueDate.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "store/DueState.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVarLengthArray>

#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <functional>
#include <limits>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace tavlin::store {

using platform::Reminder;
using platform::ReminderList;

namespace {

constexpr auto changeDebounceDelay = 300ms;
constexpr auto periodicRefreshInterval = 60s;
constexpr auto memoryReturnDelay = 250ms;

QString accountOf(const ReminderList& list) { return list.source ? list.source->identifier : QString(); }

platform::Clock::Duration durationUntil(platform::Date later, platform::Date now) {
    return std::chrono::duration_cast<platform::Clock::Duration>(
        std::chrono::duration<double>(later.timeIntervalSince(now)));
}

// Lets the main loop serve input and timers before the next step.
platform::SleepAwaiter nextTurn() { return platform::sleep(platform::Clock::Duration::zero()); }

}  // namespace

ReminderStore::ReminderStore(platform::EventStore& eventStore, Settings& settings, platform::PowerEvents& powerEvents,
                             const PlaceResolver& places, WallClock wallClock, QObject* parent)
    : QObject(parent),
      eventStore_(eventStore),
      settings_(settings),
      powerEvents_(powerEvents),
      places_(places),
      wallClock_(std::move(wallClock)),
      authorization_(eventStore.authorizationStatus()),
      now_(wallClock_.now()),
      changeDebouncer_(changeDebounceDelay),
      memoryReturn_(memoryReturnDelay),
      dueDates_(wallClock_.calendar) {
    // A deletion whose undo window is still open at the end is carried out.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &ReminderStore::flushPendingDeletions);
    // What readers ask for is kept until what it is made of changes. These
    // are the first connections, so that every other receiver of the same
    // signal already reads the new state. The included lists are compared
    // at each read instead: the settings signal others first.
    // The counts follow a change that the visible reminders follow.
    connect(this, &ReminderStore::remindersChanged, this, [this] {
        ++heldChanges_;
        if (!std::exchange(visibleFollowed_, false)) dropVisible();
        if (!std::exchange(positionsFollowed_, false)) positions_.reset();
    });
    connect(this, &ReminderStore::pendingDeletionsChanged, this, [this] { dropVisible(); });
    connect(this, &ReminderStore::completedTodayChanged, this, [this] { completedIdentifiers_.reset(); });
    // The done-today count is not kept: completedToday leaves the others as they are.
    connect(this, &ReminderStore::nowChanged, this, &ReminderStore::followNow);
}

ReminderStore::~ReminderStore() {
    periodicTimer_.cancel();
    rolloverTimer_.cancel();
}

void ReminderStore::setLastError(std::optional<Error> error) {
    if (error) {
        const auto* refused = std::get_if<ListMoveRefused>(&*error);
        const platform::StoreError& cause = refused ? refused->underlying : std::get<platform::StoreError>(*error);
        qCCritical(lcStore).noquote() << "The reminders store refused:"
                                      << cause.domain + u'#' + QString::number(cause.code) << cause.description
                                      << (refused ? u"- "_s + refused->description() : QString());
    }
    publish(this, lastError_, std::move(error), &ReminderStore::lastErrorChanged);
}

QString ReminderStore::ListMoveRefused::description() const {
    return u"Couldn’t move it to “"_s + listName + u"” — the rest of the edit was saved"_s;
}

QString ReminderStore::ListMoveRefused::failureReason() const { return describeError(underlying); }

QString ReminderStore::description(const Error& error) {
    if (const auto* refused = std::get_if<ListMoveRefused>(&error)) return refused->description();
    return std::get<platform::StoreError>(error).description;
}

// ---- Start-up and refresh

void ReminderStore::start() {
    connect(&eventStore_, &platform::EventStore::changed, this,
            [this] { changeDebouncer_.schedule([this] { requestRefresh(); }); });
    connect(&powerEvents_, &platform::PowerEvents::systemDidWake, this, [this] {
        requestRefresh();
        // A midnight passed in sleep is caught by the refresh; the timer,
        // measured on a clock that may have stood still, is set anew.
        scheduleRolloverTimer();
    });
    connect(&powerEvents_, &platform::PowerEvents::displayDidSleep, this, [this] { displayIsAsleep_ = true; });
    connect(&powerEvents_, &platform::PowerEvents::displayDidWake, this, [this] {
        displayIsAsleep_ = false;
        requestRefresh();
    });
    schedulePeriodicTick();
    scheduleRolloverTimer();
    if (authorization_ == platform::AuthorizationStatus::fullAccess) requestRefresh();
}

void ReminderStore::dropVisible() const {
    visible_.reset();
    counts_.reset();
}

void ReminderStore::setTimeZone(const platform::TimeZone& zone) {
    wallClock_.calendar.setTimeZone(zone);
    // Floating and date-only due dates fall at other instants now.
    dueDates_ = platform::DateCache(wallClock_.calendar);
    visible_.reset();
    scheduleRolloverTimer();
    // The instant is the same, its day may not be: readers look again.
    emit nowChanged();
    requestRefresh();
}

void ReminderStore::schedulePeriodicTick() {
    periodicTimer_ = platform::Clock::main().schedule(periodicRefreshInterval, [this] { periodicTick(); });
}

void ReminderStore::periodicTick() {
    schedulePeriodicTick();
    if (displayIsAsleep_) return;
    eventStore_.refreshSourcesIfNecessary();
    requestRefresh();
}

// One second after the next local midnight, found by calendar days so that
// a day of 23 or 25 hours ends where its midnight is.
void ReminderStore::scheduleRolloverTimer() {
    rolloverTimer_.cancel();
    const platform::Date current = wallClock_.now();
    const platform::Calendar& calendar = wallClock_.calendar;
    const platform::Date tomorrow =
        calendar.dateByAdding(platform::CalendarComponent::Day, 1, current).value_or(current);
    const platform::Date fireDate = calendar.startOfDay(tomorrow).addingTimeInterval(1);
    rolloverTimer_ = platform::Clock::main().schedule(durationUntil(fireDate, current), [this] { rollOver(); });
}

void ReminderStore::rollOver() {
    publish(this, now_, wallClock_.now(), &ReminderStore::nowChanged);
    scheduleRolloverTimer();
    requestRefresh();
}

void ReminderStore::returnFreedMemorySoon() {
    memoryReturn_.schedule([] { ::malloc_trim(0); });
}

void ReminderStore::requestRefresh() {
    if (refreshInFlight_) {
        refreshRequestedDuringFlight_ = true;
        return;
    }
    refreshInFlight_ = true;
    platform::detach(refreshCoalesced());
}

platform::Task<> ReminderStore::refreshCoalesced() {
    const QPointer<ReminderStore> self(this);
    co_await refresh();
    if (!self) co_return;
    refreshInFlight_ = false;
    if (std::exchange(refreshRequestedDuringFlight_, false)) requestRefresh();
}

platform::Task<> ReminderStore::refresh() {
    if (authorization_ != platform::AuthorizationStatus::fullAccess) co_return;
    const QPointer<ReminderStore> self(this);
    publish(this, isLoading_, true, &ReminderStore::isLoadingChanged);
    publish(this, lists_, eventStore_.lists(), &ReminderStore::listsChanged);
    reconcileListSettings();
    // Each fetch gets a turn of its own, so that the loop is not held for
    // the whole refresh.
    co_await nextTurn();
    if (!self) co_return;
    // The files another program changed are read a slice a turn (a hundred
    // take some ten milliseconds), what they changed at the next.
    for (bool more = true; more;) {
        more = eventStore_.catchUpSome(platform::EventStore::kFilesReadPerTurn);
        co_await nextTurn();
        if (!self) co_return;
    }
    const platform::Date startOfToday = wallClock_.calendar.startOfDay(wallClock_.now());
    // A new day changes which reminders were completed today, not the open
    // ones: those done today are fetched again, and the open reminders
    // follow what changed, as on any other refresh.
    std::optional<std::vector<Reminder>> doneSinceMidnight;
    if (fetched_ && fetched_->startOfToday != startOfToday)
        doneSinceMidnight = eventStore_.fetchRemindersCompleted(startOfToday);
    // Where the event store can say which reminders changed since the last
    // refresh, only those are read, as many as it tells one by one; else
    // every reminder is fetched.
    constexpr qsizetype kMostChangesApplied = 1024;
    std::uint64_t revision = eventStore_.revision();
    std::optional<QSet<QString>> changes =
        fetched_ ? eventStore_.changedSince(fetched_->revision, kMostChangesApplied) : std::nullopt;
    // As a fetch of everything would, the refresh brings the pending
    // deletions back from the store (the visible reminders leave them out).
    if (changes)
        for (const Reminder& pending : pendingDeletions_) changes->insert(pending.identifier);
    if (changes && changes->size() <= kMostChangesApplied) {
        // A slice at a time, the loop served between them: each change is
        // followed in the visible reminders and counts, which a sync of a
        // thousand would otherwise hold for tens of milliseconds.
        constexpr qsizetype kChangesPerTurn = 32;
        const QList<QString> changed = changes->values();
        for (qsizetype from = 0; from < changed.size(); from += kChangesPerTurn) {
            if (from > 0) {
                co_await nextTurn();
                if (!self) co_return;
            }
            const auto slice = changed.begin() + from;
            applyChanges(QSet<QString>(slice, slice + std::min(kChangesPerTurn, changed.size() - from)), startOfToday);
        }
        if (doneSinceMidnight)
            publish(this, completedToday_, std::move(*doneSinceMidnight), &ReminderStore::completedTodayChanged);
    } else {
        // Compared a slice a turn while readers read the reminders as they
        // were, then taken in at one turn with those completed today: a
        // hundred thousand compared at once held the loop for tens of
        // milliseconds, and a reader between two slices taken in would have
        // seen half a sync. A change meanwhile, ours or another program's,
        // leaves the fetch behind: it is fetched again, at the last try in
        // one turn.
        constexpr std::size_t kComparedPerTurn = 4096;
        constexpr int kTries = 3;
        for (int tries = 1;; ++tries) {
            platform::EventStore::Viewed all = eventStore_.viewReminders(startOfToday);
            revision = eventStore_.revision();
            if (reminders_.empty()) {
                // The first fetch: with room for the reminders that writes add
                // later, as handles that must grow are copied to a block twice as large.
                reminders_.reserve(all.incomplete.size() + all.incomplete.size() / 8 + 64);
                for (const Reminder* reminder : all.incomplete) reminders_.push_back(*reminder);
                if (!reminders_.empty()) emit remindersChanged();
                publish(this, completedToday_, std::move(all.completed), &ReminderStore::completedTodayChanged);
                break;
            }
            const std::uint64_t heldAtView = heldChanges_;
            const bool lastTry = tries >= kTries;
            platform::HeldReminders::Taking taking(std::move(all.incomplete));
            bool behind = false;
            while (!taking.done()) {
                // The first slice too, and the positions where they were
                // dropped, each at a turn of their own.
                if (!lastTry) {
                    co_await nextTurn();
                    if (!self) co_return;
                    behind = eventStore_.revision() != revision || heldChanges_ != heldAtView;
                    if (behind) break;
                    if (!positions_) {
                        positions();
                        continue;
                    }
                }
                const platform::IdentifierIndex& held = positions();
                reminders_.takeSome(
                    taking, lastTry ? taking.size() : kComparedPerTurn,
                    [&](const QString& identifier, const auto& visit) { held.forEach(identifier, visit); });
            }
            if (behind) continue;
            // Taken in at a turn of its own: with the last slice compared in
            // the same turn, a sync of thousands held the loop past a frame.
            if (!lastTry) {
                co_await nextTurn();
                if (!self) co_return;
                if (eventStore_.revision() != revision || heldChanges_ != heldAtView) continue;
            }
            takeIn(taking);
            publish(this, completedToday_, std::move(all.completed), &ReminderStore::completedTodayChanged);
            break;
        }
        // Noted at a turn of their own, so that the next change another
        // program makes finds them and neither this refresh nor that change
        // waits for them (tens of milliseconds at fifty thousand).
        if (!positions_)
            platform::postToMainLoop([self] {
                if (self) self->positions();
            });
        // What the fetch and the work that follows it (the start's, at the
        // first) freed goes back to the system: the heap kept it, and each
        // large sync left the process larger.
        returnFreedMemorySoon();
    }
    fetched_ = Fetch{revision, startOfToday};
    publish(this, now_, wallClock_.now(), &ReminderStore::nowChanged);
    publish(this, isLoading_, false, &ReminderStore::isLoadingChanged);
}

namespace {

// Puts `saved` in place of the reminder with `identifier` (at the end when
// there is none), or with no saved state takes that one out; true when
// anything changed.
bool place(std::vector<Reminder>& reminders, const QString& identifier, const std::optional<Reminder>& saved) {
    const auto found = std::find_if(reminders.begin(), reminders.end(),
                                    [&](const Reminder& reminder) { return reminder.identifier == identifier; });
    if (!saved) {
        if (found == reminders.end()) return false;
        reminders.erase(found);
        return true;
    }
    if (found == reminders.end()) reminders.push_back(*saved);
    else if (*found != *saved) *found = *saved;
    else return false;
    return true;
}

}  // namespace

platform::IdentifierIndex& ReminderStore::positions() {
    if (positions_) return *positions_;
    platform::IdentifierIndex& made = positions_.emplace(reminders_.size());
    for (Reminder& reminder : reminders_) made.insert(&reminder);
    return made;
}

void ReminderStore::noteAppended(Reminder& appended) {
    if (!positions_) return;
    positions_->insert(&appended);
    positionsFollowed_ = true;
}

bool ReminderStore::placeFollowed(const QString& identifier, const std::optional<Reminder>& saved) {
    // Of two with one identifier the visible reminders show the first: which
    // that is after the change is worked out with the others.
    Reminder* found = nullptr;
    std::size_t holders = 0;
    positions().forEach(identifier, [&](Reminder* holder) {
        ++holders;
        if (!found || platform::HeldReminders::precedes(holder, found)) found = holder;
    });
    const bool twice = holders > 1;
    visibleFollowed_ = true;
    positionsFollowed_ = true;
    if (!saved) {
        if (!found) return false;
        const std::size_t at = reminders_.indexOf(found);
        positions_->erase(found);
        if (twice) {
            dropVisible();
            reminders_.erase(at);
            return true;
        }
        eraseFollowed(at);
        return true;
    }
    if (!found) {
        Reminder& added = reminders_.push_back(*saved);
        noteAppended(added);
        followInVisible(&added, std::nullopt);
        return true;
    }
    if (*found == *saved) return false;
    const std::optional<QString> formerSeries = recurrenceSeriesKey(*found);
    *found = *saved;
    if (twice) dropVisible();
    else followInVisible(found, formerSeries);
    return true;
}

// The reminders another program changed are followed one by one in the
// visible reminders and counts, as our own writes are.
void ReminderStore::applyChanges(const QSet<QString>& identifiers, platform::Date startOfToday) {
    std::vector<std::pair<QString, std::optional<Reminder>>> saved;
    for (const QString& identifier : identifiers) saved.emplace_back(identifier, eventStore_.reminder(identifier));
    edit(reminders_, &ReminderStore::remindersChanged, [&](platform::HeldReminders&) {
        bool changed = false;
        for (const auto& [identifier, reminder] : saved)
            changed = placeFollowed(identifier, reminder && !reminder->completed ? reminder : std::nullopt) || changed;
        return changed;
    });
    if (!completedIdentifiers_) {
        completedIdentifiers_.emplace();
        for (const Reminder& done : completedToday_) completedIdentifiers_->insert(done.identifier);
    }
    const QSet<QString>& doneToday = *completedIdentifiers_;
    edit(completedToday_, &ReminderStore::completedTodayChanged, [&](std::vector<Reminder>& completed) {
        bool changed = false;
        for (const auto& [identifier, reminder] : saved) {
            const bool belongs = reminder && platform::EventStore::completedSince(*reminder, startOfToday);
            if (!belongs && !doneToday.contains(identifier)) continue;
            changed = place(completed, identifier, belongs ? reminder : std::nullopt) || changed;
        }
        return changed;
    });
}

namespace {

ReminderStore::VisibleReminder visibleEntry(const Reminder& reminder, std::optional<platform::Date> dueDate) {
    return {&reminder, dueDate, reminder.dueDateComponents && reminder.dueDateComponents->hasTime()};
}

// Merges `arrived` into `entries`, both in the order `before` gives, in one
// pass from the back: inserted one by one, each would move every entry
// after it, and a sync brings thousands among a hundred thousand.
template <class Entry, class Before>
void mergeInto(std::vector<Entry>& entries, const std::vector<Entry>& arrived, Before before) {
    std::size_t from = entries.size();
    std::size_t next = arrived.size();
    entries.resize(entries.size() + arrived.size());
    for (std::size_t to = entries.size(); next > 0;) {
        if (from > 0 && before(arrived[next - 1], entries[from - 1])) entries[--to] = entries[--from];
        else entries[--to] = arrived[--next];
    }
}

// Erases the entries at `at` (in any order), in one pass over those after
// the first of them.
template <class Entry>
void eraseAt(std::vector<Entry>& entries, const std::vector<std::size_t>& at) {
    if (at.empty()) return;
    for (const std::size_t gone : at) entries[gone].reminder = nullptr;
    const auto first = entries.begin() + std::ptrdiff_t(*std::min_element(at.begin(), at.end()));
    entries.erase(std::remove_if(first, entries.end(), [](const Entry& entry) { return !entry.reminder; }),
                  entries.end());
}

// Whether an entry stands before another: as their reminders do.
constexpr auto inHeldOrder = [](const auto& a, const auto& b) {
    return platform::HeldReminders::precedes(a.reminder, b.reminder);
};

}  // namespace

// Where the reminders the fetch keeps stand in the order they stood, the
// visible reminders and counts follow those that changed, came and went,
// as they follow our own writes: made anew, they held the loop some 50 to
// 90 ms at a hundred thousand. Many changes, or a reminder that moves in
// the order, make them anew.
void ReminderStore::takeIn(platform::HeldReminders::Taking& taking) {
    constexpr std::size_t kMostFollowed = 4096;
    const bool follow =
        visible_ && taking.keepsOrder() && taking.changes() + reminders_.departures(taking) <= kMostFollowed;
    bool followed = follow;
    // Of two with one identifier the visible reminders show the first:
    // which that is, the remaking works out.
    const auto holders = [&](const QString& identifier) {
        std::size_t count = 0;
        positions().forEach(identifier, [&](Reminder*) { ++count; });
        return count;
    };
    // Each series a change touched is chosen among once, after all of them.
    QSet<QString> seriesLater;
    // Those that came, in their order, added once they have their place in
    // it; the entries of those that left, taken out once none is looked for
    // among them (the places let go are never read again).
    std::vector<const Reminder*> arrived;
    std::vector<std::size_t> leftShown;
    std::vector<std::size_t> leftRepeating;
    const auto taken = reminders_.finishTaking(
        taking,
        [&](Reminder& place, const Reminder& saved) {
            if (!follow) {
                place = saved;
                return;
            }
            followed = followed && holders(place.identifier) == 1;
            const std::optional<QString> formerSeries = recurrenceSeriesKey(place);
            place = saved;
            if (followed) followInVisible(&place, formerSeries, &seriesLater);
        },
        [&](Reminder& came) {
            followed = followed && holders(came.identifier) == 0;
            if (followed) arrived.push_back(&came);
            if (positions_) positions_->insert(&came);
        },
        [&](const Reminder& leaving) {
            followed = followed && holders(leaving.identifier) == 1;
            if (followed) {
                const auto entry = visibleEntryOf(&leaving);
                if (entry != visible_->reminders.end() && entry->reminder == &leaving) {
                    if (counts_) tally(*counts_, *entry, -1);
                    leftShown.push_back(std::size_t(entry - visible_->reminders.begin()));
                }
                const auto place = repeatingEntryOf(&leaving);
                if (place != visible_->repeating.end() && place->reminder == &leaving)
                    leftRepeating.push_back(std::size_t(place - visible_->repeating.begin()));
                if (std::optional<QString> series = recurrenceSeriesKey(leaving)) seriesLater.insert(*series);
            }
            if (positions_) positions_->erase(&leaving);
        });
    if (!taken.changed) return;
    if (followed) {
        eraseAt(visible_->reminders, leftShown);
        eraseAt(visible_->repeating, leftRepeating);
        // One that repeats is shown only once its series is chosen among.
        QSet<QString> excluded;
        for (const Reminder& pending : pendingDeletions_) excluded.insert(pending.identifier);
        std::vector<VisibleReminder> shown;
        std::vector<Visible::Repeating> repeating;
        for (const Reminder* came : arrived) {
            if (std::optional<QString> series = recurrenceSeriesKey(*came)) {
                repeating.push_back({came, seriesHash(*series)});
                seriesLater.insert(*series);
            } else if (isShown(*came, excluded, visible_->includedLists)) {
                shown.push_back(visibleEntry(*came, keptDueDate(*came)));
                if (counts_) tally(*counts_, shown.back(), 1);
            }
        }
        mergeInto(visible_->reminders, shown, inHeldOrder);
        mergeInto(visible_->repeating, repeating, inHeldOrder);
        if (!seriesLater.isEmpty()) reseatSeries(seriesLater);
    }
    visibleFollowed_ = followed;
    positionsFollowed_ = positions_.has_value();
    emit remindersChanged();
}

platform::Task<> ReminderStore::requestAccess() {
    if (std::optional<Error> error = eventStore_.requestFullAccess()) setLastError(std::move(error));
    publish(this, authorization_, eventStore_.authorizationStatus(), &ReminderStore::authorizationChanged);
    if (authorization_ == platform::AuthorizationStatus::fullAccess) co_await refresh();
}

QString ReminderStore::describeError(const platform::StoreError& error) {
    return u"Reminders said: "_s + error.description + u" ("_s + error.domain + u' ' + QString::number(error.code) +
           u')';
}

// ---- Lists

std::optional<ReminderList> ReminderStore::list(const QString& title,
                                                const std::optional<ReminderList>& preferringSourceOf) const {
    const std::vector<ReminderList>& all = lists();
    std::vector<ReminderList> matches;
    std::copy_if(all.begin(), all.end(), std::back_inserter(matches),
                 [&](const ReminderList& list) { return platform::canonicallyEqual(list.title, title); });
    if (matches.empty()) return std::nullopt;
    if (preferringSourceOf) {
        const QString account = accountOf(*preferringSourceOf);
        const auto inAccount = std::find_if(matches.begin(), matches.end(),
                                            [&](const ReminderList& list) { return accountOf(list) == account; });
        if (inAccount != matches.end()) return *inAccount;
    }
    return matches.front();
}

std::optional<ReminderList> ReminderStore::listWithIdentifier(const QString& identifier) const {
    const std::vector<ReminderList>& all = lists();
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const ReminderList& list) { return list.identifier == identifier; });
    return found == all.end() ? std::nullopt : std::optional(*found);
}

std::optional<ReminderList> ReminderStore::quickAddList() const {
    if (const std::optional<QString> chosen = settings_.quickAddListID())
        if (auto list = listWithIdentifier(*chosen)) return list;
    const QSet<QString> included = settings_.includedListIDs();
    if (const std::optional<ReminderList> fallback = eventStore_.defaultListForNewReminders())
        if (auto list = listWithIdentifier(fallback->identifier))
            if (included.isEmpty() || included.contains(list->identifier)) return list;
    const std::vector<ReminderList>& all = lists();
    const auto shown = std::find_if(all.begin(), all.end(), [&](const ReminderList& list) {
        return included.isEmpty() || included.contains(list.identifier);
    });
    return shown == all.end() ? std::nullopt : std::optional(*shown);
}

// The two list settings name only lists that exist. Losing the last
// included list narrows the view to the first list: an empty set would
// widen it to all of them. A read with no lists at all (a folder briefly
// empty or unreadable) says nothing about which lists are gone, so it
// leaves both settings as the user chose them.
void ReminderStore::reconcileListSettings() {
    if (lists_.empty()) return;
    QSet<QString> ids;
    for (const ReminderList& list : lists_) ids.insert(list.identifier);
    QSet<QString> included = settings_.includedListIDs();
    if (!included.isEmpty()) {
        included.intersect(ids);
        if (included.isEmpty()) included.insert(lists_.front().identifier);
        if (included != settings_.includedListIDs()) settings_.setIncludedListIDs(included);
    }
    const std::optional<QString> quickAdd = settings_.quickAddListID();
    if (quickAdd && (!ids.contains(*quickAdd) || (!included.isEmpty() && !included.contains(*quickAdd))))
        settings_.setQuickAddListID(std::nullopt);
}

// ---- Visible reminders and counts

bool ReminderStore::isInIncludedLists(const Reminder& reminder, const QSet<QString>& includedLists) {
    return includedLists.isEmpty() || reminder.listIdentifier.isEmpty() ||
           includedLists.contains(reminder.listIdentifier);
}

// Read through the getters, so that an observer of the visible reminders
// follows every property they are made of.
const ReminderStore::Visible& ReminderStore::visible() const {
    const platform::HeldReminders& all = reminders();
    const std::vector<Reminder>& pending = pendingDeletions();
    const QSet<QString> included = settings_.includedListIDs();
    if (visible_ && visible_->includedLists == included) return *visible_;
    counts_.reset();
    ++timesVisibleMadeWhole_;

    QSet<QString> excluded;
    for (const Reminder& reminder : pending) excluded.insert(reminder.identifier);
    std::vector<const Reminder*> kept;
    kept.reserve(all.size());
    Visible made{.includedLists = included};
    for (const Reminder& reminder : all) {
        if (!reminder.recurrenceRules.empty()) made.repeating.push_back({&reminder, seriesHash(reminder)});
        if (isShown(reminder, excluded, included)) kept.push_back(&reminder);
    }
    // Asked for those that repeat, then for each one shown.
    const auto dueOf = [&](const Reminder& reminder) { return keptDueDate(reminder); };
    const std::vector<const Reminder*> shown =
        parsing::RecurrenceEdit::collapseRecurringSeries(kept, dueOf, recurrenceSeriesKey);
    // With room for those that changes add while they follow: grown by
    // doubling, a vector of a hundred thousand entries left its old block
    // behind in the heap. Room never written to takes no memory.
    made.reminders.reserve(shown.size() + shown.size() / 8 + 64);
    for (const Reminder* reminder : shown) made.reminders.push_back(visibleEntry(*reminder, dueOf(*reminder)));
    return visible_.emplace(std::move(made));
}

// The visible reminders stand in the order of reminders_, so an entry is
// found by its reminder's place in it.
std::vector<ReminderStore::VisibleReminder>::iterator ReminderStore::visibleEntryOf(const Reminder* reminder) const {
    std::vector<VisibleReminder>& shown = visible_->reminders;
    return std::lower_bound(shown.begin(), shown.end(), reminder, [](const VisibleReminder& entry, const Reminder* r) {
        return platform::HeldReminders::precedes(entry.reminder, r);
    });
}

std::vector<ReminderStore::Visible::Repeating>::iterator ReminderStore::repeatingEntryOf(
    const Reminder* reminder) const {
    std::vector<Visible::Repeating>& repeating = visible_->repeating;
    return std::lower_bound(repeating.begin(), repeating.end(), reminder,
                            [](const Visible::Repeating& entry, const Reminder* r) {
                                return platform::HeldReminders::precedes(entry.reminder, r);
                            });
}

// A change of one reminder moves its own entry, and where it repeats (or
// did) the entries of its series: instead of all of them being made anew,
// which at fifty thousand reminders costs tens of milliseconds at every
// change.
void ReminderStore::followInVisible(const Reminder* changed, const std::optional<QString>& formerSeries,
                                    QSet<QString>* seriesLater) {
    visibleFollowed_ = true;
    if (!visible_) return;
    QSet<QString> excluded;
    for (const Reminder& pending : pendingDeletions_) excluded.insert(pending.identifier);
    const std::optional<QString> series = recurrenceSeriesKey(*changed);
    const auto place = repeatingEntryOf(changed);
    const bool listed = place != visible_->repeating.end() && place->reminder == changed;
    if (series && listed) place->series = seriesHash(*series);
    else if (series) visible_->repeating.insert(place, {changed, seriesHash(*series)});
    else if (listed) visible_->repeating.erase(place);
    std::vector<VisibleReminder>& shown = visible_->reminders;
    auto entry = visibleEntryOf(changed);
    const bool had = entry != shown.end() && entry->reminder == changed;
    if (had && counts_) tally(*counts_, *entry, -1);
    // One of a series that was shown keeps its entry until its series is
    // chosen among below: taken out and put back, every entry after it
    // would move twice.
    if (isShown(*changed, excluded, visible_->includedLists) && (!series || had)) {
        const VisibleReminder made = visibleEntry(*changed, keptDueDate(*changed));
        if (had) *entry = made;
        else entry = shown.insert(entry, made);
        if (counts_) tally(*counts_, *entry, 1);
    } else if (had) {
        shown.erase(entry);
    }
    QSet<QString> reseated;
    QSet<QString>& seriesToReseat = seriesLater ? *seriesLater : reseated;
    if (formerSeries) seriesToReseat.insert(*formerSeries);
    if (series) seriesToReseat.insert(*series);
    if (!seriesLater && !reseated.isEmpty()) reseatSeries(reseated);
}

void ReminderStore::eraseFollowed(std::size_t at) {
    visibleFollowed_ = true;
    if (!visible_) {
        reminders_.erase(at);
        return;
    }
    const Reminder* leaving = &reminders_[at];
    const std::optional<QString> series = recurrenceSeriesKey(*leaving);
    std::vector<VisibleReminder>& shown = visible_->reminders;
    const auto entry = visibleEntryOf(leaving);
    if (entry != shown.end() && entry->reminder == leaving) {
        if (counts_) tally(*counts_, *entry, -1);
        shown.erase(entry);
    }
    const auto place = repeatingEntryOf(leaving);
    if (place != visible_->repeating.end() && place->reminder == leaving) visible_->repeating.erase(place);
    // The others stay where they are: only the handles after it move.
    reminders_.erase(at);
    if (series) reseatSeries({*series});
}

// As collapseRecurringSeries chooses: the one due first, undated ones last,
// the earlier in the list on a tie. Their members are found by the hash of
// their key among all that repeat, in one pass for every series, and only
// those with a hash asked for make theirs.
void ReminderStore::reseatSeries(const QSet<QString>& keys) {
    QSet<std::size_t> hashes;
    for (const QString& key : keys) hashes.insert(seriesHash(key));
    QSet<QString> excluded;
    for (const Reminder& pending : pendingDeletions_) excluded.insert(pending.identifier);
    struct Series {
        std::vector<const Reminder*> members;
        const Reminder* chosen = nullptr;
        platform::Date chosenDue;
    };
    QHash<QString, Series> found;
    for (const Visible::Repeating& repeating : visible_->repeating) {
        if (!hashes.contains(repeating.series)) continue;
        const Reminder& reminder = *repeating.reminder;
        if (!isShown(reminder, excluded, visible_->includedLists)) continue;
        const std::optional<QString> key = recurrenceSeriesKey(reminder);
        if (!key || !keys.contains(*key)) continue;
        Series& series = found[*key];
        series.members.push_back(&reminder);
        const platform::Date due =
            keptDueDate(reminder).value_or(platform::Date::fromSecondsSince1970(std::numeric_limits<double>::max()));
        if (!series.chosen || due < series.chosenDue) {
            series.chosen = &reminder;
            series.chosenDue = due;
        }
    }
    // Taken out and put in all at once: one by one, each moved every entry
    // after it, and a sync touches hundreds of series.
    std::vector<VisibleReminder>& shown = visible_->reminders;
    std::vector<std::size_t> gone;
    std::vector<VisibleReminder> chosen;
    for (const Series& series : std::as_const(found))
        for (const Reminder* member : series.members) {
            const auto entry = visibleEntryOf(member);
            const bool had = entry != shown.end() && entry->reminder == member;
            if (member == series.chosen && !had) {
                chosen.push_back(visibleEntry(*member, keptDueDate(*member)));
                if (counts_) tally(*counts_, chosen.back(), 1);
            } else if (member != series.chosen && had) {
                if (counts_) tally(*counts_, *entry, -1);
                gone.push_back(std::size_t(entry - shown.begin()));
            }
        }
    eraseAt(shown, gone);
    std::sort(chosen.begin(), chosen.end(), inHeldOrder);
    mergeInto(shown, chosen, inHeldOrder);
}

const std::vector<ReminderStore::VisibleReminder>& ReminderStore::visibleReminders() const {
    return visible().reminders;
}

int ReminderStore::count(CountScope scope) const {
    if (scope == CountScope::none) return 0;
    if (scope == CountScope::completedToday) return doneTodayCount();
    const platform::Date reference = now();
    const Visible& shown = visible();
    if (!counts_) {
        Counts made{DueReckoning(reference, wallClock_.calendar)};
        for (const VisibleReminder& visible : shown.reminders) tally(made, visible, 1);
        counts_ = std::move(made);
    }
    return counts_->byScope[static_cast<std::size_t>(scope)];
}

void ReminderStore::tally(Counts& counts, const VisibleReminder& visible, int sign) {
    const DueReckoning& reckoning = counts.reckoning;
    const DueState state = reckoning.state(visible.hasTime, visible.dueDate);
    for (std::size_t i = 0; i < allCountScopes.size(); ++i)
        if (includes(allCountScopes[i], state, reckoning)) counts.byScope[i] += sign;
    // One taken out leaves the bound where it was: it comes sooner, never too late.
    if (sign > 0 && visible.hasTime && visible.dueDate && state.kind() != DueState::Kind::overdue &&
        (!counts.nextToPass || *visible.dueDate < *counts.nextToPass))
        counts.nextToPass = visible.dueDate;
}

// Every refresh moves now by a moment: the counts hold unless the day
// changed, the clock went back, or a timed due instant passed meanwhile.
void ReminderStore::followNow() {
    if (!counts_) return;
    const DueReckoning& counted = counts_->reckoning;
    DueReckoning moved(now_, wallClock_.calendar);
    const bool holds = now_ >= counted.now() && moved.startOfToday() == counted.startOfToday() &&
                       (!counts_->nextToPass || now_ <= *counts_->nextToPass);
    if (holds) counts_->reckoning = std::move(moved);
    else counts_.reset();
}

int ReminderStore::doneTodayCount() const {
    const QSet<QString> included = settings_.includedListIDs();
    const std::vector<Reminder>& done = completedToday();
    return int(std::count_if(done.begin(), done.end(),
                             [&](const Reminder& reminder) { return isInIncludedLists(reminder, included); }));
}

std::optional<platform::Date> ReminderStore::dueDate(const Reminder& reminder) const {
    return platform::DueDate::date(reminder.dueDateComponents, wallClock_.calendar);
}

std::optional<platform::Date> ReminderStore::keptDueDate(const Reminder& reminder) const {
    const platform::DateComponentsView components = reminder.dueDateComponents;
    // Components in a calendar of their own are read in it, uncached.
    if (!components || components->calendar) return dueDate(reminder);
    return dueDates_.date(*components);
}

std::optional<QString> ReminderStore::recurrenceSeriesKey(const Reminder& reminder) {
    if (reminder.recurrenceRules.empty()) return std::nullopt;
    const platform::RecurrenceRule& rule = reminder.recurrenceRules.front();
    return reminder.listIdentifier + u'|' +
           platform::lowercasedPosix(platform::trimmedWhitespaceAndNewlines(reminder.title)) + u'|' +
           QString::number(int(rule.frequency)) + u'x' + QString::number(rule.interval);
}

std::size_t ReminderStore::seriesHash(QStringView key) { return qHash(key); }

// A title of ASCII is trimmed of ASCII white space alone and lowercased
// letter for letter, so its key is written out on the stack: making every
// repeating reminder's key was most of choosing among them.
std::size_t ReminderStore::seriesHash(const Reminder& repeating) {
    const QStringView title = repeating.title;
    if (!platform::isAscii(title)) return seriesHash(*recurrenceSeriesKey(repeating));
    qsizetype begin = 0;
    qsizetype end = title.size();
    while (begin < end && platform::isAsciiWhitespace(title[begin].unicode())) ++begin;
    while (end > begin && platform::isAsciiWhitespace(title[end - 1].unicode())) --end;
    QVarLengthArray<char16_t, 160> key;
    key.append(reinterpret_cast<const char16_t*>(repeating.listIdentifier.constData()),
               repeating.listIdentifier.size());
    key.append(u'|');
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = title[i].unicode();
        key.append(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
    }
    const auto appendNumber = [&](int number) {
        std::array<char, 12> digits{};
        const char* const last = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
        for (const char* digit = digits.data(); digit != last; ++digit) key.append(char16_t(*digit));
    };
    const platform::RecurrenceRule& rule = repeating.recurrenceRules.front();
    key.append(u'|');
    appendNumber(int(rule.frequency));
    key.append(u'x');
    appendNumber(rule.interval);
    return seriesHash(QStringView(key.data(), key.size()));
}

}  // namespace tavlin::store
