#include "mcp/JSONRPCCodec.h"

#include "mcp/JSONValue.h"

#include <QChar>
#include <QString>
#include <QUtf8StringView>

#include <optional>

namespace tavlin::mcp::JSONRPCCodec {

namespace {

Decoded decodedBatch(nlohmann::json::array_t elements) {
    if (elements.empty()) throw JSONRPCFailure(-32600, "Empty batch");
    if (elements.size() > maxBatchMessages)
        throw JSONRPCFailure(-32600, "Batch too large: at most " + std::to_string(maxBatchMessages) + " messages");
    Decoded decoded{.isBatch = true};
    for (nlohmann::json& element : elements) {
        if (!element.is_object()) {
            decoded.rejected.push_back({std::nullopt, JSONRPCFailure(-32600, "Invalid Request")});
            continue;
        }
        const auto id = element.find("id");
        std::optional<JSONRPCID> readID = id == element.end() ? std::nullopt : bridgeValue(*id);
        try {
            if (auto message = JSONRPCMessage::fromObject(std::move(element)))
                decoded.messages.push_back(std::move(*message));
        } catch (const JSONRPCFailure& failure) {
            decoded.rejected.push_back({std::move(readID), failure});
        }
    }
    return decoded;
}

// The code unit of the escape "\uXXXX" at `at`; nothing for anything else.
std::optional<char16_t> escapedUnitAt(QByteArrayView text, qsizetype at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
    char16_t unit = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        unit = static_cast<char16_t>(unit * 16 + digit);
    }
    return unit;
}

// `text` with each escape of a lone surrogate replaced by "\ufffd"; a
// high surrogate followed at once by a low one is a pair and stays.
std::optional<QByteArray> withLoneSurrogatesReplaced(QByteArrayView text) {
    std::optional<QByteArray> mended;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') continue;
        const std::optional<char16_t> unit = escapedUnitAt(text, i);
        if (!unit) {
            ++i;  // any other escape, "\\" among them, with the character it escapes
            continue;
        }
        if (!QChar::isSurrogate(*unit)) {
            i += 5;
            continue;
        }
        if (QChar::isHighSurrogate(*unit))
            if (const std::optional<char16_t> next = escapedUnitAt(text, i + 6); next && QChar::isLowSurrogate(*next)) {
                i += 11;
                continue;
            }
        if (!mended) mended.emplace().reserve(text.size());
        mended->append(text.sliced(copied, i - copied)).append("\\ufffd");
        copied = i + 6;
        i += 5;
    }
    if (mended) mended->append(text.sliced(copied));
    return mended;
}

}  // namespace

nlohmann::json parse(QByteArrayView text) {
    if (const std::optional<QByteArray> mended = withLoneSurrogatesReplaced(text))
        return nlohmann::json::parse(mended->begin(), mended->end(), nullptr, /*allow_exceptions=*/false);
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

Decoded decode(QByteArrayView body) {
    nlohmann::json top = parse(body);
    if (top.is_object()) {
        Decoded decoded;
        if (auto message = JSONRPCMessage::fromObject(std::move(top))) decoded.messages.push_back(std::move(*message));
        return decoded;
    }
    if (top.is_array()) return decodedBatch(std::move(top.get_ref<nlohmann::json::array_t&>()));
    // Not JSON (which is "discarded" here), or a bare value at the top.
    throw JSONRPCFailure(-32700, "Parse error");
}

std::optional<JSONRPCID> bridgeValue(const nlohmann::json& value) {
    if (value.is_string()) return JSONRPCID::string(value.get<std::string>());
    if (value.is_number()) return JSONRPCID::numberAsRead(value);
    return std::nullopt;
}

std::optional<JSONRPCID> readableID(QByteArrayView text) {
    const nlohmann::json message =
        QUtf8StringView(text).isValidUtf8() ? parse(text) : parse(QString::fromUtf8(text).toUtf8());
    if (!message.is_object()) return std::nullopt;
    const auto id = message.find("id");
    return id == message.end() ? std::nullopt : bridgeValue(*id);
}

nlohmann::json errorResponse(const std::optional<JSONRPCID>& id, int code, const std::string& message) {
    return {
        {"jsonrpc", "2.0"},
        {"id", id ? id->toJson() : nlohmann::json()},
        {"error", {{"code", code}, {"message", message}}},
    };
}

QByteArray serialize(const nlohmann::json& value) {
    const std::string text = value.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tavlin::mcp::JSONRPCCodec
