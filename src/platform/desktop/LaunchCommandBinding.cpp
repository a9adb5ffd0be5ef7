#include "platform/desktop/LaunchCommandBinding.h"

#include "platform/desktop/KeyboardLayout.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace tavlin::platform::LaunchCommandBinding {

QString advice(Desktop desktop, std::optional<KeyChord> chord) {
    if (desktop == Desktop::sway) {
        if (const std::optional<QString> line = chord ? swayLine(*chord) : std::nullopt)
            return u"add “%1” to sway’s config instead"_s.arg(*line);
        return u"bind “%1” with bindsym in sway’s config instead"_s.arg(command);
    }
    return u"bind “%1” to a key in the desktop’s keyboard settings instead"_s.arg(command);
}

QString advice(std::optional<KeyChord> chord) { return advice(currentDesktop(), chord); }

Desktop desktopOf(const QString& currentDesktop, bool swaySocket) {
    const QStringList names = currentDesktop.split(u':', Qt::SkipEmptyParts);
    const auto named = [&](QLatin1StringView name) { return names.contains(name, Qt::CaseInsensitive); };
    if (named("KDE"_L1)) return Desktop::kde;
    if (named("GNOME"_L1)) return Desktop::gnome;
    if (named("sway"_L1) || swaySocket) return Desktop::sway;
    return Desktop::other;
}

Desktop currentDesktop() {
    return desktopOf(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), !qEnvironmentVariableIsEmpty("SWAYSOCK"));
}

std::optional<QString> swayLine(KeyChord chord) {
    const std::optional<QString> keys =
        KeyboardLayout::current().notation(chord, {"Ctrl"_L1, "Alt"_L1, "Shift"_L1, "Mod4"_L1});
    if (!keys) return std::nullopt;
    return u"bindsym %1 exec %2"_s.arg(*keys, command);
}

}  // namespace tavlin::platform::LaunchCommandBinding
