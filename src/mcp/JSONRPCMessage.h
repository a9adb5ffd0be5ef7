#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace tavlin::mcp {

// The id of a request: a number or a string, written back as it came (a
// client matches the answer to its request by it: 1.5 stays 1.5, and so do
// 1.50, -0 and a 30-digit number, which no double holds).
class JSONRPCID {
public:
    static JSONRPCID number(std::int64_t value) { return JSONRPCID(nlohmann::json(value)); }
    static JSONRPCID string(std::string value) { return JSONRPCID(nlohmann::json(std::move(value))); }
    // A JSON number as it was read; `written` is its text in the request,
    // where known, and what a reply carries.
    static JSONRPCID numberAsRead(const nlohmann::json& number, std::string written = {}) {
        return JSONRPCID(number, std::move(written));
    }

    nlohmann::json toJson() const { return value_; }
    // The id as JSON text, for the reply.
    std::string written() const;

    bool operator==(const JSONRPCID& other) const { return written() == other.written(); }

private:
    explicit JSONRPCID(nlohmann::json value, std::string written = {})
        : value_(std::move(value)), written_(std::move(written)) {}
    nlohmann::json value_;  // a string or a number
    std::string written_;   // a number's text in the request; empty where not known
};

// A JSON-RPC error: thrown by the decoder and by methods, answered as an error
// object.
class JSONRPCFailure : public std::runtime_error {
public:
    JSONRPCFailure(int code, const std::string& message) : std::runtime_error(message), code(code) {}

    std::string message() const { return what(); }
    bool operator==(const JSONRPCFailure& other) const { return code == other.code && message() == other.message(); }

    int code;
};

// One request or notification.
struct JSONRPCMessage {
    std::optional<JSONRPCID> id;  // none for a notification, which is never answered
    std::string method;
    nlohmann::json params = nlohmann::json::object();  // always an object

    // Validates one message object; nothing for a response object (one with
    // "result" or "error" and no method). Throws JSONRPCFailure.
    static std::optional<JSONRPCMessage> fromObject(nlohmann::json object);
};

}  // namespace tavlin::mcp
