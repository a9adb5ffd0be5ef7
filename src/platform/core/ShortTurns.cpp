#include "platform/core/ShortTurns.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace tavlin::platform {

namespace {

// The kernel's struct sched_attr as of its first version (56 bytes); glibc
// 2.36 declares no wrapper.
struct SchedulingAttributes {
    std::uint32_t size = sizeof(SchedulingAttributes);
    std::uint32_t policy = 0;
    std::uint64_t flags = 0x08;  // SCHED_FLAG_KEEP_POLICY: a batch or idle policy the user chose stays
    std::int32_t nice = 0;
    std::uint32_t priority = 0;
    std::uint64_t runtime = 0;  // for SCHED_OTHER: the slice asked for, in nanoseconds
    std::uint64_t deadline = 0;
    std::uint64_t period = 0;
    std::uint32_t utilizationMinimum = 0;
    std::uint32_t utilizationMaximum = 0;
};
static_assert(sizeof(SchedulingAttributes) == 56);

}  // namespace

bool askForShortTurns(std::chrono::microseconds slice) {
    SchedulingAttributes attributes;
    // The thread's niceness stays as it is: only its slice changes.
    attributes.nice = static_cast<std::int32_t>(::getpriority(PRIO_PROCESS, 0));
    attributes.runtime = static_cast<std::uint64_t>(std::chrono::nanoseconds(slice).count());
    return ::syscall(SYS_sched_setattr, 0, &attributes, 0u) == 0;
}

}  // namespace tavlin::platform
