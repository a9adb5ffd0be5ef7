#pragma once

#include "platform/eventstore/Reminder.h"

#include <memory>

namespace tavlin::panel {

// A reminder of the panel's list, copied once from the store when the list
// is made and shared by the sections, the rows and the list's item model
// after it: a whole reminder copied at each of them cost more than making
// the rows. It reads as the reminder itself where one is wanted. Copies
// compare equal by the reminders' values.
class SharedReminder {
public:
    SharedReminder() = default;
    SharedReminder(platform::Reminder reminder)  // NOLINT: made where a reminder is given
        : reminder_(std::make_shared<const platform::Reminder>(std::move(reminder))) {}

    explicit operator bool() const { return reminder_ != nullptr; }
    const platform::Reminder& operator*() const { return *reminder_; }
    const platform::Reminder* operator->() const { return reminder_.get(); }
    operator const platform::Reminder&() const { return *reminder_; }  // NOLINT

    friend bool operator==(const SharedReminder& a, const SharedReminder& b) {
        if (a.reminder_ == b.reminder_) return true;
        return a.reminder_ && b.reminder_ && *a.reminder_ == *b.reminder_;
    }

private:
    std::shared_ptr<const platform::Reminder> reminder_;
};

}  // namespace tavlin::panel
