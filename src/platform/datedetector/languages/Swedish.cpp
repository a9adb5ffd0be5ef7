#include "platform/datedetector/Languages.h"

namespace tavlin::platform::datedetector {

using namespace Qt::StringLiterals;

const DetectorLanguage& swedishDates() {
    static const DetectorLanguage table{
        .code = u"sv"_s,
        .clockMarkers = {u"kl."_s, u"kl"_s, u"klockan"_s},
        .timeWords = {{u"midnatt"_s, kMidnight}},
        .dayParts = {{u"morgon"_s, 9},
                     {u"bitti"_s, 8},
                     {u"förmiddag"_s, 9},
                     {u"eftermiddag"_s, 15},
                     {u"kväll"_s, 19},
                     {u"natt"_s, 21},
                     // the definite forms after "på": "på kvällen"
                     {u"morgonen"_s, 9},
                     {u"förmiddagen"_s, 9},
                     {u"eftermiddagen"_s, 15},
                     {u"kvällen"_s, 19},
                     {u"natten"_s, 21}},
        .tonightWords = {{u"i kväll"_s, 20}, {u"ikväll"_s, 20}, {u"i eftermiddag"_s, 15}, {u"i natt"_s, 21}},
        .dayPartLeads = {u"på"_s},
        .relativeDays = {{u"idag"_s, 0}, {u"imorgon"_s, 1}, {u"iövermorgon"_s, 2}, {u"igår"_s, -1}},
        .weekdayModifiers = {{u"på"_s, WeekdayMode::fromToday},
                             {u"kommande"_s, WeekdayMode::fromToday},
                             {u"denna"_s, WeekdayMode::fromToday},
                             {u"nästa"_s, WeekdayMode::afterToday},
                             {u"förra"_s, WeekdayMode::past}},
        .nextWeekdayNamesFollowingWeek = true,
        .gluesWeekdayAndPart = true,
        .weekdayPartJoins = {u"s"_s},
        .dialWords = {{u"kvart över"_s, 15, true, ReadByRules::always},
                      {u"kvart i"_s, -15, true, ReadByRules::always},
                      {u"halv"_s, -30, true, ReadByRules::afterMarker}},
        .spanWords = {{u"halvtimme"_s, Span::minute, false, 30},
                      {u"kvart"_s, Span::minute, false, 15},
                      {u"tre kvart"_s, Span::minute, false, 45}},
        .oneAndAHalfWords = {u"en och en halv"_s, u"en och halv"_s},
        .weekendWords = {{u"i helgen"_s, 0}, {u"den här helgen"_s, 0}, {u"till helgen"_s, 0}},
        .periodEnds = periodEndsOf(
            {{u"månadens slut"_s, Period::month}, {u"veckans slut"_s, Period::week}, {u"årets slut"_s, Period::year}},
            {u"slutet av"_s, u"slutet på"_s},
            {{u"månaden"_s, Period::month},
             {u"denna månad"_s, Period::month},
             {u"den här månaden"_s, Period::month},
             {u"veckan"_s, Period::week},
             {u"denna vecka"_s, Period::week},
             {u"den här veckan"_s, Period::week},
             {u"året"_s, Period::year},
             {u"detta år"_s, Period::year},
             {u"det här året"_s, Period::year},
             {u"nästa vecka"_s, Period::week, 1},
             {u"nästa månad"_s, Period::month, 1},
             {u"nästa år"_s, Period::year, 1}}),
        .monthEndLeads = {u"slutet av"_s, u"slutet på"_s},
        .dayNumberLeads = {u"den"_s},
        .periodEndLeads = {u"vid"_s, u"mot"_s},
        .endings = {u":e"_s, u":a"_s},
        .dayEndings = {u":e"_s, u":a"_s},
        .joiners = {u"på"_s, u"före"_s},
        .numberNouns = {u"version"_s,     u"versionen"_s,   u"rum"_s,      u"sal"_s,          u"salen"_s,
                        u"lokal"_s,       u"våning"_s,      u"plan"_s,     u"sida"_s,         u"sidan"_s,
                        u"perrong"_s,     u"spår"_s,        u"kapitel"_s,  u"avsnitt"_s,      u"nummer"_s,
                        u"nr"_s,          u"övning"_s,      u"lektion"_s,  u"belopp"_s,       u"pris"_s,
                        u"uppdatering"_s, u"firmware"_s,    u"kapitlet"_s, u"konferensrum"_s, u"konferensrummet"_s,
                        u"mötesrum"_s,    u"mötesrummet"_s, u"rummet"_s,   u"uppgift"_s,      u"uppgiften"_s,
                        u"kontor"_s,      u"lokalen"_s,     u"spåret"_s,   u"hörsal"_s,       u"hörsalen"_s},
        .amountWords = {u"kr"_s, u"kronor"_s, u"sek"_s, u"euro"_s},
    };
    return table;
}

}  // namespace tavlin::platform::datedetector
