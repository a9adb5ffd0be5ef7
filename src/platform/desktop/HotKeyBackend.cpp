#include "platform/desktop/HotKeyBackend.h"

#include "platform/core/Log.h"
#include "platform/desktop/KGlobalAccelHotKeyBackend.h"
#include "platform/desktop/PortalHotKeyBackend.h"
#include "platform/desktop/X11Connection.h"
#include "platform/desktop/X11HotKeyBackend.h"

#include <QDBusConnection>
#include <QGuiApplication>

namespace tavlin::platform {

namespace {

class RefusingHotKeyBackend final : public HotKeyBackend {
public:
    int grab(KeyChord) override { return noKeyGrabs; }
    void ungrab(KeyChord) override {}
    bool isHeldElsewhere(KeyChord) override { return false; }
    bool hasGlobalShortcuts() const override { return false; }
};

}  // namespace

HotKeyPath hotKeyPath(const HotKeySession& session) {
    if (!session.onX11 && !session.onWayland) return HotKeyPath::none;
    if (session.kglobalaccel) return HotKeyPath::kglobalaccel;
    if (session.onX11 && !session.waylandDisplaySet) return HotKeyPath::x11Grabs;
    return HotKeyPath::portal;
}

std::unique_ptr<HotKeyBackend> makeSystemHotKeyBackend() {
    xcb_connection_t* connection = qtX11Connection();
    const HotKeySession session{
        .onX11 = connection != nullptr,
        .onWayland = QGuiApplication::platformName().startsWith(QLatin1StringView("wayland")),
        .waylandDisplaySet = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
        .kglobalaccel = KGlobalAccelHotKeyBackend::runsOn(QDBusConnection::sessionBus()),
    };
    switch (hotKeyPath(session)) {
    case HotKeyPath::x11Grabs: return std::make_unique<X11HotKeyBackend>(connection);
    case HotKeyPath::kglobalaccel:
        return std::make_unique<KGlobalAccelHotKeyBackend>(
            QDBusConnection::sessionBus(), session.waylandDisplaySet ? KGlobalAccelHotKeyBackend::Matching::compositor
                                                                     : KGlobalAccelHotKeyBackend::Matching::xServer);
    case HotKeyPath::portal:
        if (session.onX11) qCInfo(lcKeys) << "Tavlin runs on XWayland: the hot key is asked of the Wayland desktop";
        return std::make_unique<PortalHotKeyBackend>(QDBusConnection::sessionBus());
    case HotKeyPath::none: break;
    }
    return std::make_unique<RefusingHotKeyBackend>();
}

}  // namespace tavlin::platform
