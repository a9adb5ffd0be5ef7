// The panel's field: which reading of the line counts, the "#list" names
// offered and picked, the field's keys, the place requests, and Return.

#include "panel/ListCompletion.h"
#include "panel/LiveReading.h"
#include "panel/TypedLine.h"
#include "parsing/SmartParsedReminder.h"
#include "platform/core/Clock.h"

#include "FakeCommitStore.h"
#include "PanelModelFixture.h"
#include "support/ScriptedLanguageModel.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

using namespace Qt::StringLiterals;
using namespace tavlin::panel;
using tavlin::parsing::ParsedQuickAdd;
using tavlin::parsing::RecurrenceFrequency;

namespace {

class TypedLineTest : public PanelModelFixture {
protected:
    void SetUp() override {
        storeWith({}, {list("L1", "Groceries"), list("L2", "Work")});
        commits = fake;
    }

    // A model with the line typed, its opening's refocus done.
    PanelModel& typed(const QString& line) {
        PanelModel& panel = makeModel();
        QCoreApplication::processEvents();
        panel.typedLine().setQuery(line);
        return panel;
    }

    std::shared_ptr<FakeCommitStore> fake = std::make_shared<FakeCommitStore>();
};

const ParsedQuickAdd modelReading{.title = u"water plants"_s, .recurrenceFrequency = RecurrenceFrequency::weekly};

}  // namespace

TEST_F(TypedLineTest, TheModelsReadingCountsOnlyForItsExactTextAndIsNeverCorrected) {
    const DateComponents today{.year = 2026, .month = 3, .day = 4};
    const ParsedQuickAdd bareCadence{.title = u"water plants"_s,
                                     .dueDateComponents = today,
                                     .recurrenceFrequency = RecurrenceFrequency::weekly,
                                     .dueDateIsBareCadenceDefault = true};
    struct Case {
        const char* name;
        QString query;
        std::optional<ParsedQuickAdd> smartParsed;
        QString smartParsedQuery;
        ParsedQuickAdd effective;
    };
    const Case cases[] = {
        {"the model's, as it read it", u"  water plants every week \n"_s, modelReading, u"water plants every week"_s,
         modelReading},
        {"another text: the rules', due today", u"water plants every week"_s, modelReading, u"water plants every wee"_s,
         bareCadence},
        {"markers only: the line is the title", u"every week"_s, std::nullopt, u""_s, {.title = u"every week"_s}},
        {"blanks", u"   "_s, std::nullopt, u""_s, {}},
    };
    for (const Case& c : cases) {
        PanelModel& panel = typed(c.query);
        panel.typedLine().setSmartParsed(c.smartParsed);
        panel.typedLine().setSmartParsedQuery(c.smartParsedQuery);
        EXPECT_EQ(panel.typedLine().effectiveParsed(), c.effective) << c.name;
    }

    // Per task: the model's reading where it gave one, else the rules'.
    PanelModel& panel = typed(u"milk\nwater plants every week\neggs tomorrow"_s);
    panel.typedLine().setSmartPartResults(
        {{u"water plants every week"_s, modelReading}, {u"eggs tomorrow"_s, std::nullopt}});
    const std::vector<ParsedQuickAdd> parts = panel.typedLine().parsedParts();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], ParsedQuickAdd{.title = u"milk"_s});
    EXPECT_EQ(parts[1], modelReading);
    EXPECT_EQ(parts[2].title, u"eggs"_s);
    EXPECT_EQ(parts[2].dueDateComponents, (DateComponents{.year = 2026, .month = 3, .day = 5}));
}

TEST_F(TypedLineTest, ListNamesAreOfferedForTheTrailingTagAndPickedAsTheirKey) {
    struct Case {
        const char* name;
        QString query;
        std::function<void(PanelModel&)> state;
        QStringList offered;
    };
    const auto none = [](PanelModel&) {};
    const Case cases[] = {
        {"a partial tag", u"eggs #gro"_s, none, {u"Groceries"_s}},
        {"a bare #", u"eggs #"_s, none, {u"Groceries"_s, u"Work"_s}},
        {"no tag", u"eggs"_s, none, {}},
        {"a tag ended", u"eggs #gro "_s, none, {}},
        {"inside a word", u"mail#gro"_s, none, {}},
        {"an edit open", u"eggs #gro"_s, [](PanelModel& p) { p.inlineEdit().setEditingID(u"R1"_s); }, {}},
        {"dismissed for this line",
         u"eggs #gro"_s,
         [](PanelModel& p) { p.typedLine().setListPickerDismissedQuery(u"eggs #gro"_s); },
         {}},
        {"dismissed for another",
         u"eggs #gro"_s,
         [](PanelModel& p) { p.typedLine().setListPickerDismissedQuery(u"eggs #gr"_s); },
         {u"Groceries"_s}},
    };
    for (const Case& c : cases) {
        PanelModel& panel = typed(c.query);
        c.state(panel);
        EXPECT_EQ(panel.fieldActions().refreshListSuggestions(), c.offered) << c.name;
    }
    PanelModel& capture = makeModel({.captureText = u"eggs"_s});
    capture.typedLine().setQuery(u"eggs #gro"_s);
    EXPECT_TRUE(capture.fieldActions().refreshListSuggestions().isEmpty()) << "a capture showing";

    PanelModel& panel = typed(u"eggs #gro"_s);
    panel.setFocus(std::nullopt);
    panel.fieldActions().applyListSuggestion(u"Groceries"_s);
    EXPECT_EQ(panel.typedLine().query(), u"eggs #groceries "_s);
    EXPECT_EQ(panel.focus(), FocusTarget::field);
    const QStringList lists{u"Groceries"_s, u"Work"_s};
    EXPECT_EQ(ListCompletion::completed(u"see #ar"_s, u"Ärzte & Termine_2"_s, lists), u"see #arztetermine_2 "_s);
    EXPECT_EQ(ListCompletion::completed(u"see"_s, u"Work"_s, lists), std::nullopt);
    // The list picked takes the place of the one the line named; a tag that
    // names no list is title.
    EXPECT_EQ(ListCompletion::completed(u"#groceries see #x  #wo"_s, u"Work"_s, lists), u"see #x #work "_s);

    // The edit's own: only once its line is changed, and until dismissed.
    panel.inlineEdit().setEditingID(u"R1"_s);
    panel.inlineEdit().setEditingOriginalText(u"call Ann #work"_s);
    panel.inlineEdit().setEditingText(u"call Ann #work"_s);
    EXPECT_TRUE(panel.inlineEdit().editListSuggestions().isEmpty());
    panel.inlineEdit().setEditingText(u"call Ann #"_s);
    EXPECT_EQ(panel.inlineEdit().editListSuggestions(), (QStringList{u"Groceries"_s, u"Work"_s}));
    panel.inlineEdit().setEditListPickerDismissedText(u"call Ann #"_s);
    EXPECT_TRUE(panel.inlineEdit().editListSuggestions().isEmpty());

    // Picked after the reminder's own tag, the name replaces it.
    panel.inlineEdit().setEditingText(u"call Ann #work #gro"_s);
    panel.inlineEdit().pickEditListSuggestion();
    EXPECT_EQ(panel.inlineEdit().editingText(), u"call Ann #groceries "_s);
}

TEST_F(TypedLineTest, TheFieldsKeysMoveThroughTheNamesOrIntoTheList) {
    PanelModel& panel = typed(u"eggs #"_s);
    panel.fieldActions().handleFieldArrowDown();
    panel.fieldActions().handleFieldArrowDown();
    EXPECT_EQ(panel.typedLine().listSuggestionIndex(), 1) << "the last name stays";
    EXPECT_TRUE(panel.fieldActions().handleFieldArrowUp());
    EXPECT_TRUE(panel.fieldActions().handleFieldArrowUp());
    EXPECT_EQ(panel.typedLine().listSuggestionIndex(), 0) << "the first name stays, and the key is used";
    panel.typedLine().setListSuggestionIndex(1);
    panel.fieldActions().handleFieldSubmit();
    EXPECT_EQ(panel.typedLine().query(), u"eggs #work "_s) << "Return takes the highlighted name";

    // A highlight left over from a longer list: Return does nothing at all.
    panel.typedLine().setQuery(u"eggs #gro"_s);
    panel.typedLine().setListSuggestionIndex(1);
    panel.fieldActions().handleFieldSubmit();
    EXPECT_EQ(panel.typedLine().query(), u"eggs #gro"_s);
    EXPECT_TRUE(fake->calls.isEmpty());

    // Tab takes a name too, and without names is the field's.
    panel.typedLine().setListSuggestionIndex(0);
    EXPECT_TRUE(ListCompletion::acceptIfAny([&] { return panel.fieldActions().refreshListSuggestions(); },
                                            [&] { panel.fieldActions().pickListSuggestion(); }));
    EXPECT_EQ(panel.typedLine().query(), u"eggs #groceries "_s);
    EXPECT_FALSE(ListCompletion::acceptIfAny([&] { return panel.fieldActions().refreshListSuggestions(); },
                                             [&] { panel.fieldActions().pickListSuggestion(); }));

    // Without names: up is the field's; down goes into a list with rows.
    EXPECT_FALSE(panel.fieldActions().handleFieldArrowUp());
    panel.typedLine().setQuery(QString());
    panel.fieldActions().handleFieldArrowDown();
    EXPECT_EQ(panel.focus(), FocusTarget::field) << "no rows: nothing";
    EXPECT_EQ(panel.rowSelection().selectedIndex(), std::nullopt);
    panel.typedLine().setQuery(u"eggs"_s);  // the create row
    panel.fieldActions().handleFieldArrowDown();
    EXPECT_EQ(panel.rowSelection().selectedIndex(), 0);
    EXPECT_EQ(panel.rowSelection().selectedIndexes(), std::set<int>{0});
    EXPECT_EQ(panel.rowSelection().selectionAnchor(), 0);
    EXPECT_EQ(panel.focus(), FocusTarget::list);
}

// Return on a line that ends in a list word takes the offered name only
// where that changes the line: a line that names its list in full is added
// by one Return, so that a fast typist's next line starts afresh.
TEST_F(TypedLineTest, ReturnTakesTheOfferedListOnlyWhereItChangesTheLine) {
    storeWith({}, {list("L1", "Groceries"), list("L2", "Workshop"), list("L3", "Work")});
    struct Case {
        const char* name;
        QString line;
        int highlight;
        QString lineAfter;                   // empty: the line was added
        std::optional<QString> addedToList;  // the reading's list, when added
    };
    const Case cases[] = {
        {"the word names the list in full", u"buy milk tomorrow 9am #groceries"_s, 0, {}, u"Groceries"_s},
        {"in other letters' case", u"buy milk #GroceRies"_s, 0, {}, u"Groceries"_s},
        {"named in full among several offers", u"fix the lamp #work"_s, 0, {}, u"Work"_s},
        {"a partial word, one offer: taken and added", u"eggs #groc"_s, 0, {}, u"Groceries"_s},
        {"a partial word, several offers", u"fix #wor"_s, 0, u"fix #workshop "_s, std::nullopt},
        {"another offer highlighted", u"fix the lamp #work"_s, 1, u"fix the lamp #workshop "_s, std::nullopt},
        {"a word that names no list", u"eggs #gr0"_s, 0, {}, std::nullopt},
        {"the list in the middle", u"#groceries buy milk"_s, 0, {}, u"Groceries"_s},
    };
    for (const Case& c : cases) {
        fake->added.clear();
        PanelModel& panel = typed(c.line);
        panel.typedLine().setListSuggestionIndex(c.highlight);
        panel.fieldActions().handleFieldSubmit();
        if (c.lineAfter.isEmpty()) {
            EXPECT_EQ(panel.typedLine().query(), u""_s) << c.name;
            ASSERT_EQ(fake->added.size(), 1u) << c.name;
            EXPECT_EQ(fake->added[0].listName, c.addedToList) << c.name;
        } else {
            EXPECT_EQ(panel.typedLine().query(), c.lineAfter) << c.name;
            EXPECT_TRUE(fake->added.empty()) << c.name;
        }
    }

    // Typed on at once, the next line is a reminder of its own.
    fake->added.clear();
    PanelModel& panel = typed(u"buy milk #groceries"_s);
    panel.fieldActions().handleFieldSubmit();
    panel.typedLine().setQuery(u"call mom friday 18:00"_s);
    panel.fieldActions().handleFieldSubmit();
    ASSERT_EQ(fake->added.size(), 2u);
    EXPECT_EQ(fake->added[0].title, u"buy milk"_s);
    EXPECT_EQ(fake->added[1].title, u"call mom"_s);
    EXPECT_EQ(fake->added[1].listName, std::nullopt);

    // A row's edit keeps to the same rule.
    panel.inlineEdit().open(u"R1"_s, u"call Ann"_s, std::nullopt);
    panel.inlineEdit().setEditingText(u"call Ann #WORK"_s);
    EXPECT_EQ(ListCompletion::returnTakes(panel.inlineEdit().editingText(), panel.inlineEdit().editListSuggestions(),
                                          panel.inlineEdit().editListSuggestionIndex()),
              ListCompletion::ReturnTakes::line);
    panel.inlineEdit().setEditingText(u"call Ann #wor"_s);
    EXPECT_EQ(ListCompletion::returnTakes(panel.inlineEdit().editingText(), panel.inlineEdit().editListSuggestions(),
                                          panel.inlineEdit().editListSuggestionIndex()),
              ListCompletion::ReturnTakes::offer);
}

TEST_F(TypedLineTest, ReturnCreatesOnlyWhatMatchesNothingAndCtrlReturnAlways) {
    commits.reset();
    storeWith({reminder("milk")}, {list("L1", "Groceries")});
    PanelModel& panel = typed(u"milk"_s);
    EXPECT_FALSE(panel.list().showsCreateRow());
    panel.fieldActions().handleFieldSubmit();
    EXPECT_EQ(panel.typedLine().query(), u"milk"_s);
    EXPECT_TRUE(panel.commandReturn(Qt::ControlModifier));
    clock.runDueActions();
    EXPECT_EQ(panel.typedLine().query(), u""_s);
    ASSERT_EQ(store->reminders().size(), 2u);
    EXPECT_EQ(store->reminders().back().title, u"milk"_s);

    panel.typedLine().setQuery(u"bread"_s);
    EXPECT_TRUE(panel.list().showsCreateRow());
    panel.fieldActions().handleFieldSubmit();
    clock.runDueActions();
    EXPECT_EQ(store->reminders().back().title, u"bread"_s);
}

namespace {

// Keys as a fast typist or a typing tool sends them, one after the other:
// "\n" is Return in the field.
void typeInOneGo(PanelModel& panel, const QString& keys) {
    for (const QChar key : keys) {
        if (key == u'\n') panel.fieldActions().handleFieldSubmit();
        else panel.typedLine().typed(panel.typedLine().query() + key);
    }
}

QStringList addedLines(const FakeCommitStore& store) {
    QStringList lines;
    for (const ParsedQuickAdd& added : store.added)
        lines << added.title + (added.listName ? u" in "_s + *added.listName : QString());
    return lines;
}

}  // namespace

// Whatever the field shows when Return comes (a line matching reminders, a
// list name to pick, one to take, a highlight left over, nothing to add),
// the line break typed is kept: the next line never joins the last.
TEST_F(TypedLineTest, ALineTypedOnAfterAnyReturnIsALineOfItsOwn) {
    storeWith({reminder("Buy milk"), reminder("Task 2")},
              {list("L1", "Groceries"), list("L2", "Work"), list("L3", "Workshop")});
    struct Case {
        const char* name;
        QString keys;
        QStringList added;
        QString left;  // in the field afterwards
        QStringList said;
    };
    const Case cases[] = {
        {"nothing matches", u"call the plumber\nfeed the cat\n"_s, {u"call the plumber"_s, u"feed the cat"_s}, {}, {}},
        {"a word of a reminder's title",
         u"task\nfeed the cat\n"_s,
         {u"task"_s, u"feed the cat"_s},
         {},
         {u"1 reminder matches task. Not added: Ctrl+Return adds it."_s}},
        {"a reminder's title in other letters",
         u"buy milk\ncall the plumber friday\n"_s,
         {u"buy milk"_s, u"call the plumber"_s},
         {},
         {u"1 reminder matches buy milk. Not added: Ctrl+Return adds it."_s}},
        {"matched, and nothing typed on",
         u"task\n"_s,
         {},
         u"task"_s,
         {u"1 reminder matches task. Not added: Ctrl+Return adds it."_s}},
        {"matched, Return again",
         u"task\n\n"_s,
         {},
         u"task"_s,
         {u"1 reminder matches task. Not added: Ctrl+Return adds it."_s,
          u"1 reminder matches task. Not added: Ctrl+Return adds it."_s}},
        {"matched, blanks typed on",
         u"task\n  \n"_s,
         {},
         u"task  "_s,
         {u"1 reminder matches task. Not added: Ctrl+Return adds it."_s,
          u"1 reminder matches task. Not added: Ctrl+Return adds it."_s}},
        {"the one list offered", u"stamps #groc\nnext thing\n"_s, {u"stamps in Groceries"_s, u"next thing"_s}, {}, {}},
        {"a list picked among several",
         u"fix #wor\nbuy glue\n"_s,
         {u"fix in Work"_s, u"buy glue"_s},
         {},
         {u"Not added yet: fix. Return adds it."_s}},
        {"a list named first, then the title", u"#gro\nbuy stamps\n"_s, {u"buy stamps in Groceries"_s}, {}, {}},
        {"matched, with its list",
         u"buy #groceries\neggs\n"_s,
         {u"buy in Groceries"_s, u"eggs"_s},
         {},
         {u"1 reminder matches buy. Not added: Ctrl+Return adds it."_s}},
    };
    for (const Case& c : cases) {
        fake->added.clear();
        PanelModel& panel = typed(QString());
        QStringList said;
        QObject::connect(&panel, &PanelModel::announced, [&](const QString& text) { said << text; });
        typeInOneGo(panel, c.keys);
        EXPECT_EQ(addedLines(*fake), c.added) << c.name;
        EXPECT_EQ(panel.typedLine().query(), c.left) << c.name;
        EXPECT_EQ(said.filter(u"Added"_s).size(), said.size() - c.said.size()) << c.name;
        for (const QString& text : c.said) EXPECT_TRUE(said.contains(text)) << c.name << ": " << text.toStdString();
    }

    // A caret moved back into the line means typing into it.
    fake->added.clear();
    PanelModel& panel = typed(QString());
    typeInOneGo(panel, u"task\n"_s);
    panel.typedLine().reopenLine();
    typeInOneGo(panel, u"s\n"_s);
    EXPECT_EQ(addedLines(*fake), QStringList{u"tasks"_s});
    // Typed on from the list goes on the same way.
    panel.typedLine().setQuery(u"task"_s);
    panel.fieldActions().handleFieldSubmit();
    panel.fieldActions().appendToQuery(u"x"_s);
    EXPECT_EQ(panel.typedLine().query(), u"task; x"_s);
    // Lines the field holds cut at line breaks get one more of those.
    EXPECT_EQ(joinedLines(u"- a\n- b"_s, u"c"_s), u"- a\n- b\nc"_s);
    EXPECT_EQ(joinedLines(u" "_s, u"c "_s), u"c"_s);
}

// Lines typed on while the store refuses come back each on its own line,
// in the order typed, whenever the refusals come.
TEST_F(TypedLineTest, RefusedLinesComeBackEachOnItsOwnLine) {
    struct Case {
        const char* name;
        bool held;      // the refusals come after all is typed
        QString keys;   // typed before the refusals come back, when held
        QString after;  // typed afterwards
        QString left;
    };
    const Case cases[] = {
        {"refused at once", false, u"alpha one\nbeta two\n"_s, {}, u"alpha one; beta two"_s},
        {"refused at once, typed on", false, u"alpha one\nbeta two\ngam"_s, u"ma"_s, u"alpha one; beta two; gamma"_s},
        {"refused later", true, u"alpha one\nbeta two\n"_s, {}, u"alpha one; beta two"_s},
        {"refused later, mid-line", true, u"alpha one\nbeta two\ngam"_s, u"ma"_s, u"alpha one; beta two; gamma"_s},
    };
    for (const Case& c : cases) {
        fake = std::make_shared<FakeCommitStore>();
        commits = fake;
        fake->failingAdds = {1, 2, 3, 4, 5, 6};
        fake->holdAdds = c.held;
        PanelModel& panel = typed(QString());
        typeInOneGo(panel, c.keys);
        fake->release();
        typeInOneGo(panel, c.after);
        EXPECT_EQ(panel.typedLine().query(), c.left) << c.name;
    }
}

// Each line the store refuses is said by its own title, whether it came
// back alone or with the lines typed after it, for one, two and three lines
// and refusals that come at once or after all is typed: a count ("2
// reminders") would not tell which lines came back.
TEST_F(TypedLineTest, EachRefusedLineIsSaidByItsTitle) {
    const QStringList titles{u"alpha one"_s, u"beta two"_s, u"gamma three"_s};
    for (qsizetype count = 1; count <= titles.size(); ++count) {
        for (const bool held : {false, true}) {
            const QStringList typed = titles.first(count);
            const std::string name = std::to_string(count) + (held ? " lines, refused later" : " lines, at once");
            fake = std::make_shared<FakeCommitStore>();
            commits = fake;
            fake->failingAdds = {1, 2, 3, 4, 5, 6};
            fake->holdAdds = held;
            PanelModel& panel = this->typed(QString());
            QStringList said;
            QObject::connect(&panel, &PanelModel::announced, [&](const QString& text) { said << text; });
            typeInOneGo(panel, typed.join(u'\n') + u'\n');
            fake->release();
            EXPECT_EQ(panel.typedLine().query(), typed.join(u"; "_s)) << name;
            const QStringList refusals = said.filter(u"Couldn’t add "_s);
            EXPECT_FALSE(refusals.isEmpty()) << name;
            for (const QString& refusal : refusals)
                EXPECT_FALSE(refusal.contains(u"reminders"_s)) << name << ": " << refusal.toStdString();
            for (const QString& title : typed)
                EXPECT_TRUE(refusals.join(u' ').contains(title))
                    << name << ": " << title.toStdString() << " unsaid in " << refusals.join(u" | "_s).toStdString();
        }
    }
}

TEST_F(TypedLineTest, SubmitEmptiesTheFieldBeforeTheAddAndTakesThePlaceFound) {
    const tavlin::store::ResolvedLocation office{u"Office"_s, 52.37, 4.89, 150};
    PanelModel& panel = typed(u"  post letter @office "_s);
    panel.placePreviews().setLocationPreviews({{u"office"_s, {.resolved = office}}});
    panel.rowSelection().setSelectedIndex(0);
    panel.setFocus(FocusTarget::list);
    panel.typedLine().smartParseTask() = [](tavlin::platform::Clock& clock) -> tavlin::platform::Task<> {
        co_await tavlin::platform::sleep(std::chrono::seconds(10), clock);
    }(clock);
    panel.typedLine().setSmartParseInFlight(true);
    const tavlin::platform::Task<> reading = panel.typedLine().smartParseTask();

    QString queryAtAdd = u"not asked"_s;
    fake->onAdd = [&] { queryAtAdd = panel.typedLine().query(); };
    panel.fieldActions().submit();
    EXPECT_EQ(queryAtAdd, u""_s);
    EXPECT_EQ(panel.rowSelection().selectedIndex(), std::nullopt);
    EXPECT_EQ(panel.focus(), FocusTarget::field);
    EXPECT_TRUE(reading.isCancelled());
    EXPECT_FALSE(panel.typedLine().smartParseTask().isValid());
    EXPECT_FALSE(panel.typedLine().smartParseInFlight());
    ASSERT_EQ(fake->added.size(), 1u);
    EXPECT_EQ(fake->added[0].title, u"post letter"_s);
    EXPECT_EQ(fake->places[0], office);

    // Nothing to create: everything stays.
    for (const QString& nothing : {u"   "_s, u"\n"_s}) {
        panel.typedLine().setQuery(nothing);
        panel.fieldActions().submit();
        EXPECT_EQ(panel.typedLine().query(), nothing);
    }
    EXPECT_EQ(fake->added.size(), 1u);

    // Several tasks: one reminder each, in order, the place found for each.
    panel.typedLine().setQuery(u"milk @office; bread"_s);
    panel.placePreviews().setLocationPreviews({{u"office"_s, {.resolved = office}}});
    panel.fieldActions().submit();
    EXPECT_EQ(fake->calls, (QStringList{u"add post letter"_s, u"add milk"_s, u"add bread"_s}));
    EXPECT_EQ(fake->places[1], office);
    EXPECT_EQ(fake->places[2], std::nullopt);
    EXPECT_EQ(panel.typedLine().query(), u""_s);
}

TEST_F(TypedLineTest, TheModelReadsAgainOnlyWhatItHasNotReadYet) {
    ScriptedLanguageModel languageModel;
    tavlin::platform::ScopedLanguageModel useModel(languageModel);
    const tavlin::parsing::SmartParsedReminder filed{.listText = u"groceries"_s, .list = u"Groceries"_s};
    for (int i = 0; i < 4; ++i) languageModel.answers.push_back(filed.toGeneratedContent());

    // Read while typing, for exactly this line: created from that reading.
    PanelModel& panel = typed(u"eggs groceries"_s);
    panel.typedLine().setSmartParsed(ParsedQuickAdd{.title = u"eggs"_s, .listName = u"Groceries"_s});
    panel.typedLine().setSmartParsedQuery(u"eggs groceries"_s);
    panel.fieldActions().submit();
    EXPECT_EQ(fake->calls, QStringList{u"add eggs"_s});
    EXPECT_TRUE(languageModel.requests.empty());

    // Read for another text: created from the rules, then read and updated.
    panel.typedLine().setQuery(u"milk groceries"_s);
    panel.typedLine().setSmartParsed(ParsedQuickAdd{.title = u"milk"_s});
    panel.typedLine().setSmartParsedQuery(u"milk groceries!"_s);
    panel.fieldActions().submit();
    EXPECT_EQ(fake->calls.mid(1), (QStringList{u"add milk groceries"_s, u"update milk groceries: Groceries"_s}));
    ASSERT_EQ(languageModel.requests.size(), 1u);
    EXPECT_EQ(languageModel.requests[0].prompt, u"milk groceries"_s);

    // Several tasks: one read with a reading, one read to no avail, one not
    // read; only the last is read now, after every add.
    fake->calls.clear();
    panel.typedLine().setQuery(u"tea groceries\nrice groceries\nsoap groceries"_s);
    panel.typedLine().setSmartPartResults(
        {{u"tea groceries"_s, ParsedQuickAdd{.title = u"tea"_s, .listName = u"Groceries"_s}},
         {u"rice groceries"_s, std::nullopt}});
    panel.fieldActions().submit();
    EXPECT_EQ(fake->calls, (QStringList{u"add tea"_s, u"add rice groceries"_s, u"add soap groceries"_s,
                                        u"update soap groceries: Groceries"_s}));
    EXPECT_EQ(languageModel.requests.size(), 2u);
}

TEST_F(TypedLineTest, ThePlacesOfTheLineOncePerNameAChosenRadiusWinning) {
    PanelModel& panel = typed(u"a @office; b @office within 100m; c @Office within 100m; d @home within 50m"_s);
    panel.placePreviews().setLocationRadiusOverrides({{u"home"_s, 300}});
    using Trigger = tavlin::parsing::LocationTrigger;
    EXPECT_EQ(panel.locationRequests(), (std::vector<LocationRequest>{{u"office"_s, std::nullopt, Trigger::arrive},
                                                                      {u"Office"_s, 100, Trigger::arrive},
                                                                      {u"home"_s, 300, Trigger::arrive}}));
    panel.typedLine().setQuery(u"b @office within 100m"_s);
    EXPECT_EQ(panel.locationRequests(), (std::vector<LocationRequest>{{u"office"_s, 100, Trigger::arrive}}));

    // Requests are the same only with the same name, radius and trigger.
    const LocationRequest office{u"Office"_s, 100, Trigger::arrive};
    EXPECT_EQ(office, (LocationRequest{u"Office"_s, 100, Trigger::arrive}));
    EXPECT_NE(office, (LocationRequest{u"Office"_s, std::nullopt, Trigger::arrive}));
    EXPECT_NE(office, (LocationRequest{u"office"_s, 100, Trigger::arrive}));
    EXPECT_NE(office, (LocationRequest{u"Office"_s, 100, Trigger::leave}));
}

TEST_F(TypedLineTest, ALineWithoutAPanelTakesTheModelsReadingOfItsOwnTextAndNoneOnceClosed) {
    ScriptedLanguageModel languageModel;
    tavlin::platform::ScopedLanguageModel useModel(languageModel);
    const tavlin::parsing::SmartParsedReminder filed{.listText = u"groceries"_s, .list = u"Groceries"_s};
    for (int i = 0; i < 3; ++i) languageModel.answers.push_back(filed.toGeneratedContent());
    const tavlin::store::WallClock wall{[this] { return wallNow(); }, calendar};
    TypedLine line(clock, wall, [] { return QStringList{u"Groceries"_s}; });
    const auto typeAndRead = [&](const QString& text) {
        line.setQuery(text);
        line.scheduleSmartParse();
    };

    typeAndRead(u" eggs groceries "_s);
    EXPECT_TRUE(line.smartParseInFlight());
    advance(LiveReading::quiet);
    EXPECT_FALSE(line.smartParseInFlight());
    EXPECT_EQ(line.smartParsedQuery(), u"eggs groceries"_s);
    ASSERT_TRUE(line.smartParsed());
    EXPECT_EQ(line.effectiveParsed().listName, u"Groceries"_s);

    // Changed while the model reads: the reading is of another text.
    typeAndRead(u"milk groceries"_s);
    EXPECT_EQ(line.smartParsed(), std::nullopt) << "the old line's reading goes at once";
    advance(LiveReading::quiet - std::chrono::milliseconds(1));
    line.setQuery(u"milk"_s);
    advance(std::chrono::milliseconds(1));
    EXPECT_EQ(line.smartParsed(), std::nullopt);

    typeAndRead(u"tea groceries"_s);
    line.close();
    advance(LiveReading::quiet);
    EXPECT_EQ(line.smartParsed(), std::nullopt) << "a closed panel's line takes nothing more";
}

// The panel reacts to the line from the second signal: whatever observed the
// change (a derived list, a view) has been told first, however late it
// connected, and an equal value tells nobody.
TEST_F(TypedLineTest, WhatAChangeSetsOffIsToldAfterEveryObserverOfIt) {
    const tavlin::store::WallClock wall{[this] { return wallNow(); }, calendar};
    TypedLine line(clock, wall, [] { return QStringList{}; });
    QStringList heard;
    QObject::connect(&line, &TypedLine::queryChangeHeard, [&] { heard << u"query reaction"_s; });
    QObject::connect(&line, &TypedLine::readingChangeHeard, [&] { heard << u"reading reaction"_s; });
    QObject::connect(&line, &TypedLine::queryChanged, [&] { heard << u"query"_s; });
    QObject::connect(&line, &TypedLine::smartParsedQueryChanged, [&] { heard << u"reading"_s; });
    QObject::connect(&line, &TypedLine::smartPartResultsChanged, [&] { heard << u"parts"_s; });

    line.setQuery(u"milk"_s);
    line.setQuery(u"milk"_s);
    line.setSmartParsedQuery(u"milk"_s);
    line.setSmartPartResults({{u"milk"_s, {}}});
    line.setSmartPartResults({{u"milk"_s, {}}});
    EXPECT_EQ(heard, (QStringList{u"query"_s, u"query reaction"_s, u"reading"_s, u"reading reaction"_s, u"parts"_s,
                                  u"reading reaction"_s}));
}
