#include "mcp/JSONRPCCodec.h"

#include "mcp/JSONValue.h"
#include "platform/core/JSONReading.h"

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

}  // namespace

nlohmann::json parse(QByteArrayView text) { return platform::readJSON(text); }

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
