#pragma once

#include "platform/core/Calendar.h"
#include "platform/core/Date.h"
#include "platform/core/DateComponents.h"
#include "platform/core/TimeZone.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace tavlin::platform {

// Components of a day, a time and a zone, packed as a key: equal keys are
// equal components. Each field and whether it is there take bits of their
// own; the zone is its ICU instance, so one zone read twice is two keys.
struct PackedDate {
    std::uint64_t fields = 0;
    const void* zone = nullptr;

    // Nothing for components with other fields, or fields out of range.
    static std::optional<PackedDate> of(const DateComponents& components);
    friend bool operator==(const PackedDate&, const PackedDate&) = default;

    struct Hash {
        std::size_t operator()(const PackedDate& key) const {
            return std::hash<std::uint64_t>()(key.fields) ^ std::hash<const void*>()(key.zone);
        }
    };
};

// The instants of date components in one calendar, kept by their value:
// reading a time in a zone is the costly part, and among thousands of
// reminders the same dates come again and again. Only components of a
// day, a time and a zone are kept; others are read each time. One thread.
class DateCache {
public:
    explicit DateCache(Calendar calendar) : calendar_(std::move(calendar)) {}

    // calendar().date(components).
    std::optional<Date> date(const DateComponents& components);
    const Calendar& calendar() const { return calendar_; }

private:
    struct Kept {
        std::optional<Date> date;
        std::optional<TimeZone> zone;  // holds the zone its key points at
    };

    Calendar calendar_;
    std::unordered_map<PackedDate, Kept, PackedDate::Hash> dates_;
};

}  // namespace tavlin::platform
