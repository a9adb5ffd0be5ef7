// Starts that cannot work: Tavlin's data folder (where mcp.json, its lock
// and the record of its notifications go) on a disk remounted read-only,
// not the user's to write, or a file in its place. Tavlin started by hand,
// the bridge an assistant starts, and the bus's start for the desktop's
// menu entry each say the real cause at once and fail.

#include "app/ActivationRefusal.h"
#include "app/ApplicationService.h"
#include "support/MountNamespace.h"
#include "support/PrivateSessionBus.h"
#include "support/Shell.h"
#include "support/TavlinProcess.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

using namespace Qt::StringLiterals;
using tavlin::app::ApplicationService;

namespace {

struct Unusable {
    const char* what;
    QString setUp;         // a shell's command in the home folder
    QString cause;         // what Tavlin says of it; %1 the home folder
    bool mounts = false;   // needs a mount namespace of the test's own
    bool asAUser = false;  // Tavlin meets the folder's modes as a user (also where the test runs as root)
};

void PrintTo(const Unusable& test, std::ostream* out) { *out << test.what; }

const Unusable kUnusable[] = {
    {"a file where the folder goes", u"mkdir -p .local/share && echo x > .local/share/Tavlin"_s,
     u"a file stands where its folder “%1/.local/share/Tavlin” should be — move the file away"_s},
    {"a file where a folder above it goes", u"echo x > .local"_s,
     u"a file stands where the folder “%1/.local” should be — move the file away"_s},
    {"a file where the data folder goes", u"mkdir -p .local && echo x > .local/share"_s,
     u"a file stands where the folder “%1/.local/share” should be — move the file away"_s},
    {"the folder on a disk remounted read-only",
     u"mkdir -p .local/share/Tavlin && mount --bind .local/share/Tavlin .local/share/Tavlin && "
     u"mount -o remount,bind,ro .local/share/Tavlin"_s,
     u"its folder “%1/.local/share/Tavlin” is on a file system mounted read-only (Read-only file system) — make it writable again"_s,
     true},
    {"the folder not writable by the user", u"mkdir -p .local/share/Tavlin && chmod 0500 .local/share/Tavlin"_s,
     u"you may not write to its folder “%1/.local/share/Tavlin” (Permission denied) — make the folder yours and writable"_s,
     false, true},
    {"a folder where its lock goes", u"mkdir -p .local/share/Tavlin/tavlin.lock"_s,
     u"“%1/.local/share/Tavlin/tavlin.lock”, where it keeps its lock, is not a regular file — remove it"_s},
    {"its lock not writable by the user",
     u"mkdir -p .local/share/Tavlin && touch .local/share/Tavlin/tavlin.lock && chmod 0400 .local/share/Tavlin/tavlin.lock"_s,
     u"you may not write to its lock “%1/.local/share/Tavlin/tavlin.lock” (Permission denied) — make the file yours and writable, or remove it"_s,
     false, true},
};

// The command that runs Tavlin as the case needs it: where the test runs as
// root, without the capabilities that let root pass over the modes.
QStringList tavlinCommand(const Unusable& test) {
    const QString binary = QStringLiteral(TAVLIN_BINARY);
    if (!test.asAUser || ::geteuid() != 0) return {binary};
    return {QStandardPaths::findExecutable(u"setpriv"_s), u"--bounding-set=-dac_override,-dac_read_search,-fowner"_s,
            u"--"_s, binary};
}

struct Ended {
    int exitCode = -1;
    QString output;
    QString errors;
};

Ended run(const QStringList& command, const QStringList& environment, const QByteArray& input = {}) {
    QProcess process;
    QProcessEnvironment passed;
    for (const QString& entry : environment) passed.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    process.setProcessEnvironment(passed);
    process.start(command.front(), command.mid(1));
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(TavlinProcess::generousMs)) process.kill();
    process.waitForFinished();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

class StartFailureTest : public ::testing::TestWithParam<Unusable> {
protected:
    void SetUp() override {
        const Unusable& test = GetParam();
        if (test.mounts)
            if (const QString failure = MountNamespace::enter(); !failure.isEmpty())
                GTEST_SKIP() << failure.toStdString();
        if (test.asAUser && ::geteuid() == 0 && QStandardPaths::findExecutable(u"setpriv"_s).isEmpty())
            GTEST_SKIP() << "setpriv is not installed: as root, Tavlin would pass over the folder's modes";
        writeTestFile(home.filePath(u".config/Tavlin/settings.json"_s), R"({"mcpEnabled": true})");
        ASSERT_EQ(runShellIn(home.path(), test.setUp), QString());
    }
    void TearDown() override {
        (void)runShellIn(home.path(), u"umount .local/share/Tavlin 2>/dev/null; chmod -R u+rwx . 2>/dev/null; true"_s);
    }

    QString why() const {
        return u"Tavlin can’t start: "_s + GetParam().cause.arg(home.path()) + u", then start Tavlin again."_s;
    }
    // As an AI client or a desktop session starts it: HOME and PATH alone.
    QStringList environment() const {
        return {u"HOME="_s + home.path(), u"PATH="_s + qEnvironmentVariable("PATH"),
                u"DBUS_SESSION_BUS_ADDRESS=disabled:"_s, u"QT_QPA_PLATFORM=offscreen"_s};
    }

    QTemporaryDir home;
};

}  // namespace

TEST_P(StartFailureTest, TavlinSaysWhyAndFails) {
    const Ended started = run(tavlinCommand(GetParam()), environment());
    EXPECT_EQ(started.exitCode, 1);
    EXPECT_TRUE(started.errors.contains(why())) << started.errors.toStdString();
    EXPECT_FALSE(started.errors.contains(u"another Tavlin"_s)) << started.errors.toStdString();
}

// The bridge fails each request at once with the cause, launching nothing.
TEST_P(StartFailureTest, TheBridgeAnswersWithWhyAtOnce) {
    const Ended bridge = run(tavlinCommand(GetParam()) + QStringList{u"--mcp"_s}, environment(),
                             R"({"jsonrpc":"2.0","id":5,"method":"ping"})"
                             "\n"
                             R"({"jsonrpc":"2.0","id":6,"method":"ping"})"
                             "\n");
    EXPECT_EQ(bridge.exitCode, 0);
    for (const char* id : {"5", "6"})
        EXPECT_TRUE(bridge.output.contains(
            u"{\"error\":{\"code\":-32000,\"message\":\"%1\"},\"id\":%2,"_s.arg(why(), QLatin1StringView(id))))
            << bridge.output.toStdString();
    EXPECT_FALSE(bridge.errors.contains(u"Launched"_s)) << bridge.errors.toStdString();
}

// The desktop's menu entry asks the session bus, which starts Tavlin for
// the call: the call fails at once with the cause, rather than after the
// bus's time limit.
TEST_P(StartFailureTest, TheMenuEntrysCallFailsWithWhy) {
    if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
    PrivateSessionBus bus({
        .serviceFiles = {{u"com.quorvandell.tavlin.service"_s,
                          u"[D-BUS Service]\nName=com.quorvandell.tavlin\nExec=%1\n"_s.arg(
                              tavlinCommand(GetParam()).join(u' '))}},
        .environment = environment(),
    });
    ASSERT_TRUE(bus.isRunning());
    const Ended chosen =
        run({u"gdbus"_s, u"call"_s, u"--session"_s, u"--dest"_s, ApplicationService::serviceName, u"--object-path"_s,
             ApplicationService::objectPath, u"--method"_s, u"org.freedesktop.Application.Activate"_s, u"{}"_s},
            {bus.environmentEntry(), u"PATH="_s + qEnvironmentVariable("PATH"), u"LANG=C.UTF-8"_s});
    EXPECT_NE(chosen.exitCode, 0);
    EXPECT_TRUE(chosen.errors.contains(tavlin::app::ActivationRefusal::errorName + u": "_s + why()))
        << chosen.errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryWayTheDataFolderCanBeUnusable, StartFailureTest, ::testing::ValuesIn(kUnusable),
                         [](const ::testing::TestParamInfo<Unusable>& info) {
                             QString name = QString::fromLatin1(info.param.what);
                             name.replace(QRegularExpression(u"[^A-Za-z]+"_s), u"_"_s);
                             return name.toStdString();
                         });
