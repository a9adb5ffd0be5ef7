#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QString>

namespace tavlin::panel::widgets {

class ReminderList;

// The reminder list as assistive technology reads it: a list whose children
// are its rows as drawn. A reminder's row is a list item named by its title
// and described by what its summary shows (see rows::spokenSummary),
// selected as the list's selection and focused where the cursor is while
// the list has the keyboard; its one child is the completion control, a
// check box named as rows::completionLabel says, which pressing toggles. A
// section's header is a heading, "Nothing to do" static text. The list
// itself sends the focus and selection events as its cursor moves
// (ReminderList::announceCursor).
class ReminderListAccessible final : public QAccessibleWidget {
public:
    explicit ReminderListAccessible(ReminderList* list);
    ~ReminderListAccessible() override;

    // The interface for every ReminderList, for QAccessible::installFactory.
    static QAccessibleInterface* factory(const QString& className, QObject* object);

    int childCount() const override;
    // The rows; a row's edit, while one is open, comes after them.
    int rowCount() const;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    ReminderList* list() const;

    // A row's interface lives as long as the list's, kept by the row's id.
    mutable QHash<QString, QAccessible::Id> rows_;
};

}  // namespace tavlin::panel::widgets
