#include "parsing/ParserVocabulary.h"

namespace tavlin::parsing {

using namespace Qt::StringLiterals;

const ParserVocabulary& ParserVocabulary::polish() {
    static const ParserVocabulary table{
        .dateFunctionWords = {u"dzisiaj",    u"dziś",     u"jutro",      u"pojutrze",  u"dzisiejszy", u"teraz",
                              u"zaraz",      u"następny", u"następna",   u"następnym", u"przyszły",   u"przyszła",
                              u"przyszłym",  u"ten",      u"ta",         u"to",        u"tym",        u"tego",
                              u"koniec",     u"końca",    u"początek",   u"początku",  u"do",         u"przed",
                              u"po",         u"od",       u"za",         u"w",         u"we",         u"na",
                              u"najpóźniej", u"ciągu",    u"dzień",      u"dnia",      u"dni",        u"tydzień",
                              u"tygodnia",   u"tygodniu", u"tygodnie",   u"tygodni",   u"weekend",    u"miesiąc",
                              u"miesiąca",   u"rok",      u"roku",       u"wieczorem", u"wieczór",    u"rano",
                              u"ranem",      u"południe", u"popołudniu", u"północ",    u"noc",        u"nocy",
                              u"godzina",    u"godzinie", u"godzin",     u"godzinę",   u"wpół",       u"kwadrans",
                              u"minut",      u"minutę"},
        .pastMarkers = {u"wczoraj", u"przedwczoraj"},
        .timeWords = {u"wieczorem", u"wieczór", u"rano", u"południe", u"popołudniu", u"północ", u"noc", u"godzina",
                      u"godzinie"},
        .connectors = {u"do", u"przed", u"po", u"od", u"za", u"w", u"we", u"na", u"najpóźniej"},
        .locationMarkers = {u"w", u"we", u"na", u"przy", u"obok", u"koło"},
        .leaveWords = {u"wychodzę", u"wyjdę", u"wychodząc", u"opuszczam", u"opuścić"},
        .locationLeadIns = {u"gdy", u"kiedy", u"jak", u"podczas", u"ja", u"jestem", u"będę", u"my"},
        .articles = {u"z", u"ze"},
        .priorityWords = {u"pilne", u"pilny", u"ważne", u"ważny", u"priorytet", u"wysoki", u"średni", u"niski",
                          u"krytyczny"},
        .listGlue = {u"do", u"mojej", u"listy", u"na", u"w"},
        .radiusPrepositions = {u"w", u"ciągu"},
        .radiusUnitWords = {u"metr", u"metry", u"metrów"},
        .partitiveWords = {},
        .homeSynonyms = {u"dom", u"domu"},
        .workSynonyms = {u"praca", u"pracy", u"biuro", u"biurze"},
        .purposeMarkers = {u"żeby", u"aby", u"bo", u"a potem"},
        .taskWrappers = {},
        .durationMarkers = {u"za"},
        .minuteUnitWords = {u"minut", u"minuty", u"minutę", u"min"},
        .hourUnitWords = {u"godzina", u"godziny", u"godzin", u"godzinę"},
        .dayUnitWords = {u"dzień", u"dni"},
        .weekUnitWords = {u"tydzień", u"tygodnie", u"tygodni"},
        .halfWords = {},
        .oneAndAHalfWords = {},
        .halfHourUnitWords = {},
        .oneWords = {},
        .clockMarkers = {u"o"},
        .ordinalSuffixes = {},
        .quarterWords = {},
        .pastDirectionWords = {},
        .toDirectionWords = {},
        .clockHourWords = {},
        .halfHourDirection = std::nullopt,
        .recurrenceGrammars =
            {
                RecurrenceGrammar{
                    .everyWords = {u"co", u"każdy", u"każdego", u"każdą", u"każde"},
                    .alternateWords = {},
                    .defaultInterval = 1,
                    .nextWords = {},
                    .dayWords = {u"dzień", u"dnia", u"dni"},
                    .weekWords = {u"tydzień", u"tygodnie", u"tygodni", u"tygodnia"},
                    .monthWords = {u"miesiąc", u"miesiące", u"miesięcy", u"miesiąca"},
                    .yearWords = {u"rok", u"roku", u"lata", u"lat"},
                    .weekdayNames = {},
                    .weekdayIndex = {},
                    .everyPhraseRegex = {},
                },
            },
        .dailyWords = {u"codziennie"},
        .weeklyWords = {u"cotygodniowo"},
        .monthlyWords = {u"comiesięcznie"},
        .yearlyWords = {u"corocznie"},
        .cadenceAdverbRegex = {},
        // ICU spells no Polish ordinals: those a cadence counts by, in the
        // cases it says them ("co drugi dzień", "co drugą środę").
        .cadenceCounts = {{u"drugi"_s, 2},      {u"drugą"_s, 2},     {u"drugie"_s, 2},    {u"trzeci"_s, 3},
                          {u"trzecią"_s, 3},    {u"trzecie"_s, 3},   {u"czwarty"_s, 4},   {u"czwartą"_s, 4},
                          {u"czwarte"_s, 4},    {u"piąty"_s, 5},     {u"piątą"_s, 5},     {u"piąte"_s, 5},
                          {u"szósty"_s, 6},     {u"szóstą"_s, 6},    {u"siódmy"_s, 7},    {u"siódmą"_s, 7},
                          {u"ósmy"_s, 8},       {u"ósmą"_s, 8},      {u"dziewiąty"_s, 9}, {u"dziewiątą"_s, 9},
                          {u"dziesiąty"_s, 10}, {u"dziesiątą"_s, 10}},
        // The weekdays in the accusative, where it differs: "co drugą środę".
        .cadenceWeekdays = {{u"środę"_s, 4}, {u"sobotę"_s, 7}, {u"niedzielę"_s, 1}},
        .languageCodes = {u"pl"_s},
    };
    return table;
}

}  // namespace tavlin::parsing
