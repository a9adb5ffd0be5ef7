#pragma once

#include "platform/alarms/WallClockChanges.h"
#include "platform/core/Calendar.h"
#include "platform/core/Clock.h"
#include "platform/core/Date.h"
#include "platform/core/Task.h"
#include "platform/eventstore/AlarmTrigger.h"
#include "platform/eventstore/Reminder.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tavlin::platform {

class EventStore;
class LocationManager;
class NotificationCenter;
enum class NotificationCloseReason;
class PowerEvents;
struct Location;
struct NotificationRequest;

// The wall clock and the user's calendar, or a test's.
struct AlarmWallTime {
    std::function<Date()> now = Date::now;
    Calendar calendar = Calendar::current();
};

// Delivers the alarms of the open reminders as desktop notifications: on
// this desktop no service watches the reminders' files, so Tavlin keeps
// their alarms itself while it runs.
//
// One timer on the clock, for the earliest alarm to come; each time it
// goes off, and after every change of the store, a wake from sleep or a
// change of the system's wall clock (`check`), the alarms that went off since the last
// look are shown, each reminder once however many of its alarms went off,
// and acknowledged in the store so that no client shows them again. At
// `start`, the last look is a day ago: alarms missed while Tavlin was not
// running are shown then, older ones are left alone. An alarm that some
// client acknowledged is not shown. Where no notification server shows
// them, one warning is logged and nothing is acknowledged.
//
// Alarms at a place go off when a fix of the location service crosses
// their radius (into it on arriving, out of it on leaving), once per
// crossing; fixes are asked for at each look, and every few minutes while
// any such alarm waits. Without a location service they never go off.
//
// An alarm that reaches the store after its minute (a reminder synced in
// from another device) is shown when it arrives, as at start: every look
// shows the alarms of the last day that no client acknowledged and that
// Tavlin has not shown yet.
//
// A notification stays until the user acts on it or dismisses it. Of the
// alarms the user has not answered, at most four stand on screen: up to
// four one by one; past four, the three newest (of one minute, due first,
// then by title) and one that counts all the others, whose click shows
// them. A newer minute's alarms push older ones into that count. One sound
// per minute of alarms, on the first notification of the minute.
//
// Responses: "complete" asks for the reminder to be completed (the shell
// does it as the panel would), "snooze" adds an alarm an hour later, a
// click asks for the reminder to be shown; each closes the notification,
// and a press again before the server has closed it (a double click) does
// nothing.
// Completed in Tavlin otherwise (`completedHere`), its notification closes
// too; completed by another program, it stays, says so and loses its
// buttons, and gets them back when the reminder is reopened. A notification
// follows its reminder: a new title, time or list is shown in its place; a
// reminder deleted, or moved so that none of its alarms has gone off, no
// longer stands and its notification closes. A press on one whose reminder
// is gone shows the panel.
//
// What the server does unasked: restarted (another owner of its name), it
// showed nothing of ours, and everything that stands is shown again. One
// that closes a notification to show an alike one in its place (dunst's
// stacking) has not had it answered: it stays, behind that one, and is
// shown again once that one is answered; dismissed, both go. One that
// takes notifications but draws none (xfce4-notifyd's Do not disturb)
// gets none: they stand, unacknowledged, until it draws again.
//
// What stands on screen is noted in a file (`setRecordPath`) as each
// notification is posted or closed, so that the next Tavlin takes them
// over: after a crash it posts them again in place, after `closeOnQuit` it
// shows them again. The file keeps the zone too, so that a zone changed
// while no Tavlin ran is followed as one changed while it runs.
// Main thread only.
class AlarmScheduler : public QObject {
    Q_OBJECT

public:
    static constexpr QLatin1StringView notificationPrefix{"alarm-"};
    static constexpr QLatin1StringView moreNotificationIdentifier{"alarms-more"};
    static constexpr QLatin1StringView completeAction{"complete"};
    static constexpr QLatin1StringView snoozeAction{"snooze"};
    static constexpr double missedWindowSeconds = 24 * 3600;
    static constexpr double snoozeSeconds = 3600;
    // How often the location service is asked while alarms at a place wait.
    static constexpr double placeCheckSeconds = 300;
    // The radius of an alarm at a place that gives none, in metres.
    static constexpr double defaultRadius = 100;
    // Alarms shown one by one; from one more, the newest `shownBesideMore`
    // and one that counts the others.
    static constexpr std::size_t shownAtOnce = 4;
    static constexpr std::size_t shownBesideMore = 3;
    // Of a reminder with more alarms than this (a client that writes one
    // per nag), the earliest this many go off.
    static constexpr std::size_t alarmLimit = 100;
    // How many of the alarms to come a look at every reminder keeps for the
    // looks at changes after it.
    static constexpr std::size_t keptAlarms = 256;

    // `wallTime` gives the time of day and the zone that floating times are
    // read in; the timer runs on `clock`.
    AlarmScheduler(EventStore& store, NotificationCenter& notifications, PowerEvents& powerEvents,
                   AlarmWallTime wallTime = {}, Clock& clock = Clock::main(), QObject* parent = nullptr);
    ~AlarmScheduler() override;

    // Shows what was missed in the last day and arms the timer; called once,
    // when the store has access.
    void start();
    // Shows what went off since the last look and arms the timer again.
    void check();
    // Floating and date-only times are read in `zone` from now on (the
    // system's zone changed), and the timer is armed again. Tavlin's alarms
    // that were written at the instant of a floating due time in the former
    // zone are set to follow the due time, as it writes them now.
    void setTimeZone(const TimeZone& zone);
    // Where fixes for the alarms at a place come from; none: they never go off.
    void setLocationManager(LocationManager* manager);
    // When the armed timer goes off; nothing while none is armed.
    std::optional<Date> nextFireDate() const { return fireDate_; }
    // The file that notes the alarms on screen, read at `start`; empty: none.
    void setRecordPath(const QString& path) { recordPath_ = path; }
    // Tavlin quits: its alarms on screen are closed, since their buttons
    // would act on nothing, and noted for the next start to show again.
    void closeOnQuit();
    // The reminder was completed in Tavlin (the panel, an AI tool): that
    // answers its alarm, whose notification closes.
    void completedHere(const QString& identifier);

signals:
    void completionRequested(const QString& identifier);
    // A click on an alarm: show these reminders, selected.
    void showRequested(const QStringList& identifiers);

private:
    // A reminder whose alarms went off since the last look.
    struct Due {
        Reminder reminder;
        Date firedAt;          // its latest alarm that went off
        bool atPlace = false;  // a crossing, which has nothing to acknowledge
    };

    // The reminders whose alarms went off in the day up to `to` and were not
    // shown, and the first alarm after `to` (acknowledged ones left out).
    struct Look {
        std::vector<Due> due;
        std::optional<Date> next;
        bool waitsForPlaces = false;
    };
    void lookAndArm();
    void followDueTimes(const Calendar& former);
    // An alarm of a floating time shown at its minute in the former zone is
    // not shown at that minute again here (later, after moving west): its
    // acknowledgement goes with it.
    void carryAcknowledgements(const Calendar& former);
    // Every open reminder looked at; the alarms still to come are kept for
    // the looks at changes after it.
    Look lookAtAll(Date to);
    // Only the reminders changed since the last look, and the earliest kept
    // alarm; nothing where only a look at all of them tells (or where one
    // went off: that look shows them all).
    std::optional<Look> lookAtChanges(Date from, Date to);
    // Calls `visit` with the time of each of the reminder's alarms that no
    // client acknowledged; nothing for one with more alarms than a plan has.
    template <class Visit>
    void forEachUnacknowledged(const Reminder& reminder, Visit&& visit);
    // Whether the alarm of the reminder at `trigger` was shown (or tried).
    bool wasShown(const QString& identifier, Date trigger) const;
    // Forgets what was shown before the day up to `now`.
    void forgetShownBefore(Date now);
    // Brings what stands in line with the reminders: done, gone, no longer
    // due, or showing other texts than their notifications.
    void reviseShown();
    // Whether the reminder still needs the user: an alarm of it has gone
    // off by `now`, or it waits at a place.
    bool stillDue(const Reminder& reminder, Date now);
    // Whether an alarm of the reminder, open, still goes off at `at`.
    bool stillGoesOff(const QString& identifier, Date at);
    // Whether the reminder's alarms can be read; logs once per file why not.
    bool readable(const Reminder& reminder, const Alarm& alarm);
    void reportOnce(const Reminder& reminder, const QString& problem);
    void sayOnce(const QString& line);
    // Where the reminder is kept, to name it in the log.
    QString fileOf(const Reminder& reminder) const;
    void arm(std::optional<Date> fireDate, Date now);
    void respond(const QString& identifier, const QString& actionKey);
    void locationsUpdated(const std::vector<Location>& fixes);
    bool asksForPlaces() const;
    // Takes `due` in groups: what went off up to `missedUpTo` (while Tavlin
    // did not run or the machine slept, or before it reached the store) in
    // one, the others by their minute; each is acknowledged at `at` once shown.
    void take(std::vector<Due> due, Date at, Date missedUpTo);
    // The group in the order it is shown: due first, then by title.
    void orderForShowing(std::vector<Due>::iterator begin, std::vector<Due>::iterator end) const;
    // Brings the notifications on screen in line with `standing_`, one
    // call at a time, until nothing is left to do.
    void settle();
    static Task<> settling(QPointer<AlarmScheduler> self);
    // The reminder's alarm no longer stands: answered, or gone from screen.
    void leave(const QString& identifier, bool closeIt);
    void notificationClosed(const QString& identifier, NotificationCloseReason reason);
    // Another server, or none: nothing of ours is on screen any more.
    void serverChanged(bool serves);
    // What the last Tavlin left on screen; the zone it read floating times in.
    std::optional<TimeZone> readRecord();
    void writeRecord(bool closed);
    // What a notification of the reminder says.
    struct Texts {
        QString title;
        QString body;
        bool withActions = false;
        friend bool operator==(const Texts&, const Texts&) = default;
    };
    Texts textsOf(const Reminder& reminder, bool withActions, bool completed) const;
    Task<bool> show(const QString& identifier, const Texts& texts, bool withSound);
    Task<bool> showMore(QStringList identifiers);
    NotificationRequest staying(NotificationRequest request) const;
    QString titleOf(const Reminder& reminder) const;
    QString bodyOf(const Reminder& reminder) const;

    EventStore& store_;
    NotificationCenter& notifications_;
    AlarmWallTime wallTime_;
    AlarmTriggerDates triggers_;
    Clock& clock_;
    std::optional<Date> lookedUpTo_;  // nothing before start
    bool checking_ = false;
    bool checkAgain_ = false;  // a change was told during a look

    // An alarm still to come, as a look found it.
    struct Upcoming {
        Date at;
        QString identifier;
    };
    // The earliest alarms still to come, the earliest on top (a heap), as
    // the last look at all left them and as changes added to them since, so
    // that a change of one reminder costs one reminder. A change leaves the
    // reminder's former alarms where they are: each is checked against the
    // store when it comes to the top, and dropped when it no longer holds.
    std::vector<Upcoming> upcoming_;
    // What the kept alarms follow; nothing: the next look is at all.
    struct Followed {
        std::uint64_t revision = 0;  // the store's, as last looked at
        Date nextDay;                // the start of the day after the last look at all
        // Every alarm before it is kept; nothing: every alarm is.
        std::optional<Date> horizon;
    };
    std::optional<Followed> followed_;
    // The open reminders with an alarm at a place that waits for fixes.
    QSet<QString> atPlaces_;
    ScheduledAction timer_;
    std::optional<Date> fireDate_;
    WallClockChanges wallClockChanges_;
    QPointer<LocationManager> location_;
    // Whether the last fix was inside each alarm's radius, by reminder, alarm and place.
    QHash<QString, bool> insidePlaces_;
    QSet<QString> reported_;
    bool warnedNoServer_ = false;
    // The alarms of the last day shown (or tried), by reminder and trigger.
    QHash<QString, Date> shown_;

    // An alarm the user has not answered: on screen alone, counted by the
    // "more" notification, or about to be one of them.
    struct Standing {
        Reminder reminder;
        std::uint64_t group = 0;  // the larger, the newer
        std::size_t rank = 0;     // its place in the group
        // When to acknowledge it once shown; nothing: done, or nothing to do.
        std::optional<Date> acknowledgeAt;
        bool alone = false;   // on screen alone, as last posted
        bool repost = false;  // to post again: it went off again, or its reminder changed
        bool sound = false;   // the first of a minute that sounds
        bool withActions = true;
        bool completed = false;  // by another program, while on screen
        Texts shown;             // as last posted
        // The reminder whose notification the server shows in place of this
        // one's, alike (dunst's stacking); empty: none.
        QString mergedInto;
        // How often it was posted again as the one it was merged into lost
        // its place: a server that merges in ways not foreseen here stops
        // being asked after a few.
        int repostsAfterMerges = 0;
    };
    std::vector<Standing> standing_;
    // The notification being posted, until the server answers: the server
    // may close an alike one for it before its answer comes.
    struct Posting {
        QString reminder;
        Texts texts;
    };
    std::optional<Posting> posting_;
    Standing* standing(const QString& identifier);
    // Marks the alarms of one just shown, alone or counted, as shown, once:
    // those that went off up to `at`, when it was posted. One that went off
    // since waits for the post that shows it.
    void acknowledgeShown(Standing& item, std::optional<Date> at);
    // In the order they are shown: the newest group first, each by rank.
    std::vector<Standing*> byNewest();
    std::uint64_t lastGroup_ = 0;
    // The minute of the alarms that last asked for a sound.
    std::optional<long long> soundedMinute_;
    // What the "more" notification counts, as last posted.
    QStringList counted_;
    // Notifications to close: alarms answered while on screen.
    QStringList toClose_;
    // The server's number of each notification answered, by identifier,
    // until it is posted again: a second press that reaches us before the
    // server has closed it (a double click) was made on what is done.
    QHash<QString, uint> answered_;
    bool settling_ = false;
    bool settleAgain_ = false;
    bool serverKeepsNotifications_ = false;
    bool serverShowsActions_ = false;
    QString recordPath_;
    // The alarms the last Tavlin left on screen, until this one has placed
    // them: read at start, taken in by the first settling.
    struct Left {
        QString reminder;
        uint notification = 0;
    };
    std::vector<Left> left_;
    uint leftMore_ = 0;
    // The server that gave their numbers; empty where they mean nothing
    // now (closed on quitting).
    QString leftServer_;
    QString serverInstance_;
};

}  // namespace tavlin::platform
