#include "preferences/ShortcutFallback.h"

#include "keybindings/Key.h"
#include "keybindings/Modifiers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using tavlin::KeyBindings::Key;
using tavlin::KeyBindings::Shortcut;
using tavlin::platform::LaunchCommandBinding::Desktop;
using tavlin::platform::LaunchCommandBinding::desktopOf;
using tavlin::preferences::shortcutFallbackCaption;
namespace Carbon = tavlin::KeyBindings::CarbonModifier;

namespace {

TEST(ShortcutFallbackTest, TheDesktopIsToldByItsNameOrSwaysSocket) {
    const struct {
        QString currentDesktop;
        bool swaySocket;
        Desktop desktop;
    } cases[] = {
        {u"KDE"_s, false, Desktop::kde}, {u"ubuntu:GNOME"_s, false, Desktop::gnome}, {u"sway"_s, false, Desktop::sway},
        {u""_s, true, Desktop::sway},    {u"Hyprland"_s, false, Desktop::other},     {u""_s, false, Desktop::other},
    };
    for (const auto& [currentDesktop, swaySocket, desktop] : cases)
        EXPECT_EQ(desktopOf(currentDesktop, swaySocket), desktop) << currentDesktop.toStdString();
}

TEST(ShortcutFallbackTest, OnSwayTheCaptionGivesTheConfigLineForTheRecordedShortcut) {
    const struct {
        Shortcut shortcut;
        QString line;
    } cases[] = {
        {Shortcut(Key::t.rawValue, Carbon::control | Carbon::option),
         u"bindsym Ctrl+Alt+t exec gapplication launch com.quorvandell.tavlin"_s},
        {Shortcut(Key::space.rawValue, Carbon::command | Carbon::shift),
         u"bindsym Shift+Mod4+space exec gapplication launch com.quorvandell.tavlin"_s},
        {Shortcut(Key::f1.rawValue, Carbon::control),
         u"bindsym Ctrl+F1 exec gapplication launch com.quorvandell.tavlin"_s},
    };
    for (const auto& [shortcut, line] : cases) {
        const QString caption = shortcutFallbackCaption(Desktop::sway, shortcut);
        EXPECT_TRUE(caption.endsWith(u'\n' + line)) << caption.toStdString();
        EXPECT_TRUE(caption.contains(shortcut.description())) << caption.toStdString();
    }
    EXPECT_TRUE(shortcutFallbackCaption(Desktop::sway, std::nullopt).contains(u"Record one here"_s));
}

// The warning of a refused hot key: sway has no keyboard settings to bind
// the command in, so it gets its config line.
TEST(ShortcutFallbackTest, TheWarningGivesSwayItsBindsymLineAndOtherDesktopsTheirKeyboardSettings) {
    using tavlin::platform::KeyChord;
    namespace X11 = tavlin::platform::X11Modifier;
    const KeyChord controlAltT{28, X11::control | X11::alt};
    const struct {
        Desktop desktop;
        std::optional<KeyChord> chord;
        QString advice;
    } cases[] = {
        {Desktop::sway, controlAltT,
         u"add “bindsym Ctrl+Alt+t exec gapplication launch com.quorvandell.tavlin” to sway’s config instead"_s},
        {Desktop::sway, std::nullopt,
         u"bind “gapplication launch com.quorvandell.tavlin” with bindsym in sway’s config instead"_s},
        {Desktop::other, controlAltT,
         u"bind “gapplication launch com.quorvandell.tavlin” to a key in the desktop’s keyboard settings instead"_s},
    };
    for (const auto& [desktop, chord, advice] : cases)
        EXPECT_EQ(tavlin::platform::LaunchCommandBinding::advice(desktop, chord), advice);
}

TEST(ShortcutFallbackTest, OnGnomeTheCaptionTellsOfGnomesOwnShortcuts) {
    EXPECT_EQ(shortcutFallbackCaption(Desktop::gnome, std::nullopt),
              u"This GNOME gives Tavlin no global shortcut. Tavlin can add the shortcut recorded here to GNOME’s "
              u"keyboard shortcuts, where it runs “gapplication launch com.quorvandell.tavlin”."_s);
}

TEST(ShortcutFallbackTest, ElsewhereTheCaptionNamesTheCommandToBind) {
    for (const Desktop desktop : {Desktop::other, Desktop::kde})
        EXPECT_EQ(shortcutFallbackCaption(desktop, Shortcut(Key::t.rawValue, Carbon::control)),
                  u"This desktop gives Tavlin no global shortcut: bind “gapplication launch com.quorvandell.tavlin” to "
                  u"a key in its keyboard settings."_s);
}

}  // namespace
