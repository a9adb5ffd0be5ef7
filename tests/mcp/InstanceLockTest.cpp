#include "mcp/InstanceLock.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;
using tavlin::mcp::InstanceLock;
using tavlin::mcp::StartLock;

TEST(InstanceLock, OneHolderAtATime) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tavlin.lock"));
    EXPECT_FALSE(InstanceLock::isHeldElsewhere(path));
    {
        const std::unique_ptr<InstanceLock> held = InstanceLock::acquire(path);
        ASSERT_TRUE(held);
        EXPECT_TRUE(InstanceLock::isHeldElsewhere(path));
        EXPECT_FALSE(InstanceLock::acquire(path));
    }
    EXPECT_FALSE(InstanceLock::isHeldElsewhere(path));
    EXPECT_TRUE(InstanceLock::acquire(path));
    EXPECT_FALSE(InstanceLock::acquire(folder.filePath(QStringLiteral("missing/tavlin.lock")), 1s));
}

// The next Tavlin waits for the one it asked to quit, but not for ever.
TEST(InstanceLock, WaitsForTheHolderToLetGoWithinALimit) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tavlin.lock"));
    std::unique_ptr<InstanceLock> old = InstanceLock::acquire(path);
    ASSERT_TRUE(old);

    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(InstanceLock::acquire(path, 200ms));
    EXPECT_GE(std::chrono::steady_clock::now() - before, 200ms);
    // Nor once waiting is no longer worth it (another start took over).
    int looks = 0;
    EXPECT_FALSE(InstanceLock::acquire(path, 10min, 1ms, [&] { return ++looks < 3; }));
    EXPECT_EQ(looks, 3);

    std::thread quitting([&old] {
        std::this_thread::sleep_for(150ms);
        old.reset();
    });
    EXPECT_TRUE(InstanceLock::acquire(path, 10s));
    quitting.join();
}

// The holder says who it is, so that a start can tell a Tavlin that runs
// without a session (which gives way) from one still starting in it.
TEST(InstanceLock, TellsWhoHoldsIt) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tavlin.lock"));
    EXPECT_EQ(InstanceLock::holder(path), std::nullopt);
    {
        const std::unique_ptr<InstanceLock> held = InstanceLock::acquire(path);
        ASSERT_TRUE(held);
        EXPECT_EQ(InstanceLock::holder(path), std::nullopt) << "held, but nobody said who holds it";
        held->describe({.processId = 4242, .headless = true});
        EXPECT_EQ(InstanceLock::holder(path), (InstanceLock::Holder{.processId = 4242, .headless = true}));
        // A shorter description leaves nothing of the longer one behind.
        held->describe({.processId = 17, .headless = false});
        EXPECT_EQ(InstanceLock::holder(path), (InstanceLock::Holder{.processId = 17, .headless = false}));
    }
    EXPECT_EQ(InstanceLock::holder(path), std::nullopt) << "the file of a Tavlin that ended names nobody";
}

// A start that stays is alone once every other start has decided; its
// look keeps no later start out.
TEST(StartLock, AStartIsAloneOnceEveryOtherHasDecided) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tavlin.starting"));
    const std::unique_ptr<StartLock> staying = StartLock::join(path);
    std::unique_ptr<StartLock> other = StartLock::join(path);
    ASSERT_TRUE(staying && other);
    staying->leave();
    EXPECT_FALSE(staying->isAlone());
    other->leave();
    EXPECT_TRUE(staying->isAlone());

    std::unique_ptr<StartLock> later = StartLock::join(path);
    ASSERT_TRUE(later);
    EXPECT_FALSE(staying->isAlone());
    later.reset();
    EXPECT_TRUE(staying->isAlone());
}
