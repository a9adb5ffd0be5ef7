#include "platform/datedetector/Languages.h"

namespace tavlin::platform::datedetector {

using namespace Qt::StringLiterals;

const DetectorLanguage& italianDates() {
    static const DetectorLanguage table{
        .code = u"it"_s,
        .clockMarkers = {u"alle"_s},
        .hourWordsBefore = {u"ore"_s},
        .readsHourLetterH = true,
        .timeWords = {{u"mezzogiorno"_s, 12}, {u"mezzanotte"_s, kMidnight}},
        .dayParts = {{u"mattina"_s, 9}, {u"mattino"_s, 9}, {u"pomeriggio"_s, 15}, {u"sera"_s, 19}, {u"notte"_s, 21}},
        .tonightWords = {{u"questa sera"_s, 20},
                         {u"stasera"_s, 20},
                         {u"questa mattina"_s, 9},
                         {u"stamattina"_s, 9},
                         {u"questo pomeriggio"_s, 15},
                         {u"questa notte"_s, 21},
                         {u"stanotte"_s, 21},
                         {u"domattina"_s, 9, 0, 1}},
        .dayPartLeads = {u"di"_s, u"del"_s, u"della"_s},
        .weekdayModifiers = {{u"questo"_s, WeekdayMode::fromToday},
                             {u"prossimo"_s, WeekdayMode::afterToday, true},
                             {u"scorso"_s, WeekdayMode::past, true}},
        .dialWords = {{u"e mezza"_s, 30, false},
                      {u"e mezzo"_s, 30, false},
                      {u"e un quarto"_s, 15, false},
                      {u"e quarto"_s, 15, false},
                      {u"meno un quarto"_s, -15, false},
                      {u"meno quarto"_s, -15, false}},
        .durationLeads = {u"fra"_s},
        .oneWords = {u"un'"_s, u"un’"_s},
        .spanHalves = {u"e mezza"_s, u"e mezzo"_s},
        .weekendWords = {{u"questo fine settimana"_s, 0},
                         {u"questo weekend"_s, 0},
                         {u"nel fine settimana"_s, 0},
                         {u"nel weekend"_s, 0}},
        .relativeMonths = {{u"il prossimo mese"_s, 1}, {u"prossimo mese"_s, 1}},
        .periodEnds = {{u"fine mese"_s, Period::month},
                       {u"fine del mese"_s, Period::month},
                       {u"a fine mese"_s, Period::month},
                       {u"entro fine mese"_s, Period::month},
                       {u"entro la fine del mese"_s, Period::month},
                       {u"la fine del mese"_s, Period::month},
                       {u"fine di questo mese"_s, Period::month},
                       {u"fine della settimana"_s, Period::week},
                       {u"entro la fine della settimana"_s, Period::week},
                       {u"la fine della settimana"_s, Period::week},
                       {u"fine anno"_s, Period::year},
                       {u"fine dell'anno"_s, Period::year},
                       {u"a fine anno"_s, Period::year},
                       {u"entro fine anno"_s, Period::year},
                       {u"entro la fine dell'anno"_s, Period::year},
                       {u"la fine dell'anno"_s, Period::year},
                       {u"fine dell’anno"_s, Period::year},
                       {u"entro la fine dell’anno"_s, Period::year}},
        .monthEndLeads = {u"fine"_s, u"a fine"_s, u"entro fine"_s, u"fine di"_s},
        .dayNumberLeads = {u"il"_s},
        .joiners = {u"a"_s, u"entro le"_s, u"entro"_s},
        .numberNouns = {u"versione"_s, u"stanza"_s, u"sala"_s, u"camera"_s, u"piano"_s, u"pagina"_s, u"pag"_s,
                        u"binario"_s, u"capitolo"_s, u"sezione"_s, u"ufficio"_s, u"aula"_s, u"numero"_s, u"esercizio"_s,
                        u"lezione"_s, u"importo"_s, u"prezzo"_s},
    };
    return table;
}

}  // namespace tavlin::platform::datedetector
