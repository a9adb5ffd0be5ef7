#include "platform/desktop/NotificationCenter.h"

#include "platform/core/XdgPaths.h"
#include "platform/desktop/DBusCall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace tavlin::platform {

namespace {

const QString notificationsPath = u"/org/freedesktop/Notifications"_s;
const QString busService = u"org.freedesktop.DBus"_s;
const QString busPath = u"/org/freedesktop/DBus"_s;
// xfce4-notifyd keeps its Do not disturb in xfconf, and tells a sender
// nothing of it: a notification is taken, numbered and never drawn.
const QString xfceServerName = u"Xfce Notify Daemon"_s;
const QString xfconfService = u"org.xfce.Xfconf"_s;
const QString xfconfPath = u"/org/xfce/Xfconf"_s;
const QString xfceChannel = u"xfce4-notifyd"_s;
const QString xfceDoNotDisturb = u"/do-not-disturb"_s;
// A button's key names its notification too, so that a press on one whose
// number never reached us (we crashed while it was being posted) still
// tells the next Tavlin what it is about. The click on the notification
// itself keeps "default", which servers look for.
const QString keyMark = u"|tavlin|"_s;

// The reply's first argument, when the call was answered with one.
template <class T>
std::optional<T> firstArgument(const std::optional<QDBusMessage>& reply) {
    if (!reply || reply->arguments().isEmpty() || !reply->arguments().first().canConvert<T>()) return std::nullopt;
    return reply->arguments().first().value<T>();
}

}  // namespace

NotificationCenter::NotificationCenter(QDBusConnection bus, Clock& clock, QObject* parent)
    : QObject(parent),
      bus_(std::move(bus)),
      clock_(clock),
      icon_(iconFor(QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation),
                    QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString())) {
    // The signals go to every client of the server; only our numbers count.
    bus_.connect(serviceName, notificationsPath, serviceName, u"ActionInvoked"_s, this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(serviceName, notificationsPath, serviceName, u"NotificationClosed"_s, this,
                 SLOT(onNotificationClosed(uint, uint)));
    // The slot's QDBusVariant must be a known type before the connection.
    qRegisterMetaType<QDBusVariant>();
    // A server restarted under us: its numbers mean nothing to the next one.
    bus_.connect(busService, busPath, busService, u"NameOwnerChanged"_s, {QString(serviceName)}, QString(), this,
                 SLOT(onOwnerChanged(QString, QString, QString)));
}

Task<NotificationAuthorization> NotificationCenter::authorizationStatus() {
    const auto busCall = [](const QString& method) {
        return QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                              u"org.freedesktop.DBus"_s, method);
    };
    const QPointer<NotificationCenter> self(this);
    QDBusMessage hasOwner = busCall(u"NameHasOwner"_s);
    hasOwner << QString(serviceName);
    const std::optional<QDBusMessage> owned = co_await call(hasOwner);
    if (firstArgument<bool>(owned).value_or(false)) co_return NotificationAuthorization::authorized;
    if (!self) co_return NotificationAuthorization::notDetermined;
    const QDBusMessage listActivatable = busCall(u"ListActivatableNames"_s);
    const std::optional<QDBusMessage> activatable = co_await call(listActivatable);
    const bool startable = firstArgument<QStringList>(activatable).value_or(QStringList()).contains(serviceName);
    co_return startable ? NotificationAuthorization::authorized : NotificationAuthorization::notDetermined;
}

Task<bool> NotificationCenter::add(NotificationRequest request) {
    const QString identifier = request.identifier;
    return enqueue(identifier, [this, request = std::move(request)] { return notify(request); });
}

Task<NotificationCapabilities> NotificationCenter::capabilities() {
    const QPointer<NotificationCenter> self(this);
    const QDBusMessage message = notificationsCall("GetCapabilities");
    const std::optional<QDBusMessage> reply = co_await call(message);
    const QStringList listed = firstArgument<QStringList>(reply).value_or(QStringList());
    NotificationCapabilities capabilities{.actions = listed.contains(u"actions"_s),
                                          .persistence = listed.contains(u"persistence"_s)};
    if (!self) co_return capabilities;
    const Task<bool> asked = followsXfceDoNotDisturb();
    capabilities.drawsNothing = co_await asked;
    co_return capabilities;
}

Task<bool> NotificationCenter::followsXfceDoNotDisturb() {
    const QPointer<NotificationCenter> self(this);
    if (serverName_.isEmpty()) {
        const QDBusMessage information = notificationsCall("GetServerInformation");
        const std::optional<QDBusMessage> reply = co_await call(information);
        if (!self) co_return false;
        serverName_ = firstArgument<QString>(reply).value_or(u"?"_s);
        if (serverName_ == xfceServerName) {
            bus_.connect(xfconfService, xfconfPath, xfconfService, u"PropertyChanged"_s, this,
                         SLOT(onXfconfPropertyChanged(QString, QString, QDBusVariant)));
            bus_.connect(xfconfService, xfconfPath, xfconfService, u"PropertyRemoved"_s, this,
                         SLOT(onXfconfPropertyRemoved(QString, QString)));
        }
    }
    if (serverName_ != xfceServerName) co_return false;
    QDBusMessage get = QDBusMessage::createMethodCall(xfconfService, xfconfPath, xfconfService, u"GetProperty"_s);
    get << xfceChannel << xfceDoNotDisturb;
    const std::optional<QDBusMessage> reply = co_await call(get);
    if (!self) co_return false;
    // Never set, or no settings to ask: it draws.
    QVariant value = reply && !reply->arguments().isEmpty() ? reply->arguments().first() : QVariant();
    if (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    setDoNotDisturb(reply.has_value() && value.toBool());
    co_return doNotDisturb_;
}

void NotificationCenter::setDoNotDisturb(bool on) {
    if (on == doNotDisturb_) return;
    doNotDisturb_ = on;
    emit drawingChanged();
}

void NotificationCenter::onXfconfPropertyChanged(const QString& channel, const QString& property,
                                                 const QDBusVariant& value) {
    if (channel == xfceChannel && property == xfceDoNotDisturb && serverName_ == xfceServerName)
        setDoNotDisturb(value.variant().toBool());
}

void NotificationCenter::onXfconfPropertyRemoved(const QString& channel, const QString& property) {
    if (channel == xfceChannel && property == xfceDoNotDisturb && serverName_ == xfceServerName) setDoNotDisturb(false);
}

void NotificationCenter::onOwnerChanged(const QString& name, const QString& formerOwner, const QString& owner) {
    if (name != serviceName || formerOwner == owner) return;
    serverIds_.clear();
    given_.clear();
    serverName_.clear();
    emit serverChanged(!owner.isEmpty());
}

Task<bool> NotificationCenter::remove(QString identifier) {
    return enqueue(identifier, [this, identifier] { return close(identifier); });
}

Task<bool> NotificationCenter::enqueue(const QString& identifier, std::function<Task<bool>()> operation) {
    Task<bool> queued = afterPrevious(underWay_.value(identifier).task, QPointer(this), std::move(operation));
    if (queued.isDone()) return queued;
    const quint64 serial = ++lastSerial_;
    underWay_.insert(identifier, {queued, serial});
    queued.whenDone([self = QPointer(this), identifier, serial] {
        if (self && self->underWay_.value(identifier).serial == serial) self->underWay_.remove(identifier);
    });
    return queued;
}

Task<bool> NotificationCenter::afterPrevious(Task<bool> previous, QPointer<NotificationCenter> self,
                                             std::function<Task<bool>()> operation) {
    if (previous.isValid()) co_await previous;
    if (!self) co_return false;
    const Task<bool> started = operation();
    const bool succeeded = co_await started;
    co_return succeeded;
}

Task<bool> NotificationCenter::notify(NotificationRequest request) {
    const QPointer<NotificationCenter> self(this);
    QVariantMap hints{{u"desktop-entry"_s, QString(desktopEntryId)}};
    // The sound theme's name for a new message (freedesktop sound naming).
    if (request.withSound) hints.insert(u"sound-name"_s, u"message-new-instant"_s);
    else hints.insert(u"suppress-sound"_s, true);
    if (request.resident) hints.insert(u"resident"_s, true);
    QStringList actions;
    for (const NotificationAction& action : request.actions) {
        actions << (action.key == NotificationAction::click().key ? action.key
                                                                  : action.key + keyMark + request.identifier)
                << action.label;
    }
    QDBusMessage message = notificationsCall("Notify");
    // The time-out: 0 never, -1 the server's own.
    message << u"Tavlin"_s << serverIds_.value(request.identifier, 0u) << icon_ << request.title << request.body
            << actions << hints << (request.staysUntilActedOn ? 0 : -1);
    const std::optional<QDBusMessage> reply = co_await call(message);
    const std::optional<uint> id = firstArgument<uint>(reply);
    if (!self || !id) co_return false;
    serverIds_.insert(request.identifier, *id);
    given_.insert(*id);
    co_return true;
}

Task<bool> NotificationCenter::close(QString identifier) {
    if (!serverIds_.contains(identifier)) co_return false;
    const QPointer<NotificationCenter> self(this);
    const uint id = serverIds_.value(identifier);
    QDBusMessage message = notificationsCall("CloseNotification");
    message << id;
    const std::optional<QDBusMessage> reply = co_await call(message);
    if (!self || !reply) co_return false;
    // The server says NotificationClosed too, but the number is ours no longer.
    if (serverIds_.value(identifier) == id) serverIds_.remove(identifier);
    co_return true;
}

void NotificationCenter::adopt(const QString& identifier, uint serverId) {
    if (serverId == 0) return;
    serverIds_.insert(identifier, serverId);
    given_.insert(serverId);
}

void NotificationCenter::closeNow(const QString& identifier) {
    const uint id = serverIds_.take(identifier);
    if (id == 0 || !bus_.isConnected()) return;
    QDBusMessage message = notificationsCall("CloseNotification");
    message << id;
    // Sent at once; a slow server closes it after we are gone.
    constexpr int kQuitWaitMs = 300;
    bus_.call(message, QDBus::Block, kQuitWaitMs);
}

Task<QString> NotificationCenter::serverInstance() {
    const auto busCall = [](const QString& method) {
        return QDBusMessage::createMethodCall(busService, busPath, busService, method);
    };
    const QPointer<NotificationCenter> self(this);
    const QDBusMessage busId = busCall(u"GetId"_s);
    const std::optional<QDBusMessage> idReply = co_await call(busId);
    const std::optional<QString> id = firstArgument<QString>(idReply);
    if (!self || !id) co_return QString();
    QDBusMessage getOwner = busCall(u"GetNameOwner"_s);
    getOwner << QString(serviceName);
    const std::optional<QDBusMessage> ownerReply = co_await call(getOwner);
    const std::optional<QString> owner = firstArgument<QString>(ownerReply);
    co_return owner ? *id + u'/' + *owner : QString();
}

QString NotificationCenter::iconFor(const QStringList& dataFolders, const QString& programFolder) {
    const QString name(desktopEntryId);
    for (const QString& folder : dataFolders) {
        if (QFileInfo::exists(folder + u"/icons/hicolor/scalable/apps/"_s + name + u".svg"_s)) return name;
    }
    // Not installed: the build puts the icon beside the program.
    const QString beside = programFolder + u'/' + name + u".svg"_s;
    if (!programFolder.isEmpty() && QFileInfo::exists(beside)) return u"file://"_s + QDir::cleanPath(beside);
    return name;
}

void NotificationCenter::onActionInvoked(uint id, const QString& actionKey) {
    const qsizetype mark = actionKey.indexOf(keyMark);
    const QString key = mark < 0 ? actionKey : actionKey.first(mark);
    QString identifier = serverIds_.key(id);
    // One of ours that has gone keeps its late presses to itself, as before.
    if (identifier.isEmpty() && mark > 0 && !given_.contains(id)) identifier = actionKey.sliced(mark + keyMark.size());
    if (!identifier.isEmpty()) emit actionInvoked(identifier, key);
}

void NotificationCenter::onNotificationClosed(uint id, uint reason) {
    const QString identifier = serverIds_.key(id);
    if (identifier.isEmpty()) return;
    serverIds_.remove(identifier);
    const bool known =
        reason >= uint(NotificationCloseReason::expired) && reason <= uint(NotificationCloseReason::undefined);
    emit closed(identifier, known ? NotificationCloseReason(reason) : NotificationCloseReason::undefined);
}

Task<std::optional<QDBusMessage>> NotificationCenter::call(QDBusMessage message) {
    return callWithTimeLimit(bus_, std::move(message), callTimeLimit, clock_);
}

QDBusMessage NotificationCenter::notificationsCall(const char* method) {
    return QDBusMessage::createMethodCall(serviceName, notificationsPath, serviceName, QString::fromLatin1(method));
}

}  // namespace tavlin::platform
