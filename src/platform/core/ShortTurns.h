#pragma once

#include <chrono>

namespace tavlin::platform {

// Asks the kernel to give the calling thread short turns on a processor
// (a custom time slice of the fair scheduler, Linux 6.12 and later): a
// thread that wakes with a short slice takes the processor from one that
// computes, instead of waiting for that one's turn to end. The main thread
// blocks on the disk in every write (a file's sync, its folder's), and on
// a machine busy with other work each wake-up then waited some
// milliseconds. Kernels without custom slices ignore it. False when the
// kernel refused.
bool askForShortTurns(std::chrono::microseconds slice);

}  // namespace tavlin::platform
