#pragma once

#include "keybindings/Name.h"
#include "platform/desktop/GnomeCustomShortcut.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace tavlin::preferences {

// The General tab's offer, on a GNOME that gives Tavlin no global shortcut,
// to put the shortcut recorded for a Name into GNOME's own custom keyboard
// shortcuts, which GNOME runs whatever has the keyboard: one button, taken
// only when the user presses it, that adds Tavlin's entry or gives it the
// recorded shortcut; and the key GNOME holds for Tavlin. Clearing the
// Name's shortcut removes Tavlin's entry. A key changed in GNOME's settings
// is read again as it changes. Widget-free; main thread only.
class GnomeShortcutOffer : public QObject {
    Q_OBJECT

public:
    GnomeShortcutOffer(platform::GnomeCustomShortcut gnome, KeyBindings::Name name, QObject* parent = nullptr);

    // GNOME's schemas are there to hold an entry (asked once).
    bool isAvailable() const { return available_; }
    // The key GNOME runs Tavlin with, in words, while its entry has one.
    std::optional<QString> heldKeys() const;
    // A shortcut is recorded that GNOME does not run Tavlin with.
    bool offers() const;
    // Whether GNOME already has an entry of Tavlin's to update.
    bool updates() const { return held_.has_value(); }
    // The last acceptance could not be written.
    bool failed() const { return failed_; }

    // The user's choice: Tavlin's entry runs it with the recorded shortcut.
    void accept();
    // Reads GNOME's entry again.
    void refresh();
    // The Name's shortcut was stored or cleared: a clear removes Tavlin's
    // entry too.
    void shortcutChanged();

signals:
    void changed();

private:
    std::optional<QString> recordedAccelerator() const;

    platform::GnomeCustomShortcut gnome_;
    KeyBindings::Name name_;
    bool available_;
    std::optional<QString> held_;  // in GNOME's notation
    bool failed_ = false;
    std::unique_ptr<QObject> watch_;
};

}  // namespace tavlin::preferences
