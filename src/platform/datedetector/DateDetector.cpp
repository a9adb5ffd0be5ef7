#include "platform/datedetector/DateDetector.h"

#include "platform/core/IcuString.h"
#include "platform/datedetector/Lexicon.h"
#include "platform/datedetector/Phrases.h"
#include "platform/datedetector/Resolution.h"
#include "platform/datedetector/Tokens.h"

#include <unicode/dtptngen.h>

namespace tavlin::platform {

namespace {

class IcuDateDetector final : public DateDetector {
public:
    explicit IcuDateDetector(datedetector::Lexicon lexicon) : lexicon_(std::move(lexicon)) {}

    std::vector<DetectedDate> matches(const QString& text, TextRange range,
                                      const DetectionContext& context) const override {
        const datedetector::TokenizedText tokens(text, range.clampedTo(text.size()));
        const datedetector::LanguageMask active = lexicon_.languageMask(context.languages);
        datedetector::Resolver resolver(context);
        std::vector<DetectedDate> found;
        for (const datedetector::Phrase& phrase :
             datedetector::findPhrases(tokens, lexicon_, active, context.numericOrder)) {
            if (std::optional<DetectedDate> date = resolver.resolve(phrase)) found.push_back(std::move(*date));
        }
        return found;
    }

    std::optional<TimeWord> timeWord(const QString& word, const QStringList& languages) const override {
        const datedetector::TokenizedText tokens(word, TextRange{0, word.size()});
        if (tokens.tokens().size() != 1 || tokens.tokens().front().isNumber) return std::nullopt;
        const datedetector::LanguageMask active = lexicon_.languageMask(languages);
        for (const datedetector::LexiconMatch& match : lexicon_.matchesAt(tokens, 0, active)) {
            if (match.end != tokens.tokens().front().end || match.entry->needsCompanion) continue;
            if (const std::optional<TimeWord> kind = timeWordOf(*match.entry)) return kind;
        }
        return std::nullopt;
    }

private:
    static std::optional<TimeWord> timeWordOf(const datedetector::LexiconEntry& entry) {
        using datedetector::Lex;
        using Kind = TimeWord::Kind;
        switch (entry.kind) {
        case Lex::relativeDay: return TimeWord{Kind::day};
        case Lex::tonight:
        case Lex::timeWord:
        case Lex::dayPart: return TimeWord{Kind::partOfDay};
        case Lex::weekday:
        case Lex::weekdayPhrase:
        case Lex::weekdayWithPart: return TimeWord{Kind::weekday};
        case Lex::month: return TimeWord{Kind::monthName};
        case Lex::numberWord: return TimeWord{Kind::count, entry.number};
        case Lex::oneWord: return TimeWord{Kind::count, 1};
        case Lex::relativeMonth: return TimeWord{Kind::month};
        case Lex::weekend: return TimeWord{Kind::week};
        case Lex::spanWord:
            switch (static_cast<datedetector::Span>(entry.number)) {
            case datedetector::Span::minute:
            case datedetector::Span::hour:
            case datedetector::Span::day: return TimeWord{Kind::day};
            case datedetector::Span::week: return TimeWord{Kind::week};
            case datedetector::Span::month: return TimeWord{Kind::month};
            }
            return std::nullopt;
        case Lex::periodEnd:
            switch (static_cast<datedetector::Period>(entry.number)) {
            case datedetector::Period::week: return TimeWord{Kind::week};
            case datedetector::Period::month: return TimeWord{Kind::month};
            case datedetector::Period::year: return TimeWord{Kind::year};
            }
            return std::nullopt;
        default: return std::nullopt;
        }
    }

    datedetector::Lexicon lexicon_;
};

}  // namespace

std::unique_ptr<DateDetector> DateDetector::create() {
    std::optional<datedetector::Lexicon> lexicon = datedetector::Lexicon::build();
    if (!lexicon) return nullptr;
    return std::make_unique<IcuDateDetector>(std::move(*lexicon));
}

std::optional<DetectedDate> DateDetector::firstMatch(const QString& text, TextRange range,
                                                     const DetectionContext& context) const {
    std::vector<DetectedDate> found = matches(text, range, context);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::optional<TimeWord> DateDetector::timeWord(const QString&, const QStringList&) const { return std::nullopt; }

HourInPartOfDay hourInPartOfDay(int dialHour, int partHour) {
    constexpr int kNoon = 12, kEvening = 19, kNight = 21, kEarliestOfNight = 6;
    const int hour = dialHour % kNoon;
    if (partHour < kNoon) return {hour == 0 ? kNoon : hour, false};
    if (hour == 0) return partHour >= kEvening ? HourInPartOfDay{0, true} : HourInPartOfDay{kNoon, false};
    if (partHour >= kNight && hour < kEarliestOfNight) return {hour, true};
    return {hour + kNoon, false};
}

NumericDateOrder numericDateOrder(const Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale.icu(), status));
    if (U_FAILURE(status)) return NumericDateOrder::dayMonthYear;
    const QString pattern = fromIcu(generator->getBestPattern(icu::UnicodeString(u"yMd"), status));
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted) continue;
        if (c == QLatin1Char('y')) return NumericDateOrder::yearMonthDay;
        if (c == QLatin1Char('M')) return NumericDateOrder::monthDayYear;
        if (c == QLatin1Char('d')) return NumericDateOrder::dayMonthYear;
    }
    return NumericDateOrder::dayMonthYear;
}

}  // namespace tavlin::platform
