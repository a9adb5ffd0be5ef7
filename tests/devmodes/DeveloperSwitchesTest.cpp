#include "devmodes/DeveloperSwitches.h"
#include "support/TavlinProcess.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <optional>

using namespace Qt::StringLiterals;

// A switch that cannot run as given says why in one line on standard error
// and ends the run with status 2 before anything starts, so that a script
// neither waits on a Tavlin that runs on nor takes a wrong value for meant.
TEST(DeveloperSwitches, ASwitchThatCannotRunSaysWhyAndExitsTwo) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"missing.tsv"_s);
    const QString latin1 = dir.filePath(u"latin1.tsv"_s);
    writeTestFile(latin1, "de\tK\xe4se kaufen\n");
    const QString unwritable = dir.filePath(u"no folder/log.txt"_s);
    struct Case {
        QStringList arguments;
        QString line;
    };
    const Case cases[] = {
        {{u"--parse"_s}, u"tavlin: --parse: needs a text after it"_s},
        {{u"--parse"_s, u" "_s}, u"tavlin: --parse: needs a text after it"_s},
        {{u"--parse-edit"_s, u"only a text"_s},
         u"tavlin: --parse-edit: needs a text and a previous date text (\"-\" for none) after it"_s},
        {{u"--parse-edit"_s, u"--add-batch"_s},
         u"tavlin: --parse-edit: needs a text and a previous date text (\"-\" for none) after it"_s},
        {{u"--add-batch"_s}, u"tavlin: --add-batch: needs a text after it"_s},
        {{u"--add-batch"_s, u""_s}, u"tavlin: --add-batch: needs a text after it"_s},
        {{u"--parse-json"_s}, u"tavlin: --parse-json: needs a file after it"_s},
        {{u"--contacts-test"_s}, u"tavlin: --contacts-test: needs a name after it"_s},
        {{u"--capture"_s}, u"tavlin: --capture: needs a text after it"_s},
        {{u"--capture"_s, u"hi"_s, u"nan"_s},
         u"tavlin: --capture: SECONDS must be a number of seconds, 0 or more, not “nan”"_s},
        {{u"--parse-json"_s, u"/nonexistent"_s},
         u"tavlin: --parse-json: cannot read /nonexistent: No such file or directory"_s},
        {{u"--parse-batch"_s, missing},
         u"tavlin: --parse-batch: cannot read "_s + missing + u": No such file or directory"_s},
        {{u"--parse-batch"_s, dir.path()}, u"tavlin: --parse-batch: cannot read "_s + dir.path() + u": "_s},
        {{u"--parse-json"_s, latin1}, u"tavlin: --parse-json: cannot read "_s + latin1 + u": not UTF-8 text"_s},
        {{u"--parse-batch"_s, u"/dev/zero"_s}, u"tavlin: --parse-batch: cannot read /dev/zero: more than 16 MiB"_s},
        {{u"--contacts-test"_s, u"Anna"_s, u"--contacts-log"_s, unwritable},
         u"tavlin: --contacts-log: cannot write "_s + unwritable + u": "_s},
        {{u"--service-watch"_s, u"abc"_s},
         u"tavlin: --service-watch: COUNT must be a whole number, 0 or more, not “abc”"_s},
        {{u"--service-watch"_s, u"2.5"_s},
         u"tavlin: --service-watch: COUNT must be a whole number, 0 or more, not “2.5”"_s},
        {{u"--service-watch"_s, u"-1"_s},
         u"tavlin: --service-watch: COUNT must be a whole number, 0 or more, not “-1”"_s},
        {{u"--focus-test"_s, u"bogus"_s}, u"tavlin: --focus-test: MODE must be plain or capture, not “bogus”"_s},
        {{u"--focus-test"_s, u"capture"_s, u"inf"_s},
         u"tavlin: --focus-test: SECONDS must be a number of seconds, 0 or more, not “inf”"_s},
        {{u"--nearby-test"_s, u"bogusmode"_s},
         u"tavlin: --nearby-test: MODE must be request or simulate, not “bogusmode”"_s},
        {{u"--ghost-test"_s, u"bogus"_s}, u"tavlin: --ghost-test: MODE must be open or race or url, not “bogus”"_s},
        // The first problem is the one named.
        {{u"--service-watch"_s, u"x"_s, u"--parse"_s},
         u"tavlin: --service-watch: COUNT must be a whole number, 0 or more, not “x”"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        TavlinProcess tavlin({.arguments = c.arguments});
        ASSERT_TRUE(tavlin.finish()) << tavlin.standardError().toStdString();
        EXPECT_EQ(tavlin.exitCode(), 2);
        EXPECT_TRUE(tavlin.standardError().startsWith(c.line)) << tavlin.standardError().toStdString();
        EXPECT_EQ(tavlin.standardError().count(u'\n'), 1) << tavlin.standardError().toStdString();
        EXPECT_EQ(tavlin.standardOutput(), QString());
    }
}

// A file read to check it is not read again: a pipe's text reaches the run.
TEST(DeveloperSwitches, APipeIsReadOnce) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"lines"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    TavlinProcess tavlin({.arguments = {u"--parse-batch"_s, fifo}});
    {
        QFile writer(fifo);
        ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
        writer.write("en\tbuy milk tomorrow\n");
    }
    ASSERT_TRUE(tavlin.finish()) << tavlin.standardError().toStdString();
    EXPECT_EQ(tavlin.exitCode(), 0);
    EXPECT_TRUE(tavlin.standardOutput().contains(u"--- en: buy milk tomorrow"_s))
        << tavlin.standardOutput().toStdString();
}

// What a switch reads after itself is its own, even spelt like a switch: it
// is never taken for a switch that lacks what it needs. A switch that stands
// as one still is.
TEST(DeveloperSwitches, AnArgumentThatASwitchReadsIsNotCheckedAsASwitch) {
    struct Case {
        QStringList arguments;
        QString line;  // the one problem named, or none
    };
    const Case cases[] = {
        {{u"--add-batch"_s, u"--parse-edit"_s}, {}},           {{u"--nearby-test"_s, u"--parse"_s}, {}},
        {{u"--ghost-test"_s, u"--contacts-test"_s}, {}},       {{u"--capture"_s, u"a text"_s, u"--parse-json"_s}, {}},
        {{u"--focus-test"_s, u"plain"_s, u"--capture"_s}, {}}, {{u"--service-watch"_s, u"--parse-batch"_s}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        TavlinProcess tavlin({.arguments = c.arguments});
        // Said once launch is done, the switches looked at and the signals
        // handled; some scenarios end the run soon after.
        ASSERT_TRUE(tavlin.waitForError("Tavlin is running")) << tavlin.standardError().toStdString();
        const QStringList needs = tavlin.standardError().split(u'\n').filter(u": needs "_s);
        EXPECT_EQ(needs, c.line.isEmpty() ? QStringList() : QStringList{c.line});
        EXPECT_TRUE(tavlin.signalAndFinish(SIGTERM));
        EXPECT_EQ(tavlin.exitCode(), 0);
    }
}

// Beside the user's Tavlin, which holds the instance lock and whose hot key
// is stored: a switch takes neither, prints its own lines alone and ends.
TEST(DeveloperSwitches, ASwitchBesideTheUsersTavlinTakesNothingOfItsAndEnds) {
    QTemporaryDir home;
    const QStringList environment{u"XDG_DATA_HOME="_s + home.filePath(u"data"_s),
                                  u"XDG_CONFIG_HOME="_s + home.filePath(u"config"_s), u"TZ=UTC"_s};
    // Control-Option-R.
    writeTestFile(home.filePath(u"config/Tavlin/settings.json"_s),
                  R"({"KeyBindings_togglePanel": {"carbonKeyCode": 15, "carbonModifiers": 6144}})");
    TavlinProcess users({.environment = environment});
    ASSERT_TRUE(users.waitForError("Tavlin is running")) << users.standardError().toStdString();

    struct Case {
        QStringList arguments;
        QString lastLine;
    };
    const Case cases[] = {
        {{u"--parse"_s, u"milk"_s}, {}},
        {{u"--add-batch"_s, u"milk; eggs"_s}, u"errors: none"_s},
        {{u"--self-test"_s}, u"smart parser unavailable — optimistic patch not exercised"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        TavlinProcess tavlin({.arguments = c.arguments, .environment = environment});
        ASSERT_TRUE(tavlin.finish()) << "ends by itself\n" << tavlin.standardError().toStdString();
        EXPECT_EQ(tavlin.exitCode(), 0);
        EXPECT_FALSE(tavlin.standardOutput().contains(u"hotkey"_s)) << tavlin.standardOutput().toStdString();
        EXPECT_FALSE(tavlin.standardError().contains(u"tavlin.lock"_s)) << tavlin.standardError().toStdString();
        if (!c.lastLine.isEmpty()) {
            EXPECT_TRUE(tavlin.standardOutput().endsWith(c.lastLine + u'\n')) << tavlin.standardOutput().toStdString();
        }
    }
    EXPECT_TRUE(users.isRunning());
    EXPECT_TRUE(users.signalAndFinish(SIGTERM));
}

// What a switch reads after itself never counts as unknown; anything else
// that no switch knows does, the first of them named.
TEST(DeveloperSwitches, NameTheFirstArgumentNoSwitchKnows) {
    const struct {
        QStringList arguments;
        std::optional<QString> unknown;
    } cases[] = {
        {{u"--mcp"_s}, std::nullopt},
        {{u"--parse"_s, u"--bogus"_s}, std::nullopt},
        {{u"--parse-edit"_s, u"text"_s, u"-"_s, u"--work"_s}, std::nullopt},
        {{u"--preferences-test"_s, u"via-panel"_s, u"twice"_s, u"--front-test"_s}, std::nullopt},
        {{u"--preferences-test"_s, u"via-panel"_s, u"--bogus"_s}, u"--bogus"_s},
        {{u"--focus-test"_s, u"plain"_s, u"3"_s, u"extra"_s}, u"extra"_s},
        {{u"--self-test"_s, u"-v"_s, u"--verison"_s}, u"-v"_s},
        // The contacts probe reads "request" wherever it stands; nothing else does.
        {{u"--contacts-test"_s, u"Anna"_s, u"request"_s}, std::nullopt},
        {{u"request"_s, u"--contacts-log"_s, u"log"_s, u"--contacts-test"_s, u"Anna"_s}, std::nullopt},
        {{u"--nearby-test"_s, u"request"_s, u"request"_s}, u"request"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(tavlin::devmodes::unknownArgument(QStringList{u"tavlin"_s} + c.arguments), c.unknown);
    }
}
