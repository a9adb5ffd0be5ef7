#pragma once

#include "parsing/DateCandidates.h"
#include "parsing/DateServices.h"
#include "parsing/ParserVocabulary.h"

#include <QString>

#include <optional>
#include <vector>

// A day and a time written apart, joined into one due date: "friday at
// quarter past 3", "the 5th … 10 to 6".
namespace tavlin::parsing::QuickAddParser {

struct PairedDate {
    platform::DateComponents components;
    platform::TextRange partnerRange;
};

std::optional<PairedDate> pairDateAndTime(const ChosenDate& chosen, const QString& text, const BoundDetector& detector,
                                          const std::vector<DateCandidate>& candidates, platform::Date referenceDate,
                                          const platform::Calendar& calendar, const ParserVocabulary& vocabulary,
                                          bool uses24HourClock);

// The first reading past 5 o'clock (6 o'clock where clocks show 12 hours,
// where "at 6" is said of the evening), else the first one.
std::optional<DialReading> preferredDialReading(const std::vector<DialReading>& readings, bool uses24HourClock = true);

// The first day `day` of a month from today on, at the preferred reading
// (or, today, at the first reading still ahead).
std::optional<platform::DateComponents> ordinalDayDate(int day, const std::vector<DialReading>& readings,
                                                       platform::Date referenceDate, const platform::Calendar& calendar,
                                                       bool uses24HourClock = true);

}  // namespace tavlin::parsing::QuickAddParser
