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
#include "support/MainLoop.h"
#include "support/PrivateSessionBus.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <linux/input-event-codes.h>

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

// kglobalaccel5 on Xvfb, in the layout set on the server.
class X11Desktop final : public KdeDesktop {
public:
    QString missing() const override {
        if (QString missing = KGlobalAccelDaemon::missing(); !missing.isEmpty()) return missing;
        if (QStandardPaths::findExecutable(u"setxkbmap"_s).isEmpty()) return u"setxkbmap is not installed"_s;
        if (!PrivateSessionBus::isAvailable()) return u"dbus-daemon is not installed"_s;
        return XSession::missing(XSession::WindowManager::none);
    }
    bool start(const QString& layout) override {
        if (!x_.start(XSession::WindowManager::none, u"640x480x24"_s) || !bus_.isRunning()) return false;
        QProcess setxkbmap;
        setxkbmap.setProcessEnvironment(x_.environment());
        setxkbmap.start(u"setxkbmap"_s, {layout});
        if (!setxkbmap.waitForFinished(tavlin::testing::kXWaitMs) || setxkbmap.exitCode() != 0) return false;
        if (!daemon_.start(x_, bus_.address())) return false;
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
    bool press(KeyChord chord) override {
        QStringList keys;
        for (const auto& [modifier, name] : {std::pair{X11::control, "ctrl"}, std::pair{X11::alt, "alt"},
                                             std::pair{X11::shift, "shift"}, std::pair{X11::super, "super"}})
            if (chord.modifiers & modifier) keys << QString::fromLatin1(name);
        // A keycode, which xdotool takes for a number that names no key.
        keys << QString::number(chord.keyCode);
        x_.xdotool({u"key"_s, keys.join(u'+')});
        return true;
    }
    std::string log() override { return daemon_.output().toStdString(); }
    bool restartDaemon(bool crash) override {
        if (crash) daemon_.crash();
        else daemon_.stop();
        return daemon_.start(x_, bus_.address());
    }

private:
    XSession x_;
    PrivateSessionBus bus_;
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

    std::unique_ptr<KdeDesktop> desktop;
};

const QStringList kTavlin{u"com.quorvandell.tavlin"_s, u"open-tavlin"_s, u"Tavlin"_s, u"Open Tavlin"_s};
const QStringList kKonsole{u"org.kde.konsole"_s, u"new-window"_s, u"Konsole"_s, u"New Window"_s};

// The user takes Tavlin's key away, gives it another, gives it back, moves
// it to another action: every step after every other, once each. Tavlin
// fires on the key that the desktop holds for it, the settings show that
// key, and while there is none they say it was removed.
TEST_P(KdeShortcutsTest, EveryOrderOfChangesInSystemSettingsIsFollowed) {
    ASSERT_TRUE(desktop->start(u"us"_s)) << desktop->log();
    QTemporaryDir folder;
    tavlin::platform::UserDefaults defaults{folder.filePath(u"settings.json"_s)};
    KeyBindings::Module module(defaults, backendFor(u"us"_s));
    int fired = 0;
    KeyBindings::onKeyUp(Name::togglePanel, [&] { ++fired; });
    Name::togglePanel.setShortcut(controlOptionK);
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
// Shift with some keys beyond ASCII (on X11 kglobalaccel logs
// "xcbKeyPressEventToQt failed"). Found by pressing every key of the main
// block with Ctrl+Alt, Ctrl+Shift, Meta+Shift and Ctrl+Alt+Shift in the
// layouts of Tavlin's languages on kglobalaccel5 and KWin (December 2026);
// below, those among the keys pressed here.
struct CannotFire {
    const char* layout;
    quint32 key;
    bool withShiftOnly;  // else with any modifiers
    enum { both, x11, wayland } where;
};
constexpr CannotFire kCannotFire[] = {
    {"de", KEY_GRAVE, false, CannotFire::both},
    {"de", KEY_EQUAL, false, CannotFire::both},      // ^ ´
    {"fr", KEY_LEFTBRACE, false, CannotFire::both},  // ^
    {"fr", KEY_2, true, CannotFire::x11},
    {"fr", KEY_7, true, CannotFire::x11},  // é è
    {"fr", KEY_9, true, CannotFire::x11},
    {"fr", KEY_0, true, CannotFire::x11},              // ç à
    {"fr", KEY_APOSTROPHE, true, CannotFire::x11},     // ù
    {"fr", KEY_BACKSLASH, true, CannotFire::wayland},  // * µ
    {"es", KEY_LEFTBRACE, false, CannotFire::both},
    {"es", KEY_APOSTROPHE, false, CannotFire::both},  // ` ´
    {"es", KEY_GRAVE, true, CannotFire::both},        // º ª
    {"it", KEY_EQUAL, true, CannotFire::x11},
    {"it", KEY_LEFTBRACE, true, CannotFire::both},  // ì è
    {"it", KEY_SEMICOLON, true, CannotFire::both},
    {"it", KEY_APOSTROPHE, true, CannotFire::x11},  // ò à
    {"it", KEY_BACKSLASH, true, CannotFire::x11},   // ù
};

bool kdeCannotFire(const QString& layout, KeyChord chord, bool onX11) {
    return std::any_of(std::begin(kCannotFire), std::end(kCannotFire), [&](const CannotFire& key) {
        return QLatin1StringView(key.layout) == layout && key.key + 8 == chord.keyCode &&
               (!key.withShiftOnly || (chord.modifiers & X11::shift)) &&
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
    QTemporaryDir folder;
    tavlin::platform::UserDefaults defaults{folder.filePath(u"settings.json"_s)};
    KeyBindings::Module module(defaults, backendFor(u"us"_s));
    int fired = 0;
    KeyBindings::onKeyUp(Name::togglePanel, [&] { ++fired; });
    Name::togglePanel.setShortcut(controlOptionK);
    for (const bool crash : {false, true}) {
        SCOPED_TRACE(crash ? "killed" : "ended in order");
        bool said = false;
        QObject::connect(&module, &KeyBindings::Module::globalShortcutsDidChange, &module, [&] {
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
        QObject::disconnect(&module, &KeyBindings::Module::globalShortcutsDidChange, &module, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(OnX11AndWayland, KdeShortcutsTest, ::testing::Values(Session::x11, Session::wayland),
                         [](const auto& info) { return info.param == Session::x11 ? "X11" : "Wayland"; });

}  // namespace
