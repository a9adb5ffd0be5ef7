#include "app/SessionLaunch.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using tavlin::app::SessionLaunch::sessionBusAddress;

// Where the bridge looks for the user's session bus when an assistant
// passes on no address: the runtime folder's "bus" socket, and only where
// one listens (a file of that name is no bus).
TEST(SessionLaunch, FindsTheSessionBusWhereTheSessionKeepsIt) {
    QTemporaryDir runtime;
    const QString withSocket = runtime.filePath(u"with socket"_s);
    const QString withFile = runtime.filePath(u"with-file"_s);
    ASSERT_TRUE(QDir().mkpath(withSocket) && QDir().mkpath(withFile));
    QLocalServer bus;
    bus.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(bus.listen(withSocket + u"/bus"_s));
    QFile file(withFile + u"/bus"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));

    const struct {
        const char* name;
        QStringList environment;
        QString address;
    } cases[] = {
        {"the environment's address, whatever it is",
         {u"DBUS_SESSION_BUS_ADDRESS=disabled:"_s, u"XDG_RUNTIME_DIR="_s + withSocket},
         u"disabled:"_s},
        {"the runtime folder's socket, its space escaped",
         {u"XDG_RUNTIME_DIR="_s + withSocket},
         u"unix:path="_s + QString(withSocket).replace(u" "_s, u"%20"_s) + u"/bus"_s},
        {"a file named bus", {u"XDG_RUNTIME_DIR="_s + withFile}, QString()},
        {"no socket there", {u"XDG_RUNTIME_DIR="_s + runtime.path()}, QString()},
        {"no runtime folder named, and none for the user", {}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment;
        for (const QString& entry : c.environment)
            environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        EXPECT_EQ(sessionBusAddress(environment, 4242), c.address);
    }
}
