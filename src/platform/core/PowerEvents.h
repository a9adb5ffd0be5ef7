#pragma once

#include <QObject>

namespace tavlin::platform {

// When the machine wakes from sleep, when the display goes to sleep and
// wakes, and when the user's session becomes the active one again. The
// signals arrive on the main thread. This base sends nothing: a machine that
// says nothing seems never to sleep, with its display awake.
class PowerEvents : public QObject {
    Q_OBJECT

public:
    ~PowerEvents() override = default;

signals:
    void systemDidWake();
    void displayDidSleep();
    void displayDidWake();
    // The session is in front again: the user switched back to it, or came
    // back to its seat.
    void sessionDidBecomeActive();

protected:
    PowerEvents() = default;
};

}  // namespace tavlin::platform
