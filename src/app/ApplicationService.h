#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusPendingCall>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace tavlin::app {

// Tavlin on the session bus: the well-known name com.quorvandell.tavlin,
// which one Tavlin per user owns, and the object /com/quorvandell/tavlin
// with two interfaces:
// - the desktop's org.freedesktop.Application, through which the desktop
//   opens Tavlin again (Activate), runs the actions of its desktop entry,
//   and the next Tavlin asks this one to quit (ActivateAction);
// - com.quorvandell.tavlin.Services, through which other programs send
//   Tavlin text to make reminders of (AddToTavlin).
// The bus starts Tavlin for a call when none runs (its D-Bus service file).
//
// The name is taken so that a later Tavlin may take it over; losing it is
// reported as nameLost. Main thread only.
class ApplicationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    static constexpr QLatin1StringView serviceName{"com.quorvandell.tavlin"};
    static constexpr QLatin1StringView objectPath{"/com/quorvandell/tavlin"};
    static constexpr QLatin1StringView interfaceName{"org.freedesktop.Application"};
    static constexpr QLatin1StringView servicesInterfaceName{"com.quorvandell.tavlin.Services"};
    // AddToTavlin's answer to text with nothing in it.
    static constexpr QLatin1StringView noTextErrorName{"com.quorvandell.tavlin.Error.NoText"};
    // AddToTavlin's answer to text that comes while the panel is still to
    // show as much as it shows at once.
    static constexpr QLatin1StringView busyErrorName{"com.quorvandell.tavlin.Error.Busy"};
    // The desktop entry's action.
    static constexpr QLatin1StringView newRemindersFromSelectionAction{"new-reminders-from-selection"};
    // In the platform data of a newer start's request to quit.
    static constexpr QLatin1StringView replacingStartKey{"tavlin-replacing-start"};

    // Why AddToTavlin did not take a text: the D-Bus error it answers with.
    struct Refusal {
        QString errorName;
        QString message;
        friend bool operator==(const Refusal&, const Refusal&) = default;
    };
    // What AddToTavlin does with the text: nothing to say, or why not.
    using AddToTavlin = std::function<std::optional<Refusal>(const QString& text)>;

    explicit ApplicationService(QDBusConnection bus, QObject* parent = nullptr);
    ~ApplicationService() override;

    // Sends ActivateAction("quit") to the Tavlin that owns the name, if
    // another one does, and does not wait for its answer. The unique name
    // of the one asked, if any.
    std::optional<QString> askOwnerToQuit();
    // Whether the Tavlin asked has refused (an old one, or a program that is
    // not Tavlin at all: it answered with an error), and whether it has
    // answered at all. One that is slow to answer has neither.
    bool quitRefused() const;
    bool quitAnswered() const;
    // The unique name on the bus of the newer start that last asked this
    // Tavlin to quit; empty: asked otherwise (over the bus by anyone else,
    // or not over the bus).
    const QString& quitCaller() const { return quitCaller_; }
    // The unique name of the name's owner now; empty when none owns it.
    QString owner() const;
    // Exports the object and takes the name from its owner, letting a later
    // Tavlin take it in turn. Whether the name is ours.
    bool claimName();

    // Answers AddToTavlin with () while it has no handler.
    void setAddToTavlin(AddToTavlin handler) { addToTavlin_ = std::move(handler); }

public slots:
    // org.freedesktop.Application.
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);
    // Tavlin opens no files: nothing happens.
    Q_SCRIPTABLE void Open(const QStringList& uris, const QVariantMap& platformData);
    // "new-reminders-from-selection" and "quit"; any other is an error. A
    // quit is asked for on the next turn of the loop, by the caller's name.
    Q_SCRIPTABLE void ActivateAction(const QString& actionName, const QVariantList& parameter,
                                     const QVariantMap& platformData);

signals:
    // The desktop opens Tavlin again.
    void activateRequested();
    void newRemindersFromSelectionRequested();
    // Asked by `quitCaller()`.
    void quitRequested();
    // Another Tavlin took the name.
    void nameLost();
    // The connection to the bus ended: the desktop session is over.
    void busEnded();

private slots:
    void handleNameLost(const QString& name);
    void handleDisconnected();

private:
    friend class ServicesAdaptor;
    // com.quorvandell.tavlin.Services.AddToTavlin.
    void addToTavlin(const QString& text);
    // Emits `request` on the next turn of the loop.
    void later(void (ApplicationService::*request)());

    QDBusConnection bus_;
    AddToTavlin addToTavlin_;
    bool isRegistered_ = false;
    std::optional<QDBusPendingCall> quitAnswer_;
    QString quitCaller_;
};

}  // namespace tavlin::app
