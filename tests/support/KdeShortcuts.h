#pragma once

// What System Settings and other KDE programs ask of kglobalaccel, whoever
// serves it (kglobalaccel5 on X11, KWin on Wayland), over a connection of a
// test's own.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QList>
#include <QStringList>

// A key sequence as kglobalaccel takes it on the bus: (ai).
struct KGlobalAccelKeySequence {
    QList<int> keys;
};
Q_DECLARE_METATYPE(KGlobalAccelKeySequence)
inline QDBusArgument& operator<<(QDBusArgument& argument, const KGlobalAccelKeySequence& sequence) {
    argument.beginStructure();
    argument << sequence.keys;
    argument.endStructure();
    return argument;
}
inline const QDBusArgument& operator>>(const QDBusArgument& argument, KGlobalAccelKeySequence& sequence) {
    argument.beginStructure();
    argument >> sequence.keys;
    argument.endStructure();
    return argument;
}

namespace tavlin::testing {

inline void registerKeySequenceTypes() {
    qDBusRegisterMetaType<KGlobalAccelKeySequence>();
    qDBusRegisterMetaType<QList<KGlobalAccelKeySequence>>();
}

namespace kde {

inline QDBusMessage method(const QString& name) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"),
                                          QStringLiteral("org.kde.KGlobalAccel"), name);
}

// The keys it holds for the action (Qt key combinations).
inline QList<int> keys(const QDBusConnection& bus, const QStringList& actionId) {
    qDBusRegisterMetaType<QList<int>>();
    const QDBusMessage reply = bus.call(method(QStringLiteral("shortcut")) << actionId);
    return qdbus_cast<QList<int>>(reply.arguments().value(0));
}

// The user gives the action one key (none for 0) in System Settings.
inline bool changeInSystemSettings(const QDBusConnection& bus, const QStringList& actionId, int key) {
    registerKeySequenceTypes();
    QDBusMessage change = method(QStringLiteral("setForeignShortcutKeys"));
    // One key sequence is four key combinations, the unused ones 0: the
    // daemon reads exactly four.
    QList<KGlobalAccelKeySequence> sequences;
    if (key != 0) sequences << KGlobalAccelKeySequence{{key, 0, 0, 0}};
    change << actionId << QVariant::fromValue(sequences);
    return bus.call(change).type() == QDBusMessage::ReplyMessage;
}

// Another program's action, registered with the key as its own (Konsole's
// new window holds Ctrl+Alt+T); whether the daemon gave it the key.
inline bool giveAnotherProgram(const QDBusConnection& bus, const QStringList& actionId, int key) {
    qDBusRegisterMetaType<QList<int>>();
    if (bus.call(method(QStringLiteral("doRegister")) << actionId).type() != QDBusMessage::ReplyMessage) return false;
    // Present, and the key given rather than one remembered.
    const QDBusMessage held = bus.call(method(QStringLiteral("setShortcut"))
                                       << actionId << QVariant::fromValue(QList<int>{key}) << QVariant::fromValue(6u));
    return qdbus_cast<QList<int>>(held.arguments().value(0)) == QList<int>{key};
}

// Every program's global shortcuts blocked, or let go, as a recorder does.
inline bool blockGlobalShortcuts(const QDBusConnection& bus, bool block) {
    return bus.call(method(QStringLiteral("blockGlobalShortcuts")) << block).type() == QDBusMessage::ReplyMessage;
}

}  // namespace kde

}  // namespace tavlin::testing
