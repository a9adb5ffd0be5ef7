#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tavlin::platform {

// A D-Bus method call on the session bus that is made for this process
// should it end before calling it off: killed, crashed, or gone any way that
// runs none of its own code. A small helper process, started here, waits on
// a pipe from this process and makes the call with dbus-send once the pipe
// closes with no word in it. So a state the desktop keeps for this process
// (kglobalaccel's shortcuts blocked while a recorder waits) does not outlive
// it. Main thread only.
class DBusCallOnDeath {
public:
    // The destination, the object's path, the interface's method
    // ("org.kde.KGlobalAccel.blockGlobalShortcuts") and the arguments, each
    // as dbus-send takes them ("boolean:false"); a file to remove once the
    // call is made, if any (a mark that the call is still owed).
    DBusCallOnDeath(const QString& service, const QString& path, const QString& method, const QStringList& arguments,
                    const QString& removeAfter = {});
    // Calls it off: the helper ends without making the call.
    ~DBusCallOnDeath();
    DBusCallOnDeath(const DBusCallOnDeath&) = delete;
    DBusCallOnDeath& operator=(const DBusCallOnDeath&) = delete;

    // Whether the helper waits; without it (no sh, no dbus-send) nothing is
    // made for this process.
    bool isWaiting() const { return helper_.state() == QProcess::Running; }

private:
    QProcess helper_;
};

}  // namespace tavlin::platform
