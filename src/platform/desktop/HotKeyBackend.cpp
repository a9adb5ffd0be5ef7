#include "platform/desktop/HotKeyBackend.h"

#include "platform/desktop/PortalHotKeyBackend.h"
#include "platform/desktop/X11Connection.h"
#include "platform/desktop/X11HotKeyBackend.h"

#include <QDBusConnection>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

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

QString launchCommandAdvice() {
    return u"bind “%1” to a key in the desktop’s keyboard settings instead"_s.arg(launchCommand);
}

std::unique_ptr<HotKeyBackend> makeSystemHotKeyBackend() {
    if (xcb_connection_t* connection = qtX11Connection()) return std::make_unique<X11HotKeyBackend>(connection);
    if (QGuiApplication::platformName().startsWith(QLatin1StringView("wayland")))
        return std::make_unique<PortalHotKeyBackend>(QDBusConnection::sessionBus());
    return std::make_unique<RefusingHotKeyBackend>();
}

}  // namespace tavlin::platform
