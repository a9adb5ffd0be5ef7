#include "platform/core/TerminationSignals.h"

#include "platform/core/Log.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>
#include <cstring>
#include <utility>

namespace tavlin::platform {

namespace {

int writeEnd = -1;
volatile sig_atomic_t anyReceived = 0;
constexpr int handledSignals[] = {SIGINT, SIGTERM, SIGHUP};

// What the read end gets of one signal: its number and its sender.
struct Received {
    int signalNumber;
    pid_t sender;
};

// Only async-signal-safe calls here: the main loop does the rest.
extern "C" void forwardSignal(int signalNumber, siginfo_t* info, void*) {
    anyReceived = 1;
    const Received received{signalNumber, info ? info->si_pid : 0};
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &received, sizeof received);
}

bool isIgnored(int signalNumber) {
    struct sigaction current = {};
    return ::sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void handle(int signalNumber) {
    struct sigaction action = {};
    action.sa_sigaction = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    ::sigaction(signalNumber, &action, nullptr);
}

void restoreDefault(int signalNumber) {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
}

bool quitting = false;

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    Q_ASSERT(writeEnd == -1);
    std::signal(SIGPIPE, SIG_IGN);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets_) != 0) {
        qCWarning(lcPlatform) << "cannot watch for termination signals:" << strerror(errno);
        return;
    }
    writeEnd = sockets_[0];
    notifier_ = std::make_unique<QSocketNotifier>(sockets_[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::readPendingSignal);
    for (const int signalNumber : handledSignals)
        if (!isIgnored(signalNumber)) handle(signalNumber);
}

TerminationSignals::~TerminationSignals() {
    if (writeEnd == -1) return;
    for (const int signalNumber : handledSignals)
        if (!isIgnored(signalNumber)) restoreDefault(signalNumber);
    writeEnd = -1;
    notifier_.reset();
    ::close(sockets_[0]);
    ::close(sockets_[1]);
}

QString TerminationSignals::describe(int signalNumber, qint64 senderProcessId) {
    QString text;
    switch (signalNumber) {
    case SIGINT: text = QStringLiteral("SIGINT (Ctrl+C)"); break;
    case SIGTERM: text = QStringLiteral("SIGTERM"); break;
    case SIGHUP: text = QStringLiteral("SIGHUP (the terminal closed)"); break;
    default: text = QStringLiteral("signal %1").arg(signalNumber);
    }
    if (senderProcessId > 0) text += QStringLiteral(" from process %1").arg(senderProcessId);
    return text;
}

bool TerminationSignals::received() { return anyReceived != 0; }

void TerminationSignals::readPendingSignal() {
    Received received{};
    if (::read(sockets_[1], &received, sizeof received) == sizeof received)
        Q_EMIT terminationRequested(received.signalNumber, received.sender);
}

void quitApplication(const QString& cause, int exitStatus) {
    // Causes that follow the first (the name lost after a request to quit)
    // are the same end.
    if (std::exchange(quitting, true)) return;
    qCInfo(lcApp).noquote() << "Quitting:" << cause;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [exitStatus] {
            quitting = false;
            QCoreApplication::exit(exitStatus);
        },
        Qt::QueuedConnection);
}

}  // namespace tavlin::platform
