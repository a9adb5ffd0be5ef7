#pragma once

#include "platform/desktop/HotKeyBackend.h"

#include <QLatin1StringView>
#include <QString>

#include <memory>
#include <optional>

struct xkb_keymap;

namespace tavlin::platform {

// Which character each key of a keyboard types, by X keycode (the Linux
// input code + 8, the numbering XKB keymaps use everywhere).
class KeyboardLayout {
public:
    // The layout the user types with now: on X11 the server's keymap in its
    // current group, read afresh at each call; on Wayland the keymap the
    // compositor gives keyboards now, in its first group; elsewhere the
    // system default (XKB_DEFAULT_LAYOUT and its siblings, else "us").
    static KeyboardLayout current();
    // A layout of the XKB database ("us", "de", "fr", or with a variant
    // "ch(fr)"; several groups "us,gr"), in the group given; an unknown name gives
    // a layout in which no key types anything.
    static KeyboardLayout named(const QString& layout, quint32 group = 0);
    // The same keyboard in its first group, the one X's core keymap names
    // keys by (the Latin one of Debian's "us,gr").
    KeyboardLayout firstGroup() const { return KeyboardLayout(keymap_, 0, fallback_); }

    // The one character the key types without modifiers; nothing for keys
    // that type none or a control character (dead keys, Shift, F1, Return…).
    std::optional<QString> character(quint32 keyCode) const;
    // What the key's cap shows: its character, or for a dead key the accent
    // it puts on the next letter, as it stands alone ("^" for the German
    // dead_circumflex); nothing for keys of neither kind.
    std::optional<QString> label(quint32 keyCode) const;
    // The XKB name of the symbol the key gives without modifiers ("k",
    // "space", "F1", "Return"); nothing for a key without one.
    std::optional<QString> symbolName(quint32 keyCode) const;

    // The key's one symbol (keysym) at a shift level (0 without modifiers,
    // 1 with Shift), in the layout's group.
    std::optional<quint32> symbol(quint32 keyCode, quint32 level = 0) const;
    // Whether Caps Lock changes what the key types, as it does on the keys
    // of letters.
    bool followsCapsLock(quint32 keyCode) const;
    // Whether the symbol is a dead key's, which types nothing by itself.
    static bool isDeadKey(quint32 symbol);

    // The chord as desktops write key bindings: the names of its modifiers
    // (control, alt, shift, super, in that order), then the key's symbol
    // name, joined by the separator; nothing for a key without a name.
    struct ModifierNames {
        QLatin1StringView control, alt, shift, super;
        QLatin1StringView separator{"+"};
    };
    std::optional<QString> notation(KeyChord chord, const ModifierNames& names) const;

private:
    KeyboardLayout(std::shared_ptr<xkb_keymap> keymap, quint32 group, std::shared_ptr<KeyboardLayout> fallback = {})
        : keymap_(std::move(keymap)), group_(group), fallback_(std::move(fallback)) {}

    std::shared_ptr<xkb_keymap> keymap_;
    quint32 group_ = 0;
    // Names the keys the keymap leaves out: a virtual keyboard's keymap may
    // hold only the keys it types.
    std::shared_ptr<KeyboardLayout> fallback_;
};

}  // namespace tavlin::platform
