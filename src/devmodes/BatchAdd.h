#pragma once

#include "platform/core/Task.h"

#include <QString>

namespace tavlin::store {
class ReminderStore;
}

// --add-batch: a text split into tasks, each read by the rules and added at
// once, one line per task and a summary last that counts the tasks not
// added. The reminders stay.
namespace tavlin::devmodes {

// The run's exit status: 0 when every task was added, 1 otherwise, so that
// a script sees a failure without reading the lines.
platform::Task<int> addBatch(store::ReminderStore& store, QString text);

}  // namespace tavlin::devmodes
