#pragma once

#include "keybindings/Name.h"
#include "preferences/ShortcutRecorder.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace tavlin::rows {
class Announcer;
}

namespace tavlin::preferences {

// The settings' control for one Name's global shortcut: a button that shows
// the shortcut ("Record Shortcut" without one) and records a new one when
// pressed, and beside it, while a shortcut is set and nothing is recorded, a
// button that removes it; below them, while recording, a line that says when
// the combination pressed is taken by another program, and otherwise, while
// the shortcut shown fires nothing, why (taken, removed in the desktop's
// settings, a key the desktop cannot bind) and what to do. Coming on screen
// loads the stored shortcut; going off screen (a tab switch, the window
// closed) cancels a recording. While recording, the field holds the keyboard,
// so that a combination another program grabbed reaches it too; a screen
// reader, which then hears no key, is told what each one did.
class ShortcutRecorderField : public QWidget {
    Q_OBJECT

public:
    explicit ShortcutRecorderField(KeyBindings::Name name, QWidget* parent = nullptr);

    ShortcutRecorder& recorder() { return recorder_; }
    QPushButton& recordButton() { return *record_; }
    QToolButton& removeButton() { return *remove_; }
    // The line under the buttons: taken while recording, or not bound.
    QLabel& takenNote() { return *taken_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void render();
    // What a screen reader hears of a recording: its start, its end (the
    // shortcut set, removed, or kept by a cancel) and a combination refused.
    void sayWhatChanged(bool wasRecording, const std::optional<KeyBindings::Shortcut>& before);
    void sayRefused();

    ShortcutRecorder recorder_;
    QPushButton* record_;
    QToolButton* remove_;
    QLabel* taken_;
    rows::Announcer* announcer_;
    bool holdsKeyboard_ = false;
    bool wasRecording_ = false;
    std::optional<KeyBindings::Shortcut> shown_;  // the shortcut as last rendered
    int recorderChanges_ = 0;
};

}  // namespace tavlin::preferences
