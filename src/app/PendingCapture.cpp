#include "app/PendingCapture.h"

#include "parsing/TaskSplitter.h"

using namespace Qt::StringLiterals;

namespace tavlin::app {

PendingCapture::PendingCapture(Show show, OnScreen onScreen, std::chrono::milliseconds rest, QObject* parent)
    : QObject(parent), show_(std::move(show)), onScreen_(std::move(onScreen)), rest_(rest) {}

PendingCapture::~PendingCapture() { restEnd_.cancel(); }

std::optional<ApplicationService::Refusal> PendingCapture::offer(const QString& text) {
    const std::optional<qsizetype> onScreen = onScreen_ ? onScreen_() : std::nullopt;
    if (onScreen.value_or(0) + (text_ ? tasks_.size() : 0) >= parsing::TaskSplitter::maximumTasks)
        return ApplicationService::Refusal{
            .errorName = ApplicationService::busyErrorName,
            .message =
                u"Tavlin is about to offer as many reminders as it shows at once — send this text again "
                u"once those are added"_s};
    if (text_) {
        // One task a line: each text keeps its own split.
        tasks_ += parsing::TaskSplitter::splitPieces(text);
        text_ = tasks_.join(u'\n');
        return std::nullopt;
    }
    text_ = text;
    tasks_ = parsing::TaskSplitter::splitPieces(text);
    if (!resting_) QMetaObject::invokeMethod(this, &PendingCapture::show, Qt::QueuedConnection);
    return std::nullopt;
}

void PendingCapture::show() {
    if (!text_) return;
    const QString text = *std::exchange(text_, std::nullopt);
    tasks_.clear();
    resting_ = true;
    restEnd_.cancel();
    restEnd_ = platform::Clock::main().schedule(rest_, [this] {
        resting_ = false;
        show();
    });
    show_(text);
}

}  // namespace tavlin::app
