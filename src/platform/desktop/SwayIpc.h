#pragma once

#include <QString>

// sway's IPC socket (SWAYSOCK), for what Wayland leaves to the compositor:
// where a window goes.
namespace tavlin::platform::SwayIpc {

// Runs a sway command ("[pid=42] move absolute position 10 20") and waits
// for sway's answer; whether sway ran it. No without sway.
bool run(const QString& command);

}  // namespace tavlin::platform::SwayIpc
