#pragma once

#include "mcp/JSONRPCMessage.h"

#include <QByteArray>
#include <QByteArrayView>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// JSON-RPC 2.0 over POST bodies: decoding a body into messages, the error
// envelope and the writer of replies.
namespace tavlin::mcp::JSONRPCCodec {

// A member of a batch that is no valid message: answered on its own, with
// its id where it has a valid one.
struct Rejected {
    std::optional<JSONRPCID> id;
    JSONRPCFailure failure;
};

struct Decoded {
    std::vector<JSONRPCMessage> messages;  // response objects left out
    std::vector<Rejected> rejected;        // of a batch: the members that are no valid message
    bool isBatch = false;                  // the body was an array: answer with an array
};

// The most messages one batch may hold: each is answered on the main loop,
// and a batch beyond this would keep every other client waiting.
constexpr std::size_t maxBatchMessages = 100;

// The JSON value of `text`, discarded when it is not JSON. A lone UTF-16
// surrogate written as an escape ("\ud800", what an emoji cut in half
// becomes) is read as U+FFFD, so that a request holding one is answered.
nlohmann::json parse(QByteArrayView text);

// Throws JSONRPCFailure for a body that is rejected as a whole, a batch of
// more than maxBatchMessages included. The members of a batch are answered
// one by one, the invalid ones with their own errors.
Decoded decode(QByteArrayView body);

// A request id read from a JSON value: strings and numbers (booleans are not
// numbers), as they were read; anything else is no id.
std::optional<JSONRPCID> bridgeValue(const nlohmann::json& value);

// The id of a single request in `text`, read also where bytes in it are not
// UTF-8 (each read as U+FFFD), so that even such a request is answered
// with its id; nothing for a notification, a batch or an invalid id.
std::optional<JSONRPCID> readableID(QByteArrayView text);

nlohmann::json errorResponse(const std::optional<JSONRPCID>& id, int code, const std::string& message);

// A reply object as serialize() writes it, but with `id` as its request wrote
// it (a number's text kept, which the reader turns into a double).
QByteArray serializeReply(const nlohmann::json& reply, const std::optional<JSONRPCID>& id);

// Compact, keys sorted, slashes as they are. Never fails: text that is not
// UTF-8 is written with replacement characters.
QByteArray serialize(const nlohmann::json& value);

}  // namespace tavlin::mcp::JSONRPCCodec
