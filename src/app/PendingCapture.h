#pragma once

#include "app/ApplicationService.h"
#include "platform/core/Clock.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace tavlin::app {

// Text sent to Tavlin by other programs, on its way to the panel. Each
// showing opens the panel afresh, so texts that come close together are
// shown together: the first at the next turn of the loop (its bus call is
// answered first), and then at most one showing a `rest` apart. What comes
// while a showing waits joins it, task by task, and a showing while a
// capture is on screen joins that one, until the two hold as many tasks as
// the panel offers at once (the rest counted as left out); beyond that a
// text is refused. So a flood of calls opens the panel now and then, keeps
// one text of bounded tasks waiting, never throws away a text it took, and
// never holds the loop.
class PendingCapture : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultRest{500};

    using Show = std::function<void(const QString& text)>;
    // The tasks of the capture on screen that a text will join; nothing
    // when none is.
    using OnScreen = std::function<std::optional<qsizetype>()>;
    explicit PendingCapture(Show show, OnScreen onScreen = {}, std::chrono::milliseconds rest = defaultRest,
                            QObject* parent = nullptr);
    ~PendingCapture() override;

    // Nothing when the text will be shown, else why not.
    std::optional<ApplicationService::Refusal> offer(const QString& text);

    bool isWaiting() const { return text_.has_value(); }

private:
    void show();

    Show show_;
    OnScreen onScreen_;
    std::chrono::milliseconds rest_;
    std::optional<QString> text_;  // as it came, while it is alone
    QStringList tasks_;            // of every text waiting
    bool resting_ = false;
    platform::ScheduledAction restEnd_;
};

}  // namespace tavlin::app
