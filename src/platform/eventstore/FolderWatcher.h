#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QSocketNotifier;

namespace tavlin::platform {

// The kernel's notices of changes in a few folders (inotify): files made,
// written, removed or renamed in them, and the folders themselves going.
// Unlike QFileSystemWatcher it names the file and sees a file written in
// place. When the system refuses (no inotify, its limit of watches reached,
// its queue overflowed) isWorking() turns false for good, and the owner
// must look at the folders itself.
//
// A watch goes with its folder: once a folder is removed or moved away, its
// path and every path below it are watched afresh (whatever folder stands
// there then), and while nothing stands there the nearest folder above it
// tells when one comes (a notice for the folder, no name). A
// folder watched later than the first call gets such a notice once its
// watch is in place, for what was written into it before.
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
    // Watches exactly these folders from now on.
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
    enum class Added { fresh, kept, missing, refused };
    struct Watched {
        QString path;
        bool standIn = false;  // watched for a missing folder below it
    };

    Added watch(const QString& path, bool standIn);
    void forget(int watch, bool remove);
    void forgetAtOrBelow(const QString& path);
    // A look at `folder` that no notice of the kernel will ask for.
    void queueLook(const QString& folder);

    int descriptor_ = -1;
    bool failed_ = false;
    bool asked_ = false;
    QHash<int, Watched> watched_;  // by watch
    QHash<QString, int> watches_;  // by path
    QStringList missing_;          // asked for, not there at the last call
    std::vector<Event> queued_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tavlin::platform
