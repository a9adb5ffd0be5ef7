#include "mcp/InstanceLock.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tavlin::mcp {

namespace {

int openLockFile(const QString& path, int flags) {
    return ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0600);
}

// flock, tried again when a signal interrupts it.
int lockFile(int descriptor, int operation) {
    int result = 0;
    do result = ::flock(descriptor, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

constexpr char headlessWord[] = "headless";
constexpr char sessionWord[] = "session";

}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::acquire(const QString& path) {
    return acquire(path, std::chrono::milliseconds(0));
}

std::unique_ptr<InstanceLock> InstanceLock::acquire(const QString& path, std::chrono::milliseconds limit,
                                                    std::chrono::milliseconds pollInterval,
                                                    const std::function<bool()>& worthWaiting) {
    const int descriptor = openLockFile(path, O_RDWR | O_CREAT);
    if (descriptor < 0) return nullptr;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (lockFile(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Only another holder is worth waiting for.
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline || (worthWaiting && !worthWaiting())) {
            ::close(descriptor);
            return nullptr;
        }
        std::this_thread::sleep_for(pollInterval);
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(descriptor));
}

bool InstanceLock::isHeldElsewhere(const QString& path) {
    const int descriptor = openLockFile(path, O_RDONLY);
    if (descriptor < 0) return false;
    const bool held = lockFile(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return held;
}

std::optional<InstanceLock::Holder> InstanceLock::holder(const QString& path) {
    if (!isHeldElsewhere(path)) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // "<process id> headless|session", as describe() writes it.
    const QList<QByteArray> words = file.read(64).simplified().split(' ');
    bool isNumber = false;
    const qint64 processId = words.value(0).toLongLong(&isNumber);
    if (!isNumber || processId <= 0 || words.size() != 2) return std::nullopt;
    if (words[1] != headlessWord && words[1] != sessionWord) return std::nullopt;
    return Holder{.processId = processId, .headless = words[1] == headlessWord};
}

void InstanceLock::describe(const Holder& holder) {
    const QByteArray text =
        QByteArray::number(holder.processId) + ' ' + (holder.headless ? headlessWord : sessionWord) + '\n';
    if (::ftruncate(descriptor_, 0) != 0) return;
    (void)::pwrite(descriptor_, text.constData(), static_cast<size_t>(text.size()), 0);
}

InstanceLock::~InstanceLock() { ::close(descriptor_); }

std::unique_ptr<StartLock> StartLock::join(const QString& path) {
    const int descriptor = openLockFile(path, O_RDWR | O_CREAT);
    if (descriptor < 0) return nullptr;
    if (lockFile(descriptor, LOCK_SH) != 0) {
        ::close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<StartLock>(new StartLock(descriptor));
}

StartLock::~StartLock() { ::close(descriptor_); }

void StartLock::leave() { lockFile(descriptor_, LOCK_UN); }

bool StartLock::isAlone() {
    if (lockFile(descriptor_, LOCK_EX | LOCK_NB) != 0) return false;
    // Held only for the look: the next start may join at once.
    lockFile(descriptor_, LOCK_UN);
    return true;
}

}  // namespace tavlin::mcp
