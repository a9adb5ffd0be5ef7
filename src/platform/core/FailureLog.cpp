#include "platform/core/FailureLog.h"

namespace tavlin::platform {

void FailureLog::failed(const QString& reason) {
    if (reported_.contains(reason)) return;
    reported_.insert(reason);
    if (category_.isWarningEnabled())
        QMessageLogger(nullptr, 0, nullptr, category_.categoryName()).warning().noquote()
            << what_ << "failed:" << reason;
}

}  // namespace tavlin::platform
