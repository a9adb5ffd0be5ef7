#pragma once

#include "keybindings/Shortcut.h"
#include "platform/desktop/LaunchCommandBinding.h"

#include <QString>

#include <optional>

namespace tavlin::preferences {

// What the General tab says where the desktop gives Tavlin no global
// shortcut: that it gives none, and what the user binds instead on that
// desktop; on sway the exact line for its configuration, with the shortcut
// recorded in the field.
QString shortcutFallbackCaption(platform::LaunchCommandBinding::Desktop desktop,
                                const std::optional<KeyBindings::Shortcut>& shortcut);

}  // namespace tavlin::preferences
