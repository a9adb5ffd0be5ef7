#include "platform/desktop/KGlobalAccelHotKeyBackend.h"

#include "platform/core/Log.h"
#include "platform/desktop/DBusCallOnDeath.h"

#include <QChar>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace tavlin::platform {

namespace {

// The X keysyms of the keys a shortcut is made of, beyond Latin-1, and the
// Qt key of each.
constexpr std::array<std::pair<quint32, int>, 17> kSpecialKeys{{
    {0xff1b, Qt::Key_Escape},
    {0xff09, Qt::Key_Tab},
    {0xff08, Qt::Key_Backspace},
    {0xff0d, Qt::Key_Return},
    {0xff63, Qt::Key_Insert},
    {0xffff, Qt::Key_Delete},
    {0xff13, Qt::Key_Pause},
    {0xff61, Qt::Key_Print},
    {0xff50, Qt::Key_Home},
    {0xff57, Qt::Key_End},
    {0xff51, Qt::Key_Left},
    {0xff52, Qt::Key_Up},
    {0xff53, Qt::Key_Right},
    {0xff54, Qt::Key_Down},
    {0xff55, Qt::Key_PageUp},
    {0xff56, Qt::Key_PageDown},
    {0xff67, Qt::Key_Menu},
}};
constexpr quint32 kF1 = 0xffbe;
constexpr quint32 kF35 = 0xffe0;

bool isLatin1BeyondAscii(quint32 symbol) { return symbol >= 0xa0 && symbol <= 0xff; }

std::optional<int> qtKeyOfSymbol(quint32 symbol, KGlobalAccelHotKeyBackend::Matching matching) {
    // Latin-1 keysyms are their characters; Qt names a letter's key by its
    // capital, and so does kglobalaccel, but for the letters beyond ASCII
    // that its X grabs take as they are.
    if (symbol >= 0xa0 && symbol <= 0xff && matching == KGlobalAccelHotKeyBackend::Matching::xServer)
        return int(symbol);
    if ((symbol >= 0x20 && symbol <= 0x7e) || (symbol >= 0xa0 && symbol <= 0xff))
        return int(QChar(char16_t(symbol)).toUpper().unicode());
    if (symbol >= kF1 && symbol <= kF35) return int(Qt::Key_F1) + int(symbol - kF1);
    for (const auto& [keysym, key] : kSpecialKeys)
        if (keysym == symbol) return key;
    return std::nullopt;
}

// Whether kglobalaccel takes Shift as a modifier with the key: with a
// letter, the space bar and the keys that type no character.
bool takesShift(int key) { return key >= 0x100 || key == Qt::Key_Space || QChar(char16_t(key)).isLetter(); }

// Whether the key types the symbol at any level.
bool typesSymbol(const KeyboardLayout& layout, quint32 keyCode, quint32 wanted) {
    for (quint32 level = 0; level < 4; ++level)
        if (layout.symbol(keyCode, level) == wanted) return true;
    return false;
}

// kglobalaccel grabs a symbol on every key that types it, in keycode order,
// and once a key types it with Shift only, it grabs every later key with
// Shift too (but for letters). Whether a press of this key, with Shift or
// without, is among those grabs: not the US layout's < key without Shift
// (the comma key types < with Shift first), nor the Turkish i key (KDE
// grabs I, which is on the ı key). `namedWithShift`: Shift is part of the
// key's name; `pressedWithShift`: of the chord pressed.
bool grabsThisKey(const KeyboardLayout& layout, quint32 keyCode, int key, bool namedWithShift, bool pressedWithShift) {
    if (key >= 0x100) return true;
    const quint32 wanted = quint32(key);
    const bool letter = takesShift(key);
    bool shiftAdded = false;
    for (quint32 code = 8; code < 256; ++code) {
        const std::optional<quint32> plain = layout.symbol(code);
        const std::optional<quint32> shifted = layout.symbol(code, 1);
        if (plain != wanted && shifted != wanted) continue;
        if (!letter && !namedWithShift && plain != wanted) shiftAdded = true;
        if (code == keyCode) return (namedWithShift || shiftAdded) == pressedWithShift;
    }
    return false;
}

QList<int> keysIn(const QVariant& argument) {
    if (argument.metaType() == QMetaType::fromType<QDBusArgument>()) return qdbus_cast<QList<int>>(argument);
    return argument.value<QList<int>>();
}

// The bus's own id, which names the login session's bus apart from any other.
QString busId(const QDBusConnection& bus) {
    const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(
        u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s, u"GetId"_s));
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toString() : QString();
}

}  // namespace

bool KGlobalAccelHotKeyBackend::runsOn(const QDBusConnection& bus) {
    const QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
    return daemon && daemon->isServiceRegistered(QString(service)).value();
}

KGlobalAccelHotKeyBackend::KGlobalAccelHotKeyBackend(QDBusConnection bus, Matching matching, LayoutSource layout)
    : bus_(std::move(bus)), matching_(matching), layout_(std::move(layout)) {
    qDBusRegisterMetaType<QList<int>>();
    // What System Settings changed: the action's id (as) and its key
    // sequences (a(ai), each of four key combinations).
    bus_.connect(QString(service), QString(objectPath), QString(interfaceName), u"yourShortcutsChanged"_s, this,
                 SLOT(shortcutsChanged(QDBusMessage)));
    // The daemon may end and come back (a crash, kquitapp5) while Tavlin runs.
    auto* watcher = new QDBusServiceWatcher(QString(service), bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &KGlobalAccelHotKeyBackend::ownerChanged);
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (const QString id = busId(bus_); !runtime.isEmpty() && !id.isEmpty())
        blockMark_ = QDir(runtime).filePath(u"tavlin-shortcuts-blocked-"_s + id);
    // A Tavlin that ended while its recorder waited, the helper gone too,
    // left them blocked; nothing else would let them go. A block without the
    // mark is another program's (System Settings recording a key).
    if (!blockMark_.isEmpty() && QFile::exists(blockMark_)) {
        QDBusMessage unblock = QDBusMessage::createMethodCall(QString(service), QString(objectPath),
                                                              QString(interfaceName), u"blockGlobalShortcuts"_s);
        unblock << false;
        bus_.call(unblock, QDBus::NoBlock);
        QFile::remove(blockMark_);
    }
    qCInfo(lcKeys) << "global shortcuts come from KDE’s kglobalaccel";
}

KGlobalAccelHotKeyBackend::~KGlobalAccelHotKeyBackend() {
    // Ended in order while they are blocked (a quit while recording): let go
    // here, since the helper is called off with this.
    if (unblockOnDeath_) blockDesktopShortcuts(false);
}

std::optional<int> KGlobalAccelHotKeyBackend::qtKey(KeyChord chord, const KeyboardLayout& typed, Matching matching) {
    // On X11 kglobalaccel names a key by X's core keymap, in the keyboard's
    // first group whichever the user types in: a Greek user's κ key is K.
    const KeyboardLayout layout = matching == Matching::xServer ? typed.firstGroup() : typed;
    const std::optional<quint32> symbol = layout.symbol(chord.keyCode);
    std::optional<int> key = symbol ? qtKeyOfSymbol(*symbol, matching) : std::nullopt;
    if (!key) return std::nullopt;
    quint16 chordModifiers = chord.modifiers;
    if (matching == Matching::xServer) {
        // kglobalaccel reads a press as X gives it: with Shift, a key that
        // takes no Shift as a modifier (a digit, a sign) is its Shift symbol
        // without Shift; a letter keeps its Shift (Ctrl+Shift+2 is Ctrl+@ on
        // a US layout, Ctrl+Shift+ü stays). A Shift symbol with no name (a
        // dead key) fires nothing.
        if ((chordModifiers & X11Modifier::shift) && !takesShift(*key)) {
            const std::optional<quint32> shifted = layout.symbol(chord.keyCode, 1);
            key = shifted ? qtKeyOfSymbol(*shifted, matching) : std::nullopt;
            if (!key) return std::nullopt;
            chordModifiers &= ~X11Modifier::shift;
        }
        // Under kwin_x11 it cannot read back a press of a small letter
        // beyond ASCII whose capital the key does not type (the French é,
        // è, ç, à, ù), whatever the modifiers ("xcbKeyPressEventToQt
        // failed").
        if (isLatin1BeyondAscii(*symbol) && QChar(char16_t(*symbol)).isLower() &&
            !typesSymbol(layout, chord.keyCode, QChar(char16_t(*symbol)).toUpper().unicode()))
            return std::nullopt;
        if (!grabsThisKey(layout, chord.keyCode, *key, chordModifiers & X11Modifier::shift,
                          chord.modifiers & X11Modifier::shift))
            return std::nullopt;
    } else if (chordModifiers & X11Modifier::shift) {
        // KWin names a key that Shift turns into another symbol by that
        // symbol, without Shift; a letter keeps its Shift. It fires nothing
        // where Shift makes a key a letter beyond ASCII (the Italian è, é
        // with Shift).
        const std::optional<quint32> shifted = layout.symbol(chord.keyCode, 1);
        const std::optional<int> shiftedKey = shifted ? qtKeyOfSymbol(*shifted, matching) : std::nullopt;
        if (shiftedKey && *shiftedKey != *key) {
            if (isLatin1BeyondAscii(*shifted) && QChar(char16_t(*shifted)).isLetter()) return std::nullopt;
            key = shiftedKey;
            chordModifiers &= ~X11Modifier::shift;
        }
    }
    int modifiers = 0;
    if (chordModifiers & X11Modifier::shift) modifiers |= Qt::ShiftModifier;
    if (chordModifiers & X11Modifier::control) modifiers |= Qt::ControlModifier;
    if (chordModifiers & X11Modifier::alt) modifiers |= Qt::AltModifier;
    if (chordModifiers & X11Modifier::super) modifiers |= Qt::MetaModifier;
    return *key | modifiers;
}

QStringList KGlobalAccelHotKeyBackend::actionId() {
    return {QString(componentName), QString(actionName), QString(componentFriendlyName), QString(actionFriendlyName)};
}

std::optional<QDBusMessage> KGlobalAccelHotKeyBackend::call(const QString& method,
                                                            const QVariantList& arguments) const {
    QDBusMessage message =
        QDBusMessage::createMethodCall(QString(service), QString(objectPath), QString(interfaceName), method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus_.call(message, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCWarning(lcKeys).noquote() << u"kglobalaccel refused %1: %2"_s.arg(method, reply.errorMessage());
        return std::nullopt;
    }
    return reply;
}

int KGlobalAccelHotKeyBackend::grab(KeyChord chord) {
    if (chord_ && *chord_ != chord) return badAccess;  // one action, one key
    const std::optional<int> key = qtKey(chord);
    if (!key) return badValue;
    if (!call(u"doRegister"_s, {actionId()})) return noKeyGrabs;
    // A chord the user just chose in Tavlin replaces the key; otherwise the
    // key kglobalaccel remembers stays (it takes ours only for a new action).
    const bool replace = chosen_ == chord;
    chosen_.reset();
    const std::optional<QDBusMessage> answer =
        call(u"setShortcut"_s, {actionId(), QVariant::fromValue(QList<int>{*key}),
                                QVariant::fromValue(replace ? setPresent | noAutoloading : setPresent)});
    if (!answer) return noKeyGrabs;
    // The keys it holds now: 0 in place of ours when another action has it.
    const int held = keysIn(answer->arguments().value(0)).value(0);
    // No key: another action holds ours, or the user took the key away.
    if (held == 0) {
        if (replace || isHeldElsewhere(chord)) {
            // Followed: taken once the other action lets it go.
            taken_ = chord;
            return badAccess;
        }
        // A daemon that came back without the key (it ended before writing
        // it down) gets it again.
        if (std::exchange(orphaned_, std::nullopt) == chord) {
            chosen_ = chord;
            return grab(chord);
        }
        // Followed: a key given there again is the chord's once more.
        lost_ = chord;
        return takenAway;
    }
    if (replace && held != *key) return badAccess;
    listen();
    chord_ = chord;
    lost_.reset();
    taken_.reset();
    orphaned_.reset();
    asked_ = key;
    if (held_ != held) {
        held_ = held;
        changed();
    }
    return grabbed;
}

void KGlobalAccelHotKeyBackend::chooseInTavlin(KeyChord chord) { chosen_ = chord; }

bool KGlobalAccelHotKeyBackend::canBind(KeyChord chord) const { return qtKey(chord).has_value(); }

void KGlobalAccelHotKeyBackend::giveUp(KeyChord chord) {
    // The action's key is another chord's by now.
    if (chord_ && *chord_ != chord) return;
    ungrab(chord);
    for (std::optional<KeyChord>* kept : {&lost_, &taken_, &orphaned_, &chosen_})
        if (*kept == chord) kept->reset();
    held_.reset();
    asked_.reset();
    // Inactive, the action would still hold its key against every other
    // program. An action that holds none is left as it is.
    const std::optional<QDBusMessage> answer = call(u"shortcut"_s, {actionId()});
    const QList<int> keys = answer ? keysIn(answer->arguments().value(0)) : QList<int>();
    if (std::all_of(keys.cbegin(), keys.cend(), [](int key) { return key == 0; })) return;
    call(u"setShortcut"_s, {actionId(), QVariant::fromValue(QList<int>()), QVariant::fromValue(uint(noAutoloading))});
}

void KGlobalAccelHotKeyBackend::ungrab(KeyChord chord) {
    if (chord_ != chord) return;
    chord_.reset();
    QDBusMessage message =
        QDBusMessage::createMethodCall(QString(service), QString(objectPath), QString(interfaceName), u"setInactive"_s);
    message << actionId();
    bus_.call(message, QDBus::NoBlock);
}

bool KGlobalAccelHotKeyBackend::isHeldElsewhere(KeyChord chord) {
    const std::optional<int> key = qtKey(chord);
    if (!key) return false;
    const std::optional<QDBusMessage> answer = call(u"action"_s, {*key});
    // The action that holds the key: none is an empty list.
    const QStringList holder = answer ? answer->arguments().value(0).toStringList() : QStringList();
    return !holder.isEmpty() && !isOurs(holder.value(0), holder.value(1));
}

std::optional<QString> KGlobalAccelHotKeyBackend::triggerDescription(KeyChord chord) const {
    if (chord_ != chord || !held_ || held_ == asked_) return std::nullopt;
    return QKeySequence(QKeyCombination::fromCombined(*held_)).toString(QKeySequence::NativeText);
}

void KGlobalAccelHotKeyBackend::listen() {
    if (listeningToComponent_) return;
    const std::optional<QDBusMessage> answer = call(u"getComponent"_s, {QString(componentName)});
    if (!answer) return;
    const QString path = answer->arguments().value(0).value<QDBusObjectPath>().path();
    listeningToComponent_ = bus_.connect(QString(service), path, QString(componentInterface),
                                         u"globalShortcutPressed"_s, this, SLOT(pressed(QString, QString, qint64))) &&
                            bus_.connect(QString(service), path, QString(componentInterface),
                                         u"globalShortcutReleased"_s, this, SLOT(released(QString, QString, qint64)));
}

bool KGlobalAccelHotKeyBackend::isOurs(const QString& component, const QString& action) const {
    return component == componentName && action == actionName;
}

void KGlobalAccelHotKeyBackend::pressed(const QString& component, const QString& action, qint64) {
    if (chord_ && isOurs(component, action)) deliver(*chord_, true);
}

void KGlobalAccelHotKeyBackend::released(const QString& component, const QString& action, qint64) {
    if (chord_ && isOurs(component, action)) deliver(*chord_, false);
}

void KGlobalAccelHotKeyBackend::blockDesktopShortcuts(bool block) {
    // Ready before they are blocked, so that no moment leaves them blocked
    // for good.
    if (block && !unblockOnDeath_) {
        if (!blockMark_.isEmpty()) QFile(blockMark_).open(QIODevice::WriteOnly);
        unblockOnDeath_ = std::make_unique<DBusCallOnDeath>(QString(service), QString(objectPath),
                                                            QString(interfaceName) + u".blockGlobalShortcuts"_s,
                                                            QStringList{u"boolean:false"_s}, blockMark_);
    }
    // Waited for, so that a key pressed right after reaches the recorder.
    call(u"blockGlobalShortcuts"_s, {block});
    if (block) return;
    unblockOnDeath_.reset();
    if (!blockMark_.isEmpty()) QFile::remove(blockMark_);
}

// The user gave an action other keys in System Settings, or took them away.
void KGlobalAccelHotKeyBackend::shortcutsChanged(const QDBusMessage& change) {
    if (change.signature() != u"asa(ai)"_s) return;
    const QStringList id = change.arguments().value(0).toStringList();
    // Another action's keys changed: the one it held may be free now.
    if (!isOurs(id.value(0), id.value(1))) return takeIfFree();
    // The first combination of the first sequence is the key.
    int key = 0;
    const QDBusArgument sequences = change.arguments().value(1).value<QDBusArgument>();
    sequences.beginArray();
    if (!sequences.atEnd()) {
        QList<int> combinations;
        sequences.beginStructure();
        sequences >> combinations;
        sequences.endStructure();
        key = combinations.value(0);
    }
    // Closing the array frees what opening it took.
    sequences.endArray();
    keyChanged(key);
}

void KGlobalAccelHotKeyBackend::keyChanged(int key) {
    if (!chord_) {
        // Given a key again: the daemon fires the action with it once the
        // chord is grabbed anew.
        if (key == 0 || !lost_) return;
        const KeyChord chord = *std::exchange(lost_, std::nullopt);
        return giveBack(chord);
    }
    if (key == 0) {
        const KeyChord chord = *chord_;
        chord_.reset();
        held_.reset();
        lost_ = chord;
        return refuse(chord, takenAway, takenAwayReason());
    }
    held_ = key;
    changed();
}

void KGlobalAccelHotKeyBackend::takeIfFree() {
    if (!taken_ || chord_ || isHeldElsewhere(*taken_)) return;
    const KeyChord chord = *std::exchange(taken_, std::nullopt);
    // The chord's own key, not the none the daemon remembers for the action.
    chosen_ = chord;
    giveBack(chord);
    if (chosen_ == chord) chosen_.reset();
}

void KGlobalAccelHotKeyBackend::ownerChanged(const QString&, const QString& oldOwner, const QString& newOwner) {
    if (!oldOwner.isEmpty() && chord_) {
        // Its grabs went with it: nothing fires the chord now.
        const KeyChord chord = *std::exchange(chord_, std::nullopt);
        held_.reset();
        asked_.reset();
        orphaned_ = chord;
        refuse(chord, serviceEnded, serviceEndedReason());
    }
    if (newOwner.isEmpty()) return;
    qCInfo(lcKeys) << "kglobalaccel is back: the global shortcut is registered again";
    if (orphaned_) giveBack(*orphaned_);
    takeIfFree();
    // The recorder still waits for keys, and the new daemon blocks nothing:
    // blocked after Tavlin's own key is back, as a block holds only the keys
    // registered before it.
    if (unblockOnDeath_) call(u"blockGlobalShortcuts"_s, {true});
}

}  // namespace tavlin::platform
