#include "parsing/ParserVocabulary.h"

namespace tavlin::parsing {

using namespace Qt::StringLiterals;

const ParserVocabulary& ParserVocabulary::czech() {
    static const ParserVocabulary table{
        .dateFunctionWords = {u"dnes",    u"dneska", u"zítra",   u"pozítří",      u"dnes večer", u"teď",
                              u"hned",    u"příští", u"příštím", u"nadcházející", u"tento",      u"tato",
                              u"toto",    u"tomto",  u"konec",   u"konce",        u"konci",      u"začátek",
                              u"začátku", u"do",     u"před",    u"po",           u"od",         u"za",
                              u"v",       u"ve",     u"na",      u"nejpozději",   u"během",      u"den",
                              u"dne",     u"dny",    u"dnů",     u"dní",          u"týden",      u"týdne",
                              u"týdnů",   u"víkend", u"víkendu", u"měsíc",        u"měsíce",     u"rok",
                              u"roku",    u"večer",  u"ráno",    u"dopoledne",    u"odpoledne",  u"poledne",
                              u"půlnoc",  u"noc",    u"noci",    u"hodin",        u"hodina",     u"hodiny",
                              u"hodinu",  u"půl",    u"čtvrt",   u"minut",        u"minuty",     u"minutu"},
        .pastMarkers = {u"včera", u"předevčírem"},
        .timeWords = {u"večer", u"ráno", u"dopoledne", u"odpoledne", u"poledne", u"půlnoc", u"noc", u"hodin",
                      u"hodina"},
        .connectors = {u"do", u"před", u"po", u"od", u"za", u"v", u"ve", u"na", u"nejpozději"},
        .locationMarkers = {u"v", u"ve", u"na", u"u", u"blízko", u"vedle"},
        .leaveWords = {u"odcházím", u"odejdu", u"opouštím", u"opustit"},
        .locationLeadIns = {u"když", u"až", u"jakmile", u"během", u"já", u"jsem", u"budu", u"my"},
        .articles = {u"z", u"ze"},
        .priorityWords = {u"naléhavé", u"naléhavý", u"důležité", u"důležitý", u"priorita", u"vysoká", u"střední",
                          u"nízká", u"kritické"},
        .listGlue = {u"do", u"mého", u"seznamu", u"na", u"v"},
        .radiusPrepositions = {u"do", u"během"},
        .radiusUnitWords = {u"metr", u"metrů", u"metry"},
        .partitiveWords = {},
        .homeSynonyms = {u"domov", u"domu", u"doma"},
        .workSynonyms = {u"práce", u"práci", u"kancelář", u"kanceláři"},
        .purposeMarkers = {u"abych", u"aby", u"protože", u"a pak"},
        .taskWrappers = {},
        .durationMarkers = {u"za"},
        .minuteUnitWords = {u"minut", u"minuty", u"minutu", u"min"},
        .hourUnitWords = {u"hodina", u"hodiny", u"hodin", u"hodinu"},
        .dayUnitWords = {u"den", u"dny", u"dnů", u"dní"},
        .weekUnitWords = {u"týden", u"týdny", u"týdnů"},
        .halfWords = {},
        .oneAndAHalfWords = {},
        .halfHourUnitWords = {},
        .oneWords = {},
        .clockMarkers = {u"v", u"ve"},
        .ordinalSuffixes = {},
        .quarterWords = {},
        .pastDirectionWords = {},
        .toDirectionWords = {},
        .clockHourWords = {},
        .halfHourDirection = std::nullopt,
        .recurrenceGrammars =
            {
                RecurrenceGrammar{
                    .everyWords = {u"každý", u"každá", u"každé", u"každou", u"každých"},
                    .alternateWords = {},
                    .defaultInterval = 1,
                    .nextWords = {},
                    .dayWords = {u"den", u"dny", u"dní", u"dne"},
                    .weekWords = {u"týden", u"týdny", u"týdnů"},
                    .monthWords = {u"měsíc", u"měsíce", u"měsíců"},
                    .yearWords = {u"rok", u"roky", u"let"},
                    .weekdayNames = {},
                    .weekdayIndex = {},
                    .everyPhraseRegex = {},
                },
            },
        .dailyWords = {u"denně"},
        .weeklyWords = {u"týdně"},
        .monthlyWords = {u"měsíčně"},
        .yearlyWords = {u"ročně"},
        .cadenceAdverbRegex = {},
        // ICU spells no Czech ordinals: those a cadence counts by, in the
        // genders and the accusative ("každý druhý den", "každé druhé pondělí",
        // "každou druhou středu").
        .cadenceCounts = {{u"druhý"_s, 2},  {u"druhá"_s, 2},  {u"druhé"_s, 2},   {u"druhou"_s, 2},  {u"třetí"_s, 3},
                          {u"čtvrtý"_s, 4}, {u"čtvrtá"_s, 4}, {u"čtvrté"_s, 4},  {u"čtvrtou"_s, 4}, {u"pátý"_s, 5},
                          {u"pátá"_s, 5},   {u"páté"_s, 5},   {u"pátou"_s, 5},   {u"šestý"_s, 6},   {u"šesté"_s, 6},
                          {u"šestou"_s, 6}, {u"sedmý"_s, 7},  {u"sedmé"_s, 7},   {u"sedmou"_s, 7},  {u"osmý"_s, 8},
                          {u"osmé"_s, 8},   {u"osmou"_s, 8},  {u"desátý"_s, 10}, {u"desáté"_s, 10}},
        // The weekdays in the accusative, where it differs: "každou středu".
        .cadenceWeekdays = {{u"středu"_s, 4}, {u"sobotu"_s, 7}, {u"neděli"_s, 1}},
        .languageCodes = {u"cs"_s},
    };
    return table;
}

}  // namespace tavlin::parsing
