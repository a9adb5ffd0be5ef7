#include "devmodes/ParseComparisons.h"

#include "devmodes/Output.h"
#include "devmodes/SharedRoutines.h"
#include "parsing/RecurrenceEdit.h"
#include "parsing/SmartQuickAddParser.h"
#include "platform/core/CharacterSet.h"

#include <QStringBuilder>

#include <algorithm>

namespace tavlin::devmodes {

using namespace Qt::StringLiterals;
using parsing::ParsedQuickAdd;
using parsing::ParserVocabulary;

namespace {

QString quoted(const QString& text) { return u"\""_s + text + u"\""_s; }

QString optionalText(const std::optional<QString>& text) { return text ? quoted(*text) : u"nil"_s; }

QString triggerName(parsing::LocationTrigger trigger) {
    return trigger == parsing::LocationTrigger::leave ? u"leave"_s : u"arrive"_s;
}

QString orDash(const std::optional<QString>& text) { return text ? *text : u"-"_s; }

// `lead` and the reading, written over `line`: a batch prints thousands of
// these through one string, which keeps its room from line to line.
const QString& readingLine(QString& line, QStringView lead, const ParsedQuickAdd& reading, bool withDue) {
    line.truncate(0);
    line += lead % u"title=" % reading.title % u" | date=" % orDash(reading.matchedDateText);
    if (withDue)
        line += u" | due=" % (reading.dueDateComponents ? dateComponentsText(*reading.dueDateComponents) : u"-"_s);
    line += u" | place=" % orDash(reading.locationName) % u" | trigger=" % triggerName(reading.locationTrigger);
    return line;
}

}  // namespace

ParsedQuickAdd deterministicReading(const QString& text, const QStringList& listNames,
                                    const ParserVocabulary& vocabulary) {
    return committedReading(text, listNames, false, std::nullopt, vocabulary);
}

QString debugRendering(const ParsedQuickAdd& r) {
    const QStringList fields = {
        u"title: "_s + quoted(r.title),
        u"dueDateComponents: "_s + (r.dueDateComponents ? dateComponentsText(*r.dueDateComponents) : u"nil"_s),
        u"hasTime: "_s + boolText(r.hasTime),
        u"matchedDateText: "_s + optionalText(r.matchedDateText),
        u"recurrenceFrequency: "_s +
            (r.recurrenceFrequency ? parsing::RecurrenceEdit::adverb(*r.recurrenceFrequency) : u"nil"_s),
        u"recurrenceInterval: "_s + QString::number(r.recurrenceInterval),
        u"locationName: "_s + optionalText(r.locationName),
        u"locationRadius: "_s + (r.locationRadius ? QString::number(*r.locationRadius) : u"nil"_s),
        u"locationTrigger: "_s + triggerName(r.locationTrigger),
        u"priority: "_s + QString::number(platform::icalendarPriority(r.priority)),
        u"listName: "_s + optionalText(r.listName),
        u"dueDateIsBareCadenceDefault: "_s + boolText(r.dueDateIsBareCadenceDefault),
    };
    return u"ParsedQuickAdd("_s + fields.join(u", "_s) + u")"_s;
}

QList<QStringView> inputLines(QStringView text) {
    const auto isNewline = [](QChar c) {
        const char16_t unit = c.unicode();
        // Most units are neither the ASCII newlines nor past them.
        return (unit <= u'\r' || unit >= 0x85) && platform::CharacterSet::newlines().contains(unit);
    };
    QList<QStringView> lines;
    for (const QChar* start = text.begin();;) {
        const QChar* const newline = std::find_if(start, text.end(), isNewline);
        if (newline > start) lines.append(QStringView(start, newline));
        if (newline == text.end()) break;
        start = newline + 1;
    }
    return lines;
}

const ParserVocabulary& Vocabularies::forTag(QStringView languageTag) {
    // A file's lines mostly come by language: the last tag is known again
    // without a string or a lookup.
    if (last_ && lastTag_ == languageTag) return *last_;
    lastTag_ = languageTag.toString();
    auto found = byTag_.constFind(lastTag_);
    if (found == byTag_.cend()) {
        found = byTag_.insert(lastTag_, lastTag_ == u"-"_s ? ParserVocabulary::current()
                                                           : ParserVocabulary::forLocaleIdentifiers({lastTag_}));
    }
    last_ = &*found;
    return *last_;
}

std::optional<QStringView> takeTabField(QStringView& rest) {
    qsizetype start = 0;
    while (start < rest.size() && rest.at(start) == u'\t') ++start;
    const qsizetype tab = rest.indexOf(u'\t', start);
    if (tab < 0 || tab == start) return std::nullopt;
    const QStringView field = rest.sliced(start, tab - start);
    rest = rest.sliced(tab + 1);
    return field;
}

platform::Task<> parseCompareTest(QString text) {
    const ParserVocabulary& vocabulary = ParserVocabulary::current();
    printLine(u"deterministic: "_s + debugRendering(deterministicReading(text, {}, vocabulary)));
    // Named, not braced into the call: g++ 12 cannot keep an initializer
    // list alive across a co_await.
    const QStringList modelLists = {u"To do"_s, u"Work"_s};
    const std::optional<ParsedQuickAdd> smart =
        co_await parsing::SmartQuickAddParser::parse(text, modelLists, vocabulary);
    printLine(smart ? u"smart: "_s + debugRendering(*smart) : u"smart: unavailable"_s);
    flushStandardOutput();
    terminateApplication();
}

platform::Task<> parseBatch(QString fileText) {
    printLine(u"model available: "_s + boolText(parsing::SmartQuickAddParser::isModelAvailable()));
    flushStandardOutput();
    Vocabularies vocabularies;
    QString line;  // each line printed, written over the last
    qsizetype read = 0;
    for (QStringView rest : inputLines(fileText)) {
        // A long file read by the rules alone gives the main loop a turn now
        // and then, where a termination signal is heard.
        if (++read % 64 == 0) co_await waitFor(platform::Clock::Duration::zero());
        const std::optional<QStringView> tag = takeTabField(rest);
        if (!tag || rest.isEmpty()) continue;
        const QString text = rest.toString();
        const ParserVocabulary& vocabulary = vocabularies.forTag(*tag);
        line.truncate(0);
        printLine(line += u"--- " % *tag % u": " % text);
        printLine(readingLine(line, u"  det:   ", deterministicReading(text, {}, vocabulary), false));
        // Asking copies the vocabulary into the request: not done where no
        // model would answer.
        std::optional<ParsedQuickAdd> smart;
        if (parsing::SmartQuickAddParser::isModelAvailable())
            smart = co_await parsing::SmartQuickAddParser::parse(text, QStringList(), vocabulary);
        printLine(smart ? readingLine(line, u"  smart: ", *smart, true) : u"  smart: unavailable"_s);
        flushStandardOutput();
    }
    terminateApplication();
}

}  // namespace tavlin::devmodes
