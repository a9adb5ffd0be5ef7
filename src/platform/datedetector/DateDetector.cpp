#include "platform/datedetector/DateDetector.h"

#include "platform/core/IcuString.h"
#include "platform/datedetector/Lexicon.h"
#include "platform/datedetector/Phrases.h"
#include "platform/datedetector/Resolution.h"
#include "platform/datedetector/Tokens.h"

#include <unicode/dtptngen.h>

namespace tavlin::platform {

namespace {

// A number after a weekday that is no day of the month falling on that
// weekday counts something of the title ("Freitag 2 Brote kaufen"): the
// weekday stands alone rather than the day being lost.
std::optional<datedetector::Phrase> weekdayAlone(const datedetector::Phrase& phrase) {
    using datedetector::WrittenDay;
    if (!phrase.day || phrase.day->kind != WrittenDay::Kind::dayOfMonth || phrase.day->nameEnd == 0 || phrase.time)
        return std::nullopt;
    datedetector::Phrase alone = phrase;
    alone.day = WrittenDay{.kind = WrittenDay::Kind::weekday, .weekday = phrase.day->weekday};
    alone.range = TextRange::fromBounds(phrase.range.location, phrase.day->nameEnd);
    return alone;
}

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
            std::optional<DetectedDate> date = resolver.resolve(phrase);
            if (!date)
                if (const std::optional<datedetector::Phrase> alone = weekdayAlone(phrase))
                    date = resolver.resolve(*alone);
            if (date) found.push_back(std::move(*date));
        }
        return found;
    }

private:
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
