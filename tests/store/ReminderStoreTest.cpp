// The store's state over time: start-up, the coalesced refresh, its triggers
// (store changes, the minute tick, wakes, the day's rollover) and access.

#include "ReminderStoreFixture.h"

#include "parsing/RecurrenceEdit.h"

#include <map>
#include <memory>

using namespace std::chrono_literals;
using namespace tavlin::platform;
using namespace tavlin::store;
using namespace Qt::StringLiterals;

namespace {

class ReminderStoreTest : public ReminderStoreFixture {
protected:
    void retitle(const char* identifier, const char* title) {
        backend.changeByAnotherProcess([&](MemoryEventStore::Contents& held) {
            for (Reminder& r : held.reminders)
                if (r.identifier == QString::fromUtf8(identifier)) r.title = QString::fromUtf8(title);
        });
    }
};

// Counts every change signal of a store.
struct ChangeCounter {
    explicit ChangeCounter(const ReminderStore& store) {
        for (auto changed :
             {&ReminderStore::remindersChanged, &ReminderStore::completedTodayChanged, &ReminderStore::listsChanged,
              &ReminderStore::authorizationChanged, &ReminderStore::isLoadingChanged, &ReminderStore::lastErrorChanged,
              &ReminderStore::nowChanged, &ReminderStore::pendingDeletionsChanged})
            QObject::connect(&store, changed, [this] { ++changes; });
    }
    int changes = 0;
};

}  // namespace

TEST_F(ReminderStoreTest, StartFetchesListsOpenRemindersAndThoseCompletedToday) {
    Reminder doneYesterday = reminder("done yesterday");
    doneYesterday.completed = true;
    doneYesterday.completionDate = Date::fromSecondsSince1970(1772578740);  // 3 March, 23:59 in Amsterdam
    Reminder doneToday = reminder("done today");
    doneToday.completed = true;
    doneToday.completionDate = Date::fromSecondsSince1970(1772578860);  // 4 March, 00:01
    seed({.lists = {list("L1", "Home")}, .reminders = {reminder("open"), doneYesterday, doneToday}});
    ReminderStore& store = makeStore();
    EXPECT_TRUE(store.reminders().empty()) << "nothing is fetched before start";

    store.start();
    EXPECT_TRUE(store.isLoading());
    clock.runDueActions();

    EXPECT_FALSE(store.isLoading());
    EXPECT_EQ(store.lists(), std::vector{list("L1", "Home")});
    EXPECT_EQ(store.reminders(), std::vector{reminder("open")});
    ASSERT_EQ(store.completedToday().size(), 1u);
    EXPECT_EQ(store.completedToday()[0].identifier, u"done today"_s);
    EXPECT_EQ(store.now(), wallNow());
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ReminderStoreTest, ABurstOfStoreChangesGivesOneRefreshAQuarterOfASecondAfterTheLast) {
    seed({.lists = {list("L1", "Home")}, .reminders = {reminder("a")}});
    startedStore();
    for (int i = 0; i < 10; ++i) {
        retitle("a", i % 2 ? "odd" : "even");
        advance(20ms);
    }
    // The last change was 20 ms ago.
    advance(279ms);
    EXPECT_EQ(refreshes, 1);
    advance(1ms);
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(store->reminders()[0].title, u"odd"_s);
}

TEST_F(ReminderStoreTest, RequestsDuringARefreshGiveExactlyOneMoreAfterIt) {
    ReminderStore& store = makeStore();
    store.requestRefresh();
    ASSERT_TRUE(store.isLoading());
    store.requestRefresh();
    store.requestRefresh();
    store.requestRefresh();
    clock.runDueActions();
    EXPECT_EQ(refreshes, 2);
    EXPECT_FALSE(store.isLoading());

    // Nothing is left marked as wanted: the next request runs at once.
    store.requestRefresh();
    EXPECT_TRUE(store.isLoading());
    clock.runDueActions();
    EXPECT_EQ(refreshes, 3);
}

TEST_F(ReminderStoreTest, WithoutFullAccessARefreshChangesNothing) {
    seed({.lists = {list("L1", "Home")}, .reminders = {reminder("a")}});
    settings.setIncludedListIDs({u"gone"_s});
    for (AuthorizationStatus status : {AuthorizationStatus::notDetermined, AuthorizationStatus::restricted,
                                       AuthorizationStatus::denied, AuthorizationStatus::writeOnly}) {
        SCOPED_TRACE(int(status));
        backend.setAuthorizationStatus(status);
        ReminderStore& store = makeStore();
        const ChangeCounter counter(store);
        store.start();
        store.requestRefresh();
        detach(store.refresh());
        advance(2min);
        EXPECT_EQ(counter.changes, 0);
        EXPECT_FALSE(store.isLoading());
        EXPECT_TRUE(store.reminders().empty());
        EXPECT_EQ(settings.includedListIDs(), QSet{u"gone"_s}) << "the lists are never pruned against nothing";
    }
}

TEST_F(ReminderStoreTest, ARefreshThatFindsTheSameValuesNotifiesNobody) {
    seed({.lists = {list("L1", "Home")}, .reminders = {reminder("a"), reminder("b")}});
    ReminderStore& store = startedStore();
    int reminderChanges = 0, listChanges = 0;
    QObject::connect(&store, &ReminderStore::remindersChanged, [&] { ++reminderChanges; });
    QObject::connect(&store, &ReminderStore::listsChanged, [&] { ++listChanges; });

    store.requestRefresh();
    clock.runDueActions();
    EXPECT_EQ(reminderChanges, 0);

    // The same identifier with another revision is a change.
    retitle("b", "b, renamed");
    advance(300ms);
    EXPECT_EQ(reminderChanges, 1);
    EXPECT_EQ(listChanges, 0);
}

// A fetch of every reminder takes its reminders into the places of those
// held: whatever was held before, and whatever comes, the store holds what
// was fetched, in its order, and shows and counts it (of two with one
// identifier, as two files a sync left, the first). Every ordered choice of
// up to three of four reminders, one of them in two versions, after every
// other.
TEST_F(ReminderStoreTest, AFetchOfEveryReminderLeavesTheStoreHoldingWhatItFetched) {
    Reminder retitled = reminder("b");
    retitled.title = u"b, retitled"_s;
    const std::vector<Reminder> pool = {reminder("a"), reminder("b"), reminder("c"), retitled};
    std::vector<std::vector<Reminder>> states = {{}};
    for (std::size_t size = 1; size <= 3; ++size) {
        std::vector<std::vector<Reminder>> longer;
        for (const std::vector<Reminder>& shorter : states) {
            if (shorter.size() != size - 1) continue;
            for (const Reminder& next : pool)
                if (std::find(shorter.begin(), shorter.end(), next) == shorter.end()) {
                    longer.push_back(shorter);
                    longer.back().push_back(next);
                }
        }
        states.insert(states.end(), longer.begin(), longer.end());
    }
    ReminderStore& store = storeWith({});
    const auto hold = [&](const std::vector<Reminder>& reminders) {
        backend.changeByAnotherProcess([&](MemoryEventStore::Contents& held) { held.reminders = reminders; });
        advance(300ms);
    };
    for (const std::vector<Reminder>& before : states)
        for (const std::vector<Reminder>& after : states) {
            hold(before);
            // Read, so that the visible reminders and counts are kept.
            QStringList shownBefore = identifiers(before);
            shownBefore.removeDuplicates();
            ASSERT_EQ(store.count(CountScope::allIncomplete), int(shownBefore.size()));
            hold(after);
            SCOPED_TRACE(identifiers(before).join(u',').toStdString() + " -> " +
                         identifiers(after).join(u',').toStdString());
            ASSERT_EQ(std::vector<Reminder>(store.reminders()), after);
            QStringList shown = identifiers(after);
            shown.removeDuplicates();
            EXPECT_EQ(identifiers(store.visibleReminders()), shown);
            EXPECT_EQ(store.count(CountScope::allIncomplete), int(shown.size()));
            // A change noted one by one next finds each reminder by its
            // identifier where the fetch left it (which of two with one
            // identifier it names, a change by identifier cannot tell).
            if (shown.size() != qsizetype(after.size())) continue;
            backend.changeEachByAnotherProcess([](MemoryEventStore::Contents& held) {
                for (Reminder& r : held.reminders) r.notes = u"noted"_s;
            });
            advance(300ms);
            std::vector<Reminder> noted = after;
            for (Reminder& r : noted) r.notes = u"noted"_s;
            ASSERT_EQ(std::vector<Reminder>(store.reminders()), noted);
            EXPECT_EQ(identifiers(store.visibleReminders()), shown);
        }
}

// A sync another program made, of every size around where the store stops
// following changes one by one (1,024) and where it compares a slice a turn
// (4,096): creations (some in the middle of the order), removals, retitles
// and new due dates, completions, mixed, on reminders of two lists some of
// which repeat, named reminder by reminder or not.
class SyncTest : public ReminderStoreTest {
protected:
    static Reminder numbered(const std::string& prefix, std::size_t n) {
        Reminder r = reminder((prefix + std::to_string(n)).c_str(), n % 2 ? "L1" : "L2",
                              n % 3 ? std::optional(day(2026, 3, 1 + int(n % 7))) : std::nullopt);
        // Every tenth one of a weekly series, a series to each list.
        if (n % 10 == 0) {
            r.title = u"Water plants"_s;
            r.recurrenceRules = {RecurrenceRule{.frequency = RecurrenceRule::Frequency::weekly}};
        }
        return r;
    }
    // `size` reminders changed among `size` + 40: a quarter new, a quarter
    // removed, a quarter retitled or due another day, a quarter completed;
    // or each retitled or due another day, every one left where it stands.
    void sync(std::vector<Reminder>& all, std::size_t size, bool inPlace = false) {
        for (std::size_t i = 0; i < size; ++i) {
            const QString id = u"r"_s + QString::number(i);
            const auto found =
                std::find_if(all.begin(), all.end(), [&](const Reminder& r) { return r.identifier == id; });
            switch (inPlace ? 2 + i % 8 / 4 * 6 : i % 4) {
            case 0: all.insert(all.begin() + std::ptrdiff_t((i * 7) % all.size()), numbered("n", i)); break;
            case 1: all.erase(found); break;
            case 2:
                if (i % 8 == 2) found->title += u", synced"_s;
                else found->dueDateComponents = day(2026, 3, 20);
                break;
            case 8:  // the series' own retitled out of it, another one made to repeat
                if (found->recurrenceRules.empty())
                    found->recurrenceRules = {RecurrenceRule{.frequency = RecurrenceRule::Frequency::weekly}};
                else found->title = u"Water the garden"_s;
                break;
            case 3:
                found->completed = true;
                found->completionDate = wallNow();
                break;
            }
        }
    }
    static std::map<QString, Reminder> openById(const std::vector<Reminder>& all) {
        std::map<QString, Reminder> open;
        for (const Reminder& r : all)
            if (!r.completed) open.emplace(r.identifier, r);
        return open;
    }
    static QStringList sorted(QStringList ids) {
        ids.sort();
        return ids;
    }
    // Each reminder held is held once, and as it was or as it is now.
    void expectEachAsItWasOrIs(const std::map<QString, Reminder>& was, const std::map<QString, Reminder>& is) const {
        QSet<QString> seen;
        for (const Reminder& r : store->reminders()) {
            ASSERT_FALSE(seen.contains(r.identifier)) << r.identifier.toStdString();
            seen.insert(r.identifier);
            const auto old = was.find(r.identifier);
            const auto now = is.find(r.identifier);
            ASSERT_TRUE((old != was.end() && old->second == r) || (now != is.end() && now->second == r))
                << r.identifier.toStdString();
        }
    }
    // What a reader sees agrees with itself: the visible reminders and
    // their count are those worked out afresh from the reminders held, less
    // the pending deletions and the lists left out.
    static void expectAgreeing(const ReminderStore& store) {
        QSet<QString> pending;
        for (const Reminder& r : store.pendingDeletions()) pending.insert(r.identifier);
        const auto afresh = tavlin::parsing::RecurrenceEdit::collapseRecurringSeries(
            ReminderStore::filterReminders(store.reminders(), pending, store.settings().includedListIDs()),
            [&](const Reminder& r) { return store.dueDate(r); }, ReminderStore::recurrenceSeriesKey);
        ASSERT_EQ(identifiers(store.visibleReminders()), identifiers(afresh));
        EXPECT_EQ(store.count(CountScope::allIncomplete), int(afresh.size()));
    }
    // The store ends as a store that fetches everything afresh starts, its
    // deletions pending as well; with `sameOrder`, as it orders them too.
    void expectAsAFreshFetch(bool sameOrder) {
        ReminderStore fresh(backend, settings, power, places, WallClock{[this] { return wallNow(); }, calendar});
        auto fetched = fresh.refresh();
        clock.runDueActions();
        ASSERT_TRUE(fetched.isDone());
        if (sameOrder) EXPECT_EQ(std::vector<Reminder>(store->reminders()), std::vector<Reminder>(fresh.reminders()));
        else
            EXPECT_EQ(openById(std::vector<Reminder>(store->reminders())),
                      openById(std::vector<Reminder>(fresh.reminders())));
        if (!store->pendingDeletions().empty()) fresh.queueDeletions(store->pendingDeletions());
        if (sameOrder) EXPECT_EQ(identifiers(store->visibleReminders()), identifiers(fresh.visibleReminders()));
        else EXPECT_EQ(sorted(identifiers(store->visibleReminders())), sorted(identifiers(fresh.visibleReminders())));
        for (const CountScope scope : allCountScopes) EXPECT_EQ(store->count(scope), fresh.count(scope));
        EXPECT_EQ(sorted(identifiers(store->completedToday())), sorted(identifiers(fresh.completedToday())));
    }
    // Runs `each` at every turn of the loop while the store refreshes.
    void atEveryTurn(const std::function<void()>& each) {
        QObject::connect(store.get(), &ReminderStore::isLoadingChanged, store.get(), [this, each] {
            if (!store->isLoading()) return;
            auto tick = std::make_shared<std::function<void()>>();
            *tick = [this, each, weak = std::weak_ptr(tick)] {
                each();
                if (const auto again = weak.lock(); again && store->isLoading())
                    turns.push_back(clock.schedule(0ms, *again));
            };
            ticks.push_back(tick);
            turns.push_back(clock.schedule(0ms, *tick));
        });
    }

    std::vector<std::shared_ptr<std::function<void()>>> ticks;
    std::vector<ScheduledAction> turns;
};

// It ends as a fresh fetch, and no reader sees it halfway: at every turn
// and every change signal each reminder held is as it was or as it is now,
// the visible reminders and counts agree with them, and a sync taken in as
// a whole is seen before or after, never between, and told once.
TEST_F(SyncTest, ASyncOfAnySizeEndsAsAFreshFetchAndIsNeverSeenHalfway) {
    for (const std::size_t size : {0u, 1u, 64u, 65u, 1024u, 1025u, 4096u, 5000u})
        for (const bool named : {true, false})
            for (const bool inPlace : {false, true}) {
                SCOPED_TRACE(std::to_string(size) + (named ? " named" : " not named") + (inPlace ? ", in place" : ""));
                std::vector<Reminder> before;
                for (std::size_t n = 0; n < size + 40; ++n) before.push_back(numbered("r", n));
                storeWith(before, {list("L1", "Home"), list("L2", "Work")});
                expectAgreeing(*store);
                std::vector<Reminder> after = before;
                sync(after, size, inPlace);
                const std::map<QString, Reminder> was = openById(before);
                const std::map<QString, Reminder> is = openById(after);
                const bool whole = !named || size > 1024;
                int told = 0;
                const auto look = [&] {
                    expectEachAsItWasOrIs(was, is);
                    const std::vector<Reminder> held(store->reminders());
                    if (whole) {
                        ASSERT_TRUE(openById(held) == was || openById(held) == is);
                    }
                    expectAgreeing(*store);
                };
                QObject::connect(store.get(), &ReminderStore::remindersChanged, store.get(), [&] {
                    ++told;
                    look();
                });
                atEveryTurn(look);
                const std::uint64_t madeWhole = store->timesVisibleMadeWhole();
                const auto change = [&](MemoryEventStore::Contents& held) { held.reminders = after; };
                if (named) backend.changeEachByAnotherProcess(change);
                else backend.changeByAnotherProcess(change);
                advance(300ms);
                ASSERT_FALSE(store->isLoading());
                if (whole) {
                    EXPECT_EQ(told, size == 0 ? 0 : 1);
                }
                expectAsAFreshFetch(whole);
                // Followed, whatever came or went, up to 4,096 changes.
                EXPECT_EQ(store->timesVisibleMadeWhole() - madeWhole, size > 4096 ? 1u : 0u);
                store.reset();
                ticks.clear();
                turns.clear();
            }
}

// A sync that brings and takes reminders, while a deletion waits for its
// undo and a list is left out of view: the visible reminders and counts
// follow it where the reminders it keeps stay in their order, and are made
// anew where one moved or past 4,096 changes; either way they end as a
// fresh fetch shows them, in its order.
TEST_F(SyncTest, ASyncThatBringsAndTakesRemindersIsFollowedWhileTheOthersKeepTheirOrder) {
    const auto find = [](std::vector<Reminder>& all, const char* id) {
        return std::find_if(all.begin(), all.end(),
                            [&](const Reminder& r) { return r.identifier == QString::fromUtf8(id); });
    };
    // The Water plants series of L2 (r0, r10 … r50), r50 shown: due 2 March.
    const auto ofTheSeries = [](const char* id, std::optional<DateComponents> due) {
        Reminder r = reminder(id, "L2", std::move(due));
        r.title = u"Water plants"_s;
        r.recurrenceRules = {RecurrenceRule{.frequency = RecurrenceRule::Frequency::weekly}};
        return r;
    };
    // `count` new ones, one after each of the first reminders by turns.
    const auto manyNew = [](std::vector<Reminder>& all, std::size_t count) {
        for (std::size_t n = 0; n < count; ++n)
            all.insert(all.begin() + std::ptrdiff_t(n % 50 * (n / 50 + 2)), numbered("m", n));
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<Reminder>&)> sync;
        bool followed;
    };
    const Case cases[] = {
        {"new ones first, in the middle and last",
         [&](auto& all) {
             all.insert(all.begin(), numbered("n", 1));
             all.insert(find(all, "r30"), numbered("n", 2));
             all.push_back(numbered("n", 3));
         },
         true},
        {"the first, one in the middle and the last gone",
         [&](auto& all) {
             all.erase(find(all, "r0"));
             all.erase(find(all, "r31"));
             all.pop_back();
         },
         true},
        {"some come, some go, some change, some complete",
         [&](auto& all) {
             all.erase(find(all, "r5"));
             all.insert(find(all, "r9"), numbered("n", 7));
             find(all, "r12")->title = u"Retitled"_s;
             find(all, "r13")->completed = true;
             all.insert(find(all, "r14"), numbered("n", 8));
             find(all, "r20")->dueDateComponents = day(2026, 3, 1);
         },
         true},
        {"the series' shown one gone", [&](auto& all) { all.erase(find(all, "r50")); }, true},
        {"a new one of the series, due first",
         [&](auto& all) { all.insert(find(all, "r21"), ofTheSeries("s1", day(2026, 3, 1))); }, true},
        {"a new one of the series, due with the shown one and before it",
         [&](auto& all) { all.insert(find(all, "r49"), ofTheSeries("s1", day(2026, 3, 2))); }, true},
        {"the series' shown one gone and a new one of it, undated",
         [&](auto& all) {
             all.erase(find(all, "r50"));
             all.insert(all.begin() + 3, ofTheSeries("s1", std::nullopt));
         },
         true},
        {"a new one of a list left out, and one of a list shown",
         [&](auto& all) {
             all.insert(find(all, "r17"), reminder("h9", "L3", day(2026, 3, 3)));
             all.insert(find(all, "r18"), reminder("n9", "L1", day(2026, 3, 3)));
         },
         true},
        {"one moved to the other list, and so after the others",
         [&](auto& all) {
             Reminder moved = *find(all, "r7");
             moved.listIdentifier = u"L2"_s;
             all.erase(find(all, "r7"));
             all.push_back(moved);
         },
         false},
        {"the pending one removed elsewhere", [&](auto& all) { all.erase(find(all, "r3")); }, true},
        // The pending one, back from the fetch, is the 4,096th.
        {"as many as are followed: 4,095 new", [&](auto& all) { manyNew(all, 4095); }, true},
        {"one more: 4,095 new and one gone",
         [&](auto& all) {
             manyNew(all, 4095);
             all.erase(find(all, "r40"));
         },
         false},
    };
    std::vector<Reminder> before;
    for (std::size_t n = 0; n < 60; ++n) {
        before.push_back(numbered("r", n));
        if (n % 20 == 5) before.push_back(reminder(("h" + std::to_string(n)).c_str(), "L3", day(2026, 3, 2)));
    }
    settings.setIncludedListIDs({u"L1"_s, u"L2"_s});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeWith(before, {list("L1", "Home"), list("L2", "Work"), list("L3", "Hidden")});
        // Pending, so that the fetch brings it back and it stays out of view.
        store->queueDeletion(*find(before, "r3"));
        expectAgreeing(*store);
        const std::uint64_t madeWhole = store->timesVisibleMadeWhole();
        std::vector<Reminder> after = before;
        c.sync(after);
        backend.changeByAnotherProcess([&](MemoryEventStore::Contents& held) { held.reminders = after; });
        advance(300ms);
        ASSERT_FALSE(store->isLoading());
        expectAgreeing(*store);
        expectAsAFreshFetch(true);
        EXPECT_EQ(store->timesVisibleMadeWhole() - madeWhole, c.followed ? 0u : 1u);
        store.reset();
    }
}

// Changes made while a sync is compared, by another program or by a
// write of ours, leave the comparison behind (a reminder removed from the
// middle moves those after it in the event store): it starts again, and
// under changes at every turn it ends all the same, as a fresh fetch,
// every state told between agreeing with itself.
TEST_F(SyncTest, ChangesWhileASyncIsComparedAreTakenInAsWell) {
    for (const std::size_t size : {1025u, 4097u})
        for (const int changesMeanwhile : {1, 10})
            for (const bool ours : {false, true}) {
                SCOPED_TRACE(std::to_string(size) + ", " + std::to_string(changesMeanwhile) +
                             (ours ? " of ours" : " elsewhere"));
                std::vector<Reminder> before;
                for (std::size_t n = 0; n < size + 40; ++n) before.push_back(numbered("r", n));
                storeWith(before, {list("L1", "Home"), list("L2", "Work")});
                int made = 0;
                atEveryTurn([&] {
                    if (made == changesMeanwhile) return;
                    ++made;
                    // One the sync leaves alone, with others after it.
                    const QString id = u"r"_s + QString::number(size + std::size_t(made));
                    if (ours) {
                        const auto& held = store->reminders();
                        const auto found = std::find_if(held.begin(), held.end(),
                                                        [&](const Reminder& r) { return r.identifier == id; });
                        ASSERT_NE(found, held.end());
                        ASSERT_TRUE(store->deleteReminder(*found));
                        return;
                    }
                    backend.changeByAnotherProcess([&](MemoryEventStore::Contents& held) {
                        std::erase_if(held.reminders, [&](const Reminder& r) { return r.identifier == id; });
                    });
                });
                std::vector<Reminder> after = before;
                sync(after, size);
                const std::map<QString, Reminder> was = openById(before);
                const std::map<QString, Reminder> is = openById(after);
                QObject::connect(store.get(), &ReminderStore::remindersChanged, store.get(), [&] {
                    expectEachAsItWasOrIs(was, is);
                    expectAgreeing(*store);
                });
                backend.changeByAnotherProcess([&](MemoryEventStore::Contents& held) { held.reminders = after; });
                advance(2s);
                ASSERT_FALSE(store->isLoading());
                EXPECT_EQ(made, changesMeanwhile);
                expectAsAFreshFetch(false);
                store.reset();
                ticks.clear();
                turns.clear();
            }
}

TEST_F(ReminderStoreTest, TheMinuteTickRefreshesOnlyWhileTheDisplayIsAwake) {
    startedStore();
    advance(60s);
    EXPECT_EQ(refreshes, 2);

    power.sleepDisplay();
    advance(5min);
    EXPECT_EQ(refreshes, 2);

    power.wakeDisplay();
    clock.runDueActions();
    EXPECT_EQ(refreshes, 3);
    advance(60s);
    EXPECT_EQ(refreshes, 4) << "the ticks go on after the wake";
}

TEST_F(ReminderStoreTest, StoreChangesAndWakesStillRefreshWhileTheDisplaySleeps) {
    ReminderStore& store = startedStore();
    power.sleepDisplay();
    retitle("nothing", "to see");
    advance(300ms);
    EXPECT_EQ(refreshes, 2);
    power.wakeSystem();
    clock.runDueActions();
    EXPECT_EQ(refreshes, 3);
    EXPECT_FALSE(store.isLoading());
}

TEST_F(ReminderStoreTest, TheRolloverFiresOneSecondAfterEachLocalMidnight) {
    struct Case {
        const char* name;
        const char* zone;
        double start;       // seconds since 1970
        double firstFire;   // the next midnight + 1 s
        double secondFire;  // the one after
    };
    const Case cases[] = {
        {"the night clocks go forward in Amsterdam (a day of 23 h)", "Europe/Amsterdam", 1774731600, 1774738801,
         1774821601},
        {"the night clocks go back in Amsterdam (a day of 25 h)", "Europe/Amsterdam", 1792836000, 1792879201,
         1792969201},
        {"Santiago, where the clocks skip midnight itself", "America/Santiago", 1788609600, 1788667201, 1788750001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calendar = Calendar::gregorian(zone(c.zone));
        setWallNow(Date::fromSecondsSince1970(c.start));
        refreshes = 0;
        ReminderStore& store = startedStore();
        power.sleepDisplay();  // so that no minute tick refreshes meanwhile

        const auto until = [&](double seconds) {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::duration<double>(seconds - wallNow().secondsSince1970()));
        };
        advance(until(c.firstFire) - 1ms);
        EXPECT_EQ(refreshes, 1);
        advance(1ms);
        EXPECT_EQ(store.now(), Date::fromSecondsSince1970(c.firstFire));
        EXPECT_EQ(refreshes, 2);
        advance(until(c.secondFire) - 1ms);
        EXPECT_EQ(refreshes, 2);
        advance(1ms);
        EXPECT_EQ(store.now(), Date::fromSecondsSince1970(c.secondFire));
        EXPECT_EQ(refreshes, 3);
    }
}

// At midnight the store learns which reminders were completed on the new
// day, and takes in what another program changed, however it was told:
// each change noted (followed one by one) or only that anything changed
// (every reminder fetched). Changes made in the last second before the
// midnight and in the second after it, before the rollover.
TEST_F(ReminderStoreTest, ANewDayHoldsTheOpenRemindersAndOnlyThoseCompletedSinceItsMidnight) {
    const Date lastSecond = Date::fromSecondsSince1970(1772665199.5);   // 4 March, 23:59:59.5 in Amsterdam
    const Date firstSecond = Date::fromSecondsSince1970(1772665200.5);  // 5 March, 00:00:00.5
    struct Case {
        const char* name;
        Date when;
        std::function<void(MemoryEventStore::Contents&, Date)> change;
        QStringList open;
        QStringList completedToday;
    };
    const auto complete = [](MemoryEventStore::Contents& held, const char* identifier, Date at) {
        for (Reminder& r : held.reminders)
            if (r.identifier == QString::fromUtf8(identifier)) {
                r.completed = true;
                r.completionDate = at;
            }
    };
    const Case cases[] = {
        {"nothing changed", lastSecond, [](MemoryEventStore::Contents&, Date) {}, {u"a"_s, u"b"_s}, {}},
        {"one retitled",
         lastSecond,
         [](MemoryEventStore::Contents& held, Date) { held.reminders[0].title = u"a, retitled"_s; },
         {u"a"_s, u"b"_s},
         {}},
        {"one added",
         lastSecond,
         [](MemoryEventStore::Contents& held, Date) { held.reminders.push_back(reminder("c")); },
         {u"a"_s, u"b"_s, u"c"_s},
         {}},
        {"one completed on the old day",
         lastSecond,
         [&](MemoryEventStore::Contents& held, Date at) { complete(held, "b", at); },
         {u"a"_s},
         {}},
        {"one completed on the new day",
         firstSecond,
         [&](MemoryEventStore::Contents& held, Date at) { complete(held, "b", at); },
         {u"a"_s},
         {u"b"_s}},
    };
    for (const bool eachNoted : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (eachNoted ? ", each change noted" : ", only that anything changed"));
            Reminder doneInTheEvening = reminder("done in the evening");
            doneInTheEvening.completed = true;
            doneInTheEvening.completionDate = Date::fromSecondsSince1970(1772650800);  // 4 March, 20:00
            seed({.lists = defaultLists, .reminders = {reminder("a"), reminder("b"), doneInTheEvening}});
            setWallNow(Date::fromSecondsSince1970(1772665080));  // 4 March, 23:58
            ReminderStore& store = startedStore();
            power.sleepDisplay();  // so that no minute tick refreshes meanwhile
            ASSERT_EQ(identifiers(store.completedToday()), QStringList{u"done in the evening"_s});
            ASSERT_EQ(store.count(CountScope::allIncomplete), 2);

            advance(std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::duration<double>(c.when.timeIntervalSince(wallNow()))));
            const auto change = [&](MemoryEventStore::Contents& held) { c.change(held, c.when); };
            if (eachNoted) backend.changeEachByAnotherProcess(change);
            else backend.changeByAnotherProcess(change);
            advance(2s);  // past the rollover, one second after the midnight

            std::vector<Reminder> open = backend.fetchIncompleteReminders();
            std::sort(open.begin(), open.end(),
                      [](const Reminder& x, const Reminder& y) { return x.identifier < y.identifier; });
            std::vector<Reminder> held(store.reminders());
            std::sort(held.begin(), held.end(),
                      [](const Reminder& x, const Reminder& y) { return x.identifier < y.identifier; });
            EXPECT_EQ(identifiers(open), c.open);
            EXPECT_EQ(held, open);
            EXPECT_EQ(store.count(CountScope::allIncomplete), int(c.open.size()));
            EXPECT_EQ(identifiers(store.completedToday()), c.completedToday);
            store.flushPendingDeletions();
            this->store.reset();
            clock.runDueActions();
        }
}

TEST_F(ReminderStoreTest, AWakeAfterAMidnightSpentAsleepRefreshesAndSetsTheRolloverAnew) {
    ReminderStore& store = startedStore();
    power.sleepDisplay();
    // Asleep from Wednesday 10:00 to Thursday 09:00; the monotonic clock
    // stood still.
    secondsAsleep = 23 * 3600;
    power.wakeSystem();
    clock.runDueActions();
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(store.now(), wallNow());

    // The next rollover is Friday 00:00:01, 15 hours and a second away; the
    // old timer, 14 hours and a second away on the monotonic clock, is gone.
    advance(15h);
    EXPECT_EQ(refreshes, 2);
    advance(1s);
    EXPECT_EQ(refreshes, 3);
}

// The system's zone moves to Tokyo on Wednesday at 10:00 in Amsterdam, 18:00
// there: the store looks again at once, and the day ends at Tokyo's midnight,
// not Amsterdam's.
TEST_F(ReminderStoreTest, AChangeOfTheSystemsZoneRefreshesAndEndsTheDayAtTheNewMidnight) {
    ReminderStore& store = startedStore();
    power.sleepDisplay();
    clock.runDueActions();
    const int before = refreshes;
    store.setTimeZone(zone("Asia/Tokyo"));
    clock.runDueActions();
    EXPECT_EQ(refreshes, before + 1);
    advance(6h);
    EXPECT_EQ(refreshes, before + 1);
    advance(1s);
    EXPECT_EQ(refreshes, before + 2);
}

// Due at 11:00 with no zone of its own: still to come at 10:00 in
// Amsterdam, seven hours past at 18:00 in Tokyo.
TEST_F(ReminderStoreTest, AChangeOfTheSystemsZoneMovesDueTimesWithoutAZone) {
    ReminderStore& store = storeWith({reminder("a", "L1", at(2026, 3, 4, 11))});
    EXPECT_EQ(store.count(CountScope::overdue), 0);
    store.setTimeZone(zone("Asia/Tokyo"));
    clock.runDueActions();
    EXPECT_EQ(store.count(CountScope::overdue), 1);
    ASSERT_EQ(store.visibleReminders().size(), 1u);
    EXPECT_EQ(store.visibleReminders().front().dueDate,
              Calendar::gregorian(zone("Asia/Tokyo")).date(at(2026, 3, 4, 11)));
}

TEST_F(ReminderStoreTest, GrantingAccessFetchesAtOnce) {
    seed({.lists = {list("L1", "Home")}, .reminders = {reminder("a")}});
    backend.setAuthorizationStatus(AuthorizationStatus::notDetermined);
    ReminderStore& store = makeStore();
    store.start();
    clock.runDueActions();
    EXPECT_EQ(refreshes, 0);

    detach(store.requestAccess());
    clock.runDueActions();
    EXPECT_EQ(store.authorization(), AuthorizationStatus::fullAccess);
    EXPECT_EQ(store.reminders(), std::vector{reminder("a")});
    EXPECT_EQ(store.lastError(), std::nullopt);
}

TEST_F(ReminderStoreTest, ARefusedAccessRequestLeavesItsErrorAndTheStatusReadAgain) {
    backend.setAuthorizationStatus(AuthorizationStatus::notDetermined);
    const StoreError refusal{.code = StoreError::accessDenied, .description = u"The folder cannot be written."_s};
    backend.setAccessRequestOutcome(AuthorizationStatus::denied, refusal);
    ReminderStore& store = makeStore();
    detach(store.requestAccess());
    clock.runDueActions();
    EXPECT_EQ(store.lastError(), ReminderStore::Error(refusal));
    EXPECT_EQ(store.authorization(), AuthorizationStatus::denied);
    EXPECT_EQ(refreshes, 0);
}

// A refresh and the timers outlive no store: nothing runs on a store that
// is gone (the sanitizer builds would catch it).
TEST_F(ReminderStoreTest, AStoreDestroyedDuringARefreshIsNotTouchedAfterwards) {
    makeStore().start();
    ASSERT_TRUE(store->isLoading());
    store.reset();
    clock.runDueActions();
    retitle("nothing", "to see");
    advance(2 * 24h);
    EXPECT_EQ(refreshes, 1);
}

TEST(ReminderStoreErrors, DescribeErrorNamesTheDescriptionDomainAndCode) {
    const StoreError error{.code = StoreError::listNotFound, .description = u"The list is 100%1 gone."_s};
    EXPECT_EQ(ReminderStore::describeError(error),
              u"Reminders said: The list is 100%1 gone. (com.quorvandell.tavlin.reminders 3)"_s);
}
