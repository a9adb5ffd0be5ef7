#pragma once

#include <functional>

class QAccessibleEvent;

// The events the views send to assistive technology, through one door, so
// that tests can hear them where no accessibility bridge runs (Qt sends
// events only while a bridge is active).
namespace tavlin::rows::AccessibleEvents {

// Hands `event` to the accessibility bridge, or to the recorder set.
void send(QAccessibleEvent& event);

// While set, every event goes to `recorder` instead; empty ends it. Tests
// only.
void setRecorder(std::function<void(QAccessibleEvent&)> recorder);

}  // namespace tavlin::rows::AccessibleEvents
