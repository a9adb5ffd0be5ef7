#pragma once

#include "platform/core/SharedBox.h"

#include <optional>
#include <utility>

namespace tavlin::platform {

// An optional value whose copies share one instance until one of them is
// changed. It reads as std::optional does. A reminder is copied from the
// store into the model, the panel's rows and the tools' answers; its date
// components were most of its size, and held inline they were copied (and
// kept) once for every copy of the reminder.
//
// Reading never copies; a change goes through edit(), which first makes the
// instance this copy's own, so that no read of a non-const copy copies by
// accident. Copies may go to other threads; an instance is changed only by
// the one thread that holds its only copy.
template <class T>
class SharedOptional {
public:
    SharedOptional() = default;
    SharedOptional(std::nullopt_t) {}                       // NOLINT: reads as std::optional
    SharedOptional(T value) { emplace(std::move(value)); }  // NOLINT
    SharedOptional(const std::optional<T>& value) {         // NOLINT
        if (value) emplace(*value);
    }

    SharedOptional& operator=(std::nullopt_t) {
        reset();
        return *this;
    }
    SharedOptional& operator=(T value) {
        emplace(std::move(value));
        return *this;
    }
    SharedOptional& operator=(const std::optional<T>& value) {
        if (value) emplace(*value);
        else reset();
        return *this;
    }

    bool has_value() const { return bool(value_); }
    explicit operator bool() const { return has_value(); }

    const T& operator*() const { return *value_.get(); }
    const T* operator->() const { return value_.get(); }
    const T& value() const {
        if (!value_) throw std::bad_optional_access();
        return *value_.get();
    }
    template <class U>
    T value_or(U&& fallback) const {
        return value_ ? *value_.get() : T(std::forward<U>(fallback));
    }

    T& emplace(T value) { return value_.emplace(std::move(value)); }
    void reset() { value_.reset(); }
    // The value, to change; one is made first when there is none.
    T& edit() { return value_.edit(); }

    // A copy where a std::optional is wanted.
    operator std::optional<T>() const {  // NOLINT
        return value_ ? std::optional<T>(*value_.get()) : std::nullopt;
    }
    std::optional<T> toOptional() const { return *this; }

    friend bool operator==(const SharedOptional& a, const SharedOptional& b) {
        if (a.value_.sharesWith(b.value_)) return true;
        return a.value_ && b.value_ && *a.value_.get() == *b.value_.get();
    }
    friend bool operator==(const SharedOptional& a, const std::optional<T>& b) {
        return a.has_value() == b.has_value() && (!a.value_ || *a.value_.get() == *b);
    }
    friend bool operator==(const SharedOptional& a, const T& b) { return a.value_ && *a.value_.get() == b; }
    friend bool operator==(const SharedOptional& a, std::nullopt_t) { return !a.value_; }

private:
    // Nothing changes a shared instance but edit().
    SharedBox<T> value_;
};

}  // namespace tavlin::platform
