#include "panel/PanelKeys.h"

namespace tavlin::panel {

std::optional<PanelListKey> listKey(int key, Qt::KeyboardModifiers modifiers, bool textHasFocus) {
    if (textHasFocus) return std::nullopt;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Up: return shift ? PanelListKey::extendUp : PanelListKey::up;
    case Qt::Key_Down: return shift ? PanelListKey::extendDown : PanelListKey::down;
    case Qt::Key_Space:
        if (shift) return std::nullopt;
        return PanelListKey::space;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (shift) return std::nullopt;
        return PanelListKey::return_;
    default: return std::nullopt;
    }
}

bool isDeleteSelectionKey(int key, Qt::KeyboardModifiers modifiers, bool textHasFocus) {
    return !textHasFocus && (key == Qt::Key_Backspace || key == Qt::Key_Delete) && modifiers == Qt::ControlModifier;
}

namespace {

bool isUndoKey(int key, Qt::KeyboardModifiers modifiers) {
    return key == Qt::Key_Z && modifiers == Qt::ControlModifier;
}

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R: return true;
    default: return false;
    }
}

}  // namespace

KeyRoute KeyRouter::route(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool isAutoRepeat,
                          bool wantsListKeys, bool textHasFocus, bool offersUndo) {
    const bool deletes = isDeleteSelectionKey(key, modifiers, textHasFocus);
    const bool undoes = offersUndo && isUndoKey(key, modifiers);
    const KeyRoute taken = deletes ? KeyRoute::deleteSelection : KeyRoute::undo;
    if (type == QEvent::ShortcutOverride) {
        if (textHasFocus && isDeleteSelectionKey(key, modifiers, false)) return KeyRoute::editText;
        if (!deletes && !undoes) return KeyRoute::none;
        takenAtOverride_ = key;
        return isAutoRepeat ? KeyRoute::swallow : taken;
    }
    if (type == QEvent::KeyRelease) return key == lineFeedKey ? KeyRoute::asReturn : KeyRoute::none;
    if (type != QEvent::KeyPress) return KeyRoute::none;

    if (swallowsPressOfTaken(key)) return KeyRoute::swallow;
    if (key == lineFeedKey) return KeyRoute::asReturn;
    if (deletes || undoes) return isAutoRepeat ? KeyRoute::swallow : taken;
    if (key == Qt::Key_Escape && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return KeyRoute::cancel;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (modifiers & Qt::ControlModifier))
        return isAutoRepeat ? KeyRoute::swallow : KeyRoute::commandReturn;
    if (wantsListKeys && listKey(key, modifiers, textHasFocus)) return KeyRoute::listKey;
    return KeyRoute::none;
}

// A modifier's own press may come after the key it modifies: a screen
// reader's bridge hands presses back late, after the key's override.
bool KeyRouter::swallowsPressOfTaken(int key) {
    if (!takenAtOverride_ || isModifierKey(key)) return false;
    const bool pressOfTaken = *takenAtOverride_ == key;
    takenAtOverride_.reset();
    return pressOfTaken;
}

}  // namespace tavlin::panel
