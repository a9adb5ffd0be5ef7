#include "platform/desktop/WindowSystem.h"

#include <gtest/gtest.h>

using namespace tavlin::platform;
using namespace Qt::StringLiterals;

TEST(ActivationTokenTest, TheWaylandTokenComesBeforeTheStartupIdAndAnEmptyOneIsNone) {
    const struct {
        QVariantMap platformData;
        QString token;
    } cases[] = {
        {{{u"activation-token"_s, u"wayland-1"_s}, {u"desktop-startup-id"_s, u"x11-1"_s}}, u"wayland-1"_s},
        {{{u"desktop-startup-id"_s, u"x11-1"_s}}, u"x11-1"_s},
        {{{u"activation-token"_s, QString()}, {u"desktop-startup-id"_s, u"x11-1"_s}}, u"x11-1"_s},
        {{{u"pwd"_s, u"/home"_s}}, QString()},
        {{}, QString()},
    };
    for (const auto& [platformData, token] : cases) EXPECT_EQ(activationToken(platformData), token);
}

TEST(CompositorPlacementTest, WaylandAndXWaylandLeaveMovesToTheCompositorAndPlainX11DoesNot) {
    using tavlin::platform::compositorPlacesWindows;
    EXPECT_TRUE(compositorPlacesWindows(u"wayland"_s, true));
    EXPECT_TRUE(compositorPlacesWindows(u"wayland-egl"_s, true));
    EXPECT_TRUE(compositorPlacesWindows(u"xcb"_s, true)) << "XWayland";
    EXPECT_FALSE(compositorPlacesWindows(u"xcb"_s, false));
    EXPECT_FALSE(compositorPlacesWindows(u"offscreen"_s, true));
}
