#pragma once

#include <QWidget>

namespace tavlin::rows {

// Says a result to a screen reader without moving the keyboard ("Completed
// Water plants. Undo available."): an invisible notification whose name is
// the text, shown anew for each one. Orca reads a notification as it shows;
// an alert event alone it leaves unsaid.
class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent);

    void announce(const QString& text);
    // The last text said.
    QString lastAnnouncement() const { return accessibleName(); }
};

}  // namespace tavlin::rows
