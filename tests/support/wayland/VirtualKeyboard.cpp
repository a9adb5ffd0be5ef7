// A keyboard of a test's own on a wlroots compositor, with the layout a
// user of that keyboard has ("de", "fr"): the compositor and its clients
// read its keys in that layout, as a German keyboard's would be read. On
// KWin, which has no virtual keyboards, its fake input types the keys, in
// KWin's own layout (LAYOUT is then not used).
//
//   wayland_virtual_keyboard LAYOUT
//
// Prints "ready" once the compositor has the keyboard, then types each line
// of its standard input: key codes of the Linux input layer joined by "+"
// ("29+56+21" is Ctrl+Alt and the key right of T), pressed in that order
// and let go in the reverse one, and prints "typed" after each.

#include "fake-input-client.h"
#include "virtual-keyboard-client.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

wl_seat* seat = nullptr;
zwp_virtual_keyboard_manager_v1* manager = nullptr;
org_kde_kwin_fake_input* fakeInput = nullptr;

void global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    else if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener{global, globalRemove};

void say(const char* word) {
    std::printf("%s\n", word);
    std::fflush(stdout);
}

// Each line of standard input: key codes joined by "+", pressed in order,
// let go in the reverse one.
void typeLines(const std::function<void(uint32_t code, bool down)>& send) {
    for (std::string line; std::getline(std::cin, line);) {
        std::vector<uint32_t> codes;
        std::istringstream parts(line);
        for (std::string part; std::getline(parts, part, '+');)
            if (!part.empty()) codes.push_back(uint32_t(std::stoul(part)));
        for (const uint32_t code : codes) send(code, true);
        for (auto code = codes.rbegin(); code != codes.rend(); ++code) send(*code, false);
        say("typed");
    }
}

int typeWithFakeInput(wl_display* display) {
    org_kde_kwin_fake_input_authenticate(fakeInput, "Tavlin's tests", "typing keys");
    wl_display_roundtrip(display);
    say("ready");
    const auto send = [&](uint32_t code, bool down) {
        org_kde_kwin_fake_input_keyboard_key(fakeInput, code,
                                             down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        wl_display_roundtrip(display);
    };
    typeLines(send);
    wl_display_disconnect(display);
    return 0;
}

uint32_t now() {
    static uint32_t time = 0;
    return ++time;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LAYOUT\n", argv[0]);
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!manager && fakeInput) return typeWithFakeInput(display);
    if (!seat || !manager) {
        std::fprintf(stderr, "the compositor offers no virtual keyboards\n");
        return 1;
    }

    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{.layout = argv[1]};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) {
        std::fprintf(stderr, "no layout %s\n", argv[1]);
        return 1;
    }
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != ssize_t(size)) {
        std::fprintf(stderr, "no keymap file\n");
        return 1;
    }
    xkb_state* state = xkb_state_new(keymap);

    zwp_virtual_keyboard_v1* keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, uint32_t(size));
    wl_display_roundtrip(display);
    say("ready");

    const auto send = [&](uint32_t code, bool down) {
        zwp_virtual_keyboard_v1_key(keyboard, now(), code,
                                    down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        xkb_state_update_key(state, code + 8, down ? XKB_KEY_DOWN : XKB_KEY_UP);
        zwp_virtual_keyboard_v1_modifiers(keyboard, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                                          xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
                                          xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
                                          xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
        wl_display_roundtrip(display);
    };
    typeLines(send);
    zwp_virtual_keyboard_v1_destroy(keyboard);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
