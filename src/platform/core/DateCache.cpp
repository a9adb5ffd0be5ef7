#include "platform/core/DateCache.h"

namespace tavlin::platform {

// Every field is packed, in order, whether or not an earlier one fit.
std::optional<PackedDate> PackedDate::of(const DateComponents& c) {
    if (c.calendar || c.era || c.nanosecond || c.weekday || c.weekdayOrdinal || c.weekOfMonth || c.weekOfYear ||
        c.yearForWeekOfYear)
        return std::nullopt;
    std::uint64_t fields = 0;
    const auto put = [&fields](const std::optional<int>& value, int bits, int limit) {
        const bool fits = !value || (*value >= 0 && *value < limit);
        fields = (fields << bits) | (value && fits ? static_cast<std::uint64_t>(*value) + 1 : 0);
        return fits;
    };
    bool fit = put(c.year, 16, 65535);
    fit = put(c.month, 5, 31) && fit;
    fit = put(c.day, 6, 63) && fit;
    fit = put(c.hour, 6, 63) && fit;
    fit = put(c.minute, 7, 127) && fit;
    fit = put(c.second, 7, 127) && fit;
    if (!fit) return std::nullopt;
    return PackedDate{fields, c.timeZone ? &c.timeZone->icu() : nullptr};
}

std::optional<Date> DateCache::date(const DateComponents& components) {
    const std::optional<PackedDate> key = PackedDate::of(components);
    if (!key) return calendar_.date(components);
    if (const auto found = dates_.find(*key); found != dates_.end()) return found->second.date;
    // Bounded: a store of ordinary size never comes near it.
    if (dates_.size() > 200000) dates_.clear();
    return dates_.emplace(*key, Kept{calendar_.date(components), components.timeZone}).first->second.date;
}

}  // namespace tavlin::platform
