#include "platform/eventstore/VdirEventStore.h"

#include "platform/eventstore/ICalendarReminder.h"

#include "support/FileModesApply.h"
#include "support/LogCapture.h"
#include "support/MainLoop.h"
#include "support/MountNamespace.h"
#include "support/ReminderPrinters.h"
#include "support/ScopedVariable.h"
#include "support/Shell.h"
#include "support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <set>

using namespace std::chrono_literals;
using namespace tavlin::platform;
using namespace Qt::StringLiterals;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class VdirEventStoreTest : public ::testing::Test {
protected:
    QString root() const { return QDir::cleanPath(folder.path()); }

    QString write(const QString& relativePath, const QByteArray& contents) {
        const QString path = root() + u'/' + relativePath;
        writeTestFile(path, contents);
        return path;
    }

    static QByteArray unfolded(const QString& path) { return readTestFile(path).replace("\r\n ", ""); }

    // A new reminder titled Meet in the list Work, unsaved, and the path
    // of its file once saved.
    Reminder meetingInWork(VdirEventStore& store) {
        write(u"work/displayname"_s, "Work");
        Reminder reminder = store.newReminder();
        reminder.listIdentifier = root() + u"/work"_s;
        reminder.title = u"Meet"_s;
        return reminder;
    }
    QString fileOf(const Reminder& reminder) const { return root() + u"/work/"_s + reminder.identifier + u".ics"_s; }

    std::unique_ptr<VdirEventStore> open(std::function<bool(const QString&)> beforeReplace = {}) {
        return std::make_unique<VdirEventStore>(
            VdirEventStore::Options{.roots = {root()}, .beforeReplace = std::move(beforeReplace)});
    }

    QTemporaryDir folder;
};

// A to-do as another client wrote it, with much that we do not model.
const QByteArray kForeignTodo = crlf(R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Another Client//EN
X-WR-CALNAME:Errands
BEGIN:VTODO
UID:foreign-1
DTSTAMP:20260301T100000Z
SUMMARY:Buy milk
CATEGORIES:shopping,dairy
ATTACH;FMTTYPE=text/plain:https://example.com/list.txt
X-CUSTOM;X-PARAM=keep:some\, value
STYLED-DESCRIPTION;VALUE=TEXT;FMTTYPE=text/html:<b>milk</b>
SUMMARY-EXTRA;UNKNOWN-PARAM=1:standard but unknown to libical
RRULE:FREQ=WEEKLY;WKST=SU;BYDAY=MO;BYHOUR=9
DUE;TZID=/freeassociation.sourceforge.net/Europe/Amsterdam:20260302T090000
BEGIN:VALARM
ACTION:AUDIO
TRIGGER;RELATED=END:-PT15M
ATTACH;VALUE=URI:Chord
X-ALARM-NOTE:keep me
END:VALARM
BEGIN:VALARM
UID:A1
ACTION:DISPLAY
DESCRIPTION:Reminder
TRIGGER;VALUE=DATE-TIME:19760401T005545Z
X-APPLE-PROXIMITY:DEPART
X-APPLE-STRUCTURED-LOCATION;VALUE=URI;X-APPLE-RADIUS=70.5;X-TITLE="Home, sweet home":geo:52.37\,4.89
END:VALARM
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:At the office
TRIGGER;VALUE=DATE-TIME:19760401T005545Z
PROXIMITY:ARRIVE
BEGIN:VLOCATION
UID:L1
NAME:Office
URI:geo:48.85,2.35
LOCATION-TYPE:work
END:VLOCATION
END:VALARM
BEGIN:X-VENDOR-THING
X-A:b
END:X-VENDOR-THING
END:VTODO
END:VCALENDAR
)");

TEST_F(VdirEventStoreTest, ReadsAnotherClientsTodoInEveryForm) {
    write(u"errands/foreign.ics"_s, kForeignTodo);
    const auto reminder = open()->reminder(u"foreign-1"_s);
    ASSERT_TRUE(reminder);
    EXPECT_EQ(reminder->title, u"Buy milk"_s);
    EXPECT_EQ(reminder->dueDateComponents, (DateComponents{.timeZone = TimeZone::fromIdentifier(u"Europe/Amsterdam"_s),
                                                           .year = 2026,
                                                           .month = 3,
                                                           .day = 2,
                                                           .hour = 9,
                                                           .minute = 0}));
    ASSERT_EQ(reminder->recurrenceRules.size(), 1u);
    EXPECT_EQ(reminder->recurrenceRules[0].daysOfTheWeek, (std::vector<RecurrenceDayOfWeek>{{.weekday = 2}}));
    ASSERT_EQ(reminder->alarms.size(), 3u);
    EXPECT_EQ(reminder->alarms[0], (Alarm{.relativeOffset = -900}));
    EXPECT_EQ(reminder->alarms[1],
              Alarm::on({u"Home, sweet home"_s, GeoLocation{52.37, 4.89}, 70.5}, AlarmProximity::leave));
    EXPECT_EQ(reminder->alarms[2], Alarm::on({u"Office"_s, GeoLocation{48.85, 2.35}, 0}, AlarmProximity::enter));
}

TEST_F(VdirEventStoreTest, RewritingAnotherClientsFileKeepsWhatItDoesNotEdit) {
    const QString path = write(u"errands/foreign.ics"_s, kForeignTodo);
    auto store = open();
    Reminder reminder = *store->reminder(u"foreign-1"_s);
    reminder.title = u"Buy oat milk"_s;
    reminder.recurrenceRules.edit()[0].interval = 2;
    reminder.alarms.push_back(Alarm::at(Date::fromSecondsSince1970(1772438400)));
    ASSERT_EQ(store->save(reminder), std::nullopt);

    const QByteArray text = unfolded(path);
    EXPECT_THAT(text.toStdString(), HasSubstr("SUMMARY:Buy oat milk\r\n"));
    EXPECT_THAT(text.toStdString(), HasSubstr("RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO;WKST=SU;BYHOUR=9\r\n"));
    EXPECT_THAT(text.toStdString(), HasSubstr("TRIGGER;VALUE=DATE-TIME:20260302T080000Z\r\n"));
    for (const QByteArray& line : kForeignTodo.split('\n')) {
        if (line.startsWith("SUMMARY:") || line.startsWith("RRULE") || line.startsWith("DTSTAMP")) continue;
        SCOPED_TRACE(line.toStdString());
        EXPECT_TRUE(text.contains(line + '\n'));
    }
    EXPECT_EQ(open()->reminder(u"foreign-1"_s), reminder);
}

TEST_F(VdirEventStoreTest, SavingWhatDidNotChangeLeavesTheFileAlone) {
    const QString path = write(u"errands/foreign.ics"_s, kForeignTodo);
    auto store = open();
    Reminder reminder = *store->reminder(u"foreign-1"_s);
    ASSERT_EQ(store->save(reminder), std::nullopt);
    EXPECT_EQ(readTestFile(path), kForeignTodo);
}

TEST_F(VdirEventStoreTest, WritesTheFieldsAsOtherClientsReadThem) {
    auto store = open();
    Reminder reminder = meetingInWork(*store);
    reminder.dueDateComponents = DateComponents{.timeZone = TimeZone::fromIdentifier(u"America/New_York"_s),
                                                .year = 2026,
                                                .month = 7,
                                                .day = 1,
                                                .hour = 14,
                                                .minute = 30};
    reminder.alarms = {Alarm::on({u"Cafe; corner"_s, GeoLocation{40.5, -73.25}, 100}, AlarmProximity::enter)};
    ASSERT_EQ(store->save(reminder), std::nullopt);
    const QString path = fileOf(reminder);
    std::string text = unfolded(path).toStdString();
    EXPECT_THAT(text, HasSubstr("DUE;TZID=America/New_York:20260701T143000\r\n"));
    EXPECT_THAT(text, HasSubstr("BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"));
    EXPECT_THAT(text, HasSubstr("X-APPLE-PROXIMITY:ARRIVE\r\n"));
    EXPECT_THAT(text, HasSubstr("X-APPLE-STRUCTURED-LOCATION;VALUE=URI;X-TITLE=\"Cafe; corner\";X-APPLE-RADIUS=10"));
    EXPECT_THAT(text, HasSubstr(":geo:40.5\\,-73.25\r\n"));
    EXPECT_THAT(text, Not(HasSubstr("freeassociation")));

    reminder.dueDateComponents = DateComponents{.year = 2026, .month = 7, .day = 2};
    reminder.completed = true;
    ASSERT_EQ(store->save(reminder), std::nullopt);
    text = unfolded(path).toStdString();
    EXPECT_THAT(text, HasSubstr("DUE;VALUE=DATE:20260702\r\n"));
    EXPECT_THAT(text, HasSubstr("STATUS:COMPLETED\r\n"));
    EXPECT_THAT(text, HasSubstr("PERCENT-COMPLETE:100\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\nCOMPLETED:"));

    reminder.completed = false;
    ASSERT_EQ(store->save(reminder), std::nullopt);
    text = unfolded(path).toStdString();
    EXPECT_THAT(text, HasSubstr("STATUS:NEEDS-ACTION\r\n"));
    EXPECT_THAT(text, Not(HasSubstr("\r\nCOMPLETED:")));
    EXPECT_THAT(text, Not(HasSubstr("PERCENT-COMPLETE")));
}

// An alarm written anew says what it counts from, so that it reads back,
// here and elsewhere, as it was: a trigger that says nothing counts from
// the start.
TEST_F(VdirEventStoreTest, AnAlarmAtAnOffsetSaysWhatItCountsFrom) {
    auto store = open();
    Reminder reminder = meetingInWork(*store);
    reminder.dueDateComponents = DateComponents{.year = 2026, .month = 7, .day = 1, .hour = 14, .minute = 30};
    reminder.alarms = {{.relativeOffset = -900}, {.relativeOffset = -300, .relativeToStart = true}};
    ASSERT_EQ(store->save(reminder), std::nullopt);
    const std::string text = unfolded(fileOf(reminder)).toStdString();
    EXPECT_THAT(text, HasSubstr("TRIGGER;RELATED=END:-PT15M\r\n"));
    EXPECT_THAT(text, HasSubstr("TRIGGER;RELATED=START:-PT5M\r\n"));
    const Reminder saved = store->reminder(reminder.identifier).value();
    ASSERT_EQ(saved.alarms.size(), 2u);
    EXPECT_FALSE(saved.alarms[0].relativeToStart);
    EXPECT_TRUE(saved.alarms[1].relativeToStart);
}

TEST_F(VdirEventStoreTest, AccountsAndListsComeFromTheFolders) {
    QTemporaryDir second;
    write(u"displayname"_s, "Personal");
    write(u"b/displayname"_s, "Beta");
    write(u"a/displayname"_s, "Alpha");
    write(u"z/order"_s, "1");
    write(u"z/color"_s, "#ff8800\n");
    write(u"calendar/event.ics"_s, crlf("BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:e\nEND:VEVENT\nEND:VCALENDAR\n"));
    std::optional<ScopedVariable> roots(std::in_place, "TAVLIN_REMINDERS_DIR",
                                        (folder.path() + u':' + second.path()).toUtf8());
    VdirEventStore store;
    roots.reset();

    std::vector<std::pair<QString, QString>> titles;
    for (const ReminderList& list : store.lists()) titles.emplace_back(list.source->title, list.title);
    const QString secondName = QDir(second.path()).dirName();
    EXPECT_EQ(titles, (std::vector<std::pair<QString, QString>>{{u"Personal"_s, u"z"_s},
                                                                {u"Personal"_s, u"Alpha"_s},
                                                                {u"Personal"_s, u"Beta"_s},
                                                                {secondName, u"Reminders"_s}}));
    EXPECT_EQ(store.lists().front().color, u"#ff8800"_s);
    EXPECT_EQ(store.defaultListForNewReminders(), store.lists().back()) << "the list made for the empty root";
    EXPECT_EQ(store.authorizationStatus(), AuthorizationStatus::fullAccess);
    for (const ReminderList& list : store.lists()) {
        EXPECT_EQ(list.source->sourceType, 0) << "a folder on this machine";
        EXPECT_TRUE(list.allowsContentModifications);
    }
}

// New reminders go where todoman files new to-dos when it reads these
// folders, else to the list made on the first run, else to the first list;
// never to a list just because its title sorts first.
TEST_F(VdirEventStoreTest, TheDefaultListIsTodomansThenTheFirstRunsThenTheFirst) {
    QTemporaryDir config;
    const ScopedVariable configHome("XDG_CONFIG_HOME", config.path().toUtf8());
    const ScopedVariable configDirs("XDG_CONFIG_DIRS", config.filePath(u"none"_s).toUtf8());
    // The folders as "~/…" from a HOME just above them.
    const ScopedVariable home("HOME", QFileInfo(root()).path().toUtf8());
    write(u"health/displayname"_s, "Health");
    write(u"Alpha/displayname"_s, "Alpha");
    struct Case {
        const char* what;
        std::optional<QString> todoman;  // its config.py
        QString firstRunsFolder;         // none: the list is gone
        QString expected;
    };
    const QString folders = root() + u"/*"_s;
    const QString made = u"Reminders"_s;
    const Case cases[] = {
        {"no todoman", std::nullopt, made, u"Reminders"_s},
        {"todoman's default", u"path = \"%1\"\ndefault_list = 'Health'  # where new to-dos go\n"_s.arg(folders), made,
         u"Health"_s},
        {"the path from HOME", u"path = \"~/%1/*\"\ndefault_list = \"Health\"\n"_s.arg(QFileInfo(root()).fileName()),
         made, u"Health"_s},
        {"todoman reads other folders", u"path = \"/elsewhere/*\"\ndefault_list = \"Health\"\n"_s, made,
         u"Reminders"_s},
        {"todoman's list is gone", u"path = \"%1\"\ndefault_list = \"Work\"\n"_s.arg(folders), made, u"Reminders"_s},
        // The list is found by its title, wherever its folder's name came from.
        {"its folder in lower case", std::nullopt, u"reminders"_s, u"Reminders"_s},
        {"a collection named by its UUID", std::nullopt, u"6B29FC40-CA47-1067-B31D-00DD010662DA"_s, u"Reminders"_s},
        {"no list made on the first run", std::nullopt, QString(), u"Alpha"_s},
    };
    QDir().mkpath(config.filePath(u"todoman"_s));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(config.filePath(u"todoman/config.py"_s));
        if (c.todoman) writeTestFile(config.filePath(u"todoman/config.py"_s), c.todoman->toUtf8());
        for (const Case& other : cases)
            if (!other.firstRunsFolder.isEmpty()) QDir(root() + u'/' + other.firstRunsFolder).removeRecursively();
        if (!c.firstRunsFolder.isEmpty()) write(c.firstRunsFolder + u"/displayname"_s, "Reminders");
        const std::unique_ptr<VdirEventStore> store = open();
        const std::optional<ReminderList> chosen = store->defaultListForNewReminders();
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->title, c.expected);
    }
}

TEST_F(VdirEventStoreTest, AListInAFolderWeMayNotWriteTakesNoChanges) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write in any folder";
    write(u"shared/displayname"_s, "Shared");
    ASSERT_EQ(::chmod(QFile::encodeName(root() + u"/shared"_s).constData(), 0555), 0);
    VdirEventStore store({.roots = {root()}});
    ASSERT_EQ(store.lists().size(), 1u);
    EXPECT_FALSE(store.lists().front().allowsContentModifications);
    ::chmod(QFile::encodeName(root() + u"/shared"_s).constData(), 0755);
}

TEST_F(VdirEventStoreTest, AccessIsDeniedWhenARootCannotBeAFolder) {
    const QString blocked = write(u"not-a-folder"_s, "a file");
    VdirEventStore store({.roots = {blocked}});
    EXPECT_EQ(store.authorizationStatus(), AuthorizationStatus::denied);
    EXPECT_EQ(store.requestFullAccess()->code, StoreError::accessDenied);
    EXPECT_TRUE(store.fetchIncompleteReminders().empty());
}

TEST_F(VdirEventStoreTest, FilesThatDoNotParseAreSkippedAndNeverWritten) {
    const std::vector<std::pair<const char*, QByteArray>> broken = {
        {"not iCalendar", "hello"},
        {"unclosed", crlf("BEGIN:VCALENDAR\nBEGIN:VTODO\nUID:x\nEND:VCALENDAR\n")},
        {"no UID", crlf("BEGIN:VCALENDAR\nBEGIN:VTODO\nSUMMARY:x\nEND:VTODO\nEND:VCALENDAR\n")},
        {"two calendars", crlf("BEGIN:VCALENDAR\nEND:VCALENDAR\nBEGIN:VCALENDAR\nEND:VCALENDAR\n")},
    };
    std::vector<QString> paths;
    for (std::size_t i = 0; i < broken.size(); ++i)
        paths.push_back(write(u"list/broken%1.ics"_s.arg(i), broken[i].second));
    write(u"list/good.ics"_s, crlf("BEGIN:VCALENDAR\nBEGIN:VTODO\nUID:good\nSUMMARY:Fine\nEND:VTODO\nEND:VCALENDAR\n"));

    auto store = open();
    const auto open = store->fetchIncompleteReminders();
    ASSERT_EQ(open.size(), 1u);
    Reminder good = open.front();
    good.title = u"Still fine"_s;
    ASSERT_EQ(store->save(good), std::nullopt);
    ASSERT_EQ(store->remove(good), std::nullopt);
    for (std::size_t i = 0; i < broken.size(); ++i) {
        SCOPED_TRACE(broken[i].first);
        EXPECT_EQ(readTestFile(paths[i]), broken[i].second);
    }
}

// A file anyone can sync here may nest components without end: it is
// skipped like any file that does not parse, and left as it is.
TEST_F(VdirEventStoreTest, AFileNestedTooDeeplyIsSkippedAndLeftAlone) {
    QByteArray deep = "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:deep\r\nSUMMARY:Deep\r\n";
    constexpr int levels = 200000;
    for (int i = 0; i < levels; ++i) deep += "BEGIN:X\r\n";
    for (int i = 0; i < levels; ++i) deep += "END:X\r\n";
    deep += "END:VTODO\r\nEND:VCALENDAR\r\n";
    const QString path = write(u"list/deep.ics"_s, deep);
    write(u"list/good.ics"_s, crlf("BEGIN:VCALENDAR\nBEGIN:VTODO\nUID:good\nSUMMARY:Fine\nEND:VTODO\nEND:VCALENDAR\n"));

    LogCapture log("com.quorvandell.tavlin.store");
    auto store = open();
    EXPECT_EQ(store->fetchIncompleteReminders().size(), 1u);
    EXPECT_EQ(store->reminder(u"deep"_s), std::nullopt);
    EXPECT_EQ(log.take().filter(u"Reminders folders: skipped 1 (1 unparsable)"_s).size(), 1);
    EXPECT_EQ(readTestFile(path), deep);
}

// Whoever made a file readable only to its owner (or a group) meant it.
TEST_F(VdirEventStoreTest, ARewrittenFileKeepsItsMode) {
    const QByteArray item = crlf("BEGIN:VCALENDAR\nBEGIN:VTODO\nUID:%1\nSUMMARY:x\nEND:VTODO\nEND:VCALENDAR\n");
    const mode_t modes[] = {0600, 0640, 0664};
    for (const mode_t mode : modes) {
        const QString path =
            write(u"list/%1.ics"_s.arg(mode, 0, 8), QByteArray(item).replace("%1", QByteArray::number(mode)));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    auto store = open();
    for (const mode_t mode : modes) {
        SCOPED_TRACE(mode);
        std::optional<Reminder> reminder = store->reminder(QString::number(mode));
        ASSERT_TRUE(reminder);
        reminder->title = u"Edited"_s;
        ASSERT_EQ(store->save(*reminder), std::nullopt);
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(root() + u"/list/%1.ics"_s.arg(mode, 0, 8)).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, mode);
        EXPECT_THAT(readTestFile(root() + u"/list/%1.ics"_s.arg(mode, 0, 8)).toStdString(),
                    HasSubstr("SUMMARY:Edited"));
    }
}

TEST_F(VdirEventStoreTest, AWriteInterruptedBeforeTheRenameLeavesTheOldFile) {
    const QString path = write(u"errands/foreign.ics"_s, kForeignTodo);
    QString temporary;
    auto store = open([&](const QString& file) {
        temporary = file;
        return false;
    });
    Reminder reminder = *store->reminder(u"foreign-1"_s);
    reminder.title = u"Never written"_s;
    const auto error = store->save(reminder);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, StoreError::writeFailed);
    EXPECT_EQ(error->cause, u"interrupted"_s) << "the cause alone, for the panel's line";
    EXPECT_TRUE(error->description.contains(path)) << "the path, for its detail";
    EXPECT_EQ(readTestFile(path), kForeignTodo);
    EXPECT_TRUE(temporary.endsWith(u".tmp"_s));
    EXPECT_TRUE(QFile::exists(temporary));  // as a crash would leave it

    auto reopened = this->open();
    EXPECT_EQ(reopened->fetchIncompleteReminders().size(), 1u);
    EXPECT_EQ(reopened->reminder(u"foreign-1"_s)->title, u"Buy milk"_s);
}

TEST_F(VdirEventStoreTest, AMovedItemKeepsItsNameAndIsWrittenBeforeTheOldOneGoes) {
    const QString from = write(u"errands/foreign.ics"_s, kForeignTodo);
    write(u"home/displayname"_s, "Home");
    bool oldFileStoodDuringTheWrite = false;
    auto store = open([&](const QString&) {
        oldFileStoodDuringTheWrite = QFile::exists(from);
        return true;
    });
    Reminder reminder = *store->reminder(u"foreign-1"_s);
    reminder.listIdentifier = root() + u"/home"_s;
    ASSERT_EQ(store->save(reminder), std::nullopt);
    EXPECT_TRUE(oldFileStoodDuringTheWrite);
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_TRUE(QFile::exists(root() + u"/home/foreign.ics"_s));
}

// Waits on the real main loop until the watch has seen the change, then
// lets the settling time pass on the manual clock.
TEST_F(VdirEventStoreTest, AChangeByAnotherProgramIsReportedOnceItSettles) {
    ManualClock clock;
    ScopedMainClock useClock(clock);
    write(u"list/displayname"_s, "List");
    auto store = open();
    int changes = 0;
    QObject::connect(store.get(), &EventStore::changed, [&] { ++changes; });

    // As todoman and vdirsyncer write: a temporary file, then a rename.
    const QString temporary =
        write(u"list/.new.ics.tmp"_s, crlf("BEGIN:VCALENDAR\nBEGIN:VTODO\nUID:new\nEND:VTODO\nEND:VCALENDAR\n"));
    QFile::rename(temporary, root() + u"/list/new.ics"_s);
    runMainLoopUntil([&] { return clock.pendingActions() > 0; });
    ASSERT_GT(clock.pendingActions(), 0u);
    EXPECT_EQ(changes, 0);
    clock.advance(1s);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(store->reminder(u"new"_s));
}

// What a completed occurrence keeps of its series passes through a CalDAV
// server that rewrites the line as text; each form it may come back in
// gives the rule back whole when the occurrence is reopened.
TEST_F(VdirEventStoreTest, TheRuleOfADoneOccurrenceSurvivesEveryFormAServerGivesIt) {
    write(u"list/displayname"_s, "List");
    auto store = open();
    Reminder series = store->newReminder();
    series.listIdentifier = root() + u"/list"_s;
    series.title = u"Swim"_s;
    series.dueDateComponents = DateComponents{.year = 2026, .month = 3, .day = 2};
    series.recurrenceRules = {{.frequency = RecurrenceRule::Frequency::weekly,
                               .interval = 2,
                               .daysOfTheWeek = {{.weekday = 2}, {.weekday = 4}}}};
    ASSERT_EQ(store->save(series), std::nullopt);
    const Reminder original = series;
    const QString path = root() + u"/list/"_s + series.identifier + u".ics"_s;
    const QByteArray rule = "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE";
    const QByteArray written = "X-TAVLIN-RRULE:FREQ=WEEKLY\\;INTERVAL=2\\;BYDAY=MO\\,WE\r\n";
    const std::pair<const char*, QByteArray> forms[] = {
        {"as written: escaped text", written},
        {"raw, as earlier versions wrote it", "X-TAVLIN-RRULE:" + rule + "\r\n"},
        {"a recurrence value", "X-TAVLIN-RRULE;VALUE=RECUR:" + rule + "\r\n"},
        {"only the semicolons escaped", "X-TAVLIN-RRULE:FREQ=WEEKLY\\;INTERVAL=2\\;BYDAY=MO,WE\r\n"},
    };
    for (const auto& [name, line] : forms) {
        SCOPED_TRACE(name);
        Reminder done = *store->reminder(original.identifier);
        done.completed = true;
        ASSERT_EQ(store->save(done), std::nullopt);
        QByteArray text = unfolded(path);
        ASSERT_TRUE(text.contains(written)) << text.toStdString();
        writeTestFile(path, text.replace(written, line));

        done = *store->reminder(original.identifier);
        done.completed = false;
        ASSERT_EQ(store->save(done), std::nullopt);
        text = unfolded(path);
        EXPECT_THAT(text.toStdString(), HasSubstr("\nRRULE:" + rule.toStdString() + "\r\n"));
        EXPECT_THAT(text.toStdString(), Not(HasSubstr("X-TAVLIN")));
        EXPECT_EQ(store->fetchIncompleteReminders(), std::vector{done}) << "the successor is gone";
        EXPECT_EQ(done.recurrenceRules, original.recurrenceRules);
    }
}

// A to-do in `list` as another client writes it, due at `due`, with `rule`.
QByteArray ruledTodo(const QByteArray& uid, const QByteArray& due, const QByteArray& rule) {
    return crlf("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Another Client//EN\nBEGIN:VTODO\nUID:" + uid +
                "\nSUMMARY:Stretch\nDUE:" + due + "\nRRULE:" + rule + "\nEND:VTODO\nEND:VCALENDAR\n");
}

// Marks the reminder done: the one that goes on with its series is the
// only one open, due at `next`; its identifier.
QString doneAndNext(EventStore& store, const QString& identifier, const DateComponents& next) {
    Reminder done = store.reminder(identifier).value();
    done.completed = true;
    EXPECT_EQ(store.save(done), std::nullopt);
    const std::vector<Reminder> open = store.fetchIncompleteReminders();
    EXPECT_EQ(open.size(), 1u);
    if (open.empty()) return {};
    EXPECT_EQ(open.front().dueDateComponents, next);
    return open.front().identifier;
}

// Done twice, a rule of two times a day goes on the same day, then the next:
// the successor's file keeps every part of the rule.
TEST_F(VdirEventStoreTest, ASuccessorsFileKeepsEveryPartOfTheRule) {
    write(u"list/displayname"_s, "List");
    write(u"list/stretch.ics"_s, ruledTodo("stretch", "20260301T090000", "FREQ=DAILY;WKST=SU;BYHOUR=9,17"));
    auto store = open();
    const DateComponents expected[] = {{.year = 2026, .month = 3, .day = 1, .hour = 17, .minute = 0},
                                       {.year = 2026, .month = 3, .day = 2, .hour = 9, .minute = 0}};
    QString identifier = u"stretch"_s;
    for (const DateComponents& next : expected) {
        identifier = doneAndNext(*store, identifier, next);
        ASSERT_FALSE(identifier.isEmpty());
        EXPECT_THAT(unfolded(*store->locationOf(identifier)).toStdString(),
                    HasSubstr("\r\nRRULE:FREQ=DAILY;WKST=SU;BYHOUR=9,17\r\n"));
    }
}

// A series with days left out (EXDATE) and days added (RDATE), as todoman
// and phones write them: done again and again, it goes on at each day the
// series has, in order, its rule's own days coming back after an added one;
// each new file keeps the dates as written, and an excluded day still counts
// towards the rule's count.
TEST_F(VdirEventStoreTest, ASeriesGoesOnThroughTheDaysItAddsAndLeavesOut) {
    write(u"list/displayname"_s, "List");
    const auto at = [](int day, int hour) {
        return DateComponents{.year = 2026, .month = 3, .day = day, .hour = hour, .minute = 0};
    };
    const auto on = [](int day) { return DateComponents{.year = 2026, .month = 3, .day = day}; };
    const TimeZone amsterdam = TimeZone::fromIdentifier(u"Europe/Amsterdam"_s).value();
    struct Case {
        const char* name;
        QByteArray lines;                  // of the VTODO, after its UID
        std::vector<DateComponents> dues;  // of the next reminders, in order, till the series ends
        std::vector<QByteArray> kept;      // lines each new file holds
    };
    const Case cases[] = {
        {"weekly on Mondays, one left out and a Wednesday added",
         "DUE:20260302T090000\nRRULE:FREQ=WEEKLY;COUNT=5\nEXDATE:20260309T090000\nRDATE:20260311T140000\n",
         {at(11, 14), at(16, 9), at(23, 9), at(30, 9)},
         {"\r\nEXDATE:20260309T090000\r\n", "\r\nRDATE:20260311T140000\r\n"}},
        {"daily on days, two left out in one line",
         "DUE;VALUE=DATE:20260301\nRRULE:FREQ=DAILY;COUNT=5\nEXDATE;VALUE=DATE:20260302,20260304\n",
         {on(3), on(5)},
         {"\r\nEXDATE;VALUE=DATE:20260302,20260304\r\n"}},
        {"added days in UTC after the rule has ended",
         "DUE:20260301T080000Z\nRRULE:FREQ=DAILY;COUNT=2\nRDATE:20260310T080000Z,20260305T080000Z\n",
         {DateComponents{.timeZone = TimeZone::gmt(), .year = 2026, .month = 3, .day = 2, .hour = 8, .minute = 0},
          DateComponents{.timeZone = TimeZone::gmt(), .year = 2026, .month = 3, .day = 5, .hour = 8, .minute = 0},
          DateComponents{.timeZone = TimeZone::gmt(), .year = 2026, .month = 3, .day = 10, .hour = 8, .minute = 0}},
         {"\r\nRDATE:20260310T080000Z,20260305T080000Z\r\n"}},
        {"weekly in a zone, a day added in it before the rule's last",
         "DUE;TZID=Europe/Amsterdam:20260302T090000\nRRULE:FREQ=WEEKLY;COUNT=2\n"
         "RDATE;TZID=Europe/Amsterdam:20260304T090000\n",
         {DateComponents{.timeZone = amsterdam, .year = 2026, .month = 3, .day = 4, .hour = 9, .minute = 0},
          DateComponents{.timeZone = amsterdam, .year = 2026, .month = 3, .day = 9, .hour = 9, .minute = 0}},
         {"\r\nRDATE;TZID=Europe/Amsterdam:20260304T090000\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray uid = QByteArray(c.name).toHex().left(40);
        write(u"list/%1.ics"_s.arg(QString::fromLatin1(uid)),
              crlf("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//todoman//EN\nBEGIN:VTODO\nUID:" + uid +
                   "\nSUMMARY:Stretch\n" + c.lines + "END:VTODO\nEND:VCALENDAR\n"));
        auto store = open();
        QString identifier = QString::fromLatin1(uid);
        for (const DateComponents& next : c.dues) {
            identifier = doneAndNext(*store, identifier, next);
            ASSERT_FALSE(identifier.isEmpty());
            const QByteArray text = unfolded(*store->locationOf(identifier));
            for (const QByteArray& line : c.kept) EXPECT_THAT(text.toStdString(), HasSubstr(line.toStdString()));
        }
        Reminder last = store->reminder(identifier).value();
        last.completed = true;
        ASSERT_EQ(store->save(last), std::nullopt);
        EXPECT_TRUE(store->fetchIncompleteReminders().empty()) << "the series has ended";
        QDir(root() + u"/list"_s).removeRecursively();
        write(u"list/displayname"_s, "List");
    }
}

// Another program's start (DTSTART) as the due date moves: one at the due
// date moves with it; one the new due date would precede moves back as far
// as the due date did, so that DUE still follows it; either takes the due
// date's value type, a day or a time.
TEST_F(VdirEventStoreTest, TheStartKeepsBeforeTheDueDateAndInItsValueType) {
    write(u"list/displayname"_s, "List");
    const auto utcAt = [](int day, int hour) {
        return DateComponents{
            .timeZone = TimeZone::gmt(), .year = 2026, .month = 3, .day = day, .hour = hour, .minute = 0};
    };
    const auto on = [](int day) { return DateComponents{.year = 2026, .month = 3, .day = day}; };
    struct Case {
        const char* name;
        const char* start;
        const char* due;
        DateComponents moved;
        const char* written;  // the start after the move
    };
    const Case cases[] = {
        {"at the due date", "DTSTART:20260305T170000Z", "DUE:20260305T170000Z", utcAt(3, 8),
         "DTSTART:20260303T080000Z"},
        {"before, the due date moved to a day", "DTSTART:20260302T090000Z", "DUE:20260305T170000Z", on(6),
         "DTSTART;VALUE=DATE:20260302"},
        {"a day before, the due date given a time", "DTSTART;VALUE=DATE:20260302", "DUE;VALUE=DATE:20260305",
         utcAt(6, 17), "DTSTART:20260302T000000Z"},
        {"before, the due date moved before it", "DTSTART:20260304T090000Z", "DUE:20260305T170000Z", utcAt(3, 17),
         "DTSTART:20260302T090000Z"},
        {"a day before, the due day moved before it", "DTSTART;VALUE=DATE:20260304", "DUE;VALUE=DATE:20260305", on(1),
         "DTSTART;VALUE=DATE:20260228"},
        {"before, the due date moved later", "DTSTART:20260302T090000Z", "DUE:20260305T170000Z", utcAt(9, 17),
         "DTSTART:20260302T090000Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            write(u"list/started.ics"_s, crlf(QByteArray("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//todoman//EN\n"
                                                         "BEGIN:VTODO\nUID:started\nSUMMARY:Report\n") +
                                              c.start + "\n" + c.due + "\nEND:VTODO\nEND:VCALENDAR\n"));
        auto store = open();
        Reminder reminder = store->reminder(u"started"_s).value();
        reminder.dueDateComponents = c.moved;
        ASSERT_EQ(store->save(reminder), std::nullopt);
        const QByteArray text = unfolded(path);
        EXPECT_THAT(text.toStdString(), HasSubstr("\r\n" + std::string(c.written) + "\r\n"));
        EXPECT_EQ(text.count("DTSTART"), 1);
    }
}

// A rule that cannot be followed, whether libical cannot read it or it has a
// part that means nothing at its frequency, completes as one out of reach
// does: done, with nothing after it, and one line that says why.
TEST_F(VdirEventStoreTest, ARuleThatCannotBeFollowedCompletesWithOneLineSayingSo) {
    write(u"list/displayname"_s, "List");
    const struct {
        const char* rule;
        QString why;
    } cases[] = {
        {"FREQ=DAILY;BYHOUR=25", u"its rule “FREQ=DAILY;BYHOUR=25” cannot be followed"_s},
        {"FREQ=FORTNIGHTLY", u"its rule “FREQ=FORTNIGHTLY” cannot be followed"_s},
        {"RSCALE=HEBREW;FREQ=YEARLY", u"its rule “RSCALE=HEBREW;FREQ=YEARLY” cannot be followed"_s},
        {"FREQ=WEEKLY;BYMONTHDAY=3", u"its rule “FREQ=WEEKLY;BYMONTHDAY=3” cannot be followed"_s},
        {"FREQ=DAILY;BYYEARDAY=100", u"its rule “FREQ=DAILY;BYYEARDAY=100” cannot be followed"_s},
        {"FREQ=MONTHLY;BYWEEKNO=3", u"its rule “FREQ=MONTHLY;BYWEEKNO=3” cannot be followed"_s},
        {"FREQ=WEEKLY;BYDAY=1MO", u"its rule “FREQ=WEEKLY;BYDAY=1MO” cannot be followed"_s},
        {"FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30", u"its rule gives no occurrence within 20 years of its due date"_s},
    };
    for (const auto& each : cases) {
        const QByteArray uid = QByteArray(each.rule).toHex();
        write(u"list/%1.ics"_s.arg(QString::fromLatin1(uid)), ruledTodo(uid, "20260301T090000", each.rule));
    }
    auto store = open();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.rule);
        const QString identifier = QString::fromLatin1(QByteArray(each.rule).toHex());
        std::optional<Reminder> done = store->reminder(identifier);
        ASSERT_TRUE(done);
        LogCapture log("com.quorvandell.tavlin.store", QtWarningMsg);
        done->completed = true;
        ASSERT_EQ(store->save(*done), std::nullopt);
        EXPECT_TRUE(store->reminder(identifier)->completed);
        EXPECT_EQ(log.take(), QStringList{u"The reminder %1 repeats no more: %2"_s.arg(identifier, each.why)});
    }
    EXPECT_TRUE(store->fetchIncompleteReminders().empty()) << "nothing after any of them";
}

// Some programs begin their files with a byte-order mark: such a file is
// read, and edited like any other.
TEST_F(VdirEventStoreTest, AFileThatBeginsWithAByteOrderMarkIsRead) {
    write(u"list/displayname"_s, "List");
    const QString path =
        write(u"list/marked.ics"_s, "\xEF\xBB\xBF" + ruledTodo("marked", "20260301T090000", "FREQ=DAILY"));
    auto store = open();
    std::optional<Reminder> reminder = store->reminder(u"marked"_s);
    ASSERT_TRUE(reminder);
    EXPECT_EQ(reminder->title, u"Stretch"_s);
    EXPECT_EQ(store->fetchIncompleteReminders().size(), 1u);
    reminder->title = u"Stretch well"_s;
    ASSERT_EQ(store->save(*reminder), std::nullopt);
    EXPECT_EQ(open()->reminder(u"marked"_s)->title, u"Stretch well"_s);
    EXPECT_THAT(readTestFile(path).toStdString(), HasSubstr("SUMMARY:Stretch well\r\n"));
}

// A crash between a write's temporary file and its rename leaves the file;
// the next start clears those of our own that are old enough, and only them.
TEST_F(VdirEventStoreTest, StartClearsOldTemporaryFilesOfOurOwnWrites) {
    const auto aged = [&](const QString& relativePath, int seconds) {
        const QString path = write(relativePath, "partial");
        const struct timespec times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        return path;
    };
    const QString leftover = aged(u"list/.A1B2.ics.0123abcd.tmp"_s, 120);
    const QString another = aged(u"other/.x.ics.89abcdef.tmp"_s, 3600);
    const QString beforeClockSetBack = aged(u"list/.C5.ics.00112233.tmp"_s, -3600);
    const QStringList kept = {
        aged(u"list/.B3.ics.fedcba98.tmp"_s, 10),          // a write that may be running now
        aged(u"list/.B4.ics.fedcba99.tmp"_s, -10),         // the same, on a clock a little behind
        aged(u"list/.new.ics.tmp"_s, 3600),                // another program's
        aged(u"list/.___atomicwrite.abc123.ics"_s, 3600),  // another program's
        aged(u"list/notes.ics.0123abcd.tmp"_s, 3600),      // not hidden: not ours
    };
    LogCapture log("com.quorvandell.tavlin.store", QtInfoMsg);
    auto store = open();
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_FALSE(QFile::exists(another));
    EXPECT_FALSE(QFile::exists(beforeClockSetBack));
    for (const QString& path : kept) EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_EQ(log.take(), QStringList{u"Removed 3 temporary files that interrupted writes left."_s});
}

// Why a reminder does not show: one line at start counts the files skipped,
// each file that cannot be read is named once as a warning (one without a
// to-do, or read as far as it goes, at debug level), and events in
// calendars are neither.
TEST_F(VdirEventStoreTest, SkippedFilesAreCountedInOneLineAndEachNamedOnce) {
    const QByteArray todo = crlf("BEGIN:VCALENDAR\nBEGIN:VTODO\nUID:%1\nSUMMARY:x\n%2END:VTODO\nEND:VCALENDAR\n");
    const auto item = [&](const char* uid, const char* line = "") {
        return QByteArray(todo).replace("%1", uid).replace("%2", line);
    };
    write(u"list/good.ics"_s, item("good"));
    write(u"list/truncated.ics"_s, item("truncated").left(40));
    write(u"list/journal.ics"_s, crlf("BEGIN:VCALENDAR\nBEGIN:VJOURNAL\nUID:j\nEND:VJOURNAL\nEND:VCALENDAR\n"));
    write(u"list/nouid.ics"_s, crlf("BEGIN:VCALENDAR\nBEGIN:VTODO\nSUMMARY:x\nEND:VTODO\nEND:VCALENDAR\n"));
    write(u"list/twice.ics"_s, item("good"));
    write(u"list/latin1.ics"_s, item("latin1").replace("SUMMARY:x", "SUMMARY:Caf\xe9"));
    write(u"list/zone.ics"_s, item("zone", "DUE;TZID=Nowhere/Land:20260305T100000\n"));
    for (int i = 0; i < 20; ++i)
        write(u"calendar/event%1.ics"_s.arg(i),
              crlf("BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:e\nEND:VEVENT\nEND:VCALENDAR\n"));

    LogCapture log("com.quorvandell.tavlin.store");
    auto store = open();
    const QStringList warnings = log.take(QtWarningMsg);
    for (const char* name : {"truncated", "nouid"})
        EXPECT_EQ(warnings.filter(QString::fromLatin1(name) + u".ics"_s).size(), 1) << name;
    for (const char* name : {"journal", "latin1", "zone"})
        EXPECT_EQ(warnings.filter(QString::fromLatin1(name) + u".ics"_s).size(), 0) << name;
    const QStringList lines = warnings + log.take();
    const QStringList reports = lines.filter(u"Reminders folders:"_s);
    ASSERT_EQ(reports.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_EQ(reports[0],
              u"Reminders folders: skipped 4 (1 unparsable, 1 without a to-do, 1 with a to-do without a "
              "UID, 1 with a UID another file has); read 2 (1 not in UTF-8, 1 with a due time in an "
              "undefined time zone, read as local time) as far as they go. "
              "QT_LOGGING_RULES=\"com.quorvandell.tavlin.store.debug=true\" names each file."_s);
    for (const char* name : {"truncated", "journal", "nouid", "twice", "latin1", "zone"})
        EXPECT_EQ(lines.filter(QString::fromLatin1(name) + u".ics"_s).size(), 1) << name;
    EXPECT_TRUE(lines.filter(u"/calendar/"_s).isEmpty());
    EXPECT_EQ(store->fetchIncompleteReminders().size(), 3u) << "good, latin1 and zone show";

    store->refreshSourcesIfNecessary();
    EXPECT_EQ(log.take(), QStringList()) << "nothing new, nothing said";
    write(u"list/another.ics"_s, "not iCalendar");
    store->refreshSourcesIfNecessary();
    EXPECT_EQ(log.take().filter(u"Reminders folders: skipped 5 (2 unparsable,"_s).size(), 1);
}

// Many files are read on several threads at once; what they hold must be
// what reading each alone gives.
TEST_F(VdirEventStoreTest, ManyFilesReadTogetherAreReadAsEachAlone) {
    const char* const zones[] = {"Europe/Amsterdam", "/vendor/Europe/Amsterdam", "America/New_York", "Asia/Tokyo",
                                 "Nowhere/Land"};
    std::map<QString, Reminder> expected;
    for (int i = 0; i < 1200; ++i) {
        const QString list = u"list%1"_s.arg(i % 3);
        QByteArray text = "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:item-" + QByteArray::number(i) + "\r\nSUMMARY:Item " +
                          QByteArray::number(i) + "\\, with a comma\r\n";
        text += "DUE;TZID=" + QByteArray(zones[i % 5]) + ":202603" + QByteArray::number(10 + i % 18) + "T0930" +
                QByteArray::number(10 + i % 50) + "\r\n";
        if (i % 4 == 0) text += "RRULE:FREQ=WEEKLY;BYDAY=MO,WE\r\n";
        if (i % 9 == 0) text += "STATUS:COMPLETED\r\nCOMPLETED:20260301T101010Z\r\n";
        text += "END:VTODO\r\nEND:VCALENDAR\r\n";
        if (i % 100 == 7) text.chop(20);  // cut short: skipped
        const QString path = write(list + u"/item-%1.ics"_s.arg(i), text);
        if (const auto calendar = ICalendarComponent::parse(text)) {
            std::optional<Reminder> alone = ICalendarReminder::read(*ICalendarReminder::todo(*calendar));
            alone->listIdentifier = QFileInfo(path).absolutePath();
            expected.emplace(alone->identifier, *alone);
        }
    }
    auto store = open();
    std::map<QString, Reminder> read;
    for (std::vector<Reminder> part :
         {store->fetchIncompleteReminders(), store->fetchRemindersCompleted(Date::fromSecondsSince1970(0))})
        for (Reminder& reminder : part) read.emplace(reminder.identifier, std::move(reminder));
    EXPECT_EQ(read.size(), 1188u);
    EXPECT_EQ(read, expected);
}

// Reminders read together hold a title or a date equal to another's in one
// instance; values that differ, if only by their zone or a time, stay apart.
TEST_F(VdirEventStoreTest, EqualTitlesAndDatesReadTogetherAreHeldOnce) {
    const auto todo = [&](const char* uid, const char* summary, const char* due) {
        write(u"home/"_s + QString::fromUtf8(uid) + u".ics"_s,
              "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:" + QByteArray(uid) + "\r\nSUMMARY:" + summary + "\r\nDUE" + due +
                  "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    };
    todo("a", "Water plants", ";VALUE=DATE:20260304");
    todo("b", "Water plants", ";VALUE=DATE:20260304");
    todo("c", "Water Plants", ";TZID=Europe/Amsterdam:20260304T090000");
    todo("d", "Pay rent", ";TZID=America/New_York:20260304T090000");
    todo("e", "Pay rent", ";TZID=Europe/Amsterdam:20260304T090000");
    todo("f", "Pay rent", ":20260304T090000");
    auto store = open();
    std::map<QString, Reminder> read;
    for (Reminder& reminder : store->fetchIncompleteReminders()) read.emplace(reminder.identifier, std::move(reminder));
    ASSERT_EQ(read.size(), 6u);
    const auto sameTitle = [&](const char* a, const char* b) {
        return read[QString::fromUtf8(a)].title.constData() == read[QString::fromUtf8(b)].title.constData();
    };
    const auto sameDue = [&](const char* a, const char* b) {
        return &*read[QString::fromUtf8(a)].dueDateComponents == &*read[QString::fromUtf8(b)].dueDateComponents;
    };
    EXPECT_TRUE(sameTitle("a", "b"));
    EXPECT_TRUE(sameTitle("d", "e") && sameTitle("e", "f"));
    EXPECT_FALSE(sameTitle("a", "c")) << "another case is another title";
    EXPECT_TRUE(sameDue("a", "b"));
    EXPECT_TRUE(sameDue("c", "e"));
    EXPECT_FALSE(sameDue("d", "e")) << "the same time in another zone";
    EXPECT_FALSE(sameDue("e", "f")) << "the same time, floating";
    EXPECT_FALSE(sameDue("a", "c")) << "the same day, timed";
    EXPECT_EQ(read[u"d"_s].dueDateComponents->timeZone->identifier(), u"America/New_York"_s);
    EXPECT_EQ(read[u"e"_s].dueDateComponents->timeZone->identifier(), u"Europe/Amsterdam"_s);
}

// A to-do another program gave a place, as todoman writes it.
QByteArray placedTodo(const QByteArray& placeLines) {
    return crlf(
        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Another Client//EN\nBEGIN:VTODO\nUID:placed-1\n"
        "DTSTAMP:20260301T100000Z\nSUMMARY:Buy nails\n" +
        placeLines + "END:VTODO\nEND:VCALENDAR\n");
}

// The lines of a file that differ from another's, in either.
std::set<QByteArray> changedLines(const QByteArray& before, const QByteArray& after) {
    const QList<QByteArray> a = before.split('\n'), b = after.split('\n');
    std::set<QByteArray> changed;
    for (const QByteArray& line : a)
        if (!b.contains(line)) changed.insert(line.trimmed());
    for (const QByteArray& line : b)
        if (!a.contains(line)) changed.insert(line.trimmed());
    return changed;
}

TEST_F(VdirEventStoreTest, AnotherProgramsLocationIsAPlaceWithCoordinatesOnlyWhereGeoGivesThem) {
    struct Case {
        const char* lines;
        std::optional<GeoLocation> geo;
    };
    const Case cases[] = {
        {"LOCATION:Hardware store\n", std::nullopt},
        {"LOCATION:Hardware store\nGEO:52.37;4.89\n", GeoLocation{52.37, 4.89}},
        {"LOCATION:Hardware store\nGEO:-33.9;151.2\n", GeoLocation{-33.9, 151.2}},
        {"LOCATION:Hardware store\nGEO:91;4.89\n", std::nullopt},
        {"LOCATION:Hardware store\nGEO:52.37;181\n", std::nullopt},
        {"LOCATION:Hardware store\nGEO:nan;4.89\n", std::nullopt},
        {"LOCATION:Hardware store\nGEO:52.37,4.89\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        write(u"errands/placed.ics"_s, placedTodo(c.lines));
        const auto reminder = open()->reminder(u"placed-1"_s);
        ASSERT_TRUE(reminder);
        EXPECT_EQ(reminder->alarms,
                  std::vector{Alarm::on({.title = u"Hardware store"_s, .geoLocation = c.geo}, AlarmProximity::none)});
    }
    // Our own place alarm is the place; LOCATION is then only what others see.
    write(u"errands/placed.ics"_s, placedTodo("LOCATION:12 Elm Street\n"
                                              "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;VALUE=DATE-TIME:19760401T005545Z\n"
                                              "X-APPLE-STRUCTURED-LOCATION;VALUE=URI;X-TITLE=Home:geo:52.37\\,4.89\n"
                                              "END:VALARM\n"));
    EXPECT_EQ(open()->reminder(u"placed-1"_s)->alarms,
              std::vector{Alarm::on({u"Home"_s, GeoLocation{52.37, 4.89}, 0}, AlarmProximity::none)});
    // A URI value as RFC 5545 writes it, its comma not escaped.
    write(u"errands/placed.ics"_s,
          placedTodo("BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;VALUE=DATE-TIME:19760401T005545Z\n"
                     "X-APPLE-STRUCTURED-LOCATION;VALUE=URI;X-TITLE=Home:geo:52.519854,13.438596\n"
                     "END:VALARM\n"));
    EXPECT_EQ(open()->reminder(u"placed-1"_s)->alarms,
              std::vector{Alarm::on({u"Home"_s, GeoLocation{52.519854, 13.438596}, 0}, AlarmProximity::none)});
    write(u"errands/placed.ics"_s, placedTodo("LOCATION: \nGEO:52.37;4.89\n"));
    EXPECT_TRUE(open()->reminder(u"placed-1"_s)->alarms.empty()) << "a blank LOCATION names no place";
}

TEST_F(VdirEventStoreTest, OurPlaceIsWrittenAsLocationAndGeoAndGoesWithIt) {
    write(u"errands/displayname"_s, "Errands");
    auto store = open();
    Reminder reminder = store->newReminder();
    reminder.listIdentifier = root() + u"/errands"_s;
    reminder.title = u"Bins"_s;
    reminder.alarms = {Alarm::on({u"Home, back door"_s, GeoLocation{52.3731, 4.8922}, 120}, AlarmProximity::leave)};
    ASSERT_EQ(store->save(reminder), std::nullopt);
    const QString path = root() + u"/errands/"_s + reminder.identifier + u".ics"_s;
    std::string text = unfolded(path).toStdString();
    EXPECT_THAT(text, HasSubstr("\r\nLOCATION:Home\\, back door\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\nGEO:52.3731;4.8922\r\n"));
    EXPECT_EQ(open()->reminder(reminder.identifier), reminder) << "one place, not two";

    // A place without coordinates (not found on the map) has no GEO.
    reminder.alarms = {Alarm::on({.title = u"Hardware store"_s}, AlarmProximity::enter)};
    ASSERT_EQ(store->save(reminder), std::nullopt);
    text = unfolded(path).toStdString();
    EXPECT_THAT(text, HasSubstr("\r\nLOCATION:Hardware store\r\n"));
    EXPECT_THAT(text, Not(HasSubstr("GEO:")));

    // No place: no LOCATION, which would otherwise bring the place back.
    reminder.alarms.clear();
    ASSERT_EQ(store->save(reminder), std::nullopt);
    text = unfolded(path).toStdString();
    EXPECT_THAT(text, Not(HasSubstr("LOCATION")));
    EXPECT_EQ(open()->reminder(reminder.identifier), reminder);
}

TEST_F(VdirEventStoreTest, AnEditKeepsAnotherProgramsLocationWhileThePlaceStays) {
    struct Case {
        std::string name;
        QByteArray placeLines;
        std::function<void(Reminder&)> edit;
        std::set<QByteArray> changed;  // beside DTSTAMP and LAST-MODIFIED
    };
    const Alarm atHome = Alarm::on({u"Home"_s, GeoLocation{52.37, 4.89}, 0}, AlarmProximity::none);
    const std::vector<Case> cases = {
        {"a new title",
         "LOCATION:Hardware store\nGEO:52.37;4.89\n",
         [](Reminder& r) { r.title = u"Buy screws"_s; },
         {"SUMMARY:Buy nails", "SUMMARY:Buy screws"}},
        {"a due date",
         "LOCATION:Hardware store\n",
         [](Reminder& r) { r.dueDateComponents = DateComponents{.year = 2026, .month = 3, .day = 5}; },
         {"DUE;VALUE=DATE:20260305"}},
        // The place typed again and not found: the same place, now with our alarm.
        {"the same place as our alarm",
         "LOCATION:Hardware store\n",
         [](Reminder& r) { r.alarms = {Alarm::on({.title = u"Hardware store"_s}, AlarmProximity::enter)}; },
         {}},
        {"a radius on our own alarm, under another wording",
         "LOCATION:12 Elm Street\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;VALUE=DATE-TIME:19760401T005545Z\n"
         "X-APPLE-STRUCTURED-LOCATION;VALUE=URI;X-TITLE=Home:geo:52.37\\,4.89\nEND:VALARM\n",
         [&](Reminder& r) {
             r.alarms = {atHome};
             r.alarms.edit()[0].structuredLocation->radius = 250;
         },
         {}},
        {"another place",
         "LOCATION:Hardware store\nGEO:52.37;4.89\n",
         [&](Reminder& r) {
             r.alarms = {Alarm::on({u"Office"_s, GeoLocation{48.85, 2.35}, 100}, AlarmProximity::enter)};
         },
         {"LOCATION:Hardware store", "LOCATION:Office", "GEO:52.37;4.89", "GEO:48.85;2.35"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(u"errands/placed.ics"_s, placedTodo(c.placeLines));
        const QByteArray before = unfolded(path);
        auto store = open();
        Reminder reminder = *store->reminder(u"placed-1"_s);
        c.edit(reminder);
        ASSERT_EQ(store->save(reminder), std::nullopt);
        std::set<QByteArray> changed;
        for (const QByteArray& line : changedLines(before, unfolded(path))) {
            // Our new alarm's lines are not what this looks at.
            if (line.startsWith("DTSTAMP") || line.startsWith("LAST-MODIFIED") || line.contains("VALARM") ||
                line.startsWith("UID:") || line.startsWith("ACTION") || line.startsWith("DESCRIPTION") ||
                line.startsWith("TRIGGER") || line.startsWith("X-APPLE"))
                continue;
            changed.insert(line);
        }
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(open()->reminder(u"placed-1"_s), reminder);
    }
}

// todoman moves a to-do by writing it into the other list's folder.
TEST_F(VdirEventStoreTest, AnItemAnotherProgramMovedIsStillFoundToEditAndDelete) {
    const QString from = write(u"errands/foreign.ics"_s, kForeignTodo);
    write(u"home/displayname"_s, "Home");
    auto store = open();
    Reminder reminder = *store->reminder(u"foreign-1"_s);
    const QString to = root() + u"/home/foreign.ics"_s;
    ASSERT_TRUE(QFile::rename(from, to));
    reminder.title = u"Buy oat milk"_s;
    reminder.listIdentifier = root() + u"/home"_s;
    ASSERT_EQ(store->save(reminder), std::nullopt);
    EXPECT_THAT(unfolded(to).toStdString(), HasSubstr("SUMMARY:Buy oat milk\r\n"));
    ASSERT_EQ(store->remove(reminder), std::nullopt);
    EXPECT_FALSE(QFile::exists(to));
}

QByteArray todo(const QByteArray& uid, const QByteArray& title) {
    return crlf("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:" + uid + "\nSUMMARY:" + title +
                "\nEND:VTODO\nEND:VCALENDAR\n");
}

// What other programs do to the folders, each taken in from the kernel's
// notices alone: the store then holds what a store opened afresh reads, and
// names the reminders that changed (or, where the lists changed, that it
// cannot name them).
TEST_F(VdirEventStoreTest, ChangesTheNoticesNameAreTakenInAsAFreshReadSeesThem) {
    const auto rename = [](const QString& from, const QString& to) {
        ASSERT_EQ(::rename(qPrintable(from), qPrintable(to)), 0);
    };
    struct Case {
        const char* what;
        std::function<void(const QString& root)> change;
        std::optional<QSet<QString>> changed;
    };
    const Case cases[] = {
        {"a file written in place",
         [](const QString& root) { writeTestFile(root + u"/list/a.ics"_s, todo("a", "A again")); }, QSet{u"a"_s}},
        {"a file added", [](const QString& root) { writeTestFile(root + u"/list/c.ics"_s, todo("c", "C")); },
         QSet{u"c"_s}},
        {"a file removed", [](const QString& root) { QFile::remove(root + u"/list/b.ics"_s); }, QSet{u"b"_s}},
        {"a file renamed", [&](const QString& root) { rename(root + u"/list/b.ics"_s, root + u"/list/b2.ics"_s); },
         QSet{u"b"_s}},
        {"a file replaced by a rename over it, as vdirsyncer writes",
         [&](const QString& root) {
             writeTestFile(root + u"/list/.a.ics.tmp"_s, todo("a", "A synced"));
             rename(root + u"/list/.a.ics.tmp"_s, root + u"/list/a.ics"_s);
         },
         QSet{u"a"_s}},
        {"a file moved to another list",
         [&](const QString& root) { rename(root + u"/list/b.ics"_s, root + u"/other/b.ics"_s); }, QSet{u"b"_s}},
        {"a list added", [](const QString& root) { writeTestFile(root + u"/new/c.ics"_s, todo("c", "C")); },
         std::nullopt},
        {"a list removed", [](const QString& root) { QDir(root + u"/other"_s).removeRecursively(); }, std::nullopt},
        {"a list retitled", [](const QString& root) { writeTestFile(root + u"/list/displayname"_s, "Renamed"); },
         std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        QTemporaryDir temporary;
        const QString root = QDir::cleanPath(temporary.path());
        writeTestFile(root + u"/list/displayname"_s, "List");
        writeTestFile(root + u"/list/a.ics"_s, todo("a", "A"));
        writeTestFile(root + u"/list/b.ics"_s, todo("b", "B"));
        writeTestFile(root + u"/other/d.ics"_s, todo("d", "D"));
        VdirEventStore store(VdirEventStore::Options{.roots = {root}});
        ASSERT_TRUE(store.followsChanges());
        int changes = 0;
        QObject::connect(&store, &EventStore::changed, [&] { ++changes; });
        const std::uint64_t before = store.revision();

        test.change(root);
        store.catchUp();

        EXPECT_EQ(changes, 1);
        EXPECT_EQ(store.changedSince(before), test.changed);
        VdirEventStore fresh(VdirEventStore::Options{.roots = {root}});
        const Date epoch = Date::fromSecondsSince1970(0);
        EXPECT_EQ(store.lists(), fresh.lists());
        EXPECT_EQ(copiesOf(store.viewReminders(epoch).incomplete), copiesOf(fresh.viewReminders(epoch).incomplete));
        EXPECT_EQ(changes, 1) << "the fetch found nothing more";
    }
}

// A sync of many files taken in a slice a call, on either side of a slice's
// size: every file is read, the change is told once, at the call after the
// last slice (or at a whole catch-up a reader makes in between), names every
// reminder, and leaves the store as a fresh read sees the folder.
TEST_F(VdirEventStoreTest, ASyncTakenInASliceACallIsToldOnceAndWhole) {
    constexpr std::size_t slice = EventStore::kFilesReadPerTurn;
    for (const std::size_t files : {std::size_t(1), slice - 1, slice, slice + 1, 2 * slice + 90})
        for (const bool readerBetween : {false, true}) {
            SCOPED_TRACE(std::to_string(files) + (readerBetween ? ", a reader between slices" : ""));
            QTemporaryDir temporary;
            const QString root = QDir::cleanPath(temporary.path());
            const auto file = [&](const char* stem, std::size_t i) {
                return root + u"/list/"_s + QString::fromLatin1(stem) + QString::number(i) + u".ics"_s;
            };
            const auto uid = [](const char* stem, std::size_t i) { return QByteArray(stem) + QByteArray::number(i); };
            writeTestFile(root + u"/list/displayname"_s, "List");
            for (std::size_t i = 0; i < files + 3; ++i) writeTestFile(file("f", i), todo(uid("f", i), "As it was"));
            VdirEventStore store(VdirEventStore::Options{.roots = {root}});
            ASSERT_TRUE(store.followsChanges());
            int changes = 0;
            QObject::connect(&store, &EventStore::changed, [&] { ++changes; });
            const std::uint64_t before = store.revision();

            // Rewritten, removed and added, a third each.
            QSet<QString> named;
            for (std::size_t i = 0; i < files; ++i) {
                if (i % 3 == 0) writeTestFile(file("f", i), todo(uid("f", i), "Synced"));
                if (i % 3 == 1) {
                    ASSERT_TRUE(QFile::remove(file("f", i)));
                }
                if (i % 3 == 2) writeTestFile(file("g", i), todo(uid("g", i), "New"));
                named.insert(QString::fromLatin1(uid(i % 3 == 2 ? "g" : "f", i)));
            }
            std::size_t calls = 0;
            for (bool more = true; more; ++calls) {
                more = store.catchUpSome(slice);
                if (more) {
                    EXPECT_EQ(changes, 0) << "told before the last slice was read";
                }
                if (more && readerBetween) store.catchUp();
            }
            EXPECT_EQ(calls, readerBetween ? 2 : (files + slice - 1) / slice + 1);
            EXPECT_EQ(changes, 1);
            EXPECT_EQ(store.changedSince(before), named);
            VdirEventStore fresh(VdirEventStore::Options{.roots = {root}});
            const Date epoch = Date::fromSecondsSince1970(0);
            EXPECT_EQ(copiesOf(store.viewReminders(epoch).incomplete), copiesOf(fresh.viewReminders(epoch).incomplete));
            EXPECT_EQ(changes, 1) << "the fetch found nothing more";
        }
}

// The same when the notices settle: the slices are read a turn each, and
// the change told once.
TEST_F(VdirEventStoreTest, ASyncOfManyFilesIsToldOnceItSettles) {
    ManualClock clock;
    ScopedMainClock useClock(clock);
    write(u"list/displayname"_s, "List");
    auto store = open();
    int changes = 0;
    QObject::connect(store.get(), &EventStore::changed, [&] { ++changes; });
    const std::size_t files = 2 * EventStore::kFilesReadPerTurn + 1;
    for (std::size_t i = 0; i < files; ++i) {
        const QByteArray uid = "s" + QByteArray::number(i);
        write(u"list/"_s + QString::fromLatin1(uid) + u".ics"_s, todo(uid, "Synced"));
    }
    runMainLoopUntil([&] { return clock.pendingActions() > 0; });
    clock.advance(1s);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(store->incompleteReminders().size(), files);
    EXPECT_EQ(changes, 1);
}

// The open reminders with alarms, as the look at every alarm reads them,
// are those a walk of every open reminder finds, in its order, whatever
// came, went or changed: by our writes, by other programs' (each file
// named by a notice, many at once, or seen by a look at every folder).
TEST_F(VdirEventStoreTest, TheOpenRemindersWithAlarmsAreThoseAWalkOfEveryOneFinds) {
    const auto item = [](const QByteArray& uid, bool alarm, bool done = false) {
        return crlf("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:" + uid + "\nSUMMARY:" + uid +
                    (done ? "\nSTATUS:COMPLETED\nCOMPLETED:20261201T090000Z" : "") +
                    (alarm ? "\nBEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:" + uid +
                                 "\nTRIGGER;VALUE=DATE-TIME:20261215T090000Z\nEND:VALARM"
                           : "") +
                    "\nEND:VTODO\nEND:VCALENDAR\n");
    };
    const QByteArray event = crlf(
        "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:e\nDTSTART:20261215T090000Z\nEND:VEVENT\nEND:VCALENDAR\n");
    const auto rename = [](const QString& from, const QString& to) {
        ASSERT_EQ(::rename(qPrintable(from), qPrintable(to)), 0);
    };
    const auto saved = [](VdirEventStore& store, const char* uid, const std::function<void(Reminder&)>& edit) {
        std::optional<Reminder> reminder = store.reminder(QString::fromLatin1(uid));
        ASSERT_TRUE(reminder);
        edit(*reminder);
        ASSERT_EQ(store.save(*reminder), std::nullopt);
    };
    using Change = std::function<void(const QString& root, VdirEventStore& store)>;
    struct Case {
        const char* what;
        Change change;
        bool unwatched = false;  // seen by a look at every folder, not by notices
    };
    const Case cases[] = {
        {"an alarm added elsewhere",
         [&](const QString& r, auto&) { writeTestFile(r + u"/a/x2.ics"_s, item("x2", true)); }},
        {"an alarm taken out elsewhere",
         [&](const QString& r, auto&) { writeTestFile(r + u"/a/x1.ics"_s, item("x1", false)); }},
        {"completed elsewhere",
         [&](const QString& r, auto&) { writeTestFile(r + u"/a/x1.ics"_s, item("x1", true, true)); }},
        {"opened again elsewhere",
         [&](const QString& r, auto&) { writeTestFile(r + u"/a/x3.ics"_s, item("x3", true)); }},
        {"removed elsewhere", [&](const QString& r, auto&) { QFile::remove(r + u"/b/y1.ics"_s); }},
        {"renamed elsewhere", [&](const QString& r, auto&) { rename(r + u"/b/y1.ics"_s, r + u"/b/a0.ics"_s); }},
        {"moved to another list elsewhere",
         [&](const QString& r, auto&) { rename(r + u"/a/x1.ics"_s, r + u"/c/x1.ics"_s); }},
        {"its UID also in a list before it",
         [&](const QString& r, auto&) { writeTestFile(r + u"/a/copy.ics"_s, item("y2", true)); }},
        {"its UID also in a list before it, without alarms",
         [&](const QString& r, auto&) { writeTestFile(r + u"/a/copy.ics"_s, item("y2", false)); }},
        {"a list's last reminder made an event",
         [&](const QString& r, auto&) { writeTestFile(r + u"/c/z1.ics"_s, event); }},
        {"a list removed", [&](const QString& r, auto&) { QDir(r + u"/b"_s).removeRecursively(); }},
        {"a list added", [&](const QString& r, auto&) { writeTestFile(r + u"/d/w1.ics"_s, item("w1", true)); }},
        {"the lists ordered anew", [&](const QString& r, auto&) { writeTestFile(r + u"/a/order"_s, "9"); }},
        {"a thousand and more synced",
         [&](const QString& r, auto&) {
             for (int i = 0; i < 1100; ++i) {
                 const QByteArray uid = "s" + QByteArray::number(i);
                 writeTestFile(r + (i % 2 ? u"/a/"_s : u"/b/"_s) + QString::fromLatin1(uid) + u".ics"_s,
                               item(uid, i % 3 != 0, i % 7 == 0));
             }
             QFile::remove(r + u"/a/x1.ics"_s);
         }},
        {"changed while unwatched",
         [&](const QString& r, auto&) {
             writeTestFile(r + u"/a/x2.ics"_s, item("x2", true));
             QFile::remove(r + u"/b/y1.ics"_s);
             writeTestFile(r + u"/c/z2.ics"_s, item("z2", true));
         },
         true},
        {"an alarm added here",
         [&](const QString&, VdirEventStore& store) {
             saved(store, "x2", [](Reminder& r) { r.alarms.push_back(Alarm{.relativeOffset = -60}); });
         }},
        {"alarms taken out here",
         [&](const QString&, VdirEventStore& store) { saved(store, "x1", [](Reminder& r) { r.alarms.clear(); }); }},
        {"completed here",
         [&](const QString&, VdirEventStore& store) { saved(store, "y2", [](Reminder& r) { r.completed = true; }); }},
        {"moved to another list here",
         [&](const QString& r, VdirEventStore& store) {
             saved(store, "x1", [&](Reminder& reminder) { reminder.listIdentifier = r + u"/c"_s; });
         }},
        {"removed here",
         [&](const QString&, VdirEventStore& store) {
             ASSERT_EQ(store.remove(*store.reminder(u"y1"_s)), std::nullopt);
         }},
        {"acknowledged here",
         [&](const QString&, VdirEventStore& store) {
             const Date at = Date::fromSecondsSince1970(1'800'000'000);
             ASSERT_EQ(
                 store.acknowledgeAlarms(u"y1"_s, at, Calendar::gregorian(TimeZone::gmt()), at.addingTimeInterval(60)),
                 std::nullopt);
         }},
    };
    const auto withAlarms = [](const std::vector<const Reminder*>& reminders) {
        QStringList kept;
        for (const Reminder* reminder : reminders)
            if (!reminder->alarms.empty()) kept += reminder->identifier;
        return kept;
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        QTemporaryDir temporary;
        const QString root = QDir::cleanPath(temporary.path());
        writeTestFile(root + u"/a/order"_s, "1");
        writeTestFile(root + u"/a/x1.ics"_s, item("x1", true));
        writeTestFile(root + u"/a/x2.ics"_s, item("x2", false));
        writeTestFile(root + u"/a/x3.ics"_s, item("x3", true, true));
        writeTestFile(root + u"/b/order"_s, "2");
        writeTestFile(root + u"/b/y1.ics"_s, item("y1", true));
        writeTestFile(root + u"/b/y2.ics"_s, item("y2", true));
        writeTestFile(root + u"/c/order"_s, "3");
        writeTestFile(root + u"/c/z1.ics"_s, item("z1", true));
        VdirEventStore store(VdirEventStore::Options{.roots = {root}});
        ASSERT_EQ(withAlarms(store.incompleteRemindersWithAlarms()), (QStringList{u"x1"_s, u"y1"_s, u"y2"_s, u"z1"_s}));
        if (test.unwatched) store.stopFollowingChanges();

        test.change(root, store);
        while (store.catchUpSome(EventStore::kFilesReadPerTurn)) {
        }

        const QStringList alarmed = withAlarms(store.incompleteRemindersWithAlarms());
        EXPECT_EQ(alarmed, withAlarms(store.incompleteReminders()));
        VdirEventStore fresh(VdirEventStore::Options{.roots = {root}});
        EXPECT_EQ(alarmed, withAlarms(fresh.incompleteRemindersWithAlarms()));
        EXPECT_EQ(alarmed.size(), store.incompleteRemindersWithAlarms().size()) << "one without alarms among them";
    }
}

// Files changed while the store follows its folders: the count of those
// with a problem follows them too.
TEST_F(VdirEventStoreTest, ProblemsOfFilesChangedElsewhereAreCountedAgain) {
    QTemporaryDir temporary;
    const QString root = QDir::cleanPath(temporary.path());
    writeTestFile(root + u"/list/displayname"_s, "List");
    writeTestFile(root + u"/list/a.ics"_s, todo("a", "A"));
    writeTestFile(root + u"/list/bad.ics"_s, "not iCalendar");
    LogCapture log("com.quorvandell.tavlin.store");
    VdirEventStore store(VdirEventStore::Options{.roots = {root}});
    ASSERT_TRUE(store.followsChanges());
    EXPECT_EQ(store.fetchIncompleteReminders().size(), 1u);
    EXPECT_EQ(log.take().filter(u"Reminders folders: skipped 1 (1 unparsable)"_s).size(), 1);

    writeTestFile(root + u"/list/worse.ics"_s, "not iCalendar either");
    store.catchUp();
    EXPECT_EQ(log.take().filter(u"Reminders folders: skipped 2 (2 unparsable)"_s).size(), 1);
    QFile::remove(root + u"/list/bad.ics"_s);
    store.catchUp();
    EXPECT_EQ(log.take().filter(u"Reminders folders: skipped 1 (1 unparsable)"_s).size(), 1);
    writeTestFile(root + u"/list/b.ics"_s, todo("b", "B"));
    store.catchUp();
    EXPECT_TRUE(log.take().filter(u"Reminders folders:"_s).isEmpty()) << "nothing new, nothing said";
    EXPECT_EQ(store.fetchIncompleteReminders().size(), 2u);
}

// The reminders folder replaced while the store runs, as a reset of a sync
// or a restored backup does it: each time, the store takes in the folder
// that stands there now, from the kernel's notices alone.
TEST_F(VdirEventStoreTest, ARootRemovedAndRestoredIsTakenInAgain) {
    const auto rename = [](const QString& from, const QString& to) {
        ASSERT_EQ(::rename(qPrintable(from), qPrintable(to)), 0);
    };
    // A copy as `cp -r` makes it: the folders first, then their files.
    const auto makeTree = [](const QString& at, const QByteArray& uid) {
        writeTestFile(at + u"/list/displayname"_s, "List");
        writeTestFile(at + u"/list/"_s + QString::fromLatin1(uid) + u".ics"_s, todo(uid, "From the backup"));
    };
    struct Case {
        const char* what;
        std::function<void(const QString& top, const QString& root)> remove;
        std::function<void(const QString& top, const QString& root, const QByteArray& uid)> restore;
    };
    int moves = 0;
    const Case cases[] = {
        {"removed, then copied back", [](const QString&, const QString& root) { QDir(root).removeRecursively(); },
         [&](const QString&, const QString& root, const QByteArray& uid) { makeTree(root, uid); }},
        {"moved away, then a backup moved in",
         [&](const QString& top, const QString& root) { rename(root, top + u"/old-"_s + QString::number(++moves)); },
         [&](const QString& top, const QString& root, const QByteArray& uid) {
             makeTree(top + u"/backup"_s, uid);
             rename(top + u"/backup"_s, root);
         }},
        {"removed with the folder above it",
         [](const QString& top, const QString&) { QDir(top + u"/data"_s).removeRecursively(); },
         [&](const QString&, const QString& root, const QByteArray& uid) { makeTree(root, uid); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        QTemporaryDir temporary;
        const QString top = QDir::cleanPath(temporary.path());
        const QString root = top + u"/data/reminders"_s;
        makeTree(root, "first");
        VdirEventStore store(VdirEventStore::Options{.roots = {root}});
        ASSERT_TRUE(store.followsChanges());
        ASSERT_TRUE(store.reminder(u"first"_s));
        for (const QByteArray uid : {"second", "third"}) {
            test.remove(top, root);
            ASSERT_TRUE(runMainLoopUntil([&] { return store.lists().empty(); })) << "the folder is gone";
            test.restore(top, root, uid);
            EXPECT_TRUE(runMainLoopUntil([&] {
                return store.lists().size() == 1 && store.reminder(QString::fromLatin1(uid));
            })) << "restored as "
                << uid.constData();
        }
        EXPECT_TRUE(store.followsChanges());
    }
}

// The reminders folder swapped for a backup in one go, the moves with no
// pause between them (only the folder itself hears of its move; the lists
// in it do not): each time the store takes in the backup, and then follows
// every change made in it, to a list or of the lists.
TEST_F(VdirEventStoreTest, ARootSwappedForABackupInOneGoIsFollowedAfterwards) {
    QTemporaryDir temporary;
    const QString top = QDir::cleanPath(temporary.path());
    const QString root = top + u"/local"_s;
    writeTestFile(root + u"/list/displayname"_s, "List");
    writeTestFile(root + u"/list/first.ics"_s, todo("first", "First"));
    VdirEventStore store(VdirEventStore::Options{.roots = {root}});
    ASSERT_TRUE(store.followsChanges());
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        const QByteArray restored = "restored-" + QByteArray::number(round);
        const QByteArray later = "later-" + QByteArray::number(round);
        writeTestFile(top + u"/backup/list/displayname"_s, "List");
        writeTestFile(top + u"/backup/list/"_s + QString::fromLatin1(restored) + u".ics"_s, todo(restored, "Restored"));
        QProcess swap;
        swap.setWorkingDirectory(top);
        swap.start(u"sh"_s, {u"-c"_s,
                             u"mv local local.away-%1 && cp -r backup local.new && mv local.new local && "
                             u"rm -r backup"_s.arg(round)});
        ASSERT_TRUE(swap.waitForFinished() && swap.exitCode() == 0) << swap.readAllStandardError().constData();

        EXPECT_TRUE(runMainLoopUntil([&] { return store.reminder(QString::fromLatin1(restored)).has_value(); }));
        writeTestFile(root + u"/list/"_s + QString::fromLatin1(later) + u".ics"_s, todo(later, "Later"));
        EXPECT_TRUE(runMainLoopUntil([&] { return store.reminder(QString::fromLatin1(later)).has_value(); }))
            << "a reminder written into a list afterwards";
        writeTestFile(root + u"/list-%1/displayname"_s.arg(round), "Another");
        EXPECT_TRUE(runMainLoopUntil([&] { return store.lists().size() == 2; })) << "a list made afterwards";
        ASSERT_TRUE(QDir(root + u"/list-%1"_s.arg(round)).removeRecursively());
        EXPECT_TRUE(runMainLoopUntil([&] { return store.lists().size() == 1; }));
    }
    EXPECT_TRUE(store.followsChanges());
}

namespace {

// The reminders folder reached through a path that comes to name another
// folder while the store runs.
struct PathChange {
    const char* what;
    QString root;        // in the test's folder
    QString setUp;       // before the store starts
    QStringList change;  // one command after another; the store has no list between them
    QString list;        // where the root's list stands at the end
    QByteArray shown;    // the reminder it holds: in-a or in-b
};

// "A" holds the reminder in-a, "B" the reminder in-b, each in a list. Each
// time the store lists what the path names now, learns of it from the
// kernel's notices (as the alarms do), follows the changes made there
// afterwards, and writes there.
void expectFollowed(const PathChange& test) {
    SCOPED_TRACE(test.what);
    QTemporaryDir temporary;
    const QString top = QDir::cleanPath(temporary.path());
    const auto unmount =
        qScopeGuard([&] { (void)runShellIn(top, u"umount A/list 2>/dev/null; umount A 2>/dev/null; true"_s); });
    for (const char* folder : {"A", "B"}) {
        const QByteArray uid = "in-" + QByteArray(folder).toLower();
        writeTestFile(top + u'/' + QLatin1StringView(folder) + u"/list/displayname"_s, "List");
        writeTestFile(top + u'/' + QLatin1StringView(folder) + u"/list/"_s + QString::fromLatin1(uid) + u".ics"_s,
                      todo(uid, uid));
    }
    if (!test.setUp.isEmpty()) {
        ASSERT_EQ(runShellIn(top, test.setUp), QString());
    }
    const QString root = top + u'/' + test.root;
    VdirEventStore store(VdirEventStore::Options{.roots = {root}});
    ASSERT_TRUE(store.followsChanges());
    ASSERT_EQ(store.lists().size(), 1u);
    const QString hidden = test.shown == "in-a" ? u"in-b"_s : u"in-a"_s;
    ASSERT_TRUE(store.reminder(hidden));
    int changes = 0;
    QObject::connect(&store, &EventStore::changed, [&] { ++changes; });

    for (qsizetype step = 0; step < test.change.size(); ++step) {
        if (step > 0) {
            ASSERT_TRUE(runMainLoopUntil([&] { return store.lists().empty(); })) << "after step " << step;
        }
        ASSERT_EQ(runShellIn(top, test.change[step]), QString());
    }
    EXPECT_TRUE(runMainLoopUntil([&] { return changes > 0 && store.reminder(QString::fromLatin1(test.shown)); }));
    EXPECT_FALSE(store.reminder(hidden));
    ASSERT_EQ(store.lists().size(), 1u);

    const int before = changes;
    writeTestFile(root + u"/list/later.ics"_s, todo("later", "Later"));
    EXPECT_TRUE(runMainLoopUntil([&] { return changes > before && store.reminder(u"later"_s); }))
        << "a reminder synced in afterwards";
    Reminder made = store.newReminder();
    made.listIdentifier = store.lists().front().identifier;
    made.title = u"Made here"_s;
    ASSERT_EQ(store.save(made), std::nullopt);
    EXPECT_TRUE(QFile::exists(top + u'/' + test.list + u'/' + made.identifier + u".ics"_s));
    EXPECT_TRUE(QFile::exists(top + u'/' + test.list + u"/later.ics"_s));
    EXPECT_TRUE(store.followsChanges());
}

}  // namespace

TEST(VdirEventStoreLinks, ALinkOnTheWayToTheRootThatIsSwitchedIsFollowed) {
    const PathChange cases[] = {
        {"a link to the root switched in one go",
         u"cur"_s,
         u"ln -s A cur"_s,
         {u"ln -s B tmp && mv -T tmp cur"_s},
         u"B/list"_s,
         "in-b"},
        {"a link to the root switched by ln -sfn",
         u"cur"_s,
         u"ln -s A cur"_s,
         {u"ln -sfn B cur"_s},
         u"B/list"_s,
         "in-b"},
        {"a link above the root switched",
         u"cur/A"_s,
         u"mkdir in && mv A in && ln -s in cur"_s,
         {u"mkdir out && mv B out/A && ln -s out tmp && mv -T tmp cur"_s},
         u"out/A/list"_s,
         "in-b"},
        {"the folder a link names removed, then made again",
         u"cur"_s,
         u"ln -s A cur"_s,
         {u"rm -r A"_s, u"mv B A"_s},
         u"A/list"_s,
         "in-b"},
    };
    for (const PathChange& test : cases) expectFollowed(test);
}

// An encrypted or network folder mounted after login, and taken away again.
TEST(VdirEventStoreMounts, AFolderMountedOverTheRootOrAListIsFollowed) {
    if (const QString failure = MountNamespace::enter(); !failure.isEmpty()) GTEST_SKIP() << failure.toStdString();
    const PathChange cases[] = {
        {"a folder mounted over the root", u"A"_s, QString(), {u"mount --bind B A"_s}, u"B/list"_s, "in-b"},
        {"the mount over the root lifted", u"A"_s, u"mount --bind B A"_s, {u"umount A"_s}, u"A/list"_s, "in-a"},
        {"a folder mounted over a list", u"A"_s, QString(), {u"mount --bind B/list A/list"_s}, u"B/list"_s, "in-b"},
    };
    for (const PathChange& test : cases) expectFollowed(test);
}

// An empty folder at start, and another folder mounted over it later (an
// encrypted home opened after login): the mounted folder, empty too, gets
// the first list, and a new reminder is written into it.
TEST(VdirEventStoreMounts, AFolderMountedOverAnEmptyRootGetsTheFirstListAndTakesNewReminders) {
    if (const QString failure = MountNamespace::enter(); !failure.isEmpty()) GTEST_SKIP() << failure.toStdString();
    QTemporaryDir temporary;
    const QString top = QDir::cleanPath(temporary.path());
    ASSERT_TRUE(QDir().mkpath(top + u"/root"_s) && QDir().mkpath(top + u"/mounted"_s));
    const auto unmount = qScopeGuard([&] { (void)runShellIn(top, u"umount root 2>/dev/null; true"_s); });
    VdirEventStore store(VdirEventStore::Options{.roots = {top + u"/root"_s}});
    ASSERT_EQ(store.lists().size(), 1u) << "the list made at start";

    ASSERT_EQ(runShellIn(top, u"mount --bind mounted root"_s), QString());
    ASSERT_TRUE(runMainLoopUntil([&] { return QFile::exists(top + u"/mounted/Reminders/displayname"_s); }));
    const std::optional<ReminderList> list = store.defaultListForNewReminders();
    ASSERT_TRUE(list);
    Reminder made = store.newReminder();
    made.listIdentifier = list->identifier;
    made.title = u"Made after the mount"_s;
    EXPECT_EQ(store.save(made), std::nullopt);
    EXPECT_TRUE(QFile::exists(top + u"/mounted/Reminders/"_s + made.identifier + u".ics"_s));
    EXPECT_EQ(store.lists().size(), 1u);
}

// A list folder the user may not read cannot be watched: it alone is left
// out, said once however often the store looks, and a reminder synced into
// another list comes from the kernel's notices as before. Once readable,
// the folder is followed too.
TEST_F(VdirEventStoreTest, AListFolderThatCannotBeWatchedIsLeftOutAndTheOthersStayFollowed) {
    write(u"closed/displayname"_s, "Closed");
    write(u"open/displayname"_s, "Open");
    const QString closed = root() + u"/closed"_s;
    ASSERT_EQ(::chmod(qPrintable(closed), 0), 0);
    const auto reopen = qScopeGuard([&] { ::chmod(qPrintable(closed), 0755); });
    const FileModesApply asAUser;
    LogCapture log("com.quorvandell.tavlin.store", QtWarningMsg);
    auto store = open();
    ASSERT_TRUE(store->followsChanges());
    int changes = 0;
    QObject::connect(store.get(), &EventStore::changed, [&] { ++changes; });

    write(u"open/synced.ics"_s, todo("synced", "Synced"));
    EXPECT_TRUE(runMainLoopUntil([&] { return changes == 1; })) << "told without a look";
    EXPECT_TRUE(store->reminder(u"synced"_s));
    write(u"another/displayname"_s, "Another");  // a look at every folder
    EXPECT_TRUE(runMainLoopUntil([&] { return store->lists().size() == 3; }));
    store->refreshSourcesIfNecessary();
    EXPECT_TRUE(store->followsChanges());
    const QStringList said = log.take();
    EXPECT_EQ(said.filter(u"Can’t follow changes of %1 : Permission denied"_s.arg(closed)).size(), 1)
        << said.join(u'\n').toStdString();
    EXPECT_EQ(said.filter(u"Can’t read the list folder %1"_s.arg(closed)).size(), 1) << said.join(u'\n').toStdString();
    EXPECT_EQ(said.filter(u"Changes of the reminders folders are now found by looking"_s).size(), 0);

    ASSERT_EQ(::chmod(qPrintable(closed), 0755), 0);
    write(u"closed/late.ics"_s, todo("late", "Late"));
    EXPECT_TRUE(runMainLoopUntil([&] { return changes > 2 && store->reminder(u"late"_s); }));
    const int before = changes;
    write(u"closed/later.ics"_s, todo("later", "Later"));
    EXPECT_TRUE(runMainLoopUntil([&] { return changes > before && store->reminder(u"later"_s); }));
}

// A link in the reminders folder back to the folder itself is no list: it
// is skipped with one warning, and lists made later are still seen.
TEST_F(VdirEventStoreTest, ALinkBackToTheRootIsSkippedOnceAndListsMadeLaterAreSeen) {
    QTemporaryDir temporary;
    const QString root = QDir::cleanPath(temporary.path());
    writeTestFile(root + u"/list/displayname"_s, "List");
    ASSERT_TRUE(QFile::link(root, root + u"/loop"_s));
    LogCapture log("com.quorvandell.tavlin.store", QtWarningMsg);
    VdirEventStore store(VdirEventStore::Options{.roots = {root}});
    ASSERT_TRUE(store.followsChanges());
    ASSERT_EQ(store.lists().size(), 1u);
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        const QByteArray uid = "new-" + QByteArray::number(round);
        writeTestFile(root + u"/new-%1/"_s.arg(round) + QString::fromLatin1(uid) + u".ics"_s, todo(uid, "New"));
        EXPECT_TRUE(runMainLoopUntil([&] { return store.reminder(QString::fromLatin1(uid)).has_value(); }));
        EXPECT_EQ(store.lists().size(), std::size_t(round) + 1);
    }
    EXPECT_EQ(log.take(), QStringList{u"Skipping %1/loop : it links back to the reminders folder"_s.arg(root)});
}

// The notices of our own write name a file whose state is already known.
TEST_F(VdirEventStoreTest, OurOwnWriteIsNotedOnceAndNotTakenInAgain) {
    write(u"list/displayname"_s, "List");
    auto store = open();
    int changes = 0;
    QObject::connect(store.get(), &EventStore::changed, [&] { ++changes; });
    const std::uint64_t before = store->revision();
    Reminder reminder = store->newReminder();
    reminder.listIdentifier = root() + u"/list"_s;
    reminder.title = u"Ours"_s;
    ASSERT_EQ(store->save(reminder), std::nullopt);
    const std::uint64_t saved = store->revision();
    EXPECT_EQ(store->changedSince(before), QSet{reminder.identifier});

    store->catchUp();  // the kernel queued the write's notices as it wrote
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(store->revision(), saved);
}

// Where the system refuses to watch, each look at the store looks at every
// file, and the periodic look finds what changed.
TEST_F(VdirEventStoreTest, WithoutNoticesEveryLookReadsTheFolders) {
    write(u"list/a.ics"_s, todo("a", "A"));
    auto store = open();
    store->stopFollowingChanges();
    ASSERT_FALSE(store->followsChanges());
    const std::uint64_t before = store->revision();

    write(u"list/a.ics"_s, todo("a", "A edited"));
    write(u"list/c.ics"_s, todo("c", "C"));
    store->refreshSourcesIfNecessary();
    EXPECT_EQ(store->changedSince(before), (QSet{u"a"_s, u"c"_s}));
    EXPECT_EQ(store->reminder(u"a"_s)->title, u"A edited"_s);

    QFile::remove(root() + u"/list/c.ics"_s);
    EXPECT_EQ(store->fetchIncompleteReminders().size(), 1u);
}

// A list's reminders stand in the order of their files' names, and of two
// files with one UID the first by name is the reminder: "a-.ics" sorts
// before "a.ics" ('-' before '.'), though "a" sorts before "a-". So it
// stays however the store learns of the files: read at the start, named
// by notices, or found by a look at every file.
TEST_F(VdirEventStoreTest, FilesStandInTheOrderOfTheirNames) {
    const auto titles = [](VdirEventStore& store) {
        std::vector<std::string> shown;
        for (const Reminder& reminder : store.fetchIncompleteReminders()) shown.push_back(reminder.title.toStdString());
        return shown;
    };
    const std::vector<std::string> byName = {"a-", "a", "a0", "ab", "x-2"};
    write(u"list/ab.ics"_s, todo("ab", "ab"));
    write(u"list/a.ics"_s, todo("a", "a"));
    write(u"list/x.ics"_s, todo("x", "x"));
    write(u"list/x-2.ics"_s, todo("x", "x-2"));
    write(u"list/a-.ics"_s, todo("a-", "a-"));
    auto atStart = open();
    write(u"list/a0.ics"_s, todo("a0", "a0"));
    EXPECT_EQ(titles(*atStart), byName) << "read at the start, then one named by a notice";
    EXPECT_EQ(titles(*open()), byName) << "read at once";

    auto looking = open();
    looking->stopFollowingChanges();
    QFile::remove(root() + u"/list/a-.ics"_s);
    write(u"list/a-.ics"_s, todo("a-", "a-"));
    EXPECT_EQ(titles(*looking), byName) << "found by a look at every file";

    // The one shown is the one written, and the other file is left alone.
    Reminder shown = *atStart->reminder(u"x"_s);
    shown.title = u"x edited"_s;
    ASSERT_EQ(atStart->save(shown), std::nullopt);
    EXPECT_THAT(readTestFile(root() + u"/list/x-2.ics"_s).toStdString(), HasSubstr("SUMMARY:x edited"));
    EXPECT_THAT(readTestFile(root() + u"/list/x.ics"_s).toStdString(), HasSubstr("SUMMARY:x\r\n"));
}

}  // namespace
