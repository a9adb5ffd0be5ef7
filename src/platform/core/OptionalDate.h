#pragma once

#include "platform/core/Date.h"

#include <cmath>
#include <compare>
#include <limits>
#include <optional>

namespace tavlin::platform {

// A date or none, read as a std::optional<Date> is, in the size of a date:
// none is a date that is not a number, which no clock or file gives. Held by
// every reminder twice, a std::optional's flag cost eight bytes each.
class OptionalDate {
public:
    constexpr OptionalDate() = default;
    constexpr OptionalDate(std::nullopt_t) {}                  // NOLINT: reads as std::optional
    constexpr OptionalDate(Date date) : date_(date) {}         // NOLINT
    constexpr OptionalDate(const std::optional<Date>& date) {  // NOLINT
        if (date) date_ = *date;
    }

    bool has_value() const { return !std::isnan(date_.secondsSince1970()); }
    explicit operator bool() const { return has_value(); }
    const Date& operator*() const { return date_; }
    const Date* operator->() const { return &date_; }
    Date value() const {
        if (!has_value()) throw std::bad_optional_access();
        return date_;
    }
    Date value_or(Date fallback) const { return has_value() ? date_ : fallback; }
    Date& emplace(Date date) { return date_ = date; }
    void reset() { date_ = none(); }

    std::optional<Date> optional() const { return has_value() ? std::optional(date_) : std::nullopt; }
    operator std::optional<Date>() const { return optional(); }  // NOLINT

    friend bool operator==(const OptionalDate& a, const OptionalDate& b) { return a.optional() == b.optional(); }
    friend bool operator==(const OptionalDate& a, const std::optional<Date>& b) { return a.optional() == b; }
    friend bool operator==(const OptionalDate& a, Date b) { return a.optional() == b; }
    friend bool operator==(const OptionalDate& a, std::nullopt_t) { return !a.has_value(); }
    // As std::optional orders: none before any date.
    friend std::partial_ordering operator<=>(const OptionalDate& a, const OptionalDate& b) {
        return a.optional() <=> b.optional();
    }

private:
    static constexpr Date none() { return Date::fromSecondsSince1970(std::numeric_limits<double>::quiet_NaN()); }
    Date date_ = none();
};

}  // namespace tavlin::platform
