#pragma once

#include <QString>

#include <optional>

class QWidget;

// What a widget is to the keys that edit text.
namespace tavlin::rows {

// The whole text of a text input; nothing for any other widget.
std::optional<QString> inputText(const QWidget& widget);

// Whether `widget` takes typed text (a text input, or a widget that takes
// input methods): there Ctrl+Backspace and Ctrl+Delete delete a word, and
// no command of Tavlin's may take them.
bool takesText(const QWidget* widget);

// Whether `widget` is a text input with typing of its own to undo.
bool hasOwnUndo(const QWidget* widget);

}  // namespace tavlin::rows
