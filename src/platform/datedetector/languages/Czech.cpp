#include "platform/datedetector/Languages.h"

namespace tavlin::platform::datedetector {

using namespace Qt::StringLiterals;

namespace {

// The ordinals "v půl páté" counts to, and the counts from 21 to 59 said
// units first ("pětadvacet"), as often as ICU's tens first ("dvacet pět").
std::vector<NumberedWord> czechNumberWords() {
    std::vector<NumberedWord> words = {{u"jedné"_s, 1},    {u"jednu"_s, 1},  {u"druhé"_s, 2},   {u"třetí"_s, 3},
                                       {u"čtvrté"_s, 4},   {u"páté"_s, 5},   {u"šesté"_s, 6},   {u"sedmé"_s, 7},
                                       {u"osmé"_s, 8},     {u"deváté"_s, 9}, {u"desáté"_s, 10}, {u"jedenácté"_s, 11},
                                       {u"dvanácté"_s, 12}};
    const std::vector<NumberedWord> units = {{u"jedna"_s, 1}, {u"jeden"_s, 1}, {u"dva"_s, 2},  {u"tři"_s, 3},
                                             {u"čtyři"_s, 4}, {u"pět"_s, 5},   {u"šest"_s, 6}, {u"sedm"_s, 7},
                                             {u"osm"_s, 8},   {u"devět"_s, 9}};
    const std::vector<NumberedWord> tens = {
        {u"dvacet"_s, 20}, {u"třicet"_s, 30}, {u"čtyřicet"_s, 40}, {u"padesát"_s, 50}};
    for (const NumberedWord& ten : tens)
        for (const NumberedWord& unit : units)
            words.push_back({unit.word + u"a"_s + ten.word, ten.number + unit.number});
    return words;
}

}  // namespace

const DetectorLanguage& czechDates() {
    static const DetectorLanguage table{
        .code = u"cs"_s,
        .clockMarkers = {u"v"_s, u"ve"_s},
        .hourWordsAfter = {u"hodin"_s, u"hodina"_s},
        .dotsOrdinals = true,
        .timeWords = {{u"poledne"_s, 12}, {u"půlnoc"_s, kMidnight}},
        .dayParts = {{u"ráno"_s, 9}, {u"dopoledne"_s, 9}, {u"odpoledne"_s, 15}, {u"večer"_s, 19}, {u"v noci"_s, 21}},
        // "do zítřka"; the end of today.
        .relativeDays = {{u"zítřka"_s, 1}, {u"konce dne"_s, 0}, {u"koncem dne"_s, 0}, {u"konec dne"_s, 0}},
        // Accusative after "v", genitive after "do" ("do pátku").
        .weekdayNames = {{u"středu"_s, 4},
                         {u"sobotu"_s, 7},
                         {u"neděli"_s, 1},
                         {u"středy"_s, 4},
                         {u"čtvrtka"_s, 5},
                         {u"pátku"_s, 6},
                         {u"soboty"_s, 7},
                         {u"neděle"_s, 1}},
        .weekdayModifiers = {{u"příštího týdne"_s, WeekdayMode::followingWeek, true},  // "v úterý příštího týdne"
                             // The one after next: "přespříští pondělí", "přespříští týden v pondělí".
                             {u"přespříští"_s, WeekdayMode::afterToday, false, 1},
                             {u"přespříští týden"_s, WeekdayMode::followingWeek, false, 1},
                             {u"v přespříštím týdnu"_s, WeekdayMode::followingWeek, false, 1},
                             {u"přespříští týden"_s, WeekdayMode::followingWeek, true, 1},
                             {u"za týden"_s, WeekdayMode::fromToday, true, 1},
                             {u"za dva týdny"_s, WeekdayMode::fromToday, true, 2},
                             {u"příští týden"_s, WeekdayMode::followingWeek, true},
                             {u"v příštím týdnu"_s, WeekdayMode::followingWeek, true},
                             // Before the weekday too: the week, then its day.
                             {u"příští týden"_s, WeekdayMode::followingWeek},
                             {u"v příštím týdnu"_s, WeekdayMode::followingWeek}},
        // In the locative, after "v": "první sobotu v dubnu".
        .monthNames = {{u"lednu"_s, 1},
                       {u"únoru"_s, 2},
                       {u"březnu"_s, 3},
                       {u"dubnu"_s, 4},
                       {u"květnu"_s, 5},
                       {u"červnu"_s, 6},
                       {u"červenci"_s, 7},
                       {u"srpnu"_s, 8},
                       {u"září"_s, 9},
                       {u"říjnu"_s, 10},
                       {u"listopadu"_s, 11},
                       {u"prosinci"_s, 12}},
        .numberWords = czechNumberWords(),
        .dialWords = {{u"půl"_s, -30}, {u"čtvrt na"_s, -45}, {u"tři čtvrtě na"_s, -15}},
        // Half an hour and a quarter, said whole.
        .durationLeads = {u"během"_s},
        .spanWords = {{u"půl hodiny"_s, Span::minute, false, 30},
                      {u"čtvrt hodiny"_s, Span::minute, false, 15},
                      {u"čtvrthodinu"_s, Span::minute, false, 15}},
        .spanHalves = {u"a půl"_s},
        .countMayBeLeftOut = true,
        .spanQuarters = {u"a čtvrt"_s},
        .weekendWords = {{u"o víkendu"_s, 0}, {u"tento víkend"_s, 0}, {u"na víkend"_s, 0}},
        .periodEnds = {{u"konec měsíce"_s, Period::month},
                       {u"konce měsíce"_s, Period::month},
                       {u"konci měsíce"_s, Period::month},
                       {u"koncem měsíce"_s, Period::month},
                       {u"ke konci měsíce"_s, Period::month},
                       {u"konce tohoto měsíce"_s, Period::month},
                       {u"koncem tohoto měsíce"_s, Period::month},
                       {u"konec týdne"_s, Period::week},
                       {u"konce týdne"_s, Period::week},
                       {u"konci týdne"_s, Period::week},
                       {u"koncem týdne"_s, Period::week},
                       {u"ke konci týdne"_s, Period::week},
                       {u"konce tohoto týdne"_s, Period::week},
                       {u"konec roku"_s, Period::year},
                       {u"konce roku"_s, Period::year},
                       {u"konci roku"_s, Period::year},
                       {u"koncem roku"_s, Period::year},
                       {u"ke konci roku"_s, Period::year},
                       {u"konce tohoto roku"_s, Period::year},
                       {u"konec příštího týdne"_s, Period::week, 1},
                       // In the locative after "na" and the instrumental: "na konci příštího měsíce".
                       {u"konci příštího týdne"_s, Period::week, 1},
                       {u"koncem příštího týdne"_s, Period::week, 1},
                       {u"konci příštího měsíce"_s, Period::month, 1},
                       {u"koncem příštího měsíce"_s, Period::month, 1},
                       {u"konci příštího roku"_s, Period::year, 1},
                       {u"koncem příštího roku"_s, Period::year, 1},
                       {u"konce příštího týdne"_s, Period::week, 1},
                       {u"konec příštího měsíce"_s, Period::month, 1},
                       {u"konce příštího měsíce"_s, Period::month, 1},
                       {u"konec příštího roku"_s, Period::year, 1},
                       {u"konce příštího roku"_s, Period::year, 1}},
        .monthEndLeads = {u"konec"_s, u"konce"_s, u"konci"_s, u"koncem"_s, u"ke konci"_s},
        .dayTrails = {u"do konce dne"_s, u"včetně"_s, u"nejpozději"_s},  // "do pátku včetně", "do pátku nejpozději"
        .dayNumberLeads = {u"do"_s},
        .dayMonthMarks = u"."_s,
        // "At the latest", with the preposition the day takes after it.
        .dayLeads = {u"od"_s, u"nejpozději"_s, u"nejpozději do"_s, u"nejpozději v"_s, u"nejpozději ve"_s},
        // "na konci příštího měsíce": at the end, part of the phrase.
        .periodEndLeads = {u"na"_s},
        .joiners = {u"v"_s, u"ve"_s, u"do"_s},
        .numberNouns = {u"kapitolu"_s,  u"článek"_s,      u"článku"_s,      u"odstavec"_s,  u"bod"_s,
                        u"bodu"_s,      u"paragraf"_s,    u"strany"_s,      u"stran"_s,     u"stránky"_s,
                        u"stránek"_s,   u"kapitoly"_s,    u"ordinace"_s,    u"ordinaci"_s,  u"sál"_s,
                        u"sále"_s,      u"posluchárna"_s, u"posluchárně"_s, u"budova"_s,    u"budově"_s,
                        u"byt"_s,       u"bytě"_s,        u"kabinet"_s,     u"kabinetu"_s,  u"kancelář"_s,
                        u"kanceláři"_s, u"kanceláře"_s,   u"učebny"_s,      u"místnosti"_s, u"verze"_s,
                        u"verzi"_s,     u"místnost"_s,    u"místnosti"_s,   u"pokoj"_s,     u"pokoji"_s,
                        u"učebna"_s,    u"učebně"_s,      u"patro"_s,       u"patře"_s,     u"strana"_s,
                        u"straně"_s,    u"str"_s,         u"nástupiště"_s,  u"kolej"_s,     u"kapitola"_s,
                        u"kapitole"_s,  u"oddíl"_s,       u"číslo"_s,       u"cvičení"_s,   u"lekce"_s,
                        u"částka"_s,    u"cena"_s},
        .amountWords = {u"Kč"_s, u"korun"_s, u"koruny"_s, u"korunu"_s, u"eur"_s, u"euro"_s},
        .pluralEndings = {u"ech"_s, u"ích"_s, u"ách"_s},
        .weekdayOrdinals = {{u"první"_s, 1},
                            {u"druhý"_s, 2},
                            {u"druhou"_s, 2},
                            {u"druhé"_s, 2},
                            {u"třetí"_s, 3},
                            // With its lead, so that "ve třetí" before a weekday is no clock time.
                            {u"ve třetí"_s, 3},
                            {u"čtvrtý"_s, 4},
                            {u"čtvrtou"_s, 4},
                            {u"čtvrté"_s, 4},
                            {u"poslední"_s, -1},
                            // In the genitive of a masculine or neuter weekday: "prvního pátku v měsíci".
                            {u"prvního"_s, 1},
                            {u"druhého"_s, 2},
                            {u"třetího"_s, 3},
                            {u"čtvrtého"_s, 4},
                            {u"posledního"_s, -1}},
        .weekdayMonths = {{u"v měsíci"_s, 0},
                          {u"měsíce"_s, 0},
                          {u"tohoto měsíce"_s, 0},
                          {u"v tomto měsíci"_s, 0},
                          {u"příštího měsíce"_s, 1},
                          {u"následujícího měsíce"_s, 1},
                          {u"v příštím měsíci"_s, 1}},
        .weekdayMonthLeads = {u"v"_s, u"ve"_s},
        .nextWeekStarts = {u"začátkem příštího týdne"_s, u"na začátku příštího týdne"_s, u"začátek příštího týdne"_s},
    };
    return table;
}

}  // namespace tavlin::platform::datedetector
