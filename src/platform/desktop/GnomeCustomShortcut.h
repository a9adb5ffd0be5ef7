#pragma once

#include "platform/desktop/HotKeyBackend.h"

#include <QLatin1StringView>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace tavlin::platform {

// Tavlin's own entry among GNOME's custom keyboard shortcuts, which GNOME's
// settings daemon runs whatever window has the keyboard (Settings →
// Keyboard → Custom Shortcuts): the relocatable schema
// org.gnome.settings-daemon.plugins.media-keys.custom-keybinding at its own
// path, listed in the media-keys plugin's custom-keybindings. Read and
// written through the gsettings program, so through whichever backend the
// session's GSettings use. It never touches another entry.
class GnomeCustomShortcut {
public:
    static constexpr QLatin1StringView listSchema{"org.gnome.settings-daemon.plugins.media-keys"};
    static constexpr QLatin1StringView listKey{"custom-keybindings"};
    static constexpr QLatin1StringView entrySchema{"org.gnome.settings-daemon.plugins.media-keys.custom-keybinding"};
    static constexpr QLatin1StringView entryPath{
        "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/tavlin/"};
    static constexpr QLatin1StringView entryName{"Tavlin"};

    explicit GnomeCustomShortcut(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

    // Whether gsettings runs and knows GNOME's schemas.
    bool isAvailable() const;
    // The binding of Tavlin's entry as GNOME writes it ("<Control><Alt>t"),
    // while the entry is listed and has one.
    std::optional<QString> binding() const;
    // Adds Tavlin's entry, running the launch command on `chord`, or gives
    // the entry there that chord. Whether it was written.
    bool set(KeyChord chord);
    // Takes Tavlin's entry out of the list and resets its keys; nothing when
    // it is not listed. Whether it is gone.
    bool remove();
    // Calls `changed` after each change of Tavlin's entry or of the list of
    // entries, whoever makes it (GNOME's settings, Tavlin itself), for as
    // long as the returned object lives (gsettings monitor, so that any
    // backend's change signal reaches it).
    std::unique_ptr<QObject> watch(std::function<void()> changed) const;

    // The chord in GNOME's notation, the key named by the current keyboard
    // layout; nothing for a key without a name.
    static std::optional<QString> accelerator(KeyChord chord);
    // A binding in GNOME's notation in words ("Ctrl+Alt+T").
    static QString words(const QString& binding);

private:
    // gsettings' output, trimmed; nothing when it failed.
    std::optional<QString> gsettings(const QStringList& arguments) const;
    std::optional<QStringList> entries() const;
    bool setEntries(const QStringList& paths);
    QString entry() const { return QString(entrySchema) + u':' + QString(entryPath); }

    QProcessEnvironment environment_;
};

}  // namespace tavlin::platform
