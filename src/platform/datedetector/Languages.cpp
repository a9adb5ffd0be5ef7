#include "platform/datedetector/Languages.h"

namespace tavlin::platform::datedetector {

const std::vector<const DetectorLanguage*>& detectorLanguages() {
    static const std::vector<const DetectorLanguage*> languages{
        &englishDates(),   &dutchDates(),      &germanDates(),    &frenchDates(),   &spanishDates(),
        &italianDates(),   &portugueseDates(), &polishDates(),    &danishDates(),   &swedishDates(),
        &norwegianDates(), &czechDates(),      &romanianDates(),  &croatianDates(), &greekDates(),
        &turkishDates(),   &finnishDates(),    &hungarianDates(), &hebrewDates(),   &swahiliDates(),
    };
    return languages;
}

std::vector<PeriodEnd> periodEndsOf(std::vector<PeriodEnd> ends, const QStringList& heads,
                                    const std::vector<PeriodEnd>& periods) {
    for (const QString& head : heads)
        for (const PeriodEnd& period : periods)
            ends.push_back({head + u' ' + period.word, period.period, period.ahead});
    return ends;
}

}  // namespace tavlin::platform::datedetector
