#pragma once

#include "panel/PanelTypes.h"

#include <QPointF>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace tavlin::rows {
class ElidedLabel;
}

namespace tavlin::panel::widgets {

// The undo bar's row: what was done ("Completed “Buy milk”", "Deleted 3
// reminders"), after a completion the count done today in green, and a
// flat "Undo" in the accent colour.
class UndoBar : public QWidget {
    Q_OBJECT

public:
    explicit UndoBar(QWidget* parent = nullptr);

    void show(const UndoItem& item, int completedToday);

    rows::ElidedLabel* message() const { return message_; }
    // Shown only after a completion.
    QLabel* count() const { return count_; }
    QPushButton* undoButton() const { return undo_; }

signals:
    // `byKeyboard` when its focused button was pressed by a key.
    void undoRequested(bool byKeyboard);
    // The user came onto the bar (its button took the keyboard, or the
    // pointer came over it), or left it.
    void heldChanged(bool held);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void updateHeld();

    rows::ElidedLabel* message_;
    QLabel* count_;
    QPushButton* undo_;
    // Where the pointer was when the bar came under it: only a pointer
    // moved from there holds the bar.
    std::optional<QPointF> enteredAt_;
    bool pointerOver_ = false;
    bool held_ = false;
};

}  // namespace tavlin::panel::widgets
