#include "platform/datedetector/Languages.h"

namespace tavlin::platform::datedetector {

using namespace Qt::StringLiterals;

// Swahili hours count from six: "saa tisa" is three o'clock and "saa moja
// jioni" seven in the evening. Written times without "saa" ("17:00") are
// the 24-hour clock's.
const DetectorLanguage& swahiliDates() {
    static const DetectorLanguage table{
        .code = u"sw"_s,
        .hourWordsBefore = {u"saa"_s},
        .timeWords = {{u"adhuhuri"_s, 12}},
        .dayParts = {{u"alfajiri"_s, 5},
                     {u"asubuhi"_s, 9},
                     {u"mchana"_s, 15},
                     {u"alasiri"_s, 16},
                     {u"jioni"_s, 19},
                     {u"usiku"_s, 21}},
        .relativeDays = {{u"keshokutwa"_s, 2}},
        .weekdayModifiers =
            {// The day of a weekday, said in full: "baada ya wiki mbili siku ya Jumatatu".
             {u"siku ya"_s, WeekdayMode::fromToday},
             {u"ya wiki ijayo"_s, WeekdayMode::followingWeek, true},
             {u"wiki ijayo"_s, WeekdayMode::followingWeek, true},
             // Before the weekday too: the week, then its day.
             {u"wiki ijayo"_s, WeekdayMode::followingWeek},
             {u"wiki ijayo siku ya"_s, WeekdayMode::followingWeek},
             {u"baada ya wiki moja"_s, WeekdayMode::fromToday, true, 1},
             {u"hii"_s, WeekdayMode::fromToday, true},
             {u"ijayo"_s, WeekdayMode::afterToday, true},
             {u"iliyopita"_s, WeekdayMode::past, true}},
        // Counts of the ma- class, as hours are counted: "masaa mawili".
        .numberWords = {{u"mawili"_s, 2}, {u"matatu"_s, 3}, {u"manne"_s, 4}, {u"matano"_s, 5}, {u"manane"_s, 8}},
        .dialWords = {{u"na nusu"_s, 30, false},
                      {u"na robo"_s, 15, false},
                      {u"kasoro robo"_s, -15, false},
                      {u"kasorobo"_s, -15, false}},
        .hoursCountFromSix = true,
        // "ndani ya dakika 30": within thirty minutes.
        .durationLeads = {u"ndani ya"_s},
        // "baada ya nusu saa": half and a quarter of an hour, before no count;
        // "masaa", the hours counted ("baada ya masaa 3").
        .spanWords = {{u"nusu saa"_s, Span::minute, true, 30},
                      {u"robo saa"_s, Span::minute, true, 15},
                      {u"masaa"_s, Span::hour, true}},
        .spanHalves = {u"na nusu"_s},
        // "mwisho wa wiki" is the weekend, as "wikendi"; "ijayo" after it the next one.
        .weekendWords = {{u"wikendi hii"_s, 0},
                         {u"mwisho wa wiki"_s, 0},
                         {u"mwisho wa wiki hii"_s, 0},
                         {u"mwishoni mwa wiki"_s, 0},
                         {u"mwishoni mwa wiki hii"_s, 0},
                         {u"wikendi ijayo"_s, 1},
                         {u"mwisho wa wiki ijayo"_s, 1},
                         {u"mwishoni mwa wiki ijayo"_s, 1}},
        .periodEnds = {{u"mwisho wa mwezi"_s, Period::month},
                       {u"kabla ya mwisho wa mwezi"_s, Period::month},
                       {u"hadi mwisho wa mwezi"_s, Period::month},
                       {u"mpaka mwisho wa mwezi"_s, Period::month},
                       {u"mwishoni mwa mwezi"_s, Period::month},
                       {u"kabla ya mwishoni mwa mwezi"_s, Period::month},
                       {u"ifikapo mwisho wa mwezi"_s, Period::month},
                       {u"mwisho wa mwezi huu"_s, Period::month},
                       {u"kabla ya mwisho wa mwezi huu"_s, Period::month},
                       {u"mwishoni mwa mwezi huu"_s, Period::month},
                       {u"mwisho wa mwaka"_s, Period::year},
                       {u"kabla ya mwisho wa mwaka"_s, Period::year},
                       {u"hadi mwisho wa mwaka"_s, Period::year},
                       {u"mpaka mwisho wa mwaka"_s, Period::year},
                       {u"mwishoni mwa mwaka"_s, Period::year},
                       {u"ifikapo mwisho wa mwaka"_s, Period::year},
                       {u"mwisho wa mwaka huu"_s, Period::year},
                       {u"mwishoni mwa mwaka huu"_s, Period::year},
                       {u"mwisho wa mwezi ujao"_s, Period::month, 1},
                       {u"kabla ya mwisho wa mwezi ujao"_s, Period::month, 1},
                       {u"mwishoni mwa mwezi ujao"_s, Period::month, 1}},
        .monthEndLeads = {u"mwisho wa"_s, u"mwishoni mwa"_s, u"kabla ya mwisho wa"_s, u"hadi mwisho wa"_s,
                          u"mpaka mwisho wa"_s, u"mwisho wa mwezi wa"_s, u"mwishoni mwa mwezi wa"_s},
        .dayTrails = {u"kabla ya mwisho wa siku"_s, u"mwisho wa siku"_s},  // "kesho kabla ya mwisho wa siku"
        .dayNumberWords = {u"tarehe"_s},
        // "siku ya Ijumaa": the day of Friday, the weekday as it is said in full.
        // "si zaidi ya Ijumaa": no later than Friday.
        .dayLeads = {u"kuanzia"_s, u"siku ya"_s, u"kwa ajili ya"_s, u"kwa ajili ya siku ya"_s, u"si zaidi ya"_s,
                     u"ifikapo"_s},
        .joiners = {u"kabla ya"_s},
        .numberNouns = {u"kifungu"_s,  u"kipengele"_s, u"aya"_s,     u"ibara"_s,   u"toleo"_s,  u"chumba"_s,
                        u"chumbani"_s, u"ukumbi"_s,    u"ghorofa"_s, u"ukurasa"_s, u"jukwaa"_s, u"sura"_s,
                        u"sehemu"_s,   u"namba"_s,     u"nambari"_s, u"zoezi"_s,   u"somo"_s,   u"kiasi"_s,
                        u"bei"_s,      u"shilingi"_s,  u"sh"_s,      u"tsh"_s,     u"ksh"_s},
        .streetWords = {u"mtaa"_s, u"barabara"_s},
        .weekdayOrdinalsAfter =
            {{u"ya kwanza"_s, 1}, {u"ya pili"_s, 2}, {u"ya tatu"_s, 3}, {u"ya nne"_s, 4}, {u"ya mwisho"_s, -1}},
        .weekdayMonths = {{u"ya mwezi"_s, 0},
                          {u"ya mwezi huu"_s, 0},
                          {u"wa mwezi"_s, 0},
                          {u"ya mwezi ujao"_s, 1},
                          {u"ya mwezi unaokuja"_s, 1},
                          {u"wa mwezi ujao"_s, 1}},
        .weekdayMonthLeads = {u"ya"_s, u"ya mwezi"_s, u"wa"_s, u"mwezi wa"_s},
        .nextWeekStarts = {u"mwanzoni mwa wiki ijayo"_s, u"mwanzo wa wiki ijayo"_s, u"mapema wiki ijayo"_s},
    };
    return table;
}

}  // namespace tavlin::platform::datedetector
