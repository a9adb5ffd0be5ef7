// Tavlin's shortcut on KDE's real daemons: kglobalaccel5 on an X display
// (keys pressed with xdotool) and KWin on Wayland (keys typed through its
// fake input). What System Settings changes is followed in every order,
// every chord the recorder takes fires as KDE names its key in a US and a
// German layout, and a dead key, which fires nothing there, is refused.

#include "keybindings/GlobalHotKeys.h"
#include "keybindings/KeyBindings.h"
#include "platform/desktop/KGlobalAccelHotKeyBackend.h"

#include "HotKeyFixtures.h"
#include "support/KGlobalAccelDaemon.h"
#include "support/KGlobalAccelPresses.h"
#include "support/KWinSession.h"
#include "support/KWinX11.h"
#include "support/MainLoop.h"
#include "support/PrivateSessionBus.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <linux/input-event-codes.h>
// A member of one of its structures is named "explicit".
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace KeyBindings = tavlin::KeyBindings;
using KeyBindings::Name;
using KeyBindings::Shortcut;
using tavlin::platform::HotKeyBackend;
using tavlin::platform::KeyboardLayout;
using tavlin::platform::KeyChord;
using tavlin::platform::KGlobalAccelHotKeyBackend;
using tavlin::testing::KGlobalAccelDaemon;
using tavlin::testing::KWinSession;
using tavlin::testing::XSession;
namespace kde = tavlin::testing::kde;
namespace X11 = tavlin::platform::X11Modifier;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr quint16 kControlAlt = X11::control | X11::alt;
constexpr int kQtControlAlt = Qt::ControlModifier | Qt::AltModifier;

// A KDE desktop of the test's: its daemon, a bus, and a keyboard.
class KdeDesktop {
public:
    virtual ~KdeDesktop() = default;
    // Empty when it can run; else what is missing.
    virtual QString missing() const = 0;
    virtual bool start(const QString& layout) = 0;
    // The test's connection, for what System Settings and other programs do.
    virtual QDBusConnection& settings() = 0;
    // Tavlin's connection.
    virtual QDBusConnection connect() = 0;
    virtual KGlobalAccelHotKeyBackend::Matching matching() const = 0;
    // The chord pressed and let go on the keyboard.
    virtual bool press(KeyChord chord) = 0;
    virtual std::string log() = 0;
    // kglobalaccel ends (in order, or killed as in a crash) and starts again
    // while the desktop runs; false where it is the compositor itself.
    virtual bool restartDaemon(bool crash) {
        (void)crash;
        return false;
    }
};

// kglobalaccel5 under kwin_x11 on Xvfb, in the layout set on the server.
class X11Desktop final : public KdeDesktop {
public:
    QString missing() const override {
        if (QString missing = KGlobalAccelDaemon::missing(); !missing.isEmpty()) return missing;
        if (QString missing = tavlin::testing::KWinX11::missing(); !missing.isEmpty()) return missing;
        if (QStandardPaths::findExecutable(u"setxkbmap"_s).isEmpty()) return u"setxkbmap is not installed"_s;
        if (!PrivateSessionBus::isAvailable()) return u"dbus-daemon is not installed"_s;
        return XSession::missing(XSession::WindowManager::none);
    }
    bool start(const QString& layout) override {
        if (!x_.start(XSession::WindowManager::none, u"640x480x24"_s) || !bus_.isRunning()) return false;
        QProcess setxkbmap;
        setxkbmap.setProcessEnvironment(x_.environment());
        // "ch(fr)": a layout's variant.
        setxkbmap.start(u"setxkbmap"_s, {u"-layout"_s, layout.section(u'(', 0, 0), u"-variant"_s,
                                         layout.section(u'(', 1).remove(u')')});
        if (!setxkbmap.waitForFinished(tavlin::testing::kXWaitMs) || setxkbmap.exitCode() != 0) return false;
        if (!kwin_.start(x_, bus_.address()) || !daemon_.start(x_, bus_.address())) return false;
        // xdotool's first key changes the X server's keyboard, after which
        // the daemon grabs every key again.
        x_.xdotool({u"key"_s, u"shift"_s});
        return true;
    }
    QDBusConnection& settings() override { return daemon_.bus(); }
    QDBusConnection connect() override { return bus_.connect(); }
    KGlobalAccelHotKeyBackend::Matching matching() const override {
        return KGlobalAccelHotKeyBackend::Matching::xServer;
    }
    bool press(KeyChord chord) override { return pressEach({chord}); }
    // The chords pressed and let go one after another.
    bool pressEach(const std::vector<KeyChord>& chords) {
        QStringList arguments{u"key"_s};
        for (const KeyChord chord : chords) {
            QStringList keys;
            for (const auto& [modifier, name] : {std::pair{X11::control, "ctrl"}, std::pair{X11::alt, "alt"},
                                                 std::pair{X11::shift, "shift"}, std::pair{X11::super, "super"}})
                if (chord.modifiers & modifier) keys << QString::fromLatin1(name);
            // A keycode, which xdotool takes for a number that names no key.
            keys << QString::number(chord.keyCode);
            arguments << keys.join(u'+');
        }
        x_.xdotool(arguments);
        return true;
    }
    std::string log() override { return (daemon_.output() + kwin_.output()).toStdString(); }
    // The keyboard's second group locked, as the user switches to Greek in
    // Debian's "us,gr"; whether the server took it.
    bool typeInSecondGroup() {
        xcb_connection_t* connection = xcb_connect(x_.display().toLatin1().constData(), nullptr);
        bool locked = false;
        if (!xcb_connection_has_error(connection)) {
            std::free(xcb_xkb_use_extension_reply(connection, xcb_xkb_use_extension(connection, 1, 0), nullptr));
            xcb_generic_error_t* error =
                xcb_request_check(connection, xcb_xkb_latch_lock_state_checked(connection, XCB_XKB_ID_USE_CORE_KBD, 0,
                                                                               0, 1, XCB_XKB_GROUP_2, 0, 0, 0));
            locked = error == nullptr;
            std::free(error);
        }
        xcb_disconnect(connection);
        return locked;
    }
    bool restartDaemon(bool crash) override {
        if (crash) daemon_.crash();
        else daemon_.stop();
        return daemon_.start(x_, bus_.address());
    }

private:
    XSession x_;
    PrivateSessionBus bus_;
    tavlin::testing::KWinX11 kwin_;
    KGlobalAccelDaemon daemon_;
};

// KWin on Wayland, in the layout of its keyboard settings.
class WaylandDesktop final : public KdeDesktop {
public:
    QString missing() const override { return KWinSession::missing(); }
    bool start(const QString& layout) override { return kwin_.start(layout); }
    QDBusConnection& settings() override { return kwin_.bus(); }
    QDBusConnection connect() override { return kwin_.connect(); }
    KGlobalAccelHotKeyBackend::Matching matching() const override {
        return KGlobalAccelHotKeyBackend::Matching::compositor;
    }
    bool press(KeyChord chord) override {
        QStringList codes;
        for (const auto& [modifier, code] : {std::pair{X11::control, KEY_LEFTCTRL}, std::pair{X11::alt, KEY_LEFTALT},
                                             std::pair{X11::shift, KEY_LEFTSHIFT}, std::pair{X11::super, KEY_LEFTMETA}})
            if (chord.modifiers & modifier) codes << QString::number(code);
        codes << QString::number(chord.keyCode - 8);
        return kwin_.type(codes.join(u'+'));
    }
    std::string log() override { return kwin_.log().toStdString(); }

private:
    KWinSession kwin_;
};

enum class Session { x11, wayland };

class KdeShortcutsTest : public ::testing::TestWithParam<Session> {
protected:
    void SetUp() override {
        makeDesktop();
        if (const QString missing = desktop->missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    }

    // A fresh desktop, not started yet.
    void makeDesktop() {
        desktop.reset();
        if (GetParam() == Session::x11) desktop = std::make_unique<X11Desktop>();
        else desktop = std::make_unique<WaylandDesktop>();
    }

    // Tavlin's backend on the desktop, naming keys in the layout given.
    std::unique_ptr<KGlobalAccelHotKeyBackend> backendFor(const QString& layout) {
        return std::make_unique<KGlobalAccelHotKeyBackend>(desktop->connect(), desktop->matching(),
                                                           [layout] { return KeyboardLayout::named(layout); });
    }

    // Tavlin's key bindings on the desktop in a US layout, Ctrl+Alt+K set;
    // `fired` counts its releases.
    void startTavlinWithControlAltK() {
        defaults = std::make_unique<tavlin::platform::UserDefaults>(folder.filePath(u"settings.json"_s));
        module = std::make_unique<KeyBindings::Module>(*defaults, backendFor(u"us"_s));
        KeyBindings::onKeyUp(Name::togglePanel, [this] { ++fired; });
        Name::togglePanel.setShortcut(controlOptionK);
    }

    std::unique_ptr<KdeDesktop> desktop;
    QTemporaryDir folder;
    std::unique_ptr<tavlin::platform::UserDefaults> defaults;
    std::unique_ptr<KeyBindings::Module> module;
    int fired = 0;
};

const QStringList kTavlin{u"com.quorvandell.tavlin"_s, u"open-tavlin"_s, u"Tavlin"_s, u"Open Tavlin"_s};
const QStringList kKonsole{u"org.kde.konsole"_s, u"new-window"_s, u"Konsole"_s, u"New Window"_s};

// The user takes Tavlin's key away, gives it another, gives it back, moves
// it to another action: every step after every other, once each. Tavlin
// fires on the key that the desktop holds for it, the settings show that
// key, and while there is none they say it was removed.
TEST_P(KdeShortcutsTest, EveryOrderOfChangesInSystemSettingsIsFollowed) {
    ASSERT_TRUE(desktop->start(u"us"_s)) << desktop->log();
    startTavlinWithControlAltK();
    ASSERT_EQ(kde::keys(desktop->settings(), kTavlin), QList<int>{kQtControlAlt | Qt::Key_K});
    // The other action a key is moved to.
    ASSERT_TRUE(kde::giveAnotherProgram(desktop->settings(), kKonsole, kQtControlAlt | Qt::Key_J));

    const KeyChord controlAltN{KEY_N + 8, kControlAlt};
    const int keyK = kQtControlAlt | Qt::Key_K;
    const int keyN = kQtControlAlt | Qt::Key_N;
    enum Step { remove, giveN, giveK, moveAway };
    // Each ordered pair of steps once (a de Bruijn sequence), and a key
    // given last.
    const Step walk[] = {remove, remove, giveN,    remove, giveK, remove,   moveAway, giveN,  giveN,
                         giveK,  giveN,  moveAway, giveK,  giveK, moveAway, moveAway, remove, giveN};
    int given = 0;
    for (std::size_t i = 0; i < std::size(walk); ++i) {
        const Step step = walk[i];
        SCOPED_TRACE(testing::Message() << "step " << i << " (" << int(step) << ")");
        const QList<int> held = kde::keys(desktop->settings(), kTavlin);
        switch (step) {
        case remove: ASSERT_TRUE(kde::changeInSystemSettings(desktop->settings(), kTavlin, 0)); break;
        case moveAway: {
            // As System Settings moves a key: taken from Tavlin, given to the other.
            const int key = held.value(0) != 0 ? held.value(0) : keyK;
            ASSERT_TRUE(kde::changeInSystemSettings(desktop->settings(), kTavlin, 0));
            ASSERT_TRUE(kde::changeInSystemSettings(desktop->settings(), kKonsole, key));
            break;
        }
        case giveN:
        case giveK: {
            const int key = step == giveN ? keyN : keyK;
            // Taken from the action that holds it first.
            if (kde::keys(desktop->settings(), kKonsole).contains(key)) {
                ASSERT_TRUE(kde::changeInSystemSettings(desktop->settings(), kKonsole, 0));
            }
            ASSERT_TRUE(kde::changeInSystemSettings(desktop->settings(), kTavlin, key));
            break;
        }
        }
        if (step == remove || step == moveAway) {
            EXPECT_TRUE(runMainLoopUntil([&] { return KeyBindings::whyNotBound(Name::togglePanel).has_value(); }))
                << desktop->log();
            const std::optional<KeyBindings::NotBound> why = KeyBindings::whyNotBound(Name::togglePanel);
            EXPECT_EQ(why ? why->words : QString(), u"Ctrl+Alt+K was removed in the desktop’s settings"_s);
            EXPECT_EQ(KeyBindings::keysToPress(Name::togglePanel), std::nullopt);
            continue;
        }
        const QString keys = step == giveN ? u"Ctrl+Alt+N"_s : u"Ctrl+Alt+K"_s;
        ASSERT_TRUE(runMainLoopUntil([&] { return KeyBindings::keysToPress(Name::togglePanel) == keys; }, 10s))
            << "shows " << KeyBindings::keysToPress(Name::togglePanel).value_or(u"nothing"_s).toStdString() << "\n"
            << desktop->log();
        EXPECT_FALSE(KeyBindings::whyNotBound(Name::togglePanel));
        ASSERT_TRUE(desktop->press(step == giveN ? controlAltN : controlAltK));
        ++given;
        EXPECT_TRUE(runMainLoopUntil([&] { return fired == given; }, 10s)) << desktop->log();
    }
    EXPECT_EQ(fired, given) << "only the keys given fired";
}

// The keys KDE fires under no name, by layout: dead keys everywhere, and
// some keys beyond ASCII (on X11 kglobalaccel logs "xcbKeyPressEventToQt
// failed"). Found by pressing every key of the main block with Ctrl+Alt,
// Ctrl+Shift, Meta+Shift and Ctrl+Alt+Shift in the layouts of Tavlin's
// languages on kglobalaccel5 under kwin_x11 and on KWin Wayland (December
// 2026); below, those among the keys pressed here.
struct CannotFire {
    const char* layout;
    quint32 key;
    enum { anyModifiers, withShift, withoutShift } when;
    enum { both, x11, wayland } where;
};
// On X11 under kwin_x11: a small letter beyond ASCII whose capital the key
// does not type, with any modifiers; and the US < key, whose symbol the
// comma key types with Shift first. The walk of every layout below holds
// the rest.
constexpr CannotFire kCannotFire[] = {
    {"us", KEY_102ND, CannotFire::withoutShift, CannotFire::x11},  // <
    {"de", KEY_GRAVE, CannotFire::anyModifiers, CannotFire::both},
    {"de", KEY_EQUAL, CannotFire::anyModifiers, CannotFire::both},      // ^ ´
    {"fr", KEY_LEFTBRACE, CannotFire::anyModifiers, CannotFire::both},  // ^
    {"fr", KEY_2, CannotFire::anyModifiers, CannotFire::x11},
    {"fr", KEY_7, CannotFire::anyModifiers, CannotFire::x11},  // é è
    {"fr", KEY_9, CannotFire::anyModifiers, CannotFire::x11},
    {"fr", KEY_0, CannotFire::anyModifiers, CannotFire::x11},           // ç à
    {"fr", KEY_APOSTROPHE, CannotFire::anyModifiers, CannotFire::x11},  // ù
    {"fr", KEY_BACKSLASH, CannotFire::withShift, CannotFire::both},     // * µ
    {"es", KEY_LEFTBRACE, CannotFire::anyModifiers, CannotFire::both},
    {"es", KEY_APOSTROPHE, CannotFire::anyModifiers, CannotFire::both},  // ` ´
    {"es", KEY_GRAVE, CannotFire::withShift, CannotFire::wayland},       // º ª
    {"it", KEY_EQUAL, CannotFire::anyModifiers, CannotFire::x11},
    {"it", KEY_LEFTBRACE, CannotFire::anyModifiers, CannotFire::x11},
    {"it", KEY_LEFTBRACE, CannotFire::withShift, CannotFire::wayland},  // ì è
    {"it", KEY_SEMICOLON, CannotFire::anyModifiers, CannotFire::x11},
    {"it", KEY_SEMICOLON, CannotFire::withShift, CannotFire::wayland},
    {"it", KEY_APOSTROPHE, CannotFire::anyModifiers, CannotFire::x11},  // ò à
    {"it", KEY_BACKSLASH, CannotFire::anyModifiers, CannotFire::x11},   // ù
};

bool kdeCannotFire(const QString& layout, KeyChord chord, bool onX11) {
    const bool shift = chord.modifiers & X11::shift;
    return std::any_of(std::begin(kCannotFire), std::end(kCannotFire), [&](const CannotFire& key) {
        return QLatin1StringView(key.layout) == layout && key.key + 8 == chord.keyCode &&
               (key.when == CannotFire::anyModifiers || (key.when == CannotFire::withShift) == shift) &&
               (key.where == CannotFire::both || (key.where == CannotFire::x11) == onX11);
    });
}

// Each key of the main block, with Ctrl+Alt and with Ctrl+Alt+Shift,
// recorded in Tavlin: it fires on that press, also where Shift makes it
// another symbol (Ctrl+Shift+2 is Ctrl+@ to KDE on a US layout, Ctrl+" on a
// German one). A key KDE cannot fire is refused as one that cannot be
// grabbed, and said to be one before it is recorded.
TEST_P(KdeShortcutsTest, EveryChordTheRecorderTakesFiresOrIsRefusedInEachLayout) {
    const quint32 keys[] = {KEY_1,          KEY_2,     KEY_3,         KEY_6,          KEY_7,     KEY_9,
                            KEY_0,          KEY_MINUS, KEY_EQUAL,     KEY_Q,          KEY_Y,     KEY_LEFTBRACE,
                            KEY_RIGHTBRACE, KEY_A,     KEY_SEMICOLON, KEY_APOSTROPHE, KEY_GRAVE, KEY_BACKSLASH,
                            KEY_Z,          KEY_COMMA, KEY_DOT,       KEY_SLASH,      KEY_102ND};
    for (const QString& layoutName : {u"us"_s, u"de"_s, u"fr"_s, u"es"_s, u"it"_s}) {
        SCOPED_TRACE(layoutName.toStdString());
        makeDesktop();
        ASSERT_TRUE(desktop->start(layoutName)) << desktop->log();
        const KeyboardLayout layout = KeyboardLayout::named(layoutName);
        const std::unique_ptr<KGlobalAccelHotKeyBackend> backend = backendFor(layoutName);
        int presses = 0;
        backend->setKeyHandler([&](KeyChord, bool pressed) { presses += pressed ? 1 : 0; });

        // Another action holds the chord by the name KDE gives it, and the
        // check for a taken key sees it.
        const KeyChord controlShift2{KEY_2 + 8, X11::control | X11::shift};
        if (layoutName == u"us"_s || layoutName == u"de"_s) {
            const int named = layoutName == u"us"_s ? Qt::Key_At : Qt::Key_QuoteDbl;
            ASSERT_TRUE(kde::giveAnotherProgram(desktop->settings(), kKonsole, Qt::ControlModifier | named));
            EXPECT_TRUE(backend->isHeldElsewhere(controlShift2));
            backend->chooseInTavlin(controlShift2);
            EXPECT_EQ(backend->grab(controlShift2), HotKeyBackend::badAccess);
            ASSERT_TRUE(kde::changeInSystemSettings(desktop->settings(), kKonsole, 0));
        }

        for (const quint32 key : keys)
            for (const quint16 modifiers : {kControlAlt, quint16(kControlAlt | X11::shift)}) {
                const KeyChord chord{key + 8, modifiers};
                SCOPED_TRACE(testing::Message() << "key " << key << (modifiers & X11::shift ? " with Shift" : ""));
                backend->chooseInTavlin(chord);
                const int status = backend->grab(chord);
                const bool cannotFire = kdeCannotFire(layoutName, chord, GetParam() == Session::x11);
                EXPECT_EQ(backend->canBind(chord), !cannotFire);
                if (cannotFire) {
                    EXPECT_EQ(status, HotKeyBackend::badValue);
                    continue;
                }
                ASSERT_EQ(status, HotKeyBackend::grabbed) << desktop->log();
                const int before = presses;
                ASSERT_TRUE(desktop->press(chord));
                EXPECT_TRUE(runMainLoopUntil([&] { return presses > before; }, 10s))
                    << "held " << kde::keys(desktop->settings(), kTavlin).value(0) << "\n"
                    << desktop->log();
                backend->ungrab(chord);
            }
    }
}

// Tavlin's key removed, or replaced by one the desktop can bind or by one it
// cannot (a dead key): the key is the desktop's again, and another program
// that asks for it gets it and fires on it.
TEST_P(KdeShortcutsTest, AKeyRemovedOrReplacedInTavlinIsGivenBackToTheDesktop) {
    ASSERT_TRUE(desktop->start(u"de"_s)) << desktop->log();
    QTemporaryDir folder;
    tavlin::platform::UserDefaults defaults{folder.filePath(u"settings.json"_s)};
    KeyBindings::Module module(defaults, backendFor(u"de"_s));
    KeyBindings::onKeyUp(Name::togglePanel, [] {});
    tavlin::testing::KGlobalAccelPresses konsole;
    ASSERT_TRUE(konsole.listen(desktop->settings(), kKonsole.value(0)));
    const int keyK = kQtControlAlt | Qt::Key_K;
    const struct {
        const char* name;
        std::optional<Shortcut> replacement;
    } cases[] = {
        {"removed", std::nullopt},
        {"replaced by Ctrl+Alt+N", Shortcut(KeyBindings::Key::n.rawValue, controlOptionK.carbonModifiers())},
        // The dead ^ left of 1 on a German keyboard.
        {"replaced by a dead key", Shortcut(KeyBindings::Key::grave.rawValue, controlOptionK.carbonModifiers())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Name::togglePanel.setShortcut(controlOptionK);
        ASSERT_EQ(kde::keys(desktop->settings(), kTavlin), QList<int>{keyK});
        Name::togglePanel.setShortcut(c.replacement);
        EXPECT_FALSE(kde::keys(desktop->settings(), kTavlin).contains(keyK));
        ASSERT_TRUE(kde::giveAnotherProgram(desktop->settings(), kKonsole, keyK)) << desktop->log();
        const int before = konsole.presses;
        ASSERT_TRUE(desktop->press(controlAltK));
        EXPECT_TRUE(runMainLoopUntil([&] { return konsole.presses > before; }, 10s)) << desktop->log();
        ASSERT_TRUE(kde::changeInSystemSettings(desktop->settings(), kKonsole, 0));
    }
}

// Another action held the key when Tavlin asked for it, at a start or as
// it was recorded: once System Settings takes it from that action, Tavlin
// takes it, the note goes, and the key fires Tavlin.
TEST_P(KdeShortcutsTest, AKeyAnotherActionHeldIsTakenOnceItIsFree) {
    ASSERT_TRUE(desktop->start(u"us"_s)) << desktop->log();
    const int keyK = kQtControlAlt | Qt::Key_K;
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "stored before the start" : "recorded");
        ASSERT_TRUE(kde::giveAnotherProgram(desktop->settings(), kKonsole, keyK));
        QTemporaryDir folder;
        tavlin::platform::UserDefaults defaults{folder.filePath(u"settings.json"_s)};
        if (atStart) defaults.set(Name::togglePanel.userDefaultsKey(), controlOptionK.toJson());
        KeyBindings::Module module(defaults, backendFor(u"us"_s));
        int fired = 0;
        KeyBindings::onKeyUp(Name::togglePanel, [&] { ++fired; });
        if (!atStart) Name::togglePanel.setShortcut(controlOptionK);
        const std::optional<KeyBindings::NotBound> why = KeyBindings::whyNotBound(Name::togglePanel);
        ASSERT_TRUE(why);
        EXPECT_EQ(why->reason, KeyBindings::NotBound::Reason::takenByAnotherProgram);

        ASSERT_TRUE(kde::changeInSystemSettings(desktop->settings(), kKonsole, 0));
        ASSERT_TRUE(
            runMainLoopUntil([&] { return KeyBindings::keysToPress(Name::togglePanel) == u"Ctrl+Alt+K"_s; }, 10s))
            << desktop->log();
        EXPECT_FALSE(KeyBindings::whyNotBound(Name::togglePanel));
        EXPECT_EQ(kde::keys(desktop->settings(), kTavlin), QList<int>{keyK});
        ASSERT_TRUE(desktop->press(controlAltK));
        EXPECT_TRUE(runMainLoopUntil([&] { return fired == 1; }, 10s)) << desktop->log();
        // Given up, for the next round's other action.
        Name::togglePanel.setShortcut(std::nullopt);
    }
}

// System Settings blocks every shortcut while it records a key; a Tavlin
// that starts meanwhile leaves that block alone.
TEST_P(KdeShortcutsTest, AStartLeavesABlockAnotherProgramSetAlone) {
    ASSERT_TRUE(desktop->start(u"us"_s)) << desktop->log();
    const int keyT = kQtControlAlt | Qt::Key_T;
    const KeyChord controlAltT{KEY_T + 8, kControlAlt};
    ASSERT_TRUE(kde::giveAnotherProgram(desktop->settings(), kKonsole, keyT));
    tavlin::testing::KGlobalAccelPresses konsole;
    ASSERT_TRUE(konsole.listen(desktop->settings(), kKonsole.value(0)));
    ASSERT_TRUE(kde::blockGlobalShortcuts(desktop->settings(), true));
    const std::unique_ptr<KGlobalAccelHotKeyBackend> backend = backendFor(u"us"_s);
    // Answered after the start's own calls.
    kde::keys(desktop->settings(), kKonsole);
    ASSERT_TRUE(desktop->press(controlAltT));
    ASSERT_TRUE(kde::blockGlobalShortcuts(desktop->settings(), false));
    ASSERT_TRUE(desktop->press(controlAltT));
    ASSERT_TRUE(runMainLoopUntil([&] { return konsole.presses > 0; }, 10s)) << desktop->log();
    // A press while blocked would have been signalled before this one.
    kde::keys(desktop->settings(), kKonsole);
    QCoreApplication::processEvents();
    EXPECT_EQ(konsole.presses, 1);
}

// kglobalaccel ends under a running Tavlin, in order or in a crash: the
// field says the key stopped working, and once the daemon is back the key
// fires again with no menu opened and no restart.
TEST_P(KdeShortcutsTest, AKeyFiresAgainOnceKGlobalAccelIsBack) {
    ASSERT_TRUE(desktop->start(u"us"_s)) << desktop->log();
    startTavlinWithControlAltK();
    for (const bool crash : {false, true}) {
        SCOPED_TRACE(crash ? "killed" : "ended in order");
        bool said = false;
        QObject::connect(module.get(), &KeyBindings::Module::globalShortcutsDidChange, module.get(), [&] {
            const std::optional<KeyBindings::NotBound> why = KeyBindings::whyNotBound(Name::togglePanel);
            said = said || (why && why->reason == KeyBindings::NotBound::Reason::serviceEnded);
        });
        if (!desktop->restartDaemon(crash)) GTEST_SKIP() << "kglobalaccel is the compositor itself here";
        ASSERT_TRUE(runMainLoopUntil([&] { return said && KeyBindings::isEnabled(Name::togglePanel); }, 10s))
            << desktop->log();
        EXPECT_EQ(KeyBindings::keysToPress(Name::togglePanel), u"Ctrl+Alt+K"_s);
        const int before = fired;
        ASSERT_TRUE(desktop->press(controlAltK));
        EXPECT_TRUE(runMainLoopUntil([&] { return fired > before; }, 10s)) << desktop->log();
        QObject::disconnect(module.get(), &KeyBindings::Module::globalShortcutsDidChange, module.get(), nullptr);
    }
}

// The recorder waits for keys, every desktop shortcut blocked, and
// kglobalaccel ends and comes back (in order, or killed): the new daemon is
// blocked too until the recording ends, so another program's key reaches
// the recorder rather than firing its action.
TEST_P(KdeShortcutsTest, ABlockWhileRecordingHoldsThroughARestartOfKGlobalAccel) {
    ASSERT_TRUE(desktop->start(u"us"_s)) << desktop->log();
    startTavlinWithControlAltK();
    const int keyT = kQtControlAlt | Qt::Key_T;
    const KeyChord controlAltT{KEY_T + 8, kControlAlt};
    for (const bool crash : {false, true}) {
        SCOPED_TRACE(crash ? "killed" : "ended in order");
        KeyBindings::setPaused(true);
        if (!desktop->restartDaemon(crash)) GTEST_SKIP() << "kglobalaccel is the compositor itself here";
        // Konsole registers with the new daemon as KDE's programs do, before
        // Tavlin hears of it (a block holds only keys registered before it).
        ASSERT_TRUE(kde::giveAnotherProgram(desktop->settings(), kKonsole, keyT)) << desktop->log();
        tavlin::testing::KGlobalAccelPresses konsole;
        ASSERT_TRUE(konsole.listen(desktop->settings(), kKonsole.value(0)));
        // Tavlin has followed the new daemon once its key is registered there.
        ASSERT_TRUE(runMainLoopUntil(
            [&] {
                return KeyBindings::isEnabled(Name::togglePanel) && !kde::keys(desktop->settings(), kTavlin).isEmpty();
            },
            10s))
            << desktop->log();
        // Neither Konsole's key nor Tavlin's own fires while it records.
        ASSERT_TRUE(desktop->press(controlAltT));
        ASSERT_TRUE(desktop->press(controlAltK));
        const int before = fired;
        KeyBindings::setPaused(false);
        ASSERT_TRUE(desktop->press(controlAltT));
        ASSERT_TRUE(desktop->press(controlAltK));
        ASSERT_TRUE(runMainLoopUntil([&] { return konsole.presses > 0 && fired > before; }, 10s)) << desktop->log();
        // The daemon signals in order: a press while blocked would have come
        // first, and is in once a later answer to Tavlin is.
        KeyBindings::isHeldByAnotherProgram(controlOptionK);
        QCoreApplication::processEvents();
        EXPECT_EQ(konsole.presses, 1);
        EXPECT_EQ(fired, before + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(OnX11AndWayland, KdeShortcutsTest, ::testing::Values(Session::x11, Session::wayland),
                         [](const auto& info) { return info.param == Session::x11 ? "X11" : "Wayland"; });

// Every key of the main block, with Ctrl+Alt, Ctrl+Shift, Meta+Shift and
// Ctrl+Alt+Shift, pressed in one X11 session per layout: each chord is held
// by an action of its own under the name Tavlin gives it, and one xdotool run
// presses them all, then a last key whose press says the others are in.
// What fires is what KDE fires for Tavlin's key, for Tavlin asks for the same
// name. Whether each chord fired; nothing for one Tavlin refuses or another
// action holds (KWin's Meta+.).
std::map<std::pair<quint32, quint16>, bool> walkKeys(X11Desktop& desktop, const KeyboardLayout& layout,
                                                     const std::vector<KeyChord>& chords,
                                                     const std::function<std::optional<int>(KeyChord)>& name) {
    const QString component = u"org.tavlin.keywalk"_s;
    auto actionId = [&](const QString& action) { return QStringList{component, action, u"Key walk"_s, action}; };
    auto hold = [&](const QString& action, int key) {
        return kde::giveAnotherProgram(desktop.settings(), actionId(action), key);
    };
    auto unregister = [&](const QString& action) {
        desktop.settings().call(kde::method(u"unregister"_s) << component << action);
    };
    tavlin::testing::KGlobalAccelPresses presses;
    std::map<std::pair<quint32, quint16>, bool> fired;
    std::vector<KeyChord> left = chords;
    for (int round = 0; !left.empty(); ++round) {
        // Chords KDE names alike wait for a round of their own.
        std::vector<KeyChord> later;
        std::vector<std::pair<KeyChord, QString>> now;
        std::map<int, QString> actionOfKey;
        for (const KeyChord chord : left) {
            const std::optional<int> key = name(chord);
            if (!key) continue;
            if (actionOfKey.count(*key)) {
                later.push_back(chord);
                continue;
            }
            const QString action = u"key-%1-%2-%3"_s.arg(round).arg(chord.keyCode).arg(chord.modifiers);
            // KWin holds a few keys of its own (Meta+.): Tavlin would say so.
            if (!hold(action, *key)) continue;
            actionOfKey[*key] = action;
            now.emplace_back(chord, action);
        }
        const QString lastAction = u"last-%1"_s.arg(round);
        // A key of each round's own, which KDE names in this layout.
        std::vector<std::pair<KeyChord, int>> lastKeys;
        for (const quint32 key : {KEY_K, KEY_J, KEY_N, KEY_H, KEY_1, KEY_2, KEY_3, KEY_4}) {
            const KeyChord chord{key + 8, quint16(kControlAlt | X11::super)};
            if (const std::optional<int> named =
                    KGlobalAccelHotKeyBackend::qtKey(chord, layout, KGlobalAccelHotKeyBackend::Matching::xServer))
                lastKeys.emplace_back(chord, *named);
        }
        if (round >= int(lastKeys.size())) {
            ADD_FAILURE() << "too many keys named alike";
            break;
        }
        const KeyChord last = lastKeys[round].first;
        EXPECT_TRUE(hold(lastAction, lastKeys[round].second));
        if (round == 0) {
            EXPECT_TRUE(presses.listen(desktop.settings(), component));
        }
        presses.actions.clear();
        std::vector<KeyChord> pressed;
        for (const auto& [chord, action] : now) pressed.push_back(chord);
        pressed.push_back(last);
        desktop.pressEach(pressed);
        EXPECT_TRUE(runMainLoopUntil([&] { return presses.actions.contains(lastAction); }, 20s)) << desktop.log();
        for (const auto& [chord, action] : now)
            fired[{chord.keyCode, chord.modifiers}] = presses.actions.contains(action);
        // Gone, for the next round's.
        for (const auto& [chord, action] : now) unregister(action);
        unregister(lastAction);
        left = later;
    }
    return fired;
}

// The layouts Debian's keyboard configuration sets for the countries of
// Tavlin's twenty languages (Dutch in the Netherlands and Swahili get us;
// Greek and Hebrew get us with theirs as a second group, walked here typing
// in that group, where KDE names keys by the first), and the keys of each that KDE on X11 cannot fire, which
// Tavlin refuses: by Linux key code, all four sets of modifiers walked, or
// "+" only those with Shift, "-" only Ctrl+Alt. Dead keys, keys of no Latin-1
// letter (Greek, Hebrew, Czech ě), small letters beyond ASCII whose capital
// the key does not type (French é, but not with the latin9 variant's É),
// Shift that gives such a letter (French µ) or no symbol of its own
// (Norwegian \), and keys whose symbol KDE grabs on another key (the US <,
// the Turkish i).
const struct {
    const char* layout;
    const char* cannotFire;
} kDebianLayouts[] = {
    {"us", "86-"},
    {"gb", ""},
    {"ie", ""},
    {"be", "3 8 10 11 26 40 43"},
    {"de", "13 41"},
    {"ch", "5+ 13 26 27 39 40"},
    {"ch(fr)", "5+ 13 26 27 39 40"},
    {"fr(latin9)", "26 41 43+"},
    {"ca", "26 27 40 52+"},
    {"es", "26 40"},
    {"latam", "26"},
    {"it", "13 26 39 40 43"},
    {"pt", "27 43"},
    {"br", "7+ 26 40"},
    {"pl", "86-"},
    {"dk", "13 27"},
    {"se", "13 27"},
    {"no", "13+ 27"},
    {"cz", "3 4 5 6 7 8 9 10 11 13 26 39 41+ 43"},
    {"ro", ""},
    {"hr", "26 27 39 40 43"},
    {"us,gr", "86-"},
    {"tr", "23 26 39 40 41+"},
    {"fi", "13 27"},
    {"hu", "26 43"},
    {"us,il", "86-"},
};

TEST(KdeKeyWalk, EveryKeyOfEachLayoutFiresOnKdeX11OrIsRefused) {
    {
        X11Desktop probe;
        if (const QString missing = probe.missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    }
    const quint32 keys[] = {
        KEY_1, KEY_2,         KEY_3,          KEY_4,     KEY_5,         KEY_6,     KEY_7,         KEY_8,
        KEY_9, KEY_0,         KEY_MINUS,      KEY_EQUAL, KEY_Q,         KEY_W,     KEY_E,         KEY_R,
        KEY_T, KEY_Y,         KEY_U,          KEY_I,     KEY_O,         KEY_P,     KEY_LEFTBRACE, KEY_RIGHTBRACE,
        KEY_A, KEY_S,         KEY_D,          KEY_F,     KEY_G,         KEY_H,     KEY_J,         KEY_K,
        KEY_L, KEY_SEMICOLON, KEY_APOSTROPHE, KEY_GRAVE, KEY_BACKSLASH, KEY_102ND, KEY_Z,         KEY_X,
        KEY_C, KEY_V,         KEY_B,          KEY_N,     KEY_M,         KEY_COMMA, KEY_DOT,       KEY_SLASH};
    const quint16 modifierSets[] = {kControlAlt, quint16(X11::control | X11::shift), quint16(X11::super | X11::shift),
                                    quint16(kControlAlt | X11::shift)};
    // Every layout takes minutes: TAVLIN_KDE_KEY_WALK=all walks them all (or
    // names some, "de cz us,gr"); by default one of each kind of fault found.
    QString only = qEnvironmentVariable("TAVLIN_KDE_KEY_WALK");
    if (only.isEmpty()) only = u"us be ch ca br tr us,gr"_s;
    for (const auto& [name, cannotFire] : kDebianLayouts) {
        const QString layoutName = QString::fromLatin1(name);
        if (only != u"all"_s && !only.split(u' ').contains(layoutName)) continue;
        SCOPED_TRACE(name);
        X11Desktop desktop;
        ASSERT_TRUE(desktop.start(layoutName)) << desktop.log();
        const quint32 group = layoutName.contains(u',') ? 1 : 0;
        if (group == 1) {
            ASSERT_TRUE(desktop.typeInSecondGroup());
        }
        const KeyboardLayout layout = KeyboardLayout::named(layoutName, group);
        std::vector<KeyChord> chords;
        for (const quint32 key : keys)
            for (const quint16 modifiers : modifierSets) chords.push_back({key + 8, modifiers});
        const auto fired = walkKeys(desktop, layout, chords, [&](KeyChord chord) {
            return KGlobalAccelHotKeyBackend::qtKey(chord, layout, KGlobalAccelHotKeyBackend::Matching::xServer);
        });
        QStringList silent, refused;
        for (const quint32 key : keys) {
            int refusedSets = 0;  // by bit, in the order of modifierSets
            for (std::size_t set = 0; set < std::size(modifierSets); ++set) {
                const KeyChord chord{key + 8, modifierSets[set]};
                const auto found = fired.find({chord.keyCode, chord.modifiers});
                if (!KGlobalAccelHotKeyBackend::qtKey(chord, layout, KGlobalAccelHotKeyBackend::Matching::xServer))
                    refusedSets |= 1 << set;
                else if (found != fired.end() && !found->second) silent << u"%1/%2"_s.arg(key).arg(modifierSets[set]);
            }
            const QString code = QString::number(key);
            if (refusedSets == 0b1111) refused << code;
            else if (refusedSets == 0b1110) refused << code + u'+';
            else if (refusedSets == 0b0001) refused << code + u'-';
            else if (refusedSets != 0) refused << code + u'/' + QString::number(refusedSets, 2);
        }
        EXPECT_TRUE(silent.isEmpty()) << "accepted, and never fired (key/modifiers): "
                                      << silent.join(u' ').toStdString();
        EXPECT_EQ(refused.join(u' ').toStdString(), cannotFire);
    }
}

}  // namespace
