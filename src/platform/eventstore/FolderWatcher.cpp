#include "platform/eventstore/FolderWatcher.h"

#include "platform/core/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavlin::platform {

using namespace Qt::StringLiterals;

namespace {

// Whatever another program may do to an item: write it in place (modify,
// close), make or remove it, rename it in or out, change its mode.
constexpr std::uint32_t kMask = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Above a missing folder only this matters: a folder made or moved in on
// the way to it, or the folder above going too.
constexpr std::uint32_t kStandInMask = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

QString parentPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0 || path == u"/"_s) return {};
    return slash == 0 ? u"/"_s : path.left(slash);
}

QString childPath(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

bool isSameFolder(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool isAtOrAbove(const QString& above, const QString& path) {
    return path == above || path.startsWith(above.endsWith(u'/') ? above : above + u'/');
}

}  // namespace

FolderWatcher::FolderWatcher() : descriptor_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (descriptor_ < 0) {
        qCWarning(lcStore).noquote() << "Can’t follow changes of the reminders folders:" << std::strerror(errno);
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(descriptor_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        // Quiet until the notices are taken, so that a burst wakes the owner once.
        notifier_->setEnabled(false);
        emit eventsWaiting();
    });
}

FolderWatcher::~FolderWatcher() {
    notifier_.reset();
    if (descriptor_ >= 0) ::close(descriptor_);
}

void FolderWatcher::fail() {
    if (!failed_) qCWarning(lcStore) << "Changes of the reminders folders are now found by looking at them";
    failed_ = true;
    queued_.clear();
    if (notifier_) notifier_->setEnabled(false);
}

// Asked of the kernel each time: it answers with the watch of the folder
// that stands at the path now, so a folder put in the place of another (a
// backup moved in) gets a watch of its own, never the one that followed the
// other away.
FolderWatcher::Added FolderWatcher::watch(const QString& path, bool standIn) {
    const auto known = watches_.constFind(path);
    const std::optional<int> knownWatch = known != watches_.cend() ? std::optional(*known) : std::nullopt;
    // A folder's own watch tells all a stand-in would.
    const bool full = !standIn || (knownWatch && !watched_.value(*knownWatch).standIn);
    // Added to what the folder's watch asks already: a folder watched
    // under two paths never hears less than its own watch asked for.
    const int watch = ::inotify_add_watch(descriptor_, QFile::encodeName(path).constData(),
                                          (full ? kMask : kStandInMask) | IN_MASK_ADD);
    if (watch < 0) {
        const int error = errno;
        if (knownWatch) forget(*knownWatch, true);
        if (error == ENOENT || error == ENOTDIR) return Added::missing;
        qCWarning(lcStore).noquote() << "Can’t follow changes of" << path << ":" << std::strerror(error);
        fail();
        return Added::refused;
    }
    if (knownWatch == watch) {
        watched_[watch].standIn = !full;
        return Added::kept;
    }
    if (knownWatch) forget(*knownWatch, true);
    // The folder is watched under another path already: a link to it keeps
    // the name its notices have; a path it was moved from gives it up.
    if (const auto other = watched_.constFind(watch); other != watched_.cend()) {
        if (isSameFolder(other->path, path)) return Added::kept;
        forget(watch, false);
    }
    watched_.insert(watch, {.path = path, .standIn = !full});
    watches_.insert(path, watch);
    return Added::fresh;
}

void FolderWatcher::forget(int watch, bool remove) {
    const auto found = watched_.constFind(watch);
    if (found == watched_.cend()) return;
    if (remove) ::inotify_rm_watch(descriptor_, watch);
    if (watches_.value(found->path, -1) == watch) watches_.remove(found->path);
    watched_.erase(found);
}

void FolderWatcher::forgetAtOrBelow(const QString& path) {
    std::vector<int> below;
    for (auto it = watched_.cbegin(); it != watched_.cend(); ++it)
        if (isAtOrAbove(path, it->path)) below.push_back(it.key());
    for (const int watch : below) forget(watch, true);
}

void FolderWatcher::queueLook(const QString& folder) {
    if (queued_.empty())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!queued_.empty()) emit eventsWaiting();
            },
            Qt::QueuedConnection);
    queued_.push_back({.folder = folder});
}

void FolderWatcher::setFolders(const QStringList& folders) {
    if (!isWorking()) return;
    const bool later = std::exchange(asked_, true);
    missing_.clear();
    QSet<QString> kept;
    for (const QString& folder : folders) {
        const Added added = watch(folder, false);
        if (added == Added::refused) return;
        if (added != Added::missing) {
            kept.insert(folder);
            // Files may have come into it before its watch did.
            if (added == Added::fresh && later) queueLook(folder);
            continue;
        }
        // Nothing tells of a folder made where none is but the nearest
        // folder above it.
        missing_ += folder;
        for (QString below = folder, above = parentPath(folder); !above.isEmpty();
             below = above, above = parentPath(above)) {
            const Added standIn = kept.contains(above) ? Added::kept : watch(above, true);
            if (standIn == Added::refused) return;
            if (standIn == Added::missing) continue;
            kept.insert(above);
            // Made meanwhile, before the watch above was in place.
            if (QFileInfo(below).isDir()) queueLook(folder);
            break;
        }
    }
    for (auto it = watches_.begin(); it != watches_.end();) {
        if (kept.contains(it.key())) {
            ++it;
            continue;
        }
        ::inotify_rm_watch(descriptor_, it.value());
        watched_.remove(it.value());
        it = watches_.erase(it);
    }
}

std::vector<FolderWatcher::Event> FolderWatcher::takeEvents() {
    std::vector<Event> events = std::exchange(queued_, {});
    if (!isWorking()) return {};
    alignas(inotify_event) char buffer[16384];
    while (true) {
        const ssize_t got = ::read(descriptor_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t offset = 0; offset < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                // Notices were lost: nothing can say what changed.
                fail();
                return {};
            }
            const auto found = watched_.constFind(event->wd);
            if (found == watched_.cend()) continue;
            const Watched watched = *found;
            if (event->mask & IN_IGNORED) {
                forget(event->wd, false);
                continue;
            }
            const bool gone = (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) != 0;
            // The watches would follow a moved folder and those in it (which
            // hear nothing of the move): its path and every path below are
            // watched afresh at the next call, whatever stands there then.
            if (gone) forgetAtOrBelow(watched.path);
            const QString name = event->len ? QFile::decodeName(event->name) : QString();
            if (!name.isEmpty() || gone) {
                const QString changed = name.isEmpty() ? watched.path : childPath(watched.path, name);
                for (const QString& folder : missing_)
                    if (isAtOrAbove(changed, folder)) events.push_back({.folder = folder});
            }
            if (!watched.standIn) events.push_back({.folder = watched.path, .name = name, .folderGone = gone});
        }
    }
    notifier_->setEnabled(true);
    return events;
}

}  // namespace tavlin::platform
