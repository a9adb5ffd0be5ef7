#include "panel/PacedAnnouncements.h"

#include <utility>

namespace tavlin::panel {

PacedAnnouncements::PacedAnnouncements(platform::Clock& clock, std::function<void(const QString&)> say)
    : clock_(clock), say_(std::move(say)) {}

PacedAnnouncements::~PacedAnnouncements() { scheduled_.cancel(); }

void PacedAnnouncements::typed() { lastKey_ = clock_.now(); }

bool PacedAnnouncements::typingOn() const { return lastKey_ && clock_.now() < *lastKey_ + pause; }

void PacedAnnouncements::announce(const QString& text) {
    if (text.isEmpty()) return;
    waiting_ << text;
    if (!typingOn()) {
        scheduled_.cancel();
        return say_(std::exchange(waiting_, {}).join(u' '));
    }
    if (waiting_.size() == 1) sayOncePaused();
}

void PacedAnnouncements::sayOncePaused() {
    scheduled_ = clock_.schedule(*lastKey_ + pause - clock_.now(), [this] {
        // A key came since: the pause starts again from it.
        if (typingOn()) return sayOncePaused();
        say_(std::exchange(waiting_, {}).join(u' '));
    });
}

}  // namespace tavlin::panel
