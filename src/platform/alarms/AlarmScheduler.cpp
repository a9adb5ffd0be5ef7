#include "platform/alarms/AlarmScheduler.h"

#include "platform/core/Log.h"
#include "platform/core/PowerEvents.h"
#include "platform/core/ShortDateFormats.h"
#include "platform/desktop/NotificationCenter.h"
#include "platform/eventstore/EventStore.h"
#include "platform/places/Geodesic.h"
#include "platform/places/LocationManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace tavlin::platform {

namespace {

// Posts of one alarm again after the server merged it, before it stays
// behind the one it went into.
constexpr int kMostRepostsAfterMerges = 3;

long long minuteOf(Date date) { return static_cast<long long>(std::floor(date.secondsSince1970() / 60)); }

QString shownKey(const QString& identifier, Date trigger) {
    return identifier + u'@' + QString::number(trigger.secondsSince1970(), 'f', 3);
}

// An alarm at a place that a fix can cross.
bool waitsForFixes(const Alarm& alarm) {
    return alarm.structuredLocation && alarm.structuredLocation->geoLocation && alarm.proximity != AlarmProximity::none;
}

bool waitsAtAPlace(const Reminder& reminder) { return std::ranges::any_of(reminder.alarms, waitsForFixes); }

}  // namespace

AlarmScheduler::AlarmScheduler(EventStore& store, NotificationCenter& notifications, PowerEvents& powerEvents,
                               AlarmWallTime wallTime, Clock& clock, QObject* parent)
    : QObject(parent),
      store_(store),
      notifications_(notifications),
      wallTime_(std::move(wallTime)),
      triggers_(wallTime_.calendar),
      clock_(clock) {
    connect(&store_, &EventStore::changed, this, &AlarmScheduler::check);
    // The timer's clock stands still while the machine sleeps.
    connect(&powerEvents, &PowerEvents::systemDidWake, this, &AlarmScheduler::check);
    connect(&notifications_, &NotificationCenter::actionInvoked, this, &AlarmScheduler::respond);
    connect(&wallClockChanges_, &WallClockChanges::changed, this, &AlarmScheduler::check);
    connect(&notifications_, &NotificationCenter::closed, this, &AlarmScheduler::notificationClosed);
    connect(&notifications_, &NotificationCenter::serverChanged, this, &AlarmScheduler::serverChanged);
    // Drawing again after its Do not disturb: what stands is shown now.
    connect(&notifications_, &NotificationCenter::drawingChanged, this, [this] {
        if (lookedUpTo_) settle();
    });
}

AlarmScheduler::~AlarmScheduler() { timer_.cancel(); }

void AlarmScheduler::start() {
    if (lookedUpTo_) return;
    lookedUpTo_ = wallTime_.now().addingTimeInterval(-missedWindowSeconds);
    // The zone changed while no Tavlin ran (a flight with the machine off).
    if (const std::optional<TimeZone> leftZone = readRecord();
        leftZone && leftZone->identifier() != wallTime_.calendar.timeZone().identifier()) {
        Calendar former = wallTime_.calendar;
        former.setTimeZone(*leftZone);
        followDueTimes(former);
        carryAcknowledgements(former);
    }
    check();
    if (!left_.empty() || leftMore_ != 0) settle();
}

void AlarmScheduler::setTimeZone(const TimeZone& zone) {
    const Calendar former = wallTime_.calendar;
    wallTime_.calendar.setTimeZone(zone);
    triggers_ = AlarmTriggerDates(wallTime_.calendar);
    // Floating and date-only alarms go off at other instants now.
    followed_.reset();
    followDueTimes(former);
    carryAcknowledgements(former);
    check();
    // The zone the next start compares with.
    if (lookedUpTo_) writeRecord(false);
}

void AlarmScheduler::carryAcknowledgements(const Calendar& former) {
    if (store_.authorizationStatus() != AuthorizationStatus::fullAccess) return;
    const Date dayBefore = wallTime_.now().addingTimeInterval(-missedWindowSeconds);
    // Shown at its minute in the former zone, and going off later here.
    const auto carried = [&](const Reminder& reminder, const Alarm& alarm) -> std::optional<Date> {
        const std::optional<Date> was = alarmTriggerDate(reminder, alarm, former);
        const std::optional<Date> is = alarmTriggerDate(reminder, alarm, wallTime_.calendar);
        if (!was || !is || *is <= *was || *was <= dayBefore) return std::nullopt;
        if (!isAcknowledged(alarm, *was) || isAcknowledged(alarm, *is)) return std::nullopt;
        return is;
    };
    std::vector<std::pair<QString, Date>> moved;
    for (const Reminder* open : store_.incompleteReminders()) {
        std::optional<Date> until;
        for (const Alarm& alarm : open->alarms)
            if (const std::optional<Date> is = carried(*open, alarm); is && (!until || *is > *until)) until = is;
        if (!until) continue;
        // Marked only where no other alarm, not shown yet, would be marked with them.
        const bool others = std::ranges::any_of(open->alarms, [&](const Alarm& alarm) {
            const std::optional<Date> is = alarmTriggerDate(*open, alarm, wallTime_.calendar);
            return is && *is <= *until && !isAcknowledged(alarm, *is) && !carried(*open, alarm);
        });
        if (!others) moved.emplace_back(open->identifier, *until);
    }
    // Saved once the look is over: a save may change what it looked at.
    for (const auto& [identifier, until] : moved) {
        if (const std::optional<StoreError> error = store_.acknowledgeAlarms(identifier, until, wallTime_.calendar))
            qCWarning(lcAlarms).noquote() << "could not keep an alarm shown in the former zone:" << error->description;
    }
}

void AlarmScheduler::followDueTimes(const Calendar& former) {
    if (store_.authorizationStatus() != AuthorizationStatus::fullAccess) return;
    std::vector<Reminder> moved;
    for (const Reminder* open : store_.incompleteReminders()) {
        if (std::ranges::none_of(open->alarms,
                                 [](const Alarm& alarm) { return alarm.dueTimeAlarm && alarm.absoluteDate; }))
            continue;
        Reminder reminder = *open;
        if (followDueTime(reminder, former)) moved.push_back(std::move(reminder));
    }
    // Saved once the look is over: a save may change what it looked at.
    for (Reminder& reminder : moved) {
        if (const std::optional<StoreError> error = store_.save(reminder))
            qCWarning(lcAlarms).noquote() << "could not set an alarm to follow its due time:" << error->description;
    }
}

void AlarmScheduler::check() {
    // Until the store can be read, the day missed is still to be looked at.
    if (!lookedUpTo_ || store_.authorizationStatus() != AuthorizationStatus::fullAccess) return;
    // A store that takes in other programs' changes as it is read tells of
    // them in the middle of a look: they are looked at after it, else what
    // went off would be shown by both looks.
    if (checking_) {
        checkAgain_ = true;
        return;
    }
    checking_ = true;
    do {
        checkAgain_ = false;
        lookAndArm();
    } while (checkAgain_);
    checking_ = false;
}

void AlarmScheduler::lookAndArm() {
    const Date now = wallTime_.now();
    // The wall clock went back: what lies ahead was not looked at.
    const Date from = std::min(*lookedUpTo_, now);
    const bool atStart = now.timeIntervalSince(from) > missedWindowSeconds - 1;
    forgetShownBefore(now);
    reviseShown();
    std::optional<Look> changes = lookAtChanges(from, now);
    Look found = changes ? std::move(*changes) : lookAtAll(now);
    lookedUpTo_ = now;
    if (found.waitsForPlaces && asksForPlaces()) {
        location_->requestLocation();
        const Date soon = now.addingTimeInterval(placeCheckSeconds);
        if (!found.next || *found.next > soon) found.next = soon;
    }
    arm(found.next, now);
    // Gone off a minute ago or more: missed (asleep, or it reached the store late).
    const Date missedUpTo = atStart ? now : now.addingTimeInterval(-60);
    if (!found.due.empty()) take(std::move(found.due), now, missedUpTo);
}

namespace {

// The orders of a heap with the earliest on top, and with the latest.
constexpr auto later = [](const auto& a, const auto& b) { return a.at > b.at; };
constexpr auto earlier = [](const auto& a, const auto& b) { return a.at < b.at; };

}  // namespace

template <class Visit>
void AlarmScheduler::forEachUnacknowledged(const Reminder& reminder, Visit&& visit) {
    if (reminder.alarms.size() <= alarmLimit) {
        for (const Alarm& alarm : reminder.alarms) {
            if (!readable(reminder, alarm)) continue;
            const std::optional<Date> trigger = triggers_.of(reminder, alarm);
            if (trigger && !isAcknowledged(alarm, *trigger)) visit(*trigger);
        }
        return;
    }
    // A client that writes an alarm per nag: the earliest that can still go
    // off, up to the limit. Those shown, or too long past to be missed, make
    // no room: else once a hundred had rung, or a hundred snoozes had
    // piled up, none would ring again.
    const Date dayBefore = wallTime_.now().addingTimeInterval(-missedWindowSeconds);
    std::vector<std::pair<Date, const Alarm*>> timed;
    for (const Alarm& alarm : reminder.alarms) {
        if (!readable(reminder, alarm)) continue;
        const std::optional<Date> trigger = triggers_.of(reminder, alarm);
        if (trigger && *trigger > dayBefore && !isAcknowledged(alarm, *trigger)) timed.emplace_back(*trigger, &alarm);
    }
    const auto kept = timed.begin() + std::ptrdiff_t(std::min(timed.size(), alarmLimit));
    std::partial_sort(timed.begin(), kept, timed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (timed.size() > alarmLimit)
        sayOnce(u"only the earliest %1 of the %2 alarms of %3 go off"_s.arg(alarmLimit)
                    .arg(reminder.alarms.size())
                    .arg(fileOf(reminder)));
    for (auto each = timed.begin(); each != kept; ++each) visit(each->first);
}

bool AlarmScheduler::wasShown(const QString& identifier, Date trigger) const {
    return shown_.contains(shownKey(identifier, trigger));
}

void AlarmScheduler::forgetShownBefore(Date now) {
    const Date dayBefore = now.addingTimeInterval(-missedWindowSeconds);
    shown_.removeIf([&](const auto& entry) { return entry.value() <= dayBefore; });
}

AlarmScheduler::Look AlarmScheduler::lookAtAll(Date to) {
    const Date dayBefore = to.addingTimeInterval(-missedWindowSeconds);
    // Looked at where the store keeps them: a copy of every open reminder
    // would cost more than the look. Those without alarms have nothing to
    // look at.
    const std::vector<const Reminder*> reminders = store_.incompleteRemindersWithAlarms();
    Look found;
    // The earliest alarms to come, the latest of them on top while they are
    // gathered: keeping every one would cost the look more than it saves.
    std::vector<Upcoming> upcoming;
    upcoming.reserve(keptAlarms);
    const auto keep = [&](Date trigger, const QString& identifier) {
        if (upcoming.size() == keptAlarms) {
            if (trigger >= upcoming.front().at) return;
            std::ranges::pop_heap(upcoming, earlier);
            upcoming.pop_back();
        }
        upcoming.push_back({trigger, identifier});
        std::ranges::push_heap(upcoming, earlier);
    };
    QSet<QString> atPlaces;
    // As many as the last look found, mostly: grown one by one, thousands
    // were hashed again at each growth.
    atPlaces.reserve(atPlaces_.size());
    for (const Reminder* open : reminders) {
        const Reminder& reminder = *open;
        if (waitsAtAPlace(reminder)) atPlaces.insert(reminder.identifier);
        std::optional<Date> fired;
        forEachUnacknowledged(reminder, [&](Date trigger) {
            if (trigger > to) {
                keep(trigger, reminder.identifier);
            } else if (trigger > dayBefore && !wasShown(reminder.identifier, trigger)) {
                shown_.insert(shownKey(reminder.identifier, trigger), trigger);
                if (!fired || trigger > *fired) fired = trigger;
            }
        });
        if (fired) found.due.push_back({reminder, *fired});
    }
    // Every alarm before the latest kept is kept.
    const std::optional<Date> horizon =
        upcoming.size() == keptAlarms ? std::optional(upcoming.front().at) : std::nullopt;
    std::ranges::make_heap(upcoming, later);
    if (!upcoming.empty()) found.next = upcoming.front().at;
    found.waitsForPlaces = !atPlaces.isEmpty();
    const Calendar& calendar = wallTime_.calendar;
    const Date tomorrow = calendar.dateByAdding(CalendarComponent::Day, 1, to).value_or(to);
    followed_ = Followed{store_.revision(), calendar.startOfDay(tomorrow), horizon};
    upcoming_ = std::move(upcoming);
    atPlaces_ = std::move(atPlaces);
    qCDebug(lcAlarms) << "looked at the alarms of" << reminders.size() << "open reminders";
    std::stable_sort(found.due.begin(), found.due.end(),
                     [](const Due& a, const Due& b) { return a.firedAt < b.firedAt; });
    return found;
}

std::optional<AlarmScheduler::Look> AlarmScheduler::lookAtChanges(Date from, Date to) {
    // As many as the store of files names at once (a sync of that many
    // files): each costs a read of one reminder, where a look at all of
    // 100,000 holds the loop longer than a frame. Past these, the store
    // tells of a change of everything anyway.
    constexpr qsizetype kMostChangesFollowed = 1024;
    constexpr std::size_t kMostStaleKept = 1024;
    // Alarms already passed are no longer kept: when the wall clock goes
    // back, they may be ahead again. A new day looks at all as a safety net,
    // and so does a pile of former alarms that changes left.
    if (!followed_ || from < *lookedUpTo_ || to >= followed_->nextDay || upcoming_.size() > keptAlarms + kMostStaleKept)
        return std::nullopt;
    const std::uint64_t revision = store_.revision();
    const std::optional<QSet<QString>> changed = store_.changedSince(followed_->revision, kMostChangesFollowed);
    if (!changed) return std::nullopt;
    const Date dayBefore = to.addingTimeInterval(-missedWindowSeconds);
    bool arrivedLate = false;
    for (const QString& identifier : *changed) {
        const std::optional<Reminder> saved = store_.reminder(identifier);
        atPlaces_.remove(identifier);
        if (!saved || saved->completed) continue;
        if (waitsAtAPlace(*saved)) atPlaces_.insert(identifier);
        const std::optional<Date>& horizon = followed_->horizon;
        forEachUnacknowledged(*saved, [&](Date trigger) {
            // Gone off before it reached the store: the look at all shows it.
            if (trigger <= from) {
                arrivedLate = arrivedLate || (trigger > dayBefore && !wasShown(identifier, trigger));
                return;
            }
            // Past the horizon, it waits for the look that those kept run out to.
            if (horizon && trigger >= *horizon) return;
            upcoming_.push_back({trigger, identifier});
            std::ranges::push_heap(upcoming_, later);
        });
    }
    if (arrivedLate) return std::nullopt;
    followed_->revision = revision;
    Look found{.waitsForPlaces = !atPlaces_.isEmpty()};
    while (!upcoming_.empty()) {
        const Upcoming& first = upcoming_.front();
        if (first.at > from && stillGoesOff(first.identifier, first.at)) {
            if (first.at <= to) return std::nullopt;
            found.next = first.at;
            return found;
        }
        std::ranges::pop_heap(upcoming_, later);
        upcoming_.pop_back();
    }
    // None kept holds: beyond the horizon, only a look at all finds the next.
    if (followed_->horizon) return std::nullopt;
    return found;
}

bool AlarmScheduler::stillGoesOff(const QString& identifier, Date at) {
    const std::optional<Reminder> saved = store_.reminder(identifier);
    if (!saved || saved->completed) return false;
    bool goesOff = false;
    forEachUnacknowledged(*saved, [&](Date trigger) { goesOff = goesOff || trigger == at; });
    return goesOff;
}

bool AlarmScheduler::readable(const Reminder& reminder, const Alarm& alarm) {
    if (alarm.structuredLocation) return false;  // at a place, not a time
    if (!alarm.hasTrigger) {
        reportOnce(reminder, u"an alarm has no trigger that is a date or a duration"_s);
        return false;
    }
    const bool lacksBase =
        !alarm.absoluteDate && !(alarm.relativeToStart ? reminder.startDateComponents : reminder.dueDateComponents);
    if (lacksBase) {
        reportOnce(reminder, alarm.relativeToStart ? u"an alarm counts from a start date it lacks"_s
                                                   : u"an alarm counts from a due date it lacks"_s);
        return false;
    }
    return true;
}

void AlarmScheduler::reportOnce(const Reminder& reminder, const QString& problem) {
    sayOnce(u"skipped an alarm of %1: %2"_s.arg(fileOf(reminder), problem));
}

QString AlarmScheduler::fileOf(const Reminder& reminder) const {
    return store_.locationOf(reminder.identifier).value_or(reminder.identifier);
}

void AlarmScheduler::sayOnce(const QString& line) {
    if (reported_.contains(line)) return;
    reported_.insert(line);
    qCInfo(lcAlarms).noquote() << line;
}

void AlarmScheduler::arm(std::optional<Date> fireDate, Date now) {
    timer_.cancel();
    fireDate_ = fireDate;
    if (!fireDate_) return;
    // Rounded up: a timer that goes off early finds nothing due.
    const auto delay =
        std::chrono::ceil<std::chrono::milliseconds>(std::chrono::duration<double>(fireDate_->timeIntervalSince(now)));
    timer_ = clock_.schedule(delay, [self = QPointer(this)] {
        if (self) self->check();
    });
}

void AlarmScheduler::setLocationManager(LocationManager* manager) {
    if (location_) disconnect(location_, nullptr, this, nullptr);
    location_ = manager;
    if (manager) connect(manager, &LocationManager::locationsUpdated, this, &AlarmScheduler::locationsUpdated);
    check();
}

bool AlarmScheduler::asksForPlaces() const {
    if (!location_) return false;
    const LocationAuthorization status = location_->authorizationStatus();
    return status != LocationAuthorization::denied && status != LocationAuthorization::restricted;
}

// A crossing needs a fix on each side: the first fix for an alarm only says
// where the user is.
void AlarmScheduler::locationsUpdated(const std::vector<Location>& fixes) {
    if (fixes.empty() || !lookedUpTo_ || store_.authorizationStatus() != AuthorizationStatus::fullAccess) return;
    const Location& fix = fixes.back();
    const Date now = wallTime_.now();
    QHash<QString, bool> inside;
    std::vector<Due> due;
    for (const Reminder* open : store_.incompleteReminders()) {
        const Reminder& reminder = *open;
        bool crossed = false;
        // Of more places than the limit, the first.
        std::size_t places = 0;
        for (std::size_t i = 0; i < reminder.alarms.size() && places < alarmLimit; ++i) {
            const Alarm& alarm = reminder.alarms[i];
            if (!waitsForFixes(alarm)) continue;
            ++places;
            const GeoLocation& place = *alarm.structuredLocation->geoLocation;
            const double radius =
                alarm.structuredLocation->radius > 0 ? alarm.structuredLocation->radius : defaultRadius;
            const bool isInside =
                geodesicDistance(fix.latitude, fix.longitude, place.latitude, place.longitude) <= radius;
            const QString key =
                u"%1 %2 %3,%4"_s.arg(reminder.identifier).arg(i).arg(place.latitude).arg(place.longitude);
            const auto before = insidePlaces_.constFind(key);
            const bool wanted = alarm.proximity == AlarmProximity::enter ? isInside : !isInside;
            crossed = crossed || (before != insidePlaces_.constEnd() && *before != isInside && wanted);
            inside.insert(key, isInside);
        }
        if (crossed) due.push_back({reminder, now, true});
    }
    insidePlaces_ = std::move(inside);
    if (!due.empty()) take(std::move(due), now, now);
}

void AlarmScheduler::respond(const QString& identifier, const QString& actionKey) {
    if (identifier != moreNotificationIdentifier && !identifier.startsWith(notificationPrefix)) return;
    // Answered once: a press again would open one of two stacked alarms
    // alone, or the panel on nothing, or put the alarm off twice.
    const uint number = notifications_.serverId(identifier);
    if (const auto done = answered_.constFind(identifier); done != answered_.constEnd() && *done == number) return;
    answered_.insert(identifier, number);
    // Acted on, it has done its work; a server that keeps it leaves that to us.
    detach(notifications_.remove(identifier));
    if (identifier == moreNotificationIdentifier) {
        const QStringList counted = std::exchange(counted_, {});
        for (const QString& reminder : counted) leave(reminder, false);
        emit showRequested(counted);
        settle();
        return;
    }
    const QString reminder = identifier.sliced(notificationPrefix.size());
    // Those the server merged into it were shown as this one: a click opens
    // them all; a button answers this one alone, and the others come back.
    QStringList merged;
    for (const Standing& item : standing_)
        if (item.mergedInto == reminder) merged << item.reminder.identifier;
    const bool opens = actionKey != completeAction && actionKey != snoozeAction;
    leave(reminder, false);
    if (opens)
        for (const QString& other : merged) leave(other, false);
    settle();
    const std::optional<Reminder> saved = store_.reminder(reminder);
    // Its reminder is gone: what the user wanted is not known, so the panel
    // shows, with nothing looked for.
    if (!saved) {
        emit showRequested(opens ? merged : QStringList());
    } else if (actionKey == completeAction) {
        // A second bubble of the same alarm, left by a crash, is pressed
        // after the first: completing again would move a repeat on twice.
        if (!saved->completed) emit completionRequested(reminder);
    } else if (actionKey == snoozeAction) {
        const Date now = wallTime_.now();
        const std::optional<StoreError> error =
            store_.acknowledgeAlarms(reminder, now, wallTime_.calendar, now.addingTimeInterval(snoozeSeconds));
        if (error) qCWarning(lcAlarms).noquote() << "could not put the alarm off:" << error->description;
        check();
    } else {
        emit showRequested(QStringList{reminder} + merged);
    }
}

void AlarmScheduler::completedHere(const QString& identifier) {
    if (!standing(identifier)) return;
    leave(identifier, true);
    settle();
}

void AlarmScheduler::notificationClosed(const QString& identifier, NotificationCloseReason reason) {
    // Dismissed by the user, or timed out by a server that times out
    // whatever it is asked: gone from screen, it no longer stands. What we
    // close ourselves no longer counts as on screen when it goes.
    if (identifier == moreNotificationIdentifier) {
        for (const QString& reminder : std::exchange(counted_, {})) leave(reminder, false);
    } else if (identifier.startsWith(notificationPrefix)) {
        const QString reminder = identifier.sliced(notificationPrefix.size());
        Standing* item = standing(reminder);
        if (!item || !item->alone) return;
        item->alone = false;
        // Not by the user, while one of ours that says the same stands: the
        // server shows that one in its place (dunst stacks alike ones), and
        // this alarm is still to be answered.
        if (reason != NotificationCloseReason::dismissed) {
            const auto alike = std::ranges::find_if(standing_, [&](const Standing& other) {
                return other.alone && other.reminder.identifier != reminder && other.shown == item->shown;
            });
            if (alike != standing_.end()) item->mergedInto = alike->reminder.identifier;
            // Closed for the one being posted, before the server has answered.
            else if (posting_ && posting_->reminder != reminder && posting_->texts == item->shown)
                item->mergedInto = posting_->reminder;
            if (!item->mergedInto.isEmpty()) {
                // Those shown as this one are shown as that one now: dunst
                // merges the first of three alike into the second, then the
                // second into the third. Left behind the second, the first
                // would be posted again, and merged again, without end.
                for (Standing& other : standing_)
                    if (other.mergedInto == reminder) other.mergedInto = item->mergedInto;
                return settle();
            }
        }
        // Dismissed with it, those shown as it.
        if (reason == NotificationCloseReason::dismissed) {
            QStringList merged;
            for (const Standing& other : standing_)
                if (other.mergedInto == reminder) merged << other.reminder.identifier;
            for (const QString& other : merged) leave(other, false);
        }
        leave(reminder, false);
    } else {
        return;
    }
    settle();
}

void AlarmScheduler::serverChanged(bool serves) {
    // What the former server showed went with it.
    for (Standing& item : standing_) {
        if (item.alone) item.sound = false;
        item.alone = false;
        item.mergedInto.clear();
        item.repostsAfterMerges = 0;
    }
    counted_.clear();
    toClose_.clear();
    answered_.clear();
    if (serves && lookedUpTo_) settle();
}

void AlarmScheduler::leave(const QString& identifier, bool closeIt) {
    const auto found =
        std::ranges::find_if(standing_, [&](const Standing& item) { return item.reminder.identifier == identifier; });
    if (found == standing_.end()) return;
    if (closeIt && found->alone) toClose_ << QString(notificationPrefix) + identifier;
    standing_.erase(found);
}

AlarmScheduler::Standing* AlarmScheduler::standing(const QString& identifier) {
    const auto found =
        std::ranges::find_if(standing_, [&](const Standing& item) { return item.reminder.identifier == identifier; });
    return found == standing_.end() ? nullptr : &*found;
}

std::vector<AlarmScheduler::Standing*> AlarmScheduler::byNewest() {
    std::vector<Standing*> ordered;
    for (Standing& item : standing_) ordered.push_back(&item);
    std::ranges::stable_sort(ordered, [](const Standing* a, const Standing* b) {
        return a->group != b->group ? a->group > b->group : a->rank < b->rank;
    });
    return ordered;
}

void AlarmScheduler::reviseShown() {
    bool changed = false;
    const Date now = wallTime_.now();
    for (auto item = standing_.begin(); item != standing_.end();) {
        const std::optional<Reminder> saved = store_.reminder(item->reminder.identifier);
        // Deleted, or open and moved on so that it is not due: its alarm no
        // longer stands, and nor does its notification. Done, it no longer
        // needs counting.
        const bool over = !saved || (saved->completed ? !item->alone : !stillDue(*saved, now));
        if (over) {
            if (item->alone) toClose_ << QString(notificationPrefix) + item->reminder.identifier;
            item = standing_.erase(item);
            changed = true;
            continue;
        }
        // On screen, it follows its reminder: done by another program, it
        // says so without the buttons that would act on it, reopened it has
        // them again, and a new title or time is shown in its place.
        item->reminder = *saved;
        item->completed = saved->completed;
        item->withActions = !saved->completed;
        if (item->alone &&
            textsOf(item->reminder, serverShowsActions_ && item->withActions, item->completed) != item->shown)
            item->repost = changed = true;
        ++item;
    }
    if (changed) settle();
}

bool AlarmScheduler::stillDue(const Reminder& reminder, Date now) {
    if (waitsAtAPlace(reminder)) return true;
    // Of more alarms than go off, the earliest go off: one of them has when any has.
    return std::ranges::any_of(reminder.alarms, [&](const Alarm& alarm) {
        const std::optional<Date> trigger = alarm.structuredLocation ? std::nullopt : triggers_.of(reminder, alarm);
        return trigger && *trigger <= now;
    });
}

void AlarmScheduler::take(std::vector<Due> due, Date at, Date missedUpTo) {
    std::size_t groupStart = 0;
    while (groupStart < due.size()) {
        std::size_t groupEnd = groupStart + 1;
        const auto together = [&](const Due& first, const Due& next) {
            const bool missed = first.firedAt <= missedUpTo && next.firedAt <= missedUpTo;
            return missed || minuteOf(next.firedAt) == minuteOf(first.firedAt);
        };
        while (groupEnd < due.size() && together(due[groupStart], due[groupEnd])) ++groupEnd;
        orderForShowing(due.begin() + std::ptrdiff_t(groupStart), due.begin() + std::ptrdiff_t(groupEnd));
        // One sound a minute, by the minute the alarms are of, not by the
        // time between posts: a timer a few milliseconds early would else
        // silence the next minute.
        const Date& first = due[groupStart].firedAt;
        const long long minute = minuteOf(first <= missedUpTo ? at : first);
        const bool sounds = soundedMinute_ != minute;
        soundedMinute_ = minute;
        const std::uint64_t group = ++lastGroup_;
        for (std::size_t i = groupStart; i < groupEnd; ++i) {
            Due& item = due[i];
            Standing* kept = standing(item.reminder.identifier);
            if (!kept) {
                standing_.push_back({.reminder = item.reminder});
                kept = &standing_.back();
            }
            kept->reminder = std::move(item.reminder);
            kept->group = group;
            kept->rank = i - groupStart;
            kept->acknowledgeAt = item.atPlace ? std::nullopt : std::optional(at);
            kept->repost = true;
            kept->sound = sounds && i == groupStart;
            kept->withActions = true;
            kept->completed = false;
        }
        groupStart = groupEnd;
    }
    settle();
}

void AlarmScheduler::settle() {
    if (settling_) {
        settleAgain_ = true;
        return;
    }
    settling_ = true;
    detach(settling(QPointer(this)));
}

Task<> AlarmScheduler::settling(QPointer<AlarmScheduler> self) {
    const Task<QString> instance = self->notifications_.serverInstance();
    const QString server = co_await instance;
    if (!self) co_return;
    self->serverInstance_ = server;
    // What the last Tavlin left on screen: its numbers are ours now when
    // the same server gave them, so that a press on one comes back to us
    // and a post replaces it.
    const bool sameServer = !server.isEmpty() && server == self->leftServer_;
    const Date now = self->wallTime_.now();
    for (const Left& left : std::exchange(self->left_, {})) {
        const QString notification = QString(notificationPrefix) + left.reminder;
        if (sameServer) self->notifications_.adopt(notification, left.notification);
        // Taken over, it is on screen alone: pushed into the count, it closes.
        const bool alone = self->notifications_.isShown(notification);
        if (Standing* kept = self->standing(left.reminder)) {
            kept->alone = alone;
            // Shown by the Tavlin before, which sounded for it: posted again
            // in place, silently.
            if (alone) kept->sound = false;
            continue;
        }
        const std::optional<Reminder> saved = self->store_.reminder(left.reminder);
        if (!saved || saved->completed || !self->stillDue(*saved, now)) {
            if (alone) self->toClose_ << notification;
            continue;
        }
        self->standing_.push_back(
            {.reminder = *saved, .group = 0, .rank = self->standing_.size(), .alone = alone, .repost = true});
    }
    if (const uint more = std::exchange(self->leftMore_, 0); sameServer && more != 0) {
        self->notifications_.adopt(QString(moreNotificationIdentifier), more);
        // Counting nothing we know yet: the pass posts it anew or closes it.
        self->counted_ = {QString()};
    }

    const Task<NotificationCapabilities> asked = self->notifications_.capabilities();
    const NotificationCapabilities capabilities = co_await asked;
    if (!self) co_return;
    self->serverKeepsNotifications_ = capabilities.persistence;
    self->serverShowsActions_ = capabilities.actions;
    std::size_t missing = 0;
    for (;;) {
        if (!self) co_return;
        self->settleAgain_ = false;
        // Answered ones first, then those a newer minute pushes into the
        // count: never more on screen than the rule allows.
        if (!self->toClose_.isEmpty()) {
            const Task<bool> closing = self->notifications_.remove(self->toClose_.takeFirst());
            const bool closed = co_await closing;
            if (self && closed) self->writeRecord(false);
            continue;
        }
        // Nothing is posted to a server that draws nothing now: each stands,
        // unacknowledged, until it draws again; and what it drew before
        // stands too, its buttons working, rather than be closed for a
        // newer minute that shows nothing in its place.
        if (self->notifications_.drawsNothing()) break;
        std::vector<Standing*> ordered = self->byNewest();
        // Done on another device, a notification says so and stays until
        // the reminder is reopened or the notification dismissed: no alarm
        // to answer, it is neither folded into the count nor counted.
        std::vector<Standing*> done;
        std::erase_if(ordered, [&](Standing* item) {
            if (item->completed) done.push_back(item);
            return item->completed;
        });
        const std::size_t alone = ordered.size() <= shownAtOnce ? ordered.size() : shownBesideMore;
        Standing* toFold = nullptr;
        for (std::size_t i = alone; i < ordered.size() && !toFold; ++i)
            if (ordered[i]->alone) toFold = ordered[i];
        if (toFold) {
            toFold->alone = false;
            const QString reminder = toFold->reminder.identifier;
            // Done or gone (no buttons left), it needs no counting.
            if (!toFold->withActions) self->leave(reminder, false);
            const Task<bool> closing = self->notifications_.remove(QString(notificationPrefix) + reminder);
            co_await closing;
            if (self) self->writeRecord(false);
            continue;
        }
        // Posted in the order they went off, the older first, as they would
        // have been had they come one at a time. One the server shows as an
        // alike one of ours waits while that one stands.
        Standing* toPost = nullptr;
        Standing* shownAsAnother = nullptr;
        std::vector<Standing*> shown(ordered.begin(), ordered.begin() + std::ptrdiff_t(alone));
        shown.insert(shown.end(), done.begin(), done.end());
        for (Standing* item : shown) {
            if (!item->mergedInto.isEmpty()) {
                Standing* into = self->standing(item->mergedInto);
                if (into && into->alone && into->shown == item->shown) {
                    // Gone off again, it is shown as that one is.
                    if (item->repost && !shownAsAnother) shownAsAnother = item;
                    continue;
                }
                // Still standing, the one it went into shows again for both.
                if (into && item->repostsAfterMerges >= kMostRepostsAfterMerges) continue;
                ++item->repostsAfterMerges;
                item->mergedInto.clear();
            }
            const bool earlier =
                !toPost || item->group < toPost->group || (item->group == toPost->group && item->rank < toPost->rank);
            if ((!item->alone || item->repost) && earlier) toPost = item;
        }
        if (shownAsAnother) {
            shownAsAnother->repost = false;
            // Its minute's sound goes with the one that shows it.
            if (Standing* into = self->standing(shownAsAnother->mergedInto);
                into && std::exchange(shownAsAnother->sound, false))
                into->sound = true;
            const std::optional<Date> showsUpTo = shownAsAnother->acknowledgeAt;
            self->acknowledgeShown(*shownAsAnother, showsUpTo);
            continue;
        }
        if (toPost) {
            const QString reminder = toPost->reminder.identifier;
            const bool sound = std::exchange(toPost->sound, false);
            toPost->repost = false;
            const Texts texts =
                self->textsOf(toPost->reminder, capabilities.actions && toPost->withActions, toPost->completed);
            // What it says from now on: a look while the post is under way
            // compares the reminder with it.
            toPost->shown = texts;
            // The alarms it shows: one that goes off again while it is under
            // way is acknowledged by the post that shows it.
            const std::optional<Date> showsUpTo = toPost->acknowledgeAt;
            self->posting_ = Posting{reminder, texts};
            // The minute's sound is noted before it is made: a Tavlin that
            // takes over after a crash at this moment keeps the minute silent.
            if (sound) self->writeRecord(false);
            const Task<bool> posting = self->show(reminder, texts, sound);
            const bool posted = co_await posting;
            if (!self) co_return;
            self->posting_.reset();
            Standing* item = self->standing(reminder);
            if (!item) {
                // Answered while it was being posted.
                if (posted) self->toClose_ << QString(notificationPrefix) + reminder;
                continue;
            }
            if (!posted) {
                ++missing;
                self->leave(reminder, false);
                continue;
            }
            item->alone = true;
            self->answered_.remove(QString(notificationPrefix) + reminder);
            // Noted before it is marked as shown: a Tavlin that ends in
            // between leaves it to the next, which takes it over in place.
            self->writeRecord(false);
            self->acknowledgeShown(*item, showsUpTo);
            continue;
        }
        QStringList counted;
        // One counted that went off again is shown again by the count.
        bool countedWentOff = false;
        for (std::size_t i = alone; i < ordered.size(); ++i) {
            counted << ordered[i]->reminder.identifier;
            countedWentOff = std::exchange(ordered[i]->repost, false) || countedWentOff;
        }
        if (counted != self->counted_ || (countedWentOff && !counted.isEmpty())) {
            self->counted_ = counted;
            if (counted.isEmpty()) {
                const Task<bool> closing = self->notifications_.remove(QString(moreNotificationIdentifier));
                co_await closing;
                if (self) self->writeRecord(false);
                continue;
            }
            std::vector<std::optional<Date>> countsUpTo;
            for (const QString& reminder : counted) countsUpTo.push_back(self->standing(reminder)->acknowledgeAt);
            const Task<bool> posting = self->showMore(counted);
            const bool posted = co_await posting;
            if (!self) co_return;
            if (posted) {
                self->answered_.remove(QString(moreNotificationIdentifier));
                self->writeRecord(false);
            }
            for (qsizetype i = 0; i < counted.size(); ++i) {
                Standing* item = self->standing(counted[i]);
                if (!item) continue;
                if (!posted) {
                    ++missing;
                    self->leave(counted[i], false);
                } else {
                    self->acknowledgeShown(*item, countsUpTo[std::size_t(i)]);
                }
            }
            if (!posted) self->counted_.clear();
            continue;
        }
        if (self->settleAgain_) continue;
        break;
    }
    if (missing > 0) {
        qCDebug(lcAlarms) << missing << "due reminders not shown";
        if (!std::exchange(self->warnedNoServer_, true))
            qCWarning(lcAlarms) << "no notification server took the alarms of due reminders; they show as overdue";
    }
    self->writeRecord(false);
    self->settling_ = false;
}

void AlarmScheduler::acknowledgeShown(Standing& item, std::optional<Date> at) {
    if (item.acknowledgeAt == at) item.acknowledgeAt.reset();
    if (!at) return;
    // A copy: the save may tell of a change, which may move what stands.
    const QString identifier = item.reminder.identifier;
    if (const std::optional<StoreError> error = store_.acknowledgeAlarms(identifier, *at, wallTime_.calendar))
        qCWarning(lcAlarms).noquote() << "could not mark an alarm as shown:" << error->description;
}

void AlarmScheduler::closeOnQuit() {
    timer_.cancel();
    // Never started (a developer run beside the user's Tavlin): nothing of
    // ours is on screen, and the record is the other Tavlin's.
    if (!lookedUpTo_) return;
    for (const Standing& item : standing_)
        if (item.alone) notifications_.closeNow(QString(notificationPrefix) + item.reminder.identifier);
    if (!counted_.isEmpty()) notifications_.closeNow(QString(moreNotificationIdentifier));
    writeRecord(true);
}

// The record: which server gave the numbers, whether they were closed on
// quitting, and the reminders standing, newest first, with the number of
// each one on screen alone (0: counted).
void AlarmScheduler::writeRecord(bool closed) {
    if (recordPath_.isEmpty()) return;
    QJsonArray alarms;
    for (const Standing* item : byNewest()) {
        const uint id =
            item->alone ? notifications_.serverId(QString(notificationPrefix) + item->reminder.identifier) : 0;
        alarms.append(QJsonObject{{u"reminder"_s, item->reminder.identifier}, {u"notification"_s, qint64(id)}});
    }
    QJsonObject record{{u"server"_s, serverInstance_},
                       {u"zone"_s, wallTime_.calendar.timeZone().identifier()},
                       {u"closed"_s, closed},
                       {u"more"_s, qint64(notifications_.serverId(QString(moreNotificationIdentifier)))},
                       {u"alarms"_s, alarms}};
    if (soundedMinute_) record.insert(u"soundedMinute"_s, qint64(*soundedMinute_));
    QDir().mkpath(QFileInfo(recordPath_).absolutePath());
    QSaveFile file(recordPath_);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(record).toJson(QJsonDocument::Compact)) < 0 ||
        !file.commit())
        qCWarning(lcAlarms).noquote() << "could not note the alarms on screen in" << recordPath_;
}

std::optional<TimeZone> AlarmScheduler::readRecord() {
    if (recordPath_.isEmpty()) return std::nullopt;
    QFile file(recordPath_);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    if (!record.value(u"closed"_s).toBool()) leftServer_ = record.value(u"server"_s).toString();
    leftMore_ = uint(record.value(u"more"_s).toInteger());
    if (record.contains(u"soundedMinute"_s)) soundedMinute_ = record.value(u"soundedMinute"_s).toInteger();
    for (const QJsonValue& value : record.value(u"alarms"_s).toArray()) {
        const QJsonObject alarm = value.toObject();
        const QString reminder = alarm.value(u"reminder"_s).toString();
        if (!reminder.isEmpty()) left_.push_back({reminder, uint(alarm.value(u"notification"_s).toInteger())});
    }
    return TimeZone::fromIdentifier(record.value(u"zone"_s).toString());
}

void AlarmScheduler::orderForShowing(std::vector<Due>::iterator begin, std::vector<Due>::iterator end) const {
    // A reminder without a due date comes after those with one.
    const auto dueOf = [this](const Due& item) {
        const DateComponentsView components = item.reminder.dueDateComponents;
        const std::optional<Date> due = components ? wallTime_.calendar.date(*components) : std::nullopt;
        return due;
    };
    std::vector<std::pair<std::optional<Date>, Due*>> keyed;
    for (auto item = begin; item != end; ++item) keyed.emplace_back(dueOf(*item), &*item);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first && (!b.first || *a.first < *b.first);
        return QString::localeAwareCompare(a.second->reminder.title, b.second->reminder.title) < 0;
    });
    std::vector<Due> ordered;
    ordered.reserve(keyed.size());
    for (const auto& [due, item] : keyed) ordered.push_back(std::move(*item));
    std::move(ordered.begin(), ordered.end(), begin);
}

NotificationRequest AlarmScheduler::staying(NotificationRequest request) const {
    request.staysUntilActedOn = true;
    request.resident = serverKeepsNotifications_;
    return request;
}

AlarmScheduler::Texts AlarmScheduler::textsOf(const Reminder& reminder, bool withActions, bool completed) const {
    QString body = bodyOf(reminder);
    if (completed) body = body.isEmpty() ? u"Completed"_s : u"Completed\n"_s + body;
    return {.title = titleOf(reminder), .body = body, .withActions = withActions};
}

Task<bool> AlarmScheduler::show(const QString& identifier, const Texts& texts, bool withSound) {
    NotificationRequest request{.identifier = QString(notificationPrefix) + identifier,
                                .title = texts.title,
                                .body = texts.body,
                                .actions = {NotificationAction::click()},
                                .withSound = withSound};
    if (texts.withActions) {
        request.actions.push_back({QString(completeAction), u"Mark as Completed"_s});
        request.actions.push_back({QString(snoozeAction), u"Remind Me in 1 Hour"_s});
    }
    return notifications_.add(staying(std::move(request)));
}

Task<bool> AlarmScheduler::showMore(QStringList identifiers) {
    NotificationRequest request{.identifier = QString(moreNotificationIdentifier),
                                .title = u"%1 more reminders are due"_s.arg(identifiers.size()),
                                .body = {},
                                .actions = {NotificationAction::click()},
                                .withSound = false};
    return notifications_.add(staying(std::move(request)));
}

// "call the plumber · Hardware store": the place of its first alarm at one.
QString AlarmScheduler::titleOf(const Reminder& reminder) const {
    for (const Alarm& alarm : reminder.alarms) {
        if (alarm.structuredLocation && !alarm.structuredLocation->title.isEmpty())
            return reminder.title + u" · "_s + alarm.structuredLocation->title;
    }
    return reminder.title;
}

// "17:00 · Reminders", the day before the time when it is not today, and
// the first line of the notes under it.
QString AlarmScheduler::bodyOf(const Reminder& reminder) const {
    QStringList parts;
    const Calendar& calendar = wallTime_.calendar;
    if (reminder.dueDateComponents) {
        if (const std::optional<Date> due = calendar.date(*reminder.dueDateComponents)) {
            const ShortDateFormats& formats = ShortDateFormats::of(calendar);
            QStringList when;
            if (!reminder.dueDateComponents->hasTime() || !calendar.isDateInSameDay(*due, wallTime_.now()))
                when << formats.weekdayDayMonth(*due);
            if (reminder.dueDateComponents->hasTime()) when << formats.time(*due);
            parts << when.join(u' ');
        }
    }
    for (const ReminderList& list : store_.lists())
        if (list.identifier == reminder.listIdentifier && !list.title.isEmpty()) parts << list.title;
    QString body = parts.join(u" · "_s);
    const QString firstLine = reminder.notes.section(u'\n', 0, 0).trimmed();
    if (!firstLine.isEmpty()) body += (body.isEmpty() ? QString() : u"\n"_s) + firstLine;
    return body;
}

}  // namespace tavlin::platform
