#include "NotificationsFixture.h"
#include "support/MainLoop.h"
#include "support/MountNamespace.h"
#include "support/Printers.h"
#include "support/Shell.h"
#include "support/TavlinProcess.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// A to-do as todoman writes one: its alarm at `trigger` (UTC), or counted
// from its due time when `trigger` is a duration.
QByteArray todo(const char* uid, const char* summary, const char* due, const char* trigger) {
    const QByteArray triggerLine = QByteArray(trigger).startsWith("P") || QByteArray(trigger).startsWith("-P")
                                       ? QByteArray("TRIGGER:") + trigger
                                       : QByteArray("TRIGGER;VALUE=DATE-TIME:") + trigger;
    return crlf(QByteArray("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//todoman//EN\nBEGIN:VTODO\nUID:") + uid +
                "\nSUMMARY:" + summary + "\nDUE;TZID=Europe/Amsterdam:" + due +
                "\nSTATUS:NEEDS-ACTION\nBEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:" + summary + "\n" + triggerLine +
                "\nEND:VALARM\nEND:VTODO\nEND:VCALENDAR\n");
}

class AlarmsEndToEnd : public NotificationsFixture {
protected:
    void SetUp() override {
        NotificationsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        writeTestFile(home.filePath(u"config/Tavlin/settings.json"_s), R"({"mcpEnabled": false})");
        writeTestFile(list() + u"displayname"_s, "Inbox");
    }

    QString list() const { return home.filePath(u"data/Tavlin/Reminders/inbox/"_s); }

    std::unique_ptr<TavlinProcess> launch(const QString& at) {
        return std::make_unique<TavlinProcess>(TavlinProcess::Options{
            .environment = {u"XDG_CONFIG_HOME="_s + home.filePath(u"config"_s),
                            u"XDG_DATA_HOME="_s + home.filePath(u"data"_s), u"TZ=Europe/Amsterdam"_s,
                            u"LANGUAGE=en_GB"_s, u"LANG=en_GB.UTF-8"_s, bus.environmentEntry()},
            .fakeTime = at});
    }

    QString titleOf(std::size_t call) const { return server->calls(u"Notify"_s).at(call).arguments.at(3).toString(); }
    bool waitForFile(const QString& name, const QByteArray& text) {
        return runMainLoopUntil([&] { return readTestFile(list() + name).contains(text); }, 20s);
    }

    QTemporaryDir home;
};

}  // namespace

// Tavlin as it runs, a few seconds before an alarm: it shows it once at its
// minute and marks it in the file; an alarm another program writes into the
// folder meanwhile fires too. Quitting, it closes them; started again later,
// it shows again those still on screen when it quit, and what it missed
// meanwhile, and "Mark as Completed" completes the file.
TEST_F(AlarmsEndToEnd, AnAlarmFiresOnceAndItsResponsesReachTheFile) {
    writeTestFile(list() + u"stretch.ics"_s,
                  todo("stretch", "Stretch your legs", "20260304T111900", "20260304T101900Z"));
    std::unique_ptr<TavlinProcess> tavlin = launch(u"2026-03-04 11:18:56"_s);
    ASSERT_TRUE(server->waitForCalls(u"Notify"_s, 1, 30s)) << tavlin->standardError().toStdString();
    const QVariantList shown = server->calls(u"Notify"_s).at(0).arguments;
    EXPECT_EQ(shown.at(3), u"Stretch your legs"_s);
    EXPECT_EQ(shown.at(4), u"11:19 · Inbox"_s);
    // The buttons' keys also name the notification, which the store names.
    QStringList actions = shown.at(5).toStringList();
    for (QString& action : actions) action = action.section(u"|tavlin|"_s, 0, 0);
    EXPECT_EQ(actions, (QStringList{u"default"_s, u"Open"_s, u"complete"_s, u"Mark as Completed"_s, u"snooze"_s,
                                    u"Remind Me in 1 Hour"_s}));
    EXPECT_EQ(shown.at(7), 0) << "it stays until the user acts on it";
    ASSERT_TRUE(waitForFile(u"stretch.ics"_s, "ACKNOWLEDGED:20260304T1019"));

    // Written while Tavlin runs, due twenty seconds on.
    writeTestFile(list() + u"water.ics"_s, todo("water", "Water the plants", "20260304T111920", "PT0S"));
    ASSERT_TRUE(server->waitForCalls(u"Notify"_s, 2, 60s)) << tavlin->standardError().toStdString();
    EXPECT_EQ(titleOf(1), u"Water the plants"_s);
    ASSERT_TRUE(waitForFile(u"water.ics"_s, "ACKNOWLEDGED:"));

    // Synced in from another device after its minute had passed.
    writeTestFile(list() + u"bank.ics"_s, todo("bank", "Call the bank", "20260304T111000", "PT0S"));
    ASSERT_TRUE(server->waitForCalls(u"Notify"_s, 3, 30s)) << tavlin->standardError().toStdString();
    EXPECT_EQ(titleOf(2), u"Call the bank"_s);
    ASSERT_TRUE(waitForFile(u"bank.ics"_s, "ACKNOWLEDGED:"));
    EXPECT_TRUE(tavlin->signalAndFinish(SIGTERM));

    // Quitting closes what stands on screen, for the next start to show again.
    ASSERT_TRUE(server->waitForCalls(u"CloseNotification"_s, 3));

    // Missed while Tavlin was not running.
    writeTestFile(list() + u"call.ics"_s, todo("call", "Call the garage", "20260304T113000", "20260304T103000Z"));
    tavlin = launch(u"2026-03-04 11:45:00"_s);
    ASSERT_TRUE(server->waitForCalls(u"Notify"_s, 7, 30s)) << tavlin->standardError().toStdString();
    EXPECT_EQ((std::vector<QString>{titleOf(3), titleOf(4), titleOf(5)}),
              (std::vector<QString>{u"Call the bank"_s, u"Water the plants"_s, u"Stretch your legs"_s}))
        << "shown again, the newest first";
    EXPECT_EQ(titleOf(6), u"Call the garage"_s);
    // Marked once Tavlin knows the server's number for it.
    ASSERT_TRUE(waitForFile(u"call.ics"_s, "ACKNOWLEDGED:"));
    server->invokeAction(7, u"complete"_s);
    ASSERT_TRUE(waitForFile(u"call.ics"_s, "STATUS:COMPLETED")) << tavlin->standardError().toStdString();
    ASSERT_TRUE(server->waitForCalls(u"CloseNotification"_s, 4));
    EXPECT_EQ(server->calls(u"CloseNotification"_s).at(3).arguments, QVariantList{7u});
    EXPECT_EQ(server->calls(u"Notify"_s).size(), 7u);
    EXPECT_TRUE(tavlin->signalAndFinish(SIGTERM));
}

// The reminders folder reached through a link that is switched in one go,
// then covered by a folder mounted over it (an encrypted home opened after
// login): each time the alarm missed in the folder the path names now is
// shown, learnt from the kernel's notices.
TEST_F(AlarmsEndToEnd, AlarmsComeFromTheFolderTheRemindersPathNamesNow) {
    const bool mounts = MountNamespace::enter().isEmpty();
    const QString data = home.filePath(u"data/Tavlin"_s);
    const auto unmount = qScopeGuard([&] {
        if (mounts) (void)runShellIn(data, u"umount Reminders 2>/dev/null; true"_s);
    });
    ASSERT_EQ(runShellIn(data, u"mv Reminders A && ln -s A Reminders && cp -r A B && cp -r A C"_s), QString());
    writeTestFile(data + u"/A/inbox/stretch.ics"_s,
                  todo("stretch", "Stretch your legs", "20260304T111900", "20260304T101900Z"));
    writeTestFile(data + u"/B/inbox/garage.ics"_s,
                  todo("garage", "Call the garage", "20260304T111500", "20260304T101500Z"));
    writeTestFile(data + u"/C/inbox/bank.ics"_s, todo("bank", "Call the bank", "20260304T111600", "20260304T101600Z"));
    std::unique_ptr<TavlinProcess> tavlin = launch(u"2026-03-04 11:18:56"_s);
    // Shown, and marked in its file, which is where the path leads now.
    const auto shownFrom = [&](const QString& title, const QString& file) {
        const bool shown = runMainLoopUntil(
            [&] {
                const std::vector<FakeNotificationServer::Call> calls = server->calls(u"Notify"_s);
                return std::any_of(calls.begin(), calls.end(),
                                   [&](const auto& call) { return call.arguments.value(3).toString() == title; });
            },
            30s);
        return shown && runMainLoopUntil([&] { return readTestFile(data + file).contains("ACKNOWLEDGED:"); }, 20s);
    };
    ASSERT_TRUE(shownFrom(u"Stretch your legs"_s, u"/A/inbox/stretch.ics"_s)) << tavlin->standardError().toStdString();

    ASSERT_EQ(runShellIn(data, u"ln -s B new && mv -T new Reminders"_s), QString());
    EXPECT_TRUE(shownFrom(u"Call the garage"_s, u"/B/inbox/garage.ics"_s)) << tavlin->standardError().toStdString();

    if (!mounts) GTEST_SKIP() << MountNamespace::enter().toStdString();
    ASSERT_EQ(runShellIn(data, u"mount --bind C Reminders"_s), QString());
    EXPECT_TRUE(shownFrom(u"Call the bank"_s, u"/C/inbox/bank.ics"_s)) << tavlin->standardError().toStdString();
    EXPECT_TRUE(tavlin->signalAndFinish(SIGTERM));
}

// A reminders folder read-only when Tavlin starts (a disk remounted
// read-only after an error, a snapshot): its alarm comes at its minute all
// the same, and the file is left as it was.
TEST_F(AlarmsEndToEnd, AnAlarmInAFolderReadOnlyAtStartComes) {
    if (const QString failure = MountNamespace::enter(); !failure.isEmpty()) GTEST_SKIP() << failure.toStdString();
    const QString data = home.filePath(u"data/Tavlin"_s);
    const auto unmount = qScopeGuard([&] { (void)runShellIn(data, u"umount Reminders 2>/dev/null; true"_s); });
    const QByteArray stretch = todo("stretch", "Stretch your legs", "20260304T111900", "20260304T101900Z");
    writeTestFile(list() + u"stretch.ics"_s, stretch);
    ASSERT_EQ(runShellIn(data, u"mount --bind Reminders Reminders && mount -o remount,ro,bind Reminders"_s), QString());
    std::unique_ptr<TavlinProcess> tavlin = launch(u"2026-03-04 11:18:56"_s);
    ASSERT_TRUE(server->waitForCalls(u"Notify"_s, 1, 30s)) << tavlin->standardError().toStdString();
    EXPECT_EQ(titleOf(0), u"Stretch your legs"_s);
    EXPECT_EQ(readTestFile(list() + u"stretch.ics"_s), stretch);
    EXPECT_TRUE(tavlin->signalAndFinish(SIGTERM));
    EXPECT_EQ(server->calls(u"Notify"_s).size(), 1u);
}
