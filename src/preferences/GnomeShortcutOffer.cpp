#include "preferences/GnomeShortcutOffer.h"

#include "keybindings/GlobalHotKeys.h"
#include "keybindings/KeyBindings.h"

namespace tavlin::preferences {

GnomeShortcutOffer::GnomeShortcutOffer(platform::GnomeCustomShortcut gnome, KeyBindings::Name name, QObject* parent)
    : QObject(parent), gnome_(std::move(gnome)), name_(std::move(name)), available_(gnome_.isAvailable()) {
    if (!available_) return;
    held_ = gnome_.binding();
    watch_ = gnome_.watch([this] {
        const std::optional<QString> held = gnome_.binding();
        if (held == held_) return;
        held_ = held;
        emit changed();
    });
}

std::optional<QString> GnomeShortcutOffer::heldKeys() const {
    if (!held_) return std::nullopt;
    return platform::GnomeCustomShortcut::words(*held_);
}

std::optional<QString> GnomeShortcutOffer::recordedAccelerator() const {
    const std::optional<KeyBindings::Shortcut> shortcut = KeyBindings::getShortcut(name_);
    const std::optional<platform::KeyChord> chord = shortcut ? KeyBindings::chordOf(*shortcut) : std::nullopt;
    return chord ? platform::GnomeCustomShortcut::accelerator(*chord) : std::nullopt;
}

bool GnomeShortcutOffer::offers() const {
    const std::optional<QString> recorded = available_ ? recordedAccelerator() : std::nullopt;
    return recorded && recorded != held_;
}

void GnomeShortcutOffer::accept() {
    const std::optional<KeyBindings::Shortcut> shortcut = KeyBindings::getShortcut(name_);
    const std::optional<platform::KeyChord> chord = shortcut ? KeyBindings::chordOf(*shortcut) : std::nullopt;
    failed_ = !chord || !gnome_.set(*chord);
    held_ = gnome_.binding();
    emit changed();
}

void GnomeShortcutOffer::refresh() {
    if (!available_) return;
    held_ = gnome_.binding();
    failed_ = false;
    emit changed();
}

void GnomeShortcutOffer::shortcutChanged() {
    // Cleared in the field: GNOME would otherwise go on running Tavlin with it.
    if (available_ && held_ && !KeyBindings::getShortcut(name_)) gnome_.remove();
    refresh();
}

}  // namespace tavlin::preferences
