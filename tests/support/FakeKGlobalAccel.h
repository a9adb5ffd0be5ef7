#pragma once

// KDE's kglobalaccel on a test's own session bus (PrivateSessionBus.h):
// org.kde.kglobalaccel with org.kde.KGlobalAccel on /kglobalaccel and one
// org.kde.kglobalaccel.Component object per component, answering as the
// daemon of KDE Frameworks 5 does for the calls a program binding its own
// shortcuts makes (doRegister, setShortcut, setInactive, action,
// getComponent, shortcut, blockGlobalShortcuts). A call of another
// signature is an error, an action without four names is not found,
// setShortcut of an unregistered action answers no keys, and a key that
// another action holds is 0 in its answer, and kept so. Keys are Qt key
// combinations in one int, as the daemon keeps them.
//
// It answers on a thread of its own, since programs wait for its answers;
// its state is read under a lock. The test presses and lets go an action's
// key (nothing while global shortcuts are blocked), gives a key to another
// program's action, and changes an action's key as System Settings does.

#include "platform/desktop/KGlobalAccelHotKeyBackend.h"
#include "support/KGlobalAccelDaemon.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <map>
#include <memory>

namespace tavlin::testing {

class FakeKGlobalAccel final {
public:
    explicit FakeKGlobalAccel(const QString& busAddress) {
        qDBusRegisterMetaType<QList<int>>();
        registerKeySequenceTypes();
        server_ = std::make_unique<Server>(*this);
        connectionName_ = QStringLiteral("fake-kglobalaccel-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        connection_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(busAddress, connectionName_));
        // Registered while it is still this thread's, so that what the bus
        // makes beside it is its child and goes with it to its thread.
        const bool object =
            connection_->isConnected() &&
            connection_->registerVirtualObject(QStringLiteral("/"), server_.get(), QDBusConnection::SubPath);
        thread_.start();
        server_->moveToThread(&thread_);
        registered_ = object && connection_->registerService(QString(Backend::service));
    }
    ~FakeKGlobalAccel() {
        connection_->unregisterService(QString(Backend::service));
        connection_->unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
        connection_.reset();
        QDBusConnection::disconnectFromBus(connectionName_);
        thread_.quit();
        thread_.wait();
    }
    FakeKGlobalAccel(const FakeKGlobalAccel&) = delete;
    FakeKGlobalAccel& operator=(const FakeKGlobalAccel&) = delete;

    bool isRegistered() const { return registered_; }

    struct Action {
        QStringList id;  // component, action, and their friendly names
        QList<int> keys;
        bool present = false;
        bool fresh = true;  // never given keys
    };

    // The action of that component and name, as it stands now.
    std::optional<Action> action(const QString& component, const QString& name) const {
        const QMutexLocker lock(&mutex_);
        const auto found = actions_.find({component, name});
        if (found == actions_.end()) return std::nullopt;
        return found->second;
    }
    int setShortcutCalls() const {
        const QMutexLocker lock(&mutex_);
        return setShortcutCalls_;
    }

    // Another program's action holding `key`.
    void holdForAnotherProgram(int key) {
        const QMutexLocker lock(&mutex_);
        actions_[{QStringLiteral("org.kde.konsole"), QStringLiteral("new-window")}] = {
            {QStringLiteral("org.kde.konsole"), QStringLiteral("new-window"), QStringLiteral("Konsole"),
             QStringLiteral("New Window")},
            {key},
            true,
            false};
    }
    // The key of a present action with keys goes down or up.
    void press(const QString& component, const QString& name) { sendKey(component, name, "globalShortcutPressed"); }
    void release(const QString& component, const QString& name) { sendKey(component, name, "globalShortcutReleased"); }
    // The user gave the action other keys in System Settings.
    void changeKeys(const QString& component, const QString& name, const QList<int>& keys) {
        QStringList id;
        {
            const QMutexLocker lock(&mutex_);
            Action& action = actions_.at({component, name});
            action.keys = keys;
            id = action.id;
        }
        // As the daemon says it: one key sequence (ai) of four combinations
        // per key.
        QDBusMessage changed = QDBusMessage::createSignal(QString(Backend::objectPath), QString(Backend::interfaceName),
                                                          QStringLiteral("yourShortcutsChanged"));
        QList<KGlobalAccelKeySequence> sequences;
        for (const int key : keys) sequences << KGlobalAccelKeySequence{{key, 0, 0, 0}};
        changed << id << QVariant::fromValue(sequences);
        connection_->send(changed);
    }

    static QString componentPath(const QString& component) {
        QString path = component;
        for (QChar& character : path)
            if (!character.isLetterOrNumber() || character.unicode() > 127) character = u'_';
        return QStringLiteral("/component/") + path;
    }

private:
    using Backend = platform::KGlobalAccelHotKeyBackend;
    using Key = std::pair<QString, QString>;  // component, action

    class Server final : public QDBusVirtualObject {
    public:
        explicit Server(FakeKGlobalAccel& owner) : owner_(owner) {}
        QString introspect(const QString&) const override { return {}; }
        bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
            connection.send(owner_.answer(message));
            return true;
        }

    private:
        FakeKGlobalAccel& owner_;
    };

    QDBusMessage answer(const QDBusMessage& message) {
        const QVariantList arguments = message.arguments();
        const QString member = message.member();
        const QString signature = message.signature();
        const auto wrong = [&] {
            return message.createErrorReply(
                QDBusError::UnknownMethod,
                QStringLiteral("No such method '%1' with signature '%2'").arg(member, signature));
        };
        if (message.path() != QString(Backend::objectPath) || message.interface() != QString(Backend::interfaceName))
            return message.createErrorReply(QDBusError::UnknownObject, QStringLiteral("no such object or interface"));
        const QMutexLocker lock(&mutex_);
        // The daemon knows an action only by all four of its names.
        const auto find = [&](const QStringList& id) {
            return id.size() == 4 ? actions_.find({id[0], id[1]}) : actions_.end();
        };
        if (member == QStringLiteral("doRegister")) {
            if (signature != QStringLiteral("as")) return wrong();
            const QStringList id = arguments.value(0).toStringList();
            if (id.size() == 4 && !actions_.contains({id[0], id[1]})) actions_[{id[0], id[1]}] = {id, {}, false, true};
            return message.createReply();
        }
        if (member == QStringLiteral("setShortcut")) {
            if (signature != QStringLiteral("asaiu")) return wrong();
            ++setShortcutCalls_;
            const QStringList id = arguments.value(0).toStringList();
            const QList<int> keys = qdbus_cast<QList<int>>(arguments.value(1));
            const uint flags = arguments.value(2).toUInt();
            const auto found = find(id);
            if (found == actions_.end()) return message.createReply(QVariant::fromValue(QList<int>()));
            Action& action = found->second;
            if (!(flags & Backend::noAutoloading) && !action.fresh) {
                if (flags & Backend::setPresent) action.present = true;
                return message.createReply(QVariant::fromValue(action.keys));
            }
            // A key another action holds stays in its place, as no key.
            QList<int> kept;
            for (const int key : keys) kept << (key != 0 && holderOf(key, &action) == nullptr ? key : 0);
            action.keys = kept;
            action.fresh = false;
            if (flags & Backend::setPresent) action.present = true;
            return message.createReply(QVariant::fromValue(kept));
        }
        if (member == QStringLiteral("setInactive")) {
            if (signature != QStringLiteral("as")) return wrong();
            if (const auto found = find(arguments.value(0).toStringList()); found != actions_.end())
                found->second.present = false;
            return message.createReply();
        }
        if (member == QStringLiteral("action")) {
            if (signature != QStringLiteral("i")) return wrong();
            const int key = arguments.value(0).toInt();
            const Action* holder = key != 0 ? holderOf(key, nullptr) : nullptr;
            return message.createReply(holder ? holder->id : QStringList());
        }
        if (member == QStringLiteral("shortcut")) {
            if (signature != QStringLiteral("as")) return wrong();
            const auto found = find(arguments.value(0).toStringList());
            return message.createReply(
                QVariant::fromValue(found == actions_.end() ? QList<int>() : found->second.keys));
        }
        if (member == QStringLiteral("getComponent")) {
            if (signature != QStringLiteral("s")) return wrong();
            const QString component = arguments.value(0).toString();
            for (const auto& [key, action] : actions_)
                if (key.first == component)
                    return message.createReply(QVariant::fromValue(QDBusObjectPath(componentPath(component))));
            return message.createErrorReply(QStringLiteral("org.kde.kglobalaccel.NoSuchComponent"),
                                            QStringLiteral("The component '%1' doesn't exist.").arg(component));
        }
        if (member == QStringLiteral("blockGlobalShortcuts")) {
            if (signature != QStringLiteral("b")) return wrong();
            blocked_ = arguments.value(0).toBool();
            return message.createReply();
        }
        return wrong();
    }

    static bool hasKey(const Action& action) {
        return std::any_of(action.keys.begin(), action.keys.end(), [](int key) { return key != 0; });
    }

    // The action other than `except` whose keys hold `key`.
    const Action* holderOf(int key, const Action* except) const {
        for (const auto& [id, action] : actions_)
            if (&action != except && action.keys.contains(key)) return &action;
        return nullptr;
    }

    void sendKey(const QString& component, const QString& name, const char* signal) {
        {
            const QMutexLocker lock(&mutex_);
            const auto found = actions_.find({component, name});
            if (blocked_ || found == actions_.end() || !found->second.present || !hasKey(found->second)) return;
        }
        QDBusMessage key = QDBusMessage::createSignal(componentPath(component), QString(Backend::componentInterface),
                                                      QLatin1StringView(signal));
        key << component << name << qint64(++timestamp_);
        connection_->send(key);
    }

    QThread thread_;
    std::unique_ptr<Server> server_;
    QString connectionName_;
    std::unique_ptr<QDBusConnection> connection_;
    bool registered_ = false;
    mutable QMutex mutex_;
    std::map<Key, Action> actions_;
    int setShortcutCalls_ = 0;
    bool blocked_ = false;
    qint64 timestamp_ = 0;
};

}  // namespace tavlin::testing
