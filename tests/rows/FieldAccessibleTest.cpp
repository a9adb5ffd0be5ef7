// What a screen reader reads of the panel's fields: the whole text as a
// field takes the keyboard, and everything else as Qt reads any field.

#include "rows/CaptureCandidateRow.h"
#include "rows/EditReminderRow.h"
#include "rows/FieldAccessible.h"
#include "rows/SearchField.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QLineEdit>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using tavlin::rows::CaptureCandidateRow;
using tavlin::rows::EditReminderRow;
using tavlin::rows::FieldAccessible;
using tavlin::rows::SearchField;

namespace {

// Orca's reading of a field that takes the keyboard: it walks the text's
// attribute runs from the start (each at least a character long), joins
// them, and reads the span they make.
QString readAsItTakesTheKeyboard(QAccessibleTextInterface& text) {
    int offset = 0, end = 0;
    while (offset < text.characterCount()) {
        int runStart = 0, runEnd = 0;
        text.attributes(offset, &runStart, &runEnd);
        end = runEnd;
        offset = std::max(runEnd, offset + 1);
    }
    return text.text(0, end);
}

// Each of the panel's fields, made as the panel makes it.
struct PanelField {
    const char* name;
    std::function<std::pair<std::unique_ptr<QWidget>, QLineEdit*>()> make;
};
const PanelField kFields[] = {
    {"search",
     [] {
         auto field = std::make_unique<SearchField>(10);
         QLineEdit* edit = field->lineEdit();
         return std::pair<std::unique_ptr<QWidget>, QLineEdit*>{std::move(field), edit};
     }},
    {"edit",
     [] {
         auto row = std::make_unique<EditReminderRow>();
         QLineEdit* edit = row->lineEdit();
         return std::pair<std::unique_ptr<QWidget>, QLineEdit*>{std::move(row), edit};
     }},
    {"capture",
     [] {
         auto row = std::make_unique<CaptureCandidateRow>();
         QLineEdit* edit = row->field();
         return std::pair<std::unique_ptr<QWidget>, QLineEdit*>{std::move(row), edit};
     }},
};

}  // namespace

// Every field, every kind of text (one letter, letters beyond ASCII, a
// combining mark, a character outside the basic plane), the caret at the
// start, in the middle and at the end: the whole text is read, and so is
// the line at the caret.
TEST(FieldAccessible, EveryPanelFieldIsReadWholeWhereverItsCaret) {
    const QString texts[] = {u""_s,
                             u"a"_s,
                             u"anna"_s,
                             u"Zo\u00eb"_s,
                             u"Zoe\u0308"_s,
                             u"\u2615 tea"_s,
                             u"\U0001F382 cake"_s,
                             u"buy milk #groc"_s};
    for (const PanelField& kind : kFields) {
        const auto [owner, edit] = kind.make();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(edit);
        ASSERT_TRUE(face && dynamic_cast<FieldAccessible*>(face)) << kind.name;
        QAccessibleTextInterface* text = face->textInterface();
        for (const QString& given : texts) {
            edit->setText(given);
            const int count = int(given.size());
            for (const int caret : {0, count / 2, count}) {
                SCOPED_TRACE(std::string(kind.name) + " \"" + given.toStdString() + "\" caret " +
                             std::to_string(caret));
                edit->setCursorPosition(caret);
                EXPECT_EQ(readAsItTakesTheKeyboard(*text), given);
                for (int offset = 0; offset < count; ++offset) {
                    int start = -1, end = -1;
                    text->attributes(offset, &start, &end);
                    EXPECT_TRUE(start <= offset && offset < end && end <= count) << offset;
                }
                // Orca asks for the line of the last character when the
                // caret stands after it.
                int start = -1, end = -1;
                const int asked = caret == count ? std::max(0, caret - 1) : caret;
                if (count > 0) {
                    EXPECT_EQ(text->textAtOffset(asked, QAccessible::LineBoundary, &start, &end), given);
                }
            }
        }
    }
}

// Apart from the attribute runs, a field reads and edits as Qt's own reading
// of a field does: a field beside it, set up alike, answers the same, a
// password's and a read-only field's included.
TEST(FieldAccessible, EverythingElseIsReadAsQtReadsAField) {
    struct Setup {
        const char* name;
        std::function<void(QLineEdit&)> apply;
    };
    const Setup setups[] = {
        {"plain", [](QLineEdit& edit) { edit.setText(u"Buy milk. Call Zo\u00eb"_s); }},
        {"selection",
         [](QLineEdit& edit) {
             edit.setText(u"buy oat milk"_s);
             edit.setSelection(4, 3);
         }},
        {"placeholder", [](QLineEdit& edit) { edit.setPlaceholderText(u"Search or add a reminder"_s); }},
        {"named",
         [](QLineEdit& edit) {
             edit.setAccessibleName(u"Title"_s);
             edit.setText(u"tea"_s);
         }},
        {"read-only",
         [](QLineEdit& edit) {
             edit.setText(u"kept"_s);
             edit.setReadOnly(true);
         }},
        {"password",
         [](QLineEdit& edit) {
             edit.setText(u"secret"_s);
             edit.setEchoMode(QLineEdit::Password);
         }},
    };
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.name);
        QLineEdit ours, qts;
        FieldAccessible::readWhole(ours);
        setup.apply(ours);
        setup.apply(qts);
        QAccessibleInterface* mine = QAccessible::queryAccessibleInterface(&ours);
        QAccessibleInterface* theirs = QAccessible::queryAccessibleInterface(&qts);
        ASSERT_TRUE(dynamic_cast<FieldAccessible*>(mine));
        ASSERT_FALSE(dynamic_cast<FieldAccessible*>(theirs));
        EXPECT_EQ(mine->role(), theirs->role());
        const QAccessible::State a = mine->state(), b = theirs->state();
        EXPECT_EQ(a.editable, b.editable);
        EXPECT_EQ(a.readOnly, b.readOnly);
        EXPECT_EQ(a.passwordEdit, b.passwordEdit);
        EXPECT_EQ(a.selectableText, b.selectableText);
        EXPECT_EQ(a.focusable, b.focusable);
        for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
            EXPECT_EQ(mine->text(kind), theirs->text(kind)) << kind;
        EXPECT_EQ(mine->actionInterface()->actionNames(), theirs->actionInterface()->actionNames());
        QAccessibleTextInterface& x = *mine->textInterface();
        QAccessibleTextInterface& y = *theirs->textInterface();
        EXPECT_EQ(x.characterCount(), y.characterCount());
        EXPECT_EQ(x.cursorPosition(), y.cursorPosition());
        EXPECT_EQ(x.selectionCount(), y.selectionCount());
        int s1 = 0, e1 = 0, s2 = 0, e2 = 0;
        x.selection(0, &s1, &e1);
        y.selection(0, &s2, &e2);
        EXPECT_EQ(std::pair(s1, e1), std::pair(s2, e2));
        const int count = y.characterCount();
        EXPECT_EQ(x.text(0, count), y.text(0, count));
        // Where each character stands, to a pixel or two (kerning).
        for (int offset = 0; offset <= count; ++offset) {
            const QRect a = x.characterRect(offset), b = y.characterRect(offset);
            EXPECT_LE(std::abs(a.left() - b.left()), 2) << offset;
            EXPECT_LE(std::abs(a.right() - b.right()), 2) << offset;
            EXPECT_EQ(a.top(), b.top()) << offset;
            EXPECT_EQ(a.height(), b.height()) << offset;
            if (!b.isEmpty()) {
                EXPECT_EQ(x.offsetAtPoint(b.center()), y.offsetAtPoint(b.center())) << offset;
            }
        }
        for (const QAccessible::TextBoundaryType boundary :
             {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
              QAccessible::LineBoundary, QAccessible::NoBoundary}) {
            for (int offset = -2; offset <= count; ++offset) {
                using Reading =
                    QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
                for (const Reading reading : {static_cast<Reading>(&QAccessibleTextInterface::textAtOffset),
                                              static_cast<Reading>(&QAccessibleTextInterface::textBeforeOffset),
                                              static_cast<Reading>(&QAccessibleTextInterface::textAfterOffset)}) {
                    // Qt's own never answers this (see below).
                    const int at = offset == -2 ? y.cursorPosition() : offset == -1 ? count : offset;
                    if (reading == static_cast<Reading>(&QAccessibleTextInterface::textAtOffset) && count > 0 &&
                        at == count &&
                        (boundary == QAccessible::WordBoundary || boundary == QAccessible::SentenceBoundary))
                        continue;
                    s1 = e1 = s2 = e2 = 0;
                    const QString got = (x.*reading)(offset, boundary, &s1, &e1);
                    EXPECT_EQ(got, (y.*reading)(offset, boundary, &s2, &e2)) << boundary << " at " << offset;
                    EXPECT_EQ(std::pair(s1, e1), std::pair(s2, e2)) << boundary << " at " << offset;
                }
            }
        }
    }
}

// The word and the sentence after the last character, which Orca asks for
// as Ctrl+Left leaves the end of the line: nothing, at once (Qt's own
// search for them never ended, and Tavlin hung).
TEST(FieldAccessible, AfterTheLastCharacterNoWordOrSentenceStarts) {
    for (const QString& given : {u"a"_s, u"buy milk"_s, u"buy milk "_s, u"Call Zo\u00eb."_s}) {
        QLineEdit edit(given);
        FieldAccessible::readWhole(edit);
        QAccessibleTextInterface& text = *QAccessible::queryAccessibleInterface(&edit)->textInterface();
        const int count = int(given.size());
        for (const QAccessible::TextBoundaryType boundary :
             {QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
            for (const int offset : {count, -1, -2}) {
                SCOPED_TRACE(given.toStdString() + " " + std::to_string(boundary) + " at " + std::to_string(offset));
                int start = 0, end = 0;
                EXPECT_EQ(text.textAtOffset(offset, boundary, &start, &end), QString());
                EXPECT_EQ(std::pair(start, end), std::pair(count, count));
            }
            // The last one is still found from its own characters.
            int start = 0, end = 0;
            EXPECT_FALSE(text.textAtOffset(count - 1, boundary, &start, &end).isEmpty());
            EXPECT_EQ(end, count);
        }
    }
}

// A screen reader's edits land as in any field.
TEST(FieldAccessible, EditsAndSelectionsByTheScreenReaderLandAsInAnyField) {
    const std::pair<const char*, std::function<void(QAccessibleInterface&)>> edits[] = {
        {"insert", [](QAccessibleInterface& face) { face.editableTextInterface()->insertText(4, u"oat "_s); }},
        {"delete", [](QAccessibleInterface& face) { face.editableTextInterface()->deleteText(0, 4); }},
        {"replace", [](QAccessibleInterface& face) { face.editableTextInterface()->replaceText(4, 8, u"eggs"_s); }},
        {"value", [](QAccessibleInterface& face) { face.setText(QAccessible::Value, u"call mom"_s); }},
        {"caret", [](QAccessibleInterface& face) { face.textInterface()->setCursorPosition(2); }},
        {"select", [](QAccessibleInterface& face) { face.textInterface()->addSelection(1, 3); }},
        {"deselect",
         [](QAccessibleInterface& face) {
             face.textInterface()->setSelection(0, 0, 3);
             face.textInterface()->removeSelection(0);
         }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        QLineEdit ours(u"buy milk"_s), qts(u"buy milk"_s);
        FieldAccessible::readWhole(ours);
        edit(*QAccessible::queryAccessibleInterface(&ours));
        edit(*QAccessible::queryAccessibleInterface(&qts));
        EXPECT_EQ(ours.text(), qts.text());
        EXPECT_EQ(ours.cursorPosition(), qts.cursorPosition());
        EXPECT_EQ(ours.selectedText(), qts.selectedText());
    }
}
