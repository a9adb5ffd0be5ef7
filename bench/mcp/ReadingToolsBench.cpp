#include "mcp/JSONRPCCodec.h"
#include "mcp/MCPService.h"
#include "mcp/ReminderTools.h"
#include "platform/alarms/AlarmScheduler.h"
#include "platform/core/PowerEvents.h"
#include "platform/core/UserDefaults.h"
#include "platform/desktop/NotificationCenter.h"
#include "platform/eventstore/VdirEventStore.h"
#include "platform/places/Geocoder.h"
#include "platform/places/MapSearch.h"
#include "platform/places/VCardContacts.h"
#include "store/PlaceResolver.h"
#include "store/ReminderStore.h"
#include "store/Settings.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>

using namespace tavlin;
using namespace Qt::StringLiterals;

namespace {

// A machine that never sleeps.
class AwakePower final : public platform::PowerEvents {};

// The 10,000 reminders of bench/store/make_vdir.py in two accounts (another
// count in TAVLIN_BENCH_REMINDERS), read by the vdir store, and the store,
// alarms, tools and service the program builds over them. Made once per run.
struct TenThousand {
    TenThousand() {
        // As the program wires them: the alarms are looked at after every change.
        QObject::connect(&store, &store::ReminderStore::remindersChanged, &alarms, &platform::AlarmScheduler::check);
        alarms.start();
        auto refreshed = store.refresh();
        while (!refreshed.isDone()) QCoreApplication::processEvents();
    }

    // The folder of the script's two accounts.
    static QString writeReminders(const QTemporaryDir& folder) {
        const QString root = folder.filePath(u"reminders"_s);
        QProcess script;
        script.start(u"python3"_s, {QStringLiteral(TAVLIN_MAKE_VDIR), root,
                                    qEnvironmentVariable("TAVLIN_BENCH_REMINDERS", u"10000"_s)});
        if (!script.waitForFinished(120000) || script.exitCode() != 0)
            throw std::runtime_error("bench/store/make_vdir.py failed");
        return root;
    }

    // One tools/call through the service, as a client's request reaches it.
    QByteArray call(const char* tool, const nlohmann::json& arguments = nlohmann::json::object()) {
        const nlohmann::json request = {{"jsonrpc", "2.0"},
                                        {"id", 1},
                                        {"method", "tools/call"},
                                        {"params", {{"name", tool}, {"arguments", arguments}}}};
        auto answer = service.handle(mcp::JSONRPCCodec::serialize(request));
        while (!answer.isDone()) QCoreApplication::processEvents();  // a refresh of stale data takes turns
        return *answer.result();
    }

    QTemporaryDir folder;
    QString root = writeReminders(folder);
    platform::VdirEventStore eventStore{{.roots = {root + u"/Personal"_s, root + u"/Work"_s}}};
    platform::UserDefaults defaults{folder.filePath(u"settings.json"_s)};
    store::Settings settings{defaults};
    AwakePower power;
    platform::VCardContacts contacts{folder.filePath(u"contacts"_s)};
    platform::UnavailableMapSearch mapSearch;
    platform::UnavailableGeocoder geocoder;
    store::PlaceResolver places{contacts, mapSearch, geocoder};
    // Days added to the store's clock: a refresh on another day fetches every reminder.
    int daysAhead = 0;
    store::ReminderStore store{eventStore, settings, power, places, store::WallClock{[this] {
                                   return platform::Date::now().addingTimeInterval(86400.0 * daysAhead);
                               }}};
    platform::NotificationCenter notifications{QDBusConnection(u"none"_s)};
    platform::AlarmScheduler alarms{eventStore, notifications, power};
    // Seconds the tools' clock runs ahead of the store's: more than five
    // make a tool call find the store's data stale and refresh it.
    double toolsLead = 0;
    mcp::ReminderTools tools{store, settings, store::WallClock{[this] {
                                 return platform::Date::now().addingTimeInterval(86400.0 * daysAhead + toolsLead);
                             }}};
    mcp::MCPService service{u"1"_s, QString(), tools.makeTools()};
};

TenThousand& tenThousand() {
    static int argc = 1;
    static char name[] = "bench_mcp";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static TenThousand fixture;
    return fixture;
}

double median(std::vector<double>& samples) {
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

// A tool called again and again; the counter is the median call in µs.
void ReadingTool(benchmark::State& state, const char* tool, nlohmann::json arguments) {
    TenThousand& fixture = tenThousand();
    std::vector<double> microseconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(fixture.call(tool, arguments));
        microseconds.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["median_us"] = median(microseconds);
}
// Targets at 10,000 reminders: get_summary ≤ 2 ms, list_reminders ≤ 10 ms.
BENCHMARK_CAPTURE(ReadingTool, GetSummary, "get_summary", nlohmann::json::object())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadingTool, ListReminders, "list_reminders", nlohmann::json{{"limit", 50}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadingTool, ListRemindersToday, "list_reminders", nlohmann::json{{"scope", "today"}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadingTool, GetLists, "get_lists", nlohmann::json::object())->Unit(benchmark::kMicrosecond);
// A search of every title and note (`milk` is in some 4 % of the titles),
// and the most reminders one call lists. Targets at 100,000: ≤ 10 ms each.
BENCHMARK_CAPTURE(ReadingTool, ListRemindersSearch, "list_reminders", nlohmann::json{{"search", "Milk"}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadingTool, ListRemindersSearchNone, "list_reminders", nlohmann::json{{"search", "no such words"}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadingTool, ListRemindersLimit200, "list_reminders", nlohmann::json{{"limit", 200}})
    ->Unit(benchmark::kMicrosecond);

// The tray's two counts after the store changed: one reminder taken out of
// view and put back, which makes the visible reminders and counts anew.
void CountsAfterAChange(benchmark::State& state) {
    TenThousand& fixture = tenThousand();
    const platform::Reminder one = fixture.store.reminders().front();
    for (auto _ : state) {
        fixture.store.queueDeletion(one);
        benchmark::DoNotOptimize(fixture.store.count(store::CountScope::overdue));
        benchmark::DoNotOptimize(fixture.store.count(store::CountScope::today));
        fixture.store.cancelDeletion();
        benchmark::DoNotOptimize(fixture.store.count(store::CountScope::overdue));
        benchmark::DoNotOptimize(fixture.store.count(store::CountScope::today));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(CountsAfterAChange)->Unit(benchmark::kMillisecond);

// What another program (a sync) does to one reminder's file.
enum class OutsideChange { retitled, removedAndBack, seriesRetitled };

// The file of the first open reminder that repeats or not, as asked.
QString fileOfOne(TenThousand& fixture, bool repeating) {
    for (const platform::Reminder& reminder : fixture.store.reminders())
        if (reminder.recurrenceRules.empty() != repeating && reminder.dueDateComponents)
            return fixture.eventStore.locationOf(reminder.identifier).value_or(QString());
    return {};
}

// Written as a sync writes: a temporary file renamed over the reminder's.
void writeOver(const QString& path, const QByteArray& content) {
    QFile temporary(path + u".tmp"_s);
    if (!temporary.open(QIODevice::WriteOnly) || temporary.write(content) != content.size())
        throw std::runtime_error("cannot write the reminder's file");
    temporary.close();
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        throw std::runtime_error("cannot rename over the reminder's file");
}

// A file changed by another program, then the refresh that takes it in and
// the tray's two counts, as the program's tray reads them after it. The
// file's write is outside the timing. Processor time is the figure.
void CountsAfterAnOutsideChange(benchmark::State& state, OutsideChange change) {
    TenThousand& fixture = tenThousand();
    const QString path = fileOfOne(fixture, change == OutsideChange::seriesRetitled);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("no reminder's file to change");
    const QByteArray original = file.readAll();
    file.close();
    QByteArray retitled = original;
    retitled.replace("SUMMARY:", "SUMMARY:changed elsewhere ");
    const auto takeIn = [&] {
        auto refreshed = fixture.store.refresh();
        while (!refreshed.isDone()) QCoreApplication::processEvents();
        benchmark::DoNotOptimize(fixture.store.count(store::CountScope::overdue));
        benchmark::DoNotOptimize(fixture.store.count(store::CountScope::today));
    };
    const auto changed = [&](const std::function<void()>& write) {
        state.PauseTiming();
        write();
        state.ResumeTiming();
        takeIn();
    };
    for (auto _ : state) {
        if (change == OutsideChange::removedAndBack) {
            changed([&] { QFile::remove(path); });
            changed([&] { writeOver(path, original); });
        } else {
            changed([&] { writeOver(path, retitled); });
            changed([&] { writeOver(path, original); });
        }
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK_CAPTURE(CountsAfterAnOutsideChange, Retitled, OutsideChange::retitled)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CountsAfterAnOutsideChange, RemovedAndBack, OutsideChange::removedAndBack)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CountsAfterAnOutsideChange, SeriesRetitled, OutsideChange::seriesRetitled)
    ->Unit(benchmark::kMillisecond);

// The process's resident memory and the heap in use, in MB.
double residentMB() {
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(::sysconf(_SC_PAGESIZE)) / 1e6 : 0;
}
double heapMB() { return double(::mallinfo2().uordblks) / 1e6; }

// The files of the first `count` open reminders and what they hold, for a
// sync to write over.
using Files = std::vector<std::pair<QString, QByteArray>>;
Files filesOfFirst(TenThousand& fixture, std::size_t count) {
    Files files;
    if (count == 0) return files;
    for (const platform::Reminder& reminder : fixture.store.reminders()) {
        const QString path = fixture.eventStore.locationOf(reminder.identifier).value_or(QString());
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        files.emplace_back(path, file.readAll());
        if (files.size() == count) break;
    }
    return files;
}

// What fetching every reminder again leaves in memory: the day turned (no
// reminder changed), or a sync that retitled `synced` files (100: taken in
// one by one; 2,000: more than the event store names one by one). Each
// refetch is followed by what readers then ask (the counts, a
// list_reminders) and the loop's next turns. Counters: growth of the
// resident memory and of the heap in use over all the refetches, and those
// at the end, in MB.
void RefetchEverything(benchmark::State& state, std::size_t synced) {
    TenThousand& fixture = tenThousand();
    const bool sync = synced > 0;
    const Files files = filesOfFirst(fixture, synced);
    const auto settle = [&] {
        auto refreshed = fixture.store.refresh();
        while (!refreshed.isDone()) QCoreApplication::processEvents();
        benchmark::DoNotOptimize(fixture.store.count(store::CountScope::overdue));
        benchmark::DoNotOptimize(fixture.store.count(store::CountScope::today));
        benchmark::DoNotOptimize(fixture.call("list_reminders", {{"limit", 50}}));
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    };
    settle();
    const double residentBefore = residentMB();
    const double heapBefore = heapMB();
    int round = 0;
    for (auto _ : state) {
        ++round;
        if (sync) {
            state.PauseTiming();
            for (const auto& [path, original] : files) {
                QByteArray changed = original;
                changed.replace("SUMMARY:", "SUMMARY:synced " + QByteArray::number(round) + " ");
                writeOver(path, changed);
            }
            state.ResumeTiming();
        } else {
            ++fixture.daysAhead;
        }
        settle();
    }
    state.counters["resident_growth_mb"] = residentMB() - residentBefore;
    state.counters["heap_growth_mb"] = heapMB() - heapBefore;
    state.counters["resident_mb"] = residentMB();
    state.counters["heap_mb"] = heapMB();
    // The other benchmarks read the store as it was.
    if (sync)
        for (const auto& [path, original] : files) writeOver(path, original);
    fixture.daysAhead = 0;
    settle();
}
BENCHMARK_CAPTURE(RefetchEverything, NextDay, 0)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(RefetchEverything, ManyFilesSynced, 100)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(RefetchEverything, ThousandsSynced, 2000)->Unit(benchmark::kMillisecond)->Iterations(6);

// What a sync does to the files it touches: rewrites each, or removes
// half of them and writes a new reminder beside each of the other half.
enum class Sync { retitled, cameAndWent };

// The new reminder written beside a reminder's file, as a sync brings one
// made elsewhere: its name sorts right after the other's.
std::pair<QString, QByteArray> besides(const std::pair<QString, QByteArray>& file) {
    QByteArray made = file.second;
    made.replace("UID:", "UID:synced-");
    return {file.first.chopped(4) + u"-synced.ics"_s, made};
}

// A list_reminders that finds the store's data stale, as an assistant's
// call after a pause does, the next day, or right after a sync of
// `synced` files (100: read on the event store's threads and taken in one
// by one; 2,000: more than the event store names one by one), retitled or,
// with `cameAndWent`, 1,000 reminders removed and 1,000 new ones in the
// middle of the order (by turns, those removed come back and the new ones
// go). A ping goes
// through the loop all along: each runs once the loop is free and posts
// the next. Counters: the median call and the longest wait of a ping
// during it (the longest the main thread was held), median and worst over
// the calls, in ms.
void StaleCall(benchmark::State& state, std::size_t synced, Sync kind) {
    TenThousand& fixture = tenThousand();
    const bool sync = synced > 0;
    const Files files = filesOfFirst(fixture, synced);
    const std::size_t half = files.size() / 2;
    // Removes the first half and writes the new ones beside the second, or
    // the other way round.
    const auto comeAndGo = [&](bool away) {
        for (std::size_t i = 0; i < half; ++i) {
            const auto made = besides(files[half + i]);
            if (away) {
                QFile::remove(files[i].first);
                writeOver(made.first, made.second);
            } else {
                writeOver(files[i].first, files[i].second);
                QFile::remove(made.first);
            }
        }
    };
    // The visible reminders made, as the tray's counts make them at the start.
    fixture.call("list_reminders", {{"limit", 50}});
    std::vector<double> calls;
    std::vector<double> holds;
    int round = 0;
    for (auto _ : state) {
        ++round;
        state.PauseTiming();
        if (sync && kind == Sync::cameAndWent) {
            comeAndGo(round % 2 == 1);
            fixture.toolsLead = 6;
        } else if (sync) {
            for (const auto& [path, original] : files) {
                QByteArray changed = original;
                changed.replace("SUMMARY:", "SUMMARY:stale " + QByteArray::number(round) + " ");
                writeOver(path, changed);
            }
            fixture.toolsLead = 6;
        } else {
            ++fixture.daysAhead;
        }
        // What earlier work left for the loop is done first.
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
        state.ResumeTiming();
        double longest = 0;
        bool answered = false;
        std::function<void()> ping = [&] {
            const auto posted = std::chrono::steady_clock::now();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [&, posted] {
                    longest = std::max(
                        longest,
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - posted).count());
                    if (!answered) ping();
                },
                Qt::QueuedConnection);
        };
        ping();
        const auto start = std::chrono::steady_clock::now();
        const nlohmann::json request = {{"jsonrpc", "2.0"},
                                        {"id", 1},
                                        {"method", "tools/call"},
                                        {"params", {{"name", "list_reminders"}, {"arguments", {{"limit", 50}}}}}};
        auto answer = fixture.service.handle(mcp::JSONRPCCodec::serialize(request));
        while (!answer.isDone()) QCoreApplication::processEvents();
        calls.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        answered = true;
        QCoreApplication::processEvents();
        holds.push_back(longest);
        fixture.toolsLead = 0;
    }
    state.counters["call_ms"] = median(calls);
    state.counters["held_ms"] = median(holds);
    state.counters["held_worst_ms"] = *std::max_element(holds.begin(), holds.end());
    if (sync && kind == Sync::cameAndWent && round % 2 == 1) comeAndGo(false);
    else if (sync && kind == Sync::retitled)
        for (const auto& [path, original] : files) writeOver(path, original);
    fixture.daysAhead = 0;
    auto refreshed = fixture.store.refresh();
    while (!refreshed.isDone()) QCoreApplication::processEvents();
}
// What the memory given back after a pause in the calls costs the loop: a
// few calls (a list, a search, a list of 200, the summary), then the trim
// the tools make once the calls pause. The counter is the trim, ms.
void ReturnFreedMemory(benchmark::State& state) {
    TenThousand& fixture = tenThousand();
    std::vector<double> trims;
    for (auto _ : state) {
        state.PauseTiming();
        fixture.call("list_reminders", {{"limit", 50}});
        fixture.call("list_reminders", {{"search", "invoice"}});
        fixture.call("list_reminders", {{"limit", 200}});
        fixture.call("get_summary");
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        ::malloc_trim(0);
        trims.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["trim_ms"] = median(trims);
    state.counters["trim_worst_ms"] = *std::max_element(trims.begin(), trims.end());
}
BENCHMARK(ReturnFreedMemory)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_CAPTURE(StaleCall, NextDay, 0, Sync::retitled)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(StaleCall, ManyFilesSynced, 100, Sync::retitled)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(StaleCall, ThousandsSynced, 2000, Sync::retitled)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(StaleCall, ThousandsCameAndWent, 2000, Sync::cameAndWent)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

void CountsWhenNothingChanged(benchmark::State& state) {
    TenThousand& fixture = tenThousand();
    for (auto _ : state)
        for (const store::CountScope scope : store::allCountScopes)
            benchmark::DoNotOptimize(fixture.store.count(scope));
}
BENCHMARK(CountsWhenNothingChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

// create_reminder, then update_reminder of what it made, through the service,
// each followed by the tray's two counts as the program's tray reads them
// after a change. The counters are the median calls in ms. Last: it adds to
// the reminders the other benchmarks read.
void CreateAndUpdate(benchmark::State& state) {
    TenThousand& fixture = tenThousand();
    std::vector<double> creates;
    std::vector<double> updates;
    int made = 0;
    const auto timed = [&](std::vector<double>& samples, const char* tool, const nlohmann::json& arguments) {
        const auto start = std::chrono::steady_clock::now();
        QByteArray reply = fixture.call(tool, arguments);
        benchmark::DoNotOptimize(fixture.store.count(store::CountScope::overdue));
        benchmark::DoNotOptimize(fixture.store.count(store::CountScope::today));
        samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        return nlohmann::json::parse(reply.toStdString());
    };
    for (auto _ : state) {
        const std::string title = "bench item " + std::to_string(++made);
        const nlohmann::json created = timed(creates, "create_reminder", {{"text", title + " tomorrow 9:00"}});
        const std::string id = created["result"]["structuredContent"]["reminder"]["id"];
        timed(updates, "update_reminder", {{"id", id}, {"title", title + " edited"}});
    }
    state.counters["create_ms"] = median(creates);
    state.counters["update_ms"] = median(updates);
}
BENCHMARK(CreateAndUpdate)->Unit(benchmark::kMillisecond);

// The first create_reminder of a process, alone in a process of its own
// (--benchmark_filter=FirstCreate/Cold, then /Prepared): as it was, when the
// call made the parser, and once the launch made it beside the store's read.
void FirstCreate(benchmark::State& state, bool prepared) {
    if (prepared) mcp::ReminderTools::prepareFirstCreate().get();
    TenThousand& fixture = tenThousand();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.call("create_reminder", {{"text", "bench first call tomorrow 9:00"}}));
}
BENCHMARK_CAPTURE(FirstCreate, Cold, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(FirstCreate, Prepared, true)->Unit(benchmark::kMillisecond)->Iterations(1);
