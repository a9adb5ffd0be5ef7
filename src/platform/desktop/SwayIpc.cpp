#include "platform/desktop/SwayIpc.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavlin::platform::SwayIpc {

namespace {

constexpr char kMagic[] = "i3-ipc";
constexpr quint32 kRunCommand = 0;
constexpr int kAnswerTimeoutMs = 2000;

bool sendAll(int socket, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written = ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (written <= 0) return false;
        sent += written;
    }
    return true;
}

// Reads until `size` bytes came or the answer is late.
bool receive(int socket, char* into, size_t size) {
    size_t read = 0;
    while (read < size) {
        pollfd ready{.fd = socket, .events = POLLIN};
        if (::poll(&ready, 1, kAnswerTimeoutMs) <= 0) return false;
        const ssize_t got = ::recv(socket, into + read, size - read, 0);
        if (got <= 0) return false;
        read += size_t(got);
    }
    return true;
}

}  // namespace

bool run(const QString& command) {
    const QByteArray path = qgetenv("SWAYSOCK");
    sockaddr_un address{.sun_family = AF_UNIX};
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return false;
    // The message: the magic string, the payload's length and its type
    // (both in the machine's byte order), the payload.
    const QByteArray payload = command.toUtf8();
    QByteArray message(kMagic, sizeof kMagic - 1);
    const quint32 header[2] = {quint32(payload.size()), kRunCommand};
    message.append(reinterpret_cast<const char*>(header), sizeof header);
    message.append(payload);
    char answerHeader[sizeof kMagic - 1 + sizeof header];
    bool ran = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
               sendAll(socket, message) && receive(socket, answerHeader, sizeof answerHeader);
    QByteArray answer;
    if (ran) {
        quint32 length = 0;
        std::memcpy(&length, answerHeader + sizeof kMagic - 1, sizeof length);
        answer.resize(qsizetype(length));
        ran = receive(socket, answer.data(), length);
    }
    ::close(socket);
    // [{"success": true}], one for each command of the line.
    const QJsonArray results = QJsonDocument::fromJson(answer).array();
    return ran && !results.isEmpty() && std::all_of(results.begin(), results.end(), [](const QJsonValue& result) {
               return result.toObject().value(QLatin1StringView("success")).toBool();
           });
}

}  // namespace tavlin::platform::SwayIpc
