#include "platform/datedetector/Languages.h"

namespace tavlin::platform::datedetector {

using namespace Qt::StringLiterals;

const DetectorLanguage& danishDates() {
    static const DetectorLanguage table{
        .code = u"da"_s,
        .clockMarkers = {u"kl."_s, u"kl"_s, u"klokken"_s},
        .dotsOrdinals = true,
        .timeWords = {{u"midnat"_s, kMidnight}},
        .dayParts = {{u"morgen"_s, 9},
                     {u"tidlig"_s, 8},
                     {u"formiddag"_s, 9},
                     {u"eftermiddag"_s, 15},
                     {u"aften"_s, 19},
                     {u"nat"_s, 21}},
        .tonightWords = {{u"i aften"_s, 20}, {u"iaften"_s, 20}, {u"i nat"_s, 21}, {u"i eftermiddag"_s, 15}},
        .dayPartLeads = {u"om"_s},
        .relativeDays = {{u"idag"_s, 0}, {u"imorgen"_s, 1}, {u"iovermorgen"_s, 2}, {u"igår"_s, -1}},
        .weekdayModifiers = {{u"på"_s, WeekdayMode::fromToday},
                             {u"kommende"_s, WeekdayMode::fromToday},
                             {u"næste"_s, WeekdayMode::afterToday},
                             {u"sidste"_s, WeekdayMode::past},
                             {u"forrige"_s, WeekdayMode::past}},
        .dialWords = {{u"kvart over"_s, 15, true, ReadByRules::always},
                      {u"kvart i"_s, -15, true, ReadByRules::always},
                      {u"halv"_s, -30, true, ReadByRules::afterMarker}},
        .spanWords = {{u"kvarter"_s, Span::minute, false, 15}, {u"tre kvarter"_s, Span::minute, false, 45}},
        .oneAndAHalfWords = {u"halvanden"_s, u"halvandet"_s},
        .weekendWords = {{u"i weekenden"_s, 0}, {u"denne weekend"_s, 0}, {u"til weekenden"_s, 0}},
        .periodEnds = periodEndsOf({{u"sidst på måneden"_s, Period::month},
                                    {u"sidst i måneden"_s, Period::month},
                                    {u"sidst på ugen"_s, Period::week},
                                    {u"sidst i ugen"_s, Period::week},
                                    {u"sidst på året"_s, Period::year},
                                    {u"månedens udgang"_s, Period::month},
                                    {u"månedens slutning"_s, Period::month},
                                    {u"ugens udgang"_s, Period::week},
                                    {u"ugens slutning"_s, Period::week},
                                    {u"årets udgang"_s, Period::year},
                                    {u"årets slutning"_s, Period::year}},
                                   {u"udgangen af"_s, u"slutningen af"_s},
                                   {{u"måneden"_s, Period::month},
                                    {u"denne måned"_s, Period::month},
                                    {u"ugen"_s, Period::week},
                                    {u"denne uge"_s, Period::week},
                                    {u"året"_s, Period::year},
                                    {u"dette år"_s, Period::year},
                                    {u"næste uge"_s, Period::week, 1},
                                    {u"næste måned"_s, Period::month, 1},
                                    {u"næste år"_s, Period::year, 1}}),
        .monthEndLeads = {u"slutningen af"_s, u"udgangen af"_s, u"sidst i"_s, u"ultimo"_s},
        .dayNumberLeads = {u"den"_s},
        .dayMonthMarks = u"."_s,
        .periodEndLeads = {u"ved"_s, u"med"_s, u"mod"_s},
        .joiners = {u"på"_s, u"inden"_s},
        .numberNouns = {u"version"_s,  u"lokale"_s,     u"rum"_s,         u"værelse"_s, u"etage"_s,  u"sal"_s,
                        u"side"_s,     u"perron"_s,     u"spor"_s,        u"kapitel"_s, u"afsnit"_s, u"nummer"_s,
                        u"nr"_s,       u"opgave"_s,     u"lektion"_s,     u"beløb"_s,   u"pris"_s,   u"opdatering"_s,
                        u"firmware"_s, u"mødelokale"_s, u"mødelokalet"_s, u"lokalet"_s, u"siden"_s,  u"versionen"_s,
                        u"kapitlet"_s, u"kontor"_s,     u"auditorium"_s,  u"sporet"_s,  u"opgaven"_s},
        .amountWords = {u"kr"_s, u"kroner"_s, u"dkk"_s, u"euro"_s},
    };
    return table;
}

}  // namespace tavlin::platform::datedetector
