#include "rows/AccessibleEvents.h"

#include <QAccessible>

namespace tavlin::rows::AccessibleEvents {

namespace {

std::function<void(QAccessibleEvent&)>& recorder() {
    static std::function<void(QAccessibleEvent&)> current;
    return current;
}

}  // namespace

void send(QAccessibleEvent& event) {
    if (recorder()) recorder()(event);
    else QAccessible::updateAccessibility(&event);
}

void setRecorder(std::function<void(QAccessibleEvent&)> recorder) {
    AccessibleEvents::recorder() = std::move(recorder);
}

}  // namespace tavlin::rows::AccessibleEvents
