#pragma once

#include "platform/core/Clock.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace tavlin::panel {

// What the panel says of what was done (a line added, a reminder completed,
// a refusal), paced to the user's typing in the field. A screen reader
// stops whatever it is saying at each key it echoes, so an "Added …" said
// while the next line is being typed would be cut off by its first letter.
// Said while keys are coming, it waits until they pause, and everything that
// waited is said at once, in one saying: a second one close behind would
// take the first one's place. Main thread only.
class PacedAnnouncements {
public:
    // Longer than the gap between the keys of someone typing on.
    static constexpr std::chrono::milliseconds pause{500};

    PacedAnnouncements(platform::Clock& clock, std::function<void(const QString&)> say);
    ~PacedAnnouncements();
    PacedAnnouncements(const PacedAnnouncements&) = delete;
    PacedAnnouncements& operator=(const PacedAnnouncements&) = delete;

    // A key typed into the field, now.
    void typed();
    // Says `text`: at once, unless keys are coming.
    void announce(const QString& text);

private:
    bool typingOn() const;
    void sayOncePaused();

    platform::Clock& clock_;
    std::function<void(const QString&)> say_;
    std::optional<platform::Clock::TimePoint> lastKey_;
    QStringList waiting_;
    platform::ScheduledAction scheduled_;
};

}  // namespace tavlin::panel
