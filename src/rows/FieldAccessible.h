#pragma once

#include <QAccessibleWidget>

class QAbstractSpinBox;
class QLineEdit;

namespace tavlin::rows {

// What a screen reader reads of a text field: Qt's own reading, except that
// the text's attribute run at an offset is the whole text, not an empty
// span at the offset. Orca joins the runs to find the line it reads as the
// field takes the keyboard; empty ones left it one letter short ("ann" for
// "anna", nothing for "a").
class FieldAccessible final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
public:
    explicit FieldAccessible(QLineEdit& edit);

    // Gives `edit` this reading.
    static void readWhole(QLineEdit& edit);
    // Gives a spin box's text (a time field's) this reading: Qt reads it
    // apart from its inner field, and its search for the word after the
    // last character never ends.
    static void readWhole(QAbstractSpinBox& box);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // The text.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // The editing.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QLineEdit& edit() const;
    // Whether the text may be read out (not a password's).
    bool readable() const;
    // The offset Qt's "at the caret" (-2) stands for.
    int resolved(int offset) const;
};

}  // namespace tavlin::rows
