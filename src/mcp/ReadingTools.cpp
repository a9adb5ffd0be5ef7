#include "mcp/ReminderTools.h"

#include "mcp/MCPArguments.h"
#include "parsing/SmartQuickAddParser.h"
#include "platform/core/DueDate.h"
#include "platform/core/Text.h"
#include "store/DoneToday.h"
#include "store/DueState.h"
#include "store/ObservationTracking.h"

#include <QElapsedTimer>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <tuple>

using namespace Qt::StringLiterals;
using nlohmann::json;
using tavlin::platform::Task;

// list_reminders, get_lists and get_summary.
namespace tavlin::mcp {

using platform::Reminder;
using platform::ReminderList;
using store::CountScope;

namespace {

constexpr std::int64_t defaultLimit = 50;
constexpr std::int64_t largestLimit = 200;

// High (1) first, then down to low (9); none last.
int priorityRank(int priority) { return priority == 0 ? 10 : priority; }

CountScope scopeNamed(const QString& name) {
    const auto& table = ReminderTools::scopeTable();
    const auto row = std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.first == name; });
    if (row != table.end()) return row->second;
    QStringList names;
    for (const auto& entry : table) names << entry.first;
    throw MCPToolError(u"scope must be one of "_s + names.join(u", "_s));
}

// How long folding may hold the loop before the panel, the tray and other
// clients get a turn.
constexpr auto foldingSlice = std::chrono::milliseconds(4);

}  // namespace

Task<> ReminderTools::foldForSearch() {
    // Until the store next changes, every text it shows is folded already.
    if (!*foldsStale_) co_return;
    sweepDue_ = true;
    for (;;) {
        // Walked afresh after each turn given away: the store may have
        // changed meanwhile. What was folded before is found again at once.
        QElapsedTimer slice;
        slice.start();
        bool sliceOver = false;
        const auto fold = [&](const Reminder& reminder) {
            // Both, whatever the first says.
            const bool titleFolded = foldedTexts_.prepare(reminder.title);
            const bool folded = foldedTexts_.prepare(reminder.notes) || titleFolded;
            if (folded && std::chrono::nanoseconds(slice.nsecsElapsed()) >= foldingSlice) sliceOver = true;
            return !sliceOver;
        };
        for (const store::ReminderStore::VisibleReminder& visible : store_.visibleReminders())
            if (!fold(*visible.reminder)) break;
        if (!sliceOver)
            for (const Reminder& reminder : store_.completedToday())
                if (!fold(reminder)) break;
        if (!sliceOver) break;
        // Cancelled, the call still answers: what is left is folded as it is searched.
        const bool served = co_await platform::sleep(platform::Clock::Duration::zero());
        if (!served) co_return;
    }
    store::ObservationTracking::track(
        [this] {
            store_.visibleReminders();
            store_.completedToday();
        },
        [stale = foldsStale_] { *stale = true; });
    *foldsStale_ = false;
}

ReminderTools::InScope ReminderTools::remindersInScope(CountScope scope, const SnapshotClock& clock,
                                                       const std::function<bool(const Reminder&)>& isWanted,
                                                       std::size_t limit, bool readsTexts) const {
    if (scope == CountScope::completedToday) {
        std::vector<const Reminder*> done;
        for (const Reminder& reminder : store_.completedToday())
            if (isWanted(reminder)) done.push_back(&reminder);
        done = store::DoneToday::filterIncludedLists(done, settings_.includedListIDs(),
                                                     [](const Reminder& r) { return r.completionDate; });
        const std::size_t total = done.size();
        done.resize(std::min(limit, total));
        return {std::move(done), total};
    }
    // The store keeps each visible reminder's due instant in its calendar;
    // the tools' own calendar is that one but in tests.
    const bool sameCalendar = store_.calendar() == clock.calendar();
    const store::DueReckoning reckoning(clock.now(), clock.calendar());
    // Scope all holds every visible reminder, whatever its due state.
    const bool byState = scope != CountScope::allIncomplete;
    constexpr double distantFuture = std::numeric_limits<double>::infinity();
    struct Keyed {
        std::tuple<double, int, double> key;  // due, priority rank, created
        const Reminder* reminder;
        std::size_t position;  // among the visible reminders: equals keep it
    };
    // Earliest due first (none last), then by priority, then the oldest; the
    // title breaks the last ties, and the store's order what is left.
    const auto before = [](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) return a.key < b.key;
        const int byTitle = platform::localizedStandardCompare(a.reminder->title, b.reminder->title);
        return byTitle != 0 ? byTitle < 0 : a.position < b.position;
    };
    // Only the first `limit` are kept, in a heap topped by the last of them:
    // each other reminder costs one comparison with it and is only counted,
    // and what is held is the limit's size, not the store's (a vector of
    // every reminder in scope stayed in the process's memory after the call).
    std::vector<Keyed> first;
    std::size_t total = 0;
    const std::vector<store::ReminderStore::VisibleReminder>& shown = store_.visibleReminders();
    for (std::size_t at = 0; at < shown.size(); ++at) {
        // The reminders and their texts lie apart in the heap: asked for a
        // few steps ahead, they are in the cache when read, where each read
        // would otherwise wait for the memory (most of a search of a
        // hundred thousand).
        if (at + 32 < shown.size()) __builtin_prefetch(shown[at + 32].reminder);
        if (readsTexts && at + 16 < shown.size()) {
            const Reminder& ahead = *shown[at + 16].reminder;
            __builtin_prefetch(ahead.title.constData());
            if (!ahead.notes.isEmpty()) {
                __builtin_prefetch(ahead.notes.constData());
                __builtin_prefetch(ahead.notes.constData() + 32);
            }
        }
        const store::ReminderStore::VisibleReminder& visible = shown[at];
        const Reminder& r = *visible.reminder;
        const std::optional<platform::Date> due =
            sameCalendar ? visible.dueDate : platform::DueDate::date(r.dueDateComponents, clock.calendar());
        if (byState && !store::includes(scope, reckoning.state(visible.hasTime, due), reckoning)) continue;
        if (!isWanted(r)) continue;
        const Keyed keyed{{due ? due->secondsSince1970() : distantFuture, priorityRank(r.priority),
                           r.creationDate ? r.creationDate->secondsSince1970() : distantFuture},
                          &r,
                          total++};
        if (first.size() < limit) {
            first.push_back(keyed);
            std::push_heap(first.begin(), first.end(), before);
        } else if (limit > 0 && before(keyed, first.front())) {
            std::pop_heap(first.begin(), first.end(), before);
            first.back() = keyed;
            std::push_heap(first.begin(), first.end(), before);
        }
    }
    std::sort_heap(first.begin(), first.end(), before);
    InScope inScope{{}, total};
    inScope.first.reserve(first.size());
    for (const Keyed& keyed : first) inScope.first.push_back(keyed.reminder);
    return inScope;
}

Task<MCPToolResult> ReminderTools::listReminders(json arguments) {
    requireAccess();
    co_await refreshIfStale();
    const MCPArguments given(arguments);
    const QString scopeName = given.string("scope").value_or(u"all"_s);
    const CountScope scope = scopeNamed(scopeName);
    const std::int64_t limit = std::clamp<std::int64_t>(given.number("limit").value_or(defaultLimit), 1, largestLimit);
    std::optional<QString> listIdentifier;
    if (const std::optional<QString> listName = given.string("list")) listIdentifier = list(*listName).identifier;
    QString search;
    if (const std::optional<QString> text = given.string("search"))
        search = platform::trimmedWhitespaceAndNewlines(*text);
    std::optional<platform::StandardSearchTarget> target;
    if (!search.isEmpty()) {
        target.emplace(search);
        co_await foldForSearch();
    }
    // From here to the answer nothing waits: it is made of one state of the store.
    const SnapshotClock clock = snapshotClock();
    const InScope selected = remindersInScope(
        scope, clock,
        [&](const Reminder& r) {
            return (!listIdentifier || r.listIdentifier == *listIdentifier) &&
                   (!target || foldedTexts_.contains(r.title, *target) || foldedTexts_.contains(r.notes, *target));
        },
        static_cast<std::size_t>(limit), target.has_value());
    // Texts no reminder holds any more, after a change of the store.
    if (target && sweepDue_) {
        foldedTexts_.sweep();
        sweepDue_ = false;
    }

    const auto total = static_cast<std::int64_t>(selected.total);
    const auto shown = static_cast<std::int64_t>(selected.first.size());
    QString text = u"%1 reminder%2 (%3)"_s.arg(total).arg(total == 1 ? u""_s : u"s"_s, scopeName);
    if (shown < total) text += u", showing the first %1"_s.arg(shown);
    QStringList lines;
    json snapshots = json::array();
    for (std::int64_t i = 0; i < shown; ++i) {
        const ReminderSnapshot snapshot = this->snapshot(*selected.first[static_cast<std::size_t>(i)]);
        lines << u"- "_s + snapshot.line(clock);
        snapshots.push_back(snapshot.json(clock));
    }
    text += shown == 0 ? u"."_s : u":\n"_s + lines.join(u'\n');
    co_return MCPToolResult{text, false, json{{"reminders", std::move(snapshots)}, {"count", shown}, {"total", total}}};
}

Task<MCPToolResult> ReminderTools::getLists(json) {
    requireAccess();
    co_await refreshIfStale();
    QHash<QString, int> openCounts;
    for (const Reminder& reminder : store_.reminders()) ++openCounts[reminder.listIdentifier];
    const std::optional<ReminderList> defaultList = store_.quickAddList();
    const QSet<QString> included = settings_.includedListIDs();

    QStringList lines;
    json objects = json::array();
    for (const ReminderList& list : store_.lists()) {
        const bool isDefault = defaultList && defaultList->identifier == list.identifier;
        const bool isShown = included.isEmpty() || included.contains(list.identifier);
        const int open = openCounts.value(list.identifier);
        objects.push_back({
            {"id", list.identifier.toStdString()},
            {"name", list.title.toStdString()},
            {"account", list.source ? list.source->title.toStdString() : std::string()},
            {"isDefault", isDefault},
            {"isShownInTavlin", isShown},
            {"openCount", open},
        });
        lines << u"- %1 (%2 open%3%4%5)"_s.arg(list.title)
                     .arg(open)
                     .arg(isDefault ? u", default"_s : QString(), isShown ? QString() : u", hidden in Tavlin"_s,
                          list.allowsContentModifications ? QString() : u", read-only"_s);
    }
    const QString text = lines.isEmpty() ? u"No lists."_s : lines.join(u'\n');
    co_return MCPToolResult{text, false, json{{"lists", std::move(objects)}}};
}

Task<MCPToolResult> ReminderTools::getSummary(json) {
    requireAccess();
    co_await refreshIfStale();
    const SnapshotClock clock = snapshotClock();
    json counts = json::object();
    QStringList parts;
    for (const auto& [name, scope] : scopeTable()) {
        const int count = store_.count(scope);
        counts[name.toStdString()] = count;
        parts << store::label(scope, count).value_or(QString());
    }
    json menuBar = json::array();
    for (const CountScope scope : {settings_.primaryScope(), settings_.secondaryScope()})
        if (scope != CountScope::none) menuBar.push_back(store::rawValue(scope).toStdString());
    co_return MCPToolResult{parts.join(u", "_s) + u'.', false,
                            json{
                                {"counts", std::move(counts)},
                                {"menuBar", std::move(menuBar)},
                                {"now", clock.dateTime(clock.now()).toStdString()},
                                {"timeZone", clock.calendar().timeZone().identifier().toStdString()},
                                {"onDeviceModelAvailable", parsing::SmartQuickAddParser::isModelAvailable()},
                            }};
}

}  // namespace tavlin::mcp
