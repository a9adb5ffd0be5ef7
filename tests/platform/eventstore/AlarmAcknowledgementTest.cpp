#include "platform/eventstore/VdirEventStore.h"

#include "platform/eventstore/AlarmTrigger.h"

#include "support/ReminderPrinters.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

using namespace tavlin::platform;
using namespace Qt::StringLiterals;

namespace {

Date utc(const char* text) {
    return Date::fromQDateTime(QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate));
}

// Alarms as other clients leave them: counted from the start, acknowledged
// (by the standard's property, or by one client's own for the whole item),
// put off, and broken.
const QByteArray kAlarms = crlf(R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Another Client//EN
BEGIN:VTODO
UID:alarms-1
SUMMARY:Stretch
DTSTART:20260304T100000Z
DUE:20260304T120000Z
X-MOZ-LASTACK:20260304T095600Z
BEGIN:VALARM
UID:FROM-START
ACTION:DISPLAY
TRIGGER;RELATED=START:-PT5M
X-ALARM-NOTE:keep me
END:VALARM
BEGIN:VALARM
ACTION:DISPLAY
TRIGGER:-PT15M
ACKNOWLEDGED:20260304T114600Z
END:VALARM
BEGIN:VALARM
ACTION:DISPLAY
TRIGGER;VALUE=DATE-TIME:20260304T130000Z
RELATED-TO;RELTYPE=SNOOZE:FROM-START
END:VALARM
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:no trigger
END:VALARM
BEGIN:VALARM
ACTION:DISPLAY
TRIGGER;VALUE=DATE-TIME:tomorrow
END:VALARM
END:VTODO
END:VCALENDAR
)");

class AlarmAcknowledgementTest : public ::testing::Test {
protected:
    QString write(const QByteArray& contents) {
        const QString path = folder.path() + u"/Reminders/alarms-1.ics"_s;
        writeTestFile(path, contents);
        return path;
    }
    VdirEventStore& open() {
        store = std::make_unique<VdirEventStore>(VdirEventStore::Options{.roots = {QDir::cleanPath(folder.path())}});
        EXPECT_EQ(store->requestFullAccess(), std::nullopt);
        return *store;
    }

    QTemporaryDir folder;
    std::unique_ptr<VdirEventStore> store;
    Calendar calendar = Calendar::gregorian(TimeZone::gmt());
};

TEST_F(AlarmAcknowledgementTest, ReadsTheStartAcknowledgementsSnoozesAndBrokenTriggers) {
    write(kAlarms);
    const std::optional<Reminder> reminder = open().reminder(u"alarms-1"_s);
    ASSERT_TRUE(reminder);
    ASSERT_EQ(reminder->alarms.size(), 5u);
    const std::vector<Alarm>& alarms = reminder->alarms;
    EXPECT_TRUE(alarms[0].relativeToStart);
    EXPECT_EQ(alarmTriggerDate(*reminder, alarms[0], calendar), utc("2026-03-04T09:55:00Z"));
    EXPECT_EQ(alarms[0].acknowledged, utc("2026-03-04T09:56:00Z")) << "the item's X-MOZ-LASTACK";
    EXPECT_EQ(alarms[1].acknowledged, utc("2026-03-04T11:46:00Z")) << "its own, the later";
    EXPECT_TRUE(alarms[2].snooze);
    EXPECT_EQ(alarms[2].absoluteDate, utc("2026-03-04T13:00:00Z"));
    EXPECT_FALSE(alarms[3].hasTrigger);
    EXPECT_FALSE(alarms[4].hasTrigger);
    EXPECT_EQ(alarmTriggerDate(*reminder, alarms[4], calendar), std::nullopt);
}

// Acknowledging marks what went off and adds the snooze beside it; the rest
// of the file stays as it was, and an edit that keeps an alarm keeps its
// acknowledgement.
TEST_F(AlarmAcknowledgementTest, AcknowledgingWritesOnlyTheAcknowledgementAndTheSnooze) {
    const QString path = write(crlf(R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Another Client//EN
BEGIN:VTODO
UID:alarms-1
SUMMARY:Stretch
DUE:20260304T120000Z
BEGIN:VALARM
UID:AT-DUE
ACTION:DISPLAY
TRIGGER:PT0S
X-ALARM-NOTE:keep me
END:VALARM
BEGIN:VALARM
UID:LATER
ACTION:DISPLAY
TRIGGER:PT1H
END:VALARM
END:VTODO
END:VCALENDAR
)"));
    VdirEventStore& vdir = open();
    const Date at = utc("2026-03-04T12:00:30Z");
    ASSERT_EQ(vdir.acknowledgeAlarms(u"alarms-1"_s, at, calendar, at.addingTimeInterval(3600)), std::nullopt);
    const QByteArray text = readTestFile(path);
    EXPECT_TRUE(
        text.contains("UID:AT-DUE\r\nACTION:DISPLAY\r\nTRIGGER:PT0S\r\nX-ALARM-NOTE:keep me\r\n"
                      "ACKNOWLEDGED:20260304T120030Z\r\nEND:VALARM"))
        << text.toStdString();
    EXPECT_EQ(text.count("ACKNOWLEDGED"), 1) << "the alarm still to come is not";
    EXPECT_TRUE(text.contains("\nLAST-MODIFIED:20260304T120030Z\r\n")) << "a change, for sync clients";
    EXPECT_TRUE(text.contains("TRIGGER;VALUE=DATE-TIME:20260304T130030Z\r\nRELATED-TO;RELTYPE=SNOOZE:AT-DUE"))
        << text.toStdString();

    Reminder reminder = vdir.reminder(u"alarms-1"_s).value();
    ASSERT_EQ(reminder.alarms.size(), 3u);
    EXPECT_EQ(reminder.alarms[0].acknowledged, at);
    EXPECT_TRUE(reminder.alarms[2].snooze);
    reminder.title = u"Stretch your legs"_s;
    reminder.alarms.edit()[0].acknowledged.reset();  // as a copy made before the acknowledgement
    ASSERT_EQ(vdir.save(reminder), std::nullopt);
    EXPECT_EQ(vdir.reminder(u"alarms-1"_s)->alarms[0].acknowledged, at);

    const QByteArray before = readTestFile(path);
    ASSERT_EQ(vdir.acknowledgeAlarms(u"alarms-1"_s, at, calendar), std::nullopt);
    EXPECT_EQ(readTestFile(path), before) << "nothing more to acknowledge, nothing written";
}

// Tavlin's own alarm for the due time is known by the form it writes it
// in, the former one at the due instant as well; another program's alarm,
// or a snooze, is not Tavlin's, however near it comes.
TEST_F(AlarmAcknowledgementTest, TavlinsAlarmForTheDueTimeIsKnownByItsForm) {
    struct Case {
        const char* name;
        const char* valarm;  // the lines between BEGIN and END:VALARM
        bool ours;
        const char* due = "DUE:20260304T222000";
    };
    const Case cases[] = {
        {"following the due time", "UID:A\nACTION:DISPLAY\nDESCRIPTION:Reminder\nTRIGGER;RELATED=END:PT0S\n", true},
        {"at the due instant, as written before",
         "UID:A\nACTION:DISPLAY\nDESCRIPTION:Reminder\nTRIGGER;VALUE=DATE-TIME:20260304T212000Z\n", true},
        {"acknowledged",
         "UID:A\nACTION:DISPLAY\nDESCRIPTION:Reminder\nTRIGGER;RELATED=END:PT0S\nACKNOWLEDGED:20260304T212000Z\n",
         true},
        {"another program's, at the due instant",
         "ACTION:DISPLAY\nDESCRIPTION:Stretch\nTRIGGER;VALUE=DATE-TIME:20260304T212000Z\n", false},
        {"another client's, with lines of its own",
         "UID:A\nX-WR-ALARMUID:A\nACTION:DISPLAY\nDESCRIPTION:Reminder\nTRIGGER;VALUE=DATE-TIME:20260304T212000Z\n",
         false},
        {"a snooze",
         "UID:B\nACTION:DISPLAY\nDESCRIPTION:Reminder\nTRIGGER;VALUE=DATE-TIME:20260304T222000Z\n"
         "RELATED-TO;RELTYPE=SNOOZE:A\n",
         false},
        {"at the due time, not said to count from it", "UID:A\nACTION:DISPLAY\nDESCRIPTION:Reminder\nTRIGGER:PT0S\n",
         false},
        {"before the due time", "UID:A\nACTION:DISPLAY\nDESCRIPTION:Reminder\nTRIGGER;RELATED=END:-PT15M\n", false},
        {"at a due time in UTC",
         "UID:A\nACTION:DISPLAY\nDESCRIPTION:Reminder\nTRIGGER;VALUE=DATE-TIME:20260304T212000Z\n", true,
         "DUE:20260304T212000Z"},
        {"at a zoned due time",
         "UID:A\nACTION:DISPLAY\nDESCRIPTION:Reminder\nTRIGGER;VALUE=DATE-TIME:20260304T212000Z\n", true,
         "DUE;TZID=Europe/Amsterdam:20260304T222000"},
        // A phone's "remind me at 9:00", written with no line of its own.
        {"at another time than a zoned due time",
         "UID:A\nACTION:DISPLAY\nDESCRIPTION:Reminder\nTRIGGER;VALUE=DATE-TIME:20260304T080000Z\n", false,
         "DUE;TZID=Europe/Amsterdam:20260304T222000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(crlf(QByteArray("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Tavlin//Tavlin Reminders//EN\nBEGIN:VTODO\n"
                              "UID:alarms-1\nSUMMARY:Stretch\n") +
                   c.due + "\nBEGIN:VALARM\n" + c.valarm + "END:VALARM\nEND:VTODO\nEND:VCALENDAR\n"));
        const std::optional<Reminder> reminder = open().reminder(u"alarms-1"_s);
        ASSERT_TRUE(reminder);
        ASSERT_EQ(reminder->alarms.size(), 1u);
        EXPECT_EQ(reminder->alarms[0].dueTimeAlarm, c.ours);
    }
}

// Written at the instant a floating 22:20 had under UTC, Tavlin's alarm
// follows the due time once the zone changes: counted from DUE, still
// acknowledged, and nothing else of the file changed.
TEST_F(AlarmAcknowledgementTest, AnAlarmWrittenAtTheDueInstantIsSetToFollowTheDueTime) {
    const QString path = write(crlf(R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Tavlin//Tavlin Reminders//EN
BEGIN:VTODO
UID:alarms-1
SUMMARY:Stretch
DUE:20260304T222000
BEGIN:VALARM
UID:OURS
ACTION:DISPLAY
DESCRIPTION:Reminder
TRIGGER;VALUE=DATE-TIME:20260304T222000Z
ACKNOWLEDGED:20260304T222005Z
END:VALARM
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:Stretch
TRIGGER;VALUE=DATE-TIME:20260304T222000Z
END:VALARM
END:VTODO
END:VCALENDAR
)"));
    VdirEventStore& vdir = open();
    Reminder reminder = vdir.reminder(u"alarms-1"_s).value();
    const Calendar berlin = Calendar::gregorian(TimeZone::fromIdentifier(u"Europe/Berlin"_s).value());
    EXPECT_FALSE(followDueTime(reminder, berlin)) << "not at 22:20 in Berlin";
    ASSERT_TRUE(followDueTime(reminder, calendar));
    ASSERT_EQ(vdir.save(reminder), std::nullopt);

    const QByteArray text = readTestFile(path);
    EXPECT_TRUE(
        text.contains("UID:OURS\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER;RELATED=END:PT0S\r\n"
                      "ACKNOWLEDGED:20260304T222005Z\r\n"))
        << "the same UID: " << text.toStdString();
    EXPECT_TRUE(text.contains("DESCRIPTION:Stretch\r\nTRIGGER;VALUE=DATE-TIME:20260304T222000Z\r\n"))
        << "another program's alarm stays";
    const Reminder saved = vdir.reminder(u"alarms-1"_s).value();
    ASSERT_EQ(saved.alarms.size(), 2u);
    const Alarm& ours = saved.alarms[1];
    EXPECT_TRUE(ours.dueTimeAlarm);
    EXPECT_EQ(alarmTriggerDate(saved, ours, berlin), utc("2026-03-04T21:20:00Z")) << "22:20 in Berlin";
    EXPECT_TRUE(isAcknowledged(ours, utc("2026-03-04T22:20:00Z")));
}

// Snoozed again and again, a reminder keeps one snooze: the new one takes
// the place of those that went off, and stands for the alarm they stood
// for; one still to come (set by another client) stays.
TEST_F(AlarmAcknowledgementTest, ANewSnoozeTakesThePlaceOfTheSnoozesThatWentOff) {
    const QString path = write(crlf(R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Another Client//EN
BEGIN:VTODO
UID:alarms-1
SUMMARY:Stretch
DUE:20260304T120000Z
BEGIN:VALARM
UID:AT-DUE
ACTION:DISPLAY
TRIGGER:PT0S
END:VALARM
BEGIN:VALARM
UID:ELSEWHERE
ACTION:DISPLAY
TRIGGER;VALUE=DATE-TIME:20260305T090000Z
RELATED-TO;RELTYPE=SNOOZE:AT-DUE
END:VALARM
END:VTODO
END:VCALENDAR
)"));
    VdirEventStore& vdir = open();
    Date at = utc("2026-03-04T12:00:30Z");
    for (int time = 1; time <= 10; ++time) {
        const Date until = at.addingTimeInterval(3600);
        ASSERT_EQ(vdir.acknowledgeAlarms(u"alarms-1"_s, at, calendar, until), std::nullopt);
        at = until.addingTimeInterval(5);  // answered as it rang
    }
    const QByteArray text = readTestFile(path);
    EXPECT_EQ(text.count("BEGIN:VALARM"), 3) << text.toStdString();
    EXPECT_EQ(text.count("RELATED-TO;RELTYPE=SNOOZE:AT-DUE"), 2) << "each for the alarm at the due time";
    EXPECT_TRUE(text.contains("TRIGGER;VALUE=DATE-TIME:20260305T090000Z\r\n")) << "the one still to come";
    const Reminder reminder = vdir.reminder(u"alarms-1"_s).value();
    ASSERT_EQ(reminder.alarms.size(), 3u);
    EXPECT_EQ(reminder.alarms[2].absoluteDate, at.addingTimeInterval(-5)) << "the last snooze";
}

TEST_F(AlarmAcknowledgementTest, AFileNotReadWholeIsNotWritten) {
    QByteArray latin1 = crlf(R"(BEGIN:VCALENDAR
VERSION:2.0
BEGIN:VTODO
UID:alarms-1
SUMMARY:Caf)");
    latin1 += "\xe9";
    latin1 += crlf(R"(
DUE:20260304T120000Z
BEGIN:VALARM
ACTION:DISPLAY
TRIGGER:PT0S
END:VALARM
END:VTODO
END:VCALENDAR
)");
    const QString path = write(latin1);
    ASSERT_EQ(open().acknowledgeAlarms(u"alarms-1"_s, utc("2026-03-04T12:01:00Z"), calendar), std::nullopt);
    EXPECT_EQ(readTestFile(path), latin1);
}

}  // namespace
