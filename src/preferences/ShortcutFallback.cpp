#include "preferences/ShortcutFallback.h"

#include "keybindings/GlobalHotKeys.h"

using namespace Qt::StringLiterals;

namespace tavlin::preferences {

namespace LaunchCommandBinding = platform::LaunchCommandBinding;

QString shortcutFallbackCaption(LaunchCommandBinding::Desktop desktop,
                                const std::optional<KeyBindings::Shortcut>& shortcut) {
    const QString command = LaunchCommandBinding::command;
    if (desktop == LaunchCommandBinding::Desktop::sway) {
        const std::optional<platform::KeyChord> chord = shortcut ? KeyBindings::chordOf(*shortcut) : std::nullopt;
        if (const std::optional<QString> line = chord ? LaunchCommandBinding::swayLine(*chord) : std::nullopt)
            return u"sway gives Tavlin no global shortcut. For %1, add this line to sway’s config "
                   u"(~/.config/sway/config), then reload sway:\n%2"_s.arg(shortcut->description(), *line);
        return u"sway gives Tavlin no global shortcut. Record one here for the line to add to sway’s config, or bind "
               u"“%1” with bindsym."_s.arg(command);
    }
    if (desktop == LaunchCommandBinding::Desktop::gnome)
        return u"This GNOME gives Tavlin no global shortcut. Tavlin can add the shortcut recorded here to GNOME’s "
               u"keyboard shortcuts, where it runs “%1”."_s.arg(command);
    return u"This desktop gives Tavlin no global shortcut: bind “%1” to a key in its keyboard settings."_s.arg(command);
}

}  // namespace tavlin::preferences
