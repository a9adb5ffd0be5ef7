#pragma once

#include <optional>

namespace tavlin::platform {

// Whether the desktop asks applications to leave out animations: GNOME's
// "enable-animations" switched off, or the desktop portal's reduced-motion
// preference (DesktopAppearance). The first call starts reading the setting
// over the session bus without waiting for it: the answer is false until the
// desktop has answered, and stays false where nothing answers. Main thread
// only.
bool reduceMotion();

// Fixes the answer for tests and the view gallery; nothing gives the
// desktop's answer back.
void setReduceMotionOverride(std::optional<bool> reduce);

}  // namespace tavlin::platform
