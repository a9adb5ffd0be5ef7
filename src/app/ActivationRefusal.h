#pragma once

#include <QDBusConnection>
#include <QLatin1StringView>
#include <QString>

// A start of Tavlin that fails, where the session bus made it for a call
// (the desktop's menu entry, a launcher's Activate): the bus would only
// say that the process ended. It takes Tavlin's name a moment, answers the
// calls that waited for it with why it could not start, and lets go.
// Without a bus, where the bus did not start it, or where another Tavlin
// owns the name, nothing happens.
namespace tavlin::app::ActivationRefusal {

// The error the waiting calls get.
inline constexpr QLatin1StringView errorName{"com.quorvandell.tavlin.Error.CannotStart"};

void answerWaitingCalls(QDBusConnection bus, const QString& why);

}  // namespace tavlin::app::ActivationRefusal
