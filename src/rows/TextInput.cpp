#include "rows/TextInput.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

namespace tavlin::rows {

std::optional<QString> inputText(const QWidget& widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(&widget)) return line->text();
    if (const auto* text = qobject_cast<const QTextEdit*>(&widget)) return text->toPlainText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget)) return plain->toPlainText();
    return std::nullopt;
}

bool takesText(const QWidget* widget) {
    return widget && (inputText(*widget) || widget->testAttribute(Qt::WA_InputMethodEnabled));
}

bool hasOwnUndo(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return line->isUndoAvailable();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return text->document()->isUndoAvailable();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return plain->document()->isUndoAvailable();
    return false;
}

}  // namespace tavlin::rows
