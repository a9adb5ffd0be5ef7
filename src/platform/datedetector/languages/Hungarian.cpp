#include "platform/datedetector/Languages.h"

namespace tavlin::platform::datedetector {

using namespace Qt::StringLiterals;

const DetectorLanguage& hungarianDates() {
    static const DetectorLanguage table{
        .code = u"hu"_s,
        .hourWordsAfter = {u"órakor"_s, u"óra"_s},
        .dotsOrdinals = true,
        .timeWords = {{u"dél"_s, 12}, {u"délben"_s, 12}, {u"éjfél"_s, kMidnight}, {u"éjfélkor"_s, kMidnight}},
        .dayParts = {{u"reggel"_s, 9}, {u"délelőtt"_s, 9}, {u"délután"_s, 15}, {u"este"_s, 19}, {u"éjszaka"_s, 21}},
        .partsLeadTimes = true,
        .relativeDays = {{u"jövő héten"_s, 7}, {u"a jövő héten"_s, 7}},
        // Weekdays with the ending of "on": "pénteken", on Friday.
        .weekdayNames = {{u"hétfőn"_s, 2},
                         {u"kedden"_s, 3},
                         {u"szerdán"_s, 4},
                         {u"csütörtökön"_s, 5},
                         {u"pénteken"_s, 6},
                         {u"szombaton"_s, 7},
                         // "by": "péntekig", by Friday.
                         {u"vasárnapig"_s, 1},
                         {u"hétfőig"_s, 2},
                         {u"keddig"_s, 3},
                         {u"szerdáig"_s, 4},
                         {u"csütörtökig"_s, 5},
                         {u"péntekig"_s, 6},
                         {u"szombatig"_s, 7}},
        .weekdayModifiers = {{u"jövő"_s, WeekdayMode::followingWeek},
                             {u"következő"_s, WeekdayMode::afterToday},
                             {u"múlt"_s, WeekdayMode::past},
                             {u"előző"_s, WeekdayMode::past}},
        .numberWords = {{u"két"_s, 2}},
        .markedWords = {u"fél"_s},
        // An hour with "-kor" glued on is the time: "ötkor", at five.
        .hourWords = {{u"egykor"_s, 1},
                      {u"kettőkor"_s, 2},
                      {u"háromkor"_s, 3},
                      {u"négykor"_s, 4},
                      {u"ötkor"_s, 5},
                      {u"hatkor"_s, 6},
                      {u"hétkor"_s, 7},
                      {u"nyolckor"_s, 8},
                      {u"kilenckor"_s, 9},
                      {u"tízkor"_s, 10},
                      {u"tizenegykor"_s, 11},
                      {u"tizenkettőkor"_s, 12}},
        .dialWords = {{u"fél"_s, -30}, {u"negyed"_s, -45}, {u"háromnegyed"_s, -15}},
        .spanWords = {{u"fél óra"_s, Span::minute, false, 30}, {u"negyed óra"_s, Span::minute, false, 15}},
        .oneAndAHalfWords = {u"másfél"_s},
        .weekendWords = {{u"hétvégén"_s, 0}, {u"a hétvégén"_s, 0}, {u"ezen a hétvégén"_s, 0}},
        .relativeMonths = {{u"jövő hónapban"_s, 1}, {u"a jövő hónapban"_s, 1}},
        .periodEnds = {{u"hónap végéig"_s, Period::month},   {u"a hónap végéig"_s, Period::month},
                       {u"hónap végén"_s, Period::month},    {u"a hónap végén"_s, Period::month},
                       {u"hónap végére"_s, Period::month},   {u"a hónap végére"_s, Period::month},
                       {u"hónap vége"_s, Period::month},     {u"a hónap vége"_s, Period::month},
                       {u"hó végéig"_s, Period::month},      {u"hó végén"_s, Period::month},
                       {u"hó végére"_s, Period::month},      {u"hó vége"_s, Period::month},
                       {u"e hónap végéig"_s, Period::month}, {u"ennek a hónapnak a végéig"_s, Period::month},
                       {u"a hét végéig"_s, Period::week},    {u"a hét végére"_s, Period::week},
                       {u"e hét végéig"_s, Period::week},    {u"a hét végén"_s, Period::week},
                       {u"év végéig"_s, Period::year},       {u"az év végéig"_s, Period::year},
                       {u"év végén"_s, Period::year},        {u"az év végén"_s, Period::year},
                       {u"év végére"_s, Period::year},       {u"az év végére"_s, Period::year},
                       {u"év vége"_s, Period::year},         {u"az év vége"_s, Period::year},
                       {u"e év végéig"_s, Period::year}},
        .monthEndTrails = {u"végéig"_s, u"végén"_s, u"végére"_s, u"vége"_s},
        .dayMonthMarks = u"."_s,
        .monthFirst = true,
        // Endings after a hyphen: "7-kor" at seven, "12-én" on the 12th.
        .endings = {u"-ig"_s, u"-tól"_s, u"-től"_s},
        .dayEndings = {u"-án"_s, u"-én"_s, u"-ján"_s, u"-jén"_s, u"-a"_s, u"-e"_s, u"-je"_s, u"-ja"_s, u"-i"_s},
        .clockEndings = {u"-kor"_s},
        .numberNouns = {u"verzió"_s,  u"verzióra"_s, u"verziót"_s, u"terem"_s,    u"teremben"_s,
                        u"szoba"_s,   u"szobában"_s, u"emelet"_s,  u"emeleten"_s, u"oldal"_s,
                        u"oldalon"_s, u"vágány"_s,   u"peron"_s,   u"fejezet"_s,  u"szakasz"_s,
                        u"szám"_s,    u"feladat"_s,  u"lecke"_s,   u"összeg"_s,   u"ár"_s},
    };
    return table;
}

}  // namespace tavlin::platform::datedetector
