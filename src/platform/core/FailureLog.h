#pragma once

#include <QLoggingCategory>
#include <QSet>
#include <QString>

namespace tavlin::platform {

// One warning for each reason a service fails for, until it works again: a
// service that fails at every key typed says so once.
class FailureLog {
public:
    // `what` says what failed ("Map search"); the reason follows it.
    FailureLog(const QLoggingCategory& category, QString what) : category_(category), what_(std::move(what)) {}

    void failed(const QString& reason);
    void succeeded() { reported_.clear(); }

private:
    const QLoggingCategory& category_;
    QString what_;
    QSet<QString> reported_;  // since it last worked
};

}  // namespace tavlin::platform
