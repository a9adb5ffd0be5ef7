#include "platform/core/ShortDateFormats.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace tavlin::platform {

ShortDateFormats::ShortDateFormats(const Calendar& calendar)
    : locale_(calendar.locale()),
      zone_(calendar.timeZone()),
      time_(locale_.shortTimePattern(), locale_, zone_),
      day_(locale_.bestPattern(u"EEEdMMM"_s), locale_, zone_),
      dayInYear_(locale_.bestPattern(u"EEEdMMMy"_s), locale_, zone_) {}

const ShortDateFormats& ShortDateFormats::of(const Calendar& calendar) {
    // Making the formats costs far more than using them: a panel asks at
    // every keystroke.
    thread_local std::unique_ptr<ShortDateFormats> kept;
    if (!kept || !(kept->locale_ == calendar.locale()) || !(kept->zone_ == calendar.timeZone()))
        kept = std::make_unique<ShortDateFormats>(calendar);
    return *kept;
}

QString ShortDateFormats::weekdayDayMonthFrom(Date date, Date now, const Calendar& calendar) const {
    const std::optional<Date> yearAhead = calendar.dateByAdding(CalendarComponent::Year, 1, now);
    const std::optional<Date> yearBack = calendar.dateByAdding(CalendarComponent::Year, -1, now);
    if ((yearAhead && date > *yearAhead) || (yearBack && date < *yearBack)) return weekdayDayMonthYear(date);
    return weekdayDayMonth(date);
}

}  // namespace tavlin::platform
