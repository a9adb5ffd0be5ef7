#include "devmodes/BatchAdd.h"

#include "support/HeadlessTavlin.h"
#include "support/TestFiles.h"
#include "support/Todoman.h"

#include "ScenarioFixture.h"

#include <QFile>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include <unistd.h>

using namespace Qt::StringLiterals;
using tavlin::devmodes::addBatch;

class BatchAddTest : public ScenarioFixture {};

TEST_F(BatchAddTest, AddsEachTaskOfTheText) {
    const auto batch = addBatch(storeWith({}), u"- buy milk\n- call mom tomorrow 10:00\n\n3) !!"_s);
    ASSERT_TRUE(run(batch));
    EXPECT_EQ(batch.result(), 0);
    expectLines(output.lines, {u"created: buy milk"_s, u"created: call mom"_s, u"created: !!"_s, u"errors: none"_s});
    ASSERT_EQ(backend.contents().reminders.size(), 3u);
    const tavlin::platform::Reminder& call = backend.contents().reminders[1];
    EXPECT_TRUE(call.dueDateComponents && call.dueDateComponents->hour == 10);
    EXPECT_TRUE(output.terminated.isEmpty());
}

// The most added at once is ten: the tasks past them are named, not lost,
// beside the store's own error when it has one.
TEST_F(BatchAddTest, NamesTheTasksPastTheMostAddedAtOnce) {
    QStringList tasks;
    for (int i = 1; i <= 12; ++i) tasks.append(u"task %1"_s.arg(i));
    tavlin::store::ReminderStore& store = storeWith({});
    const auto first = addBatch(store, tasks.join(u'\n'));
    ASSERT_TRUE(run(first));
    EXPECT_EQ(first.result(), 1);
    QStringList expected;
    for (int i = 1; i <= 10; ++i) expected.append(u"created: task %1"_s.arg(i));
    expected << u"not added: task 11"_s << u"not added: task 12"_s
             << u"errors: 2 not added, at most 10 are added at once"_s;
    expectLines(output.lines, expected);
    EXPECT_EQ(backend.contents().reminders.size(), 10u);

    output.lines.clear();
    backend.setSaveFailure(refusal("disk full"));
    const auto second = addBatch(store, tasks.join(u"; "_s));
    ASSERT_TRUE(run(second));
    EXPECT_EQ(second.result(), 1);
    EXPECT_EQ(output.lines.back(), u"errors: 10 of 10 failed: disk full; 2 not added, at most 10 are added at once"_s);

    output.lines.clear();
    backend.setSaveFailure(refusal("No space left on device."));
    ASSERT_TRUE(run(addBatch(store, tasks.join(u"; "_s))));
    EXPECT_EQ(output.lines.back(),
              u"errors: 10 of 10 failed: No space left on device; 2 not added, at most 10 are added at once"_s);
}

TEST_F(BatchAddTest, FailuresAndEmptyTexts) {
    tavlin::store::ReminderStore& store = storeWith({});
    backend.setSaveFailure(refusal("disk full"));
    const auto failing = addBatch(store, u"buy milk; call mom"_s);
    ASSERT_TRUE(run(failing));
    EXPECT_EQ(failing.result(), 1);
    expectLines(output.lines, {u"FAILED: buy milk"_s, u"FAILED: call mom"_s, u"errors: 2 of 2 failed: disk full"_s});

    // No task at all: nothing failed, whatever an earlier add left.
    output.lines.clear();
    const auto empty = addBatch(store, u" \n\t\n"_s);
    ASSERT_TRUE(run(empty));
    EXPECT_EQ(empty.result(), 0);
    expectLines(output.lines, {u"errors: none"_s});
    EXPECT_TRUE(backend.contents().reminders.empty());
}

TEST(BatchAddEndToEnd, AddsInTheRemindersFolderThatTodomanReads) {
    HeadlessTavlin tavlin({.mcpEnabled = false,
                           .environment = {u"TZ=UTC"_s},
                           .arguments = {u"--add-batch"_s, u"buy milk\ncall mom tomorrow 10:00"_s}});
    ASSERT_TRUE(tavlin.start()) << tavlin.process().standardError().toStdString();
    ASSERT_TRUE(tavlin.process().finish()) << "the run ends after the last line";
    EXPECT_EQ(tavlin.process().exitCode(), 0);
    expectLines(outputLines(tavlin.process().standardOutput()),
                {u"created: buy milk"_s, u"created: call mom"_s, u"errors: none"_s});
    EXPECT_EQ(tavlin.reminderFiles().size(), 2);

    if (!Todoman::isInstalled()) GTEST_SKIP() << Todoman::missing;
    Todoman todoman(tavlin.remindersFolder(), u"Reminders"_s);
    std::multiset<std::string> summaries;
    for (const auto& todo : nlohmann::json::parse(todoman.run({u"--porcelain"_s, u"list"_s}).toStdString()))
        summaries.insert(todo["summary"].get<std::string>());
    EXPECT_EQ(summaries, (std::multiset<std::string>{"buy milk", "call mom"}));
}

// A line the store refuses beside lines it takes (a list whose folder may
// not be written): the refused ones are named and counted, whatever the
// last add left, and the run fails for a script to see.
TEST(BatchAddEndToEnd, LinesTheStoreRefusesAreCountedAndFailTheRun) {
    const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && setpriv.isEmpty()) GTEST_SKIP() << "setpriv is not installed: as root, Tavlin would write anywhere";
    HeadlessTavlin home({.mcpEnabled = false, .environment = {u"TZ=UTC"_s}});
    writeTestFile(home.remindersFolder() + u"/Reminders/displayname"_s, "Reminders");
    const QString locked = home.remindersFolder() + u"/Locked"_s;
    writeTestFile(locked + u"/displayname"_s, "Locked");
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    TavlinProcess tavlin({
        .arguments = {u"--add-batch"_s, u"milk #Locked\neggs\nbread #Locked\ntea"_s},
        .environment = home.environment(),
        // As root: without the capabilities that pass over the folder's modes.
        .launcher = asRoot ? QStringList{setpriv, u"--bounding-set=-dac_override,-dac_read_search,-fowner"_s, u"--"_s}
                           : QStringList(),
    });
    ASSERT_TRUE(tavlin.finish()) << tavlin.standardError().toStdString();
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(tavlin.exitCode(), 1);
    expectLines(outputLines(tavlin.standardOutput()), {u"FAILED: milk"_s, u"created: eggs"_s, u"FAILED: bread"_s,
                                                       u"created: tea"_s, u"errors: 2 of 4 failed"_s});
}

// A list made beside the first run's "Reminders" does not take the lines
// that name no list (though its title sorts first); the list todoman files
// new to-dos in, when it reads the same folders, does.
TEST(BatchAddEndToEnd, AddsToTheDefaultListNotToTheFirstByTitle) {
    for (const bool todomanDefault : {false, true}) {
        SCOPED_TRACE(todomanDefault ? "todoman's default list" : "the first run's list");
        HeadlessTavlin tavlin(
            {.mcpEnabled = false, .environment = {u"TZ=UTC"_s}, .arguments = {u"--add-batch"_s, u"dentist"_s}});
        writeTestFile(tavlin.remindersFolder() + u"/Reminders/displayname"_s, "Reminders");
        QDir().mkpath(tavlin.remindersFolder() + u"/Health"_s);
        if (todomanDefault)
            writeTestFile(tavlin.configHome() + u"/todoman/config.py"_s,
                          "path = \"~/.local/share/Tavlin/Reminders/*\"\ndefault_list = \"Health\"\n");
        ASSERT_TRUE(tavlin.start()) << tavlin.process().standardError().toStdString();
        // The run ends itself after its last line; a signal sent meanwhile
        // could meet it already past its handlers.
        ASSERT_TRUE(tavlin.process().finish()) << tavlin.process().standardOutput().toStdString();
        expectLines(outputLines(tavlin.process().standardOutput()), {u"created: dentist"_s, u"errors: none"_s});
        const QStringList files = tavlin.reminderFiles();
        ASSERT_EQ(files.size(), 1);
        EXPECT_TRUE(files.front().startsWith(todomanDefault ? u"Health/"_s : u"Reminders/"_s))
            << files.front().toStdString();
    }
}

// The argument after the switch is the text, even when it is a switch.
TEST(BatchAddEndToEnd, TakesTheNextArgumentWhateverItIs) {
    HeadlessTavlin tavlin(
        {.mcpEnabled = false, .environment = {u"TZ=UTC"_s}, .arguments = {u"--add-batch"_s, u"--parse-edit"_s}});
    ASSERT_TRUE(tavlin.start()) << tavlin.process().standardError().toStdString();
    ASSERT_TRUE(tavlin.process().finish()) << tavlin.process().standardOutput().toStdString();
    expectLines(outputLines(tavlin.process().standardOutput()), {u"created: <any>parse-edit"_s, u"errors: none"_s});
}
