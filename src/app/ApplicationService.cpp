#include "app/ApplicationService.h"

#include "platform/core/Log.h"
#include "platform/desktop/WindowSystem.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <limits>

using namespace Qt::StringLiterals;

namespace tavlin::app {

namespace {

const QString busService = u"org.freedesktop.DBus"_s;

}  // namespace

// The Services interface beside the object's own: one object per path, so
// the second interface is an adaptor. Its calls run in the object's
// context, which answers them.
class ServicesAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.quorvandell.tavlin.Services")

public:
    explicit ServicesAdaptor(ApplicationService* service) : QDBusAbstractAdaptor(service), service_(service) {}

public slots:
    void AddToTavlin(const QString& text) { service_->addToTavlin(text); }

private:
    ApplicationService* service_;
};

ApplicationService::ApplicationService(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {
    new ServicesAdaptor(this);
    // Sent by the bus to this connection alone.
    bus_.connect(busService, u"/org/freedesktop/DBus"_s, busService, u"NameLost"_s, this,
                 SLOT(handleNameLost(QString)));
    // Made by the connection itself when the bus goes away.
    bus_.connect(QString(), u"/org/freedesktop/DBus/Local"_s, u"org.freedesktop.DBus.Local"_s, u"Disconnected"_s, this,
                 SLOT(handleDisconnected()));
}

ApplicationService::~ApplicationService() {
    if (isRegistered_) bus_.unregisterObject(objectPath);
}

QString ApplicationService::owner() const {
    const QDBusReply<QString> owner = bus_.interface()->serviceOwner(serviceName);
    return owner.isValid() ? owner.value() : QString();
}

std::optional<QString> ApplicationService::askOwnerToQuit() {
    const QString owner = this->owner();
    if (owner.isEmpty() || owner == bus_.baseService()) return std::nullopt;
    // To the owner's own address: once the name is ours, the well-known
    // name would bring the request back to us.
    QDBusMessage call = QDBusMessage::createMethodCall(owner, objectPath, interfaceName, u"ActivateAction"_s);
    call.setArguments({u"quit"_s, QVariantList(), QVariantMap{{replacingStartKey, true}}});
    call.setAutoStartService(false);
    // Its answer is awaited as long as the bus lets a call wait: it comes
    // when that Tavlin has taken the request, however busy it is.
    constexpr int kLongestWaitMs = std::numeric_limits<int>::max();
    quitAnswer_ = bus_.asyncCall(call, kLongestWaitMs);
    qCInfo(lcApp).noquote() << u"Asked the running Tavlin (%1) to quit"_s.arg(owner);
    return owner;
}

bool ApplicationService::quitAnswered() const { return quitAnswer_ && quitAnswer_->isFinished(); }

bool ApplicationService::quitRefused() const {
    if (!quitAnswered() || !quitAnswer_->isError()) return false;
    // Not answered in the bus's time, or the one asked went meanwhile: no refusal.
    const QDBusError::ErrorType error = quitAnswer_->error().type();
    return error != QDBusError::NoReply && error != QDBusError::Timeout && error != QDBusError::Disconnected &&
           error != QDBusError::ServiceUnknown;
}

bool ApplicationService::claimName() {
    isRegistered_ =
        bus_.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAdaptors);
    if (!isRegistered_) qCWarning(lcApp).noquote() << u"Couldn't export %1 on the session bus"_s.arg(objectPath);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus_.interface()->registerService(
        serviceName, QDBusConnectionInterface::ReplaceExistingService, QDBusConnectionInterface::AllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) return true;
    qCWarning(lcApp).noquote() << u"Couldn't take the name %1 on the session bus: %2"_s.arg(
        serviceName, reply.isValid() ? u"its owner keeps it"_s : reply.error().message());
    return false;
}

// The bus gets its reply first: what a call asks for may wait on the user
// (a notice shown at the panel's opening), and a caller such as a launcher
// gives up on a call that does not return.
void ApplicationService::later(void (ApplicationService::*request)()) {
    QMetaObject::invokeMethod(this, request, Qt::QueuedConnection);
}

void ApplicationService::Activate(const QVariantMap& platformData) {
    platform::useActivationToken(platform::activationToken(platformData));
    later(&ApplicationService::activateRequested);
}

void ApplicationService::Open(const QStringList&, const QVariantMap&) {}

void ApplicationService::ActivateAction(const QString& actionName, const QVariantList&,
                                        const QVariantMap& platformData) {
    if (actionName == newRemindersFromSelectionAction) {
        platform::useActivationToken(platform::activationToken(platformData));
        return later(&ApplicationService::newRemindersFromSelectionRequested);
    }
    if (actionName == u"quit"_s) {
        // Only a newer start's request goes with it when it leaves the bus;
        // anyone else's (the desktop's menu, a command that ends once
        // answered) stands however soon it leaves.
        const bool fromANewerStart = platformData.value(replacingStartKey).toBool();
        quitCaller_ = calledFromDBus() && fromANewerStart ? message().service() : QString();
        return later(&ApplicationService::quitRequested);
    }
    if (calledFromDBus()) sendErrorReply(QDBusError::InvalidArgs, u"Tavlin has no action “%1”"_s.arg(actionName));
}

void ApplicationService::addToTavlin(const QString& text) {
    if (!addToTavlin_) return;
    if (const std::optional<Refusal> refusal = addToTavlin_(text); refusal && calledFromDBus())
        sendErrorReply(refusal->errorName, refusal->message);
}

void ApplicationService::handleNameLost(const QString& name) {
    if (name == serviceName) emit nameLost();
}

void ApplicationService::handleDisconnected() { emit busEnded(); }

}  // namespace tavlin::app

#include "ApplicationService.moc"
