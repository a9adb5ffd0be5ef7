#pragma once

#include "platform/core/Calendar.h"
#include "platform/core/Date.h"
#include "platform/core/Locale.h"
#include "platform/core/TextRange.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tavlin::platform {

// The order in which a region writes the numbers of a date ("12/5").
enum class NumericDateOrder { monthDayYear, dayMonthYear, yearMonthDay };

// From the locale's short date pattern: en-US gives month first, en-GB and
// most of Europe day first, sv and hu year first.
NumericDateOrder numericDateOrder(const Locale& locale);

// What the phrases of one search are read against.
struct DetectionContext {
    Date reference;         // the moment that relative words count from
    Calendar calendar;      // its zone and week rules place the days
    QStringList languages;  // codes of the languages to read ("de", "en"); English is always read
    NumericDateOrder numericOrder = NumericDateOrder::dayMonthYear;
    // Where clocks show 12 hours, "at 6" is said of the evening as "at 5"
    // is: an hour on the dial from 1 to 6 with nothing saying its half of
    // the day is in the afternoon. Elsewhere that holds from 1 to 5.
    bool twelveHourClock = false;
};

// One date or time phrase of a text.
struct DetectedDate {
    TextRange range;
    Date date;  // 12:00 local when the phrase names no time
    // What the phrase itself states. The parser decides from the matched
    // text instead; these serve the detector's own checks.
    bool dayWritten = false;
    bool timeWritten = false;
    // The time is only the usual hour of a part of the day ("tonight",
    // "Sonntagabend"), not a clock time.
    bool partOfDay = false;
    // An hour from 1 to 5 read as p.m. for want of anything saying which
    // half of the day it is ("5:30" is 17:30).
    bool afternoonGuessed = false;
    // The hour as said on a 12-hour dial (1 to 12) when nothing in the
    // phrase says which half of the day it is ("at 8", "8:30", "halb 8"):
    // a part of the day said apart from it may still place it.
    std::optional<int> dialHour;
    std::optional<QString> zoneIdentifier;  // only when the text states a zone ("Z", "+02:00", "UTC")
    double durationSeconds = 0;             // above 0 only for a written range ("5-6pm")

    friend bool operator==(const DetectedDate&, const DetectedDate&) = default;
};

// What one word says of time among the detector's words: a count ("two"),
// a part of the day ("evening", "noon", "tonight"), a day ("tomorrow", a
// span of hours or days), a weekday, a week ("weekend", "weeks"), a month
// ("next month", "months") or a month's name. `number` is a count's value.
struct TimeWord {
    enum class Kind { count, partOfDay, day, weekday, week, month, monthName, year };
    Kind kind = Kind::day;
    int number = 0;

    friend bool operator==(const TimeWord&, const TimeWord&) = default;
};

// The hour of the day that an hour on the 12-hour dial (1 to 12) is in a
// part of the day whose usual hour is `partHour` (9 morning, 15 afternoon,
// 19 evening, 21 night): a morning keeps it, an afternoon or an evening
// takes it past noon ("tomorrow evening at 8" is 20:00), a night's small
// hours fall after its midnight ("Friday night at 2"), and 12 is noon by day
// and midnight from the evening on.
struct HourInPartOfDay {
    int hour = 0;
    bool nextDay = false;  // after the midnight that ends the day the part is of
};
HourInPartOfDay hourInPartOfDay(int dialHour, int partHour);

// Finds the dates and times written in a text, in the twenty languages of
// the quick-add language. Immutable once made: its const members may run
// on any thread.
class DateDetector {
public:
    // The detector over its lexicon (ICU's calendar names and the hand
    // tables, read from the table made of them); nothing when the table
    // holds no words.
    static std::unique_ptr<DateDetector> create();
    virtual ~DateDetector() = default;

    // The phrases that lie wholly inside `range` (text outside it counts as
    // absent), in order of location and never overlapping. A phrase that
    // names no existing date (30 February, 25:00) gives no match.
    virtual std::vector<DetectedDate> matches(const QString& text, TextRange range,
                                              const DetectionContext& context) const = 0;
    std::optional<DetectedDate> firstMatch(const QString& text, TextRange range, const DetectionContext& context) const;

    // What the single word `word` names of time in these languages (English
    // always among them); nothing for any other word. A word the detector
    // takes only beside another ("sun", "sat") is none.
    virtual std::optional<TimeWord> timeWord(const QString& word, const QStringList& languages) const;
};

}  // namespace tavlin::platform
