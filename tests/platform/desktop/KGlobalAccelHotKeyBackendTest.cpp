#include "platform/desktop/KGlobalAccelHotKeyBackend.h"

#include "support/FakeKGlobalAccel.h"
#include "support/KGlobalAccelDaemon.h"
#include "support/KGlobalAccelPresses.h"
#include "support/KWinX11.h"
#include "support/MainLoop.h"
#include "support/PrivateSessionBus.h"

#include <gtest/gtest.h>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

using namespace tavlin::platform;
using namespace Qt::StringLiterals;
using tavlin::testing::FakeKGlobalAccel;
using tavlin::testing::KGlobalAccelDaemon;
using tavlin::testing::XSession;

namespace {

// Ctrl+Alt+K: K is the X keycode 45 on every PC keyboard.
constexpr KeyChord kControlAltK{45, X11Modifier::control | X11Modifier::alt};
constexpr KeyChord kSuperSpace{65, X11Modifier::super};
constexpr int kControlAltKKey = (Qt::ControlModifier | Qt::AltModifier | Qt::Key_K).toCombined();
const QString kComponent = u"com.quorvandell.tavlin"_s;
const QString kAction = u"open-tavlin"_s;

TEST(HotKeyPathTest, KdeBindsEverywhereX11GrabsOnlyOnAPlainX11SessionAndWaylandAsksThePortal) {
    const struct {
        HotKeySession session;
        HotKeyPath path;
    } cases[] = {
        {{.onX11 = true}, HotKeyPath::x11Grabs},
        {{.onX11 = true, .kglobalaccel = true}, HotKeyPath::kglobalaccel},
        {{.onWayland = true, .waylandDisplaySet = true, .kglobalaccel = true}, HotKeyPath::kglobalaccel},
        {{.onWayland = true, .waylandDisplaySet = true}, HotKeyPath::portal},
        // XWayland: an X11 grab would fire only while an X11 window has the keyboard.
        {{.onX11 = true, .waylandDisplaySet = true}, HotKeyPath::portal},
        {{.onX11 = true, .waylandDisplaySet = true, .kglobalaccel = true}, HotKeyPath::kglobalaccel},
        {{.kglobalaccel = true}, HotKeyPath::none},  // offscreen
        {{}, HotKeyPath::none},
    };
    for (const auto& [session, path] : cases)
        EXPECT_EQ(hotKeyPath(session), path)
            << session.onX11 << session.onWayland << session.waylandDisplaySet << session.kglobalaccel;
}

// Which of these fire on the real daemons is KdeShortcutsTest's to show;
// this holds the names the two daemons were found to fire with.
TEST(KGlobalAccelKeyTest, AChordIsTheQtKeyCombinationKdeKeepsKeysAs) {
    using Matching = KGlobalAccelHotKeyBackend::Matching;
    constexpr quint16 controlShift = X11Modifier::control | X11Modifier::shift;
    constexpr quint16 controlAltShift = X11Modifier::control | X11Modifier::alt | X11Modifier::shift;
    constexpr int control = Qt::ControlModifier;
    constexpr int controlAlt = Qt::ControlModifier | Qt::AltModifier;
    const struct {
        const char* name;
        QString layout;
        KeyChord chord;
        std::optional<int> x11, wayland;
    } cases[] = {
        {"a letter", u"us"_s, kControlAltK, 0x0C00004B, 0x0C00004B},
        {"the space bar", u"us"_s, kSuperSpace, Qt::MetaModifier | Qt::Key_Space, Qt::MetaModifier | Qt::Key_Space},
        {"F1 keeps its Shift",
         u"us"_s,
         {67, controlShift},
         control | Qt::ShiftModifier | Qt::Key_F1,
         control | Qt::ShiftModifier | Qt::Key_F1},
        {"Return", u"us"_s, {36, X11Modifier::alt}, Qt::AltModifier | Qt::Key_Return, Qt::AltModifier | Qt::Key_Return},
        {"a digit", u"us"_s, {10, X11Modifier::control}, control | Qt::Key_1, control | Qt::Key_1},
        {"Shift with a digit is its symbol", u"us"_s, {11, controlShift}, control | Qt::Key_At, control | Qt::Key_At},
        {"Shift with a German digit",
         u"de"_s,
         {11, controlShift},
         control | Qt::Key_QuoteDbl,
         control | Qt::Key_QuoteDbl},
        {"Shift with a letter stays",
         u"de"_s,
         {29, controlAltShift},
         controlAlt | Qt::ShiftModifier | Qt::Key_Z,
         controlAlt | Qt::ShiftModifier | Qt::Key_Z},
        {"ß, which Caps Lock changes",
         u"de"_s,
         {20, controlAltShift},
         controlAlt | Qt::ShiftModifier | 0xdf,
         controlAlt | Qt::Key_Question},
        {"ü", u"de"_s, {34, X11Modifier::control | X11Modifier::alt}, controlAlt | 0xfc, controlAlt | 0xdc},
        {"a dead key", u"de"_s, {49, X11Modifier::control | X11Modifier::alt}, std::nullopt, std::nullopt},
        // Some keys beyond ASCII, which KDE fires under no name: under
        // kwin_x11 the French é with any modifiers.
        {"the French é", u"fr"_s, {11, X11Modifier::control | X11Modifier::alt}, std::nullopt, controlAlt | 0xc9},
        // Debian's French variant types É on that key, and it fires.
        {"the latin9 French é",
         u"fr(latin9)"_s,
         {11, X11Modifier::control | X11Modifier::alt},
         controlAlt | 0xe9,
         controlAlt | 0xc9},
        // On X11 kglobalaccel grabs these on another key.
        {"the US < key, whose < the comma key types with Shift",
         u"us"_s,
         {94, X11Modifier::control | X11Modifier::alt},
         std::nullopt,
         controlAlt | Qt::Key_Less},
        {"the Turkish i key, while I is on the ı key",
         u"tr"_s,
         {48, X11Modifier::control | X11Modifier::alt},
         std::nullopt,
         controlAlt | Qt::Key_I},
        {"the comma key with Shift, which types <",
         u"us"_s,
         {59, controlAltShift},
         controlAlt | Qt::Key_Less,
         controlAlt | Qt::Key_Less},
        {"Shift with the French é", u"fr"_s, {11, controlShift}, std::nullopt, control | Qt::Key_2},
        {"Shift with the French ², which gives ~",
         u"fr"_s,
         {49, controlShift},
         control | Qt::Key_AsciiTilde,
         control | Qt::Key_AsciiTilde},
        {"Shift with the Dutch °, whose Shift is dead",
         u"nl"_s,
         {21, controlShift},
         std::nullopt,
         control | Qt::ShiftModifier | 0xb0},
        {"Shift with the Spanish º, which gives ª",
         u"es"_s,
         {49, controlShift},
         control | Qt::ShiftModifier | 0xba,
         std::nullopt},
        {"Shift with the space bar",
         u"us"_s,
         {65, controlShift},
         control | Qt::ShiftModifier | Qt::Key_Space,
         control | Qt::ShiftModifier | Qt::Key_Space},
        {"Shift with the German 3, which gives §", u"de"_s, {12, controlShift}, control | 0xa7, control | 0xa7},
        {"no key has the first keycode", u"us"_s, {8, X11Modifier::alt}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyboardLayout layout = KeyboardLayout::named(c.layout);
        EXPECT_EQ(KGlobalAccelHotKeyBackend::qtKey(c.chord, layout, Matching::xServer), c.x11);
        EXPECT_EQ(KGlobalAccelHotKeyBackend::qtKey(c.chord, layout, Matching::compositor), c.wayland);
    }
    // A Greek user types in the second group of Debian's "us,gr": on X11
    // KDE names the κ key K, as the first group does.
    const KeyboardLayout greek = KeyboardLayout::named(u"us,gr"_s, 1);
    EXPECT_EQ(KGlobalAccelHotKeyBackend::qtKey(kControlAltK, greek, Matching::xServer), 0x0C00004B);
    EXPECT_EQ(KGlobalAccelHotKeyBackend::qtKey(kControlAltK, greek, Matching::compositor), std::nullopt);
}

class KGlobalAccelHotKeyBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateSessionBus::isAvailable())
            GTEST_SKIP() << "dbus-daemon is not installed (Debian package dbus-daemon)";
        ASSERT_TRUE(bus.isRunning()) << "dbus-daemon did not start";
        ASSERT_TRUE(kglobalaccel.isRegistered());
        connection = bus.connect();
        ASSERT_TRUE(runMainLoopUntil([&] { return KGlobalAccelHotKeyBackend::runsOn(connection); }));
        backend = std::make_unique<KGlobalAccelHotKeyBackend>(connection, KGlobalAccelHotKeyBackend::Matching::xServer,
                                                              [] { return KeyboardLayout::named(u"us"_s); });
        backend->setKeyHandler([this](KeyChord chord, bool pressed) { keys.push_back({chord, pressed}); });
        backend->setRefusalHandler([this](KeyChord, int, const QString& reason) { refusals << reason; });
        backend->setChangeHandler([this] { ++changes; });
    }

    struct Key {
        KeyChord chord;
        bool pressed;
        friend bool operator==(const Key&, const Key&) = default;
    };

    PrivateSessionBus bus;
    FakeKGlobalAccel kglobalaccel{bus.address()};
    QDBusConnection connection{u"none"_s};
    std::unique_ptr<KGlobalAccelHotKeyBackend> backend;
    std::vector<Key> keys;
    QStringList refusals;
    int changes = 0;
};

TEST_F(KGlobalAccelHotKeyBackendTest, TheChordIsTheActionsKeyAndTheComponentsSignalsAreItsPressAndRelease) {
    ASSERT_EQ(backend->grab(kControlAltK), HotKeyBackend::grabbed);
    const std::optional<FakeKGlobalAccel::Action> action = kglobalaccel.action(kComponent, kAction);
    ASSERT_TRUE(action);
    EXPECT_EQ(action->id, (QStringList{kComponent, kAction, u"Tavlin"_s, u"Open Tavlin"_s}));
    EXPECT_EQ(action->keys, QList<int>{kControlAltKKey});
    EXPECT_TRUE(action->present);
    EXPECT_EQ(backend->triggerDescription(kControlAltK), std::nullopt) << "the chord is its own key";

    kglobalaccel.press(kComponent, kAction);
    kglobalaccel.release(kComponent, kAction);
    ASSERT_TRUE(runMainLoopUntil([&] { return keys.size() == 2; }));
    EXPECT_EQ(keys, (std::vector<Key>{{kControlAltK, true}, {kControlAltK, false}}));

    // Ungrabbed (a menu is open): inactive, so the key reaches the menu.
    backend->ungrab(kControlAltK);
    ASSERT_TRUE(runMainLoopUntil([&] { return !kglobalaccel.action(kComponent, kAction)->present; }));
    ASSERT_EQ(backend->grab(kControlAltK), HotKeyBackend::grabbed);
    EXPECT_TRUE(kglobalaccel.action(kComponent, kAction)->present);
    kglobalaccel.press(kComponent, kAction);
    ASSERT_TRUE(runMainLoopUntil([&] { return keys.size() == 3; }));
    EXPECT_EQ(refusals, QStringList());
}

TEST_F(KGlobalAccelHotKeyBackendTest, AKeyAnotherActionHoldsIsTakenAndOurOwnIsNot) {
    kglobalaccel.holdForAnotherProgram(kControlAltKKey);
    EXPECT_TRUE(backend->isHeldElsewhere(kControlAltK));
    EXPECT_EQ(backend->grab(kControlAltK), HotKeyBackend::badAccess);
    EXPECT_EQ(kglobalaccel.action(kComponent, kAction)->keys, QList<int>{0}) << "no key, as the daemon keeps it";

    EXPECT_FALSE(backend->isHeldElsewhere(kSuperSpace));
    backend->chooseInTavlin(kSuperSpace);  // recorded in Tavlin's field
    ASSERT_EQ(backend->grab(kSuperSpace), HotKeyBackend::grabbed);
    EXPECT_FALSE(backend->isHeldElsewhere(kSuperSpace)) << "held by Tavlin itself";
    EXPECT_EQ(backend->grab(kControlAltK), HotKeyBackend::badAccess) << "one key for the one action";
}

TEST_F(KGlobalAccelHotKeyBackendTest, AKeyTheUserChoseInSystemSettingsIsShownAndOneTakenAwayIsARefusal) {
    ASSERT_EQ(backend->grab(kControlAltK), HotKeyBackend::grabbed);
    const int before = changes;
    kglobalaccel.changeKeys(kComponent, kAction, {(Qt::MetaModifier | Qt::Key_Space).toCombined()});
    ASSERT_TRUE(runMainLoopUntil([&] { return backend->triggerDescription(kControlAltK).has_value(); }));
    EXPECT_EQ(backend->triggerDescription(kControlAltK), u"Meta+Space"_s);
    EXPECT_GT(changes, before);
    EXPECT_FALSE(backend->askToChangeTrigger(kControlAltK)) << "Tavlin's own field records the key";

    kglobalaccel.changeKeys(kComponent, kAction, {});
    ASSERT_TRUE(runMainLoopUntil([&] { return !refusals.isEmpty(); }));
    EXPECT_EQ(backend->triggerDescription(kControlAltK), std::nullopt);
    kglobalaccel.press(kComponent, kAction);
    EXPECT_FALSE(runMainLoopUntil([&] { return !keys.empty(); }, std::chrono::milliseconds(200)));
}

TEST(KGlobalAccelSessionTest, ASessionWithoutKGlobalAccelIsNotKdes) {
    if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    EXPECT_FALSE(KGlobalAccelHotKeyBackend::runsOn(bus.connect()));
    EXPECT_FALSE(KGlobalAccelHotKeyBackend::runsOn(QDBusConnection(u"no bus"_s)));
}

// KDE's own daemon on an X display of the test's: what System Settings
// changes is what Tavlin shows and keeps, and never written over.
class RealKGlobalAccelTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString missing = KGlobalAccelDaemon::missing(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        if (const QString missing = XSession::missing(XSession::WindowManager::none); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        if (const QString missing = tavlin::testing::KWinX11::missing(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(x.start(XSession::WindowManager::none)) << "Xvfb did not start";
        ASSERT_TRUE(bus.isRunning());
        // Under KWin, as in a Plasma X11 session.
        ASSERT_TRUE(kwin.start(x, bus.address())) << kwin.output().toStdString();
        ASSERT_TRUE(daemon.start(x, bus.address())) << daemon.output().toStdString();
        connection = bus.connect();
        restart();
    }

    // A new Tavlin: a backend of its own.
    void restart() {
        backend.reset();
        backend = std::make_unique<KGlobalAccelHotKeyBackend>(connection, KGlobalAccelHotKeyBackend::Matching::xServer,
                                                              [] { return KeyboardLayout::named(u"us"_s); });
        backend->setKeyHandler([this](KeyChord, bool pressed) { ++(pressed ? presses : releases); });
        backend->setRefusalHandler([this](KeyChord, int, const QString& reason) { refusals << reason; });
        backend->setReturnHandler([this](KeyChord chord) { returned.push_back(chord); });
        backend->setChangeHandler([this] { ++changes; });
    }

    const QStringList actionId{kComponent, kAction, u"Tavlin"_s, u"Open Tavlin"_s};
    const int metaSpace = (Qt::MetaModifier | Qt::Key_Space).toCombined();
    XSession x;
    PrivateSessionBus bus;
    tavlin::testing::KWinX11 kwin;
    KGlobalAccelDaemon daemon;
    QDBusConnection connection{u"none"_s};
    std::unique_ptr<KGlobalAccelHotKeyBackend> backend;
    int presses = 0;
    int releases = 0;
    QStringList refusals;
    std::vector<KeyChord> returned;
    int changes = 0;
};

TEST_F(RealKGlobalAccelTest, AKeyChangedInSystemSettingsIsShownAndKeptThroughMenusAndRestarts) {
    ASSERT_EQ(backend->grab(kControlAltK), HotKeyBackend::grabbed);
    EXPECT_EQ(daemon.keys(actionId), QList<int>{kControlAltKKey});

    ASSERT_TRUE(daemon.changeInSystemSettings(actionId, metaSpace));
    ASSERT_TRUE(runMainLoopUntil([&] { return backend->triggerDescription(kControlAltK).has_value(); }))
        << daemon.output().toStdString();
    EXPECT_EQ(backend->triggerDescription(kControlAltK), u"Meta+Space"_s);
    EXPECT_GT(changes, 0);

    // A menu opened and closed (the settings window is opened from one).
    backend->ungrab(kControlAltK);
    ASSERT_EQ(backend->grab(kControlAltK), HotKeyBackend::grabbed);
    EXPECT_EQ(daemon.keys(actionId), QList<int>{metaSpace});

    // Tavlin starts again with its own chord stored.
    restart();
    ASSERT_EQ(backend->grab(kControlAltK), HotKeyBackend::grabbed);
    EXPECT_EQ(daemon.keys(actionId), QList<int>{metaSpace});
    EXPECT_EQ(backend->triggerDescription(kControlAltK), u"Meta+Space"_s);

    // A chord recorded anew in Tavlin is the key from then on, the one
    // stored before as well.
    const KeyChord controlAltJ{44, X11Modifier::control | X11Modifier::alt};
    for (const auto& [chord, key] :
         {std::pair{controlAltJ, (Qt::ControlModifier | Qt::AltModifier | Qt::Key_J).toCombined()},
          std::pair{kControlAltK, kControlAltKKey}}) {
        backend->ungrab(controlAltJ);
        backend->ungrab(kControlAltK);
        backend->chooseInTavlin(chord);
        ASSERT_EQ(backend->grab(chord), HotKeyBackend::grabbed);
        EXPECT_EQ(daemon.keys(actionId), QList<int>{key});
        EXPECT_EQ(backend->triggerDescription(chord), std::nullopt);
    }
    EXPECT_EQ(refusals, QStringList());
}

TEST_F(RealKGlobalAccelTest, AKeyTakenAwayInSystemSettingsIsARefusalThenAndAtTheNextStartUntilOneIsGiven) {
    ASSERT_EQ(backend->grab(kControlAltK), HotKeyBackend::grabbed);
    ASSERT_TRUE(daemon.changeInSystemSettings(actionId, 0));
    ASSERT_TRUE(runMainLoopUntil([&] { return !refusals.isEmpty(); })) << daemon.output().toStdString();
    EXPECT_EQ(refusals, QStringList{HotKeyBackend::takenAwayReason()});

    restart();
    EXPECT_EQ(backend->grab(kControlAltK), HotKeyBackend::takenAway);
    EXPECT_EQ(daemon.keys(actionId), QList<int>());

    // Given a key again: the chord is given back, and grabbed it is that key.
    ASSERT_TRUE(daemon.changeInSystemSettings(actionId, metaSpace));
    ASSERT_TRUE(runMainLoopUntil([&] { return !returned.empty(); })) << daemon.output().toStdString();
    EXPECT_EQ(returned, std::vector{kControlAltK});
    ASSERT_EQ(backend->grab(kControlAltK), HotKeyBackend::grabbed);
    EXPECT_EQ(backend->triggerDescription(kControlAltK), u"Meta+Space"_s);
    EXPECT_EQ(daemon.keys(actionId), QList<int>{metaSpace});
}

// Blocked while a recorder waits: the key goes to the focused window, not
// to the action that holds it.
TEST_F(RealKGlobalAccelTest, BlockedShortcutsDoNotFireUntilLetGo) {
    ASSERT_EQ(backend->grab(kControlAltK), HotKeyBackend::grabbed);
    // xdotool's first key changes the X server's keyboard, and the daemon
    // then grabs every key again, blocked or not.
    x.xdotool({u"key"_s, u"shift"_s});
    backend->blockDesktopShortcuts(true);
    x.xdotool({u"key"_s, u"ctrl+alt+k"_s});
    backend->blockDesktopShortcuts(false);
    x.xdotool({u"key"_s, u"ctrl+alt+k"_s});
    // The daemon's signals come in order: a press while blocked would have
    // come before this release.
    ASSERT_TRUE(runMainLoopUntil([&] { return releases > 0; })) << daemon.output().toStdString();
    EXPECT_EQ(presses, 1);
}

// Tavlin ends in order while they are blocked (a quit while recording): the
// action it registered fires again, with no Tavlin started to let them go.
TEST_F(RealKGlobalAccelTest, ShortcutsBlockedWhenTavlinEndsAreLetGo) {
    ASSERT_EQ(backend->grab(kControlAltK), HotKeyBackend::grabbed);
    tavlin::testing::KGlobalAccelPresses counter;
    ASSERT_TRUE(counter.listen(connection, kComponent));
    x.xdotool({u"key"_s, u"shift"_s});
    backend->blockDesktopShortcuts(true);
    backend.reset();
    x.xdotool({u"key"_s, u"ctrl+alt+k"_s});
    EXPECT_TRUE(runMainLoopUntil([&] { return counter.presses > 0; })) << daemon.output().toStdString();
}

}  // namespace
