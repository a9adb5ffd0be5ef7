#include "rows/FieldAccessible.h"

#include <QAbstractSpinBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace tavlin::rows {

namespace {

constexpr const char* kReadsWhole = "tavlinReadsWhole";

// A spin box read as Qt reads one, its text through its inner field's
// reading.
class SpinBoxAccessible final : public QAccessibleWidget {
public:
    explicit SpinBoxAccessible(QAbstractSpinBox& box) : QAccessibleWidget(&box, QAccessible::SpinBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return box().text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = box().isReadOnly();
        state.selectableText = true;
        return state;
    }
    // The inner field is read as the box itself, not as a child of it.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface || type == QAccessible::EditableTextInterface)
            if (QAccessibleInterface* inner = innerField()) return inner->interface_cast(type);
        return QAccessibleWidget::interface_cast(type);
    }

private:
    QAbstractSpinBox& box() const { return *static_cast<QAbstractSpinBox*>(widget()); }
    QAccessibleInterface* innerField() const {
        auto* edit = box().findChild<QLineEdit*>();
        return edit ? QAccessible::queryAccessibleInterface(edit) : nullptr;
    }
};

QAccessibleInterface* fieldInterface(const QString&, QObject* object) {
    if (!object || !object->property(kReadsWhole).toBool()) return nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(object)) return new FieldAccessible(*edit);
    if (auto* box = qobject_cast<QAbstractSpinBox*>(object)) return new SpinBoxAccessible(*box);
    return nullptr;
}

// Marks `widget` for the factory, dropping a reading Qt may have made of it
// already, as it was put in place.
void markForWholeReading(QWidget& widget) {
    static const bool installed = (QAccessible::installFactory(&fieldInterface), true);
    Q_UNUSED(installed);
    widget.setProperty(kReadsWhole, true);
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
        made && !dynamic_cast<FieldAccessible*>(made) && !dynamic_cast<SpinBoxAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace

void FieldAccessible::readWhole(QLineEdit& edit) { markForWholeReading(edit); }

void FieldAccessible::readWhole(QAbstractSpinBox& box) {
    if (auto* edit = box.findChild<QLineEdit*>()) markForWholeReading(*edit);
    markForWholeReading(box);
}

FieldAccessible::FieldAccessible(QLineEdit& edit) : QAccessibleWidget(&edit, QAccessible::EditableText) {
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit& FieldAccessible::edit() const { return *static_cast<QLineEdit*>(widget()); }

bool FieldAccessible::readable() const { return edit().echoMode() == QLineEdit::Normal; }

int FieldAccessible::resolved(int offset) const { return offset == -2 ? cursorPosition() : offset; }

QString FieldAccessible::text(QAccessible::Text t) const {
    QString text;
    if (t == QAccessible::Value) {
        if (readable()) text = edit().text();
        else if (edit().echoMode() != QLineEdit::NoEcho) text = QString(edit().text().size(), u'*');
    }
    if (text.isEmpty()) text = QAccessibleWidget::text(t);
    if (text.isEmpty() && t == QAccessible::Description) text = edit().placeholderText();
    return text;
}

void FieldAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) return QAccessibleWidget::setText(t, text);
    QString checked = text;
    int position = 0;
    if (edit().validator() && edit().validator()->validate(checked, position) != QValidator::Acceptable) return;
    edit().setText(checked);
}

QAccessible::State FieldAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // Editable even while read-only, as Qt's own says.
    state.editable = true;
    state.readOnly = edit().isReadOnly();
    state.passwordEdit = edit().echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

void* FieldAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void FieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0) return;
    // As Qt's own: -1 for both without a selection.
    *startOffset = edit().selectionStart();
    *endOffset = *startOffset + int(edit().selectedText().size());
}

int FieldAccessible::selectionCount() const { return edit().hasSelectedText() ? 1 : 0; }

void FieldAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void FieldAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) edit().deselect();
}

void FieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) edit().setSelection(startOffset, endOffset - startOffset);
}

int FieldAccessible::cursorPosition() const { return edit().cursorPosition(); }

void FieldAccessible::setCursorPosition(int position) { edit().setCursorPosition(position); }

QString FieldAccessible::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset || !readable()) return {};
    return edit().text().mid(startOffset, endOffset - startOffset);
}

QString FieldAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                          int* endOffset) const {
    *startOffset = *endOffset = -1;
    if (!readable()) return {};
    return QAccessibleTextInterface::textBeforeOffset(resolved(offset), boundaryType, startOffset, endOffset);
}

QString FieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const {
    *startOffset = *endOffset = -1;
    if (!readable()) return {};
    return QAccessibleTextInterface::textAfterOffset(resolved(offset), boundaryType, startOffset, endOffset);
}

QString FieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                      int* endOffset) const {
    *startOffset = *endOffset = -1;
    if (!readable()) return {};
    offset = resolved(offset);
    // After the last character (-1 stands for there) no word or sentence
    // starts; Qt's own search for one from there never ends, and Orca asks
    // for the word there when Ctrl+Left leaves the end of the line.
    const int count = characterCount();
    if (count > 0 && (offset == count || offset == -1) &&
        (boundaryType == QAccessible::WordBoundary || boundaryType == QAccessible::SentenceBoundary)) {
        *startOffset = *endOffset = count;
        return {};
    }
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

int FieldAccessible::characterCount() const { return int(edit().text().size()); }

QRect FieldAccessible::characterRect(int offset) const {
    const QString character = text(offset, offset + 1);
    if (character.isEmpty()) return {};
    const QFontMetrics metrics(edit().font());
    const int width = metrics.horizontalAdvance(character);
    if (width == 0) return {};
    // The caret's place is known (the text scrolls); the character lies the
    // text between them away from it.
    const QString all = edit().text();
    const QRect caret = edit().inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int x = caret.x() + metrics.horizontalAdvance(all.left(offset)) -
                  metrics.horizontalAdvance(all.left(edit().cursorPosition()));
    QRect rect(x, caret.y(), width, metrics.height());
    rect.moveTo(edit().mapToGlobal(rect.topLeft()));
    return rect;
}

int FieldAccessible::offsetAtPoint(const QPoint& point) const {
    return edit().cursorPositionAt(edit().mapFromGlobal(point));
}

void FieldAccessible::scrollToSubstring(int startIndex, int endIndex) {
    edit().setCursorPosition(endIndex);
    edit().setCursorPosition(startIndex);
}

QString FieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One plain run, the whole text: the field has no formatting.
    *startOffset = 0;
    *endOffset = std::max(characterCount(), offset);
    return {};
}

void FieldAccessible::deleteText(int startOffset, int endOffset) {
    edit().setText(edit().text().remove(startOffset, endOffset - startOffset));
}

void FieldAccessible::insertText(int offset, const QString& text) {
    edit().setText(edit().text().insert(offset, text));
}

void FieldAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    edit().setText(edit().text().replace(startOffset, endOffset - startOffset, text));
}

}  // namespace tavlin::rows
