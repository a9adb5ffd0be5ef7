#pragma once

#include <QPointer>
#include <QWidget>

namespace tavlin::rows {

// Says a result to a screen reader without moving the keyboard ("Completed
// Water plants. Undo available."): an invisible notification whose name is
// the text, shown anew for each one. Orca reads a notification as it shows;
// an alert event alone it leaves unsaid.
//
// Orca asks for the words a while after they showed, later still while it
// echoes fast typing; by then the widget that spoke may have gone (the list
// names offered once the line moves on, an edit once it closes), and a
// notification gone is read as a bare "notification". So once it has
// spoken, the announcer lives in its owner's window, and goes
// `outlivesOwnerMs` after its owner.
class Announcer : public QWidget {
    Q_OBJECT

public:
    static constexpr int outlivesOwnerMs = 10000;

    explicit Announcer(QWidget* owner);

    void announce(const QString& text);
    // The last text said.
    QString lastAnnouncement() const { return accessibleName(); }

private:
    QPointer<QWidget> owner_;
};

}  // namespace tavlin::rows
