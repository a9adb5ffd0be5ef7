#include "platform/datedetector/Languages.h"

namespace tavlin::platform::datedetector {

using namespace Qt::StringLiterals;

const DetectorLanguage& frenchDates() {
    static const DetectorLanguage table{
        .code = u"fr"_s,
        .clockMarkers = {u"à"_s},
        .hourWordsAfter = {u"heure"_s, u"heures"_s},
        .readsHourLetterH = true,
        .timeWords = {{u"midi"_s, 12}, {u"minuit"_s, kMidnight}},
        .dayParts = {{u"matin"_s, 9}, {u"après-midi"_s, 15}, {u"soir"_s, 19}, {u"nuit"_s, 21}},
        .tonightWords = {{u"ce soir"_s, 20}, {u"ce matin"_s, 9}, {u"cet après-midi"_s, 15}, {u"cette nuit"_s, 21}},
        .dayPartLeads = {u"du"_s, u"de l'"_s},
        .weekdayModifiers = {{u"ce"_s, WeekdayMode::fromToday},
                             {u"prochain"_s, WeekdayMode::afterToday, true},
                             {u"dernier"_s, WeekdayMode::past, true}},
        .dialWords = {{u"et quart"_s, 15, false},
                      {u"et demie"_s, 30, false},
                      {u"et demi"_s, 30, false},
                      {u"moins le quart"_s, -15, false},
                      {u"moins quart"_s, -15, false}},
        .spanWords = {{u"demi-heure"_s, Span::minute, false, 30}, {u"quart d'heure"_s, Span::minute, false, 15}},
        .spanHalves = {u"et demie"_s, u"et demi"_s},
        .weekendWords = {{u"ce week-end"_s, 0}, {u"ce weekend"_s, 0}},
        .relativeMonths = {{u"mois prochain"_s, 1}},
        .periodEnds = {{u"fin du mois"_s, Period::month},
                       {u"fin de mois"_s, Period::month},
                       {u"fin de ce mois"_s, Period::month},
                       {u"fin de la semaine"_s, Period::week},
                       {u"fin de cette semaine"_s, Period::week},
                       {u"fin de l'année"_s, Period::year},
                       {u"fin d'année"_s, Period::year},
                       {u"fin de cette année"_s, Period::year},
                       {u"fin de l’année"_s, Period::year},
                       {u"fin d’année"_s, Period::year},
                       {u"avant la fin du mois"_s, Period::month},
                       {u"avant la fin de ce mois"_s, Period::month},
                       {u"avant la fin de la semaine"_s, Period::week},
                       {u"avant la fin de cette semaine"_s, Period::week},
                       {u"avant la fin de l'année"_s, Period::year},
                       {u"avant la fin de l’année"_s, Period::year},
                       {u"fin de la semaine prochaine"_s, Period::week, 1},
                       {u"fin du mois prochain"_s, Period::month, 1},
                       {u"fin de l'année prochaine"_s, Period::year, 1},
                       {u"avant la fin de la semaine prochaine"_s, Period::week, 1},
                       {u"avant la fin du mois prochain"_s, Period::month, 1}},
        .monthEndLeads = {u"fin"_s, u"fin de"_s, u"fin d'"_s, u"fin d’"_s, u"avant la fin de"_s, u"avant la fin"_s},
        .dayNumberLeads = {u"le"_s},
        .joiners = {u"le"_s, u"avant"_s},
        .ordinalSuffixes = {u"er"_s},
        .ordinalConnectors = {u"à"_s, u"au"_s, u"aux"_s, u"de"_s, u"du"_s, u"des"_s, u"la"_s, u"le"_s, u"les"_s,
                              u"avant"_s, u"après"_s, u"pour"_s, u"vers"_s, u"en"_s, u"dans"_s, u"jusqu'à"_s},
        .numberNouns = {u"version"_s, u"salle"_s, u"chambre"_s, u"étage"_s, u"page"_s, u"quai"_s, u"voie"_s,
                        u"chapitre"_s, u"section"_s, u"bureau"_s, u"pièce"_s, u"porte"_s, u"exercice"_s, u"leçon"_s,
                        u"numéro"_s, u"montant"_s, u"prix"_s},
        .streetWords = {u"rue"_s, u"avenue"_s, u"av"_s, u"boulevard"_s, u"bd"_s, u"place"_s, u"allée"_s, u"chemin"_s,
                        u"impasse"_s, u"quai"_s, u"route"_s, u"cours"_s},
    };
    return table;
}

}  // namespace tavlin::platform::datedetector
