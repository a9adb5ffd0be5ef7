#include "mcp/HTTPRequestParser.h"

#include "platform/core/Text.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace tavlin::mcp::HTTPRequestParser {

namespace {

constexpr QByteArrayView headTerminator = "\r\n\r\n";

Malformed malformedHeader() { return {400, u"Malformed header"_s}; }

// Whether the head can still end within the limit: the buffer holds no more
// than the limit, or it ends in the first bytes of a terminator that starts
// at or before it. So a head of exactly the limit waits for the rest of its
// terminator however TCP splits the bytes.
bool headCanStillEnd(QByteArrayView buffer) {
    const qsizetype size = buffer.size();
    const qsizetype lastStart = std::min(size, maxHeadBytes);
    for (qsizetype start = std::max<qsizetype>(0, size - (headTerminator.size() - 1)); start <= lastStart; ++start) {
        if (headTerminator.startsWith(buffer.sliced(start))) return true;
    }
    return false;
}

std::optional<QString> decodedUtf8(QByteArrayView bytes) {
    // Kept as sent: an initial byte-order mark stays part of the text.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// A decimal integer with an optional sign, as long as it is not negative and
// fits in 64 bits.
std::optional<qint64> nonNegativeDecimal(QStringView text) {
    bool negative = false;
    if (text.startsWith(u'+') || text.startsWith(u'-')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    if (text.isEmpty()) return std::nullopt;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c.unicode() - u'0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    if (negative && value != 0) return std::nullopt;
    return value;
}

// The request without its body.
std::variant<HTTPRequest, Malformed> parsedHead(const QString& text) {
    const QStringList lines = text.split(u"\r\n"_s);
    const QStringList words = lines.front().split(u' ', Qt::SkipEmptyParts);
    if (words.size() != 3 || !words[2].startsWith(u"HTTP/1."_s)) {
        return Malformed{400, u"Malformed request line"_s};
    }

    HTTPRequest head{platform::uppercasedPosix(words[0]), words[1], {}, {}};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0) return malformedHeader();
        QString name = platform::lowercasedPosix(platform::trimmedWhitespace(line.first(colon)));
        if (name.isEmpty()) return malformedHeader();
        head.headers.insert_or_assign(std::move(name), platform::trimmedWhitespace(line.sliced(colon + 1)));
    }
    return head;
}

// The body length the head announces, or why it is refused.
std::variant<qint64, Malformed> bodyLength(const HTTPRequest& head) {
    const std::optional<QString> transferEncoding = head.header(u"transfer-encoding"_s);
    if (transferEncoding && platform::lowercasedPosix(*transferEncoding) != u"identity"_s) {
        return Malformed{501, u"Transfer-Encoding is not supported"_s};
    }
    const std::optional<QString> contentLength = head.header(u"content-length"_s);
    if (!contentLength) return qint64{0};
    const std::optional<qint64> length = nonNegativeDecimal(*contentLength);
    if (!length) return Malformed{400, u"Malformed Content-Length"_s};
    if (*length > maxBodyBytes) return Malformed{413, u"Request body too large"_s};
    return *length;
}

// Where the head ends, or -1. A terminator that starts past the limit would
// refuse the head anyway, so the search stops there and rescanning a growing
// buffer stays cheap.
qsizetype headEndIn(QByteArrayView buffer) {
    const qsizetype searched = std::min(buffer.size(), maxHeadBytes + headTerminator.size());
    return buffer.first(searched).indexOf(headTerminator);
}

// RFC 9110's token characters, of which a method is made.
bool isTokenCharacter(unsigned char c) {
    const auto letter = static_cast<unsigned char>(c | 0x20);
    return (c >= '0' && c <= '9') || (letter >= 'a' && letter <= 'z') ||
           QByteArrayView("!#$%&'*+-.^_`|~").contains(static_cast<char>(c));
}

// Whether the buffer may still begin with a method: after the spaces that
// may stand before it, no byte of the first word may be an ASCII character
// a token cannot hold. Other bytes are left to the head's UTF-8 check.
// Only bytes within the head's limit count: past it the head was already
// refused as too large, and a later byte must not change that answer.
bool mayBeginWithMethod(QByteArrayView buffer) {
    buffer = buffer.first(std::min(buffer.size(), maxHeadBytes));
    qsizetype i = 0;
    while (i < buffer.size() && buffer[i] == ' ') ++i;
    for (; i < buffer.size(); ++i) {
        const auto c = static_cast<unsigned char>(buffer[i]);
        if (c == ' ' || c == '\r' || c == '\n') return true;
        if (c < 0x80 && !isTokenCharacter(c)) return false;
    }
    return true;
}

}  // namespace

bool holdsWholeHead(QByteArrayView buffer) { return headEndIn(buffer) >= 0; }

Outcome parse(QByteArrayView buffer) {
    // What can never become a request line (a TLS handshake, say) is
    // refused at once: its sender waits for an answer, not to send more.
    if (!mayBeginWithMethod(buffer)) return Malformed{400, u"Malformed request line"_s};
    const qsizetype headEnd = headEndIn(buffer);
    if (headEnd < 0) {
        if (headCanStillEnd(buffer)) return Incomplete{};
        return Malformed{431, u"Request headers too large"_s};
    }

    const std::optional<QString> headText = decodedUtf8(buffer.first(headEnd));
    if (!headText) return Malformed{400, u"Request head is not UTF-8"_s};

    auto head = parsedHead(*headText);
    if (auto* malformed = std::get_if<Malformed>(&head)) return std::move(*malformed);
    HTTPRequest& parsed = std::get<HTTPRequest>(head);

    const auto length = bodyLength(parsed);
    if (auto* malformed = std::get_if<Malformed>(&length)) return *malformed;
    const qint64 bodySize = std::get<qint64>(length);

    const qsizetype bodyStart = headEnd + headTerminator.size();
    if (buffer.size() - bodyStart < bodySize) return Incomplete{};

    parsed.body = buffer.sliced(bodyStart, bodySize).toByteArray();
    return Request{.request = std::move(parsed), .consumed = bodyStart + bodySize};
}

}  // namespace tavlin::mcp::HTTPRequestParser
