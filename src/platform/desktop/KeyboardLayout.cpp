#include "platform/desktop/KeyboardLayout.h"

#include "platform/desktop/X11Connection.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>
#include <QGuiApplication>
#include <QStringList>

#include <cstring>
#include <iterator>

#include <sys/mman.h>
#include <unistd.h>

namespace tavlin::platform {

namespace {

struct ContextDeleter {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct StateDeleter {
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};
using Context = std::unique_ptr<xkb_context, ContextDeleter>;
using State = std::unique_ptr<xkb_state, StateDeleter>;

std::shared_ptr<xkb_keymap> ownedKeymap(xkb_keymap* keymap) {
    if (!keymap) return nullptr;
    return std::shared_ptr<xkb_keymap>(keymap, xkb_keymap_unref);
}

// One context for every keymap: it only holds the XKB database's paths and
// the environment, which do not change while Tavlin runs. Null when xkbcommon
// cannot make one. Layouts are read on the main thread alone.
xkb_context* sharedContext() {
    static const Context context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    return context.get();
}

// Whether the server speaks XKB. Asking is a round trip, and the answer holds
// for the one connection Qt keeps for the process's life.
bool setUpXkb(xcb_connection_t* connection) {
    static const bool hasXkb =
        xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr);
    return hasXkb;
}

// The keymap a Wayland compositor gives its clients' keyboards: the one the
// key events Qt receives are typed in (a German layout's key labelled Z is
// "z", not the US "y"). Read over a connection of its own, whose keyboard
// the compositor tells of every new keymap (a layout changed, another
// keyboard typing). Main thread only.
class WaylandKeymap {
public:
    static WaylandKeymap& instance() {
        static WaylandKeymap keymap;
        return keymap;
    }
    ~WaylandKeymap() {
        if (keyboard_) wl_keyboard_destroy(keyboard_);  // the connection ends anyway
        if (seat_) wl_seat_destroy(seat_);
        if (registry_) wl_registry_destroy(registry_);
        if (display_) wl_display_disconnect(display_);
    }
    WaylandKeymap(const WaylandKeymap&) = delete;
    WaylandKeymap& operator=(const WaylandKeymap&) = delete;

    // The compositor's keymap now; null without one (no compositor, no
    // keyboard on the seat).
    std::shared_ptr<xkb_keymap> current() {
        // A round trip takes every keymap sent before it: one that came with
        // the key just pressed is among them.
        if (display_ && wl_display_roundtrip(display_) < 0) {
            wl_display_disconnect(display_);
            display_ = nullptr;
            keyboard_ = nullptr;
            seat_ = nullptr;
            registry_ = nullptr;
        }
        return keymap_;
    }

private:
    WaylandKeymap() : display_(wl_display_connect(nullptr)) {
        if (!display_) return;
        registry_ = wl_display_get_registry(display_);
        static const wl_registry_listener registryListener{
            .global =
                [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
                    auto* self = static_cast<WaylandKeymap*>(data);
                    if (self->seat_ || std::strcmp(interface, wl_seat_interface.name) != 0) return;
                    self->seat_ = static_cast<wl_seat*>(
                        wl_registry_bind(registry, name, &wl_seat_interface, std::min<uint32_t>(version, 5)));
                    wl_seat_add_listener(self->seat_, &seatListener, self);
                },
            .global_remove = [](void*, wl_registry*, uint32_t) {},
        };
        wl_registry_add_listener(registry_, &registryListener, this);
        // The seat, then its capabilities and the keyboard's first keymap.
        for (int trip = 0; trip < 3; ++trip) wl_display_roundtrip(display_);
    }

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    std::shared_ptr<xkb_keymap> keymap_;

    void takeKeymap(uint32_t format, int32_t fd, uint32_t size) {
        xkb_context* context = sharedContext();
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && context && size > 0) {
            void* text = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (text != MAP_FAILED) {
                // The text ends in a NUL, which the size counts.
                if (auto keymap = ownedKeymap(xkb_keymap_new_from_buffer(
                        context, static_cast<const char*>(text), ::strnlen(static_cast<const char*>(text), size),
                        XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)))
                    keymap_ = std::move(keymap);
                ::munmap(text, size);
            }
        }
        ::close(fd);
    }

    // Defined after the class: their functions reach its members, which a
    // static member's own initializer may not while the class is incomplete.
    static const wl_keyboard_listener keyboardListener;
    static const wl_seat_listener seatListener;
};

const wl_keyboard_listener WaylandKeymap::keyboardListener{
    .keymap = [](void* data, wl_keyboard*, uint32_t format, int32_t fd,
                 uint32_t size) { static_cast<WaylandKeymap*>(data)->takeKeymap(format, fd, size); },
    .enter = [](void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {},
    .leave = [](void*, wl_keyboard*, uint32_t, wl_surface*) {},
    .key = [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {},
    .modifiers = [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {},
    .repeat_info = [](void*, wl_keyboard*, int32_t, int32_t) {},
};

const wl_seat_listener WaylandKeymap::seatListener{
    .capabilities =
        [](void* data, wl_seat* seat, uint32_t capabilities) {
            auto* self = static_cast<WaylandKeymap*>(data);
            const bool hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
            // The last keyboard gone: the keymap it had stays the one
            // to name keys by until another comes.
            if (!hasKeyboard && self->keyboard_) {
                if (wl_keyboard_get_version(self->keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
                    wl_keyboard_release(self->keyboard_);
                else wl_keyboard_destroy(self->keyboard_);
                self->keyboard_ = nullptr;
            }
            if (self->keyboard_ || !hasKeyboard) return;
            self->keyboard_ = wl_seat_get_keyboard(seat);
            wl_keyboard_add_listener(self->keyboard_, &keyboardListener, self);
        },
    .name = [](void*, wl_seat*, const char*) {},
};

bool isControlCharacter(char32_t codePoint) { return codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0); }

// The accents of the dead keys that European layouts have, as they are
// written alone: dead_grave is XKB's first dead key, and they go on in this
// order.
constexpr char16_t kDeadKeyAccents[] = {
    u'`',      u'\u00B4', u'^',      u'~',      u'\u00AF', u'\u02D8', u'\u02D9', u'\u00A8',
    u'\u02DA', u'\u02DD', u'\u02C7', u'\u00B8', u'\u02DB', u'\u037A', u'\u309B', u'\u309C',
};
constexpr quint32 kFirstDeadKey = XKB_KEY_dead_grave;
constexpr quint32 kLastDeadKey = 0xfe93;  // dead_longsolidusoverlay

}  // namespace

KeyboardLayout KeyboardLayout::current() {
    if (xcb_connection_t* connection = qtX11Connection()) {
        xkb_context* context = sharedContext();
        const qint32 device = setUpXkb(connection) ? xkb_x11_get_core_keyboard_device_id(connection) : -1;
        if (context && device >= 0) {
            auto keymap =
                ownedKeymap(xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
            const State state(keymap ? xkb_x11_state_new_from_device(keymap.get(), connection, device) : nullptr);
            if (state)
                return KeyboardLayout(keymap, xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE));
        }
    }
    // The database and the environment do not change while Tavlin runs.
    static const auto systemDefault = std::make_shared<KeyboardLayout>(named(QString()));
    if (QGuiApplication::platformName().startsWith(u"wayland"))
        if (std::shared_ptr<xkb_keymap> keymap = WaylandKeymap::instance().current())
            return KeyboardLayout(std::move(keymap), 0, systemDefault);
    return *systemDefault;
}

KeyboardLayout KeyboardLayout::named(const QString& layout, quint32 group) {
    xkb_context* context = sharedContext();
    // "ch(fr)": the layout and its variant, as XKB writes them.
    const QByteArray name = layout.section(u'(', 0, 0).toUtf8();
    QString variantName = layout.section(u'(', 1);
    if (variantName.endsWith(u')')) variantName.chop(1);
    const QByteArray variant = variantName.toUtf8();
    const xkb_rule_names names{.layout = layout.isEmpty() ? nullptr : name.constData(),
                               .variant = variant.isEmpty() ? nullptr : variant.constData()};
    return KeyboardLayout(
        context ? ownedKeymap(xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS)) : nullptr,
        group);
}

std::optional<quint32> KeyboardLayout::symbol(quint32 keyCode, quint32 level) const {
    if (!keymap_) return std::nullopt;
    const xkb_layout_index_t groups = xkb_keymap_num_layouts_for_key(keymap_.get(), keyCode);
    if (groups == 0) return fallback_ ? fallback_->symbol(keyCode, level) : std::nullopt;
    // A key with fewer groups than the keymap types its first one there.
    const xkb_layout_index_t group = group_ < groups ? group_ : 0;
    const xkb_keysym_t* symbols = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap_.get(), keyCode, group, level, &symbols);
    if (count != 1) return std::nullopt;
    return symbols[0];
}

bool KeyboardLayout::followsCapsLock(quint32 keyCode) const {
    if (!keymap_) return false;
    if (xkb_keymap_num_layouts_for_key(keymap_.get(), keyCode) == 0)
        return fallback_ && fallback_->followsCapsLock(keyCode);
    const xkb_mod_index_t lock = xkb_keymap_mod_get_index(keymap_.get(), XKB_MOD_NAME_CAPS);
    const State state(xkb_state_new(keymap_.get()));
    if (!state || lock == XKB_MOD_INVALID) return false;
    xkb_state_update_mask(state.get(), 0, 0, 0, 0, 0, group_);
    // Lock takes part in choosing the key's level where it changes it.
    return xkb_state_mod_index_is_consumed(state.get(), keyCode, lock) > 0;
}

bool KeyboardLayout::isDeadKey(quint32 symbol) { return symbol >= kFirstDeadKey && symbol <= kLastDeadKey; }

std::optional<QString> KeyboardLayout::symbolName(quint32 keyCode) const {
    const std::optional<quint32> keySymbol = symbol(keyCode);
    if (!keySymbol) return std::nullopt;
    char name[64];
    const int length = xkb_keysym_get_name(*keySymbol, name, sizeof name);
    if (length <= 0 || std::size_t(length) >= sizeof name) return std::nullopt;
    return QString::fromLatin1(name, length);
}

std::optional<QString> KeyboardLayout::character(quint32 keyCode) const {
    const std::optional<quint32> keySymbol = symbol(keyCode);
    if (!keySymbol) return std::nullopt;
    const char32_t codePoint = xkb_keysym_to_utf32(*keySymbol);
    if (codePoint == 0 || isControlCharacter(codePoint)) return std::nullopt;
    return QString::fromUcs4(&codePoint, 1);
}

std::optional<QString> KeyboardLayout::label(quint32 keyCode) const {
    if (std::optional<QString> typed = character(keyCode)) return typed;
    const std::optional<quint32> keySymbol = symbol(keyCode);
    if (!keySymbol || !isDeadKey(*keySymbol)) return std::nullopt;
    const quint32 index = *keySymbol - kFirstDeadKey;
    if (index < std::size(kDeadKeyAccents)) return QString(QChar(kDeadKeyAccents[index]));
    // Rarer accents by their name: "belowdot" for dead_belowdot.
    return symbolName(keyCode)->sliced(5);
}

std::optional<QString> KeyboardLayout::notation(KeyChord chord, const ModifierNames& names) const {
    const std::optional<QString> key = symbolName(chord.keyCode);
    if (!key) return std::nullopt;
    QStringList parts;
    for (const auto& [modifier, name] :
         {std::pair{X11Modifier::control, names.control}, std::pair{X11Modifier::alt, names.alt},
          std::pair{X11Modifier::shift, names.shift}, std::pair{X11Modifier::super, names.super}})
        if (chord.modifiers & modifier) parts << QString(name);
    parts << *key;
    return parts.join(names.separator);
}

}  // namespace tavlin::platform
