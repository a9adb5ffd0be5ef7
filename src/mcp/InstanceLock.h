#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavlin::mcp {

// A lock file that the running Tavlin holds for its whole life, so that the
// --mcp bridge can tell whether one runs without a session bus. The kernel
// lets go of it when the process ends, however it ends. The holder writes
// into it who it is, so that a later start can tell a Tavlin that serves a
// desktop session from one that runs without any.
class InstanceLock {
public:
    static constexpr std::chrono::milliseconds pollEvery{50};

    // Who holds the lock, as the holder wrote it.
    struct Holder {
        qint64 processId = 0;
        // Without a session bus: nobody can ask it to quit over the bus.
        bool headless = false;
        friend bool operator==(const Holder&, const Holder&) = default;
    };

    // Holds the lock at `path` (created 0600 in an existing folder); nothing
    // when another process holds it or the file cannot be opened.
    static std::unique_ptr<InstanceLock> acquire(const QString& path);
    // The same, trying again every `pollInterval` until the holder lets go
    // or `limit` has passed: a Tavlin that was asked to quit needs a moment
    // to stop. Gives up early once `worthWaiting` (when given) says no more.
    // Blocks the calling thread meanwhile.
    static std::unique_ptr<InstanceLock> acquire(const QString& path, std::chrono::milliseconds limit,
                                                 std::chrono::milliseconds pollInterval = pollEvery,
                                                 const std::function<bool()>& worthWaiting = {});
    // Whether a running Tavlin holds the lock at `path`.
    static bool isHeldElsewhere(const QString& path);
    // The process that holds the lock at `path`, while one does and has
    // said who it is.
    static std::optional<Holder> holder(const QString& path);

    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Writes who holds the lock into its file.
    void describe(const Holder& holder);

private:
    explicit InstanceLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};

// Plain starts of Tavlin hold this lock shared while they decide which of
// them stays. The one that stays delivers nothing (alarms, the AI tools
// server) until no other start is deciding: one that is may yet replace it.
class StartLock {
public:
    // Holds the lock at `path` shared, waiting while a Tavlin looks whether
    // it is alone (a moment); nothing when the file cannot be opened.
    static std::unique_ptr<StartLock> join(const QString& path);

    ~StartLock();
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

    // Lets go of the shared hold: this start has decided.
    void leave();
    // Whether no other start holds the lock now. Call after leave().
    bool isAlone();

private:
    explicit StartLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};

}  // namespace tavlin::mcp
