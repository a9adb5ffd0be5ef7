#include "platform/datedetector/Languages.h"

namespace tavlin::platform::datedetector {

using namespace Qt::StringLiterals;

const DetectorLanguage& hebrewDates() {
    static const DetectorLanguage table{
        .code = u"he"_s,
        .clockMarkers = {u"בשעה"_s},
        .timeLeads = {u"ב-"_s, u"ב־"_s},
        .timeWords = {{u"חצות"_s, kMidnight}, {u"צהריים"_s, 12}, {u"בצהריים"_s, 12}},
        // "ב-12 בצהריים", "ב-2 בצהריים": noon's word after a time places it as a part of the day does.
        .dayParts = {{u"בבוקר"_s, 9}, {u"בצהריים"_s, 12}, {u"אחר הצהריים"_s, 15}, {u"בערב"_s, 19}, {u"בלילה"_s, 21}},
        .tonightWords = {{u"הבוקר"_s, 9}, {u"הצהריים"_s, 12}, {u"הערב"_s, 20}, {u"הלילה"_s, 21}},
        .relativeDays = {{u"שבוע הבא"_s, 7}},
        .standaloneAbbreviations = {u"שבת"_s},
        .weekdayModifiers =
            {// Next week after its weekday without its "ב": "ביום שישי שבוע הבא".
             {u"שבוע הבא"_s, WeekdayMode::followingWeek, true},
             {u"בעוד שבוע"_s, WeekdayMode::fromToday, true, 1},
             {u"בשבוע הבא"_s, WeekdayMode::followingWeek, true},
             {u"של השבוע הבא"_s, WeekdayMode::followingWeek, true},
             // Before the weekday too: the week, then its day.
             {u"בשבוע הבא"_s, WeekdayMode::followingWeek},
             {u"הקרוב"_s, WeekdayMode::fromToday, true},
             {u"הבא"_s, WeekdayMode::afterToday, true},
             {u"שעבר"_s, WeekdayMode::past, true},
             // After "שבת", which is feminine.
             {u"הקרובה"_s, WeekdayMode::fromToday, true},
             {u"הבאה"_s, WeekdayMode::afterToday, true},
             {u"שעברה"_s, WeekdayMode::past, true},
             {u"הזה"_s, WeekdayMode::fromToday, true},
             {u"הזאת"_s, WeekdayMode::fromToday, true},
             {u"הזו"_s, WeekdayMode::fromToday, true}},
        // An hour with "ב" glued on is the time: "בתשע", at nine.
        .hourWords = {{u"באחת"_s, 1},
                      {u"בשתיים"_s, 2},
                      {u"בשלוש"_s, 3},
                      {u"בארבע"_s, 4},
                      {u"בחמש"_s, 5},
                      {u"בשש"_s, 6},
                      {u"בשבע"_s, 7},
                      {u"בשמונה"_s, 8},
                      {u"בתשע"_s, 9},
                      {u"בעשר"_s, 10},
                      {u"באחת עשרה"_s, 11},
                      {u"בשתים עשרה"_s, 12}},
        // "רבע לחמש": a quarter to five, the hour with "ל" glued on.
        .dialWords =
            {{u"וחצי"_s, 30, false}, {u"ורבע"_s, 15, false}, {u"רבע ל-"_s, -15}, {u"רבע ל־"_s, -15}, {u"רבע"_s, -15}},
        .durationLeads = {u"תוך"_s, u"בתוך"_s, u"עוד"_s},
        // Half an hour and a quarter, said whole.
        .spanWords = {{u"חצי שעה"_s, Span::minute, false, 30}, {u"רבע שעה"_s, Span::minute, false, 15}},
        .spanHalves = {u"וחצי"_s},
        .weekendWords = {{u"סוף השבוע"_s, 0}, {u"סופ״ש"_s, 0}, {u"סופ\"ש"_s, 0}},
        .relativeMonths = {{u"חודש הבא"_s, 1}},
        .periodEnds = {{u"סוף החודש"_s, Period::month},
                       {u"בסוף החודש"_s, Period::month},
                       {u"לסוף החודש"_s, Period::month},
                       {u"סוף חודש"_s, Period::month},
                       {u"בסוף חודש"_s, Period::month},
                       {u"סוף השנה"_s, Period::year},
                       {u"בסוף השנה"_s, Period::year},
                       {u"לסוף השנה"_s, Period::year},
                       {u"סוף שנה"_s, Period::year},
                       {u"בסוף שנה"_s, Period::year},
                       {u"סוף החודש הבא"_s, Period::month, 1},
                       {u"בסוף החודש הבא"_s, Period::month, 1}},
        // "סוף חודש אפריל": the month named after the word for month.
        .monthEndLeads = {u"סוף"_s, u"בסוף"_s, u"לסוף"_s, u"סוף חודש"_s, u"בסוף חודש"_s, u"לסוף חודש"_s},
        // "עד ה-20 לחודש": the month after a day of it.
        // "ביום שישי לכל המאוחר": at the latest.
        .dayTrails = {u"עד סוף היום"_s, u"לחודש"_s, u"בחודש"_s, u"לכל המאוחר"_s},
        .dayNumberWords = {u"ב-"_s, u"ב־"_s, u"ה-"_s, u"ה־"_s},
        .dayMonthMarks = u"."_s,
        // "לא יאוחר מיום שלישי": no later than Tuesday.
        .dayLeads = {u"לא יאוחר"_s, u"לא יאוחר מאשר"_s, u"לכל המאוחר"_s},
        // Glued before a word: in, on, at ("ביום שישי"); to, for; and; from ("מיום שלישי").
        .prefixes = {u"ב"_s, u"ל"_s, u"ו"_s, u"וב"_s, u"ול"_s, u"מ"_s},
        .joiners = {u"ב-"_s, u"ב־"_s, u"עד"_s},
        .numberNouns = {u"גרסה"_s,  u"גרסא"_s,  u"לגרסה"_s, u"חדר"_s,   u"בחדר"_s,  u"אולם"_s,  u"באולם"_s, u"קומה"_s,
                        u"בקומה"_s, u"עמוד"_s,  u"בעמוד"_s, u"רציף"_s,  u"פרק"_s,   u"בפרק"_s,  u"סעיף"_s,  u"מספר"_s,
                        u"תרגיל"_s, u"שיעור"_s, u"סכום"_s,  u"מחיר"_s,  u"בגרסה"_s, u"מגרסה"_s, u"לחדר"_s,  u"מחדר"_s,
                        u"לקומה"_s, u"לעמוד"_s, u"ברציף"_s, u"מרציף"_s, u"לפרק"_s},
        // Shekels: "ש״ח" is read by its first letter, the mark between splitting it.
        .numberNounsAfter = {u"ש"_s, u"שקל"_s, u"שקלים"_s},
        .pluralEndings = {u"ים"_s, u"ות"_s},
        .weekdayOrdinalsAfter = {{u"הראשון"_s, 1},
                                 {u"השני"_s, 2},
                                 {u"השלישי"_s, 3},
                                 {u"הרביעי"_s, 4},
                                 {u"האחרון"_s, -1},
                                 {u"הראשונה"_s, 1},
                                 {u"השנייה"_s, 2},
                                 {u"האחרונה"_s, -1}},
        .weekdayMonths = {{u"של החודש"_s, 0},
                          {u"בחודש"_s, 0},
                          {u"של החודש הזה"_s, 0},
                          {u"בחודש הזה"_s, 0},
                          {u"של החודש הבא"_s, 1},
                          {u"בחודש הבא"_s, 1}},
        .weekdayMonthLeads = {u"של"_s},
        .nextWeekStarts = {u"בתחילת השבוע הבא"_s, u"תחילת השבוע הבא"_s},
    };
    return table;
}

}  // namespace tavlin::platform::datedetector
