#pragma once

#include <QDBusConnection>
#include <QObject>

#include <optional>

class QDBusVariant;

namespace tavlin::platform {

// What the desktop asks of applications' looks, as the desktop portal's
// settings give it (org.freedesktop.portal.Settings on `bus`), followed as it
// changes: whether to leave out animations, and whether to be dark.
class DesktopAppearance : public QObject {
    Q_OBJECT

public:
    explicit DesktopAppearance(QDBusConnection bus, QObject* parent = nullptr);

    // The one on the session bus, made at the first call (with the
    // application as its parent); none before the application is.
    static DesktopAppearance* shared();

    // GNOME's "enable-animations" switched off, or the portal's reduced-motion
    // preference; false until the portal has answered, and without one.
    bool reduceMotion() const;
    // The portal's "color-scheme" asks for dark; false for light and for no
    // preference, until the portal has answered, and without one.
    bool prefersDark() const;

signals:
    void changed();

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    // Whether the setting was one of those that count.
    bool take(const QString& group, const QString& key, const QVariant& value);

    std::optional<bool> animationsEnabled_;  // GNOME's own switch
    std::optional<bool> reducedMotion_;      // the portal's preference
    bool prefersDark_ = false;
};

}  // namespace tavlin::platform
