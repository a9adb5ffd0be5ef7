#include "parsing/SmartQuickAddParser.h"

#include "parsing/DateServices.h"
#include "parsing/PlaceRadiusTrigger.h"
#include "parsing/QuickAddParser.h"
#include "parsing/TaskSplitter.h"
#include "parsing/TextHelpers.h"
#include "platform/core/CharacterSet.h"
#include "platform/core/DateComponents.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Text.h"

#include <cstdio>

namespace tavlin::parsing::SmartQuickAddParser {

using namespace Qt::StringLiterals;
using platform::CalendarComponent;
using platform::DateComponents;
using platform::SearchOption;
using platform::TextRange;

namespace {

constexpr qsizetype kMaximumTaskLength = 200;
constexpr double kGroundedWordShare = 0.7;

const platform::GenerationOptions kGreedy{.sampling = platform::GenerationOptions::Sampling::greedy};

const platform::DateFormatter& dateFormatter() {
    static const platform::DateFormatter formatter(u"yyyy-MM-dd"_s);
    return formatter;
}

const platform::DateFormatter& timeFormatter() {
    static const platform::DateFormatter formatter(u"HH:mm"_s);
    return formatter;
}

bool matchesWhole(const QString& token, const QString& pattern) {
    return platform::rangeOf(token, pattern, SearchOption::RegularExpression).isFound();
}

bool isWordCharacter(const QString& character) {
    return platform::isLetterCharacter(character) || platform::isNumberCharacter(character);
}

// The character (grapheme) of `text` that ends at `end`.
QString characterBefore(const QString& text, qsizetype end) {
    QString before;
    for (const TextRange c : platform::graphemeRanges(text.left(end))) before = text.mid(c.location, c.length);
    return before;
}

void writeDebugLine(const SmartParsedReminder& answer) {
    const QString line = u"raw model output: "_s + answer.debugText() + u"\n"_s;
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

ParsedQuickAdd ruleReading(const QString& text, const QStringList& listNames, const ParserVocabulary& vocabulary,
                           platform::Date referenceDate, const platform::Calendar& calendar) {
    return QuickAddParser::parse(
        text, {.referenceDate = referenceDate, .calendar = calendar, .vocabulary = vocabulary, .listNames = listNames});
}

// The rule reading the model's fields are laid over.
ParsedQuickAdd startValue(const ParsedQuickAdd& rules, const QString& note, platform::Date referenceDate,
                          const platform::Calendar& calendar) {
    ParsedQuickAdd start = rules;
    if (start.title.isEmpty()) {
        // The rules took the whole note: its words are the title again, and the
        // model's date is grounded in them. What else the rules read (priority,
        // cadence, list, place) stays.
        start.title = platform::trimmedWhitespaceAndNewlines(note);
        start.dueDateComponents.reset();
        start.hasTime = false;
        start.matchedDateText.reset();
    }
    QuickAddParser::dueTodayForBareCadence(start, referenceDate, calendar);
    return start;
}

// The model's date words read word by word: whether they name time, and
// how far ahead such words can reach.
struct DateWords {
    bool partOfDay = false;  // a part of the day or a clock time: a time of day may be added
    bool writesYear = false;
    int reachDays = 0;  // beyond this many days from now the words cannot point
};

// Words for two weeks, which the rules do not read as a span of their own.
const WordSet& fortnightWords() {
    static const WordSet words{u"fortnight", u"fortnights", u"quinzaine", u"quinzaines", u"quincena",
                               u"quincenas", u"quinzena",   u"quinzenas", u"quindicina"};
    return words;
}

// "The one after next", which the rules do not read either.
const WordSet& afterNextWords() {
    static const WordSet words{u"übernächste", u"übernächsten", u"übernächster", u"übernächstes"};
    return words;
}

// A word that leads or shapes a date without naming time itself: "in",
// "tra", "next", "übernächste".
bool isDateFunctionWord(const QString& token, const ParserVocabulary& vocabulary) {
    if (vocabulary.dateFunctionWords.containsFolded(token) || vocabulary.durationMarkers.containsFolded(token) ||
        afterNextWords().containsFolded(token))
        return true;
    return std::any_of(vocabulary.recurrenceGrammars.cbegin(), vocabulary.recurrenceGrammars.cend(),
                       [&](const RecurrenceGrammar& grammar) { return grammar.nextWords.containsFolded(token); });
}

// A daily, weekly, monthly or yearly word, or its form as an adjective
// that agrees with its noun ("mensuelle", "semanales", "wöchentlichen").
bool isCadenceAdjective(const QString& token, const ParserVocabulary& vocabulary) {
    for (const qsizetype ending : {0, 1, 2, 3}) {
        const QString stem = token.chopped(std::min(ending, token.size()));
        if (platform::graphemeCount(stem) < 5) break;
        for (const WordSet* words :
             {&vocabulary.dailyWords, &vocabulary.weeklyWords, &vocabulary.monthlyWords, &vocabulary.yearlyWords})
            if (words->containsFolded(stem)) return true;
    }
    return false;
}

enum class Unit { none, count, clock, day, week, fortnight, month, year, monthName, dayOfMonth, numericDate };

struct WordUnit {
    Unit unit = Unit::none;
    int count = 0;
};

int unitDays(Unit unit) {
    switch (unit) {
    case Unit::clock:
    case Unit::day: return 1;
    case Unit::week: return 7;
    case Unit::fortnight: return 14;
    case Unit::month: return 31;
    case Unit::year: return 366;
    default: return 0;
    }
}

// A unit of the vocabulary's own span and cadence words.
Unit vocabularyUnit(const QString& token, const ParserVocabulary& vocabulary) {
    if (fortnightWords().containsFolded(token)) return Unit::fortnight;
    for (const RecurrenceGrammar& grammar : vocabulary.recurrenceGrammars) {
        if (grammar.yearWords.containsFolded(token)) return Unit::year;
        if (grammar.monthWords.containsFolded(token)) return Unit::month;
        if (grammar.weekWords.containsFolded(token)) return Unit::week;
        if (grammar.dayWords.containsFolded(token)) return Unit::day;
    }
    if (vocabulary.weekUnitWords.containsFolded(token)) return Unit::week;
    if (vocabulary.dayUnitWords.containsFolded(token) || vocabulary.hourUnitWords.containsFolded(token) ||
        vocabulary.minuteUnitWords.containsFolded(token))
        return Unit::day;
    return Unit::none;
}

WordUnit detectorUnit(const QString& token, const ParserVocabulary& vocabulary) {
    const platform::DateDetector* detector = QuickAddParser::dateDetector();
    if (!detector) return {};
    const std::optional<platform::TimeWord> word = detector->timeWord(token, vocabulary.languageCodes);
    if (!word) return {};
    using Kind = platform::TimeWord::Kind;
    switch (word->kind) {
    case Kind::count: return {Unit::count, word->number};
    case Kind::partOfDay: return {Unit::clock};
    case Kind::day: return {Unit::day};
    case Kind::weekday:
    case Kind::week: return {Unit::week};
    case Kind::month: return {Unit::month};
    case Kind::monthName: return {Unit::monthName};
    case Kind::year: return {Unit::year};
    }
    return {};
}

WordUnit unitOf(const QString& token, const ParserVocabulary& vocabulary) {
    if (matchesWhole(token, u"^\\d{1,2}([:.]\\d{2})?(am|pm)$"_s) || matchesWhole(token, u"^\\d{1,2}[:.]\\d{2}$"_s))
        return {Unit::clock};
    if (matchesWhole(token, u"^\\d{1,2}[/\\-.]\\d{1,2}([/\\-.]\\d{2,4})?$"_s)) return {Unit::numericDate};
    if (ordinalDay(token)) return {Unit::dayOfMonth};
    if (matchesWhole(token, u"^\\d{1,4}$"_s)) return {Unit::count, token.toInt()};
    if (const WordUnit word = detectorUnit(token, vocabulary); word.unit != Unit::none) return word;
    if (const Unit unit = vocabularyUnit(token, vocabulary); unit != Unit::none) return {unit};
    // An inflected form of a unit or a day ("Fridays", "Jahren", "vendredis").
    for (const qsizetype ending : {1, 2}) {
        const QString stem = token.chopped(std::min(ending, token.size()));
        if (platform::graphemeCount(stem) < 4) break;
        const WordUnit word = detectorUnit(stem, vocabulary);
        if (word.unit != Unit::none && word.unit != Unit::count) return word;
        if (const Unit unit = vocabularyUnit(stem, vocabulary); unit != Unit::none) return {unit};
    }
    return {};
}

// Nothing when the words are no date: a word that belongs to no date, or no
// word that names time (numbers alone, or a month's name standing alone,
// as in "May I" or "march with", name none).
std::optional<DateWords> readDateWords(const QString& phrase, const ParserVocabulary& vocabulary) {
    const QStringList tokens = foldedTokens(phrase);
    if (tokens.isEmpty() || tokens.size() > 8 || vocabulary.pastMarkers.matchesTokens(tokens)) return std::nullopt;
    // Recognition does not depend on the reference, so any will do.
    const BoundDetector detector = QuickAddParser::bindDateDetector(
        QuickAddParser::dateDetector(), platform::Date::now(), platform::Calendar::current(), vocabulary);
    QSet<QString> detectorWords;
    for (const platform::DetectedDate& match : detector.matches(phrase))
        for (const QString& token : foldedTokens(phrase.mid(match.range.location, match.range.length)))
            detectorWords.insert(token);

    DateWords words;
    int count = 1;
    int unit = 0;
    int fixedReach = 0;
    bool namesTime = false;
    // A count before its unit with no word that makes them a span ("6
    // months" of cat food, "1 year" subscription) is a quantity.
    bool onlyCountsAndUnits = true;
    bool countedUnit = false;
    bool counted = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString& token = tokens[i];
        // "weekly", "mensuel", "semanales": a cadence as an adjective ("the weekly report") is no date.
        if (isCadenceAdjective(token, vocabulary)) return std::nullopt;
        WordUnit word = unitOf(token, vocabulary);
        // "pm" after a number makes it a clock time; alone it is another word ("I am").
        if (i > 0 && matchesWhole(token, u"^[ap]\\.?m\\.?$"_s) && matchesWhole(tokens[i - 1], u"^\\d{1,2}$"_s))
            word = {Unit::clock};
        if (word.unit == Unit::none && !isDateFunctionWord(token, vocabulary) && !detectorWords.contains(token))
            return std::nullopt;
        const bool unitWord = word.unit == Unit::day || word.unit == Unit::week || word.unit == Unit::fortnight ||
                              word.unit == Unit::month || word.unit == Unit::year;
        countedUnit = countedUnit || (unitWord && counted);
        counted = word.unit == Unit::count;
        onlyCountsAndUnits = onlyCountsAndUnits && (unitWord || counted);
        switch (word.unit) {
        case Unit::none: break;
        case Unit::count:
            if (matchesWhole(token, u"^(19|20)\\d{2}$"_s)) words.writesYear = true;
            else if (word.count <= 99) count = std::max(count, word.count);
            break;
        case Unit::monthName:
            namesTime = namesTime || tokens.size() > 1;
            fixedReach = std::max(fixedReach, 400);
            break;
        case Unit::dayOfMonth:
            namesTime = true;
            fixedReach = std::max(fixedReach, 62);
            break;
        case Unit::numericDate:
            namesTime = true;
            fixedReach = std::max(fixedReach, 400);
            break;
        default:
            namesTime = true;
            words.partOfDay = words.partOfDay || word.unit == Unit::clock;
            unit = std::max(unit, unitDays(word.unit));
            break;
        }
    }
    if (!namesTime || (onlyCountsAndUnits && countedUnit)) return std::nullopt;
    // A count of units, and room for the one that holds the day ("the week
    // after next" ends up to three weeks ahead).
    words.reachDays = std::max(fixedReach, unit * (count + 2));
    return words;
}

// The model's date words as it gave them, never a piece of them: a piece
// may be a word of the line that only looks like part of a date ("in" of
// "meeting in Berlin"), and cutting it out damages the title. Read once:
// what they say is what the date is checked against.
struct GroundedDate {
    QString phrase;
    DateWords words;
};

std::optional<GroundedDate> groundedDate(const QString& dateText, const QString& title,
                                         const ParserVocabulary& vocabulary) {
    const QStringList words = splitOnWhitespace(dateText);
    if (words.isEmpty() || vocabulary.pastMarkers.matchesTokens(foldedTokens(dateText))) return std::nullopt;
    QString phrase = words.join(u' ');
    const std::optional<DateWords> read = readDateWords(phrase, vocabulary);
    if (!read || !wordBoundedRange(phrase, title)) return std::nullopt;
    return GroundedDate{std::move(phrase), *read};
}

void applyModelDate(ParsedQuickAdd& result, const SmartParsedReminder& answer, const ParserVocabulary& vocabulary,
                    platform::Date referenceDate, const platform::Calendar& calendar) {
    const std::optional<platform::Date> dueDate = dateFormatter().date(answer.dueDate);
    if (!dueDate) return;
    const std::optional<GroundedDate> grounded = groundedDate(answer.dateText, result.title, vocabulary);
    if (!grounded) return;
    const QString& phrase = grounded->phrase;
    const DateWords& words = grounded->words;

    // The fields as written: read in the zone the formatters read them in.
    const platform::Calendar formatterCalendar = platform::Calendar::gregorian(platform::TimeZone::current());
    DateComponents components = QuickAddParser::dueComponents(formatterCalendar, *dueDate, false);
    std::optional<std::pair<int, int>> modelTime;
    if (!answer.dueTime.isEmpty()) {
        if (const auto time = timeFormatter().date(answer.dueTime))
            modelTime = {formatterCalendar.component(CalendarComponent::Hour, *time),
                         formatterCalendar.component(CalendarComponent::Minute, *time)};
    }
    bool hasTime = false;
    const auto takeTime = [&](std::optional<int> hour, std::optional<int> minute) {
        components.hour = hour;
        components.minute = minute;
        hasTime = true;
    };

    const platform::Date startOfToday = calendar.startOfDay(referenceDate);
    // Where the rules read the words alone, the model must have read them
    // alike: its day is theirs, and its time theirs or, where the words
    // name a part of the day, one in it.
    const ParsedQuickAdd reread = ruleReading(phrase, {}, vocabulary, referenceDate, calendar);
    if (const std::optional<DateComponents>& rules = reread.dueDateComponents) {
        if (components.year != rules->year || components.month != rules->month || components.day != rules->day) return;
        const bool sameTime =
            modelTime && reread.hasTime && rules->hour == modelTime->first && rules->minute == modelTime->second;
        if (modelTime && !sameTime) {
            if (!words.partOfDay) return;
            takeTime(modelTime->first, modelTime->second);
        } else if (reread.hasTime) {
            takeTime(rules->hour, rules->minute);
        }
        if (const auto date = calendar.date(components); !date || *date < startOfToday) return;
    } else {
        if (modelTime) {
            if (!words.partOfDay) return;
            takeTime(modelTime->first, modelTime->second);
        }
        platform::Date candidate = calendar.date(components).value_or(*dueDate);
        if (candidate < startOfToday && !words.writesYear) {
            const int year = calendar.component(CalendarComponent::Year, referenceDate);
            for (const int tryYear : {year, year + 1}) {
                DateComponents moved = components;
                moved.year = tryYear;
                const auto date = calendar.date(moved);
                if (date && *date >= startOfToday) {
                    components = moved;
                    candidate = *date;
                    break;
                }
            }
        }
        if (candidate < startOfToday) return;
        if (!resolveDueDate(phrase, components, referenceDate, calendar, vocabulary)) return;
        const auto reach = calendar.dateByAdding(CalendarComponent::Day, words.reachDays + 1, startOfToday);
        if (!words.writesYear && (!reach || candidate >= *reach)) return;
    }
    if (!removeSpan(phrase, result.title)) return;

    result.dueDateComponents = components;
    result.hasTime = hasTime;
    result.matchedDateText = phrase;
    result.dueDateIsBareCadenceDefault = false;
}

QString modelPlaceName(const SmartParsedReminder& answer) {
    QString name = platform::trimmedWhitespaceAndNewlines(answer.location);
    if (name.startsWith(u'@')) name.remove(0, 1);
    if (name.isEmpty()) {
        const qsizetype at = answer.locationText.indexOf(u'@');
        if (at >= 0) {
            static const platform::CharacterSet edges = platform::CharacterSet::fromCharacters(u" ,.;:?!"_s);
            name = platform::trimmed(answer.locationText.mid(at + 1), edges);
        }
    }
    return name;
}

void applyModelPlace(ParsedQuickAdd& result, const SmartParsedReminder& answer, const QString& note,
                     const ParserVocabulary& vocabulary) {
    const QString name = modelPlaceName(answer);
    if (result.locationName || name.isEmpty()) return;
    const std::optional<QString> span = groundPlace(answer.locationText, name, note, vocabulary);
    if (!span || !removeSpan(*span, result.title)) return;
    result.locationName = name;
    result.locationRadius = QuickAddParser::extractRadius(result.title, vocabulary, true);

    const TextRange inNote =
        platform::rangeOf(note, *span, SearchOption::CaseInsensitive | SearchOption::DiacriticInsensitive);
    if (!inNote.isFound() || vocabulary.leaveWords.isEmpty()) return;
    const QString leaveBefore = u"\\b(?:"_s + vocabulary.leaveWords.alternation() + u")\\b(\\s+\\S+){0,2}\\s*$"_s;
    if (platform::rangeOf(note.left(inNote.location), leaveBefore,
                          SearchOption::RegularExpression | SearchOption::CaseInsensitive)
            .isFound()) {
        result.locationTrigger = LocationTrigger::leave;
        QuickAddParser::stripLeavePhrase(result.title, vocabulary);
    }
}

void applyModelList(ParsedQuickAdd& result, const SmartParsedReminder& answer, const QStringList& listNames,
                    const ParserVocabulary& vocabulary) {
    if (result.listName || answer.list.isEmpty() || listNames.isEmpty()) return;
    for (const QString& name : listNames) {
        if (QString::compare(name, answer.list, Qt::CaseInsensitive) != 0) continue;
        if (groundList(answer.listText, name, vocabulary) && removeSpan(answer.listText, result.title))
            result.listName = name;
        return;  // no other name is tried
    }
}

// Words of three or more letters or digits, lower-cased.
QStringList longWords(const QString& text) {
    QStringList words;
    QString word;
    qsizetype length = 0;
    const auto flush = [&] {
        if (length >= 3) words.append(word);
        word.clear();
        length = 0;
    };
    for (const TextRange c : platform::graphemeRanges(text)) {
        const QString character = text.mid(c.location, c.length);
        if (isWordCharacter(character)) {
            word += character;
            ++length;
        } else {
            flush();
        }
    }
    flush();
    return words;
}

// The model's split, where it survives the check against the text.
platform::Task<std::optional<QStringList>> splitTasks(QString text) {
    std::unique_ptr<platform::LanguageModelSession> session =
        platform::LanguageModel::systemDefault().makeSession(splitInstructions());
    std::optional<SplitTasks> split;
    try {
        split = SplitTasks::fromGeneratedContent(co_await session->respond(text, SplitTasks::schema(), true, kGreedy));
    } catch (const platform::LanguageModelError&) {
        co_return std::nullopt;
    }
    if (!split) co_return std::nullopt;
    const QStringList sanitized = sanitizeSplitTasks(split->tasks, text);
    if (sanitized.size() < 2) co_return std::nullopt;
    co_return sanitized;
}

}  // namespace

bool isModelAvailable() { return platform::LanguageModel::systemDefault().isAvailable(); }

platform::Task<std::optional<ParsedQuickAdd>> parse(QString note, QStringList listNames, ParserVocabulary vocabulary) {
    // Its instructions are most of the work of asking: made only for a model.
    if (!isModelAvailable()) co_return std::nullopt;
    const platform::Date referenceDate = platform::Date::now();
    const platform::Calendar calendar = platform::Calendar::current();
    std::unique_ptr<platform::LanguageModelSession> session =
        platform::LanguageModel::systemDefault().makeSession(readingInstructions(referenceDate, calendar, listNames));
    std::optional<SmartParsedReminder> answer;
    try {
        answer = SmartParsedReminder::fromGeneratedContent(
            co_await session->respond(note, SmartParsedReminder::schema(), true, kGreedy));
    } catch (const platform::LanguageModelError&) {
        co_return std::nullopt;
    }
    if (!answer) co_return std::nullopt;
    co_return finish(*answer, note, listNames, vocabulary, referenceDate, calendar);
}

ParsedQuickAdd finish(const SmartParsedReminder& answer, const QString& note, const QStringList& listNames,
                      const ParserVocabulary& vocabulary, platform::Date referenceDate,
                      const platform::Calendar& calendar) {
    if (qEnvironmentVariableIsSet("TAVLIN_PARSE_DEBUG")) writeDebugLine(answer);
    ParsedQuickAdd result =
        startValue(ruleReading(note, listNames, vocabulary, referenceDate, calendar), note, referenceDate, calendar);
    if (!result.dueDateComponents || result.dueDateIsBareCadenceDefault)
        applyModelDate(result, answer, vocabulary, referenceDate, calendar);
    applyModelPlace(result, answer, note, vocabulary);
    applyModelList(result, answer, listNames, vocabulary);
    result.title = QuickAddParser::cleanTitle(result.title, vocabulary);
    // A title of nothing but markers falls back to the note itself, without
    // the line breaks a split piece may end in.
    if (result.title.isEmpty()) result.title = platform::trimmedWhitespaceAndNewlines(note);
    return result;
}

platform::Task<QStringList> splitNote(QString text) {
    const QStringList tasks = TaskSplitter::split(text);
    if (tasks.size() >= 2 || !isModelAvailable()) co_return tasks;
    const std::optional<QStringList> modelTasks = co_await splitTasks(text);
    co_return modelTasks && modelTasks->size() >= 2 ? *modelTasks : tasks;
}

QStringList sanitizeSplitTasks(const QStringList& tasks, const QString& note) {
    const QString loweredNote = platform::lowercasedPosix(note);
    QStringList kept;
    for (const QString& task : tasks) {
        const QString trimmed = platform::trimmedWhitespaceAndNewlines(task);
        if (trimmed.isEmpty() || platform::graphemeCount(trimmed) > kMaximumTaskLength) continue;
        const QStringList words = longWords(platform::lowercasedPosix(trimmed));
        if (words.isEmpty()) continue;
        const auto inNote = std::count_if(words.cbegin(), words.cend(),
                                          [&](const QString& word) { return loweredNote.contains(word); });
        if (static_cast<double>(inNote) / static_cast<double>(words.size()) >= kGroundedWordShare) kept.append(trimmed);
        if (kept.size() == TaskSplitter::maximumTasks) break;
    }
    return kept;
}

QStringList foldedTokens(const QString& text) {
    static const platform::CharacterSet edges = platform::CharacterSet::fromCharacters(u",.;:?()\"'“”‘’"_s);
    QStringList tokens;
    for (const QString& piece : splitOnWhitespace(WordSet::fold(text))) {
        QString token = platform::trimmed(piece, edges);
        if (!token.isEmpty()) tokens.append(std::move(token));
    }
    return tokens;
}

std::optional<TextRange> wordBoundedRange(const QString& span, const QString& text) {
    if (span.isEmpty()) return std::nullopt;
    qsizetype from = 0;
    while (from <= text.size()) {
        const TextRange found = platform::rangeOf(
            text, span, SearchOption::CaseInsensitive | SearchOption::DiacriticInsensitive, {from, text.size() - from});
        if (!found.isFound()) return std::nullopt;
        const QString before = characterBefore(text, found.location);
        const QString after = platform::characterAt(text, found.end());
        if ((before.isEmpty() || !isWordCharacter(before)) && (after.isEmpty() || !isWordCharacter(after)))
            return found;
        from = found.location + platform::characterAt(text, found.location).size();
    }
    return std::nullopt;
}

bool removeSpan(const QString& span, QString& text) {
    const QString trimmed = platform::trimmedWhitespaceAndNewlines(span);
    if (trimmed.isEmpty()) return false;
    const std::optional<TextRange> range = wordBoundedRange(trimmed, text);
    if (!range) return false;
    text.remove(range->location, range->length);
    return true;
}

std::optional<QString> groundDateText(const QString& dateText, const QString& title,
                                      const ParserVocabulary& vocabulary) {
    std::optional<GroundedDate> grounded = groundedDate(dateText, title, vocabulary);
    if (!grounded) return std::nullopt;
    return std::move(grounded->phrase);
}

bool isDatePhrase(const QString& phrase, const ParserVocabulary& vocabulary) {
    return readDateWords(phrase, vocabulary).has_value();
}

bool resolveDueDate(const QString& phrase, const DateComponents& components, platform::Date referenceDate,
                    const platform::Calendar& calendar, const ParserVocabulary& vocabulary) {
    const QStringList tokens = foldedTokens(phrase);
    bool sawYear = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString& token = tokens[i];
        if (const std::optional<int> day = ordinalDay(token)) {
            if (components.day != day) return false;
        } else if (matchesWhole(token, u"^(19|20)\\d{2}$"_s)) {
            if (components.year != token.toInt()) return false;
            sawYear = true;
        } else if (matchesWhole(token, u"^\\d{1,2}$"_s)) {
            const int n = token.toInt();
            if (n >= 1 && n <= 31 && !isTimeNumber(i, tokens, vocabulary) && components.day != n &&
                components.month != n)
                return false;
        }
    }
    if (!calendar.date(components)) return false;
    if (sawYear) return true;
    const auto limit = calendar.dateByAdding(CalendarComponent::Year, 2, referenceDate);
    return limit && *calendar.date(components) <= *limit;
}

std::optional<int> ordinalDay(const QString& token) {
    if (!matchesWhole(token, u"^\\d{1,2}(?:st|nd|rd|th|e|de|ste)$"_s)) return std::nullopt;
    qsizetype digits = 0;
    while (digits < token.size() && token[digits].isDigit()) ++digits;
    const int day = token.left(digits).toInt();
    if (day < 1 || day > 31) return std::nullopt;
    return day;
}

bool isTimeNumber(qsizetype position, const QStringList& tokens, const ParserVocabulary& vocabulary) {
    if (position > 0) {
        const QString& before = tokens[position - 1];
        if (vocabulary.clockMarkers.containsFolded(before)) return true;
        if (vocabulary.locationMarkers.containsFolded(before)) {
            qsizetype next = position + 1;
            if (next < tokens.size() && vocabulary.articles.containsFolded(tokens[next])) ++next;
            if (next >= tokens.size() || vocabulary.timeWords.containsFolded(tokens[next])) return true;
        }
    }
    return position + 1 < tokens.size() &&
           matchesWhole(tokens[position + 1], u"^(?:[ap]\\.?m\\.?|h|hr|hrs|u|uhr|uur)$"_s);
}

std::optional<QString> groundPlace(const QString& locationText, const QString& placeName, const QString& note,
                                   const ParserVocabulary& vocabulary) {
    if (locationTextMatchesPlace(locationText, placeName, vocabulary)) return locationText;
    if (placeName.isEmpty()) return std::nullopt;
    QString pattern;
    if (!vocabulary.locationMarkers.isEmpty())
        pattern = u"(?:\\b(?:"_s + vocabulary.locationMarkers.alternation() + u")\\s+)?"_s;
    pattern += u"@"_s + platform::Regex::escapedPattern(placeName);
    const auto regex = compileRegex(pattern, platform::Regex::Option::CaseInsensitive);
    const auto match = regex ? regex->firstMatch(note) : std::nullopt;
    if (!match) return std::nullopt;
    return match->captured(note);
}

bool locationTextMatchesPlace(const QString& locationText, const QString& placeName,
                              const ParserVocabulary& vocabulary) {
    const QString trimmed = platform::trimmedWhitespaceAndNewlines(locationText);
    if (trimmed.isEmpty() || placeName.isEmpty()) return false;
    QStringList tokens = foldedTokens(trimmed);
    if (tokens.isEmpty() || tokens.size() > 8) return false;
    const auto at = std::find_if(tokens.cbegin(), tokens.cend(), [](const QString& t) { return t.startsWith(u'@'); });
    if (at == tokens.cend()) return false;
    const qsizetype k = at - tokens.cbegin();
    for (qsizetype i = 0; i < k; ++i) {
        const QString& t = tokens[i];
        if (!vocabulary.locationMarkers.containsFolded(t) && !vocabulary.locationLeadIns.containsFolded(t) &&
            !vocabulary.leaveWords.containsFolded(t) && !vocabulary.articles.containsFolded(t))
            return false;
    }
    tokens = tokens.mid(k);
    tokens[0].remove(0, 1);
    if (tokens[0].isEmpty()) tokens.removeFirst();
    tokens.removeIf([&](const QString& t) { return vocabulary.articles.containsFolded(t); });
    return tokens == foldedTokens(placeName);
}

bool groundList(const QString& listText, const QString& listName, const ParserVocabulary& vocabulary) {
    QStringList tokens = foldedTokens(listText);
    if (tokens.isEmpty() || tokens.size() > 5) return false;
    tokens.removeIf([&](const QString& t) { return vocabulary.listGlue.containsFolded(t); });
    if (tokens.isEmpty()) return false;
    return tokens == QStringList{u"#"_s + normalizedKey(listName)} || tokens == foldedTokens(listName);
}

}  // namespace tavlin::parsing::SmartQuickAddParser
