#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class QSocketNotifier;

namespace tavlin::platform {

// The kernel's notices of changes in a few folders (inotify): files made,
// written, removed or renamed in them, and the folders themselves going.
// Unlike QFileSystemWatcher it names the file and sees a file written in
// place. When the system refuses (no inotify, its limit of watches reached)
// isWorking() turns false for good, and the owner must look at the folders
// itself. When its queue of notices overflowed, every folder gets a notice
// (no name) once, and the watches are set again. A folder that alone cannot
// be watched (one the user may not read) is left out, said once in the log,
// and the others stay followed.
//
// A watch is of the folder a path names, and a path may come to name
// another one: the folder may be removed or moved away, a link on the way
// to it switched or its target made again, a folder mounted over it or
// the mount lifted. So the watcher also watches the folders on the way
// where that can happen (the folder holding a link, the nearest one above
// a missing folder) and the system's table of mounts, and whenever one of
// them changes it asks the kernel again what every path names. A path
// that names another folder than before, or none any more, gets a notice
// for the folder (no name), as does a folder watched later than the first
// call, for what was written into it before its watch was in place.
class FolderWatcher final : public QObject {
    Q_OBJECT

public:
    struct Event {
        QString folder;
        QString name;             // empty for the folder itself
        bool folderGone = false;  // removed, or moved away
    };

    FolderWatcher();
    ~FolderWatcher() override;

    bool isWorking() const { return descriptor_ >= 0 && !failed_; }
    // Watches exactly these folders (absolute paths) from now on.
    void setFolders(const QStringList& folders);
    // The notices the kernel holds now, read at once: a change made just
    // before the call is among them.
    std::vector<Event> takeEvents();
    // For tests: acts as if the system had refused a watch.
    void fail();

signals:
    // Notices wait to be taken.
    void eventsWaiting();

private:
    struct Watched {
        QString path;        // as asked for; else as found on the way to one
        bool asked = false;  // its notices are reported
        QSet<QString> ways;  // names in it on the way to a folder asked for
    };

    // Watches what each path asked for names now, and the folders on the
    // way to it. `later`: a folder that came or went since gets a notice.
    void follow(bool later);
    // The watch of the folder at `path`; -1 when there is none (said once
    // when the kernel refused a folder asked for), and the watcher fails
    // when the system is out of watches.
    int watch(const QString& path, std::uint32_t mask);
    // A look at `folder` that no notice of the kernel will ask for.
    void queueLook(const QString& folder);

    int descriptor_ = -1;
    bool failed_ = false;
    bool asked_ = false;
    QStringList folders_;          // as last asked for
    QHash<int, Watched> watched_;  // by watch
    QSet<QString> refusalsSaid_;   // folders the kernel would not watch, said once each
    std::vector<Event> queued_;
    std::unique_ptr<QSocketNotifier> notifier_;
    int mounts_ = -1;  // the table of mounts, which tells when it changes
    std::unique_ptr<QSocketNotifier> mountNotifier_;
};

}  // namespace tavlin::platform
