#include "platform/core/XdgPaths.h"

#include "support/ScopedVariable.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// A relative XDG folder is invalid and ignored, as an empty or unset one:
// Tavlin's files never land under whatever folder it was started in.
TEST(XdgPaths, AFolderThatIsNotAbsoluteIsIgnored) {
    const struct {
        const char* variable;
        QString (*folder)();
        const char* fallback;
    } kinds[] = {
        {"XDG_DATA_HOME", &tavlin::platform::dataHome, "/.local/share"},
        {"XDG_CONFIG_HOME", &tavlin::platform::configHome, "/.config"},
        {"XDG_CACHE_HOME", &tavlin::platform::cacheHome, "/.cache"},
    };
    for (const auto& kind : kinds) {
        for (const QByteArray& value : {QByteArray(), QByteArray("data"), QByteArray("./data"), QByteArray("/x/y")}) {
            SCOPED_TRACE(std::string(kind.variable) + "=" + value.toStdString());
            const ScopedVariable set(kind.variable, value);
            EXPECT_EQ(kind.folder(), value.startsWith('/') ? QString::fromUtf8(value)
                                                           : QDir::homePath() + QString::fromUtf8(kind.fallback));
        }
    }
}
