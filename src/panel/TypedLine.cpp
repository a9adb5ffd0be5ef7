#include "panel/TypedLine.h"

#include "panel/ListCompletion.h"
#include "panel/LiveReading.h"
#include "parsing/SmartQuickAddParser.h"
#include "parsing/TaskSplitter.h"
#include "platform/core/Text.h"
#include "store/ObservationTracking.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tavlin::panel {

TypedLine::TypedLine(platform::Clock& clock, const store::WallClock& wallClock, std::function<QStringList()> listTitles,
                     QObject* parent)
    : QObject(parent), clock_(clock), wallClock_(wallClock), listTitles_(std::move(listTitles)) {}

TypedLine::~TypedLine() { smartParseTask_.cancel(); }

ReadingContext TypedLine::readingContext() const {
    return {.listTitles = listTitles(), .now = wallClock_.now(), .calendar = wallClock_.calendar};
}

void TypedLine::setQuery(QString query) {
    lineEnded_ = false;
    lineStart_ = 0;
    if (store::publish(this, query_, std::move(query), &TypedLine::queryChanged)) emit queryChangeHeard();
}

void TypedLine::typed(QString text) {
    if (lineEnded_ && text.size() > query_.size() && text.startsWith(query_)) {
        const QString added = platform::trimmedWhitespaceAndNewlines(text.mid(query_.size()));
        // Blanks alone start nothing yet: the line stays ended.
        if (added.isEmpty()) {
            if (store::publish(this, query_, std::move(text), &TypedLine::queryChanged)) emit queryChangeHeard();
            return;
        }
        const QString joined = joinedLines(query_, added);
        setQuery(joined);
        lineStart_ = joined.size() - added.size();
        return;
    }
    // Typed within the line being written, its start stays where it was.
    const qsizetype start = lineStart_;
    const bool sameStart = start <= text.size() && QStringView(text).left(start) == QStringView(query_).left(start);
    setQuery(std::move(text));
    if (sameStart) lineStart_ = start;
}

void TypedLine::endLine() { lineEnded_ = !trimmedQuery().isEmpty(); }

void TypedLine::giveBack(const QStringList& lines) {
    QString back;
    for (const QString& line : lines) back = joinedLines(back, line);
    if (trimmedQuery().isEmpty() || lineEnded_) {
        setQuery(joinedLines(query_, back));
        return endLine();
    }
    // Ahead of the line being typed, after the lines ended before it.
    QString ended = platform::trimmedWhitespaceAndNewlines(query_.left(lineStart_));
    if (ended.endsWith(u';')) ended.chop(1);
    const QString open = platform::trimmedWhitespaceAndNewlines(query_.mid(lineStart_));
    const QString joined = joinedLines(joinedLines(ended, back), open);
    setQuery(joined);
    lineStart_ = joined.size() - open.size();
}

QString joinedLines(const QString& first, const QString& second) {
    const QString head = platform::trimmedWhitespaceAndNewlines(first);
    const QString tail = platform::trimmedWhitespaceAndNewlines(second);
    if (head.isEmpty() || tail.isEmpty()) return head + tail;
    // A field of one line shows its lines cut at "; "; a text already cut at
    // line breaks is not cut at ";", so it gets one more of those.
    const QString bySemicolon = head + u"; "_s + tail;
    if (parsing::TaskSplitter::splitPieces(bySemicolon).size() > parsing::TaskSplitter::splitPieces(head).size())
        return bySemicolon;
    return head + u'\n' + tail;
}

QString TypedLine::trimmedQuery() const { return platform::trimmedWhitespaceAndNewlines(query()); }

// Read through the published getters, so that a view showing a reading
// follows what it is made of.
parsing::ParsedQuickAdd TypedLine::effectiveParsed() const {
    return panel::effectiveParsed(trimmedQuery(), smartParsed(), smartParsedQuery(), readingContext());
}

std::vector<parsing::ParsedQuickAdd> TypedLine::parsedParts() const {
    return panel::parsedParts(trimmedQuery(), smartPartResults(), readingContext());
}

std::vector<parsing::ParsedQuickAdd> TypedLine::readings() const {
    if (parsing::TaskSplitter::split(trimmedQuery()).size() < 2) return {effectiveParsed()};
    return parsedParts();
}

QStringList TypedLine::listSuggestions() const {
    if (listPickerDismissedQuery() == query()) return {};
    return ListCompletion::suggestions(query(), listTitles());
}

bool TypedLine::listArrowUp() {
    if (listSuggestions().isEmpty()) return false;
    setListSuggestionIndex(std::max(0, listSuggestionIndex() - 1));
    return true;
}

bool TypedLine::listArrowDown() {
    const qsizetype count = listSuggestions().size();
    if (count == 0) return false;
    setListSuggestionIndex(int(std::min<qsizetype>(count - 1, listSuggestionIndex() + 1)));
    return true;
}

bool TypedLine::applyListSuggestion(const QString& listName) {
    const std::optional<QString> line = ListCompletion::completed(query(), listName);
    if (!line) return false;
    setQuery(*line);
    return true;
}

void TypedLine::setListSuggestionIndex(int index) {
    store::publish(this, listSuggestionIndex_, index, &TypedLine::listSuggestionIndexChanged);
}

void TypedLine::setListPickerDismissedQuery(std::optional<QString> query) {
    store::publish(this, listPickerDismissedQuery_, std::move(query), &TypedLine::listPickerDismissedQueryChanged);
}

void TypedLine::setSmartParsed(std::optional<parsing::ParsedQuickAdd> parsed) {
    if (store::publish(this, smartParsed_, std::move(parsed), &TypedLine::smartParsedChanged))
        emit readingChangeHeard();
}

void TypedLine::setSmartParsedQuery(QString query) {
    if (store::publish(this, smartParsedQuery_, std::move(query), &TypedLine::smartParsedQueryChanged))
        emit readingChangeHeard();
}

void TypedLine::setSmartParseInFlight(bool inFlight) {
    store::publish(this, smartParseInFlight_, inFlight, &TypedLine::smartParseInFlightChanged);
}

void TypedLine::setSmartPartResults(PartResults results) {
    if (store::publish(this, smartPartResults_, std::move(results), &TypedLine::smartPartResultsChanged))
        emit readingChangeHeard();
}

void TypedLine::setSmartPartsInFlight(QSet<QString> parts) {
    store::publish(this, smartPartsInFlight_, std::move(parts), &TypedLine::smartPartsInFlightChanged);
}

void TypedLine::setReadingOut(QString text, platform::Task<std::optional<parsing::ParsedQuickAdd>> reading) {
    readingOutText_ = std::move(text);
    readingOut_ = std::move(reading);
}

std::optional<platform::Task<std::optional<parsing::ParsedQuickAdd>>> TypedLine::takeReadingOut(const QString& text) {
    if (!readingOut_.isValid() || readingOutText_ != text) return std::nullopt;
    readingOutText_.clear();
    return std::exchange(readingOut_, {});
}

void TypedLine::dropReadingOut() {
    readingOut_.cancel();
    readingOut_ = {};
    readingOutText_.clear();
}

void TypedLine::cancelSmartParse() {
    smartParseTask_.cancel();
    smartParseTask_ = {};
    dropReadingOut();
    setSmartParseInFlight(false);
}

void TypedLine::scheduleSmartParse() {
    cancelSmartParse();
    setSmartParsed(std::nullopt);
    setSmartPartsInFlight({});
    const QString line = trimmedQuery();
    if (line.isEmpty() || !parsing::SmartQuickAddParser::isModelAvailable()) {
        setSmartPartResults({});
        return;
    }
    runSmartParses(line);
}

void TypedLine::runSmartParses(const QString& line) {
    if (parsing::TaskSplitter::split(line).size() >= 2) return schedulePartParses();
    setSmartPartResults({});
    setSmartParseInFlight(true);
    smartParseTask_ = LiveReading::readLine(this, line);
}

void TypedLine::schedulePartParses() {
    LiveReading::PartPlan plan =
        LiveReading::planParts(parsing::TaskSplitter::split(trimmedQuery()), smartPartResults_);
    if (plan.kept) setSmartPartResults(std::move(*plan.kept));
    // Every task read: nothing runs.
    if (plan.toRead.isEmpty()) return;
    setSmartPartsInFlight(QSet<QString>(plan.toRead.begin(), plan.toRead.end()));
    smartParseTask_ = LiveReading::readParts(this, std::move(plan.toRead));
}

}  // namespace tavlin::panel
