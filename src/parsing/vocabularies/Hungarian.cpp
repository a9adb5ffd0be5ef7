#include "parsing/ParserVocabulary.h"

namespace tavlin::parsing {

using namespace Qt::StringLiterals;

const ParserVocabulary& ParserVocabulary::hungarian() {
    static const ParserVocabulary table{
        .dateFunctionWords = {u"ma",      u"holnap",   u"holnapután", u"ma este", u"most",  u"azonnal", u"következő",
                              u"jövő",    u"ez",       u"ezen",       u"eme",     u"vége",  u"végén",   u"eleje",
                              u"elején",  u"előtt",    u"után",       u"ig",      u"óta",   u"belül",   u"legkésőbb",
                              u"nap",     u"napon",    u"napok",      u"hét",     u"héten", u"hétvége", u"hétvégén",
                              u"hónap",   u"hónapban", u"év",         u"évben",   u"este",  u"reggel",  u"délelőtt",
                              u"délután", u"dél",      u"éjfél",      u"éjszaka", u"óra",   u"órakor",  u"fél",
                              u"negyed",  u"perc"},
        .pastMarkers = {u"tegnap", u"tegnapelőtt"},
        .timeWords = {u"este", u"reggel", u"délelőtt", u"délután", u"dél", u"éjfél", u"éjszaka", u"óra", u"órakor",
                      u"délben"},
        .connectors = {u"előtt", u"után", u"ig", u"belül", u"legkésőbb", u"a", u"az"},
        .locationMarkers = {u"közelében", u"mellett", u"nál", u"nél"},
        .leaveWords = {u"elhagyva", u"elhagyom", u"távozva", u"távozom", u"indulva"},
        .locationLeadIns = {u"amikor", u"mialatt", u"amint", u"én", u"vagyok", u"mi"},
        .articles = {u"a", u"az", u"egy"},
        .priorityWords = {u"sürgős", u"fontos", u"prioritás", u"magas", u"közepes", u"alacsony", u"kritikus"},
        .listGlue = {u"listámra", u"listához", u"lista"},
        .radiusPrepositions = {u"belül"},
        .radiusUnitWords = {u"méter", u"méteren"},
        .partitiveWords = {},
        .homeSynonyms = {u"otthon", u"ház", u"haza"},
        .workSynonyms = {u"munka", u"munkahely", u"munkahelyen", u"iroda", u"irodában"},
        .purposeMarkers = {u"hogy", u"mert", u"és aztán"},
        .taskWrappers = {},
        .durationMarkers = {},
        .minuteUnitWords = {},
        .hourUnitWords = {},
        .dayUnitWords = {},
        .weekUnitWords = {},
        .halfWords = {},
        .oneAndAHalfWords = {},
        .halfHourUnitWords = {},
        .oneWords = {},
        .clockMarkers = {},
        .ordinalSuffixes = {},
        .quarterWords = {},
        .pastDirectionWords = {},
        .toDirectionWords = {},
        .clockHourWords = {},
        .halfHourDirection = std::nullopt,
        .recurrenceGrammars =
            {
                RecurrenceGrammar{
                    .everyWords = {u"minden"},
                    .alternateWords = {},
                    .defaultInterval = 1,
                    .nextWords = {},
                    .dayWords = {u"nap", u"napon"},
                    .weekWords = {u"hét", u"héten"},
                    .monthWords = {u"hónap", u"hónapban"},
                    .yearWords = {u"év", u"évben"},
                    .weekdayNames = {},
                    .weekdayIndex = {},
                    .everyPhraseRegex = {},
                },
                // "háromnaponta", "kéthetente", "2 havonta": the count glued to
                // the adverb of its unit.
                RecurrenceGrammar{
                    .everyWords = {},
                    .alternateWords = {},
                    .defaultInterval = 1,
                    .nextWords = {},
                    .dayWords = {u"naponta"},
                    .weekWords = {u"hetente"},
                    .monthWords = {u"havonta"},
                    .yearWords = {u"évente"},
                    .weekdayNames = {},
                    .weekdayIndex = {},
                    .everyPhraseRegex = {},
                    .shape = RecurrenceGrammar::Shape::countGlued,
                },
            },
        .dailyWords = {u"naponta"},
        .weeklyWords = {u"hetente"},
        .monthlyWords = {u"havonta"},
        .yearlyWords = {u"évente"},
        .cadenceAdverbRegex = {},
        // "két", two before a noun and in compounds ("kéthetente"), besides ICU's "kettő".
        .cadenceCounts = {{u"két"_s, 2}},
        // The weekdays with the ending of "on" a cadence says them with: "minden hétfőn".
        .cadenceWeekdays = {{u"hétfőn"_s, 2},
                            {u"kedden"_s, 3},
                            {u"szerdán"_s, 4},
                            {u"csütörtökön"_s, 5},
                            {u"pénteken"_s, 6},
                            {u"szombaton"_s, 7}},
        .languageCodes = {u"hu"_s},
    };
    return table;
}

}  // namespace tavlin::parsing
