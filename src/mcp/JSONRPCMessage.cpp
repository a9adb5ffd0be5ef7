#include "mcp/JSONRPCMessage.h"

#include "mcp/JSONRPCCodec.h"
#include "mcp/JSONValue.h"

namespace tavlin::mcp {

std::string JSONRPCID::written() const {
    if (!written_.empty()) return written_;
    return value_.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace);
}

std::optional<JSONRPCMessage> JSONRPCMessage::fromObject(nlohmann::json object) {
    const nlohmann::json* version = JSONValue::member(object, "jsonrpc");
    if (!version || *version != "2.0") throw JSONRPCFailure(-32600, R"(jsonrpc must be "2.0")");

    const nlohmann::json* id = JSONValue::member(object, "id");
    std::optional<JSONRPCID> requestID = id ? JSONRPCCodec::bridgeValue(*id) : std::nullopt;

    const nlohmann::json* method = JSONValue::member(object, "method");
    if (method && method->is_string()) {
        // A request whose id is neither a string nor a number is invalid; it
        // is not a notification, whose sender waits for nothing.
        if (id && !requestID) throw JSONRPCFailure(-32600, "Invalid Request: id must be a string or a number");
        JSONRPCMessage message{std::move(requestID), method->get<std::string>()};
        const auto params = object.find("params");
        if (params != object.end() && params->is_object()) {
            // Moved, not copied: params come from the client and may nest deeply.
            message.params = std::move(*params);
        } else if (params != object.end() && !params->is_null()) {
            throw JSONRPCFailure(-32600, "params must be an object");
        }
        return message;
    }
    if (object.contains("result") || object.contains("error")) return std::nullopt;
    throw JSONRPCFailure(-32600, "Missing method");
}

}  // namespace tavlin::mcp
