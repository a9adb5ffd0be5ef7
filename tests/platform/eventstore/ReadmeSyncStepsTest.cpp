// The README's sync steps as a user follows them: its vdirsyncer configuration
// against a real CalDAV server (Radicale), and its todoman configuration over
// the reminders folder, both copied from the README as they stand there.

#include "platform/eventstore/VdirEventStore.h"

#include "support/Radicale.h"
#include "support/RunToEnd.h"
#include "support/TestFiles.h"
#include "support/Todoman.h"
#include "support/Vdirsyncer.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

using namespace tavlin::platform;
using namespace Qt::StringLiterals;

namespace {

// The fenced block of the README that follows the first line naming `path`.
QString readmeBlockAfter(const QString& path) {
    QFile file(QStringLiteral(TAVLIN_README));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype named = text.indexOf(path);
    if (named < 0) return {};
    const qsizetype fence = text.indexOf(u"\n```"_s, named);
    if (fence < 0) return {};
    const qsizetype start = text.indexOf(u'\n', fence + 1);
    const qsizetype end = text.indexOf(u"\n```"_s, start);
    if (start < 0 || end < 0) return {};
    return text.mid(start + 1, end - start);
}

// A program run to its end in the user's home `home`, as a user starts it
// from a shell there; `answers` is its standard input.
Finished runAsTheUser(const QString& home, const QString& program, const QStringList& arguments,
                      const QByteArray& answers = {}, const QString& zone = u"UTC"_s) {
    QProcessEnvironment environment;
    environment.insert(u"HOME"_s, home);
    environment.insert(u"PATH"_s, QProcessEnvironment::systemEnvironment().value(u"PATH"_s));
    environment.insert(u"TZ"_s, zone);
    environment.insert(u"LANG"_s, u"C.UTF-8"_s);
    return runToEnd(program, arguments, environment, answers);
}

class ReadmeSyncStepsTest : public ::testing::Test {
protected:
    QString home() const { return QDir::cleanPath(homeFolder.path()); }
    QString reminders() const { return home() + u"/.local/share/Tavlin/Reminders"_s; }

    // A fresh install's store with one reminder due at 18:00 on 14 December
    // 2026, a time with no zone of its own, as Tavlin writes it.
    Reminder madeByTavlin(VdirEventStore& store) {
        EXPECT_EQ(store.requestFullAccess(), std::nullopt);
        const std::optional<ReminderList> list = store.defaultListForNewReminders();
        EXPECT_TRUE(list.has_value());
        Reminder reminder = store.newReminder();
        reminder.title = u"Dentist"_s;
        reminder.listIdentifier = list ? list->identifier : QString();
        reminder.dueDateComponents = DateComponents{.year = 2026, .month = 12, .day = 14, .hour = 18, .minute = 0};
        EXPECT_EQ(store.save(reminder), std::nullopt);
        return reminder;
    }

    QTemporaryDir homeFolder;
};

TEST_F(ReadmeSyncStepsTest, VdirsyncerSyncsTheListsBothWays) {
    if (!Radicale::isInstalled()) GTEST_SKIP() << Radicale::missing;
    if (!Vdirsyncer::isInstalled()) GTEST_SKIP() << Vdirsyncer::missing;
    Radicale server;
    ASSERT_TRUE(server.isRunning()) << "Radicale did not start:\n" << server.log().toStdString();

    QString config = readmeBlockAfter(u"~/.config/vdirsyncer/config"_s);
    ASSERT_TRUE(config.contains(u"https://dav.example.org/"_s)) << "the README's vdirsyncer configuration:\n"
                                                                << config.toStdString();
    config.replace(u"https://dav.example.org/"_s, server.url(u"/"_s));
    writeTestFile(home() + u"/.config/vdirsyncer/config"_s, config.toUtf8());
    writeTestFile(home() + u"/.config/vdirsyncer/password"_s, "secret\n");

    VdirEventStore store(VdirEventStore::Options{.roots = {reminders()}});
    const Reminder ours = madeByTavlin(store);
    // A list that so far only the server has, as another client made it.
    ASSERT_EQ(server.request("MKCOL", u"/anna/"_s).status, 201);
    const QByteArray named =
        "<?xml version=\"1.0\"?><C:mkcalendar xmlns:D=\"DAV:\" "
        "xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><D:set><D:prop><D:displayname>Work"
        "</D:displayname></D:prop></D:set></C:mkcalendar>";
    ASSERT_EQ(server.request("MKCALENDAR", u"/anna/work/"_s, named, "application/xml").status, 201);
    const QByteArray theirs =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other//EN\r\nBEGIN:VTODO\r\n"
        "UID:theirs\r\nDTSTAMP:20261213T080000Z\r\nSUMMARY:Send the report\r\n"
        "END:VTODO\r\nEND:VCALENDAR\r\n";
    ASSERT_EQ(server.request("PUT", u"/anna/work/theirs.ics"_s, theirs, "text/calendar").status, 201);

    // The three commands of the README, answering y to every question.
    for (const QString& command : {u"discover"_s, u"metasync"_s, u"sync"_s}) {
        const Finished run = runAsTheUser(home(), u"vdirsyncer"_s, {command}, QByteArray("y\n").repeated(8));
        ASSERT_TRUE(run.succeeded) << "vdirsyncer " << command.toStdString() << ":\n" << run.output.toStdString();
    }

    const QString ourFolder = QFileInfo(*store.folderOf(ours.identifier)).fileName();
    const Radicale::Response uploaded = server.request("GET", u"/anna/%1/%2.ics"_s.arg(ourFolder, ours.identifier));
    EXPECT_EQ(uploaded.status, 200);
    EXPECT_TRUE(uploaded.body.contains("SUMMARY:Dentist")) << uploaded.body.toStdString();
    // Our list keeps its name on both sides rather than taking one the server
    // makes up.
    const Radicale::Response properties = server.request("PROPFIND", u"/anna/%1/"_s.arg(ourFolder),
                                                         "<?xml version=\"1.0\"?><D:propfind xmlns:D=\"DAV:\"><D:prop>"
                                                         "<D:displayname/></D:prop></D:propfind>",
                                                         "application/xml");
    EXPECT_TRUE(properties.body.contains("<displayname>Reminders</displayname>")) << properties.body.toStdString();

    store.refreshSourcesIfNecessary();
    QStringList names;
    for (const ReminderList& list : store.lists()) names << list.title;
    EXPECT_TRUE(names.contains(u"Reminders"_s) && names.contains(u"Work"_s)) << names.join(u", "_s).toStdString();
    const std::optional<Reminder> arrived = store.reminder(u"theirs"_s);
    ASSERT_TRUE(arrived.has_value());
    EXPECT_EQ(arrived->title, u"Send the report"_s);
}

// todoman as the README sets it up reads the time Tavlin wrote as written in
// whichever zone it runs, and an edit keeps the instant.
TEST_F(ReadmeSyncStepsTest, TodomanShowsTheTimeAsWrittenInEachZone) {
    if (!Todoman::isInstalled()) GTEST_SKIP() << Todoman::missing;
    const QString config = readmeBlockAfter(u"~/.config/todoman/config.py"_s);
    ASSERT_TRUE(config.contains(u"path = "_s)) << config.toStdString();
    writeTestFile(home() + u"/.config/todoman/config.py"_s, config.toUtf8());

    VdirEventStore store(VdirEventStore::Options{.roots = {reminders()}});
    const Reminder ours = madeByTavlin(store);

    struct Case {
        const char* zone;
        qint64 due;  // 18:00 on 14 December 2026 there
    };
    // UTC first, so that a cache shared by every zone would hold UTC's
    // instant when Berlin and New York read it.
    for (const Case& c : {Case{"UTC", 1797271200}, Case{"Europe/Berlin", 1797267600},
                          Case{"America/New_York", 1797289200}, Case{"Europe/Berlin", 1797267600}}) {
        const Finished run =
            runAsTheUser(home(), u"todoman"_s, {u"--porcelain"_s, u"list"_s}, {}, QString::fromLatin1(c.zone));
        ASSERT_TRUE(run.succeeded) << run.output.toStdString();
        const nlohmann::json todos = nlohmann::json::parse(run.output.toStdString(), nullptr, false);
        ASSERT_TRUE(todos.is_array() && todos.size() == 1) << run.output.toStdString();
        EXPECT_EQ(todos[0]["due"], c.due) << c.zone;
    }

    // An edit in Berlin writes the due time as UTC, at the same instant.
    const Finished edited =
        runAsTheUser(home(), u"todoman"_s, {u"edit"_s, u"1"_s, u"--priority"_s, u"high"_s}, {}, u"Europe/Berlin"_s);
    ASSERT_TRUE(edited.succeeded) << edited.output.toStdString();
    const QByteArray written = readTestFile(*store.folderOf(ours.identifier) + u"/"_s + ours.identifier + u".ics"_s);
    EXPECT_TRUE(written.contains("DUE;VALUE=DATE-TIME:20261214T170000Z")) << written.toStdString();
}

}  // namespace
