#pragma once

#include <QString>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>

// The test's main thread (and every process it starts from then on) in a
// mount namespace of its own, where folders may be mounted over others
// without the rest of the machine seeing them: the way an encrypted or
// network folder is mounted over one after login. It needs root (as CI
// runs); elsewhere the test skips with the reason.
namespace MountNamespace {

// Enters one, once per process; why it could not, or an empty text.
inline QString enter() {
    static const QString failure = [] {
        if (::unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("a mount namespace of the test's own needs root (unshare: %1)")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        // Nothing mounted here reaches the machine's namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("the mounts can't be made private: %1")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return QString();
    }();
    return failure;
}

}  // namespace MountNamespace
