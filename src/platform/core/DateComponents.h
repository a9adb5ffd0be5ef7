#pragma once

#include "platform/core/Calendar.h"
#include "platform/core/SharedOptional.h"
#include "platform/core/TimeZone.h"

#include <climits>
#include <compare>
#include <iosfwd>
#include <optional>
#include <stdexcept>

namespace tavlin::platform {

// One numeric field of a date or none, read as a std::optional<int> is, in
// four bytes: a date held thirteen of them, and every reminder a date or
// two. INT_MIN, which no field takes, stands for none.
class ComponentValue {
public:
    constexpr ComponentValue() = default;
    constexpr ComponentValue(std::nullopt_t) {}                                           // NOLINT: as std::optional
    constexpr ComponentValue(int value) : value_(value) {}                                // NOLINT
    constexpr ComponentValue(std::optional<int> value) : value_(value.value_or(none)) {}  // NOLINT

    constexpr bool has_value() const { return value_ != none; }
    constexpr explicit operator bool() const { return has_value(); }
    constexpr int operator*() const { return value_; }
    constexpr int value() const {
        if (!has_value()) throw std::bad_optional_access();
        return value_;
    }
    constexpr int value_or(int fallback) const { return has_value() ? value_ : fallback; }
    constexpr void reset() { value_ = none; }
    constexpr int& emplace(int value) { return value_ = value; }
    constexpr std::optional<int> optional() const { return has_value() ? std::optional(value_) : std::nullopt; }
    constexpr operator std::optional<int>() const { return optional(); }  // NOLINT

    friend constexpr bool operator==(ComponentValue a, ComponentValue b) { return a.value_ == b.value_; }
    friend constexpr bool operator==(ComponentValue a, int b) { return a.value_ == b; }
    friend constexpr bool operator==(ComponentValue a, std::nullopt_t) { return !a.has_value(); }
    friend constexpr bool operator==(ComponentValue a, const std::optional<int>& b) { return a.optional() == b; }
    // As std::optional orders: none before any value.
    friend constexpr std::strong_ordering operator<=>(ComponentValue a, ComponentValue b) {
        return a.optional() <=> b.optional();
    }
    friend constexpr std::strong_ordering operator<=>(ComponentValue a, int b) { return a.optional() <=> b; }
    friend constexpr std::strong_ordering operator<=>(ComponentValue a, const std::optional<int>& b) {
        return a.optional() <=> b;
    }

private:
    static constexpr int none = INT_MIN;
    int value_ = none;
};

// Fields of a date, each one optional: an absent field differs from 0. The
// empty initializers let callers name only the fields they give
// ({.year = 2026, .month = 3}) without warnings.
struct DateComponents {
    SharedOptional<Calendar> calendar{};  // seldom given: shared, not held inline
    std::optional<TimeZone> timeZone{};
    ComponentValue era{};
    ComponentValue year{};
    ComponentValue month{};  // 1 … 12
    ComponentValue day{};
    ComponentValue hour{};
    ComponentValue minute{};
    ComponentValue second{};
    ComponentValue nanosecond{};
    ComponentValue weekday{};  // 1 = Sunday … 7 = Saturday
    ComponentValue weekdayOrdinal{};
    ComponentValue weekOfMonth{};
    ComponentValue weekOfYear{};
    ComponentValue yearForWeekOfYear{};

    // The numeric field of a component; nothing for TimeZone and Calendar,
    // which setValue() leaves alone.
    std::optional<int> value(CalendarComponent component) const;
    void setValue(CalendarComponent component, std::optional<int> value);

    // A readable form for logs and test failures, the given fields only:
    // "{year: 2026, month: 3, day: 4, hour: 10, timeZone: Europe/Amsterdam}".
    QString description() const;

    // A time of day is given: an hour or a minute.
    bool hasTime() const { return hour || minute; }

    friend bool operator==(const DateComponents&, const DateComponents&) = default;
};

std::ostream& operator<<(std::ostream& out, const DateComponents& components);

// Components that may be missing, read where they stand: those of a line's
// reading (std::optional) and a reminder's shared ones alike, neither copied.
// Only for the length of a call.
class DateComponentsView {
public:
    DateComponentsView(std::nullopt_t) {}  // NOLINT: passed as the optionals are
    DateComponentsView(const DateComponents& components) : components_(&components) {}  // NOLINT
    DateComponentsView(const std::optional<DateComponents>& components)                 // NOLINT
        : components_(components ? &*components : nullptr) {}
    DateComponentsView(const SharedOptional<DateComponents>& components)  // NOLINT
        : components_(components ? &*components : nullptr) {}

    explicit operator bool() const { return components_ != nullptr; }
    const DateComponents& operator*() const { return *components_; }
    const DateComponents* operator->() const { return components_; }

private:
    const DateComponents* components_ = nullptr;
};

}  // namespace tavlin::platform
