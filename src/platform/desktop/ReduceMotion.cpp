#include "platform/desktop/ReduceMotion.h"

#include "platform/desktop/DesktopAppearance.h"

namespace tavlin::platform {

namespace {

std::optional<bool>& overridden() {
    static std::optional<bool> value;
    return value;
}

}  // namespace

bool reduceMotion() {
    if (overridden()) return *overridden();
    const DesktopAppearance* appearance = DesktopAppearance::shared();
    return appearance && appearance->reduceMotion();
}

void setReduceMotionOverride(std::optional<bool> reduce) { overridden() = reduce; }

}  // namespace tavlin::platform
