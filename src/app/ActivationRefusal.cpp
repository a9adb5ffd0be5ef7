#include "app/ActivationRefusal.h"

#include "app/ApplicationService.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>

using namespace Qt::StringLiterals;

namespace tavlin::app::ActivationRefusal {

namespace {

// Every call to Tavlin's object, whatever it asks, answered with why not.
class Refusing final : public QDBusVirtualObject {
public:
    explicit Refusing(QString why) : why_(std::move(why)) {}

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() != QDBusMessage::MethodCallMessage) return false;
        connection.send(message.createErrorReply(QString(errorName), why_));
        ++answered_;
        return true;
    }
    int answered() const { return answered_; }

private:
    QString why_;
    int answered_ = 0;
};

}  // namespace

void answerWaitingCalls(QDBusConnection bus, const QString& why) {
    // The bus names itself to what it starts; a start by hand is not one.
    if (qEnvironmentVariableIsEmpty("DBUS_STARTER_ADDRESS") || !bus.isConnected()) return;
    Refusing refusing(why);
    if (!bus.registerVirtualObject(ApplicationService::objectPath, &refusing)) return;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> claimed =
        bus.interface()->registerService(ApplicationService::serviceName, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (claimed.isValid() && claimed.value() == QDBusConnectionInterface::ServiceRegistered) {
        // The bus hands over the calls that waited at once; a moment for
        // each, then it is let go.
        constexpr auto kQuiet = std::chrono::milliseconds(200);
        const QDeadlineTimer limit(std::chrono::seconds(2));
        for (int before = -1; refusing.answered() != before && !limit.hasExpired();) {
            before = refusing.answered();
            const QDeadlineTimer quiet(kQuiet);
            while (refusing.answered() == before && !quiet.hasExpired() && !limit.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
        bus.interface()->unregisterService(ApplicationService::serviceName);
    }
    bus.unregisterObject(ApplicationService::objectPath);
}

}  // namespace tavlin::app::ActivationRefusal
