#include "ReminderToolsFixture.h"

#include "mcp/JSONRPCCodec.h"
#include "platform/core/Text.h"
#include "support/TestFiles.h"

#include <gmock/gmock.h>

#include <set>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace tavlin::mcp;
using nlohmann::json;
using tavlin::platform::AuthorizationStatus;
using tavlin::platform::localizedStandardContains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

QByteArray golden(const char* name) {
    return readTestFile(QStringLiteral(TAVLIN_MCP_GOLDEN_DIR "/") + QString::fromLatin1(name));
}

std::vector<std::string> titlesOf(const json& result) {
    std::vector<std::string> titles;
    for (const json& reminder : result.at("structuredContent").at("reminders")) titles.push_back(reminder.at("title"));
    return titles;
}

class ReadingToolsTest : public ReminderToolsFixture {
protected:
    void SetUp() override {
        open({.lists = {list("work", "Work"), list("groceries", "Groceries"), list("archive", "Archive")},
              .reminders = {reminder("Overdue call", "work", at(2026, 3, 3, 9)),
                            reminder("Due today", "work", day(2026, 3, 4)),
                            reminder("Next week", "groceries", day(2026, 3, 9)), reminder("Café order", "groceries"),
                            reminder("Old notes", "archive")}});
    }
};

}  // namespace

TEST_F(ReminderToolsFixture, TheCatalogueMatchesItsGoldenTextsByteForByte) {
    open({});
    const json list = service->dispatch({.id = JSONRPCID::number(1), .method = "tools/list"}).result();
    EXPECT_EQ(JSONRPCCodec::serialize(list) + '\n', golden("tools-list.json"));
    EXPECT_EQ(ReminderTools::serverInstructions().toUtf8(), golden("instructions.txt"));

    const QString instructions = ReminderTools::serverInstructions();
    EXPECT_EQ(instructions.split(u'\n').size(), 33);
    EXPECT_TRUE(instructions.endsWith(u"simply done."_s));
    EXPECT_THAT(instructions.split(u'\n')[4].toStdString(), HasSubstr("At most 10 per call."));
    const QString description = QString::fromStdString(list.at("tools").at(4).at("description"));
    EXPECT_EQ(description.count(QChar(0x2014)), 2) << "em dashes";
    EXPECT_THAT(description.toStdString(), HasSubstr("up to 10;"));
    EXPECT_EQ(instructions.count(u"->"_s), 10) << "arrows are two plain characters";
}

TEST_F(ReminderToolsFixture, TheCatalogueListsEightToolsWithTheirSchemas) {
    open({});
    std::vector<std::string> names;
    for (const MCPTool& tool : tools->makeTools()) {
        names.push_back(tool.name.toStdString());
        EXPECT_EQ(tool.inputSchema.at("additionalProperties"), false) << names.back();
    }
    EXPECT_THAT(names, ElementsAre("list_reminders", "get_lists", "get_summary", "preview_quick_add", "create_reminder",
                                   "update_reminder", "complete_reminder", "delete_reminder"));
    const std::vector<MCPTool> made = tools->makeTools();
    for (int reading : {0, 1, 2}) EXPECT_FALSE(made[reading].inputSchema.contains("required"));
    EXPECT_EQ(made[1].inputSchema.at("properties"), json::object());
    std::vector<std::string> updateProperties;
    for (const auto& [name, schema] : made[5].inputSchema.at("properties").items()) updateProperties.push_back(name);
    EXPECT_THAT(updateProperties, ElementsAre("due", "id", "list", "notes", "priority", "text", "title"));
}

TEST_F(ReadingToolsTest, EveryToolAsksForAccessBeforeReadingItsArguments) {
    open({}, AuthorizationStatus::denied);
    for (const auto& [tool, arguments] :
         std::vector<std::pair<std::string, json>>{{"list_reminders", {{"scope", "Today"}}},
                                                   {"get_lists", {}},
                                                   {"get_summary", {}},
                                                   {"preview_quick_add", {}},
                                                   {"create_reminder", {{"text", 1}}},
                                                   {"update_reminder", {}},
                                                   {"complete_reminder", {}},
                                                   {"delete_reminder", {}}}) {
        SCOPED_TRACE(tool);
        const json result = call(tool, arguments);
        EXPECT_EQ(result.at("isError"), true);
        EXPECT_THAT(textOf(result), StartsWith("Tavlin doesn't have access to the reminders store."));
    }
}

TEST_F(ReadingToolsTest, ListsByScopeInToolOrder) {
    EXPECT_EQ(textOf(call("list_reminders")),
              "5 reminders (all):\n"
              "- Overdue call · overdue since 2026-03-03T09:00:00+01:00 · in Work [overdue-call]\n"
              "- Due today · due 2026-03-04 · in Work [due-today]\n"
              "- Next week · due 2026-03-09 · in Groceries [next-week]\n"
              "- Café order · in Groceries [café-order]\n"
              "- Old notes · in Archive [old-notes]");
    EXPECT_THAT(titlesOf(call("list_reminders", {{"scope", "due_now"}})), ElementsAre("Overdue call", "Due today"));
    EXPECT_EQ(textOf(call("list_reminders", {{"scope", "today"}})),
              "1 reminder (today):\n- Due today · due 2026-03-04 · in Work [due-today]");
    EXPECT_THAT(titlesOf(call("list_reminders", {{"scope", "no_due_date"}})), ElementsAre("Café order", "Old notes"));
}

TEST_F(ReadingToolsTest, RefusesAScopeItDoesNotKnow) {
    for (const char* scope : {"Today", " today", "later"}) {
        SCOPED_TRACE(scope);
        const json result = call("list_reminders", {{"scope", scope}});
        EXPECT_EQ(result.at("isError"), true);
        EXPECT_EQ(textOf(result),
                  "scope must be one of all, overdue, today, due_now, next_7_days, no_due_date, completed_today");
    }
}

TEST_F(ReadingToolsTest, SortsByDueDatePriorityCreationAndTitle) {
    const auto made = [](const char* title, int priority, double created) {
        Reminder r = reminder(title, "work", at(2026, 3, 5, 9));
        r.priority = priority;
        r.creationDate = Date::fromSecondsSince1970(created);
        return r;
    };
    open({.lists = {list("work", "Work")},
          .reminders = {made("Task 10", 0, 1), made("Task 2", 0, 1), made("No priority", 0, 0), made("Low", 9, 5),
                        made("Medium", 5, 5), made("High", 1, 5), made("Second", 3, 3), made("First", 3, 2),
                        reminder("Undated", "work"), reminder("Earlier", "work", at(2026, 3, 5, 8))}});
    EXPECT_THAT(titlesOf(call("list_reminders")), ElementsAre("Earlier", "High", "First", "Second", "Medium", "Low",
                                                              "No priority", "Task 2", "Task 10", "Undated"));
}

// Only the first `limit` are put in order; they must be those of the whole
// order, ties kept in the store's order however the others fall.
TEST_F(ReadingToolsTest, ALimitShowsTheFirstOfTheWholeOrder) {
    std::vector<Reminder> many;
    for (int i = 0; i < 60; ++i) {
        const int hour = 9 + i % 3;
        Reminder r = reminder(i % 4 == 0 ? "Same" : "Task", "work",
                              i % 5 == 0 ? std::nullopt : std::optional(at(2026, 3, 3 + i % 4, hour)));
        r.identifier = u"r%1"_s.arg(i);
        r.priority = (i * 7) % 3 == 0 ? 0 : 5;
        if (i % 2 == 0) r.creationDate = Date::fromSecondsSince1970(i % 6);
        many.push_back(r);
    }
    std::reverse(many.begin() + 20, many.end());
    open({.lists = {list("work", "Work")}, .reminders = many});
    const auto idsOf = [](const json& result) {
        std::vector<std::string> ids;
        for (const json& r : result.at("structuredContent").at("reminders")) ids.push_back(r.at("id"));
        return ids;
    };
    for (const char* scope : {"all", "overdue", "today", "next_7_days", "no_due_date"}) {
        const json whole = call("list_reminders", {{"scope", scope}, {"limit", 200}});
        const std::vector<std::string> order = idsOf(whole);
        // Equal under every rule, they keep the store's order.
        const auto placeOf = [&](const std::string& id) {
            const auto& all = store->reminders();
            const auto found = std::find_if(
                all.begin(), all.end(), [&](const Reminder& r) { return r.identifier == QString::fromStdString(id); });
            return std::pair(*found, found - all.begin());
        };
        for (std::size_t i = 1; i < order.size(); ++i) {
            const auto [a, aAt] = placeOf(order[i - 1]);
            const auto [b, bAt] = placeOf(order[i]);
            if (a.dueDateComponents == b.dueDateComponents && a.priority == b.priority &&
                a.creationDate == b.creationDate && a.title == b.title) {
                EXPECT_LT(aAt, bAt) << scope << ": " << order[i - 1] << " before " << order[i];
            }
        }
        for (const std::size_t limit : {1u, 2u, 7u, 13u, 30u}) {
            SCOPED_TRACE(std::string(scope) + " " + std::to_string(limit));
            const json first = call("list_reminders", {{"scope", scope}, {"limit", limit}});
            const std::size_t shown = std::min(limit, order.size());
            EXPECT_EQ(idsOf(first), std::vector<std::string>(order.begin(), order.begin() + long(shown)));
            EXPECT_EQ(first.at("structuredContent").at("total"), order.size());
        }
    }
}

// A limit outside its bounds, or not whole, is named back rather than
// changed without a word; an argument the tool does not have, the same.
TEST_F(ReadingToolsTest, RefusesALimitItWouldHaveToChange) {
    const std::pair<json, std::size_t> cases[] = {{1, 1u}, {2.0, 2u}, {200, 5u}};
    for (const auto& [limit, count] : cases) {
        SCOPED_TRACE(limit.dump());
        const json result = call("list_reminders", {{"limit", limit}});
        EXPECT_EQ(result.at("structuredContent").at("count"), count);
        EXPECT_EQ(result.at("structuredContent").at("total"), 5);
    }
    for (const json& limit : {json(0), json(-3), json(2.5), json(201), json(500), json(1e300)}) {
        SCOPED_TRACE(limit.dump());
        const json result = call("list_reminders", {{"limit", limit}});
        EXPECT_EQ(result.at("isError"), true);
        EXPECT_EQ(textOf(result), "limit must be a whole number from 1 to 200, not " + limit.dump() + ".");
    }
    const json unknown = call("list_reminders", {{"lists", "Work"}});
    EXPECT_EQ(unknown.at("isError"), true);
    EXPECT_THAT(textOf(unknown), StartsWith("Unknown argument “lists”: list_reminders takes "));
    EXPECT_THAT(textOf(call("list_reminders", {{"limit", 2}})),
                StartsWith("5 reminders (all), showing the first 2:\n"));
    EXPECT_EQ(textOf(call("list_reminders", {{"limit", "2"}})), "limit must be a number");
}

// The search keeps its texts folded from one call to the next; what it finds
// must be what the containment of the platform finds in the texts as they
// are now, after a change of the store too.
TEST_F(ReminderToolsFixture, ASearchFindsWhatTheStandardContainmentFinds) {
    const std::vector<std::pair<QString, QString>> texts = {
        {u"Café order"_s, {}},
        {u"CAFE ORDER"_s, u"Notes on the café"_s},
        {u"Cafe\u0301 with a combining accent"_s, {}},
        {u"Straße fegen"_s, u"STRASSE"_s},
        {u"İstanbul trip"_s, u"ıstanbul"_s},
        {u"Ελληνικά μαθήματα"_s, u"ΆΣΚΗΣΗ"_s},
        {u"Plain ascii"_s, u"line one\r\nline two"_s},
        {u"Résumé review"_s, u"naïve façade"_s},
        {u"Emoji 🎉 party"_s, {}},
        {u"Ångström unit"_s, {}},
    };
    std::vector<Reminder> reminders;
    for (std::size_t i = 0; i < texts.size(); ++i)
        reminders.push_back({.identifier = u"r%1"_s.arg(i),
                             .title = texts[i].first,
                             .notes = texts[i].second,
                             .listIdentifier = u"work"_s});
    open({.lists = {list("work", "Work")}, .reminders = reminders});
    const char* const searches[] = {"cafe", "CAFÉ",        "café",  "e\u0301", "strasse",  "straße",
                                    "ß",    "istanbul",    "İ",     "ı",       "ελληνικα", "ασκηση",
                                    "ΆΣΚ",  "one\r\nline", "ascii", "resume",  "NAIVE",    "facade",
                                    "🎉",    "angstrom",    "unit",  "e",       "x",        "Ö"};
    const auto expectedFor = [&](const QString& search, const std::vector<Reminder>& held) {
        std::set<std::string> ids;
        for (const Reminder& r : held)
            if (localizedStandardContains(r.title, search) || localizedStandardContains(r.notes, search))
                ids.insert(r.identifier.toStdString());
        return ids;
    };
    const auto foundFor = [&](const char* search) {
        std::set<std::string> ids;
        const json result = call("list_reminders", {{"search", search}, {"limit", 200}});
        for (const json& reminder : result.at("structuredContent").at("reminders")) ids.insert(reminder.at("id"));
        return ids;
    };
    for (int round = 0; round < 2; ++round) {
        for (const char* search : searches) {
            SCOPED_TRACE(std::to_string(round) + " " + search);
            EXPECT_EQ(foundFor(search), expectedFor(QString::fromUtf8(search), reminders));
        }
        // Each title and note changed by another program: nothing folded
        // before may answer for the new texts.
        for (Reminder& r : reminders) std::swap(r.title, r.notes);
        backend.changeByAnotherProcess([&](auto& held) { held.reminders = reminders; });
        advance(6s);
    }
}

TEST_F(ReadingToolsTest, FiltersByListAndText) {
    EXPECT_THAT(titlesOf(call("list_reminders", {{"list", " GROCERIES!"}})), ElementsAre("Next week", "Café order"));
    EXPECT_THAT(titlesOf(call("list_reminders", {{"search", "cafe"}})), ElementsAre("Café order"));
    EXPECT_EQ(titlesOf(call("list_reminders", {{"search", "  "}})).size(), 5u);
    settings.setIncludedListIDs({u"work"_s});
    EXPECT_EQ(textOf(call("list_reminders", {{"list", "Archive"}})), "0 reminders (all).");
    EXPECT_EQ(textOf(call("list_reminders", {{"list", "Home"}})),
              R"(No list called "Home". The lists are: "Work", "Groceries", "Archive".)");
}

TEST_F(ReadingToolsTest, AListNameOfOnlySymbolsNamesNoList) {
    open({.lists = {list("work", "Work"), list("cart", "🛒")}, .reminders = {reminder("Milk", "cart")}});
    for (const char* name : {"", "!!", "🛒"}) {
        SCOPED_TRACE(name);
        EXPECT_THAT(textOf(call("list_reminders", {{"list", name}})), StartsWith("No list called"));
        EXPECT_THAT(textOf(call("create_reminder", {{"text", "x"}, {"list", name}})), StartsWith("No list called"));
    }
}

TEST_F(ReadingToolsTest, FindsListsByTheirFoldedNames) {
    open({.lists = {list("todo", "To do"), list("home1", "Home"), list("home2", "home"), list("stuff", "Work stuff")}});
    const std::pair<const char*, const char*> found[] = {
        {"to do", "todo"}, {"TODO", "todo"}, {"home", "home1"}, {" workstuff ", "stuff"}};
    for (const auto& [name, identifier] : found)
        EXPECT_EQ(tools->list(QString::fromUtf8(name)).identifier, QString::fromUtf8(identifier));
    EXPECT_THROW(tools->list(u"to_do"_s), MCPToolError);
    EXPECT_THROW(tools->list(u"To-Do"_s), MCPToolError);
}

TEST_F(ReadingToolsTest, ReadsTheExplicitFields) {
    const ReminderTools::Overrides overrides =
        tools->parseOverrides({{"title", "  Buy milk "}, {"due", "none"}, {"list", "groceries"}, {"priority", "HIGH"}});
    EXPECT_EQ(overrides.title, u"Buy milk"_s);
    EXPECT_EQ(overrides.due, DueInput::Outcome(DueInput::Clear{}));
    EXPECT_EQ(overrides.listName, u"Groceries"_s);
    EXPECT_EQ(overrides.priority, tavlin::platform::Priority::high);
    const std::pair<json, const char*> refused[] = {
        {{{"title", "   "}, {"due", "tomorrow"}}, "title can't be empty"},
        {{{"due", "tomorrow"}},
         "due must be ISO 8601 — \"2026-09-19\" or \"2026-09-19T17:00\" — or \"none\" to clear it. Put natural-language "
         "dates in the text instead."},
        {{{"due", 20260919}}, "due must be a string"},
        {{{"priority", "urgent"}}, "priority must be none, low, medium or high"},
    };
    for (const auto& [arguments, message] : refused) {
        SCOPED_TRACE(arguments.dump());
        try {
            tools->parseOverrides(arguments);
            ADD_FAILURE() << "accepted";
        } catch (const MCPToolError& error) {
            EXPECT_EQ(error.message().toStdString(), message);
        }
    }
}

TEST_F(ReadingToolsTest, RefreshesDataOlderThanFiveSeconds) {
    // A change the store has not been told of yet.
    QObject::disconnect(&backend, &tavlin::platform::EventStore::changed, nullptr, nullptr);
    backend.changeByAnotherProcess([](auto& contents) { contents.reminders.push_back(reminder("Fresh", "work")); });
    clock.advance(5s);
    EXPECT_EQ(call("get_lists").at("structuredContent").at("lists").at(0).at("openCount"), 2);
    clock.advance(1s);
    EXPECT_EQ(call("get_lists").at("structuredContent").at("lists").at(0).at("openCount"), 3);
}

TEST_F(ReadingToolsTest, DescribesTheLists) {
    settings.setIncludedListIDs({u"work"_s, u"groceries"_s});
    settings.setQuickAddListID(u"groceries"_s);
    const json result = call("get_lists");
    EXPECT_EQ(textOf(result), "- Work (2 open)\n- Groceries (2 open, default)\n- Archive (1 open, hidden in Tavlin)");
    EXPECT_EQ(result.at("structuredContent").at("lists").at(1), (json{{"id", "groceries"},
                                                                      {"name", "Groceries"},
                                                                      {"account", "local"},
                                                                      {"isDefault", true},
                                                                      {"isShownInTavlin", true},
                                                                      {"openCount", 2}}));
    open({});
    EXPECT_EQ(textOf(call("get_lists")), "No lists.");
}

TEST_F(ReadingToolsTest, SummarizesTheDay) {
    settings.setPrimaryScope(tavlin::store::CountScope::dueNow);
    settings.setSecondaryScope(tavlin::store::CountScope::next7Days);
    const json result = call("get_summary");
    EXPECT_EQ(textOf(result),
              "5 open, 1 overdue, 1 due today, 2 due by today, 2 due in the next 7 days, 2 undated, "
              "0 done today.");
    const json& structured = result.at("structuredContent");
    EXPECT_EQ(structured.at("counts"), (json{{"all", 5},
                                             {"overdue", 1},
                                             {"today", 1},
                                             {"due_now", 2},
                                             {"next_7_days", 2},
                                             {"no_due_date", 2},
                                             {"completed_today", 0}}));
    EXPECT_EQ(structured.at("menuBar"), (json{"dueNow", "next7Days"}));
    EXPECT_EQ(structured.at("now"), "2026-03-04T10:00:00+01:00");
    EXPECT_EQ(structured.at("timeZone"), "Europe/Amsterdam");
    EXPECT_EQ(structured.at("onDeviceModelAvailable"), false);
    settings.setPrimaryScope(tavlin::store::CountScope::overdue);
    settings.setSecondaryScope(tavlin::store::CountScope::none);
    EXPECT_EQ(call("get_summary").at("structuredContent").at("menuBar"), (json{"overdue"}));
}
