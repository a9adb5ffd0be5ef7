// Every kind of edit, on reminders that other programs wrote with every
// kind of alarm, in every form of due time: what the file holds after it,
// and which alarms ring from then on.

#include "mcp/JSONRPCCodec.h"
#include "mcp/MCPService.h"
#include "mcp/ReminderTools.h"
#include "panel/EffectiveParse.h"
#include "panel/InlineEdit.h"
#include "platform/alarms/AlarmScheduler.h"
#include "platform/desktop/NotificationCenter.h"
#include "platform/eventstore/AlarmTrigger.h"
#include "platform/eventstore/VdirEventStore.h"
#include "store/ReminderStoreFixture.h"
#include "support/FakeNotificationServer.h"
#include "support/MainLoop.h"
#include "support/PrivateSessionBus.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QRegularExpression>
#include <nlohmann/json.hpp>

#include <map>
#include <set>

using namespace tavlin::platform;
using namespace Qt::StringLiterals;
using tavlin::store::ReminderStore;

namespace {

// The alarm a reminder's file holds.
enum class AlarmState {
    none,              // todoman's to-do with a time and no alarm, due 09:00
    pending,           // an alarm 15 minutes before 11:00, to come
    acknowledged,      // an alarm at 09:00 (a date-time), shown
    several,           // due 11:00: two hours before (shown), 15 minutes before (to come)
    tavlinsFollowing,  // due 09:00: an offset of nothing from it as Tavlin writes it, shown
    absolutePending,   // due 11:00: an alarm at 10:30 (a date-time), to come
};
constexpr AlarmState allStates[] = {AlarmState::none,    AlarmState::pending,          AlarmState::acknowledged,
                                    AlarmState::several, AlarmState::tavlinsFollowing, AlarmState::absolutePending};

enum class DueForm { utc, floating, zone };

// What the edit does to the due time.
enum class DueChange { none, later, toThePast, tomorrow };

enum class Edit {
    panelRename,
    panelMove,
    panelPriority,
    panelDueLater,
    toolTitle,
    toolList,
    toolPriority,
    toolNotes,
    toolDueToThePast,
    rescheduleTomorrow,
};

DueChange dueChangeOf(Edit edit) {
    switch (edit) {
    case Edit::panelDueLater: return DueChange::later;
    case Edit::toolDueToThePast: return DueChange::toThePast;
    case Edit::rescheduleTomorrow: return DueChange::tomorrow;
    default: return DueChange::none;
    }
}

const char* nameOf(AlarmState state) {
    switch (state) {
    case AlarmState::none: return "none";
    case AlarmState::pending: return "pending";
    case AlarmState::acknowledged: return "acknowledged";
    case AlarmState::several: return "several";
    case AlarmState::tavlinsFollowing: return "following";
    case AlarmState::absolutePending: return "absolute";
    }
    return "";
}

// The hour (Amsterdam) the reminder is due at before the edit.
int dueHourOf(AlarmState state) {
    return state == AlarmState::pending || state == AlarmState::several || state == AlarmState::absolutePending ? 11
                                                                                                                : 9;
}

// A to-do as another client writes it: the due line in `form`, and its alarms.
QByteArray fileOf(AlarmState state, DueForm form) {
    const int hour = dueHourOf(state);
    QByteArray due;
    switch (form) {
    case DueForm::utc: due = "DUE:20260304T" + QByteArray::number(hour - 1).rightJustified(2, '0') + "0000Z"; break;
    case DueForm::floating: due = "DUE:20260304T" + QByteArray::number(hour).rightJustified(2, '0') + "0000"; break;
    case DueForm::zone:
        due = "DUE;TZID=Europe/Amsterdam:20260304T" + QByteArray::number(hour).rightJustified(2, '0') + "0000";
        break;
    }
    const QByteArray name = nameOf(state);
    const auto alarm = [&](const QByteArray& uid, const QByteArray& lines) {
        return "BEGIN:VALARM\nUID:" + uid + "\nACTION:DISPLAY\n" + lines + "END:VALARM\n";
    };
    QByteArray alarms;
    switch (state) {
    case AlarmState::none: break;
    case AlarmState::pending:
        alarms = alarm(name + "-a", "DESCRIPTION:" + name + "\nTRIGGER;RELATED=END:-PT15M\n");
        break;
    case AlarmState::acknowledged:
        alarms = alarm(name + "-a", "DESCRIPTION:" + name +
                                        "\nTRIGGER;VALUE=DATE-TIME:20260304T080000Z\nACKNOWLEDGED:20260304T080005Z\n");
        break;
    case AlarmState::several:
        alarms = alarm(name + "-a", "DESCRIPTION:" + name + "\nTRIGGER:-PT2H\nACKNOWLEDGED:20260304T080005Z\n") +
                 alarm(name + "-b", "DESCRIPTION:" + name + "\nTRIGGER;RELATED=END:-PT15M\n");
        break;
    case AlarmState::tavlinsFollowing:
        alarms = alarm(name + "-a", "DESCRIPTION:Reminder\nTRIGGER;RELATED=END:PT0S\nACKNOWLEDGED:20260304T080005Z\n");
        break;
    case AlarmState::absolutePending:
        alarms = alarm(name + "-a", "DESCRIPTION:" + name + "\nTRIGGER;VALUE=DATE-TIME:20260304T093000Z\n");
        break;
    }
    return crlf("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//another client//EN\nBEGIN:VTODO\nUID:" + name +
                "\nSUMMARY:Task " + name + "\n" + due + "\nSTATUS:NEEDS-ACTION\n" + alarms +
                "END:VTODO\nEND:VCALENDAR\n");
}

// The minutes (Amsterdam, 4 March 2026; 24 * 60 more for the next day)
// at which the reminder's alarms ring from the edit on.
std::vector<int> ringsAfter(AlarmState state, DueChange change) {
    const int due = dueHourOf(state) * 60;
    const int tomorrow = 24 * 60;
    switch (change) {
    case DueChange::none:
        if (state == AlarmState::pending || state == AlarmState::several) return {10 * 60 + 45};
        if (state == AlarmState::absolutePending) return {10 * 60 + 30};
        return {};
    case DueChange::later: {
        // Two and a half hours later: offsets move with it, the time's own
        // alarm is set anew, and what the move puts in the past is done. An
        // alarm at a time of its own keeps it.
        const int moved = due + 150;
        if (state == AlarmState::pending) return {moved - 15, moved};
        if (state == AlarmState::several) return {moved - 120, moved - 15, moved};
        if (state == AlarmState::absolutePending) return {10 * 60 + 30, moved};
        return {moved};
    }
    case DueChange::toThePast:
        if (state == AlarmState::absolutePending) return {10 * 60 + 30};
        return {};
    case DueChange::tomorrow:
        if (state == AlarmState::pending) return {tomorrow + due - 15, tomorrow + due};
        if (state == AlarmState::several) return {tomorrow + due - 120, tomorrow + due - 15, tomorrow + due};
        if (state == AlarmState::absolutePending) return {10 * 60 + 30, tomorrow + due};
        return {tomorrow + due};
    }
    return {};
}

QString hhmm(int minute) {
    return u"%1:%2"_s.arg((minute / 60) % 24, 2, 10, QChar(u'0')).arg(minute % 60, 2, 10, QChar(u'0'));
}

// The VALARM blocks of a file, unfolded, in order.
QStringList alarmBlocksOf(const QByteArray& file) {
    const QString text = QString::fromUtf8(QByteArray(file).replace("\r\n ", ""));
    QStringList blocks;
    static const QRegularExpression block(u"BEGIN:VALARM\r\n.*?END:VALARM"_s,
                                          QRegularExpression::DotMatchesEverythingOption);
    for (auto match = block.globalMatch(text); match.hasNext();) blocks << match.next().captured();
    return blocks;
}

QStringList uidsOf(const QStringList& blocks) {
    QStringList uids;
    static const QRegularExpression uid(u"\r\nUID:([^\r]*)"_s);
    for (const QString& block : blocks) uids << uid.match(block).captured(1);
    return uids;
}

struct EditCase {
    Edit edit;
    DueForm form;
};

std::string caseName(const ::testing::TestParamInfo<EditCase>& info) {
    static const char* edits[] = {"PanelRename",      "PanelMove",         "PanelPriority", "PanelDueLater",
                                  "ToolTitle",        "ToolList",          "ToolPriority",  "ToolNotes",
                                  "ToolDueToThePast", "RescheduleTomorrow"};
    static const char* forms[] = {"Utc", "Floating", "Zone"};
    return std::string(edits[int(info.param.edit)]) + forms[int(info.param.form)];
}

// The store over a folder of such files at 10:00 on Wednesday 4 March 2026
// in Amsterdam, with Tavlin's alarms, its AI tools and the panel's edit,
// and a notification server that records what it is asked to show.
class AlarmsThroughEdits : public ReminderStoreFixture, public ::testing::WithParamInterface<EditCase> {
protected:
    void SetUp() override {
        if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(bus.isRunning());
        formerZone = TimeZone::current();
        TimeZone::setCurrent(zone("Europe/Amsterdam"));
        writeTestFile(folder(u"home"_s) + u"displayname"_s, "Home");
        writeTestFile(folder(u"work"_s) + u"displayname"_s, "Work");
        for (const AlarmState state : allStates) {
            writeTestFile(folder(u"home"_s) + QString::fromLatin1(nameOf(state)) + u".ics"_s,
                          fileOf(state, GetParam().form));
        }
        // Rings last, after whatever the others ring: once it is shown, all
        // before it have been.
        writeTestFile(folder(u"home"_s) + u"sentinel.ics"_s,
                      crlf("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//another client//EN\nBEGIN:VTODO\nUID:sentinel\n"
                           "SUMMARY:Sentinel\nSTATUS:NEEDS-ACTION\nBEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:s\n"
                           "TRIGGER;VALUE=DATE-TIME:20260305T230000Z\nEND:VALARM\nEND:VTODO\nEND:VCALENDAR\n"));
        ASSERT_EQ(vdir.requestFullAccess(), std::nullopt);
        store = std::make_unique<ReminderStore>(vdir, settings, power, places,
                                                tavlin::store::WallClock{[this] { return wallNow(); }, calendar});
        store->start();
        clock.runDueActions();
        // The store's refresh each minute would fill the main loop as the
        // test moves a day on at once; the alarms do not need it.
        power.sleepDisplay();
        for (const AlarmState state : allStates) before[state] = alarmBlocksOf(fileText(state));

        server.emplace(bus.connect());
        ASSERT_TRUE(server->isRegistered());
        notifications.emplace(bus.connect(), callClock);
        scheduler.emplace(vdir, *notifications, power, AlarmWallTime{[this] { return wallNow(); }, calendar}, clock);
        // As the shell wires it: the store's own writes are told to the alarms.
        QObject::connect(store.get(), &ReminderStore::remindersChanged, &*scheduler, &AlarmScheduler::check);
        scheduler->start();

        tools = std::make_unique<tavlin::mcp::ReminderTools>(
            *store, settings, tavlin::store::WallClock{[this] { return wallNow(); }, calendar});
        service = std::make_unique<tavlin::mcp::MCPService>(u"1"_s, tavlin::mcp::ReminderTools::serverInstructions(),
                                                            tools->makeTools());
    }
    void TearDown() override {
        scheduler.reset();
        store.reset();
        if (formerZone) TimeZone::setCurrent(*formerZone);
    }

    QString folder(const QString& name) const { return QDir::cleanPath(root.path()) + u'/' + name + u'/'; }
    QByteArray fileText(AlarmState state) {
        const std::optional<QString> path = vdir.locationOf(QString::fromLatin1(nameOf(state)));
        return path ? readTestFile(*path) : QByteArray();
    }
    Reminder saved(AlarmState state) { return vdir.reminder(QString::fromLatin1(nameOf(state))).value(); }

    // The reminder as the store shows it now.
    Reminder shown(AlarmState state) {
        for (const Reminder& reminder : store->reminders())
            if (reminder.identifier == QString::fromLatin1(nameOf(state))) return reminder;
        ADD_FAILURE() << "not shown: " << nameOf(state);
        return {};
    }

    // The panel's edit of the reminder's line, saved as the panel saves it.
    void editInThePanel(AlarmState state, const std::function<QString(const QString&, const QString&)>& change) {
        const Reminder reminder = shown(state);
        tavlin::panel::InlineEdit edit;
        edit.start(reminder, store->lists());
        const QString dateText = edit.editingPreviousDateText().value_or(QString());
        edit.setEditingText(change(edit.editingText(), dateText));
        QStringList titles;
        for (const ReminderList& list : store->lists()) titles << list.title;
        const tavlin::panel::ReadingContext context{.listTitles = titles, .now = wallNow(), .calendar = calendar};
        const std::optional<tavlin::parsing::ParsedQuickAdd> parsed = edit.finish(context);
        ASSERT_TRUE(parsed) << edit.editingText().toStdString();
        const auto saving = store->update(*parsed, reminder);
        clock.runDueActions();
        ASSERT_TRUE(saving.isDone());
        EXPECT_EQ(saving.result(), ReminderStore::UpdateOutcome::saved);
    }

    // update_reminder, as an assistant calls it.
    void callTool(AlarmState state, nlohmann::json arguments) {
        arguments["id"] = nameOf(state);
        const nlohmann::json request = {{"jsonrpc", "2.0"},
                                        {"id", 1},
                                        {"method", "tools/call"},
                                        {"params", {{"name", "update_reminder"}, {"arguments", arguments}}}};
        const auto task = service->handle(tavlin::mcp::JSONRPCCodec::serialize(request));
        clock.runDueActions();
        ASSERT_TRUE(task.isDone() && task.result());
        const nlohmann::json result = nlohmann::json::parse(task.result()->toStdString()).at("result");
        EXPECT_FALSE(result.value("isError", false)) << result.dump();
    }

    void apply(Edit edit, AlarmState state) {
        const int laterHour = dueHourOf(state) + 2;
        switch (edit) {
        case Edit::panelRename:
            return editInThePanel(state, [](const QString& line, const QString&) { return u"Really "_s + line; });
        case Edit::panelMove:
            return editInThePanel(state, [](QString line, const QString&) {
                return line.contains(u"#Home"_s) ? line.replace(u"#Home"_s, u"#Work"_s) : line + u" #Work"_s;
            });
        case Edit::panelPriority:
            return editInThePanel(state, [](const QString& line, const QString&) { return line + u" !!"_s; });
        case Edit::panelDueLater:
            return editInThePanel(state, [&](QString line, const QString& date) {
                return line.replace(date, u"4 Mar 2026 %1:30"_s.arg(laterHour, 2, 10, QChar(u'0')));
            });
        case Edit::toolTitle: return callTool(state, {{"title", "Renamed task"}});
        case Edit::toolList: return callTool(state, {{"list", "Work"}});
        case Edit::toolPriority: return callTool(state, {{"priority", "high"}});
        case Edit::toolNotes: return callTool(state, {{"notes", "Bring the forms"}});
        case Edit::toolDueToThePast: return callTool(state, {{"due", "2026-03-04T09:30"}});
        case Edit::rescheduleTomorrow:
            store->reschedule({shown(state)}, tavlin::store::RescheduleTarget::tomorrow);
            clock.runDueActions();
            return;
        }
    }

    // Moves the wall clock to `minute` and waits until what rings by then
    // has been shown, answering each as it comes (so that none is folded
    // into a count of others).
    void runTo(int minute, std::size_t expectedPosts) {
        const Date at = wednesdayMorning.addingTimeInterval((minute - 10 * 60) * 60.0);
        clock.advance(std::chrono::ceil<std::chrono::milliseconds>(
            std::chrono::duration<double>(at.timeIntervalSince(wallNow()))));
        EXPECT_TRUE(server->waitForCalls(u"Notify"_s, expectedPosts)) << "by " << hhmm(minute).toStdString();
        // Dismissed once Tavlin knows each as shown, and until it knows each as gone.
        ASSERT_TRUE(runMainLoopUntil([&] { return qsizetype(knownShown()) == server->shown().size(); }));
        for (const uint id : server->shown()) server->dismiss(id);
        ASSERT_TRUE(runMainLoopUntil([&] { return knownShown() == 0; }));
    }

    // How many of the reminders' notifications Tavlin counts as on screen.
    std::size_t knownShown() const {
        std::size_t shown = notifications->isShown(u"alarm-sentinel"_s) ? 1 : 0;
        for (const AlarmState state : allStates)
            shown += notifications->isShown(u"alarm-"_s + QString::fromLatin1(nameOf(state))) ? 1 : 0;
        return shown;
    }

    // How often each reminder was shown, by the name in its title.
    std::map<QString, int> postsByName() const {
        std::map<QString, int> counts;
        for (const FakeNotificationServer::Call& call : server->calls(u"Notify"_s)) {
            const QString title = call.arguments.at(3).toString();
            if (title == u"Renamed task"_s) ++counts[u"renamed"_s];
            for (const AlarmState state : allStates)
                if (title.contains(QString::fromLatin1(nameOf(state)))) ++counts[QString::fromLatin1(nameOf(state))];
        }
        return counts;
    }

    QTemporaryDir root;
    VdirEventStore vdir{VdirEventStore::Options{.roots = {QDir::cleanPath(root.path())}}};
    std::optional<TimeZone> formerZone;
    std::map<AlarmState, QStringList> before;
    PrivateSessionBus bus;
    ManualClock callClock;  // still: a call under way is never timed out
    std::optional<FakeNotificationServer> server;
    std::optional<NotificationCenter> notifications;
    std::optional<AlarmScheduler> scheduler;
    std::unique_ptr<tavlin::mcp::ReminderTools> tools;
    std::unique_ptr<tavlin::mcp::MCPService> service;
};

}  // namespace

TEST_P(AlarmsThroughEdits, KeepTheFilesAlarmsAndRingOnlyWhatIsToCome) {
    const Edit edit = GetParam().edit;
    const DueChange change = dueChangeOf(edit);
    // Nothing was missed before the edit: the alarms that passed were shown.
    runMainLoopUntil([] { return false; }, std::chrono::milliseconds(100));
    ASSERT_TRUE(server->calls(u"Notify"_s).empty())
        << server->calls(u"Notify"_s).at(0).arguments.at(3).toString().toStdString();

    for (const AlarmState state : allStates) {
        SCOPED_TRACE(nameOf(state));
        ASSERT_NO_FATAL_FAILURE(apply(edit, state));
        const QStringList after = alarmBlocksOf(fileText(state));
        if (change == DueChange::none) {
            // The same alarms, each VALARM as it was: UID, ACKNOWLEDGED and all.
            EXPECT_EQ(after, before[state]);
            continue;
        }
        // Every alarm another program set is kept by its UID, one at a time
        // of its own too (sync would delete it everywhere), and Tavlin's own
        // when it moves; no instant has two alarms.
        const Reminder reminder = saved(state);
        for (const QString& uid : uidsOf(before[state])) EXPECT_TRUE(uidsOf(after).contains(uid)) << uid.toStdString();
        std::set<double> instants;
        for (const Alarm& alarm : reminder.alarms) {
            const std::optional<Date> trigger = alarmTriggerDate(reminder, alarm, calendar);
            ASSERT_TRUE(trigger);
            EXPECT_TRUE(instants.insert(trigger->secondsSince1970()).second) << "two alarms at one instant";
            // What the edit put in the past does not ring as new.
            if (*trigger <= wallNow()) {
                EXPECT_TRUE(isAcknowledged(alarm, *trigger)) << after.join(u"\n"_s).toStdString();
            }
        }
    }

    // What rings from now until the day after, and how often.
    std::map<int, std::size_t> ringsAt;
    std::map<QString, int> expected;
    for (const AlarmState state : allStates)
        for (const int minute : ringsAfter(state, change)) {
            ++ringsAt[minute];
            ++expected[edit == Edit::toolTitle ? u"renamed"_s : QString::fromLatin1(nameOf(state))];
        }
    std::size_t posts = 0;
    for (const auto& [minute, count] : ringsAt) {
        posts += count;
        ASSERT_NO_FATAL_FAILURE(runTo(minute, posts));
    }
    ASSERT_NO_FATAL_FAILURE(runTo(2 * 24 * 60, posts + 1));  // the sentinel, on the 5th at midnight
    EXPECT_EQ(postsByName(), expected);
}

std::vector<EditCase> everyEditOnEveryForm() {
    std::vector<EditCase> cases;
    for (int edit = 0; edit <= int(Edit::rescheduleTomorrow); ++edit)
        for (const DueForm form : {DueForm::utc, DueForm::floating, DueForm::zone}) cases.push_back({Edit(edit), form});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryEditOnEveryForm, AlarmsThroughEdits, ::testing::ValuesIn(everyEditOnEveryForm()),
                         caseName);
