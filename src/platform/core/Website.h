#pragma once

#include <QLatin1StringView>

namespace tavlin::platform {

// Tavlin's public web site, which the tray menu and the panel's gear menu
// open, and which the requests to public place services name.
inline constexpr QLatin1StringView websiteAddress{"https://quorvandell.com/tavlin/"};

}  // namespace tavlin::platform
