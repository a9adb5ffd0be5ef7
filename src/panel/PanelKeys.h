#pragma once

#include <QEvent>
#include <Qt>

#include <optional>

// What the panel's window does with a key, decided apart from the window.
//
// Qt names the modifiers by the key that holds them: ControlModifier is
// Ctrl, AltModifier Alt, MetaModifier the Super ("Windows") key. The keypad
// adds KeypadModifier to its keys.
namespace tavlin::panel {

// A key for the panel's list of reminders.
enum class PanelListKey { up, down, extendUp, extendDown, space, return_ };

// Up and Down, with Shift extending the selection; Space; Return and the
// keypad's Enter. Nothing while a text input has the focus, with Ctrl, Alt
// or Meta held, or with Shift on Space or Return.
std::optional<PanelListKey> listKey(int key, Qt::KeyboardModifiers modifiers, bool textHasFocus);

// Ctrl+Backspace or Ctrl+Delete with no other modifier while no text input
// has the focus: delete the selected reminders. In a text input they delete
// a word, as in every text field.
bool isDeleteSelectionKey(int key, Qt::KeyboardModifiers modifiers, bool textHasFocus);

// What the panel does with a key event it sees first.
enum class KeyRoute {
    none,             // the event goes on to the focused widget
    listKey,          // emit the list key and keep the event
    deleteSelection,  // emit the delete request and keep the event
    swallow,          // keep the event (the rest of a delete already taken)
    cancel,           // Escape: the view first, else the window's cancel
    commandReturn,    // Ctrl+Return: the view's, before the focused widget's
    undo,             // Ctrl+Z: take back what the undo bar offers
    editText,         // accept the shortcut override and keep it: the press goes to the field, no shortcut fires
    asReturn,         // a line break typed: the window takes it as Return
};

// The key a typed line break comes as: the Linefeed key, which typing tools
// and dictation press for "\n" (Qt has no name for it, only its character).
inline constexpr int lineFeedKey = 0x0a;

// Ctrl+Backspace and Ctrl+Delete outside a text input are taken at their
// shortcut override, so that no menu shortcut sees them, and their key
// press is swallowed; in a text input their override is kept from every
// shortcut and their press goes to the field, which deletes a word; a repeat of a held
// key asks for nothing more. Ctrl+Return (with any other modifier) goes to
// the view before a field could take it as a plain Return; its repeats are
// swallowed. Ctrl+Z while `offersUndo` (the undo bar shows and the focused
// field has no typing of its own to undo) is taken at its shortcut
// override the same way, once a press. A line break typed is Return: a
// one-line field would drop it, and the line with it. `wantsListKeys` says
// whether the reminders may be used (full access).
class KeyRouter {
public:
    KeyRoute route(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool isAutoRepeat, bool wantsListKeys,
                   bool textHasFocus, bool offersUndo = false);
    // Whether a press is that of the key taken at its override, which is
    // then swallowed; a press of another key (not a modifier's own) ends
    // the wait for it.
    bool swallowsPressOfTaken(int key);

private:
    std::optional<int> takenAtOverride_;  // its press is still to come
};

}  // namespace tavlin::panel
