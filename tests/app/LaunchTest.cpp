#include "mcp/InstanceLock.h"
#include "mcp/MCPServer.h"
#include "platform/desktop/LoginItem.h"
#include "support/HeadlessTavlin.h"
#include "support/TavlinProcess.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

unsigned modeOf(const QString& path) {
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 0777;
}

}  // namespace

// Ctrl+C, a `kill` and a closed terminal end Tavlin the same orderly way,
// with one line that says why.
TEST(Launch, QuitsCleanlyOnTerminationSignals) {
    const struct {
        int signalNumber;
        QString line;
    } cases[] = {
        {SIGINT, QStringLiteral("Quitting: SIGINT (Ctrl+C) from process ")},
        {SIGTERM, QStringLiteral("Quitting: SIGTERM from process ")},
        {SIGHUP, QStringLiteral("Quitting: SIGHUP (the terminal closed) from process ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signalNumber);
        TavlinProcess tavlin({});
        ASSERT_TRUE(tavlin.waitForError("Tavlin is running")) << tavlin.standardError().toStdString();
        ASSERT_TRUE(tavlin.signalAndFinish(c.signalNumber));
        EXPECT_EQ(tavlin.exitCode(), 0);
        EXPECT_EQ(tavlin.standardError().count(QStringLiteral("Quitting: ")), 1)
            << tavlin.standardError().toStdString();
        EXPECT_TRUE(tavlin.standardError().contains(c.line + QString::number(::getpid()) + QLatin1Char('\n')))
            << tavlin.standardError().toStdString();
    }
}

// Started with SIGHUP ignored (nohup), it keeps ignoring it: a closed
// terminal does not end it.
TEST(Launch, StartedUnderNohupOutlivesItsTerminal) {
    HeadlessTavlin home({});
    TavlinProcess tavlin({.environment = home.environment(), .ignoringHangUp = true});
    ASSERT_TRUE(tavlin.waitForError("MCP server listening on")) << tavlin.standardError().toStdString();
    ::kill(static_cast<pid_t>(tavlin.processId()), SIGHUP);
    EXPECT_EQ(home.post(R"({"jsonrpc":"2.0","id":"p","method":"ping"})"), R"({"id":"p","jsonrpc":"2.0","result":{}})");
    ASSERT_TRUE(tavlin.signalAndFinish(SIGTERM));
    EXPECT_EQ(tavlin.exitCode(), 0);
    EXPECT_FALSE(tavlin.standardError().contains(QStringLiteral("SIGHUP"))) << tavlin.standardError().toStdString();
    EXPECT_TRUE(tavlin.standardError().contains(QStringLiteral("Quitting: SIGTERM")));
}

// `tavlin 2>&1 >/dev/null | head -n 3`: once head has its three lines and
// goes, what Tavlin logs goes nowhere. It keeps running and serving, and a
// later SIGTERM still ends it in order (mcp.json names no port).
TEST(Launch, KeepsRunningWhenTheReaderOfItsLogGoesAway) {
    HeadlessTavlin home({});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "TAVLIN_REMINDERS_DIR"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    for (const QString& entry : home.environment())
        environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    QProcess pipeline;
    pipeline.setProcessEnvironment(environment);
    pipeline.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("\"$0\" 2>&1 >/dev/null | head -n 3"), QStringLiteral(TAVLIN_BINARY)});
    ASSERT_TRUE(pipeline.waitForStarted());
    const QString lockPath = home.dataHome() + QStringLiteral("/Tavlin/tavlin.lock");
    // head has read its lines and gone, and Tavlin serves.
    QElapsedTimer waited;
    waited.start();
    QByteArray read;
    while ((read.count('\n') < 3 || home.port() == 0) && waited.elapsed() < TavlinProcess::generousMs) {
        pipeline.waitForReadyRead(50);
        read += pipeline.readAllStandardOutput();
    }
    ASSERT_EQ(read.count('\n'), 3) << read.toStdString();
    ASSERT_NE(home.port(), 0);
    const std::optional<tavlin::mcp::InstanceLock::Holder> holder = tavlin::mcp::InstanceLock::holder(lockPath);
    ASSERT_TRUE(holder);

    // Something to log: a file it cannot read, found beside one it can.
    QDir folders(home.remindersFolder());
    const QStringList lists = folders.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_FALSE(lists.isEmpty());
    const QString list = folders.filePath(lists.first());
    writeTestFile(list + QStringLiteral("/broken.ics"), "not a calendar");
    writeTestFile(list + QStringLiteral("/arrived.ics"),
                  reminderFile(QStringLiteral("arrived"), QStringLiteral("Arrived"), {}));
    const QByteArray listReminders =
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"list_reminders","arguments":{}}})";
    waited.restart();
    while (!home.post(listReminders).contains("Arrived") && waited.elapsed() < TavlinProcess::generousMs)
        QThread::msleep(50);
    EXPECT_TRUE(home.post(listReminders).contains("Arrived"));
    EXPECT_EQ(home.post(R"({"jsonrpc":"2.0","id":"p","method":"ping"})"), R"({"id":"p","jsonrpc":"2.0","result":{}})");

    ASSERT_EQ(::kill(static_cast<pid_t>(holder->processId), SIGTERM), 0);
    EXPECT_TRUE(pipeline.waitForFinished(TavlinProcess::generousMs));
    EXPECT_FALSE(home.configuration().contains(QStringLiteral("port")));
    EXPECT_FALSE(tavlin::mcp::InstanceLock::isHeldElsewhere(lockPath));
}

// Launch at login was switched on while Tavlin ran from a build folder; the
// installed one, started since, is what the session starts from now on.
TEST(Launch, PointsTheLaunchAtLoginEntryAtItself) {
    QTemporaryDir config;
    const QString entry = config.filePath(QStringLiteral("autostart/com.quorvandell.tavlin.desktop"));
    writeTestFile(entry, tavlin::platform::LoginItem::entryText(QStringLiteral("/old/build/src/app/tavlin")));
    TavlinProcess tavlin({.environment = {QStringLiteral("XDG_CONFIG_HOME=") + config.path()}});
    ASSERT_TRUE(tavlin.waitForError("Tavlin is running")) << tavlin.standardError().toStdString();
    EXPECT_EQ(tavlin::platform::LoginItem(entry, {}).entryExecutable(),
              QFileInfo(QStringLiteral(TAVLIN_BINARY)).canonicalFilePath());
    EXPECT_TRUE(tavlin.signalAndFinish(SIGTERM));
}

// Asking for help or the version starts nothing: no reminders folder, no
// settings, no "unknown switch".
TEST(Launch, PrintsUsageOrVersionAndEnds) {
    const struct {
        QString argument;
        QString output;  // what standard output starts with
        QString line;    // a line it holds
    } cases[] = {
        {QStringLiteral("--help"), QStringLiteral("Usage:\n"), QStringLiteral("\n  tavlin --mcp ")},
        {QStringLiteral("-h"), QStringLiteral("Usage:\n"), QStringLiteral("\n  tavlin --parse TEXT\n")},
        {QStringLiteral("--version"), QStringLiteral("tavlin " TAVLIN_VERSION "\n"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        QTemporaryDir home;
        TavlinProcess tavlin(
            {.arguments = {c.argument},
             .environment = {QStringLiteral("XDG_DATA_HOME=") + home.filePath(QStringLiteral("data")),
                             QStringLiteral("XDG_CONFIG_HOME=") + home.filePath(QStringLiteral("config"))}});
        ASSERT_TRUE(tavlin.finish());
        EXPECT_EQ(tavlin.exitCode(), 0);
        EXPECT_TRUE(tavlin.standardOutput().startsWith(c.output)) << tavlin.standardOutput().toStdString();
        EXPECT_TRUE(tavlin.standardOutput().contains(c.line)) << tavlin.standardOutput().toStdString();
        EXPECT_EQ(tavlin.standardError(), QString());
        EXPECT_EQ(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }
}

TEST(Launch, RunsOffscreenWhenThereIsNoDisplay) {
    TavlinProcess tavlin({});
    ASSERT_TRUE(tavlin.waitForError("Tavlin is running")) << tavlin.standardError().toStdString();
    EXPECT_TRUE(tavlin.standardError().startsWith(
        QStringLiteral("tavlin[app] no display found (DISPLAY and WAYLAND_DISPLAY are unset) — running without one\n")))
        << tavlin.standardError().toStdString();
    tavlin.signalAndFinish(SIGTERM);
}

TEST(Launch, AnswersAIToolsHeadlessWhenTheSettingIsOn) {
    HeadlessTavlin tavlin({});
    ASSERT_TRUE(tavlin.start()) << tavlin.process().standardError().toStdString();
    EXPECT_EQ(modeOf(tavlin.configurationPath()), 0600u);
    EXPECT_EQ(tavlin.token().size(), 64);

    const QByteArray auth = "Authorization: Bearer " + tavlin.token() + "\r\n";
    const QByteArray ping = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
    EXPECT_EQ(
        tavlin.exchange("POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n" + auth + "Content-Length: 40\r\n\r\n" + ping),
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 36\r\nConnection: keep-alive\r\n\r\n"
        R"({"id":1,"jsonrpc":"2.0","result":{}})");
    const QByteArray get = tavlin.exchange("GET /mcp HTTP/1.1\r\nHost: localhost\r\n" + auth + "\r\n");
    EXPECT_TRUE(get.startsWith("HTTP/1.1 405 Method Not Allowed\r\n")) << get.toStdString();
    EXPECT_TRUE(get.contains("\r\nAllow: POST, DELETE\r\n")) << get.toStdString();
}

TEST(Launch, KeepsItsTokenAcrossLaunchesAndDropsThePortWhenItEnds) {
    HeadlessTavlin tavlin({});
    ASSERT_TRUE(tavlin.start());
    const QByteArray token = tavlin.token();
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        ASSERT_TRUE(tavlin.stop(signalNumber));
        EXPECT_FALSE(tavlin.configuration().contains(QStringLiteral("port")));
        ASSERT_TRUE(tavlin.start());
        EXPECT_EQ(tavlin.token(), token);
        EXPECT_NE(tavlin.port(), 0);
    }
}

TEST(Launch, ListensElsewhereWhileItsPortIsTaken) {
    // Every Tavlin on the machine, those of other test runs among them,
    // starts on this port: the test takes it itself once whoever has it
    // lets go, so that no one frees it while Tavlin starts. One that keeps
    // it (the developer's own Tavlin) holds it as well as the test would.
    QTcpServer holder;
    QElapsedTimer waited;
    waited.start();
    while (!holder.listen(QHostAddress::LocalHost, tavlin::mcp::MCPServer::defaultPort) && waited.elapsed() < 10000)
        QThread::msleep(100);
    HeadlessTavlin tavlin({});
    ASSERT_TRUE(tavlin.start());
    EXPECT_NE(tavlin.port(), tavlin::mcp::MCPServer::defaultPort);
    EXPECT_NE(tavlin.port(), 0);
    EXPECT_EQ(tavlin.post(R"({"jsonrpc":"2.0","id":"p","method":"ping"})"),
              R"({"id":"p","jsonrpc":"2.0","result":{}})");
}

TEST(Launch, OpensNoPortWhileTheSettingIsOff) {
    HeadlessTavlin tavlin({.mcpEnabled = false});
    ASSERT_TRUE(tavlin.start());
    tavlin.process().finish(300);
    EXPECT_FALSE(QFile::exists(tavlin.configurationPath()));
    EXPECT_TRUE(tavlin.stop());
}
