#include "devmodes/BatchAdd.h"

#include "devmodes/Output.h"
#include "devmodes/SharedRoutines.h"
#include "parsing/TaskSplitter.h"
#include "store/QuickAdd.h"

namespace tavlin::devmodes {

using namespace Qt::StringLiterals;

platform::Task<int> addBatch(store::ReminderStore& store, QString text) {
    co_await waitBeforeStarting();
    co_await store.refresh();
    std::vector<store::QuickAdd::Entry> entries =
        store::QuickAdd::entries(text, listNames(store), platform::Date::now(), platform::Calendar::current());
    const std::vector<std::optional<platform::Reminder>> created =
        co_await store::QuickAdd::add(store::QuickAdd::over(store), entries);
    qsizetype failed = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!created[i]) ++failed;
        printStep((created[i] ? u"created: "_s : u"FAILED: "_s) + entries[i].parsed.title);
    }
    // The tasks past the most added at once are named, to be sent again.
    const QStringList notAdded = parsing::TaskSplitter::splitPieces(text).mid(parsing::TaskSplitter::maximumTasks);
    for (const QString& task : notAdded) printStep(u"not added: "_s + task);
    // The store keeps only the last add's error (a later success clears it),
    // so the failures are counted here.
    QStringList errors;
    if (failed > 0) {
        QString why = lastErrorText(store, QString());
        // The store's sentence and the count share one line: its full stop goes.
        while (why.endsWith(u'.')) why.chop(1);
        errors << u"%1 of %2 failed"_s.arg(failed).arg(entries.size()) + (why.isEmpty() ? QString() : u": "_s + why);
    }
    if (!notAdded.isEmpty())
        errors << u"%1 not added, at most %2 are added at once"_s.arg(notAdded.size())
                      .arg(parsing::TaskSplitter::maximumTasks);
    printStep(u"errors: "_s + (errors.isEmpty() ? u"none"_s : errors.join(u"; "_s)));
    co_return errors.isEmpty() ? 0 : 1;
}

}  // namespace tavlin::devmodes
