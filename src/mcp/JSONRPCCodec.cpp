#include "mcp/JSONRPCCodec.h"

#include "mcp/JSONValue.h"
#include "platform/core/JSONReading.h"

#include <QChar>
#include <QString>
#include <QUtf8StringView>

#include <algorithm>
#include <optional>
#include <vector>

namespace tavlin::mcp::JSONRPCCodec {

namespace {

bool isJSONSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Walks text the reader has accepted, for what it does not keep: the text of
// a number, of which it holds only the nearest double or integer.
class WrittenText {
public:
    explicit WrittenText(QByteArrayView text) : text_(text) {
        if (text_.startsWith("\xEF\xBB\xBF")) at_ = 3;  // a byte-order mark, which the reader skips
    }

    // The written "id" of each message: one for an object, one for each
    // element of an array (nothing for one that is no object).
    std::vector<std::optional<QByteArrayView>> ids() {
        skipSpace();
        if (peek() == '{') return {idOfObject()};
        std::vector<std::optional<QByteArrayView>> ids;
        if (peek() != '[') return ids;
        ++at_;
        for (skipSpace(); at_ < text_.size() && peek() != ']'; skipSpace()) {
            if (peek() == '{') ids.push_back(idOfObject());
            else {
                value();
                ids.emplace_back();
            }
            skipSpace();
            if (peek() == ',') ++at_;
        }
        return ids;
    }

private:
    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    void skipSpace() {
        while (at_ < text_.size() && isJSONSpace(text_[at_])) ++at_;
    }
    void skipString() {
        for (++at_; at_ < text_.size() && text_[at_] != '"'; ++at_)
            if (text_[at_] == '\\') ++at_;
        ++at_;
    }

    // Skips one value and returns its text; without recursion, as clients
    // may nest deeply.
    QByteArrayView value() {
        const qsizetype start = at_;
        std::size_t depth = 0;
        do {
            const char c = peek();
            if (c == '"') {
                skipString();
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            else if (c == '}' || c == ']') --depth;
            else if (depth == 0) {  // a number or a literal
                while (at_ < text_.size() && !isJSONSpace(peek()) && peek() != ',' && peek() != '}' && peek() != ']')
                    ++at_;
                break;
            }
            ++at_;
        } while (depth > 0 && at_ < text_.size());
        return text_.sliced(start, std::min(at_, text_.size()) - start);
    }

    // The text of the last member "id" (the one the reader keeps) of the
    // object at the cursor, which is passed.
    std::optional<QByteArrayView> idOfObject() {
        std::optional<QByteArrayView> id;
        ++at_;
        for (skipSpace(); at_ < text_.size() && peek() != '}'; skipSpace()) {
            const QByteArrayView key = value();
            skipSpace();
            ++at_;  // the colon
            skipSpace();
            const QByteArrayView member = value();
            if (key == "\"id\"" ||
                (key.contains('\\') && nlohmann::json::parse(key.begin(), key.end(), nullptr, false) == "id"))
                id = member;
            skipSpace();
            if (peek() == ',') ++at_;
        }
        ++at_;
        return id;
    }

    QByteArrayView text_;
    qsizetype at_ = 0;
};

// `id` with the text its number was written as, where it is a number.
std::optional<JSONRPCID> asWritten(std::optional<JSONRPCID> id, const std::optional<QByteArrayView>& written) {
    if (!id || !written || !id->toJson().is_number()) return id;
    return JSONRPCID::numberAsRead(id->toJson(), written->toByteArray().toStdString());
}

Decoded decodedBatch(nlohmann::json::array_t elements, QByteArrayView body) {
    if (elements.empty()) throw JSONRPCFailure(-32600, "Empty batch");
    if (elements.size() > maxBatchMessages)
        throw JSONRPCFailure(-32600, "Batch too large: at most " + std::to_string(maxBatchMessages) + " messages");
    const std::vector<std::optional<QByteArrayView>> written = WrittenText(body).ids();
    Decoded decoded{.isBatch = true};
    for (std::size_t i = 0; i < elements.size(); ++i) {
        nlohmann::json& element = elements[i];
        const std::optional<QByteArrayView> writtenID = i < written.size() ? written[i] : std::nullopt;
        if (!element.is_object()) {
            decoded.rejected.push_back({std::nullopt, JSONRPCFailure(-32600, "Invalid Request")});
            continue;
        }
        const auto id = element.find("id");
        std::optional<JSONRPCID> readID = asWritten(id == element.end() ? std::nullopt : bridgeValue(*id), writtenID);
        try {
            if (auto message = JSONRPCMessage::fromObject(std::move(element))) {
                message->id = asWritten(std::move(message->id), writtenID);
                decoded.messages.push_back(std::move(*message));
            }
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
        if (auto message = JSONRPCMessage::fromObject(std::move(top))) {
            message->id = asWritten(std::move(message->id), WrittenText(body).ids().at(0));
            decoded.messages.push_back(std::move(*message));
        }
        return decoded;
    }
    if (top.is_array()) return decodedBatch(std::move(top.get_ref<nlohmann::json::array_t&>()), body);
    // Not JSON (which is "discarded" here), or a bare value at the top.
    throw JSONRPCFailure(-32700, "Parse error");
}

std::optional<JSONRPCID> bridgeValue(const nlohmann::json& value) {
    if (value.is_string()) return JSONRPCID::string(value.get<std::string>());
    if (value.is_number()) return JSONRPCID::numberAsRead(value);
    return std::nullopt;
}

std::optional<JSONRPCID> readableID(QByteArrayView text) {
    const QByteArray readable =
        QUtf8StringView(text).isValidUtf8() ? text.toByteArray() : QString::fromUtf8(text).toUtf8();
    const nlohmann::json message = parse(readable);
    if (!message.is_object()) return std::nullopt;
    const auto id = message.find("id");
    if (id == message.end()) return std::nullopt;
    return asWritten(bridgeValue(*id), WrittenText(readable).ids().at(0));
}

nlohmann::json errorResponse(const std::optional<JSONRPCID>& id, int code, const std::string& message) {
    return {
        {"jsonrpc", "2.0"},
        {"id", id ? id->toJson() : nlohmann::json()},
        {"error", {{"code", code}, {"message", message}}},
    };
}

QByteArray serializeReply(const nlohmann::json& reply, const std::optional<JSONRPCID>& id) {
    if (!id || !reply.is_object()) return serialize(reply);
    // The members one by one, as serialize() writes them, but the id as sent.
    QByteArray text = "{";
    for (auto member = reply.begin(); member != reply.end(); ++member) {
        if (member != reply.begin()) text += ',';
        text += serialize(member.key()) + ':' +
                (member.key() == "id" ? QByteArray::fromStdString(id->written()) : serialize(*member));
    }
    return text + '}';
}

QByteArray serialize(const nlohmann::json& value) {
    const std::string text = value.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tavlin::mcp::JSONRPCCodec
