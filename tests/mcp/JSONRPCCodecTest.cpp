#include "mcp/JSONRPCCodec.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace tavlin::mcp;
using nlohmann::json;

namespace {

JSONRPCCodec::Decoded decoded(const std::string& body) { return JSONRPCCodec::decode(QByteArrayView(body)); }

// "code message" of the failure the body is rejected with, or "accepted".
std::string rejection(const std::string& body) {
    try {
        decoded(body);
        return "accepted";
    } catch (const JSONRPCFailure& failure) {
        return std::to_string(failure.code) + " " + failure.message();
    }
}

std::string serialized(const json& value) { return JSONRPCCodec::serialize(value).toStdString(); }

}  // namespace

TEST(JSONRPCCodec, RejectsBodiesAsAWhole) {
    struct Case {
        std::string body;
        std::string failure;
    };
    const Case cases[] = {
        {"", "-32700 Parse error"},
        {"42", "-32700 Parse error"},
        {R"("x")", "-32700 Parse error"},
        {"null", "-32700 Parse error"},
        {"true", "-32700 Parse error"},
        {R"({"jsonrpc":"2.0",)", "-32700 Parse error"},
        {"{} {}", "-32700 Parse error"},
        {"{\"jsonrpc\":\"2.0\",\"method\":\"a\xFF\"}", "-32700 Parse error"},
        {R"({"jsonrpc":"2.0","method":"\ud80"})", "-32700 Parse error"},  // a lone surrogate is read, below
        {R"({"jsonrpc":"2.0","id":1e400,"method":"a"})", "-32700 Parse error"},
        {"[]", "-32600 Empty batch"},
        {R"({"jsonrpc":"2.0","id":true,"method":"a"})", "-32600 Invalid Request: id must be a string or a number"},
        {R"({"id":1,"method":"a"})", R"(-32600 jsonrpc must be "2.0")"},
        {R"({"jsonrpc":2.0,"id":1,"method":"a"})", R"(-32600 jsonrpc must be "2.0")"},
        {R"({"jsonrpc":"2.0","id":1,"method":"a","params":[]})", "-32600 params must be an object"},
        {R"({"jsonrpc":"2.0","id":1,"method":"a","params":"x"})", "-32600 params must be an object"},
        {R"({"jsonrpc":"2.0","id":1,"method":"a","params":false})", "-32600 params must be an object"},
        {R"({"jsonrpc":"2.0","id":1})", "-32600 Missing method"},
        {R"({"jsonrpc":"2.0","id":1,"method":7})", "-32600 Missing method"},
        // The version is checked before the method.
        {R"({"jsonrpc":"2","id":1})", R"(-32600 jsonrpc must be "2.0")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(rejection(c.body), c.failure);
    }
}

// A batch is answered on the main loop, one request after the other: one
// of ten thousand would hold everything else for a minute.
TEST(JSONRPCCodec, ABatchHoldsAtMostAHundredMessages) {
    const auto batch = [](std::size_t count) {
        std::string body = "[";
        for (std::size_t i = 0; i < count; ++i)
            body +=
                (i ? "," : "") + std::string(R"({"jsonrpc":"2.0","id":)") + std::to_string(i) + R"(,"method":"ping"})";
        return body + "]";
    };
    EXPECT_EQ(decoded(batch(JSONRPCCodec::maxBatchMessages)).messages.size(), JSONRPCCodec::maxBatchMessages);
    for (const std::size_t count : {JSONRPCCodec::maxBatchMessages + 1, std::size_t{10000}}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(rejection(batch(count)), "-32600 Batch too large: at most 100 messages");
    }
}

TEST(JSONRPCCodec, DecodesMessagesAndBatches) {
    struct Case {
        std::string body;
        std::vector<std::string> methods;
        bool isBatch;
    };
    const Case cases[] = {
        {R"({"jsonrpc":"2.0","id":1,"method":"ping"})", {"ping"}, false},
        {R"({"jsonrpc":"2.0","result":{},"id":1})", {}, false},
        {R"({"jsonrpc":"2.0","error":{"code":1},"id":1})", {}, false},
        {R"({"jsonrpc":"2.0","method":7,"result":1})", {}, false},
        {R"({"jsonrpc":"2.0","method":""})", {""}, false},
        {R"([{"jsonrpc":"2.0","id":1,"method":"ping"}])", {"ping"}, true},
        {R"([{"jsonrpc":"2.0","result":1,"id":1},{"jsonrpc":"2.0","error":{},"id":2}])", {}, true},
        {R"([{"jsonrpc":"2.0","method":"a"},{"jsonrpc":"2.0","result":1},{"jsonrpc":"2.0","id":"x","method":"b"}])",
         {"a", "b"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const JSONRPCCodec::Decoded result = decoded(c.body);
        std::vector<std::string> methods;
        for (const JSONRPCMessage& message : result.messages) methods.push_back(message.method);
        EXPECT_EQ(methods, c.methods);
        EXPECT_EQ(result.isBatch, c.isBatch);
    }
}

TEST(JSONRPCCodec, ParamsAreAlwaysAnObject) {
    const std::pair<std::string, json> cases[] = {
        {R"({"jsonrpc":"2.0","method":"a"})", json::object()},
        {R"({"jsonrpc":"2.0","method":"a","params":null})", json::object()},
        {R"({"jsonrpc":"2.0","method":"a","params":{"b/c":[1,"é"]}})", {{"b/c", {1, "é"}}}},
    };
    for (const auto& [body, params] : cases) {
        SCOPED_TRACE(body);
        EXPECT_EQ(decoded(body).messages.at(0).params, params);
    }
}

TEST(JSONRPCCodec, ReadsIds) {
    using Limits = std::numeric_limits<std::int64_t>;
    struct Case {
        std::string id;
        std::optional<JSONRPCID> expected;
    };
    const Case cases[] = {
        {R"("abc")", JSONRPCID::string("abc")},
        {R"("7")", JSONRPCID::string("7")},
        {"7", JSONRPCID::number(7)},
        {"-7", JSONRPCID::number(-7)},
        // Numbers as they were read: the client matches its answer by them.
        {"1.7", JSONRPCID::numberAsRead(1.7)},
        {"-1.7", JSONRPCID::numberAsRead(-1.7)},
        {"9223372036854775807", JSONRPCID::number(Limits::max())},
        {"18446744073709551615", JSONRPCID::numberAsRead(std::numeric_limits<std::uint64_t>::max())},
        {"1e19", JSONRPCID::numberAsRead(1e19, "1e19")},
        {"-9223372036854775808", JSONRPCID::number(Limits::min())},
        {"-1e300", JSONRPCID::numberAsRead(-1e300, "-1e300")},
        {"true", std::nullopt},
        {"false", std::nullopt},
        {"null", std::nullopt},
        {"{}", std::nullopt},
        {"[1]", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A value alone has no written form: only what it reads as is kept.
        const std::optional<JSONRPCID> value = JSONRPCCodec::bridgeValue(json::parse(c.id));
        EXPECT_EQ(value.has_value(), c.expected.has_value());
        if (value && c.expected) {
            EXPECT_EQ(value->toJson(), c.expected->toJson());
        }
        const std::string body = R"({"jsonrpc":"2.0","method":"a","id":)" + c.id + "}";
        EXPECT_EQ(JSONRPCCodec::readableID(body), c.expected);
        if (c.expected) {
            EXPECT_EQ(decoded(body).messages.at(0).id, c.expected);
            EXPECT_EQ(c.expected->written(), c.id);
        } else {
            EXPECT_THROW(decoded(body), JSONRPCFailure) << "an invalid id is no notification";
        }
    }
    EXPECT_EQ(decoded(R"({"jsonrpc":"2.0","method":"a"})").messages.at(0).id, std::nullopt);
}

// A number id is answered with the text its request wrote, which the reader's
// double would change: a client matches the answer by it.
TEST(JSONRPCCodec, AnswersNumberIdsAsTheyWereWritten) {
    const std::string ids[] = {
        "0",
        "-0",
        "7",
        "-7",
        "1.5",
        "1.50",
        "-0.0",
        "1e3",
        "1E3",
        "1e+3",
        "1.5E-7",
        "-1e300",
        "9007199254740993",  // the first integer a double misses
        "9223372036854775808",
        "18446744073709551616",  // just past each 64-bit range
        "123456789012345678901234567890",
        "-123456789012345678901234567890",
        "0.1000000000000000055511151231257827",
    };
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        const std::string single = R"({"jsonrpc":"2.0","id":)" + id + R"(,"method":"a"})";
        const std::string written = R"({"error":{"code":-32601,"message":"No"},"id":)" + id + R"(,"jsonrpc":"2.0"})";
        const auto reply = [](const std::optional<JSONRPCID>& read) {
            return JSONRPCCodec::serializeReply(JSONRPCCodec::errorResponse(read, -32601, "No"), read).toStdString();
        };
        EXPECT_EQ(reply(decoded(single).messages.at(0).id), written);
        EXPECT_EQ(reply(JSONRPCCodec::readableID(single)), written);
        // Not UTF-8 elsewhere in the line: still answered with the id as sent.
        EXPECT_EQ(reply(JSONRPCCodec::readableID("{\"jsonrpc\":\"2.0\",\"method\":\"\xff\",\"id\":" + id + "}")),
                  written);

        // In a batch, each member with its own; spacing, a byte-order mark,
        // an "id" deeper down and a member that is no message take nothing
        // from any.
        const std::string batch =
            "\xEF\xBB\xBF [ 1, {\"jsonrpc\":\"2.0\",\"params\":{\"id\":2},\"method\":\"a\",\"id\" :\n" + id +
            " } ,{\"id\":" + id + ",\"method\":\"a\"}, {\"jsonrpc\":\"2.0\",\"id\":\"" + id + "\",\"method\":\"b\"}]";
        const JSONRPCCodec::Decoded members = decoded(batch);
        ASSERT_EQ(members.messages.size(), 2u);
        EXPECT_EQ(members.messages[0].id->written(), id);
        EXPECT_EQ(members.messages[1].id->written(), '"' + id + '"');
        ASSERT_EQ(members.rejected.size(), 2u);
        EXPECT_EQ(members.rejected[0].id, std::nullopt);
        EXPECT_EQ(members.rejected[1].id->written(), id);
    }
    // The member the reader keeps: the last "id", however its name is written.
    for (const std::string body : {R"({"jsonrpc":"2.0","method":"a","id":1.0,"id":2.50})",
                                   R"({"jsonrpc":"2.0","method":"a","id":1.0,"\u0069d":2.50})",
                                   R"({"jsonrpc":"2.0","method":"a","id":"x","i\u0064":2.50,"idd":3})"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(decoded(body).messages.at(0).id->written(), "2.50");
        EXPECT_EQ(JSONRPCCodec::readableID(body)->written(), "2.50");
    }
}

// Moved out of the parsed body rather than copied: copying recurses as deep
// as the client nests.
TEST(JSONRPCCodec, DeeplyNestedParamsDecode) {
    const std::size_t depth = 200000;
    const std::string body =
        R"({"jsonrpc":"2.0","method":"a","params":{"deep":)" + std::string(depth, '[') + std::string(depth, ']') + "}}";
    EXPECT_TRUE(decoded(body).messages.at(0).params.at("deep").is_array());
}

TEST(JSONRPCCodec, WritesCompactlyWithSortedKeysAndBareSlashes) {
    struct Case {
        json value;
        std::string text;
    };
    const Case cases[] = {
        {JSONRPCCodec::errorResponse(std::nullopt, -32700, "Parse error"),
         R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})"},
        {JSONRPCCodec::errorResponse(JSONRPCID::number(7), -32601, "Method not found: a/b"),
         R"({"error":{"code":-32601,"message":"Method not found: a/b"},"id":7,"jsonrpc":"2.0"})"},
        {JSONRPCCodec::errorResponse(JSONRPCID::string("7"), 1, "“quoted” — \"escaped\"\n"),
         R"({"error":{"code":1,"message":"“quoted” — \"escaped\"\n"},"id":"7","jsonrpc":"2.0"})"},
        {json::array({json::object(), {{"z", 1}, {"a", {{"y", true}, {"b", nullptr}}}}}),
         R"([{},{"a":{"b":null,"y":true},"z":1}])"},
        {json{{"ratio", 0.5}, {"big", 9007199254740993}}, R"({"big":9007199254740993,"ratio":0.5})"},
        // Not UTF-8 (only code of ours could make such a string): written
        // with a replacement character rather than dropping the reply.
        {json{{"text", "a\xFF"}}, "{\"text\":\"a\xEF\xBF\xBD\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(serialized(c.value), c.text);
    }
}

// A lone UTF-16 surrogate written as an escape (what an emoji cut in half
// becomes) is read as U+FFFD wherever it stands, so that the request is
// answered with its own id; a pair stays one character, and an escaped
// backslash before "u" is no escape.
TEST(JSONRPCCodec, ReadsALoneSurrogateAsTheReplacementCharacter) {
    struct Case {
        std::string text;  // a JSON string, as written
        std::string read;  // its value, UTF-8
    };
    const Case cases[] = {
        {R"("call mum \ud800")", "call mum \xEF\xBF\xBD"},
        {R"("\udc00 first")", "\xEF\xBF\xBD first"},
        {R"("\uD800\u0041")",
         "\xEF\xBF\xBD"
         "A"},
        {R"("\udc00\ud800")", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {R"("\ud800\ud800\udc00")", "\xEF\xBF\xBD\xF0\x90\x80\x80"},
        {R"("\ud83d\ude00 a whole emoji")", "\xF0\x9F\x98\x80 a whole emoji"},
        {R"("\\ud800 is text")", "\\ud800 is text"},
        {R"("\\\ud800")", "\\\xEF\xBF\xBD"},
        {R"("\ud80")", ""},  // not an escape at all: no JSON
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string body = R"({"jsonrpc":"2.0","id":7,"method":"ping","params":{"text":)" + c.text + "}}";
        const json parsed = JSONRPCCodec::parse(QByteArrayView(body));
        if (c.read.empty()) {
            EXPECT_TRUE(parsed.is_discarded());
            continue;
        }
        ASSERT_TRUE(parsed.is_object());
        EXPECT_EQ(parsed["params"]["text"], c.read);
        const JSONRPCCodec::Decoded messages = decoded(body);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages.front().id, JSONRPCID::number(7));
    }
    EXPECT_EQ(JSONRPCCodec::parse(QByteArrayView(std::string(R"({"\ud800":1})")))["\xEF\xBF\xBD"], 1) << "in a key";
}
