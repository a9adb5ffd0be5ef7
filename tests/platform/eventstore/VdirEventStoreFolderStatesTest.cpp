// The reminders folders in the states Tavlin may meet them in, at start or
// while it runs: mounted read-only, gone, moved away and back, or changed
// faster than the kernel can tell one change at a time.

#include "platform/eventstore/VdirEventStore.h"

#include "support/LogCapture.h"
#include "support/MainLoop.h"
#include "support/MountNamespace.h"
#include "support/Shell.h"
#include "support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace tavlin::platform;
using namespace Qt::StringLiterals;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

QByteArray todo(const QByteArray& uid, const QByteArray& title) {
    return crlf("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Another Client//EN\nBEGIN:VTODO\nUID:" + uid +
                "\nSUMMARY:" + title + "\nEND:VTODO\nEND:VCALENDAR\n");
}

// A vdir under a temporary folder: the root, and in it the list "work"
// holding the reminder "kept" and the list "home" holding "other".
class Vdir {
public:
    Vdir() {
        writeTestFile(root + u"/work/displayname"_s, "Work");
        writeTestFile(work() + u"/kept.ics"_s, todo("kept", "Kept"));
        writeTestFile(root + u"/home/displayname"_s, "Home");
        writeTestFile(root + u"/home/other.ics"_s, todo("other", "Other"));
    }
    ~Vdir() { (void)runShellIn(top, u"umount -R root 2>/dev/null; umount root/work 2>/dev/null; true"_s); }

    QString work() const { return root + u"/work"_s; }
    QString home() const { return root + u"/home"_s; }
    QString shell(const QString& command) const { return runShellIn(top, command); }

    QTemporaryDir temporary;
    const QString top = QDir::cleanPath(temporary.path());
    const QString root = top + u"/root"_s;
};

std::optional<ReminderList> listAt(const EventStore& store, const QString& folder) {
    for (const ReminderList& list : store.lists())
        if (list.identifier == folder) return list;
    return std::nullopt;
}

// What a user may try on a list: add a reminder, edit one, complete it,
// delete it. Each refusal is one sentence that ends once, with its cause.
struct Attempts {
    std::optional<StoreError> add, edit, complete, remove;
};

Attempts attemptWrites(VdirEventStore& store, const QString& list, const QString& identifier) {
    Attempts attempts;
    Reminder added = store.newReminder();
    added.listIdentifier = list;
    added.title = u"New"_s;
    attempts.add = store.save(added);
    std::optional<Reminder> edited = store.reminder(identifier);
    if (!edited) return attempts;
    edited->title = u"Edited"_s;
    attempts.edit = store.save(*edited);
    std::optional<Reminder> completed = store.reminder(identifier);
    completed->completed = true;
    attempts.complete = store.save(*completed);
    attempts.remove = store.remove(*store.reminder(identifier));
    return attempts;
}

// Each refusal names its cause once: in a sentence that names the folder,
// and short (`cause`) for the panel's line.
void expectRefused(const Attempts& attempts, const QString& sentence, const QString& cause) {
    for (const auto& [what, error] : {std::pair("add", attempts.add),
                                      {"edit", attempts.edit},
                                      {"complete", attempts.complete},
                                      {"delete", attempts.remove}}) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->description, sentence);
        EXPECT_EQ(error->cause, cause);
        EXPECT_EQ(error->code, std::string_view(what) == "delete" ? StoreError::removeFailed : StoreError::writeFailed);
    }
}

QString mountedReadOnly(const QString& folder) {
    return u"The list’s folder “%1” is on a file system mounted read-only."_s.arg(folder);
}
const QString readOnlyCause = u"Read-only file system"_s;

void expectAccepted(const Attempts& attempts) {
    EXPECT_EQ(attempts.add, std::nullopt);
    EXPECT_EQ(attempts.edit, std::nullopt);
    EXPECT_EQ(attempts.complete, std::nullopt);
    EXPECT_EQ(attempts.remove, std::nullopt);
}

// While it lives, this thread (and what it starts) meets the folders' modes
// as any user does, root too: root may otherwise write anywhere.
class ModesApply {
public:
    ModesApply() {
        if (::syscall(SYS_capget, &header_, data_) != 0) return;
        saved_ = data_[0].effective;
        data_[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        applied_ = ::syscall(SYS_capset, &header_, data_) == 0;
    }
    ~ModesApply() {
        if (!applied_) return;
        data_[0].effective = saved_;
        (void)::syscall(SYS_capset, &header_, data_);
    }
    ModesApply(const ModesApply&) = delete;
    ModesApply& operator=(const ModesApply&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data_[2]{};
    std::uint32_t saved_ = 0;
    bool applied_ = false;
};

}  // namespace

// A list shared read-only (a folder of another user's, its mode ours to
// read only): read, and its writes refused for that cause; the other list
// takes them.
TEST(VdirEventStoreFolderStates, AListWeMayNotWriteToIsReadAndOnlyItsWritesAreRefused) {
    Vdir vdir;
    ASSERT_EQ(::chmod(QFile::encodeName(vdir.work()).constData(), 0555), 0);
    const auto restore = qScopeGuard([&] { ::chmod(QFile::encodeName(vdir.work()).constData(), 0755); });
    const ModesApply modes;
    if (::faccessat(AT_FDCWD, QFile::encodeName(vdir.work()).constData(), W_OK, AT_EACCESS) == 0)
        GTEST_SKIP() << "this process may write to any folder";
    VdirEventStore store({.roots = {vdir.root}});
    EXPECT_EQ(store.authorizationStatus(), AuthorizationStatus::fullAccess);
    EXPECT_EQ(store.fetchIncompleteReminders().size(), 2u);
    EXPECT_FALSE(listAt(store, vdir.work())->allowsContentModifications);
    EXPECT_TRUE(listAt(store, vdir.home())->allowsContentModifications);
    expectRefused(attemptWrites(store, vdir.work(), u"kept"_s),
                  u"You may not write to the list’s folder “%1”."_s.arg(vdir.work()), u"Permission denied"_s);
    expectAccepted(attemptWrites(store, vdir.home(), u"other"_s));
}

// A disk remounted read-only after an error, a read-only snapshot, a
// folder shared read-only: at start, whatever is read-only is read as any
// other folder, and only its writes are refused, each with its cause. The
// files stay as they were, and no temporary file is left behind.
TEST(VdirEventStoreFolderStates, AFolderReadOnlyAtStartIsReadAndOnlyItsWritesAreRefused) {
    if (const QString failure = MountNamespace::enter(); !failure.isEmpty()) GTEST_SKIP() << failure.toStdString();
    struct Case {
        const char* what;
        QString setUp;
        bool workWritable, homeWritable;
    };
    const Case cases[] = {
        {"the root mounted read-only", u"mount --bind root root && mount -o remount,ro,bind root"_s, false, false},
        {"one list mounted read-only", u"mount --bind root/work root/work && mount -o remount,ro,bind root/work"_s,
         false, true},
        {"a read-only folder mounted over the root",
         u"cp -a root snapshot && mount --bind snapshot root && mount -o remount,ro,bind root"_s, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vdir vdir;
        ASSERT_EQ(vdir.shell(c.setUp), QString());
        const QByteArray before = readTestFile(vdir.work() + u"/kept.ics"_s);

        VdirEventStore store({.roots = {vdir.root}});
        EXPECT_EQ(store.authorizationStatus(), AuthorizationStatus::fullAccess);
        EXPECT_EQ(store.requestFullAccess(), std::nullopt);
        EXPECT_EQ(store.fetchIncompleteReminders().size(), 2u);
        ASSERT_EQ(store.lists().size(), 2u);
        EXPECT_EQ(listAt(store, vdir.work())->allowsContentModifications, c.workWritable);
        EXPECT_EQ(listAt(store, vdir.home())->allowsContentModifications, c.homeWritable);

        expectRefused(attemptWrites(store, vdir.work(), u"kept"_s), mountedReadOnly(vdir.work()), readOnlyCause);
        if (c.homeWritable) expectAccepted(attemptWrites(store, vdir.home(), u"other"_s));
        else expectRefused(attemptWrites(store, vdir.home(), u"other"_s), mountedReadOnly(vdir.home()), readOnlyCause);
        EXPECT_EQ(readTestFile(vdir.work() + u"/kept.ics"_s), before);
        EXPECT_EQ(QDir(vdir.work()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{u"displayname"_s, u"kept.ics"_s}));
    }
}

// An empty folder read-only at start can be given no first list: access
// stands, nothing is made, and a reminder is refused for that cause, not
// for want of a list the user could choose.
TEST(VdirEventStoreFolderStates, AnEmptyRootReadOnlyAtStartRefusesForItsCause) {
    if (const QString failure = MountNamespace::enter(); !failure.isEmpty()) GTEST_SKIP() << failure.toStdString();
    QTemporaryDir temporary;
    const QString root = QDir::cleanPath(temporary.path()) + u"/root"_s;
    ASSERT_TRUE(QDir().mkpath(root));
    const auto unmount = qScopeGuard([&] { (void)runShellIn(temporary.path(), u"umount root; true"_s); });
    ASSERT_EQ(runShellIn(temporary.path(), u"mount --bind root root && mount -o remount,ro,bind root"_s), QString());

    VdirEventStore store({.roots = {root}});
    EXPECT_EQ(store.authorizationStatus(), AuthorizationStatus::fullAccess);
    EXPECT_TRUE(store.lists().empty());
    EXPECT_TRUE(QDir(root).isEmpty());
    Reminder reminder = store.newReminder();
    reminder.title = u"Call mum"_s;
    const std::optional<StoreError> error = store.save(reminder);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description, u"The reminders folder “%1” is on a file system mounted read-only."_s.arg(root));
}

// Made read-only while Tavlin runs, the folder stays listed and only its
// writes are refused; writable again, it takes them again. The lists say
// which they are as soon as the mount changes.
TEST(VdirEventStoreFolderStates, AFolderMadeReadOnlyWhileRunningStaysListedAndTakesWritesOnceWritableAgain) {
    if (const QString failure = MountNamespace::enter(); !failure.isEmpty()) GTEST_SKIP() << failure.toStdString();
    Vdir vdir;
    ASSERT_EQ(vdir.shell(u"mount --bind root root"_s), QString());
    VdirEventStore store({.roots = {vdir.root}});
    ASSERT_TRUE(listAt(store, vdir.work())->allowsContentModifications);

    ASSERT_EQ(vdir.shell(u"mount -o remount,ro,bind root"_s), QString());
    EXPECT_TRUE(runMainLoopUntil([&] { return !listAt(store, vdir.work())->allowsContentModifications; }));
    EXPECT_EQ(store.fetchIncompleteReminders().size(), 2u);
    expectRefused(attemptWrites(store, vdir.work(), u"kept"_s), mountedReadOnly(vdir.work()), readOnlyCause);
    EXPECT_EQ(store.fetchIncompleteReminders().size(), 2u);

    ASSERT_EQ(vdir.shell(u"mount -o remount,rw,bind root"_s), QString());
    EXPECT_TRUE(runMainLoopUntil([&] { return listAt(store, vdir.work())->allowsContentModifications; }));
    expectAccepted(attemptWrites(store, vdir.work(), u"kept"_s));
    // Completed, then deleted: the new one is left, beside the other list's.
    EXPECT_EQ(store.fetchIncompleteReminders().size(), 2u);
    EXPECT_TRUE(store.followsChanges());
}

// The store's folder gone while Tavlin runs (its link's target moved
// away): a new reminder is refused for that, in one sentence, and once the
// folder is back it is taken again.
TEST(VdirEventStoreFolderStates, AReminderMadeWhileTheFolderIsGoneSaysSo) {
    QTemporaryDir temporary;
    const QString top = QDir::cleanPath(temporary.path());
    writeTestFile(top + u"/A/work/kept.ics"_s, todo("kept", "Kept"));
    ASSERT_EQ(runShellIn(top, u"ln -s A current"_s), QString());
    const QString root = top + u"/current"_s;
    VdirEventStore store({.roots = {root}});
    ASSERT_EQ(store.lists().size(), 1u);

    ASSERT_EQ(runShellIn(top, u"mv A moved"_s), QString());
    ASSERT_TRUE(runMainLoopUntil([&] { return store.lists().empty(); }));
    Reminder made = store.newReminder();
    made.listIdentifier =
        store.defaultListForNewReminders() ? store.defaultListForNewReminders()->identifier : QString();
    made.title = u"Call mum"_s;
    const std::optional<StoreError> error = store.save(made);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description, u"The reminders folder “%1” is gone."_s.arg(root));
    EXPECT_EQ(error->code, StoreError::writeFailed);

    ASSERT_EQ(runShellIn(top, u"mv moved A"_s), QString());
    ASSERT_TRUE(runMainLoopUntil([&] { return store.lists().size() == 1; }));
    made.listIdentifier = store.lists().front().identifier;
    EXPECT_EQ(store.save(made), std::nullopt);
    EXPECT_TRUE(QFile::exists(top + u"/A/work/"_s + made.identifier + u".ics"_s));
}

// A watch lost with its folder (moved away and back, removed and made
// again, its name switched with another's): once the folder stands again,
// what is written into it arrives from the kernel's notices, not from a
// look now and then.
TEST(VdirEventStoreFolderStates, AFolderMovedAwayAndBackIsWatchedAgain) {
    struct Case {
        const char* what;
        QStringList steps;  // each waits until the store has seen it
        QString folder;     // where the later file is written
    };
    const Case cases[] = {
        {"a list moved away and back", {u"mv root/work away"_s, u"mv away root/work"_s}, u"root/work"_s},
        {"the root moved away and back", {u"mv root away"_s, u"mv away root"_s}, u"root/work"_s},
        {"a list moved away and made again",
         {u"mv root/work saved"_s, u"mkdir root/work && cp saved/* root/work/"_s},
         u"root/work"_s},
        {"two lists' folders swapped",
         {u"mv root/work t && mv root/home root/work && mv t root/home"_s},
         u"root/home"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vdir vdir;
        VdirEventStore store({.roots = {vdir.root}, .fullLookInterval = std::chrono::hours(1)});
        int changes = 0;
        QObject::connect(&store, &EventStore::changed, [&] { ++changes; });
        for (const QString& step : c.steps) {
            const int before = changes;
            ASSERT_EQ(vdir.shell(step), QString());
            ASSERT_TRUE(runMainLoopUntil([&] { return changes > before; })) << step.toStdString();
        }
        ASSERT_TRUE(store.reminder(u"kept"_s));
        ASSERT_TRUE(store.followsChanges());

        const int before = changes;
        writeTestFile(vdir.top + u'/' + c.folder + u"/later.ics"_s, todo("later", "Later"));
        // Only a notice tells: the periodic look is an hour away.
        EXPECT_TRUE(runMainLoopUntil([&] {
            store.refreshSourcesIfNecessary();
            return changes > before && store.reminder(u"later"_s);
        }));
        EXPECT_EQ(store.folderOf(u"later"_s), vdir.top + u'/' + c.folder);
    }
}

// A restore or a sync that touches more files at once than the kernel
// keeps notices of: every folder is looked at once, what changed is taken
// in, and the notices are followed again afterwards, as at start.
TEST(VdirEventStoreFolderStates, AfterTheKernelsQueueOverflowedEveryFolderIsLookedAtAndChangesFollowedAgain) {
    QFile limitFile(u"/proc/sys/fs/inotify/max_queued_events"_s);
    ASSERT_TRUE(limitFile.open(QIODevice::ReadOnly));
    const long long limit = limitFile.readAll().trimmed().toLongLong();
    // Each file written is three notices at least (made, written, closed).
    const long long files = limit / 3 + 64;
    if (files > 200000) GTEST_SKIP() << "the kernel keeps " << limit << " notices: too many files to overflow it";
    Vdir vdir;
    VdirEventStore store({.roots = {vdir.root}, .fullLookInterval = std::chrono::hours(1)});
    ASSERT_TRUE(store.followsChanges());
    int changes = 0;
    QObject::connect(&store, &EventStore::changed, [&] { ++changes; });

    LogCapture log("com.quorvandell.tavlin.store", QtInfoMsg);
    // Written while the store reads nothing: the queue fills and overflows.
    for (long long i = 0; i < files; ++i) {
        const QByteArray uid = "bulk-" + QByteArray::number(i);
        const QByteArray path = QFile::encodeName(vdir.home() + u'/' + QString::fromLatin1(uid) + u".ics"_s);
        const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(descriptor, 0);
        const QByteArray text = todo(uid, "Bulk");
        ASSERT_EQ(::write(descriptor, text.constData(), text.size()), text.size());
        ::close(descriptor);
    }
    ASSERT_EQ(::unlink(QFile::encodeName(vdir.work() + u"/kept.ics"_s).constData()), 0);
    EXPECT_TRUE(runMainLoopUntil(
        [&] { return changes > 0 && store.reminder(u"bulk-%1"_s.arg(files - 1)) && !store.reminder(u"kept"_s); }));
    EXPECT_EQ(store.fetchIncompleteReminders().size(), std::size_t(files) + 1);
    EXPECT_EQ(log.take().filter(u"than the kernel could tell"_s).size(), 1);
    EXPECT_TRUE(store.followsChanges());

    // Followed again: a later change arrives from its notice alone.
    const int before = changes;
    writeTestFile(vdir.work() + u"/later.ics"_s, todo("later", "Later"));
    EXPECT_TRUE(runMainLoopUntil([&] {
        store.catchUp();
        return changes > before && store.reminder(u"later"_s);
    }));
}
