#include "panel/widgets/ReminderListAccessible.h"

#include "panel/ReminderListModel.h"
#include "panel/widgets/ReminderList.h"
#include "panel/widgets/ReminderRowDelegate.h"
#include "rows/EditReminderRow.h"
#include "rows/ReminderRow.h"

#include <QPointer>

namespace tavlin::panel::widgets {

namespace {

// The row of `list` with `id`, and its place; nothing once it is gone.
struct FoundRow {
    const ListRow* row = nullptr;
    int index = -1;
};

FoundRow findRow(const ReminderList* list, const QString& id) {
    if (!list) return {};
    const QModelIndex index = list->indexOfRow(id);
    if (!index.isValid()) return {};
    return {&list->listModel()->row(index.row()), index.row()};
}

class RowAccessible;

// A reminder row's completion control.
class CompletionAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CompletionAccessible(ReminderList* list, QString id) : list_(list), id_(std::move(id)) {}

    bool isValid() const override { return findRow(list_, id_).row; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        const FoundRow found = findRow(list_, id_);
        if (t != QAccessible::Name || !found.row) return {};
        return rows::completionLabel(found.row->isDone, found.row->isCompleting);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const FoundRow found = findRow(list_, id_);
        if (!found.row) return {};
        const QRect row = list_->visualRect(list_->listModel()->index(found.index));
        const int side = int(rows::ReminderRowPainter::checkboxSide);
        const QRect box(int(rows::ReminderRowPainter::inset) + 8, row.top() + (row.height() - side) / 2, side, side);
        return QRect(list_->viewport()->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override {
        QAccessible::State state;
        const FoundRow found = findRow(list_, id_);
        state.checkable = true;
        state.checked = found.row && found.row->isDone;
        state.invalid = !found.row;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    void doAction(const QString& name) override {
        const FoundRow found = findRow(list_, id_);
        if (!found.row || !found.row->reminder || (name != pressAction() && name != toggleAction())) return;
        emit list_->delegate()->toggleCompletionRequested(*found.row->reminder, found.row->isDone);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<ReminderList> list_;
    QString id_;
};

class RowAccessible final : public QAccessibleInterface {
public:
    RowAccessible(ReminderList* list, QString id) : list_(list), id_(std::move(id)) {}
    ~RowAccessible() override {
        if (completion_) QAccessible::deleteAccessibleInterface(completion_);
    }

    bool isValid() const override { return findRow(list_, id_).row; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_.data()); }
    QAccessibleInterface* child(int index) const override {
        if (index != 0 || childCount() == 0) return nullptr;
        if (!completion_) completion_ = QAccessible::registerAccessibleInterface(new CompletionAccessible(list_, id_));
        return QAccessible::accessibleInterface(completion_);
    }
    int childCount() const override {
        const FoundRow found = findRow(list_, id_);
        return found.row && found.row->isReminder() && !found.row->isEditing ? 1 : 0;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return completion_ && child == QAccessible::accessibleInterface(completion_) ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* completion = child(0);
        return completion && completion->rect().contains(x, y) ? completion : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        const FoundRow found = findRow(list_, id_);
        if (!found.row) return {};
        const ListRow& row = *found.row;
        if (!row.isReminder()) return t == QAccessible::Name ? row.title : QString();
        if (t == QAccessible::Name) return row.reminder ? row.reminder->title : QString();
        if (t == QAccessible::Description)
            return rows::spokenSummary(list_->delegate()->presentation(list_->listModel()->index(found.index)),
                                       row.isDone);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const FoundRow found = findRow(list_, id_);
        if (!found.row) return {};
        const QRect row = list_->visualRect(list_->listModel()->index(found.index));
        return QRect(list_->viewport()->mapToGlobal(row.topLeft()), row.size());
    }
    QAccessible::Role role() const override {
        const FoundRow found = findRow(list_, id_);
        if (!found.row) return QAccessible::NoRole;
        switch (found.row->kind) {
        case ListRow::Kind::header: return QAccessible::Heading;
        case ListRow::Kind::placeholder: return QAccessible::StaticText;
        case ListRow::Kind::reminder:
        case ListRow::Kind::done: return QAccessible::ListItem;
        }
        return QAccessible::ListItem;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        const FoundRow found = findRow(list_, id_);
        if (!found.row) {
            state.invalid = true;
            return state;
        }
        const ListRow& row = *found.row;
        if (!row.isReminder()) return state;
        state.selectable = row.kind == ListRow::Kind::reminder;
        state.selected = row.isSelected;
        state.focusable = state.selectable;
        state.focused = list_->hasFocus() && row.flatIndex && row.flatIndex == list_->cursor();
        state.checkable = true;
        state.checked = row.isDone;
        const QRect shown = list_->visualRect(list_->listModel()->index(found.index));
        state.offscreen = !list_->viewport()->rect().intersects(shown);
        return state;
    }

private:
    QPointer<ReminderList> list_;
    QString id_;
    mutable QAccessible::Id completion_ = 0;
};

// A row's edit, drawn over its row: a child of the list after the rows, so
// that a screen reader reaches it from the list and reads its field.
class EditRowAccessible final : public QAccessibleWidget {
public:
    EditRowAccessible(QWidget* editor, ReminderList* list)
        : QAccessibleWidget(editor, QAccessible::Grouping), list_(list) {}
    QAccessibleInterface* parent() const override {
        return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : QAccessibleWidget::parent();
    }

private:
    QPointer<ReminderList> list_;
};

QAccessibleInterface* CompletionAccessible::parent() const {
    const FoundRow found = findRow(list_, id_);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(list_.data());
    return list && found.row ? list->child(found.index) : nullptr;
}

}  // namespace

ReminderListAccessible::ReminderListAccessible(ReminderList* list) : QAccessibleWidget(list, QAccessible::List) {}

ReminderListAccessible::~ReminderListAccessible() {
    for (const QAccessible::Id id : std::as_const(rows_)) QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* ReminderListAccessible::factory(const QString&, QObject* object) {
    if (auto* list = qobject_cast<ReminderList*>(object)) return new ReminderListAccessible(list);
    if (auto* editor = qobject_cast<rows::EditReminderRow*>(object))
        for (QObject* above = editor->parent(); above; above = above->parent())
            if (auto* list = qobject_cast<ReminderList*>(above)) return new EditRowAccessible(editor, list);
    return nullptr;
}

ReminderList* ReminderListAccessible::list() const { return static_cast<ReminderList*>(widget()); }

int ReminderListAccessible::childCount() const { return rowCount() + (list()->editRow() ? 1 : 0); }

int ReminderListAccessible::rowCount() const { return list()->listModel()->rowCount(); }

QAccessibleInterface* ReminderListAccessible::child(int index) const {
    if (index == rowCount() && list()->editRow()) return QAccessible::queryAccessibleInterface(list()->editRow());
    if (index < 0 || index >= rowCount()) return nullptr;
    const QString& id = list()->listModel()->row(index).id;
    auto found = rows_.find(id);
    if (found == rows_.end())
        found = rows_.insert(id, QAccessible::registerAccessibleInterface(new RowAccessible(list(), id)));
    return QAccessible::accessibleInterface(*found);
}

int ReminderListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child && list()->editRow() && child->object() == list()->editRow()) return rowCount();
    for (int i = 0; i < rowCount(); ++i) {
        const auto found = rows_.find(list()->listModel()->row(i).id);
        if (found != rows_.end() && QAccessible::accessibleInterface(*found) == child) return i;
    }
    return -1;
}

QAccessibleInterface* ReminderListAccessible::childAt(int x, int y) const {
    const QModelIndex index = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}

}  // namespace tavlin::panel::widgets
