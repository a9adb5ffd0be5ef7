// The panel's list, offscreen, over a store in memory at a fixed moment:
// the panel's open with 1,000 and 10,000 reminders made as
// store/make_vdir.py makes the program's, in the opaque window the program opens without a compositor
// (its mask made), through the list's first painted frame (the open alone
// and its phases as counters, in ms); and scrolling one page of 10,000
// reminders, repainted.

#include "panel/PanelController.h"
#include "panel/widgets/KeyPanel.h"
#include "panel/widgets/PanelWidget.h"
#include "panel/widgets/ReminderList.h"
#include "platform/core/TimeZone.h"
#include "store/MemoryStoreWorld.h"

#include "BenchApplication.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QScrollBar>

#include <array>
#include <map>
#include <memory>
#include <random>

using namespace Qt::StringLiterals;
using namespace tavlin;

namespace {

// Wednesday 4 March 2026, 10:00 in Amsterdam.
const platform::Date moment = platform::Date::fromSecondsSince1970(1772614800);

// The lists of store/make_vdir.py, whose vdir the program's --open-timing
// reads: the benchmark's reminders are made as that script makes them, so
// that the two open the same kind of list.
const std::array<const char*, 12> listTitles{"Home",   "Groceries", "Errands",  "Health",   "Family", "Garden",
                                             "Travel", "Reading",   "Projects", "Meetings", "Admin",  "Follow-ups"};

// Open reminders as make_vdir.py writes them: titles of one to five common
// words, uneven lists, due dates over sixty days either side of today (half
// all day, the rest at a time in a zone, in UTC or floating), 15 % undated,
// notes, priorities, a place here and there and a tenth repeating, each
// created at a moment of its own within the last 400 days. The same every run.
std::vector<platform::Reminder> reminders(int count) {
    static const QStringList words =
        u"call mom buy milk dentist pay rent book flights water plants send invoice pick up kids review "
        "report renew passport clean garage fix bike email Sarah plan budget order parts update notes "
        "check tyres return library books prepare slides"_s.split(u' ');
    static const std::array<const char*, 3> zones{"Europe/Amsterdam", "Europe/London", "America/New_York"};
    std::mt19937 random(29);
    const auto below = [&](int n) { return int(random() % std::uint32_t(n)); };
    const auto chance = [&](double p) { return double(random()) / double(std::mt19937::max()) < p; };
    const platform::Calendar calendar =
        platform::Calendar::gregorian(platform::TimeZone::fromIdentifier(u"Europe/Amsterdam"_s).value());
    std::vector<platform::Reminder> all;
    for (int i = 0; i < count; ++i) {
        QStringList title;
        for (int w = 0, n = 1 + below(5); w < n; ++w) title << words[below(int(words.size()))];
        title[0][0] = title[0][0].toUpper();
        // The first lists hold most, as the script's weights give them.
        int list = 0;
        for (int weight = below(78), left = 12; weight >= left; weight -= left--) ++list;
        platform::Reminder reminder{
            .identifier = u"bench-%1"_s.arg(i, 5, 10, QChar(u'0')),
            .title = title.join(u' '),
            .listIdentifier = QString::fromUtf8(listTitles[std::size_t(list)]).toLower(),
            .priority = std::array{0, 0, 0, 1, 5, 9}[std::size_t(below(6))],
            .creationDate = moment.addingTimeInterval(-86400.0 * (1 + below(400)) - below(86400)),
        };
        if (chance(0.2))
            reminder.notes = u"Notes for "_s + reminder.title.toLower() + u", written a while ago\nsecond line"_s;
        if (!chance(0.15)) {
            const platform::Date day =
                calendar.dateByAdding(platform::CalendarComponent::Day, below(121) - 60, moment).value_or(moment);
            platform::DateComponents due =
                calendar.dateComponents(platform::CalendarComponent::Year | platform::CalendarComponent::Month |
                                            platform::CalendarComponent::Day,
                                        day);
            const double kind = double(random()) / double(std::mt19937::max());
            if (kind >= 0.5) {
                due.hour = 7 + below(15);
                due.minute = 15 * below(4);
                if (kind < 0.8)
                    due.timeZone = platform::TimeZone::fromIdentifier(QString::fromUtf8(zones[std::size_t(below(3))]));
                else if (kind < 0.9) due.timeZone = platform::TimeZone::fromIdentifier(u"UTC"_s);
            }
            reminder.dueDateComponents = due;
        }
        if (chance(0.1)) reminder.recurrenceRules = {{.frequency = platform::RecurrenceRule::Frequency(below(4))}};
        if (chance(0.05))
            reminder.alarms = {platform::Alarm::on(
                {.title = u"Home"_s, .geoLocation = platform::GeoLocation{52.37, 4.89}, .radius = 150},
                platform::AlarmProximity::enter)};
        all.push_back(std::move(reminder));
    }
    return all;
}

// One process's store of `count` reminders and its panel's controller.
class World {
public:
    explicit World(int count) {
        platform::MemoryEventStore::Contents contents;
        for (const char* title : listTitles)
            contents.lists.push_back(
                {.identifier = QString::fromUtf8(title).toLower(), .title = QString::fromUtf8(title)});
        contents.reminders = reminders(count);
        world_ = std::make_unique<MemoryStoreWorld>(std::move(contents), wallClock_);
        world_->startAndRead();
        // One view factory for every window, as the program's: its views
        // share what it keeps between openings.
        const panel::widgets::RootViewFactory rootView = panel::widgets::PanelWidget::factory();
        controller_ = std::make_unique<panel::PanelController>(
            world_->store, world_->settings, world_->location,
            // Opaque, as on a desktop without a compositor: the window is
            // cut to its rounded shape by a mask, as the program's is.
            panel::PanelController::Environment{
                .makeWindow =
                    [rootView] { return panel::PanelWindowHandle(new panel::widgets::KeyPanel(rootView, false)); },
                .reduceMotion = [] { return true; },
                .wallClock = wallClock_});
    }

    panel::PanelController& controller() { return *controller_; }
    panel::widgets::KeyPanel& window() { return *dynamic_cast<panel::widgets::KeyPanel*>(controller_->panel()); }
    panel::widgets::ReminderList& list() {
        return *static_cast<panel::widgets::PanelWidget*>(window().rootView())->reminderList();
    }
    // The posted layouts and renders, and the window painted (offscreen
    // nothing is on screen: it is painted into an image).
    void frame() {
        QApplication::sendPostedEvents();
        paint(window());
    }
    // The rows below the first screens are laid out in the turns after the
    // first frame: until the last one is.
    void waitForLastRow() {
        const QAbstractItemModel& rows = *list().model();
        while (!list().visualRect(rows.index(rows.rowCount() - 1, 0)).isValid()) QApplication::processEvents();
    }
    void paint(QWidget& widget) {
        if (image_.size() != widget.size()) image_ = QImage(widget.size(), QImage::Format_ARGB32_Premultiplied);
        widget.render(&image_);
    }
    void close() {
        controller_->close();
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }

private:
    store::WallClock wallClock_{
        [] { return moment; },
        platform::Calendar::gregorian(platform::TimeZone::fromIdentifier(u"Europe/Amsterdam"_s).value())};
    std::unique_ptr<MemoryStoreWorld> world_;
    std::unique_ptr<panel::PanelController> controller_;
    QImage image_;
};

void OpenPanelWith(benchmark::State& state) {
    ensureApplication();
    World world(int(state.range(0)));
    std::map<QString, double> phases;
    double opens = 0;
    for (auto _ : state) {
        QElapsedTimer elapsed;
        elapsed.start();
        world.controller().open();
        // What the program's --open-timing reports: the open alone.
        opens += double(elapsed.nsecsElapsed()) / 1e6;
        world.frame();
        state.SetIterationTime(double(elapsed.nsecsElapsed()) / 1e9);
        // The phases are marks from the start of the open.
        double before = 0;
        for (const auto& [phase, at] : world.controller().lastOpenTimings()) {
            phases[phase] += at - before;
            before = at;
        }
        world.close();
    }
    for (const auto& [phase, total] : phases)
        state.counters[phase.toStdString()] = benchmark::Counter(total / double(state.iterations()));
    state.counters["open"] = benchmark::Counter(opens / double(state.iterations()));
}
BENCHMARK(OpenPanelWith)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// After an opening, the rows below the first screens are measured and laid
// out in the turns of the main loop that follow: processor time that a long
// list spent again at every opening. Each iteration opens the panel, waits
// for its last row and closes it; the first opening of the process
// measures every row, as before.
void LayOutEveryRowOfAnOpening(benchmark::State& state) {
    ensureApplication();
    World world(int(state.range(0)));
    const auto layOut = [&] {
        world.controller().open();
        world.frame();
        world.waitForLastRow();
    };
    layOut();  // the first opening of the process
    world.close();
    for (auto _ : state) {
        QElapsedTimer elapsed;
        elapsed.start();
        layOut();
        state.SetIterationTime(double(elapsed.nsecsElapsed()) / 1e9);
        world.close();
    }
}
BENCHMARK(LayOutEveryRowOfAnOpening)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void ScrollOnePage(benchmark::State& state) {
    ensureApplication();
    World world(int(state.range(0)));
    world.controller().open();
    world.frame();
    world.waitForLastRow();
    QScrollBar& bar = *world.list().verticalScrollBar();
    for (auto _ : state) {
        QElapsedTimer elapsed;
        elapsed.start();
        bar.setValue(bar.value() + bar.pageStep() > bar.maximum() ? 0 : bar.value() + bar.pageStep());
        QApplication::sendPostedEvents();
        world.paint(*world.list().viewport());
        state.SetIterationTime(double(elapsed.nsecsElapsed()) / 1e9);
    }
    world.close();
}
BENCHMARK(ScrollOnePage)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
