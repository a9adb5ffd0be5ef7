#include "platform/eventstore/FolderWatcher.h"

#include "platform/core/Log.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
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
// On the way to a folder only this matters: a link or folder on the way
// made, removed or renamed (a link switched is renamed over the old one),
// or the folder itself going.
constexpr std::uint32_t kWayMask =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// The kernel's own limit on links followed in one path.
constexpr int kMostLinks = 40;

QString childPath(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString parentPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? u"/"_s : path.left(slash);
}

// What decides which folder an absolute path names: each link on the way
// (the folder that holds it, and its name there), and where the path stops
// when nothing stands at it (the last folder that stands, and the name
// missing in it).
struct Route {
    std::vector<std::pair<QString, QString>> ways;
    bool missing = false;
};

Route routeTo(const QString& path) {
    Route route;
    QStringList rest = path.split(u'/', Qt::SkipEmptyParts);
    QString at = u"/"_s;
    int links = 0;
    while (!rest.isEmpty()) {
        const QString name = rest.takeFirst();
        if (name == u"."_s) continue;
        if (name == u".."_s) {
            at = parentPath(at);
            continue;
        }
        const QString next = childPath(at, name);
        const QByteArray encoded = QFile::encodeName(next);
        struct stat status {};
        const bool stands = ::lstat(encoded.constData(), &status) == 0;
        if (stands && S_ISDIR(status.st_mode)) {
            at = next;
            continue;
        }
        route.ways.emplace_back(at, name);
        if (!stands || !S_ISLNK(status.st_mode) || ++links > kMostLinks) {
            route.missing = true;
            return route;
        }
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(encoded.constData(), target.data(), target.size());
        if (length <= 0) {
            route.missing = true;
            return route;
        }
        target.truncate(length);
        if (target.startsWith('/')) at = u"/"_s;
        rest = QFile::decodeName(target).split(u'/', Qt::SkipEmptyParts) + rest;
    }
    return route;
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
    // The table tells of a change as an exceptional condition, once per
    // change (a folder mounted over one of ours tells its watch nothing).
    mounts_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (mounts_ >= 0) {
        mountNotifier_ = std::make_unique<QSocketNotifier>(mounts_, QSocketNotifier::Exception);
        connect(mountNotifier_.get(), &QSocketNotifier::activated, this, [this] {
            if (!isWorking() || !asked_) return;
            follow(true);
            // A folder remounted read-only, or writable again, is the same
            // folder: only a look tells its lists that they changed.
            if (!folders_.isEmpty()) queueLook(folders_.front());
        });
    }
}

FolderWatcher::~FolderWatcher() {
    mountNotifier_.reset();
    if (mounts_ >= 0) ::close(mounts_);
    notifier_.reset();
    if (descriptor_ >= 0) ::close(descriptor_);
}

void FolderWatcher::fail() {
    if (!failed_) qCWarning(lcStore) << "Changes of the reminders folders are now found by looking at them";
    failed_ = true;
    queued_.clear();
    if (notifier_) notifier_->setEnabled(false);
}

int FolderWatcher::watch(const QString& path, std::uint32_t mask) {
    const bool asked = mask == kMask;
    // Added to what the folder's watch asks already: a folder watched
    // under two paths, or asked for and on the way to another, never hears
    // less than either asks.
    const int watch = ::inotify_add_watch(descriptor_, QFile::encodeName(path).constData(), mask | IN_MASK_ADD);
    if (watch >= 0) {
        refusalsSaid_.remove(path);
        return watch;
    }
    const int error = errno;
    // Out of watches: none of the folders can be relied on any more.
    if (error == ENOSPC || error == ENOMEM) {
        qCWarning(lcStore).noquote() << "Can’t follow changes of" << path << ":" << std::strerror(error);
        fail();
    } else if (asked && error != ENOENT && error != ENOTDIR && !refusalsSaid_.contains(path)) {
        refusalsSaid_.insert(path);
        qCWarning(lcStore).noquote() << "Can’t follow changes of" << path << ":" << std::strerror(error)
                                     << "— the other folders are still followed";
    }
    return -1;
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
    folders_ = folders;
    follow(std::exchange(asked_, true));
}

// Asked of the kernel each time: it answers with the watch of the folder
// that stands at the path now, so a folder put in the place of another (a
// backup moved in, a link switched, a mount) gets a watch of its own, never
// the one that followed the other away or lies under the mount.
void FolderWatcher::follow(bool later) {
    QHash<int, Watched> now;
    QHash<QString, QSet<QString>> ways;  // by folder
    QStringList missing;
    const auto watchedBefore = [&](const QString& folder) {
        for (auto it = watched_.cbegin(); it != watched_.cend(); ++it)
            if (it->asked && it->path == folder) return it.key();
        return -1;
    };
    for (const QString& folder : folders_) {
        Route route = routeTo(folder);
        const int watch = route.missing ? -1 : this->watch(folder, kMask);
        if (!isWorking()) return;
        // Gone between the two looks: what is on the way to it now.
        if (watch < 0 && !route.missing) route = routeTo(folder);
        for (const auto& [at, name] : route.ways) ways[at].insert(name);
        const int before = watchedBefore(folder);
        if (watch < 0) {
            if (route.missing) missing += folder;
            // It went without a notice of its own: a link switched away, a mount lifted.
            if (later && before >= 0) queueLook(folder);
            continue;
        }
        Watched& entry = now[watch];
        // The same folder by another path keeps the name its notices have.
        if (entry.asked) continue;
        entry.path = folder;
        entry.asked = true;
        // Files may have come into it before its watch did.
        if (later && before != watch) queueLook(folder);
    }
    for (auto it = ways.cbegin(); it != ways.cend(); ++it) {
        const int watch = this->watch(it.key(), kWayMask);
        if (!isWorking()) return;
        if (watch < 0) continue;
        Watched& entry = now[watch];
        if (entry.path.isEmpty()) entry.path = it.key();
        entry.ways += it.value();
    }
    for (auto it = watched_.cbegin(); it != watched_.cend(); ++it)
        if (!now.contains(it.key())) ::inotify_rm_watch(descriptor_, it.key());
    watched_ = std::move(now);
    // Made meanwhile, before the watches on the way to it were in place.
    for (const QString& folder : missing)
        if (!routeTo(folder).missing) queueLook(folder);
}

std::vector<FolderWatcher::Event> FolderWatcher::takeEvents() {
    if (!isWorking()) return {};
    std::vector<Event> events;
    bool followAgain = false;
    bool overflowed = false;
    alignas(inotify_event) char buffer[16384];
    while (true) {
        const ssize_t got = ::read(descriptor_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t offset = 0; offset < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                // Notices were lost (a sync or a restore touched more files
                // than the kernel keeps notices of): what changed is learnt by
                // a look at every folder, and the watches go on.
                overflowed = true;
                continue;
            }
            const auto found = watched_.constFind(event->wd);
            if (found == watched_.cend()) continue;
            const Watched watched = *found;
            if (event->mask & IN_IGNORED) {
                // The folder is gone for good, or its file system unmounted.
                watched_.erase(found);
                followAgain = true;
                continue;
            }
            const bool gone = (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) != 0;
            const QString name = event->len ? QFile::decodeName(event->name) : QString();
            // The watches would follow a moved folder and those in it (which
            // hear nothing of the move): every path is asked for afresh.
            if (gone || (!name.isEmpty() && watched.ways.contains(name))) followAgain = true;
            if (watched.asked) events.push_back({.folder = watched.path, .name = name, .folderGone = gone});
        }
    }
    if (followAgain || overflowed) follow(true);
    if (!isWorking()) return {};
    if (overflowed) {
        qCInfo(lcStore) << "More changes of the reminders folders came than the kernel could tell one by one;"
                        << "looking at every folder once";
        for (const QString& folder : std::as_const(folders_)) events.push_back({.folder = folder});
    }
    for (Event& event : std::exchange(queued_, {})) events.push_back(std::move(event));
    notifier_->setEnabled(true);
    return events;
}

}  // namespace tavlin::platform
