#include "parsing/ParserVocabulary.h"

namespace tavlin::parsing {

using namespace Qt::StringLiterals;

const ParserVocabulary& ParserVocabulary::italian() {
    static const ParserVocabulary table{
        .dateFunctionWords =
            {u"oggi",       u"domani",      u"dopodomani", u"stasera",   u"stamattina", u"stanotte",
             u"questa",     u"questo",      u"questi",     u"queste",    u"adesso",     u"ora",
             u"prossimo",   u"prossima",    u"prossimi",   u"prossime",  u"venturo",    u"fine",
             u"inizio",     u"di",          u"del",        u"della",     u"dei",        u"delle",
             u"il",         u"lo",          u"la",         u"i",         u"gli",        u"le",
             u"prima",      u"dopo",        u"entro",      u"fino",      u"da",         u"a",
             u"al",         u"alla",        u"in",         u"nel",       u"nella",      u"giorno",
             u"giorni",     u"giornata",    u"settimana",  u"settimane", u"weekend",    u"fine-settimana",
             u"mese",       u"mesi",        u"anno",       u"anni",      u"sera",       u"mattina",
             u"pomeriggio", u"mezzogiorno", u"mezzanotte", u"notte",     u"ore",        u"mezza",
             u"quarto",     u"minuto",      u"minuti"},
        .pastMarkers = {u"ieri", u"avantieri", u"altroieri", u"l'altro ieri"},
        .timeWords = {u"sera", u"mattina", u"pomeriggio", u"mezzogiorno", u"mezzanotte", u"notte", u"ore"},
        .connectors = {u"a", u"al", u"alla", u"di", u"del", u"della", u"in", u"nel", u"nella", u"per", u"prima",
                       u"dopo", u"entro", u"il", u"lo", u"la", u"al più tardi", u"entro e non oltre", u"non oltre"},
        .locationMarkers = {u"a", u"al", u"alla", u"allo", u"in", u"nel", u"nella", u"da", u"presso", u"vicino"},
        .leaveWords = {u"esco", u"uscire", u"lascio", u"lasciare", u"parto"},
        .locationLeadIns = {u"quando", u"mentre", u"appena", u"io", u"sono", u"siamo", u"noi"},
        .articles = {u"il", u"lo", u"la", u"i", u"gli", u"le", u"un", u"uno", u"una", u"del", u"della", u"dei",
                     u"delle", u"di", u"dal", u"dalla", u"dallo"},
        .priorityWords = {u"urgente", u"importante", u"prioritario", u"alta", u"media", u"bassa", u"critico"},
        .listGlue = {u"a", u"alla", u"mia", u"lista", u"in", u"su"},
        .radiusPrepositions = {u"entro"},
        .radiusUnitWords = {u"metro", u"metri"},
        .partitiveWords = {},
        .homeSynonyms = {u"casa"},
        .workSynonyms = {u"lavoro", u"ufficio"},
        .purposeMarkers = {u"per", u"perché", u"e poi"},
        .taskWrappers = {},
        .durationMarkers = {u"tra", u"fra"},
        .minuteUnitWords = {u"minuto", u"minuti", u"min"},
        .hourUnitWords = {u"ora", u"ore"},
        .dayUnitWords = {u"giorno", u"giorni"},
        .weekUnitWords = {u"settimana", u"settimane"},
        .halfWords = {},
        .oneAndAHalfWords = {},
        .halfHourUnitWords = {},
        .oneWords = {u"un", u"una"},
        .clockMarkers = {u"alle"},
        .ordinalSuffixes = {},
        .quarterWords = {},
        .pastDirectionWords = {},
        .toDirectionWords = {},
        .clockHourWords = {},
        .halfHourDirection = std::nullopt,
        .recurrenceGrammars =
            {
                RecurrenceGrammar{
                    .everyWords = {u"ogni"},
                    .alternateWords = {},
                    .defaultInterval = 1,
                    .nextWords = {},
                    .dayWords = {u"giorno", u"giorni"},
                    .weekWords = {u"settimana", u"settimane"},
                    .monthWords = {u"mese", u"mesi"},
                    .yearWords = {u"anno", u"anni"},
                    .weekdayNames = {},
                    .weekdayIndex = {},
                    .everyPhraseRegex = {},
                    .countsTheDayItself = true,
                },
                // "tutti i giorni", "tutte le domeniche".
                RecurrenceGrammar{
                    .everyWords = {u"tutti i", u"tutte le", u"tutti gli"},
                    .alternateWords = {},
                    .defaultInterval = 1,
                    .nextWords = {},
                    .dayWords = {u"giorno", u"giorni"},
                    .weekWords = {u"settimana", u"settimane"},
                    .monthWords = {u"mese", u"mesi"},
                    .yearWords = {u"anno", u"anni"},
                    .weekdayNames = {},
                    .weekdayIndex = {},
                    .everyPhraseRegex = {},
                },
                // "a giorni alterni", "a settimane alterne", "a lunedì alterni": every other.
                RecurrenceGrammar{
                    .everyWords = {u"a"},
                    .alternateWords = {},
                    .defaultInterval = 2,
                    .nextWords = {},
                    .dayWords = {u"giorni"},
                    .weekWords = {u"settimane"},
                    .monthWords = {u"mesi"},
                    .yearWords = {u"anni"},
                    .weekdayNames = {},
                    .weekdayIndex = {},
                    .everyPhraseRegex = {},
                    .shape = RecurrenceGrammar::Shape::unitFirst,
                    .linkWords = {u"alterni", u"alterne"},
                },
            },
        .dailyWords = {u"giornalmente"},
        .weeklyWords = {u"settimanalmente"},
        .monthlyWords = {u"mensilmente"},
        .yearlyWords = {u"annualmente"},
        .cadenceAdverbRegex = {},
        // "tutte le domeniche": the weekdays in the plural, where it differs.
        .cadenceWeekdays = {{u"sabati"_s, 7}, {u"domeniche"_s, 1}},
        .languageCodes = {u"it"_s},
    };
    return table;
}

}  // namespace tavlin::parsing
