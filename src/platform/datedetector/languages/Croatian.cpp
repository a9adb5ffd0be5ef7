#include "platform/datedetector/Languages.h"

namespace tavlin::platform::datedetector {

using namespace Qt::StringLiterals;

namespace {

// Counts from 21 to 59 said without ICU's "i" ("dvadeset pet"), as most do.
std::vector<NumberedWord> croatianCounts() {
    std::vector<NumberedWord> words;
    const std::vector<NumberedWord> units = {{u"jedan"_s, 1}, {u"jedna"_s, 1}, {u"jednu"_s, 1},  {u"dva"_s, 2},
                                             {u"dvije"_s, 2}, {u"tri"_s, 3},   {u"četiri"_s, 4}, {u"pet"_s, 5},
                                             {u"šest"_s, 6},  {u"sedam"_s, 7}, {u"osam"_s, 8},   {u"devet"_s, 9}};
    const std::vector<NumberedWord> tens = {
        {u"dvadeset"_s, 20}, {u"trideset"_s, 30}, {u"četrdeset"_s, 40}, {u"pedeset"_s, 50}};
    for (const NumberedWord& ten : tens)
        for (const NumberedWord& unit : units) words.push_back({ten.word + u' ' + unit.word, ten.number + unit.number});
    return words;
}

}  // namespace

const DetectorLanguage& croatianDates() {
    static const DetectorLanguage table{
        .code = u"hr"_s,
        .clockMarkers = {u"u"_s},
        .hourWordsAfter = {u"sati"_s, u"sat"_s},
        .readsHourLetterH = true,  // "u 16h"
        .dotsOrdinals = true,
        .timeWords = {{u"podne"_s, 12}, {u"ponoć"_s, kMidnight}},
        .dayParts = {{u"ujutro"_s, 9},
                     {u"jutro"_s, 9},
                     {u"prijepodne"_s, 10},
                     {u"poslijepodne"_s, 15},
                     {u"popodne"_s, 15},
                     {u"navečer"_s, 19},
                     {u"uvečer"_s, 19},
                     {u"noću"_s, 21}},
        .tonightWords = {{u"večeras"_s, 20}, {u"jutros"_s, 9}},
        .relativeDays = {{u"idući tjedan"_s, 7}, {u"kraja dana"_s, 0}, {u"krajem dana"_s, 0}, {u"kraj dana"_s, 0}},
        // Accusative after "u", genitive after "do" ("do petka").
        .weekdayNames = {{u"srijedu"_s, 4},
                         {u"subotu"_s, 7},
                         {u"nedjelju"_s, 1},
                         {u"ponedjeljka"_s, 2},
                         {u"utorka"_s, 3},
                         {u"srijede"_s, 4},
                         {u"četvrtka"_s, 5},
                         {u"petka"_s, 6},
                         {u"subote"_s, 7},
                         {u"nedjelje"_s, 1}},
        .weekdayModifiers = {{u"za tjedan"_s, WeekdayMode::fromToday, true, 1},
                             {u"za tjedan dana"_s, WeekdayMode::fromToday, true, 1},
                             {u"za dva tjedna"_s, WeekdayMode::fromToday, true, 2},
                             {u"sljedećeg tjedna"_s, WeekdayMode::followingWeek, true},
                             {u"idućeg tjedna"_s, WeekdayMode::followingWeek, true},
                             {u"sljedeći tjedan"_s, WeekdayMode::followingWeek, true},
                             {u"idući tjedan"_s, WeekdayMode::followingWeek, true},
                             // Before the weekday too: the week, then its day.
                             {u"sljedećeg tjedna"_s, WeekdayMode::followingWeek},
                             {u"idućeg tjedna"_s, WeekdayMode::followingWeek},
                             {u"sljedeći tjedan"_s, WeekdayMode::followingWeek},
                             {u"idući tjedan"_s, WeekdayMode::followingWeek},
                             {u"sljedeći"_s, WeekdayMode::afterToday},
                             {u"idući"_s, WeekdayMode::afterToday},
                             {u"ovaj"_s, WeekdayMode::fromToday},
                             {u"ovu"_s, WeekdayMode::fromToday},
                             {u"prošli"_s, WeekdayMode::past},
                             // In the genitive and accusative a weekday is said in: "iduće subote", "iduću subotu".
                             {u"sljedeće"_s, WeekdayMode::afterToday},
                             {u"sljedeću"_s, WeekdayMode::afterToday},
                             {u"sljedećeg"_s, WeekdayMode::afterToday},
                             {u"iduće"_s, WeekdayMode::afterToday},
                             {u"iduću"_s, WeekdayMode::afterToday},
                             {u"idućeg"_s, WeekdayMode::afterToday},
                             {u"ove"_s, WeekdayMode::fromToday},
                             {u"ovog"_s, WeekdayMode::fromToday},
                             {u"prošle"_s, WeekdayMode::past},
                             {u"prošlu"_s, WeekdayMode::past},
                             {u"prošlog"_s, WeekdayMode::past}},
        // In the locative, after "u": "prvu nedjelju u travnju".
        .monthNames = {{u"siječnju"_s, 1},
                       {u"veljači"_s, 2},
                       {u"ožujku"_s, 3},
                       {u"travnju"_s, 4},
                       {u"svibnju"_s, 5},
                       {u"lipnju"_s, 6},
                       {u"srpnju"_s, 7},
                       {u"kolovozu"_s, 8},
                       {u"rujnu"_s, 9},
                       {u"listopadu"_s, 10},
                       {u"studenom"_s, 11},
                       {u"prosincu"_s, 12}},
        .numberWords = croatianCounts(),
        .dialWords = {{u"pola"_s, -30},
                      {u"četvrt do"_s, -15},
                      {u"i pol"_s, 30, false},
                      {u"i četvrt"_s, 15, false},
                      {u"manje četvrt"_s, -15, false}},
        // Half an hour and a quarter, said whole.
        .spanWords = {{u"pola sata"_s, Span::minute, false, 30},
                      {u"četvrt sata"_s, Span::minute, false, 15},
                      {u"sat vremena"_s, Span::minute, false, 60},
                      {u"tjedan dana"_s, Span::week, false, 1},
                      {u"mjesec dana"_s, Span::month, false, 1}},
        .spanHalves = {u"i pol"_s, u"i po"_s},
        .countMayBeLeftOut = true,
        .spanQuarters = {u"i četvrt"_s},
        .weekendWords = {{u"ovaj vikend"_s, 0}, {u"ovog vikenda"_s, 0}, {u"za vikend"_s, 0}},
        .relativeMonths = {{u"idući mjesec"_s, 1}},
        .periodEnds = {{u"kraj mjeseca"_s, Period::month},
                       {u"kraja mjeseca"_s, Period::month},
                       {u"kraju mjeseca"_s, Period::month},
                       {u"krajem mjeseca"_s, Period::month},
                       {u"pred kraj mjeseca"_s, Period::month},
                       {u"kraja ovog mjeseca"_s, Period::month},
                       {u"kraja ovoga mjeseca"_s, Period::month},
                       {u"kraja ovoga tjedna"_s, Period::week},
                       {u"kraj tjedna"_s, Period::week},
                       {u"kraja tjedna"_s, Period::week},
                       {u"kraju tjedna"_s, Period::week},
                       {u"krajem tjedna"_s, Period::week},
                       {u"kraja ovog tjedna"_s, Period::week},
                       {u"kraj godine"_s, Period::year},
                       {u"kraja godine"_s, Period::year},
                       {u"kraju godine"_s, Period::year},
                       {u"krajem godine"_s, Period::year},
                       {u"pred kraj godine"_s, Period::year},
                       {u"kraja ove godine"_s, Period::year},
                       {u"kraja sljedećeg tjedna"_s, Period::week, 1},
                       {u"kraja idućeg tjedna"_s, Period::week, 1},
                       {u"kraja sljedećeg mjeseca"_s, Period::month, 1},
                       {u"kraja idućeg mjeseca"_s, Period::month, 1},
                       {u"krajem sljedećeg mjeseca"_s, Period::month, 1}},
        .monthEndLeads = {u"kraj"_s, u"kraja"_s, u"kraju"_s, u"krajem"_s, u"pred kraj"_s},
        .dayTrails = {u"uključivo"_s, u"najkasnije"_s},  // "do petka uključivo", "do petka najkasnije"
        .dayNumberLeads = {u"do"_s},
        .dayMonthMarks = u"."_s,
        // "At the latest", with the preposition the day takes after it.
        .dayLeads = {u"najkasnije"_s, u"najkasnije do"_s, u"najkasnije u"_s},
        .joiners = {u"u"_s, u"do"_s},
        .numberNouns = {u"članak"_s,   u"članka"_s,   u"članku"_s,    u"stavak"_s,     u"stavka"_s,     u"točka"_s,
                        u"točku"_s,    u"stranice"_s, u"poglavlja"_s, u"ordinacija"_s, u"ordinaciji"_s, u"kabinet"_s,
                        u"kabinetu"_s, u"zgrada"_s,   u"zgradi"_s,    u"stan"_s,       u"stanu"_s,      u"ured"_s,
                        u"uredu"_s,    u"ureda"_s,    u"učionica"_s,  u"učionici"_s,   u"sobe"_s,       u"dvorane"_s,
                        u"verzija"_s,  u"verziju"_s,  u"verziji"_s,   u"soba"_s,       u"sobi"_s,       u"dvorana"_s,
                        u"dvorani"_s,  u"kat"_s,      u"katu"_s,      u"stranica"_s,   u"stranici"_s,   u"str"_s,
                        u"peron"_s,    u"peronu"_s,   u"kolosijek"_s, u"poglavlje"_s,  u"poglavlju"_s,  u"odjeljak"_s,
                        u"broj"_s,     u"br"_s,       u"vježba"_s,    u"lekcija"_s,    u"iznos"_s,      u"cijena"_s},
        .amountWords = {u"eura"_s, u"euro"_s, u"eur"_s, u"kn"_s, u"kuna"_s, u"kune"_s},
        .weekdayOrdinals = {{u"prvi"_s, 1},
                            {u"prvu"_s, 1},
                            {u"prva"_s, 1},
                            {u"drugi"_s, 2},
                            {u"drugu"_s, 2},
                            {u"treći"_s, 3},
                            {u"treću"_s, 3},
                            {u"četvrti"_s, 4},
                            {u"četvrtu"_s, 4},
                            {u"zadnji"_s, -1},
                            {u"zadnju"_s, -1},
                            {u"zadnja"_s, -1},
                            {u"posljednji"_s, -1},
                            {u"posljednju"_s, -1},
                            {u"posljednja"_s, -1}},
        .weekdayMonths = {{u"u mjesecu"_s, 0},
                          {u"ovog mjeseca"_s, 0},
                          {u"ovoga mjeseca"_s, 0},
                          {u"u ovom mjesecu"_s, 0},
                          {u"mjeseca"_s, 0},
                          {u"sljedećeg mjeseca"_s, 1},
                          {u"idućeg mjeseca"_s, 1},
                          {u"u sljedećem mjesecu"_s, 1},
                          {u"u idućem mjesecu"_s, 1}},
        .weekdayMonthLeads = {u"u"_s},
        .nextWeekStarts = {u"početkom sljedećeg tjedna"_s, u"početkom idućeg tjedna"_s,
                           u"na početku sljedećeg tjedna"_s, u"na početku idućeg tjedna"_s},
    };
    return table;
}

}  // namespace tavlin::platform::datedetector
