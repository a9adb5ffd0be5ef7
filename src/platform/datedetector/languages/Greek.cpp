#include "platform/datedetector/Languages.h"

namespace tavlin::platform::datedetector {

using namespace Qt::StringLiterals;

namespace {

// Spellings as spoken beside ICU's "επτά", "οκτώ", "εννέα" and "μία", alone,
// in the teens and after each ten.
std::vector<NumberedWord> greekNumberWords() {
    const std::vector<NumberedWord> spoken = {{u"εφτά"_s, 7}, {u"οχτώ"_s, 8}, {u"εννιά"_s, 9}};
    std::vector<NumberedWord> words = {{u"μια"_s, 1}};
    for (const NumberedWord& unit : spoken) {
        words.push_back(unit);
        words.push_back({u"δεκα"_s + unit.word, 10 + unit.number});
    }
    for (const NumberedWord& ten : {NumberedWord{u"είκοσι"_s, 20}, NumberedWord{u"τριάντα"_s, 30},
                                    NumberedWord{u"σαράντα"_s, 40}, NumberedWord{u"πενήντα"_s, 50}})
        for (const NumberedWord& unit : spoken)
            words.push_back({ten.word + u' ' + unit.word, ten.number + unit.number});
    return words;
}

// "μέχρι", "έως", "ως", "για", "το αργότερο" and "το πολύ" (at the latest) before a
// day, and "από" (from it on), with the article it takes or none.
QStringList greekDayLeads() {
    QStringList leads;
    for (const QString& lead : {u"μέχρι"_s, u"έως"_s, u"ως"_s, u"για"_s, u"το αργότερο"_s, u"το πολύ"_s, u"από"_s}) {
        leads.append(lead);
        for (const QString& article : {u"την"_s, u"τη"_s, u"το"_s, u"τις"_s, u"τον"_s})
            leads.append(lead + u' ' + article);
    }
    return leads;
}

}  // namespace

const DetectorLanguage& greekDates() {
    static const DetectorLanguage table{
        .code = u"el"_s,
        .hourWordsBefore = {u"στις"_s},
        .timeWords = {{u"μεσημέρι"_s, 12}, {u"μεσάνυχτα"_s, kMidnight}},
        .dayParts =
            {{u"πρωί"_s, 9}, {u"απόγευμα"_s, 15}, {u"βράδυ"_s, 19}, {u"νύχτα"_s, 21}, {u"μ.μ."_s, 15}, {u"π.μ."_s, 9}},
        .tonightWords = {{u"απόψε"_s, 20}},
        .dayPartLeads = {u"το"_s},
        .relativeDays = {{u"τέλος της μέρας"_s, 0},
                         {u"τέλος της ημέρας"_s, 0},
                         {u"την άλλη εβδομάδα"_s, 7},
                         {u"την άλλη βδομάδα"_s, 7},
                         {u"την επόμενη βδομάδα"_s, 7},
                         {u"την επόμενη εβδομάδα"_s, 7}},
        .weekdayModifiers =
            {// The one after next: "τη μεθεπόμενη Δευτέρα", "το μεθεπόμενο Σάββατο".
             {u"μεθεπόμενη"_s, WeekdayMode::afterToday, false, 1},
             {u"τη μεθεπόμενη"_s, WeekdayMode::afterToday, false, 1},
             {u"την μεθεπόμενη"_s, WeekdayMode::afterToday, false, 1},
             {u"μεθεπόμενο"_s, WeekdayMode::afterToday, false, 1},
             {u"το μεθεπόμενο"_s, WeekdayMode::afterToday, false, 1},
             {u"σε μια εβδομάδα"_s, WeekdayMode::fromToday, true, 1},
             {u"σε μία εβδομάδα"_s, WeekdayMode::fromToday, true, 1},
             {u"σε μια βδομάδα"_s, WeekdayMode::fromToday, true, 1},
             {u"της επόμενης εβδομάδας"_s, WeekdayMode::followingWeek, true},
             {u"της άλλης εβδομάδας"_s, WeekdayMode::followingWeek, true},
             {u"της επόμενης βδομάδας"_s, WeekdayMode::followingWeek, true},
             {u"την επόμενη εβδομάδα"_s, WeekdayMode::followingWeek, true},
             {u"την επόμενη βδομάδα"_s, WeekdayMode::followingWeek, true},
             {u"την άλλη εβδομάδα"_s, WeekdayMode::followingWeek, true},
             {u"την άλλη βδομάδα"_s, WeekdayMode::followingWeek, true},
             // Before the weekday too: the week, then its day.
             {u"την επόμενη εβδομάδα"_s, WeekdayMode::followingWeek},
             {u"την άλλη εβδομάδα"_s, WeekdayMode::followingWeek},
             {u"την επόμενη βδομάδα"_s, WeekdayMode::followingWeek},
             {u"την άλλη βδομάδα"_s, WeekdayMode::followingWeek},
             // With the article of the weekday that follows: "την επόμενη εβδομάδα την Τρίτη".
             {u"την επόμενη εβδομάδα την"_s, WeekdayMode::followingWeek},
             {u"την επόμενη εβδομάδα τη"_s, WeekdayMode::followingWeek},
             {u"την επόμενη εβδομάδα το"_s, WeekdayMode::followingWeek},
             {u"την άλλη εβδομάδα την"_s, WeekdayMode::followingWeek},
             {u"την άλλη εβδομάδα τη"_s, WeekdayMode::followingWeek},
             {u"την άλλη εβδομάδα το"_s, WeekdayMode::followingWeek},
             {u"που έρχεται"_s, WeekdayMode::afterToday, true},
             {u"αυτή την"_s, WeekdayMode::fromToday},
             {u"αυτήν την"_s, WeekdayMode::fromToday}},
        .numberWords = greekNumberWords(),
        .dialWords = {{u"και μισή"_s, 30, false}, {u"και τέταρτο"_s, 15, false}, {u"παρά τέταρτο"_s, -15, false}},
        // Said as one word from half past two to half past twelve; not
        // "μιάμιση", which is also one and a half.
        .halfHourWords = {{u"δυόμισι"_s, 2, 30},
                          {u"τρεισήμισι"_s, 3, 30},
                          {u"τεσσερισήμισι"_s, 4, 30},
                          {u"πεντέμισι"_s, 5, 30},
                          {u"εξίμισι"_s, 6, 30},
                          {u"εφτάμισι"_s, 7, 30},
                          {u"επτάμισι"_s, 7, 30},
                          {u"οχτώμισι"_s, 8, 30},
                          {u"οκτώμισι"_s, 8, 30},
                          {u"εννιάμισι"_s, 9, 30},
                          {u"δεκάμισι"_s, 10, 30},
                          {u"εντεκάμισι"_s, 11, 30},
                          {u"δωδεκάμισι"_s, 12, 30}},
        .durationLeads = {u"μέσα σε"_s},
        .spanWords = {{u"μέρα"_s, Span::day, false, 0, true},
                      {u"μέρες"_s, Span::day},
                      {u"βδομάδα"_s, Span::week, false, 0, true},
                      {u"βδομάδες"_s, Span::week},
                      {u"μισή ώρα"_s, Span::minute, false, 30},
                      {u"τέταρτο"_s, Span::minute, false, 15}},
        .oneAndAHalfWords = {u"μιάμιση"_s, u"ενάμιση"_s},
        .spanQuarters = {u"και ένα τέταρτο"_s, u"και τέταρτο"_s},
        .weekendWords = {{u"το Σαββατοκύριακο"_s, 0}, {u"αυτό το Σαββατοκύριακο"_s, 0}},
        .relativeMonths = {{u"τον επόμενο μήνα"_s, 1}, {u"τον άλλο μήνα"_s, 1}},
        .periodEnds = {{u"τέλος του μήνα"_s, Period::month},
                       {u"το τέλος του μήνα"_s, Period::month},
                       {u"στο τέλος του μήνα"_s, Period::month},
                       {u"μέχρι το τέλος του μήνα"_s, Period::month},
                       {u"ως το τέλος του μήνα"_s, Period::month},
                       {u"τέλος μήνα"_s, Period::month},
                       {u"τέλη του μήνα"_s, Period::month},
                       {u"στα τέλη του μήνα"_s, Period::month},
                       {u"τέλος της εβδομάδας"_s, Period::week},
                       {u"το τέλος της εβδομάδας"_s, Period::week},
                       {u"στο τέλος της εβδομάδας"_s, Period::week},
                       {u"μέχρι το τέλος της εβδομάδας"_s, Period::week},
                       {u"ως το τέλος της εβδομάδας"_s, Period::week},
                       {u"τέλος της βδομάδας"_s, Period::week},
                       {u"μέχρι το τέλος της βδομάδας"_s, Period::week},
                       {u"στο τέλος της βδομάδας"_s, Period::week},
                       {u"τέλος του χρόνου"_s, Period::year},
                       {u"το τέλος του χρόνου"_s, Period::year},
                       {u"στο τέλος του χρόνου"_s, Period::year},
                       {u"μέχρι το τέλος του χρόνου"_s, Period::year},
                       {u"τέλος της χρονιάς"_s, Period::year},
                       {u"το τέλος της χρονιάς"_s, Period::year},
                       {u"στο τέλος της χρονιάς"_s, Period::year},
                       {u"μέχρι το τέλος της χρονιάς"_s, Period::year},
                       {u"τέλος του έτους"_s, Period::year},
                       {u"μέχρι το τέλος του έτους"_s, Period::year},
                       {u"στα τέλη του χρόνου"_s, Period::year},
                       {u"τέλος αυτού του μήνα"_s, Period::month},
                       {u"τέλος αυτής της εβδομάδας"_s, Period::week},
                       {u"τέλος αυτής της βδομάδας"_s, Period::week},
                       {u"τέλος αυτού του χρόνου"_s, Period::year},
                       {u"τέλος της επόμενης εβδομάδας"_s, Period::week, 1},
                       {u"μέχρι το τέλος της επόμενης εβδομάδας"_s, Period::week, 1},
                       {u"τέλος του επόμενου μήνα"_s, Period::month, 1},
                       {u"μέχρι το τέλος του επόμενου μήνα"_s, Period::month, 1}},
        .monthEndLeads = {u"τέλος"_s, u"τέλη"_s, u"στα τέλη"_s, u"στο τέλος"_s, u"μέχρι τέλος"_s, u"μέχρι το τέλος"_s,
                          u"στο τέλος του"_s, u"μέχρι το τέλος του"_s},
        .dayTrails = {u"μέχρι το τέλος της μέρας"_s, u"μέχρι το τέλος της ημέρας"_s,
                      u"το αργότερο"_s},  // "την Παρασκευή το αργότερο"
        .dayLeads = greekDayLeads(),
        // "το", and the article of a weekday after the weeks it is in: "σε δύο εβδομάδες τη Δευτέρα".
        .joiners = {u"το"_s, u"μέχρι τις"_s, u"τη"_s, u"την"_s},
        .numberNouns = {u"άρθρο"_s,     u"άρθρου"_s,   u"παράγραφος"_s, u"παράγραφο"_s, u"σελίδων"_s,    u"κεφάλαια"_s,
                        u"ιατρείο"_s,   u"ιατρείου"_s, u"αμφιθέατρο"_s, u"κτίριο"_s,    u"διαμέρισμα"_s, u"γραφείο"_s,
                        u"γραφείου"_s,  u"αίθουσας"_s, u"δωματίου"_s,   u"τάξη"_s,      u"κεφαλαίου"_s,  u"σελίδες"_s,
                        u"πλατφόρμα"_s, u"εκδοση"_s,   u"εκδόσεις"_s,   u"έκδοση"_s,    u"έκδοσης"_s,    u"αίθουσα"_s,
                        u"δωμάτιο"_s,   u"όροφος"_s,   u"όροφο"_s,      u"σελίδα"_s,    u"αποβάθρα"_s,   u"κεφάλαιο"_s,
                        u"ενότητα"_s,   u"αριθμός"_s,  u"άσκηση"_s,     u"μάθημα"_s,    u"ποσό"_s,       u"τιμή"_s},
        .amountWords = {u"ευρώ"_s, u"ευρω"_s},
        .pluralEndings = {u"ες"_s, u"ους"_s},
        .weekdayOrdinals = {{u"δεύτερο"_s, 2},
                            {u"πρώτη"_s, 1},
                            {u"πρώτο"_s, 1},
                            {u"δεύτερη"_s, 2},
                            {u"τρίτη"_s, 3},
                            {u"τέταρτη"_s, 4},
                            {u"τελευταία"_s, -1},
                            {u"τελευταίο"_s, -1}},
        .weekdayMonths = {{u"του μήνα"_s, 0},
                          {u"αυτού του μήνα"_s, 0},
                          {u"του τρέχοντος μήνα"_s, 0},
                          {u"του επόμενου μήνα"_s, 1},
                          {u"του άλλου μήνα"_s, 1},
                          {u"του ερχόμενου μήνα"_s, 1}},
        // In the accusative: "την πρώτη Κυριακή τον Απρίλιο".
        .weekdayMonthNamesAfter = {{u"τον Ιανουάριο"_s, 1},
                                   {u"τον Φεβρουάριο"_s, 2},
                                   {u"τον Μάρτιο"_s, 3},
                                   {u"τον Απρίλιο"_s, 4},
                                   {u"τον Μάιο"_s, 5},
                                   {u"τον Ιούνιο"_s, 6},
                                   {u"τον Ιούλιο"_s, 7},
                                   {u"τον Αύγουστο"_s, 8},
                                   {u"τον Σεπτέμβριο"_s, 9},
                                   {u"τον Οκτώβριο"_s, 10},
                                   {u"τον Νοέμβριο"_s, 11},
                                   {u"τον Δεκέμβριο"_s, 12}},
        .weekdayMonthLeads = {u"του"_s},
        .nextWeekStarts = {u"αρχές της επόμενης εβδομάδας"_s, u"στις αρχές της επόμενης εβδομάδας"_s,
                           u"αρχές της άλλης εβδομάδας"_s, u"στις αρχές της άλλης εβδομάδας"_s,
                           u"αρχές της επόμενης βδομάδας"_s, u"στις αρχές της επόμενης βδομάδας"_s,
                           u"στις αρχές της άλλης βδομάδας"_s},
    };
    return table;
}

}  // namespace tavlin::platform::datedetector
