#pragma once

#include "platform/desktop/HotKeyBackend.h"

#include <QLatin1StringView>
#include <QString>

#include <optional>

// Where a desktop gives Tavlin no global shortcut, the user binds a command
// in the desktop's own keyboard settings instead: the command, and how each
// desktop takes it.
namespace tavlin::platform::LaunchCommandBinding {

// Opens or closes the panel, starting Tavlin when needed.
inline constexpr QLatin1StringView command{"gapplication launch com.quorvandell.tavlin"};
// Desktops, as far as binding the command differs between them.
enum class Desktop { kde, gnome, sway, other };

// What the user does, as a log line says it: on sway the bindsym line for
// the chord (sway has no keyboard settings), elsewhere binding the command
// in the desktop's keyboard settings.
QString advice(Desktop desktop, std::optional<KeyChord> chord);
// This session's.
QString advice(std::optional<KeyChord> chord);
// From XDG_CURRENT_DESKTOP (a colon-separated list) and whether sway's IPC
// socket (SWAYSOCK) is named.
Desktop desktopOf(const QString& currentDesktop, bool swaySocket);
// This session's.
Desktop currentDesktop();

// sway's configuration line that binds the command to `chord`
// ("bindsym Ctrl+Alt+t exec gapplication launch com.quorvandell.tavlin"),
// the key named by the current keyboard layout; nothing for a key without
// a name.
std::optional<QString> swayLine(KeyChord chord);

}  // namespace tavlin::platform::LaunchCommandBinding
