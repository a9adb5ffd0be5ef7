#pragma once

#include "platform/core/Clock.h"
#include "platform/eventstore/EventStore.h"
#include "platform/eventstore/FolderWatcher.h"

#include <QHash>
#include <QSet>
#include <QStringView>

#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <sys/types.h>

struct stat;

namespace tavlin::platform {

// Reminders as a vdir: each root folder is an account, each folder in it a
// list, each `.ics` file in that an item holding one VTODO — the layout that
// todoman reads and writes and vdirsyncer syncs with CalDAV servers.
//
// - A root is titled by its `displayname` file, else its folder name; a list
//   by its `displayname` file, else its folder name; lists are ordered by
//   their `order` file (a number), then by title; `color` gives the colour.
//   Every root is a local account (source type 0); a list takes changes
//   when the folder may be written to. A root we may read but not write
//   (mounted read-only, a snapshot, a share) is read as any other, whenever
//   it became so; each write to a list that may not be written is refused
//   with its cause, as is one while a root is gone.
//   A folder that holds only events is a calendar, not a list. An empty root
//   gets the list "Reminders". New reminders go to todoman's `default_list`
//   when todoman reads these folders, else to a list titled "Reminders"
//   while there is one (whatever its folder is named), else to the first.
// - Items we create are named `<uid>.ics`; an item keeps its file name when
//   rewritten, and a move to another list writes the new file before the
//   old one goes. Writes go to a `.tmp` file, synced, then renamed.
// - Files in UTF-8 or UTF-16 (with a byte-order mark or without), with
//   line ends of CR LF, LF or CR alone, are read. A file that does not
//   parse is skipped and never written or removed. Each such file is named
//   in the log once (a file without a to-do only at debug level), and one
//   line counts them at start (and again when the count changes). Files are cached by
//   modification time, size and inode.
// - At start, temporary files of our own writes that a crash left behind
//   (older than a minute) are removed.
// - The roots and lists are watched (inotify): the files the kernel names
//   are read again when their stamp changed, and a change by another program
//   emits `changed` once its writes have settled. Only a change of the
//   folders themselves (or their names, colours, order) looks at every
//   file, as does refreshSourcesIfNecessary now and then, in case a notice
//   was missed. Where the system refuses to watch, every look at the store
//   looks at every file; a list folder that alone cannot be watched is left
//   out of the watches. A root or list whose path comes to name another
//   folder (a link switched, a folder mounted over it) is read as it
//   stands now, and a root that comes to name an empty folder gets its
//   first list, as at start.
class VdirEventStore final : public EventStore {
    Q_OBJECT

public:
    struct Options {
        QStringList roots;  // empty: remindersRoots() (XdgPaths.h)
        // How long the folders must be quiet before a change is reported.
        std::chrono::milliseconds settleDelay{30};
        // For tests: runs when a write's temporary file is complete, before
        // it replaces the item; false stops the write there, as a crash would.
        std::function<bool(const QString& temporaryPath)> beforeReplace;
        // How often refreshSourcesIfNecessary looks at every file while the
        // folders are watched.
        std::chrono::seconds fullLookInterval{600};
        // How long a root that came to name another, empty folder stays
        // empty before it gets its first list.
        std::chrono::milliseconds emptyRootGrace{1000};
    };

    VdirEventStore();
    explicit VdirEventStore(Options options);
    ~VdirEventStore() override;

    AuthorizationStatus authorizationStatus() const override { return authorization_; }
    std::optional<StoreError> requestFullAccess() override;
    std::vector<ReminderList> lists() const override;
    std::optional<ReminderList> defaultListForNewReminders() const override;
    void refreshSourcesIfNecessary() override;
    std::vector<Reminder> fetchIncompleteReminders() override;
    std::vector<const Reminder*> incompleteReminders() override;
    std::vector<const Reminder*> incompleteRemindersWithAlarms() override;
    std::vector<Reminder> fetchRemindersCompleted(Date since) override;
    Viewed viewReminders(Date completedSince) override;
    void catchUp() override;
    bool catchUpSome(std::size_t mostFiles) override;
    std::optional<Reminder> reminder(const QString& identifier) override;
    std::optional<QString> folderOf(const QString& identifier) override;
    std::optional<QString> locationOf(const QString& identifier) override;
    // Whether changes are learnt from the kernel's notices.
    bool followsChanges() const { return watcher_.isWorking(); }
    // For tests: acts as if the system refused to watch from now on.
    void stopFollowingChanges() { watcher_.fail(); }

protected:
    std::optional<Continuation> continuation(const QString& identifier) override;
    std::vector<QByteArray> unreadableRules(const QString& identifier) override;
    std::optional<StoreError> writeRefusal(const QString& listIdentifier, bool removing) const override;
    std::optional<StoreError> writeItem(const Reminder& reminder, const std::optional<Continuation>& link) override;
    ICalendarReminder::SeriesDates seriesDates(const QString& identifier) override;
    std::optional<StoreError> writeSuccessor(const Reminder& successor, const QString& seriesIdentifier,
                                             const std::optional<DateComponents>& ruleResumes) override;
    std::optional<StoreError> removeItem(const QString& identifier) override;
    std::optional<StoreError> writeAcknowledgement(const Reminder& saved, const std::vector<std::size_t>& alarmIndices,
                                                   Date at, std::optional<Date> snoozeUntil) override;
    // A digest of the item's file as it is now.
    std::optional<QByteArray> itemTag(const QString& identifier) override;

private:
    // writeItem, with what a new item's calendar gets before it is written.
    std::optional<StoreError> writeItem(const Reminder& reminder, const std::optional<Continuation>& link,
                                        const std::function<void(ICalendarComponent&)>& fillNew);

    struct FileStamp {
        std::timespec modified{};
        long long size = -1;
        unsigned long long inode = 0;
        friend bool operator==(const FileStamp& a, const FileStamp& b) {
            return a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec &&
                   a.size == b.size && a.inode == b.inode;
        }
    };
    // Why a file is skipped, or read only as far as it can be.
    enum class Problem { none, unreadable, malformed, noTodo, noUid, notUtf8, undefinedTimeZone };
    // One file as last read. Without a reminder it holds no to-do we can
    // use (or it did not parse).
    // Only what was read of the file is kept, not the file: a write reads
    // it again.
    struct Item {
        FileStamp stamp;
        std::optional<Reminder> reminder;
        bool holdsEvents = false;
        bool shadowed = false;  // another file holds the same UID
        Problem problem = Problem::none;
    };
    // Where an item is kept: its folder, one text shared by the folder's
    // items, and its file name less ".ics", which for most files is the
    // reminder's UID and then shares its text. A path of its own for each
    // item was some 200 bytes a reminder.
    struct ItemKey {
        QString folder;
        QString stem;
        friend bool operator==(const ItemKey&, const ItemKey&) = default;
    };
    // By folder, then as the files' names sort; a folder alone finds its items.
    struct ItemOrder {
        using is_transparent = void;
        bool operator()(const ItemKey& a, const ItemKey& b) const;
        bool operator()(const ItemKey& a, const QString& folder) const { return a.folder < folder; }
        bool operator()(const QString& folder, const ItemKey& b) const { return folder < b.folder; }
    };
    using Items = std::map<ItemKey, Item, ItemOrder>;
    // The items of an open reminder with alarms, in the order of their keys,
    // wherever each lies (a node moved from map to map keeps its place): a
    // look at every alarm reads these, a few in a hundred, where a walk of
    // every file held the loop some 10 ms at a hundred thousand.
    class AlarmedItems {
    public:
        using Entry = Items::value_type;
        // Adds or drops the entry as its item now is.
        void follow(const Entry& entry);
        void drop(const Entry& entry) { entries_.erase(&entry); }
        // Visits the item of each in `folder`, in the order of their keys.
        template <class Visit>
        void forEachIn(const QString& folder, Visit visit) const {
            for (auto at = entries_.lower_bound(folder); at != entries_.end() && (*at)->first.folder == folder; ++at)
                visit((*at)->second);
        }

    private:
        // By key; two items of one key (a file read again, before the old
        // one is let go) apart by their place.
        struct ByKey {
            using is_transparent = void;
            bool operator()(const Entry* a, const Entry* b) const;
            bool operator()(const Entry* a, const QString& folder) const { return a->first.folder < folder; }
            bool operator()(const QString& folder, const Entry* b) const { return folder < b->first.folder; }
        };
        std::set<const Entry*, ByKey> entries_;
    };
    struct Folder {
        QString path;
        ReminderList list;
        std::optional<int> order;
        bool isList = true;  // false for a calendar of events
    };

    static FileStamp stampFrom(const struct stat& status);
    static QString pathOf(const ItemKey& key);
    // The key of the item read from `path` in `folder`.
    static ItemKey keyFor(const QString& folder, QStringView path, const Item& item);
    // The path of the reminder's file; empty when there is none.
    QString pathById(const QString& identifier) const;
    // Puts the item in place of what `key` held, under its own key.
    void putItem(ItemKey key, Item item);
    // Erases an item of items_, and its entry among the alarmed.
    Items::iterator eraseItem(Items::iterator at);
    void eraseItem(const ItemKey& key);
    static std::optional<FileStamp> stampOf(const QString& path);

    // A folder as the kernel knows it, whatever path names it.
    struct FolderIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        static std::optional<FolderIdentity> of(const QString& folder);
        friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
    };

    std::optional<StoreError> prepareRoots();
    // Notes which folder each root names; one that names another, empty
    // folder now gets its first list a moment later (makeFirstLists).
    void noticeNewRoots();
    void makeFirstLists();
    // Reads what changed on disk since the last look at every file; true
    // when anything did.
    bool synchronize();
    // Reads again the files the notices named; true when anything changed.
    bool synchronizeFiles(const QSet<QString>& paths);

    std::vector<Folder> scanFolders() const;
    struct UnreadFile {
        QString folder;
        QString path;
        FileStamp stamp;
    };
    // Moves the items of `folder` that did not change from items_ to
    // `items`, and adds the others to `unread`; true when any changed.
    bool synchronizeFolder(const QString& folder, Items& items, std::vector<UnreadFile>& unread);
    // Reads files, on a few threads when there are many.
    std::vector<Item> readItems(const std::vector<UnreadFile>& files) const;
    // Safe on any thread: it reads the file and nothing of the store.
    Item readItem(const QString& folder, const QString& path, FileStamp stamp) const;
    static Item skipped(Item& item, Problem problem, const QString& path, const QByteArray& reason);
    // What a calendar parsed from `text` holds, read as readItem reads it.
    static Item itemFrom(const ICalendarComponent& calendar, const QByteArrayView& text, const QString& folder,
                         const QString& path, FileStamp stamp);
    // The file as it is now, to be written.
    static std::optional<ICalendarComponent> calendarAt(const QString& path);
    bool holdsOnlyEvents(const QString& folder) const;
    const Item* cachedItem(const QString& identifier);
    // Takes in the changes on disk; false without access.
    bool look();
    // Those `wanted`, the changes on disk taken in first.
    std::vector<const Reminder*> reminders(const std::function<bool(const Reminder&)>& wanted);
    // Visits each reminder of the lists, in their order.
    template <class Visit>
    void forEachReminder(Visit visit) const;
    void rebuildIndex();
    void watchFolders();
    void removeLeftoverTemporaryFiles() const;
    // Logs how many files are skipped and why, when that changed.
    void reportProblems();
    // Takes the watcher's notices into dirtyPaths_ and foldersChanged_.
    void takeNotices();
    void noticesWaiting();
    // Takes in what the notices named a slice a turn, as catchUpSome does.
    void catchUpInTurns();
    // Takes in what the notices named; true when anything changed.
    bool applyNotices();
    std::optional<StoreError> replaceFile(const QString& path, const QByteArray& contents);
    QString pathForNewItem(const QString& folder, const QString& identifier, const QString& keptName) const;

    Options options_;
    QStringList roots_;
    mutable QSet<QString> loopsWarned_;                             // links in a root back to it, said once each
    QSet<QString> unreadableSaid_;                                  // list folders we cannot read, said once each
    QHash<QString, std::optional<FolderIdentity>> rootIdentities_;  // by root, at the last look
    QHash<QString, FolderIdentity> emptyNewRoots_;                  // waiting for their first list
    ScheduledAction firstListsLater_;
    AuthorizationStatus authorization_ = AuthorizationStatus::notDetermined;
    std::vector<Folder> folders_;  // lists and calendars, in list order
    Items items_;                  // a folder's items lie together
    AlarmedItems alarmed_;         // of items_, and of a map being made in its place
    // The key of each reminder's file, lists only: its folder, and its stem
    // where that is not the identifier (a file named otherwise).
    class KeyIndex {
    public:
        std::optional<ItemKey> find(const QString& identifier) const;
        ItemKey value(const QString& identifier) const { return find(identifier).value_or(ItemKey()); }
        bool contains(const QString& identifier) const { return folders_.contains(identifier); }
        void insert(const QString& identifier, const ItemKey& key);
        void remove(const QString& identifier);
        void clear();
        void reserve(qsizetype size) { folders_.reserve(size); }

    private:
        QHash<QString, QString> folders_;
        QHash<QString, QString> otherStems_;
    };
    KeyIndex keysById_;
    int shadowedCount_ = 0;
    FolderWatcher watcher_;
    QSet<QString> dirtyPaths_;     // item files named by notices, not yet read again
    bool foldersChanged_ = false;  // a folder came, went or was renamed, retitled, reordered
    bool changeUntold_ = false;    // files read by catchUpSome changed something not yet told
    std::chrono::steady_clock::time_point lastFullLook_;
    bool leftoversRemoved_ = false;
    QString reportedProblems_;
    ScheduledAction pendingChange_;
};

}  // namespace tavlin::platform
