#include "preferences/SettingsForm.h"

#include "preferences/Toggle.h"
#include "rows/Announcer.h"
#include "rows/FocusRing.h"
#include "rows/Look.h"
#include "rows/Symbol.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tavlin::preferences {

namespace {

constexpr int kRowMinimumHeight = 38;
constexpr int kRowHorizontalMargin = 12;
constexpr int kRowVerticalMargin = 7;
constexpr qreal kPanelRadius = 8;
constexpr int kSectionSpacing = 18;
constexpr int kHeaderSpacing = 6;

// Marks a row that belongs to the one above it: no line between them.
constexpr char kFollowsAbove[] = "tavlinFollowsAbove";
// Marks the labels whose text is in a tone of the palette, with the tone.
constexpr char kTone[] = "tavlinTextTone";

// Coloured from the section's palette when added, and again at each change
// of it (FormSection::applyColors).
void markTone(QLabel* label, const QPalette& palette, rows::Tone tone) {
    label->setProperty(kTone, int(tone));
    rows::setTextColor(*label, QPalette::WindowText, rows::color(palette, tone));
}

void markSecondary(QLabel* label, const QPalette& palette) { markTone(label, palette, rows::Tone::secondary); }

}  // namespace

// The rounded panel behind a section's rows, with a hairline between rows.
class FormSection::Panel final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& colors = palette();
        const QColor fill = rows::sectionFill(colors);
        QColor line = colors.color(QPalette::WindowText);
        line.setAlphaF(rows::isDark(colors) ? 0.14 : 0.1);

        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPanelRadius, kPanelRadius);
        painter.fillPath(shape, fill);
        painter.setPen(QPen(line, 1));
        painter.drawPath(shape);

        // Filled, not stroked: one rectangle per line is what costs least.
        bool first = true;
        for (QObject* child : children()) {
            auto* row = qobject_cast<QWidget*>(child);
            if (!row || row->isHidden()) continue;
            if (!first && !row->property(kFollowsAbove).toBool())
                painter.fillRect(QRect(kRowHorizontalMargin, row->y(), width() - 2 * kRowHorizontalMargin, 1), line);
            first = false;
        }
    }
};

FormSection::FormSection(const QString& header, QWidget* parent)
    : QWidget(parent), header_(new QLabel(header, this)), panel_(new Panel(this)), rows_(new QVBoxLayout(panel_)) {
    QFont bold = header_->font();
    bold.setBold(true);
    header_->setFont(bold);
    header_->setContentsMargins(kRowHorizontalMargin / 2, 0, 0, 0);
    header_->setVisible(!header.isEmpty());

    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kHeaderSpacing);
    layout->addWidget(header_);
    layout->addWidget(panel_);
}

QWidget* FormSection::addRowWidget(QWidget* row, bool followsAbove) {
    row->setParent(panel_);
    row->setProperty(kFollowsAbove, followsAbove);
    rows_->addWidget(row);
    return row;
}

namespace {

// A drop-down read by its label and its value: Orca finds the value of a
// combo box in its text, which Qt's gives none on Linux, so this one shows
// its value as (read-only) text.
class ValueBoxAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ValueBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name || t == QAccessible::Value) return value();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view() && box()->view()->isVisible();
        return state;
    }

    // The text: the value, whole.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return value().mid(start, end - start); }
    int characterCount() const override { return int(value().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
    QString value() const { return box()->currentText(); }
};

constexpr char kReadsValue[] = "tavlinReadsValue";

QAccessibleInterface* valueBoxInterface(const QString&, QObject* object) {
    auto* box = qobject_cast<QComboBox*>(object);
    if (box && box->property(kReadsValue).toBool()) return new ValueBoxAccessible(box);
    return nullptr;
}

// A value the user picks is said; the row's label names the box.
// Says the value highlighted as the box's drop-down opens: Orca leaves the
// opening unsaid, keys and all. And as it closes with nothing moved to or
// chosen in it (Escape, a click away), the box again by its name and value:
// Orca's focus never left the box then, so it leaves the keyboard's coming
// back unsaid too, and the user would not learn where the keyboard is.
class PopupSayer final : public QObject {
public:
    PopupSayer(QComboBox& box, QWidget& row)
        : QObject(&box), box_(box), opening_(*new rows::Announcer(&row)), closing_(*new rows::Announcer(&row)) {
        QObject::connect(&box, &QComboBox::activated, this, [this] {
            heardInside_ = true;
            opening_.announce(box_.currentText());
        });
        box.view()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            heardInside_ = false;
            opening_.announce(box_.currentText());
            // Orca follows a move in the open list, and hears the box as the
            // keyboard comes back to it.
            if (!watchesMoves_)
                watchesMoves_ =
                    QObject::connect(box_.view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
                                     [this](const QModelIndex& current) {
                                         if (box_.view()->isVisible() && current.row() != box_.currentIndex())
                                             heardInside_ = true;
                                     });
        }
        // Once the drop-down has handed the keyboard back, and a choice
        // made in it has been said.
        if (event->type() == QEvent::Hide)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!heardInside_ && box_.hasFocus())
                        closing_.announce(box_.accessibleName() + u": "_s + box_.currentText());
                },
                Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox& box_;
    rows::Announcer& opening_;
    rows::Announcer& closing_;
    QMetaObject::Connection watchesMoves_;
    bool heardInside_ = false;
};

void readValueAloud(QComboBox& box, QWidget& row) {
    static const bool accessible = (QAccessible::installFactory(&valueBoxInterface), true);
    Q_UNUSED(accessible);
    box.setProperty(kReadsValue, true);
    // Qt's own may have been made already, as the box was filled.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&box);
        made && !dynamic_cast<ValueBoxAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    new PopupSayer(box, row);
}

}  // namespace

QWidget* FormSection::addRow(QWidget* label, QWidget* control) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(kRowHorizontalMargin, kRowVerticalMargin, kRowHorizontalMargin, kRowVerticalMargin);
    layout->setSpacing(12);
    row->setMinimumHeight(kRowMinimumHeight);
    layout->addWidget(label, 1, Qt::AlignVCenter);
    if (control) layout->addWidget(control, 0, Qt::AlignVCenter | Qt::AlignRight);
    // A control is named by its row's label, not by the value it shows. A
    // value shown as text is that text, read after the label that names it,
    // and the keyboard reaches it: named as its row, it would be said twice
    // ("Version Version") and never itself.
    if (auto* text = qobject_cast<QLabel*>(label); text && control) {
        text->setBuddy(control);
        if (auto* value = qobject_cast<QLabel*>(control)) {
            value->setTextInteractionFlags(value->textInteractionFlags() | Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
            // Reached by Tab, it wears the ring every control does, clear of
            // the text's first and last letters.
            rows::showFocusRing(*value);
            value->setContentsMargins(5, 2, 5, 2);
            value->setFocusPolicy(Qt::StrongFocus);
        } else if (control->accessibleName().isEmpty()) {
            control->setAccessibleName(text->text());
        }
    }
    if (auto* box = qobject_cast<QComboBox*>(control)) readValueAloud(*box, *row);
    // A field, a drop-down or a button shows where it is on the section.
    if (qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractSpinBox*>(control) ||
        qobject_cast<QPushButton*>(control))
        rows::showControlEdge(*control);
    return addRowWidget(row, false);
}

QWidget* FormSection::addRow(const QString& label, QWidget* control) { return addRow(new QLabel(label), control); }

QCheckBox* FormSection::addSwitch(const QString& title) {
    auto* label = new QLabel(title);
    auto* toggle = new Toggle;
    toggle->setAccessibleName(title);
    label->setBuddy(toggle);
    addRow(label, toggle);
    return toggle;
}

QLabel* FormSection::makeCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(rows::font(label->font(), rows::TextStyle::caption));
    markSecondary(label, parent ? parent->palette() : label->palette());
    return label;
}

QLabel* FormSection::addCaption(const QString& text, bool followsAbove) {
    QLabel* label = makeCaption(text, this);
    auto* row = new QWidget;
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(kRowHorizontalMargin, followsAbove ? 0 : kRowVerticalMargin + 2, kRowHorizontalMargin,
                               kRowVerticalMargin + 2);
    layout->addWidget(label);
    addRowWidget(row, followsAbove);
    return label;
}

QLabel* FormSection::addError(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setFont(rows::font(label->font(), rows::TextStyle::callout));
    markTone(label, palette(), rows::Tone::red);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(kRowHorizontalMargin, 0, kRowHorizontalMargin, kRowVerticalMargin + 2);
    layout->setSpacing(6);
    layout->addWidget(
        new rows::SymbolView(rows::Symbol::exclamationTriangle, rows::TextStyle::callout, rows::Tone::red), 0,
        Qt::AlignTop);
    layout->addWidget(label, 1);
    addRowWidget(row, true);
    return label;
}

QLabel* FormSection::addNote(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    markSecondary(label, palette());
    addRow(label, nullptr);
    return label;
}

QWidget* FormSection::addWidget(QWidget* widget) {
    auto* row = new QWidget;
    row->setMinimumHeight(kRowMinimumHeight);
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(kRowHorizontalMargin, kRowVerticalMargin, kRowHorizontalMargin, kRowVerticalMargin);
    layout->addWidget(widget);
    return addRowWidget(row, false);
}

void FormSection::removeRowsFrom(int index) {
    while (rows_->count() > index) {
        QLayoutItem* item = rows_->takeAt(index);
        // Later: the row may be the one whose signal is being handled.
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
}

int FormSection::rowCount() const { return rows_->count(); }

QWidget* FormSection::rowOf(QWidget* control) {
    QWidget* row = control;
    while (row && row->parentWidget() && !dynamic_cast<Panel*>(row->parentWidget())) row = row->parentWidget();
    return row;
}

void FormSection::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) applyColors();
    QWidget::changeEvent(event);
}

void FormSection::applyColors() {
    // A tone's colour is fixed on each label; it follows the palette here.
    for (QLabel* label : findChildren<QLabel*>())
        if (const QVariant tone = label->property(kTone); tone.isValid())
            rows::setTextColor(*label, QPalette::WindowText, rows::color(palette(), rows::Tone(tone.toInt())));
}

SettingsForm::SettingsForm(QWidget* parent) : QWidget(parent), sections_(new QVBoxLayout(this)) {
    sections_->setContentsMargins(20, 18, 20, 20);
    sections_->setSpacing(kSectionSpacing);
    sections_->addStretch(1);
}

FormSection* SettingsForm::addSection(const QString& header) {
    auto* section = new FormSection(header, this);
    sections_->insertWidget(sections_->count() - 1, section);
    return section;
}

}  // namespace tavlin::preferences
