#include "parsing/QuickAddParser.h"
#include "platform/core/Calendar.h"
#include "platform/core/TimeZone.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <unicode/rbnf.h>

#include <set>

using namespace tavlin;
using namespace tavlin::parsing;
using namespace Qt::StringLiterals;
using platform::DateComponents;

// Lines made from tables (phrases × numbers × places in the line, in each
// language, beside titles that hold numbers of their own), read on
// Wednesday 4 March 2026 at 10:00 in Berlin as the native lines are: a
// reading must hold for every word, number and position, not only for the
// lines someone wrote.
namespace {

platform::Calendar berlin() {
    platform::Calendar calendar =
        platform::Calendar::gregorian(*platform::TimeZone::fromIdentifier(u"Europe/Berlin"_s));
    calendar.setFirstWeekday(2);
    calendar.setMinimumDaysInFirstWeek(4);
    return calendar;
}

const platform::Date& reference() {
    static const platform::Date date = *berlin().date({.year = 2026, .month = 3, .day = 4, .hour = 10});
    return date;
}

DateComponents minutesAhead(int minutes) {
    const platform::Calendar calendar = berlin();
    const platform::Date date = reference().addingTimeInterval(minutes * 60.0);
    return {.year = calendar.component(platform::CalendarComponent::Year, date),
            .month = calendar.component(platform::CalendarComponent::Month, date),
            .day = calendar.component(platform::CalendarComponent::Day, date),
            .hour = calendar.component(platform::CalendarComponent::Hour, date),
            .minute = calendar.component(platform::CalendarComponent::Minute, date)};
}

// A title in two halves, with a number of its own, and the phrase placed
// first, between the halves and last.
struct Title {
    QString first;
    QString second;
};

struct Line {
    QString text;
    QString title;
};

std::vector<Line> placed(const QString& phrase, const Title& title) {
    const QString whole = title.first + u' ' + title.second;
    return {{phrase + u' ' + whole, whole},
            {title.first + u' ' + phrase + u' ' + title.second, whole},
            {whole + u' ' + phrase, whole}};
}

class Reader {
public:
    explicit Reader(const QString& code) : code_(code), vocabulary_(ParserVocabulary::forLocaleIdentifiers({code})) {}

    // The first line of each group that fails is shown, and how many failed.
    void expect(const QString& group, const Line& line, const std::optional<DateComponents>& due) {
        const ParsedQuickAdd parsed = QuickAddParser::parse(line.text, {.referenceDate = reference(),
                                                                        .calendar = calendar_,
                                                                        .vocabulary = vocabulary_,
                                                                        .uses24HourClock = code_ != u"en"_s});
        ++lines_;
        if (parsed.dueDateComponents == due && parsed.hasTime == (due && due->hour.has_value()) &&
            parsed.title == line.title)
            return;
        ++failures_;
        if (failedGroups_.insert(group).second)
            ADD_FAILURE() << "[" << group.toStdString() << "] " << code_.toStdString() << ": \""
                          << line.text.toStdString() << "\"\n  gives \"" << parsed.title.toStdString() << "\" "
                          << testing::PrintToString(parsed.dueDateComponents) << "\n  wants \""
                          << line.title.toStdString() << "\" " << testing::PrintToString(due);
    }

    ~Reader() { EXPECT_EQ(failures_, 0) << code_.toStdString() << ": of " << lines_ << " lines"; }

private:
    QString code_;
    ParserVocabulary vocabulary_;
    platform::Calendar calendar_ = berlin();
    int lines_ = 0;
    int failures_ = 0;
    std::set<QString> failedGroups_;
};

// A phrase with "{n}" where its count goes.
struct Span {
    QString phrase;
    int minutesPerCount;
};

// A phrase that says its span in full.
struct FixedSpan {
    QString phrase;
    int minutes;
};

struct SpanLanguage {
    QString code;
    std::vector<Span> counted;
    std::vector<FixedSpan> fixed;
    Title title;
};

DateComponents dayOf(int year, int month, int day) { return {.year = year, .month = month, .day = day}; }

DateComponents timeOf(int month, int day, int hour, int minute) {
    return {.year = 2026, .month = month, .day = day, .hour = hour, .minute = minute};
}

// The last day of the month named, read in March 2026: this year's from
// March on, next year's before.
DateComponents endOfMonth(int month) {
    const int year = month < 3 ? 2027 : 2026;
    return dayOf(year, month, QDate(year, month, 1).daysInMonth());
}

struct PeriodLanguage {
    QString code;
    QStringList months, weeks, years;  // the end of this month, of this week, of this year
    QStringList monthLeads;            // "{m}" where the month's name goes
    Title title;
};

QString withCount(QString phrase, int count) { return phrase.replace(u"{n}"_s, QString::number(count)); }

}  // namespace

// Spans from now in the languages whose vocabularies have no duration
// words, the detector's alone: every count from 1 to 59, minutes and hours,
// the half and the quarter of an hour, first, in the middle and last.
TEST(GeneratedLines, SpansFromNowWhereTheVocabularyHasNoDurationWords) {
    const SpanLanguage languages[] = {
        {u"tr"_s,
         {{u"{n} dakika sonra"_s, 1}, {u"{n} dk sonra"_s, 1}, {u"{n} saat sonra"_s, 60}, {u"{n} dakika içinde"_s, 1}},
         {{u"yarım saat sonra"_s, 30}, {u"çeyrek saat sonra"_s, 15}, {u"bir saat sonra"_s, 60}},
         {u"Ayşe'ye 3 kitap"_s, u"götür"_s}},
        {u"fi"_s,
         {{u"{n} minuutin päästä"_s, 1},
          {u"{n} tunnin päästä"_s, 60},
          {u"{n} minuutin kuluttua"_s, 1},
          {u"{n} tunnin kuluttua"_s, 60}},
         {{u"puolen tunnin päästä"_s, 30}, {u"vartin päästä"_s, 15}, {u"tunnin päästä"_s, 60}},
         {u"osta 3 pullaa"_s, u"Villelle"_s}},
        {u"hu"_s,
         {{u"{n} perc múlva"_s, 1}, {u"{n} óra múlva"_s, 60}},
         {{u"fél óra múlva"_s, 30}, {u"negyed óra múlva"_s, 15}, {u"egy óra múlva"_s, 60}},
         {u"vegyél 3 kiflit"_s, u"Péternek"_s}},
        {u"sw"_s,
         {{u"baada ya dakika {n}"_s, 1}, {u"baada ya saa {n}"_s, 60}},
         {{u"baada ya nusu saa"_s, 30}, {u"baada ya robo saa"_s, 15}, {u"baada ya saa moja"_s, 60}},
         {u"nunua mikate 3"_s, u"kwa Juma"_s}},
    };
    for (const SpanLanguage& language : languages) {
        Reader reader(language.code);
        for (const Span& span : language.counted)
            for (int count = 1; count <= 59; ++count)
                for (const Line& line : placed(withCount(span.phrase, count), language.title))
                    reader.expect(span.phrase, line, minutesAhead(count * span.minutesPerCount));
        for (const FixedSpan& span : language.fixed)
            for (const Line& line : placed(span.phrase, language.title))
                reader.expect(span.phrase, line, minutesAhead(span.minutes));
    }
}

// The end of this month, of this week (its Friday) and of this year, and of
// every month by its name, in all twenty languages, anywhere in the line:
// the last day of the period, without a time.
TEST(GeneratedLines, EndsOfPeriods) {
    const PeriodLanguage languages[] = {
        {u"en"_s,
         {u"by the end of the month"_s, u"end of month"_s, u"before the end of this month"_s,
          u"on the last day of the month"_s},
         {u"by the end of the week"_s, u"end of week"_s},
         {u"by the end of the year"_s, u"year-end"_s},
         {u"by the end of {m}"_s, u"end of {m}"_s, u"on the last day of {m}"_s},
         {u"pay 3 invoices"_s, u"to Tom"_s}},
        {u"de"_s,
         {u"bis Ende des Monats"_s, u"zum Monatsende"_s, u"Monatsende"_s},
         {u"bis Ende der Woche"_s, u"Ende dieser Woche"_s},
         {u"bis Ende des Jahres"_s, u"zum Jahresende"_s},
         {u"Ende {m}"_s, u"bis Ende {m}"_s},
         {u"3 Rechnungen"_s, u"an Tom zahlen"_s}},
        {u"nl"_s,
         {u"voor het eind van de maand"_s, u"eind deze maand"_s},
         {u"voor het einde van de week"_s, u"eind deze week"_s},
         {u"voor het eind van het jaar"_s, u"eind dit jaar"_s},
         {u"eind {m}"_s, u"voor eind {m}"_s},
         {u"3 facturen"_s, u"betalen aan Tom"_s}},
        {u"fr"_s,
         {u"avant la fin du mois"_s, u"fin du mois"_s, u"le dernier jour du mois"_s},
         {u"avant la fin de la semaine"_s},
         {u"avant la fin de l'année"_s, u"fin d'année"_s},
         {u"fin {m}"_s, u"avant la fin {m}"_s},
         {u"payer 3 factures"_s, u"à Tom"_s}},
        {u"es"_s,
         {u"antes de fin de mes"_s, u"a finales de mes"_s, u"a fin de este mes"_s, u"antes de que acabe el mes"_s,
          u"el último día del mes"_s},
         {u"a finales de la semana"_s, u"a finales de semana"_s, u"antes de que termine la semana"_s},
         {u"a finales de año"_s, u"para finales de este año"_s},
         {u"a finales de {m}"_s, u"fin de {m}"_s, u"el último día de {m}"_s},
         {u"pagar 3 facturas"_s, u"a Tom"_s}},
        {u"it"_s,
         {u"entro fine mese"_s, u"a fine mese"_s, u"l'ultimo giorno del mese"_s},
         {u"entro la fine della settimana"_s},
         {u"entro fine anno"_s},
         {u"fine {m}"_s, u"entro fine {m}"_s, u"l'ultimo giorno di {m}"_s},
         {u"pagare 3 fatture"_s, u"a Tom"_s}},
        {u"pt"_s,
         {u"até o fim do mês"_s, u"no final do mês"_s, u"até o final deste mês"_s, u"no último dia do mês"_s},
         {u"até o final da semana"_s, u"até o fim desta semana"_s},
         {u"até o fim do ano"_s, u"no final deste ano"_s},
         {u"no fim de {m}"_s, u"até o final de {m}"_s, u"no último dia de {m}"_s},
         {u"pagar 3 faturas"_s, u"ao Tom"_s}},
        {u"pl"_s,
         {u"do końca miesiąca"_s, u"na koniec miesiąca"_s},
         {u"do końca tygodnia"_s},
         {u"do końca roku"_s},
         {u"do końca {m}"_s, u"pod koniec {m}"_s},
         {u"zapłacić 3 faktury"_s, u"Tomkowi"_s}},
        {u"da"_s,
         {u"inden udgangen af måneden"_s, u"sidst på måneden"_s},
         {u"sidst på ugen"_s},
         {u"inden udgangen af året"_s},
         {u"i slutningen af {m}"_s, u"ultimo {m}"_s},
         {u"betal 3 regninger"_s, u"til Tom"_s}},
        {u"sv"_s,
         {u"innan månadens slut"_s, u"i slutet av månaden"_s},
         {u"i slutet av veckan"_s},
         {u"i slutet av året"_s},
         {u"i slutet av {m}"_s},
         {u"betala 3 räkningar"_s, u"till Tom"_s}},
        {u"nb"_s,
         {u"innen utgangen av måneden"_s, u"i slutten av måneden"_s},
         {u"i slutten av uka"_s},
         {u"innen utgangen av året"_s},
         {u"i slutten av {m}"_s},
         {u"betal 3 regninger"_s, u"til Tom"_s}},
        {u"cs"_s,
         {u"do konce měsíce"_s, u"koncem měsíce"_s},
         {u"do konce týdne"_s},
         {u"do konce roku"_s},
         {u"do konce {m}"_s, u"koncem {m}"_s},
         {u"zaplatit 3 faktury"_s, u"Tomovi"_s}},
        {u"ro"_s,
         {u"până la sfârșitul lunii"_s, u"la finalul lunii"_s},
         {u"până la sfârșitul săptămânii"_s},
         {u"până la sfârșitul anului"_s},
         {u"până la sfârșitul lui {m}"_s},
         {u"plătește 3 facturi"_s, u"lui Tom"_s}},
        {u"hr"_s,
         {u"do kraja mjeseca"_s, u"krajem mjeseca"_s},
         {u"do kraja tjedna"_s},
         {u"do kraja godine"_s},
         {u"do kraja {m}"_s, u"krajem {m}"_s},
         {u"platiti 3 računa"_s, u"Tomu"_s}},
        {u"el"_s,
         {u"μέχρι το τέλος του μήνα"_s, u"στο τέλος του μήνα"_s},
         {u"μέχρι το τέλος της εβδομάδας"_s},
         {u"μέχρι το τέλος του χρόνου"_s},
         {u"τέλος {m}"_s, u"στα τέλη {m}"_s},
         {u"πλήρωσε 3 λογαριασμούς"_s, u"στον Τομ"_s}},
        {u"tr"_s,
         {u"ay sonuna kadar"_s, u"ayın sonunda"_s},
         {u"haftanın sonuna kadar"_s},
         {u"yıl sonuna kadar"_s},
         {u"{m} sonuna kadar"_s, u"{m} sonunda"_s},
         {u"3 faturayı"_s, u"Tom'a öde"_s}},
        {u"fi"_s,
         {u"kuun loppuun mennessä"_s, u"kuukauden lopussa"_s},
         {u"viikon loppuun mennessä"_s},
         {u"vuoden loppuun mennessä"_s},
         {},
         {u"maksa 3 laskua"_s, u"Tomille"_s}},
        {u"hu"_s,
         {u"a hónap végéig"_s, u"hó végén"_s},
         {u"a hét végéig"_s},
         {u"az év végéig"_s},
         {u"{m} végéig"_s, u"{m} végén"_s},
         {u"fizesd ki a 3 számlát"_s, u"Tomnak"_s}},
        {u"he"_s,
         {u"עד סוף החודש"_s, u"בסוף החודש"_s},
         {},
         {u"עד סוף השנה"_s},
         {u"עד סוף {m}"_s, u"בסוף {m}"_s},
         {u"לשלם 3 חשבונות"_s, u"לתום"_s}},
        {u"sw"_s,
         {u"kabla ya mwisho wa mwezi"_s, u"mwishoni mwa mwezi"_s},
         {},
         {u"kabla ya mwisho wa mwaka"_s},
         {u"mwishoni mwa {m}"_s, u"kabla ya mwisho wa {m}"_s},
         {u"lipa ankara 3"_s, u"kwa Tom"_s}},
    };
    ASSERT_EQ(std::size(languages), 20u);
    for (const PeriodLanguage& language : languages) {
        Reader reader(language.code);
        const auto expectAll = [&](const QStringList& phrases, const DateComponents& due) {
            for (const QString& phrase : phrases)
                for (const Line& line : placed(phrase, language.title)) reader.expect(phrase, line, due);
        };
        expectAll(language.months, dayOf(2026, 3, 31));
        expectAll(language.weeks, dayOf(2026, 3, 6));
        expectAll(language.years, dayOf(2026, 12, 31));
        const QLocale locale(language.code);
        for (const QString& lead : language.monthLeads)
            for (int month = 1; month <= 12; ++month) {
                const QString phrase = QString(lead).replace(u"{m}"_s, locale.monthName(month));
                for (const Line& line : placed(phrase, language.title)) reader.expect(lead, line, endOfMonth(month));
            }
    }
}

// A dotted number after a word that names a version, a room, a page, a
// platform, or an amount, and a number before a street, are no times: the
// line keeps them in its title, and a day written beside them stands.
TEST(GeneratedLines, NumbersThatAreNoTimes) {
    struct Language {
        QString code;
        QStringList nouns;
        QString tomorrow;
        Title title;
    };
    const Language languages[] = {
        {u"en"_s,
         {u"version"_s, u"room"_s, u"page"_s, u"pages"_s, u"clause"_s, u"office"_s},
         u"tomorrow"_s,
         {u"check 2 things"_s, u"for Tom"_s}},
        {u"de"_s, {u"Version"_s, u"Raum"_s, u"Gleis"_s}, u"morgen"_s, {u"2 Sachen prüfen"_s, u"für Tom"_s}},
        {u"nl"_s, {u"versie"_s, u"kamer"_s, u"perron"_s}, u"morgen"_s, {u"2 dingen nakijken"_s, u"voor Tom"_s}},
        {u"fr"_s,
         {u"version"_s, u"salle"_s, u"page"_s, u"pages"_s, u"paragraphe"_s, u"bâtiment"_s},
         u"demain"_s,
         {u"vérifier 2 choses"_s, u"pour Tom"_s}},
        {u"es"_s,
         {u"versión"_s, u"sala"_s, u"página"_s, u"apartado"_s, u"despacho"_s, u"artículo"_s},
         u"mañana"_s,
         {u"revisar 2 cosas"_s, u"para Tom"_s}},
        {u"it"_s,
         {u"versione"_s, u"stanza"_s, u"binario"_s, u"paragrafo"_s, u"articolo"_s, u"pagine"_s},
         u"domani"_s,
         {u"controllare 2 cose"_s, u"per Tom"_s}},
        {u"pt"_s,
         {u"versão"_s, u"sala"_s, u"página"_s, u"parágrafo"_s, u"artigo"_s, u"gabinete"_s},
         u"amanhã"_s,
         {u"verificar 2 coisas"_s, u"para o Tom"_s}},
        {u"pl"_s, {u"wersja"_s, u"sala"_s, u"strona"_s}, u"jutro"_s, {u"sprawdzić 2 rzeczy"_s, u"dla Toma"_s}},
        {u"da"_s, {u"version"_s, u"lokale"_s, u"side"_s}, u"i morgen"_s, {u"tjek 2 ting"_s, u"for Tom"_s}},
        {u"sv"_s, {u"version"_s, u"sal"_s, u"sidan"_s}, u"i morgon"_s, {u"kolla 2 saker"_s, u"åt Tom"_s}},
        {u"nb"_s, {u"versjon"_s, u"rom"_s, u"side"_s}, u"i morgen"_s, {u"sjekk 2 ting"_s, u"for Tom"_s}},
        {u"cs"_s, {u"verze"_s, u"místnost"_s, u"strana"_s}, u"zítra"_s, {u"zkontrolovat 2 věci"_s, u"pro Toma"_s}},
        {u"ro"_s, {u"versiunea"_s, u"sala"_s, u"pagina"_s}, u"mâine"_s, {u"verifică 2 lucruri"_s, u"pentru Tom"_s}},
        {u"hr"_s, {u"verzija"_s, u"dvorana"_s, u"stranica"_s}, u"sutra"_s, {u"provjeri 2 stvari"_s, u"za Toma"_s}},
        {u"el"_s, {u"έκδοση"_s, u"αίθουσα"_s, u"σελίδα"_s}, u"αύριο"_s, {u"έλεγξε 2 πράγματα"_s, u"για τον Τομ"_s}},
        {u"tr"_s, {u"sürüm"_s, u"oda"_s, u"sayfa"_s}, u"yarın"_s, {u"Tom'a 2 şeyi"_s, u"sor"_s}},
        {u"fi"_s, {u"versio"_s, u"huone"_s, u"sivu"_s}, u"huomenna"_s, {u"tarkista 2 asiaa"_s, u"Tomille"_s}},
        {u"hu"_s, {u"verzió"_s, u"terem"_s, u"oldal"_s}, u"holnap"_s, {u"nézz meg 2 dolgot"_s, u"Tomnak"_s}},
        {u"he"_s, {u"גרסה"_s, u"חדר"_s, u"עמוד"_s}, u"מחר"_s, {u"לבדוק 2 דברים"_s, u"בשביל תום"_s}},
        {u"sw"_s, {u"toleo"_s, u"chumba"_s, u"ukurasa"_s}, u"kesho"_s, {u"angalia mambo 2"_s, u"kwa Tom"_s}},
    };
    ASSERT_EQ(std::size(languages), 20u);
    for (const Language& language : languages) {
        Reader reader(language.code);
        for (const QString& noun : language.nouns)
            for (int minute = 13; minute <= 59; ++minute) {
                // Hours from 1 to 23, each minute with another.
                const QString number = QString::number(minute % 23 + 1) + u'.' + QString::number(minute);
                for (const Line& line : placed(noun + u' ' + number, language.title)) {
                    reader.expect(noun, {line.text, line.text}, std::nullopt);
                    reader.expect(noun, {line.text + u' ' + language.tomorrow, line.text}, dayOf(2026, 3, 5));
                }
            }
    }
    Reader english(u"en"_s);
    for (const QString& amount : {u"€{n}.50"_s, u"{n}.45 EUR"_s, u"$ {n}.30"_s})
        for (int count = 1; count <= 23; ++count)
            for (const Line& line : placed(u"pay "_s + withCount(amount, count), {u"Tom"_s, u"back"_s}))
                english.expect(amount, {line.text, line.text}, std::nullopt);
    for (const QString& street : {u"at {n} Mill Lane"_s, u"at {n} Baker Street"_s})
        for (int count = 1; count <= 59; ++count) {
            const QString line = u"drop the keys "_s + withCount(street, count);
            english.expect(street, {line, line}, std::nullopt);
            english.expect(street, {line + u" tomorrow"_s, line}, dayOf(2026, 3, 5));
        }
}

// The end of next week (its Friday), of next month and of next year, in
// every language that says them so, anywhere in the line.
TEST(GeneratedLines, EndsOfTheNextPeriods) {
    struct Language {
        QString code;
        QStringList weeks, months, years;
    };
    const Language languages[] = {
        {u"en"_s, {u"by the end of next week"_s}, {u"by the end of next month"_s}, {u"end of next year"_s}},
        {u"de"_s, {u"bis Ende nächster Woche"_s}, {u"bis Ende nächsten Monats"_s}, {u"Ende des nächsten Jahres"_s}},
        {u"nl"_s, {u"eind volgende week"_s}, {u"eind volgende maand"_s}, {u"eind volgend jaar"_s}},
        {u"fr"_s, {u"fin de la semaine prochaine"_s}, {u"avant la fin du mois prochain"_s}, {}},
        {u"es"_s, {u"a finales de la próxima semana"_s}, {u"a finales del mes que viene"_s}, {}},
        {u"it"_s, {u"entro la fine della prossima settimana"_s}, {u"entro fine mese prossimo"_s}, {}},
        {u"pt"_s, {u"até o fim da próxima semana"_s}, {u"até o final do próximo mês"_s}, {}},
        {u"pl"_s, {u"do końca przyszłego tygodnia"_s}, {u"do końca przyszłego miesiąca"_s}, {}},
        {u"cs"_s, {u"do konce příštího týdne"_s}, {u"do konce příštího měsíce"_s}, {}},
        {u"sv"_s, {u"i slutet av nästa vecka"_s}, {u"i slutet av nästa månad"_s}, {}},
        {u"da"_s, {u"i slutningen af næste uge"_s}, {u"i slutningen af næste måned"_s}, {}},
        {u"nb"_s, {u"i slutten av neste uke"_s}, {u"i slutten av neste måned"_s}, {}},
        {u"hu"_s, {u"jövő hét végéig"_s}, {u"a jövő hónap végéig"_s}, {}},
        {u"tr"_s, {u"gelecek haftanın sonuna kadar"_s}, {u"gelecek ayın sonuna kadar"_s}, {}},
        {u"fi"_s, {u"ensi viikon loppuun mennessä"_s}, {u"ensi kuun loppuun mennessä"_s}, {}},
        {u"hr"_s, {u"do kraja idućeg tjedna"_s}, {u"do kraja sljedećeg mjeseca"_s}, {}},
        {u"ro"_s, {u"până la sfârșitul săptămânii viitoare"_s}, {u"până la sfârșitul lunii viitoare"_s}, {}},
        {u"el"_s, {u"μέχρι το τέλος της επόμενης εβδομάδας"_s}, {u"μέχρι το τέλος του επόμενου μήνα"_s}, {}},
        {u"he"_s, {}, {u"עד סוף החודש הבא"_s}, {}},
        {u"sw"_s, {}, {u"kabla ya mwisho wa mwezi ujao"_s}, {}},
    };
    ASSERT_EQ(std::size(languages), 20u);
    for (const Language& language : languages) {
        Reader reader(language.code);
        const std::pair<const QStringList*, DateComponents> periods[] = {{&language.weeks, dayOf(2026, 3, 13)},
                                                                         {&language.months, dayOf(2026, 4, 30)},
                                                                         {&language.years, dayOf(2027, 12, 31)}};
        for (const auto& [phrases, due] : periods)
            for (const QString& phrase : *phrases)
                for (const Line& line : placed(phrase, {u"3 Rechnungen 2026"_s, u"Tom"_s}))
                    reader.expect(phrase, line, due);
    }
}

namespace {

// Phrases of each weekday from Monday to Sunday, read on Wednesday 4 March:
// this week's from today on, next week's Monday and Tuesday.
void expectWeekdays(Reader& reader, const QString& group, const QStringList& mondayToSunday, const Title& title) {
    for (int index = 0; index < 7; ++index)
        for (const Line& line : placed(mondayToSunday[index], title))
            reader.expect(group, line, dayOf(2026, 3, index < 2 ? 9 + index : 2 + index));
}

}  // namespace

// A postposition that closes a date (Turkish "kadar", Finnish "mennessä")
// and a year written first (Hungarian "2026.04.10-ig", "2026. április
// 10-ig") go out of the title with the date, for every day and month.
TEST(GeneratedLines, WordsThatCloseADateLeaveTheTitle) {
    const auto dueOn = [](int month, int day) {
        return dayOf(month < 3 || (month == 3 && day < 4) ? 2027 : 2026, month, day);
    };
    {
        Reader turkish(u"tr"_s);
        const Title title{u"3 faturayı"_s, u"öde"_s};
        // The dative after the number as it is said, and after each month's name.
        const QString numberDatives[] = {u"'e"_s,  u"'ye"_s, u"'e"_s, u"'e"_s, u"'e"_s, u"'ya"_s,
                                         u"'ye"_s, u"'e"_s,  u"'a"_s, u"'a"_s, u"'e"_s, u"'ye"_s};
        const QString months[] = {u"Ocak'a"_s,  u"Şubat'a"_s,   u"Mart'a"_s,   u"Nisan'a"_s,
                                  u"Mayıs'a"_s, u"Haziran'a"_s, u"Temmuz'a"_s, u"Ağustos'a"_s,
                                  u"Eylül'e"_s, u"Ekim'e"_s,    u"Kasım'a"_s,  u"Aralık'a"_s};
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 28; day += 3) {
                const QString numeric =
                    u"%1.%2"_s.arg(day).arg(month, 2, 10, QChar(u'0')) + numberDatives[month - 1] + u" kadar"_s;
                for (const Line& line : placed(numeric, title))
                    turkish.expect(u"15.04'e kadar"_s, line, dueOn(month, day));
                const QString named = QString::number(day) + u' ' + months[month - 1] + u" kadar"_s;
                for (const Line& line : placed(named, title))
                    turkish.expect(u"15 Nisan'a kadar"_s, line, dueOn(month, day));
            }
        expectWeekdays(turkish, u"cumaya kadar"_s,
                       {u"pazartesiye kadar"_s, u"salıya kadar"_s, u"çarşambaya kadar"_s, u"perşembeye kadar"_s,
                        u"cumaya kadar"_s, u"cumartesiye kadar"_s, u"pazara kadar"_s},
                       title);
    }
    {
        Reader finnish(u"fi"_s);
        const Title title{u"maksa 3 laskua"_s, u"Villelle"_s};
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 28; day += 3)
                for (const Line& line : placed(u"%1.%2. mennessä"_s.arg(day).arg(month), title))
                    finnish.expect(u"15.4. mennessä"_s, line, dueOn(month, day));
        expectWeekdays(finnish, u"perjantaihin mennessä"_s,
                       {u"maanantaihin mennessä"_s, u"tiistaihin mennessä"_s, u"keskiviikkoon mennessä"_s,
                        u"torstaihin mennessä"_s, u"perjantaihin mennessä"_s, u"lauantaihin mennessä"_s,
                        u"sunnuntaihin mennessä"_s},
                       title);
    }
    {
        Reader hungarian(u"hu"_s);
        const Title title{u"fizesd ki a 3 számlát"_s, u"Péternek"_s};
        const QString months[] = {u"január"_s,     u"február"_s, u"március"_s,  u"április"_s,
                                  u"május"_s,      u"június"_s,  u"július"_s,   u"augusztus"_s,
                                  u"szeptember"_s, u"október"_s, u"november"_s, u"december"_s};
        expectWeekdays(hungarian, u"péntekig"_s,
                       {u"hétfőig"_s, u"keddig"_s, u"szerdáig"_s, u"csütörtökig"_s, u"péntekig"_s, u"szombatig"_s,
                        u"vasárnapig"_s},
                       title);
        // Written with this year: only the days still ahead.
        for (int month = 4; month <= 12; ++month)
            for (int day = 1; day <= 28; day += 3) {
                const QString numeric = u"2026.%1.%2"_s.arg(month, 2, 10, QChar(u'0')).arg(day, 2, 10, QChar(u'0'));
                for (const QString& written : {numeric + u"-ig"_s, numeric + u'.'})
                    for (const Line& line : placed(written, title))
                        hungarian.expect(u"2026.04.10-ig"_s, line, dayOf(2026, month, day));
                const QString named = u"2026. "_s + months[month - 1] + u' ' + QString::number(day) + u"-ig"_s;
                for (const Line& line : placed(named, title))
                    hungarian.expect(u"2026. április 10-ig"_s, line, dayOf(2026, month, day));
            }
    }
}

namespace {

// A time said on the dial, with "{h}" where its hour goes, and how far it
// lies from that hour ("halb 5" is -30: 4:30).
struct DialTime {
    QString phrase;
    int minutesFromHour;
};

struct DialLanguage {
    QString code;
    std::vector<std::pair<QString, int>> days;  // a day of March 2026 as the language says it
    std::vector<DialTime> times;
    QStringList hourWords;  // "{h}" as a word of each hour from 1 to 12, or digits when empty
    Title title;
};

// On another day than today a time on the dial without its half of the
// day is read as said from six in the morning on: 4:30 is 16:30, 7:30
// stays.
DateComponents onTheDial(int day, int hour, int minutesFromHour) {
    const int onDial = ((hour * 60 + minutesFromHour) % 720 + 720) % 720;
    const int dialHour = onDial / 60 == 0 ? 12 : onDial / 60;
    return timeOf(3, day, dialHour <= 5 ? dialHour + 12 : dialHour, onDial % 60);
}

}  // namespace

// A day is never lost because of the way its time is said: every hour of
// the dial, with its half and quarters as the language says them, after a
// day, in every position of the line.
TEST(GeneratedLines, DaysWithTimesOnTheDial) {
    const DialLanguage languages[] = {
        {u"en"_s,
         {{u"tomorrow"_s, 5}, {u"on Friday"_s, 6}},
         {{u"at half past {h}"_s, 30},
          {u"half past {h}"_s, 30},
          {u"at quarter past {h}"_s, 15},
          {u"at quarter to {h}"_s, -15},
          {u"at a quarter past {h}"_s, 15},
          {u"at a quarter to {h}"_s, -15},
          {u"at ten to {h}"_s, -10},
          {u"at twenty past {h}"_s, 20},
          {u"at five after {h}"_s, 5}},
         {},
         {u"call mum about 2 tickets"_s, u"please"_s}},
        {u"de"_s,
         {{u"morgen"_s, 5}, {u"am Freitag"_s, 6}},
         {{u"um halb {h}"_s, -30}, {u"um Viertel nach {h}"_s, 15}, {u"um Viertel vor {h}"_s, -15}},
         {},
         {u"Mama wegen 2 Karten"_s, u"anrufen"_s}},
        {u"nl"_s,
         {{u"morgen"_s, 5}, {u"vrijdag"_s, 6}},
         {{u"om half {h}"_s, -30}, {u"om kwart over {h}"_s, 15}, {u"om kwart voor {h}"_s, -15}},
         {},
         {u"mama bellen over 2 kaartjes"_s, u"graag"_s}},
        {u"pl"_s,
         {{u"jutro"_s, 5}, {u"w piątek"_s, 6}},
         {{u"o wpół do {h}"_s, -30}},
         {u"pierwszej"_s, u"drugiej"_s, u"trzeciej"_s, u"czwartej"_s, u"piątej"_s, u"szóstej"_s, u"siódmej"_s,
          u"ósmej"_s, u"dziewiątej"_s, u"dziesiątej"_s, u"jedenastej"_s, u"dwunastej"_s},
         {u"zadzwonić do mamy w sprawie 2 biletów"_s, u"pilnie"_s}},
        {u"cs"_s,
         {{u"zítra"_s, 5}, {u"v pátek"_s, 6}},
         {{u"v půl {h}"_s, -30}},
         {u"jedné"_s, u"druhé"_s, u"třetí"_s, u"čtvrté"_s, u"páté"_s, u"šesté"_s, u"sedmé"_s, u"osmé"_s, u"deváté"_s,
          u"desáté"_s, u"jedenácté"_s, u"dvanácté"_s},
         {u"zavolat mámě kvůli 2 lístkům"_s, u"hned"_s}},
        {u"hr"_s,
         {{u"sutra"_s, 5}, {u"u petak"_s, 6}},
         {{u"u pola {h}"_s, -30}},
         {},
         {u"nazvati mamu zbog 2 karte"_s, u"hitno"_s}},
        {u"hu"_s,
         {{u"holnap"_s, 5}, {u"pénteken"_s, 6}},
         {{u"fél {h}-kor"_s, -30}, {u"negyed {h}-kor"_s, -45}, {u"háromnegyed {h}-kor"_s, -15}},
         {},
         {u"hívd fel anyát a 2 jegy miatt"_s, u"sürgősen"_s}},
        {u"fi"_s,
         {{u"huomenna"_s, 5}, {u"perjantaina"_s, 6}},
         {{u"klo puoli {h}"_s, -30}},
         {u"yksi"_s, u"kaksi"_s, u"kolme"_s, u"neljä"_s, u"viisi"_s, u"kuusi"_s, u"seitsemän"_s, u"kahdeksan"_s,
          u"yhdeksän"_s, u"kymmenen"_s, u"yksitoista"_s, u"kaksitoista"_s},
         {u"soita äidille 2 lipusta"_s, u"heti"_s}},
        // Hours in the form of a time, after the half and the quarters.
        {u"fi"_s,
         {{u"huomenna"_s, 5}, {u"perjantaina"_s, 6}},
         {{u"puoli {h}"_s, -30}},
         {u"yhdeltä"_s, u"kahdelta"_s, u"kolmelta"_s, u"neljältä"_s, u"viideltä"_s, u"kuudelta"_s, u"seitsemältä"_s,
          u"kahdeksalta"_s, u"yhdeksältä"_s, u"kymmeneltä"_s, u"yhdeltätoista"_s, u"kahdeltatoista"_s},
         {u"soita äidille 2 lipusta"_s, u"heti"_s}},
        {u"hu"_s,
         {{u"holnap"_s, 5}, {u"pénteken"_s, 6}},
         {{u"fél {h}"_s, -30}, {u"negyed {h}"_s, -45}, {u"háromnegyed {h}"_s, -15}},
         {u"egykor"_s, u"kettőkor"_s, u"háromkor"_s, u"négykor"_s, u"ötkor"_s, u"hatkor"_s, u"hétkor"_s, u"nyolckor"_s,
          u"kilenckor"_s, u"tízkor"_s, u"tizenegykor"_s, u"tizenkettőkor"_s},
         {u"hívd fel anyát a 2 jegy miatt"_s, u"sürgősen"_s}},
        {u"he"_s,
         {{u"מחר"_s, 5}},
         {{u"ב-{h} וחצי"_s, 30}, {u"ב-{h} ורבע"_s, 15}},
         {},
         {u"להתקשר לאמא על 2 כרטיסים"_s, u"דחוף"_s}},
        {u"es"_s,
         {{u"mañana"_s, 5}, {u"el viernes"_s, 6}},
         {{u"a las {h} y media"_s, 30},
          {u"a las {h} y cuarto"_s, 15},
          {u"a las {h} y diez"_s, 10},
          {u"a las {h} menos diez"_s, -10},
          {u"a las {h} y veinticinco"_s, 25},
          {u"sobre las {h} y veinte"_s, 20}},
         {},
         {u"llamar a mamá por 2 entradas"_s, u"urgente"_s}},
        {u"it"_s,
         {{u"domani"_s, 5}, {u"venerdì"_s, 6}},
         {{u"alle {h} e mezza"_s, 30},
          {u"alle {h} e un quarto"_s, 15},
          {u"alle {h} e dieci"_s, 10},
          {u"alle {h} meno dieci"_s, -10},
          {u"alle {h} e tre quarti"_s, 45},
          {u"verso le {h} e venti"_s, 20}},
         {},
         {u"chiamare mamma per 2 biglietti"_s, u"subito"_s}},
        {u"pt"_s,
         {{u"amanhã"_s, 5}, {u"na sexta-feira"_s, 6}},
         {{u"às {h} e meia"_s, 30},
          {u"às {h} e um quarto"_s, 15},
          {u"às {h} e dez"_s, 10},
          {u"às {h} menos dez"_s, -10},
          {u"às dez para as {h}"_s, -10},
          {u"lá pelas {h} e vinte"_s, 20}},
         {},
         {u"ligar para a mãe sobre 2 bilhetes"_s, u"já"_s}},
    };
    for (const DialLanguage& language : languages) {
        Reader reader(language.code);
        for (const auto& [day, dayOfMarch] : language.days)
            for (const DialTime& time : language.times)
                for (int hour = 1; hour <= 12; ++hour) {
                    const QString said =
                        language.hourWords.isEmpty() ? QString::number(hour) : language.hourWords[hour - 1];
                    const QString timeSaid = QString(time.phrase).replace(u"{h}"_s, said);
                    // The day first, and the time first ("at quarter to 4 tomorrow"),
                    // but in German and Spanish "morgen" and "mañana" after a time
                    // are its morning.
                    QStringList phrases = {day + u' ' + timeSaid};
                    if (language.code != u"de"_s && language.code != u"es"_s) phrases.append(timeSaid + u' ' + day);
                    for (const QString& phrase : phrases)
                        for (const Line& line : placed(phrase, language.title))
                            reader.expect(time.phrase, line, onTheDial(dayOfMarch, hour, time.minutesFromHour));
                }
    }
}

namespace {

// A count as ICU spells it in a language, in the named rule set (a case)
// or the default.
QString spelled(const QString& code, int count, const QString& ruleSet = {}) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(code.toUtf8().constData());
    icu::RuleBasedNumberFormat format(icu::URBNF_SPELLOUT, locale, status);
    if (!ruleSet.isEmpty())
        format.setDefaultRuleSet(
            icu::UnicodeString(reinterpret_cast<const UChar*>(ruleSet.utf16()), static_cast<int32_t>(ruleSet.size())),
            status);
    icu::UnicodeString text;
    format.format(count, text);
    if (U_FAILURE(status)) return {};
    // ICU marks where a long word may break ("tjugo\u00ADett"); nobody types that.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length()).remove(QChar(0x00AD));
}

}  // namespace

// Spans counted in words, every count from 1 to 59 as the language spells
// it, and hours said in the form that makes them a time, read whole and
// gone from the title.
TEST(GeneratedLines, HoursAndSpansInWords) {
    struct Language {
        QString code;
        QString phrase;  // "{w}" where the count goes
        QString ruleSet;
        Title title;
    };
    const Language languages[] = {
        {u"en"_s, u"in {w} minutes"_s, {}, {u"call 2 plumbers"_s, u"now"_s}},
        {u"de"_s, u"in {w} Minuten"_s, {}, {u"2 Klempner"_s, u"anrufen"_s}},
        {u"sv"_s, u"om {w} minuter"_s, {}, {u"ring 2 rörmokare"_s, u"nu"_s}},
        {u"tr"_s, u"{w} dakika sonra"_s, {}, {u"2 tesisatçıyı"_s, u"ara"_s}},
        {u"hu"_s, u"{w} perc múlva"_s, {}, {u"hívj fel 2 szerelőt"_s, u"most"_s}},
        {u"fi"_s, u"{w} minuutin päästä"_s, u"%spellout-cardinal-genitive"_s, {u"soita 2 putkimiehelle"_s, u"nyt"_s}},
        {u"sw"_s, u"baada ya dakika {w}"_s, {}, {u"mpigie fundi 2"_s, u"sasa"_s}},
        {u"fr"_s, u"dans {w} minutes"_s, {}, {u"appeler 2 plombiers"_s, u"vite"_s}},
        {u"es"_s, u"en {w} minutos"_s, {}, {u"llamar a 2 fontaneros"_s, u"ya"_s}},
        {u"it"_s, u"tra {w} minuti"_s, {}, {u"chiamare 2 idraulici"_s, u"subito"_s}},
        {u"pt"_s, u"daqui a {w} minutos"_s, {}, {u"ligar para 2 encanadores"_s, u"já"_s}},
    };
    for (const Language& language : languages) {
        Reader reader(language.code);
        // From two: one takes the singular unit ("in einer Minute"), which
        // ICU's plain "eins" before the plural is not.
        for (int count = 2; count <= 59; ++count) {
            const QString word = spelled(language.code, count, language.ruleSet);
            ASSERT_FALSE(word.isEmpty()) << language.code.toStdString() << " " << count;
            const QString phrase = QString(language.phrase).replace(u"{w}"_s, word);
            for (const Line& line : placed(phrase, language.title))
                reader.expect(language.phrase, line, minutesAhead(count));
        }
    }
    // Half an hour and a quarter said whole, after the language's marker, in
    // every language.
    const std::pair<QString, std::vector<FixedSpan>> wholeSpans[] = {
        {u"pl"_s, {{u"za pół godziny"_s, 30}, {u"za kwadrans"_s, 15}}},
        {u"cs"_s, {{u"za půl hodiny"_s, 30}, {u"za čtvrt hodiny"_s, 15}}},
        {u"hr"_s, {{u"za pola sata"_s, 30}, {u"za četvrt sata"_s, 15}}},
        {u"he"_s, {{u"בעוד חצי שעה"_s, 30}, {u"בעוד רבע שעה"_s, 15}}},
        {u"el"_s, {{u"σε μισή ώρα"_s, 30}, {u"σε ένα τέταρτο"_s, 15}}},
        {u"ro"_s, {{u"peste o jumătate de oră"_s, 30}, {u"peste un sfert de oră"_s, 15}}},
        {u"sv"_s, {{u"om en halvtimme"_s, 30}, {u"om en kvart"_s, 15}}},
        {u"nb"_s, {{u"om en halvtime"_s, 30}, {u"om et kvarter"_s, 15}}},
        {u"da"_s, {{u"om en halv time"_s, 30}, {u"om et kvarter"_s, 15}}},
        {u"nl"_s, {{u"over een half uur"_s, 30}, {u"over een kwartier"_s, 15}}},
        {u"it"_s, {{u"tra mezz'ora"_s, 30}, {u"tra un quarto d'ora"_s, 15}}},
        {u"pt"_s, {{u"daqui a meia hora"_s, 30}, {u"daqui a um quarto de hora"_s, 15}}},
        {u"fr"_s, {{u"dans une demi-heure"_s, 30}, {u"dans un quart d'heure"_s, 15}}},
        {u"es"_s, {{u"dentro de media hora"_s, 30}, {u"dentro de un cuarto de hora"_s, 15}}},
        {u"de"_s, {{u"in einer halben Stunde"_s, 30}, {u"in einer Viertelstunde"_s, 15}}},
        {u"en"_s, {{u"in half an hour"_s, 30}, {u"in a quarter of an hour"_s, 15}}},
    };
    for (const auto& [code, spans] : wholeSpans) {
        Reader reader(code);
        for (const FixedSpan& span : spans)
            // Not a number first: "za kwadrans 2" is a quarter to two.
            for (const Line& line : placed(span.phrase, {u"kup 2 bilety"_s, u"dla Ani"_s}))
                reader.expect(span.phrase, line, minutesAhead(span.minutes));
    }
    struct Hours {
        QString code;
        QStringList words;  // of each hour from 1 to 12
        QString tonight;    // the evening of today, which places the hour
        Title title;
    };
    const Hours hours[] = {
        {u"fi"_s,
         {u"yhdeltä"_s, u"kahdelta"_s, u"kolmelta"_s, u"neljältä"_s, u"viideltä"_s, u"kuudelta"_s, u"seitsemältä"_s,
          u"kahdeksalta"_s, u"yhdeksältä"_s, u"kymmeneltä"_s, u"yhdeltätoista"_s, u"kahdeltatoista"_s},
         u"tänä iltana"_s,
         {u"sauna 2 kaverin"_s, u"kanssa"_s}},
        {u"he"_s,
         {u"באחת"_s, u"בשתיים"_s, u"בשלוש"_s, u"בארבע"_s, u"בחמש"_s, u"בשש"_s, u"בשבע"_s, u"בשמונה"_s, u"בתשע"_s,
          u"בעשר"_s, u"באחת עשרה"_s, u"בשתים עשרה"_s},
         u"הערב"_s,
         {u"פגישה עם 2 חברים"_s, u"בקפה"_s}},
    };
    for (const Hours& language : hours) {
        Reader reader(language.code);
        for (int hour = 1; hour <= 12; ++hour) {
            const QString& word = language.words[hour - 1];
            // At 10:00, the hour as said from six in the morning on: today's
            // from ten on, else tomorrow's.
            for (const Line& line : placed(word, language.title)) {
                const int onDial = hour <= 5 ? hour + 12 : hour;
                reader.expect(u"the hour"_s, line, onDial >= 10 ? timeOf(3, 4, onDial, 0) : timeOf(3, 5, onDial, 0));
            }
            // This evening: from five in the afternoon on.
            if (hour >= 5 && hour <= 11)
                for (const Line& line : placed(language.tonight + u' ' + word, language.title))
                    reader.expect(u"this evening"_s, line, timeOf(3, 4, hour + 12, 0));
        }
    }
}

namespace {

// A calendar date of a line read on 4 March 2026: from today on this year's,
// before it next year's.
DateComponents nextDate(int month, int day) {
    return dayOf(month < 3 || (month == 3 && day < 4) ? 2027 : 2026, month, day);
}

}  // namespace

// Words that lead to a day ("d'ici samedi", "no later than Friday", "a más
// tardar el 15 de abril") and that close it ("vendredi au plus tard") go out
// of the title with the day: after each weekday, each date and the ends of
// periods, first, in the middle and last in the line.
TEST(GeneratedLines, WordsThatLeadToADayLeaveTheTitle) {
    struct Language {
        QString code;
        QStringList weekdayLeads;  // "{d}" where the weekday goes
        QStringList dateLeads;     // "{n}" the day, "{m}" the month's name
        QStringList endLeads;      // before the end of this month: "{e}"
        QString endOfMonth;
        QStringList weekdays;  // Monday to Sunday
        Title title;
    };
    const Language languages[] = {
        {u"fr"_s,
         {u"d'ici {d}"_s, u"d’ici {d}"_s, u"au plus tard {d}"_s, u"{d} au plus tard"_s, u"jusqu'à {d}"_s,
          u"{d} dernier délai"_s},
         {u"d'ici le {n} {m}"_s, u"au plus tard le {n} {m}"_s, u"jusqu'au {n} {m}"_s, u"le {n} {m} au plus tard"_s},
         {u"d'ici la {e}"_s, u"d'ici {e}"_s, u"au plus tard à la {e}"_s},
         u"fin du mois"_s,
         {u"lundi"_s, u"mardi"_s, u"mercredi"_s, u"jeudi"_s, u"vendredi"_s, u"samedi"_s, u"dimanche"_s},
         {u"rendre 3 livres"_s, u"à la bibliothèque"_s}},
        {u"es"_s,
         {u"antes del {d}"_s, u"hasta el {d}"_s, u"a más tardar el {d}"_s, u"el {d} a más tardar"_s,
          u"como muy tarde el {d}"_s},
         {u"antes del {n} de {m}"_s, u"a más tardar el {n} de {m}"_s, u"hasta el {n} de {m}"_s},
         {u"antes de {e}"_s, u"a más tardar a {e}"_s},
         u"fin de mes"_s,
         {u"lunes"_s, u"martes"_s, u"miércoles"_s, u"jueves"_s, u"viernes"_s, u"sábado"_s, u"domingo"_s},
         {u"devolver 3 libros"_s, u"a la biblioteca"_s}},
        {u"it"_s,
         {u"entro {d}"_s, u"entro e non oltre {d}"_s, u"al più tardi {d}"_s, u"{d} al più tardi"_s, u"prima di {d}"_s},
         {u"entro il {n} {m}"_s, u"entro e non oltre il {n} {m}"_s, u"non oltre il {n} {m}"_s},
         {u"entro {e}"_s, u"al più tardi a {e}"_s},
         u"fine mese"_s,
         {u"lunedì"_s, u"martedì"_s, u"mercoledì"_s, u"giovedì"_s, u"venerdì"_s, u"sabato"_s, u"domenica"_s},
         {u"restituire 3 libri"_s, u"alla biblioteca"_s}},
        {u"pt"_s,
         {u"até {d}"_s, u"no máximo até {d}"_s, u"o mais tardar na {d}"_s, u"{d} no máximo"_s, u"antes de {d}"_s},
         {u"até {n} de {m}"_s, u"até o dia {n} de {m}"_s, u"o mais tardar até {n} de {m}"_s},
         {u"até o {e}"_s, u"no máximo até o {e}"_s},
         u"fim do mês"_s,
         // Monday to Friday as they are said, without "-feira".
         {u"segunda"_s, u"terça"_s, u"quarta"_s, u"quinta"_s, u"sexta"_s, u"sábado"_s, u"domingo"_s},
         {u"devolver 3 livros"_s, u"à biblioteca"_s}},
        {u"en"_s,
         {u"no later than {d}"_s, u"by {d} at the latest"_s, u"not later than {d}"_s},
         {u"no later than {m} {n}"_s, u"by {n} {m} at the latest"_s},
         {u"no later than the {e}"_s},
         u"end of the month"_s,
         {u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s, u"Thursday"_s, u"Friday"_s, u"Saturday"_s, u"Sunday"_s},
         {u"return 3 books"_s, u"to the library"_s}},
    };
    for (const Language& language : languages) {
        Reader reader(language.code);
        for (const QString& lead : language.weekdayLeads) {
            QStringList phrases;
            for (const QString& weekday : language.weekdays) phrases.append(QString(lead).replace(u"{d}"_s, weekday));
            expectWeekdays(reader, lead, phrases, language.title);
        }
        const QLocale locale(language.code);
        for (const QString& lead : language.dateLeads)
            for (int month = 1; month <= 12; ++month)
                for (int day = 1; day <= 28; day += 9) {
                    const QString phrase = QString(lead)
                                               .replace(u"{n}"_s, QString::number(day))
                                               .replace(u"{m}"_s, locale.monthName(month, QLocale::LongFormat));
                    for (const Line& line : placed(phrase, language.title))
                        reader.expect(lead, line, nextDate(month, day));
                }
        for (const QString& lead : language.endLeads)
            for (const Line& line : placed(QString(lead).replace(u"{e}"_s, language.endOfMonth), language.title))
                reader.expect(lead, line, dayOf(2026, 3, 31));
    }
}

// An amount written with its currency's word after it ("12.50 euros") is no
// time, for every hour and minute, with and without a day beside it.
TEST(GeneratedLines, AmountsWithTheirCurrencyWordAreNoTimes) {
    struct Language {
        QString code;
        QStringList amounts;  // "{n}" where the number goes
        QString tomorrow;
        Title title;
    };
    const Language languages[] = {
        {u"en"_s, {u"{n} dollars"_s, u"{n} euros"_s, u"{n} pounds"_s}, u"tomorrow"_s, {u"pay Tom"_s, u"back"_s}},
        {u"fr"_s, {u"{n} euros"_s, u"{n} €"_s}, u"demain"_s, {u"rembourser"_s, u"à Tom"_s}},
        {u"es"_s, {u"{n} euros"_s, u"{n} pesos"_s, u"{n} dólares"_s}, u"mañana"_s, {u"devolver"_s, u"a Tom"_s}},
        {u"it"_s, {u"{n} euro"_s, u"{n} dollari"_s}, u"domani"_s, {u"restituire"_s, u"a Tom"_s}},
        {u"pt"_s, {u"{n} reais"_s, u"{n} euros"_s}, u"amanhã"_s, {u"devolver"_s, u"ao Tom"_s}},
    };
    for (const Language& language : languages) {
        Reader reader(language.code);
        for (const QString& amount : language.amounts)
            for (int minute = 13; minute <= 59; ++minute) {
                const QString number = QString::number(minute % 23 + 1) + u'.' + QString::number(minute);
                for (const Line& line : placed(QString(amount).replace(u"{n}"_s, number), language.title)) {
                    reader.expect(amount, {line.text, line.text}, std::nullopt);
                    reader.expect(amount, {line.text + u' ' + language.tomorrow, line.text}, dayOf(2026, 3, 5));
                }
            }
    }
}

// Three quarters of an hour, said whole, from now.
TEST(GeneratedLines, ThreeQuartersOfAnHourFromNow) {
    const std::pair<QString, QStringList> languages[] = {
        {u"en"_s, {u"in three quarters of an hour"_s}},
        {u"fr"_s, {u"dans trois quarts d'heure"_s, u"d'ici trois quarts d’heure"_s}},
        {u"es"_s, {u"en tres cuartos de hora"_s, u"dentro de tres cuartos de hora"_s}},
        {u"it"_s, {u"tra tre quarti d'ora"_s, u"fra tre quarti d’ora"_s}},
        {u"pt"_s, {u"daqui a três quartos de hora"_s, u"em três quartos de hora"_s}},
    };
    for (const auto& [code, phrases] : languages) {
        Reader reader(code);
        for (const QString& phrase : phrases)
            for (const Line& line : placed(phrase, {u"take 2 pizzas"_s, u"out"_s}))
                reader.expect(phrase, line, minutesAhead(45));
    }
}

// The end of a month whose name an apostrophe joins to the word before it
// ("fin d'avril", "alla fine d’ottobre").
TEST(GeneratedLines, EndsOfMonthsJoinedByAnApostrophe) {
    const std::pair<QString, QStringList> languages[] = {
        {u"fr"_s, {u"fin d'{m}"_s, u"à la fin d’{m}"_s, u"d'ici la fin d'{m}"_s}},
        {u"it"_s, {u"fine d'{m}"_s, u"entro la fine d’{m}"_s}},
    };
    for (const auto& [code, leads] : languages) {
        Reader reader(code);
        const QLocale locale(code);
        for (const QString& lead : leads)
            for (const int month : {4, 8, 10}) {  // the months whose names start with a vowel
                const QString phrase = QString(lead).replace(u"{m}"_s, locale.monthName(month));
                for (const Line& line : placed(phrase, {u"payer 3 factures"_s, u"Tom"_s}))
                    reader.expect(lead, line, endOfMonth(month));
            }
    }
}

// An hour said in words after the words that make it one: one o'clock
// ("a la una", "all'una", "à uma") and the hours past noon ("alle
// diciassette", "à dix-sept heures"), after a day and before it.
TEST(GeneratedLines, HoursInWordsAfterTheirMarker) {
    struct Language {
        QString code;
        QStringList days;   // tomorrow, Friday
        QString one;        // one o'clock
        QStringList hours;  // "{h}" the hour in words
        Title title;
    };
    const Language languages[] = {
        {u"es"_s,
         {u"mañana"_s, u"el viernes"_s},
         u"a la una"_s,
         {u"a las {h}"_s, u"a las {h} horas"_s},
         {u"llamar a mamá por 2 entradas"_s, u"urgente"_s}},
        {u"it"_s,
         {u"domani"_s, u"venerdì"_s},
         u"all'una"_s,
         {u"alle {h}"_s, u"verso le {h}"_s},
         {u"chiamare mamma per 2 biglietti"_s, u"subito"_s}},
        {u"pt"_s,
         {u"amanhã"_s, u"na sexta-feira"_s},
         u"à uma"_s,
         {u"às {h}"_s, u"às {h} horas"_s},
         {u"ligar para a mãe sobre 2 bilhetes"_s, u"já"_s}},
        {u"fr"_s,
         {u"demain"_s, u"vendredi"_s},
         u"à une heure"_s,
         {u"à {h} heures"_s, u"vers {h} heures"_s},
         {u"appeler maman pour 2 billets"_s, u"vite"_s}},
    };
    for (const Language& language : languages) {
        Reader reader(language.code);
        for (int index = 0; index < 2; ++index) {
            const QString& day = language.days[index];
            const int dayOfMarch = 5 + index;
            // "mañana" after a time is its morning: the day goes first there.
            const auto expectBoth = [&](const QString& group, const QString& time, int hour) {
                QStringList phrases = {day + u' ' + time};
                if (language.code != u"es"_s) phrases.append(time + u' ' + day);
                for (const QString& phrase : phrases)
                    for (const Line& line : placed(phrase, language.title))
                        reader.expect(group, line, timeOf(3, dayOfMarch, hour, 0));
            };
            expectBoth(language.one, language.one, 13);
            for (const QString& form : language.hours)
                for (int hour = 13; hour <= 23; ++hour)
                    expectBoth(form, QString(form).replace(u"{h}"_s, spelled(language.code, hour)), hour);
        }
    }
}

// Spans of hours and minutes: written as a clock time after their lead
// ("dans 1h30"), and whole hours with the minutes of the dial after them
// ("dans une heure et quart", "daqui a duas horas e dez"). Never a time of
// day.
TEST(GeneratedLines, SpansOfHoursAndMinutes) {
    struct Language {
        QString code;
        QString lead;
        QStringList hours;                          // one, two, three hours
        std::vector<std::pair<QString, int>> dial;  // the minutes after them
        Title title;
    };
    const Language languages[] = {
        {u"fr"_s,
         u"dans"_s,
         {u"une heure"_s, u"deux heures"_s, u"trois heures"_s},
         {{u"et quart"_s, 15}, {u"dix"_s, 10}, {u"vingt"_s, 20}},
         {u"sortir 2 pains"_s, u"du four"_s}},
        {u"es"_s,
         u"en"_s,
         {u"una hora"_s, u"dos horas"_s, u"tres horas"_s},
         {{u"y cuarto"_s, 15}, {u"y diez"_s, 10}, {u"y veinte"_s, 20}},
         {u"sacar 2 panes"_s, u"del horno"_s}},
        {u"it"_s,
         u"tra"_s,
         {u"un'ora"_s, u"due ore"_s, u"tre ore"_s},
         {{u"e un quarto"_s, 15}, {u"e dieci"_s, 10}, {u"e venti"_s, 20}},
         {u"togliere 2 pani"_s, u"dal forno"_s}},
        {u"pt"_s,
         u"daqui a"_s,
         {u"uma hora"_s, u"duas horas"_s, u"três horas"_s},
         {{u"e um quarto"_s, 15}, {u"e quinze"_s, 15}, {u"e dez"_s, 10}},
         {u"tirar 2 pães"_s, u"do forno"_s}},
    };
    for (const Language& language : languages) {
        Reader reader(language.code);
        for (int hours = 1; hours <= 3; ++hours)
            for (const auto& [minutesSaid, minutes] : language.dial) {
                const QString phrase = language.lead + u' ' + language.hours[hours - 1] + u' ' + minutesSaid;
                for (const Line& line : placed(phrase, language.title))
                    reader.expect(u"hours and the dial"_s, line, minutesAhead(hours * 60 + minutes));
            }
        for (int hours = 0; hours <= 9; ++hours)
            for (int minutes = 5; minutes <= 55; minutes += 10) {
                const QString phrase = language.lead + u' ' + u"%1h%2"_s.arg(hours).arg(minutes, 2, 10, QChar(u'0'));
                for (const Line& line : placed(phrase, language.title))
                    reader.expect(u"1h30"_s, line, minutesAhead(hours * 60 + minutes));
            }
    }
}

// The minutes written after the hour word: "à 16 h 30", "a las 17 horas
// 15", after a day and before it.
TEST(GeneratedLines, MinutesAfterTheHourWord) {
    const std::pair<QString, QStringList> languages[] = {
        {u"fr"_s, {u"demain à {h} h {m}"_s, u"demain à {h} heures {m}"_s, u"à {h} h {m} demain"_s}},
        {u"es"_s, {u"mañana a las {h} horas {m}"_s}},
        {u"pt"_s, {u"amanhã às {h} horas {m}"_s, u"às {h} horas {m} amanhã"_s}},
    };
    for (const auto& [code, forms] : languages) {
        Reader reader(code);
        for (const QString& form : forms)
            for (int hour = 10; hour <= 23; ++hour)
                for (int minute = 5; minute <= 55; minute += 5) {
                    const QString phrase = QString(form)
                                               .replace(u"{h}"_s, QString::number(hour))
                                               .replace(u"{m}"_s, u"%1"_s.arg(minute, 2, 10, QChar(u'0')));
                    for (const Line& line : placed(phrase, {u"appeler 2 clients"_s, u"Tom"_s}))
                        reader.expect(form, line, timeOf(3, 5, hour, minute));
                }
    }
}

// A weekday with the word for next after it ("el viernes que viene",
// "sexta que vem"): the first after today, its words out of the title.
TEST(GeneratedLines, WeekdaysWithNextAfterThem) {
    const std::pair<QString, QStringList> languages[] = {
        {u"es"_s,
         {u"el lunes que viene"_s, u"el martes que viene"_s, u"el miércoles que viene"_s, u"el jueves que viene"_s,
          u"hasta el viernes que viene"_s, u"para el sábado que viene"_s, u"antes del domingo que viene"_s}},
        {u"pt"_s,
         {u"segunda que vem"_s, u"terça que vem"_s, u"quarta que vem"_s, u"até quinta que vem"_s, u"na sexta que vem"_s,
          u"no sábado que vem"_s, u"até domingo que vem"_s}},
    };
    for (const auto& [code, mondayToSunday] : languages) {
        Reader reader(code);
        for (int index = 0; index < 7; ++index)
            for (const Line& line : placed(mondayToSunday[index], {u"pagar 3 facturas"_s, u"Tom"_s}))
                reader.expect(mondayToSunday[index], line, dayOf(2026, 3, index < 3 ? 9 + index : 2 + index));
    }
}

// Hours and a half written with a decimal mark: "in 1.5 hours", "dans 2,5
// heures".
TEST(GeneratedLines, HoursAndAHalfWithADecimalMark) {
    const std::pair<QString, QString> languages[] = {
        {u"en"_s, u"in {n}.5 hours"_s}, {u"fr"_s, u"dans {n},5 heures"_s},   {u"es"_s, u"en {n},5 horas"_s},
        {u"it"_s, u"tra {n},5 ore"_s},  {u"pt"_s, u"daqui a {n},5 horas"_s},
    };
    for (const auto& [code, phrase] : languages) {
        Reader reader(code);
        for (int hours = 1; hours <= 9; ++hours)
            for (const Line& line : placed(withCount(phrase, hours), {u"start 2 loads"_s, u"of laundry"_s}))
                reader.expect(phrase, line, minutesAhead(hours * 60 + 30));
    }
}

// Hours written with their letter after a count: "en 2 h", "daqui a 3 h".
TEST(GeneratedLines, HoursWrittenWithTheirLetter) {
    const std::pair<QString, QStringList> languages[] = {
        {u"fr"_s, {u"dans {n} h"_s}},
        {u"es"_s, {u"en {n} h"_s, u"dentro de {n} h"_s}},
        {u"it"_s, {u"tra {n} h"_s}},
        {u"pt"_s, {u"daqui a {n} h"_s, u"em {n} h"_s}},
    };
    for (const auto& [code, phrases] : languages) {
        Reader reader(code);
        for (const QString& phrase : phrases)
            for (int hours = 1; hours <= 23; ++hours)
                for (const Line& line : placed(withCount(phrase, hours), {u"call 2 plumbers"_s, u"now"_s}))
                    reader.expect(phrase, line, minutesAhead(hours * 60));
    }
}

// The weekend said without "this" ("el fin de semana", "el finde"): its
// Saturday, as "este fin de semana" is.
TEST(GeneratedLines, TheWeekendWithoutThis) {
    Reader reader(u"es"_s);
    for (const QString& phrase : {u"el fin de semana"_s, u"para el fin de semana"_s, u"el finde"_s})
        for (const Line& line : placed(phrase, {u"limpiar 2 cuartos"_s, u"de la casa"_s}))
            reader.expect(phrase, line, dayOf(2026, 3, 7));
}

// A clock marker between the two numbers of a range that a word names
// ("pages 12 à 15") makes no time, with or without a day beside it.
TEST(GeneratedLines, RangesThatAWordNamesAreNoTimes) {
    Reader reader(u"fr"_s);
    for (const QString& noun : {u"pages"_s, u"chapitres"_s, u"salles"_s})
        for (int first = 1; first <= 20; ++first) {
            const QString range = noun + u' ' + QString::number(first) + u" à "_s + QString::number(first + 3);
            for (const Line& line : placed(range, {u"lire"_s, u"pour Tom"_s})) {
                reader.expect(noun, {line.text, line.text}, std::nullopt);
                reader.expect(noun, {line.text + u" demain"_s, line.text}, dayOf(2026, 3, 5));
            }
        }
}
