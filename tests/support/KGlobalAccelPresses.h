#pragma once

// Counts the presses kglobalaccel signals for the actions of one program's
// component, heard over a connection of the test's. A test target that uses
// it lists this header among its sources, for moc.

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace tavlin::testing {

class KGlobalAccelPresses : public QObject {
    Q_OBJECT

public:
    // The component by its name ("org.kde.konsole"); whether it listens.
    bool listen(QDBusConnection& bus, QString component) {
        return bus.connect(QStringLiteral("org.kde.kglobalaccel"),
                           QStringLiteral("/component/") + component.replace(QLatin1Char('.'), QLatin1Char('_')),
                           QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("globalShortcutPressed"),
                           this, SLOT(pressed(QString, QString, qint64)));
    }

    int presses = 0;
    // The actions pressed, in order (their unique names).
    QStringList actions;

public slots:
    void pressed(const QString&, const QString& action, qint64) {
        ++presses;
        actions << action;
    }
};

}  // namespace tavlin::testing
