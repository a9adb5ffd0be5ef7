#include "devmodes/DeveloperSwitches.h"

#include "app/AppDelegate.h"
#include "devmodes/BatchAdd.h"
#include "devmodes/CaptureTimingTests.h"
#include "devmodes/ContactsTest.h"
#include "devmodes/FrontTest.h"
#include "devmodes/MoveListTest.h"
#include "devmodes/NearbyTest.h"
#include "devmodes/Output.h"
#include "devmodes/PanelDriver.h"
#include "devmodes/PanelFocusTests.h"
#include "devmodes/PanelOpenTiming.h"
#include "devmodes/ParseComparisons.h"
#include "devmodes/ParseJSONReport.h"
#include "devmodes/PreferencesTest.h"
#include "devmodes/RescheduleTest.h"
#include "devmodes/SharedRoutines.h"
#include "devmodes/StoreSelfTest.h"
#include "panel/PanelController.h"
#include "platform/core/Calendar.h"
#include "platform/core/DueDate.h"
#include "platform/core/Task.h"
#include "platform/places/Contacts.h"
#include "preferences/PreferencesWindowController.h"
#include "store/LocationProvider.h"
#include "store/ReminderStore.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>

namespace tavlin::devmodes {

using namespace Qt::StringLiterals;
using parsing::ParsedQuickAdd;

namespace {

// The switches Tavlin knows, with how many arguments each reads after
// itself ("--mcp" never gets here; "--parse-lists" is read by the JSON
// report). An argument that a switch reads is not a switch of its own.
// A switch added to runSelfTests belongs here too.
struct KnownSwitch {
    QStringView name;
    qsizetype reads;
    QStringView arguments;  // what it reads, as the usage names it
};
constexpr qsizetype restOfTheLine = -1;
constexpr qsizetype wordsThatFollow = -2;  // up to the next argument that begins with "--"
constexpr KnownSwitch knownSwitches[] = {
    {u"--mcp", 0, u""},
    {u"--self-test", 0, u""},
    {u"--parse", 1, u"TEXT"},
    {u"--reschedule-test", 0, u""},
    {u"--move-list-test", 0, u""},
    {u"--edit-focus-test", 0, u""},
    {u"--parse-edit", restOfTheLine, u"TEXT PREVIOUS-DATE|- [LIST...]"},
    {u"--ghost-test", 1, u"[MODE]"},
    {u"--nearby-test", 1, u"[MODE]"},
    {u"--add-batch", 1, u"TEXT"},
    {u"--capture", 2, u"TEXT [SECONDS]"},
    {u"--focus-test", 2, u"[MODE [SECONDS]]"},
    {u"--parse-batch", 1, u"FILE"},
    {u"--parse-json", 1, u"FILE"},
    {u"--parse-lists", 1, u"LISTS"},
    {u"--contacts-test", 1, u"NAME [request]"},
    {u"--contacts-log", 1, u"FILE"},
    {u"--preferences-test", wordsThatFollow, u"[WORDS...]"},
    {u"--front-test", 0, u""},
    {u"--service-watch", 1, u"[COUNT]"},
    {u"--open-timing", 0, u""},
    {u"--open-loop", 0, u""},
    {u"--open-panel", 0, u""},
};

// A switch's problems are named on standard error, so that nobody waits on
// a Tavlin that quietly ignored its switch; the run goes on all the same.
void reportProblem(const QString& problem) { printErrorLine(u"tavlin: "_s + problem); }

// Walks the arguments after the program path, skipping what each known
// switch reads, and hands `visit` each argument that stands as a switch
// (known or not) with its place.
void forEachSwitch(const QStringList& arguments, const std::function<void(qsizetype, const KnownSwitch*)>& visit) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const auto known = std::find_if(std::begin(knownSwitches), std::end(knownSwitches),
                                        [&](const KnownSwitch& known) { return known.name == arguments[i]; });
        const bool isKnown = known != std::end(knownSwitches);
        visit(i, isKnown ? known : nullptr);
        if (!isKnown) continue;
        if (known->reads == restOfTheLine) return;
        if (known->reads != wordsThatFollow) i += known->reads;
        else
            while (i + 1 < arguments.size() && !arguments[i + 1].startsWith(u"--"_s)) ++i;
    }
}

// Whether the argument at `at` stands as a switch rather than as what
// another switch reads.
bool standsAsSwitch(const QStringList& arguments, qsizetype at) {
    bool stands = false;
    forEachSwitch(arguments, [&](qsizetype place, const KnownSwitch*) { stands = stands || place == at; });
    return stands;
}

// The arguments after the first one equal to `name`; nothing when absent.
// With fewer than `needed` of them, names what it needs and gives nothing;
// the need goes unnamed where `name` is only what another switch reads.
std::optional<QStringList> argumentsAfter(const QStringList& arguments, const QString& name, qsizetype needed = 0,
                                          const QString& whatIsNeeded = {}) {
    const qsizetype at = arguments.indexOf(name);
    if (at < 0) return std::nullopt;
    QStringList after = arguments.mid(at + 1);
    if (after.size() >= needed) return after;
    if (standsAsSwitch(arguments, at)) reportProblem(name + u": needs "_s + whatIsNeeded + u" after it"_s);
    return std::nullopt;
}

// The files switchProblem read, by path: a pipe gives its text only once.
std::map<QString, QString>& filesRead() {
    static std::map<QString, QString> files;
    return files;
}

// A whole file as UTF-8 text, up to maximumInputBytes; nothing, and
// `failure` set, when it cannot be read or decoded.
std::optional<QString> readBounded(const QString& path, QString& failure) {
    if (const auto read = filesRead().find(path); read != filesRead().end()) return read->second;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failure = file.errorString();
        return std::nullopt;
    }
    // Chunk by chunk: a pipe or a device gives what it has, and may never end.
    QByteArray bytes;
    while (bytes.size() <= maximumInputBytes) {
        const QByteArray chunk = file.read(std::min<qint64>(1 << 20, maximumInputBytes + 1 - bytes.size()));
        if (chunk.isEmpty()) break;
        bytes += chunk;
    }
    if (file.error() != QFileDevice::NoError) {
        failure = file.errorString();
        return std::nullopt;
    }
    if (bytes.size() > maximumInputBytes) {
        failure = u"more than %1 MiB"_s.arg(maximumInputBytes >> 20);
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        failure = u"not UTF-8 text"_s;
        return std::nullopt;
    }
    filesRead()[path] = text;
    return text;
}

// A whole file as UTF-8 text; nothing, and the reason named, when it cannot
// be read or decoded.
std::optional<QString> readTextFile(const QString& switchName, const QString& path) {
    QString failure;
    if (std::optional<QString> text = readBounded(path, failure)) return text;
    reportProblem(u"%1: cannot read %2: %3"_s.arg(switchName, path, failure));
    return std::nullopt;
}

// The optional value at `index` of what follows a switch; nothing where none
// is given, or where the next switch stands (which then runs too).
std::optional<QString> optionalValue(const QStringList& after, qsizetype index) {
    if (index >= after.size() || after[index].startsWith(u"--"_s)) return std::nullopt;
    return after[index];
}

// Why the switch `name`, followed by `after`, cannot run; nothing when it can.
std::optional<QString> valueProblem(QStringView name, const QStringList& after) {
    const QString switchName = name.toString();
    const auto needs = [&](qsizetype count, const QString& what, bool blankCounts = false) -> std::optional<QString> {
        for (qsizetype i = 0; i < count; ++i)
            if (i >= after.size() || (!blankCounts && after[i].trimmed().isEmpty()))
                return switchName + u": needs "_s + what + u" after it"_s;
        return std::nullopt;
    };
    const auto oneOf = [&](const QString& what, qsizetype index, const QStringList& words) -> std::optional<QString> {
        const std::optional<QString> given = optionalValue(after, index);
        if (!given || words.contains(*given)) return std::nullopt;
        return u"%1: %2 must be %3, not “%4”"_s.arg(switchName, what, words.join(u" or "_s), *given);
    };
    const auto seconds = [&](qsizetype index) -> std::optional<QString> {
        const std::optional<QString> given = optionalValue(after, index);
        if (!given || secondsValue(*given)) return std::nullopt;
        return u"%1: SECONDS must be a number of seconds, 0 or more, not “%2”"_s.arg(switchName, *given);
    };
    const auto readable = [&]() -> std::optional<QString> {
        QString failure;
        if (readBounded(after[0], failure)) return std::nullopt;
        return u"%1: cannot read %2: %3"_s.arg(switchName, after[0], failure);
    };

    if (name == u"--parse" || name == u"--add-batch") return needs(1, u"a text"_s);
    if (name == u"--parse-edit") return needs(2, u"a text and a previous date text (\"-\" for none)"_s, true);
    if (name == u"--parse-lists") return needs(1, u"list names"_s, true);
    if (name == u"--contacts-test") return needs(1, u"a name"_s);
    if (name == u"--capture") {
        if (auto problem = needs(1, u"a text"_s)) return problem;
        return seconds(1);
    }
    if (name == u"--parse-batch" || name == u"--parse-json") {
        if (auto problem = needs(1, u"a file"_s)) return problem;
        return readable();
    }
    if (name == u"--contacts-log") {
        if (auto problem = needs(1, u"a file"_s)) return problem;
        // Opened to append, so that a log already there is kept until the
        // run writes its own.
        QFile log(after[0]);
        if (log.open(QIODevice::WriteOnly | QIODevice::Append)) return std::nullopt;
        return u"%1: cannot write %2: %3"_s.arg(switchName, after[0], log.errorString());
    }
    if (name == u"--service-watch") {
        const std::optional<QString> count = optionalValue(after, 0);
        if (!count || wholeNumber(*count).value_or(-1) >= 0) return std::nullopt;
        return u"%1: COUNT must be a whole number, 0 or more, not “%2”"_s.arg(switchName, *count);
    }
    if (name == u"--focus-test") {
        if (auto problem = oneOf(u"MODE"_s, 0, {u"plain"_s, u"capture"_s})) return problem;
        return seconds(1);
    }
    if (name == u"--nearby-test") return oneOf(u"MODE"_s, 0, {u"request"_s, u"simulate"_s});
    if (name == u"--ghost-test") return oneOf(u"MODE"_s, 0, {u"open"_s, u"race"_s, u"url"_s});
    return std::nullopt;
}

// A scenario that is done ends the run (most say so themselves): a developer
// run left going would stand beside the user's Tavlin, a second tray item
// and all.
platform::Task<> endingTheRun(platform::Task<> scenario) {
    co_await scenario;
    terminateApplication();
}

// A scenario whose status says it failed ends the run with that status.
platform::Task<> endingWithStatus(platform::Task<int> scenario) {
    const int status = co_await scenario;
    if (status != 0) terminateApplication(status);
}

// Scenarios start at the next turn of the main loop, after launch returns.
void startScenario(std::function<platform::Task<>()> scenario) {
    platform::postToMainLoop([scenario = std::move(scenario)] { platform::detach(endingTheRun(scenario())); });
}

platform::Task<> afterModelAvailability(std::function<platform::Task<>()> scenario) {
    co_await waitForModelAvailability();
    co_await scenario();
}

// A scenario that reads lines with the language model starts once the model
// knows whether it is there (see waitForModelAvailability).
void startModelScenario(std::function<platform::Task<>()> scenario) {
    startScenario([scenario = std::move(scenario)] { return afterModelAvailability(scenario); });
}

void parseEdit(const QStringList& after) {
    const QString text = after[0];
    const std::optional<QString> previousDateText = after[1] == u"-"_s ? std::nullopt : std::optional(after[1]);
    const ParsedQuickAdd parsed = committedReading(text, after.mid(2), true, previousDateText);
    const std::optional<platform::Date> due =
        platform::DueDate::date(parsed.dueDateComponents, platform::Calendar::current());
    printLine(u"edit-parse: title=\""_s + parsed.title + u"\" due="_s + (due ? dateDescription(*due) : u"nil"_s) +
              u" hasTime="_s + boolText(parsed.hasTime) + u" matched="_s + parsed.matchedDateText.value_or(u"nil"_s) +
              u" list="_s + parsed.listName.value_or(u"nil"_s));
    flushStandardOutput();
    terminateApplication();
}

}  // namespace

std::optional<double> secondsValue(const QString& word) {
    bool isNumber = false;
    const double seconds = word.toDouble(&isNumber);
    // Infinity, NaN and negative waits would hang or trap the wait.
    if (!isNumber || !std::isfinite(seconds) || seconds < 0) return std::nullopt;
    return seconds;
}

std::optional<int> wholeNumber(const QString& word) {
    bool isNumber = false;
    const int number = word.toInt(&isNumber, 10);
    return isNumber ? std::optional(number) : std::nullopt;
}

PanelSwitches readPanelSwitches(const QStringList& arguments) {
    PanelSwitches found;
    found.editFocusTest = arguments.contains(u"--edit-focus-test"_s);
    if (const auto after = argumentsAfter(arguments, u"--ghost-test"_s)) found.ghostTest = after->value(0, u"open"_s);
    if (const auto after = argumentsAfter(arguments, u"--capture"_s, 1, u"a text"_s))
        found.capture =
            PanelSwitches::Capture{.text = after->first(), .seconds = secondsValue(after->value(1)).value_or(1.0)};
    if (const auto after = argumentsAfter(arguments, u"--focus-test"_s))
        found.focusTest = PanelSwitches::FocusTest{.mode = after->value(0, u"plain"_s),
                                                   .seconds = secondsValue(after->value(1)).value_or(3.0)};
    found.preferencesTest = arguments.contains(u"--preferences-test"_s);
    found.frontTest = arguments.contains(u"--front-test"_s);
    if (const auto after = argumentsAfter(arguments, u"--service-watch"_s))
        found.serviceWatch = wholeNumber(after->value(0)).value_or(60);
    found.openTiming = arguments.contains(u"--open-timing"_s);
    found.openLoop = arguments.contains(u"--open-loop"_s);
    found.openPanel = arguments.contains(u"--open-panel"_s);
    return found;
}

std::optional<QString> unknownArgument(const QStringList& arguments) {
    // --contacts-test asks for access when "request" stands anywhere.
    const bool requestIsRead = arguments.contains(u"--contacts-test"_s);
    std::optional<QString> unknown;
    forEachSwitch(arguments, [&](qsizetype at, const KnownSwitch* known) {
        if (!known && !unknown && !(requestIsRead && arguments[at] == u"request"_s)) unknown = arguments[at];
    });
    return unknown;
}

std::optional<QString> switchProblem(const QStringList& arguments) {
    std::optional<QString> problem;
    forEachSwitch(arguments, [&](qsizetype at, const KnownSwitch* known) {
        if (!problem && known) problem = valueProblem(known->name, arguments.mid(at + 1));
    });
    return problem;
}

QStringList developerSwitchUsage() {
    QStringList lines;
    for (const KnownSwitch& known : knownSwitches)
        if (known.name != u"--mcp")
            lines.append(known.arguments.isEmpty() ? known.name.toString()
                                                   : known.name.toString() + u' ' + known.arguments.toString());
    return lines;
}

void runSelfTests(const QStringList& arguments, app::AppDelegate& delegate) {
    store::ReminderStore& store = delegate.store();
    const PanelSwitches panelSwitches = readPanelSwitches(arguments);
    const PanelDriver panel = panelDriver(delegate.panelController());

    if (arguments.contains(u"--self-test"_s)) startModelScenario([&store] { return selfTest(store); });
    if (const auto after = argumentsAfter(arguments, u"--parse"_s, 1, u"a text"_s))
        startModelScenario([text = after->first()] { return parseCompareTest(text); });
    if (arguments.contains(u"--reschedule-test"_s)) startScenario([&store] { return rescheduleTest(store); });
    if (arguments.contains(u"--move-list-test"_s)) startScenario([&store] { return moveListTest(store); });
    if (panelSwitches.editFocusTest) startScenario([panel] { return editFocusTest(panel); });

    if (const auto after =
            argumentsAfter(arguments, u"--parse-edit"_s, 2, u"a text and a previous date text (\"-\" for none)"_s)) {
        parseEdit(*after);
        return;  // the run ends here; later switches are not looked at
    }

    if (const std::optional<QString>& mode = panelSwitches.ghostTest)
        startScenario([mode = *mode, panel] { return ghostTest(mode, panel, [] { openRemindersApp(); }); });
    // The mode is whatever follows, even another switch (which then also runs).
    if (const auto after = argumentsAfter(arguments, u"--nearby-test"_s)) {
        NearbyTestServices services{
            .store = store,
            .settings = delegate.settings(),
            .locationProvider = delegate.locationProvider(),
            .openPanel = [open = panel.open] { open(std::nullopt, std::nullopt); },
            .panel = panel.diagnostics,
        };
        startScenario([mode = after->value(0), services] { return nearbyTest(mode, services); });
    }
    if (const auto after = argumentsAfter(arguments, u"--add-batch"_s, 1, u"a text"_s))
        startScenario([&store, text = after->first()] { return endingWithStatus(addBatch(store, text)); });
    if (const std::optional<PanelSwitches::Capture>& capture = panelSwitches.capture)
        startScenario([capture = *capture, panel] { return captureTest(capture.text, capture.seconds, panel); });
    if (const std::optional<PanelSwitches::FocusTest>& focus = panelSwitches.focusTest)
        startScenario([focus = *focus, panel] { return focusTest(focus.mode, focus.seconds, panel); });
    if (const auto after = argumentsAfter(arguments, u"--parse-batch"_s, 1, u"a file"_s)) {
        if (const auto text = readTextFile(u"--parse-batch"_s, after->first()))
            startModelScenario([text = *text] { return parseBatch(text); });
    }
    if (const auto after = argumentsAfter(arguments, u"--parse-json"_s, 1, u"a file"_s)) {
        if (const auto text = readTextFile(u"--parse-json"_s, after->first()))
            startModelScenario([arguments, text = *text] { return parseJSONReport(arguments, text); });
    }
    if (const auto after = argumentsAfter(arguments, u"--contacts-test"_s, 1, u"a name"_s)) {
        const ContactsTestServices services{.settings = delegate.settings(), .contacts = delegate.contacts()};
        startScenario([arguments, name = after->first(), services] { return contactsTest(arguments, name, services); });
    }
    if (panelSwitches.preferencesTest) {
        const PreferencesTestServices services{
            .askContactsAuthorization =
                [&contacts = delegate.contacts()] {
                    [[maybe_unused]] const auto status = contacts.authorizationStatus();
                },
            .showPreferences = [&preferences = delegate.preferencesController()] { preferences.show(); },
            .activateApplication =
                [&preferences = delegate.preferencesController()] {
                    if (preferences::PreferencesWindowPort* window = preferences.window())
                        window->activateApplication();
                },
            .handOver = handActivationToFileManager,
            .panel = panel,
        };
        startScenario([arguments, services] { return preferencesTest(arguments, services); });
    }
    if (panelSwitches.frontTest) startScenario([] { return frontTest(handActivationToFileManager); });
    if (const std::optional<int> count = panelSwitches.serviceWatch)
        startScenario([count = *count, panel] { return serviceWatch(count, panel.diagnostics); });
    if (panelSwitches.openTiming) startScenario([panel] { return openTiming(panel); });
    if (panelSwitches.openLoop) startScenario([panel] { return openLoop(panel); });
    if (panelSwitches.openPanel) startScenario([panel] { return openPanelTest(panel); });
}

}  // namespace tavlin::devmodes
