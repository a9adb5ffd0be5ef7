#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

namespace tavlin::platform {

// Turns SIGINT, SIGTERM and SIGHUP into a Qt signal on the main loop, so that
// quitting from the terminal, closing the terminal or ending the session
// goes through the application's normal termination. A signal the process
// was started with ignored (nohup, a shell's background job) stays ignored.
// SIGPIPE is ignored: a reader of Tavlin's output that goes away (a pipe to
// `head`, a launcher's log) is no reason to end, and a write to it fails
// harmlessly. Only one instance may exist at a time.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // "SIGTERM from process 4711", "SIGHUP (the terminal closed)".
    static QString describe(int signalNumber, qint64 senderProcessId);
    // Whether one of the signals has come: for a wait that runs before the
    // main loop does (a start waiting for the Tavlin it replaces).
    static bool received();

Q_SIGNALS:
    // The signal, and the process that sent it (0 when not known).
    void terminationRequested(int signalNumber, qint64 senderProcessId);

private:
    void readPendingSignal();

    int sockets_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

// The application's normal end, once the current event is handled, with one
// line in the log naming why (the first cause given, if several come), and
// the first one's exit status.
void quitApplication(const QString& cause, int exitStatus = 0);

}  // namespace tavlin::platform
