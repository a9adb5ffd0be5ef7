// The kernel keeps the slice a thread asks for, and only the slice.

#include "platform/core/ShortTurns.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/utsname.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

// The slice the fair scheduler gives the calling thread, in nanoseconds;
// nothing where the kernel does not show it.
std::optional<long long> ownSlice() {
    std::ifstream sched("/proc/thread-self/sched");
    for (std::string line; std::getline(sched, line);)
        if (line.rfind("se.slice ", 0) == 0) return std::stoll(line.substr(line.find(':') + 1));
    return std::nullopt;
}

// Custom slices came with Linux 6.12; earlier kernels take the call and ignore it.
bool kernelKeepsCustomSlices() {
    utsname system{};
    int major = 0;
    int minor = 0;
    return ::uname(&system) == 0 && std::sscanf(system.release, "%d.%d", &major, &minor) == 2 &&
           (major > 6 || (major == 6 && minor >= 12));
}

}  // namespace

TEST(ShortTurns, TheThreadGetsTheSliceItAskedForAndKeepsItsNiceness) {
    // A thread of its own, so that the test's other threads keep their turns.
    std::thread([] {
        ASSERT_EQ(::setpriority(PRIO_PROCESS, 0, 3), 0);
        for (const int microseconds : {700, 500}) {
            SCOPED_TRACE(microseconds);
            ASSERT_TRUE(tavlin::platform::askForShortTurns(std::chrono::microseconds(microseconds)));
            EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), 3);
            if (!kernelKeepsCustomSlices()) continue;
            EXPECT_EQ(ownSlice(), microseconds * 1000LL);
        }
    }).join();
}
