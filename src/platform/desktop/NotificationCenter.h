#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Task.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace tavlin::platform {

// One way to answer a notification: its key and the label of its button.
// The key "default" is a click on the notification itself, and has no button.
struct NotificationAction {
    QString key;
    QString label;

    static NotificationAction click() { return {QStringLiteral("default"), QStringLiteral("Open")}; }
};

// A notification to show at once. Posting an identifier again replaces the
// notification shown under it.
struct NotificationRequest {
    QString identifier;
    QString title;
    QString body;
    // What a click on it or its buttons does; none: it only informs.
    std::vector<NotificationAction> actions = {NotificationAction::click()};
    // With the desktop's sound for a new message; silent otherwise.
    bool withSound = false;
    // Stays on screen until the user acts on it or dismisses it, never timed
    // out by the server.
    bool staysUntilActedOn = false;
    // Kept by a server that keeps notifications when the user acts on it, so
    // that it goes only when the sender closes it, the action done.
    bool resident = false;
};

// What the notification server says it can do.
struct NotificationCapabilities {
    bool actions = false;      // it shows buttons
    bool persistence = false;  // it keeps notifications, and so honours `resident`
    // It takes notifications now but draws none (xfce4-notifyd's Do not
    // disturb, which says nothing of it to the sender).
    bool drawsNothing = false;
};

// Why the server says a notification went (the NotificationClosed reasons).
enum class NotificationCloseReason { expired = 1, dismissed = 2, closedByCall = 3, undefined = 4 };

// Whether notifications can be shown. The desktop asks no permission, so
// there is no refusal: either a notification server is there, or none is yet.
enum class NotificationAuthorization { notDetermined, authorized };

// The desktop's notifications: org.freedesktop.Notifications on the session
// bus. It keeps our identifiers against the server's numbers for as long as
// a notification is shown, so that a later post replaces it, a removal
// closes it, and a click comes back under our identifier.
//
// Every call is a task with a time limit on the clock, the one the bus
// itself keeps for a reply: a slow server is waited for as long as the bus
// would wait, and one that does not answer makes the call fail; neither
// holds up the main loop. Failures are answers (false, notDetermined),
// never exceptions. A call still under way when the center goes away ends
// as a failure. Main thread only.
class NotificationCenter : public QObject {
    Q_OBJECT

public:
    static constexpr QLatin1StringView serviceName{"org.freedesktop.Notifications"};
    // The bus's own limit for a reply (25 s in libdbus).
    static constexpr std::chrono::seconds callTimeLimit{25};

    explicit NotificationCenter(QDBusConnection bus = QDBusConnection::sessionBus(), Clock& clock = Clock::main(),
                                QObject* parent = nullptr);

    // Authorized while the name has an owner or the bus can start one.
    Task<NotificationAuthorization> authorizationStatus();
    // Shows the request with Tavlin's icon, in place of what was shown under
    // its identifier. True once the server has taken it.
    Task<bool> add(NotificationRequest request);
    // What the server can do; nothing when it cannot be asked.
    Task<NotificationCapabilities> capabilities();
    // Closes what is shown under the identifier; true when the server closed
    // it, false when nothing of ours is shown under it.
    Task<bool> remove(QString identifier);
    // Whether something of ours is on screen under the identifier, as far as
    // the server has told.
    bool isShown(const QString& identifier) const { return serverIds_.contains(identifier); }
    // The server's number for what is shown under the identifier; 0: none.
    uint serverId(const QString& identifier) const { return serverIds_.value(identifier, 0); }
    // Takes a number the server gave another Tavlin (one that ran before
    // this one) as shown under the identifier: its clicks come back under
    // it, a post replaces it and a removal closes it.
    void adopt(const QString& identifier, uint serverId);
    // Closes what is shown under the identifier before returning, for a
    // Tavlin that quits: the call is sent, its answer awaited briefly.
    void closeNow(const QString& identifier);
    // Whether the server, as last asked (`capabilities`) and as its
    // settings say since, takes notifications without drawing them.
    bool drawsNothing() const { return doNotDisturb_; }
    // Names the server that gave the numbers: the bus and the server's
    // connection on it; empty when it cannot be told. Numbers of another
    // server mean nothing to this one.
    Task<QString> serverInstance();
    // The icon the notifications carry: the installed icon's name, or the
    // file beside the program when it runs from its build folder.
    static QString iconFor(const QStringList& dataFolders, const QString& programFolder);

signals:
    // A click on a notification of ours: its identifier and the action's key
    // ("default" for the notification itself). A button of one posted by a
    // Tavlin that crashed before the server answered it is heard too.
    void actionInvoked(const QString& identifier, const QString& actionKey);
    // A notification of ours is gone from the screen, as the server says.
    void closed(const QString& identifier, tavlin::platform::NotificationCloseReason reason);
    // Another server took the name (one restarted, or replaced), or the last
    // one left: what it showed went with it, and the numbers it gave are
    // forgotten. `serves`: a server owns the name now.
    void serverChanged(bool serves);
    // `drawsNothing` of the capabilities changed.
    void drawingChanged();

private slots:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);
    void onOwnerChanged(const QString& name, const QString& formerOwner, const QString& owner);
    void onXfconfPropertyChanged(const QString& channel, const QString& property, const QDBusVariant& value);
    void onXfconfPropertyRemoved(const QString& channel, const QString& property);

private:
    struct UnderWay {
        Task<bool> task;
        quint64 serial = 0;
    };

    // Runs `operation` after whatever is still under way for the same
    // identifier, so that a replacement or a removal knows the number the
    // server gave.
    Task<bool> enqueue(const QString& identifier, std::function<Task<bool>()> operation);
    static Task<bool> afterPrevious(Task<bool> previous, QPointer<NotificationCenter> self,
                                    std::function<Task<bool>()> operation);
    Task<bool> notify(NotificationRequest request);
    Task<bool> close(QString identifier);
    Task<std::optional<QDBusMessage>> call(QDBusMessage message);
    static QDBusMessage notificationsCall(const char* method);
    // Whether the server is xfce4-notifyd, whose Do not disturb is then
    // followed in its settings (xfconf); asked once per server.
    Task<bool> followsXfceDoNotDisturb();
    void setDoNotDisturb(bool on);

    QDBusConnection bus_;
    Clock& clock_;
    QString icon_;
    QHash<QString, uint> serverIds_;
    // Every number this server gave us or we took over, shown or gone.
    QSet<uint> given_;
    QHash<QString, UnderWay> underWay_;
    quint64 lastSerial_ = 0;
    // The server's name, once asked; empty: not asked since it changed.
    QString serverName_;
    bool doNotDisturb_ = false;
};

}  // namespace tavlin::platform
