#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <optional>

// How the --mcp bridge starts Tavlin. Assistants start the bridge with few
// variables (often no DBUS_SESSION_BUS_ADDRESS, no DISPLAY), so a Tavlin
// started in the bridge's own environment would have no tray, no panel and
// no notifications. The session bus starts it in the desktop session
// instead, with the session's environment.
namespace tavlin::app::SessionLaunch {

// The address of the user's session bus: the environment's, else the
// socket that the session's bus listens on at $XDG_RUNTIME_DIR/bus (with
// /run/user/<uid> where the environment names no runtime folder). Empty
// when there is none.
QString sessionBusAddress(const QProcessEnvironment& environment, uint userId);

// Starts Tavlin through the session bus's activation, saying so on `log`;
// where no session bus can, the program itself, detached, on the session
// bus where one was found and without a session otherwise (such a Tavlin
// gives way to the next start in a session). An error description when
// nothing could be started.
std::optional<QString> launchTavlin(const std::function<void(const QString&)>& log);

// The environment the user's running Tavlin started with (the owner of its
// name on that session bus, else the one Tavlin over the same home), where
// it keeps its files; nothing when none is found.
std::optional<QProcessEnvironment> runningTavlin();

}  // namespace tavlin::app::SessionLaunch
