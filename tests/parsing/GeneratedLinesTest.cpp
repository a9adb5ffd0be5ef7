#include "parsing/QuickAddParser.h"
#include "parsing/TaskSplitter.h"
#include "platform/core/Calendar.h"
#include "platform/core/TimeZone.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <unicode/rbnf.h>

#include <functional>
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

// Each counted phrase with every count from `from` to `to` (and the minutes
// said after its unit), and each phrase that says its span in full.
void expectSpans(const SpanLanguage& language, int from, int to, int minutesMore) {
    Reader reader(language.code);
    for (const Span& span : language.counted)
        for (int count = from; count <= to; ++count)
            for (const Line& line : placed(withCount(span.phrase, count), language.title))
                reader.expect(span.phrase, line, minutesAhead(count * span.minutesPerCount + minutesMore));
    for (const FixedSpan& span : language.fixed)
        for (const Line& line : placed(span.phrase, language.title))
            reader.expect(span.phrase, line, minutesAhead(span.minutes));
}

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
    for (const SpanLanguage& language : languages) expectSpans(language, 1, 59, 0);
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
         {u"bis Ende des Monats"_s, u"zum Monatsende"_s, u"Monatsende"_s, u"bis zum Ende des Monats"_s,
          u"gegen Ende des Monats"_s, u"spätestens Ende des Monats"_s, u"am Ende des Monats"_s,
          u"bis Ende diesen Monats"_s},
         {u"bis Ende der Woche"_s, u"Ende dieser Woche"_s, u"bis zum Ende der Woche"_s, u"am Ende der Woche"_s},
         {u"bis Ende des Jahres"_s, u"zum Jahresende"_s, u"bis Jahresende"_s, u"bis zum Ende des Jahres"_s},
         {u"Ende {m}"_s, u"bis Ende {m}"_s, u"gegen Ende {m}"_s, u"bis spätestens Ende {m}"_s},
         {u"3 Rechnungen"_s, u"an Tom zahlen"_s}},
        {u"nl"_s,
         {u"voor het eind van de maand"_s, u"eind deze maand"_s, u"aan het eind van de maand"_s,
          u"tegen het einde van de maand"_s, u"uiterlijk eind van de maand"_s, u"voor het einde van deze maand"_s},
         {u"voor het einde van de week"_s, u"eind deze week"_s, u"aan het einde van de week"_s,
          u"tegen het eind van deze week"_s},
         {u"voor het eind van het jaar"_s, u"eind dit jaar"_s, u"aan het eind van het jaar"_s,
          u"voor het einde van dit jaar"_s},
         {u"eind {m}"_s, u"voor eind {m}"_s, u"aan het eind van {m}"_s, u"uiterlijk eind {m}"_s},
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
         {u"do końca miesiąca"_s, u"na koniec miesiąca"_s, u"przed końcem miesiąca"_s, u"z końcem miesiąca"_s,
          u"do końca bieżącego miesiąca"_s},
         {u"do końca tygodnia"_s, u"przed końcem tygodnia"_s, u"z końcem tygodnia"_s},
         {u"do końca roku"_s, u"przed końcem roku"_s, u"z końcem roku"_s},
         {u"do końca {m}"_s, u"pod koniec {m}"_s, u"przed końcem {m}"_s, u"z końcem {m}"_s},
         {u"zapłacić 3 faktury"_s, u"Tomkowi"_s}},
        {u"da"_s,
         {u"inden udgangen af måneden"_s, u"sidst på måneden"_s, u"ved udgangen af måneden"_s,
          u"inden månedens udgang"_s, u"med udgangen af denne måned"_s, u"i slutningen af måneden"_s},
         {u"sidst på ugen"_s, u"inden ugens udgang"_s, u"ved udgangen af ugen"_s, u"i slutningen af ugen"_s},
         {u"inden udgangen af året"_s, u"ved årets udgang"_s, u"i slutningen af året"_s},
         {u"i slutningen af {m}"_s, u"ultimo {m}"_s, u"inden udgangen af {m}"_s, u"ved udgangen af {m}"_s,
          u"mod slutningen af {m}"_s},
         {u"betal 3 regninger"_s, u"til Tom"_s}},
        {u"sv"_s,
         {u"innan månadens slut"_s, u"i slutet av månaden"_s, u"före månadens slut"_s, u"senast i slutet av månaden"_s,
          u"mot slutet av månaden"_s, u"i slutet av den här månaden"_s},
         {u"i slutet av veckan"_s, u"före veckans slut"_s, u"innan slutet av veckan"_s,
          u"i slutet av den här veckan"_s},
         {u"i slutet av året"_s, u"före årets slut"_s, u"senast i slutet av året"_s},
         {u"i slutet av {m}"_s, u"före slutet av {m}"_s, u"mot slutet av {m}"_s},
         {u"betala 3 räkningar"_s, u"till Tom"_s}},
        {u"nb"_s,
         {u"innen utgangen av måneden"_s, u"i slutten av måneden"_s, u"før utgangen av måneden"_s,
          u"mot slutten av måneden"_s, u"ved månedens slutt"_s, u"innen slutten av denne måneden"_s},
         {u"i slutten av uka"_s, u"innen slutten av uka"_s, u"før utgangen av uken"_s, u"i slutten av denne uka"_s},
         {u"innen utgangen av året"_s, u"før slutten av året"_s, u"ved årets slutt"_s},
         {u"i slutten av {m}"_s, u"innen utgangen av {m}"_s, u"før slutten av {m}"_s, u"mot slutten av {m}"_s},
         {u"betal 3 regninger"_s, u"til Tom"_s}},
        {u"cs"_s,
         {u"do konce měsíce"_s, u"koncem měsíce"_s, u"před koncem měsíce"_s, u"na konci měsíce"_s},
         {u"do konce týdne"_s, u"před koncem týdne"_s, u"na konci týdne"_s},
         {u"do konce roku"_s, u"před koncem roku"_s, u"na konci roku"_s},
         {u"do konce {m}"_s, u"koncem {m}"_s, u"před koncem {m}"_s, u"na konci {m}"_s},
         {u"zaplatit 3 faktury"_s, u"Tomovi"_s}},
        {u"ro"_s,
         {u"până la sfârșitul lunii"_s, u"la finalul lunii"_s, u"înainte de sfârșitul lunii"_s},
         {u"până la sfârșitul săptămânii"_s, u"înainte de sfârșitul săptămânii"_s, u"până la finele săptămânii"_s,
          u"până la sfârșitul acestei săptămâni"_s},
         {u"până la sfârșitul anului"_s, u"înainte de sfârșitul anului"_s},
         {u"până la sfârșitul lui {m}"_s, u"înainte de sfârșitul lui {m}"_s, u"până la sfârșitul lunii {m}"_s,
          u"la sfârșitul lunii {m}"_s},
         {u"plătește 3 facturi"_s, u"lui Tom"_s}},
        {u"hr"_s,
         {u"do kraja mjeseca"_s, u"krajem mjeseca"_s, u"prije kraja mjeseca"_s, u"na kraju mjeseca"_s},
         {u"do kraja tjedna"_s, u"prije kraja tjedna"_s, u"na kraju tjedna"_s, u"do kraja ovoga tjedna"_s},
         {u"do kraja godine"_s, u"prije kraja godine"_s, u"na kraju godine"_s},
         {u"do kraja {m}"_s, u"krajem {m}"_s, u"prije kraja {m}"_s},
         {u"platiti 3 računa"_s, u"Tomu"_s}},
        {u"el"_s,
         {u"μέχρι το τέλος του μήνα"_s, u"στο τέλος του μήνα"_s, u"έως το τέλος του μήνα"_s,
          u"πριν το τέλος του μήνα"_s, u"μέχρι το τέλος αυτού του μήνα"_s},
         {u"μέχρι το τέλος της εβδομάδας"_s, u"έως το τέλος της εβδομάδας"_s, u"ως το τέλος της εβδομάδας"_s},
         {u"μέχρι το τέλος του χρόνου"_s, u"έως το τέλος της χρονιάς"_s},
         {u"τέλος {m}"_s, u"στα τέλη {m}"_s, u"έως το τέλος {m}"_s, u"μέχρι το τέλος {m}"_s},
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
        {u"de"_s,
         {u"Version"_s, u"Raum"_s, u"Gleis"_s, u"Update"_s, u"Firmware"_s, u"Besprechungsraum"_s, u"Saal"_s, u"Nr."_s},
         u"morgen"_s,
         {u"2 Sachen prüfen"_s, u"für Tom"_s}},
        {u"nl"_s,
         {u"versie"_s, u"kamer"_s, u"perron"_s, u"update"_s, u"vergaderzaal"_s, u"blz."_s},
         u"morgen"_s,
         {u"2 dingen nakijken"_s, u"voor Tom"_s}},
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
        {u"pl"_s,
         {u"wersja"_s, u"sala"_s, u"strona"_s, u"do wersji"_s, u"w pokoju"_s, u"w sali"_s, u"na stronie"_s,
          u"rozdział"_s, u"w gabinecie"_s, u"w biurze"_s, u"punkt"_s},
         u"jutro"_s,
         {u"sprawdzić 2 rzeczy"_s, u"dla Toma"_s}},
        {u"da"_s,
         {u"version"_s, u"lokale"_s, u"side"_s, u"opdatering"_s, u"mødelokale"_s, u"siden"_s, u"nr."_s},
         u"i morgen"_s,
         {u"tjek 2 ting"_s, u"for Tom"_s}},
        {u"sv"_s,
         {u"version"_s, u"sal"_s, u"sidan"_s, u"uppdatering"_s, u"konferensrum"_s, u"kapitlet"_s},
         u"i morgon"_s,
         {u"kolla 2 saker"_s, u"åt Tom"_s}},
        {u"nb"_s,
         {u"versjon"_s, u"rom"_s, u"side"_s, u"oppdatering"_s, u"møterom"_s, u"versjonen"_s, u"nr."_s},
         u"i morgen"_s,
         {u"sjekk 2 ting"_s, u"for Tom"_s}},
        {u"cs"_s,
         {u"verze"_s, u"místnost"_s, u"strana"_s, u"na verzi"_s, u"v místnosti"_s, u"v kanceláři"_s, u"v učebně"_s,
          u"na straně"_s, u"v ordinaci"_s, u"článek"_s},
         u"zítra"_s,
         {u"zkontrolovat 2 věci"_s, u"pro Toma"_s}},
        {u"ro"_s,
         {u"versiunea"_s, u"sala"_s, u"pagina"_s, u"la versiunea"_s, u"în sala"_s, u"biroul"_s, u"în camera"_s,
          u"la pagina"_s, u"la cabinetul"_s, u"articolul"_s},
         u"mâine"_s,
         {u"verifică 2 lucruri"_s, u"pentru Tom"_s}},
        {u"hr"_s,
         {u"verzija"_s, u"dvorana"_s, u"stranica"_s, u"na verziju"_s, u"u uredu"_s, u"u sobi"_s, u"u učionici"_s,
          u"u dvorani"_s, u"na stranici"_s, u"u ordinaciji"_s, u"članak"_s},
         u"sutra"_s,
         {u"provjeri 2 stvari"_s, u"za Toma"_s}},
        {u"el"_s,
         {u"έκδοση"_s, u"αίθουσα"_s, u"σελίδα"_s, u"στην έκδοση"_s, u"στην αίθουσα"_s, u"στο γραφείο"_s,
          u"στο δωμάτιο"_s, u"στη σελίδα"_s, u"στο ιατρείο"_s, u"άρθρο"_s},
         u"αύριο"_s,
         {u"έλεγξε 2 πράγματα"_s, u"για τον Τομ"_s}},
        {u"tr"_s, {u"sürüm"_s, u"oda"_s, u"sayfa"_s, u"madde"_s}, u"yarın"_s, {u"Tom'a 2 şeyi"_s, u"sor"_s}},
        {u"fi"_s, {u"versio"_s, u"huone"_s, u"sivu"_s}, u"huomenna"_s, {u"tarkista 2 asiaa"_s, u"Tomille"_s}},
        {u"hu"_s, {u"verzió"_s, u"terem"_s, u"oldal"_s, u"pont"_s}, u"holnap"_s, {u"nézz meg 2 dolgot"_s, u"Tomnak"_s}},
        {u"he"_s, {u"גרסה"_s, u"חדר"_s, u"עמוד"_s}, u"מחר"_s, {u"לבדוק 2 דברים"_s, u"בשביל תום"_s}},
        {u"sw"_s,
         {u"toleo"_s, u"chumba"_s, u"ukurasa"_s, u"kifungu"_s},
         u"kesho"_s,
         {u"angalia mambo 2"_s, u"kwa Tom"_s}},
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
        {u"de"_s,
         {u"bis Ende nächster Woche"_s, u"Ende der kommenden Woche"_s, u"bis zum Ende der nächsten Woche"_s,
          u"Ende nächste Woche"_s},
         {u"bis Ende nächsten Monats"_s, u"bis Ende des kommenden Monats"_s, u"Ende nächsten Monat"_s},
         {u"Ende des nächsten Jahres"_s, u"bis Ende nächsten Jahres"_s}},
        {u"nl"_s,
         {u"eind volgende week"_s, u"voor het einde van volgende week"_s, u"aan het eind van volgende week"_s},
         {u"eind volgende maand"_s, u"tegen het einde van volgende maand"_s},
         {u"eind volgend jaar"_s, u"eind van volgend jaar"_s}},
        {u"fr"_s, {u"fin de la semaine prochaine"_s}, {u"avant la fin du mois prochain"_s}, {}},
        {u"es"_s, {u"a finales de la próxima semana"_s}, {u"a finales del mes que viene"_s}, {}},
        {u"it"_s, {u"entro la fine della prossima settimana"_s}, {u"entro fine mese prossimo"_s}, {}},
        {u"pt"_s, {u"até o fim da próxima semana"_s}, {u"até o final do próximo mês"_s}, {}},
        {u"pl"_s, {u"do końca przyszłego tygodnia"_s}, {u"do końca przyszłego miesiąca"_s}, {}},
        {u"cs"_s, {u"do konce příštího týdne"_s}, {u"do konce příštího měsíce"_s}, {}},
        {u"sv"_s,
         {u"i slutet av nästa vecka"_s, u"före slutet av nästa vecka"_s},
         {u"i slutet av nästa månad"_s, u"mot slutet av nästa månad"_s},
         {u"i slutet av nästa år"_s}},
        {u"da"_s,
         {u"i slutningen af næste uge"_s, u"inden udgangen af næste uge"_s},
         {u"i slutningen af næste måned"_s, u"ved udgangen af næste måned"_s},
         {u"inden udgangen af næste år"_s}},
        {u"nb"_s,
         {u"i slutten av neste uke"_s, u"innen utgangen av neste uke"_s},
         {u"i slutten av neste måned"_s, u"før slutten av neste måned"_s},
         {u"innen utgangen av neste år"_s}},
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

// Which day of its name a weekday's phrase says.
enum class Coming { fromToday, afterToday };

// Phrases of each weekday from Monday to Sunday, read on Wednesday 4 March:
// this week's from today on, next week's Monday and Tuesday; said with the
// word for next, the first after today (Wednesday the 11th).
void expectWeekdays(Reader& reader, const QString& group, const QStringList& mondayToSunday, const Title& title,
                    Coming coming = Coming::fromToday) {
    const int nextWeeks = coming == Coming::fromToday ? 2 : 3;  // the first days that are next week's
    for (int index = 0; index < 7; ++index)
        for (const Line& line : placed(mondayToSunday[index], title))
            reader.expect(group, line, dayOf(2026, 3, index < nextWeeks ? 9 + index : 2 + index));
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
    // "Inclusive" after the day it closes, a weekday's or a date's.
    struct Inclusive {
        QString code;
        QString onFriday;
        QString onApril17;
        Title title;
    };
    for (const Inclusive& c : {
             Inclusive{u"en"_s,
                       u"until Friday inclusive"_s,
                       u"until 17 April inclusive"_s,
                       {u"send the 3 forms"_s, u"to Sam"_s}},
             Inclusive{u"es"_s,
                       u"hasta el viernes inclusive"_s,
                       u"hasta el 17 de abril inclusive"_s,
                       {u"presentar la solicitud"_s, u"de beca"_s}},
             Inclusive{u"fr"_s,
                       u"jusqu'à vendredi inclus"_s,
                       u"jusqu'au 17 avril inclus"_s,
                       {u"s'inscrire au tournoi"_s, u"de tennis"_s}},
             Inclusive{u"it"_s,
                       u"fino a venerdì compreso"_s,
                       u"fino al 17 aprile compreso"_s,
                       {u"consegnare i 3 moduli"_s, u"a Sara"_s}},
             Inclusive{u"pt"_s,
                       u"até sexta-feira inclusive"_s,
                       u"até 17 de abril inclusive"_s,
                       {u"entregar o formulário"_s, u"da bolsa"_s}},
             Inclusive{u"hu"_s,
                       u"péntekig bezárólag"_s,
                       u"április 17-ig bezárólag"_s,
                       {u"pályázatot beadni"_s, u"Péternek"_s}},
         }) {
        Reader reader(c.code);
        for (const Line& line : placed(c.onFriday, c.title)) reader.expect(c.onFriday, line, dayOf(2026, 3, 6));
        for (const Line& line : placed(c.onApril17, c.title)) reader.expect(c.onApril17, line, dayOf(2026, 4, 17));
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

// The last hour on the dial read in the afternoon when nothing says its
// half of the day: six where the clock shows 12 hours (English's here),
// five where it shows 24.
int lastAfternoonHour(const QString& code) { return code == u"en"_s ? 6 : 5; }

// On another day than today a time on the dial without its half of the
// day is read as said from six in the morning on (seven on a 12-hour
// clock): 4:30 is 16:30, 7:30 stays.
DateComponents onTheDial(const QString& code, int day, int hour, int minutesFromHour) {
    const int onDial = ((hour * 60 + minutesFromHour) % 720 + 720) % 720;
    const int dialHour = onDial / 60 == 0 ? 12 : onDial / 60;
    return timeOf(3, day, dialHour <= lastAfternoonHour(code) ? dialHour + 12 : dialHour, onDial % 60);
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
        // The hours said in words, one o'clock as "eins".
        {u"de"_s,
         {{u"morgen"_s, 5}, {u"am Freitag"_s, 6}},
         {{u"um halb {h}"_s, -30}, {u"um Viertel vor {h}"_s, -15}, {u"um dreiviertel {h}"_s, -15}},
         {u"eins"_s, u"zwei"_s, u"drei"_s, u"vier"_s, u"fünf"_s, u"sechs"_s, u"sieben"_s, u"acht"_s, u"neun"_s,
          u"zehn"_s, u"elf"_s, u"zwölf"_s},
         {u"Mama wegen 2 Karten"_s, u"anrufen"_s}},
        {u"da"_s,
         {{u"i morgen"_s, 5}, {u"på fredag"_s, 6}},
         {{u"kl. halv {h}"_s, -30}, {u"kvart over {h}"_s, 15}, {u"kvart i {h}"_s, -15}, {u"klokken {h}"_s, 0}},
         {},
         {u"ring til mor om 2 billetter"_s, u"snart"_s}},
        {u"sv"_s,
         {{u"imorgon"_s, 5}, {u"på fredag"_s, 6}},
         {{u"klockan halv {h}"_s, -30}, {u"kvart över {h}"_s, 15}, {u"kvart i {h}"_s, -15}, {u"kl {h}"_s, 0}},
         {},
         {u"ring mamma om 2 biljetter"_s, u"snart"_s}},
        {u"nb"_s,
         {{u"i morgen"_s, 5}, {u"fredag"_s, 6}},
         {{u"klokka halv {h}"_s, -30}, {u"kvart over {h}"_s, 15}, {u"kvart på {h}"_s, -15}, {u"klokken {h}"_s, 0}},
         {},
         {u"ring mamma om 2 billetter"_s, u"snart"_s}},
        {u"nl"_s,
         {{u"morgen"_s, 5}, {u"vrijdag"_s, 6}},
         {{u"om half {h}"_s, -30}, {u"om kwart over {h}"_s, 15}, {u"om kwart voor {h}"_s, -15}},
         {},
         {u"mama bellen over 2 kaartjes"_s, u"graag"_s}},
        {u"pl"_s,
         {{u"jutro"_s, 5}, {u"w piątek"_s, 6}},
         {{u"o wpół do {h}"_s, -30}, {u"o wpol do {h}"_s, -30}},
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
         {{u"klo puoli {h}"_s, -30}, {u"kello vartin yli {h}"_s, 15}, {u"klo varttia vaille {h}"_s, -15}},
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
        // A quarter to the hour, "ל" glued to it: "ברבע לחמש".
        {u"he"_s,
         {{u"מחר"_s, 5}, {u"ביום שישי"_s, 6}},
         {{u"ברבע ל{h}"_s, -15}, {u"רבע ל{h}"_s, -15}},
         {u"אחת"_s, u"שתיים"_s, u"שלוש"_s, u"ארבע"_s, u"חמש"_s, u"שש"_s, u"שבע"_s, u"שמונה"_s, u"תשע"_s, u"עשר"_s,
          u"אחת עשרה"_s, u"שתים עשרה"_s},
         {u"להתקשר לאמא על 2 כרטיסים"_s, u"דחוף"_s}},
        {u"he"_s,
         {{u"מחר"_s, 5}, {u"ביום שישי"_s, 6}},
         {{u"{h} וחצי"_s, 30}, {u"{h} ורבע"_s, 15}},
         {u"באחת"_s, u"בשתיים"_s, u"בשלוש"_s, u"בארבע"_s, u"בחמש"_s, u"בשש"_s, u"בשבע"_s, u"בשמונה"_s, u"בתשע"_s,
          u"בעשר"_s, u"באחת עשרה"_s, u"בשתים עשרה"_s},
         {u"להתקשר לאמא על 2 כרטיסים"_s, u"דחוף"_s}},
        {u"tr"_s,
         {{u"yarın"_s, 5}, {u"cuma"_s, 6}},
         {{u"{h} buçukta"_s, 30}, {u"saat {h} buçukta"_s, 30}},
         {},
         {u"2 bilet için annemi"_s, u"ara"_s}},
        // The case each dial word asks of its hour: "dörde çeyrek kala", "dördü çeyrek geçe".
        {u"tr"_s,
         {{u"yarın"_s, 5}, {u"cuma"_s, 6}},
         {{u"{h} çeyrek kala"_s, -15}},
         {u"bire"_s, u"ikiye"_s, u"üçe"_s, u"dörde"_s, u"beşe"_s, u"altıya"_s, u"yediye"_s, u"sekize"_s, u"dokuza"_s,
          u"ona"_s, u"on bire"_s, u"on ikiye"_s},
         {u"2 bilet için annemi"_s, u"ara"_s}},
        {u"tr"_s,
         {{u"yarın"_s, 5}, {u"cuma"_s, 6}},
         {{u"{h} çeyrek geçe"_s, 15}},
         {u"biri"_s, u"ikiyi"_s, u"üçü"_s, u"dördü"_s, u"beşi"_s, u"altıyı"_s, u"yediyi"_s, u"sekizi"_s, u"dokuzu"_s,
          u"onu"_s, u"on biri"_s, u"on ikiyi"_s},
         {u"2 bilet için annemi"_s, u"ara"_s}},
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
                    // are its morning, and Turkish says the day before its time.
                    QStringList phrases = {day + u' ' + timeSaid};
                    if (language.code != u"de"_s && language.code != u"es"_s && language.code != u"tr"_s)
                        phrases.append(timeSaid + u' ' + day);
                    for (const QString& phrase : phrases)
                        for (const Line& line : placed(phrase, language.title))
                            reader.expect(time.phrase, line,
                                          onTheDial(language.code, dayOfMarch, hour, time.minutesFromHour));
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
        {u"da"_s, u"om {w} minutter"_s, {}, {u"ring til 2 blikkenslagere"_s, u"nu"_s}},
        {u"nb"_s, u"om {w} minutter"_s, {}, {u"ring 2 rørleggere"_s, u"nå"_s}},
        {u"nl"_s, u"over {w} minuten"_s, {}, {u"bel 2 loodgieters"_s, u"nu"_s}},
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
        {u"pl"_s, {{u"za pół godziny"_s, 30}, {u"za kwadrans"_s, 15}, {u"za pol godziny"_s, 30}}},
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

// A day after the word that leads it, in the case that word asks for ("do
// czwartku", "do petka", "μέχρι την Τρίτη", "până vineri"), and a day of a
// month after the same words: the lead goes out of the title with the day,
// first, in the middle and last.
TEST(GeneratedLines, DaysAfterTheirLeadInItsCase) {
    struct Language {
        QString code;
        std::vector<QStringList> weekdays;  // Monday to Sunday, a list for each lead
        QStringList datedLeads;             // "{d}" where the day of April goes
        QStringList tomorrows;              // "until tomorrow", "for tomorrow"
        QStringList endsOfToday;            // "by the end of the day"
        Title title;
    };
    const Language languages[] = {
        {u"pl"_s,
         {{u"do poniedziałku"_s, u"do wtorku"_s, u"do środy"_s, u"do czwartku"_s, u"do piątku"_s, u"do soboty"_s,
           u"do niedzieli"_s},
          {u"najpóźniej do poniedziałku"_s, u"najpóźniej we wtorek"_s, u"najpóźniej w środę"_s,
           u"najpóźniej w czwartek"_s, u"najpóźniej do piątku"_s, u"najpóźniej do soboty"_s,
           u"najpóźniej w niedzielę"_s},
          {u"do poniedziałku włącznie"_s, u"do wtorku włącznie"_s, u"do środy włącznie"_s, u"do czwartku najpóźniej"_s,
           u"do piątku najpóźniej"_s, u"do soboty włącznie"_s, u"do niedzieli najpóźniej"_s}},
         {u"do {d} kwietnia"_s, u"najpóźniej do {d} kwietnia"_s},
         {u"do jutra"_s, u"na jutro"_s, u"najpóźniej jutro"_s},
         {u"do końca dnia"_s, u"przed końcem dnia"_s},
         {u"zwrócić 3 książki"_s, u"do biblioteki"_s}},
        {u"cs"_s,
         {{u"do pondělí"_s, u"do úterý"_s, u"do středy"_s, u"do čtvrtka"_s, u"do pátku"_s, u"do soboty"_s,
           u"do neděle"_s},
          {u"nejpozději v pondělí"_s, u"nejpozději do úterý"_s, u"nejpozději ve středu"_s, u"nejpozději do čtvrtka"_s,
           u"nejpozději v pátek"_s, u"nejpozději do soboty"_s, u"nejpozději v neděli"_s},
          {u"do pondělí včetně"_s, u"do úterý včetně"_s, u"do středy nejpozději"_s, u"do čtvrtka včetně"_s,
           u"do pátku nejpozději"_s, u"do soboty včetně"_s, u"do neděle nejpozději"_s}},
         {u"do {d}. dubna"_s, u"nejpozději do {d}. dubna"_s},
         {u"do zítřka"_s, u"na zítra"_s, u"nejpozději zítra"_s},
         {u"do konce dne"_s, u"koncem dne"_s},
         {u"vrátit 3 knihy"_s, u"Petrovi"_s}},
        {u"hr"_s,
         {{u"do ponedjeljka"_s, u"do utorka"_s, u"do srijede"_s, u"do četvrtka"_s, u"do petka"_s, u"do subote"_s,
           u"do nedjelje"_s},
          {u"najkasnije do ponedjeljka"_s, u"najkasnije u utorak"_s, u"najkasnije u srijedu"_s,
           u"najkasnije do četvrtka"_s, u"najkasnije u petak"_s, u"najkasnije do subote"_s, u"najkasnije u nedjelju"_s},
          {u"do ponedjeljka uključivo"_s, u"do utorka najkasnije"_s, u"do srijede uključivo"_s,
           u"do četvrtka najkasnije"_s, u"do petka uključivo"_s, u"do subote najkasnije"_s,
           u"do nedjelje uključivo"_s}},
         {u"do {d}. travnja"_s, u"najkasnije do {d}. travnja"_s},
         {u"do sutra"_s, u"za sutra"_s, u"najkasnije sutra"_s},
         {u"do kraja dana"_s, u"krajem dana"_s},
         {u"vratiti 3 knjige"_s, u"Ani"_s}},
        {u"ro"_s,
         {{u"până luni"_s, u"până marți"_s, u"până miercuri"_s, u"până joi"_s, u"până vineri"_s, u"până sâmbătă"_s,
           u"până duminică"_s},
          {u"cel târziu luni"_s, u"cel târziu marți"_s, u"cel târziu miercuri"_s, u"cel mai târziu joi"_s,
           u"cel târziu până vineri"_s, u"cel târziu sâmbătă"_s, u"cel mai târziu duminică"_s},
          {u"până luni inclusiv"_s, u"marți cel târziu"_s, u"până miercuri inclusiv"_s, u"joi cel mai târziu"_s,
           u"până vineri inclusiv"_s, u"sâmbătă cel târziu"_s, u"până duminică inclusiv"_s},
          {u"pentru luni"_s, u"pentru marți"_s, u"pentru miercuri"_s, u"pentru joi"_s, u"pentru vineri"_s,
           u"pentru sâmbătă"_s, u"pentru duminică"_s}},
         {u"până la {d} aprilie"_s, u"până pe {d} aprilie"_s, u"cel târziu pe {d} aprilie"_s},
         {u"până mâine"_s, u"pentru mâine"_s, u"cel târziu mâine"_s},
         {u"până la sfârșitul zilei"_s, u"la finalul zilei"_s},
         {u"returnează 3 cărți"_s, u"Ioanei"_s}},
        {u"el"_s,
         {{u"μέχρι τη Δευτέρα"_s, u"μέχρι την Τρίτη"_s, u"μέχρι την Τετάρτη"_s, u"μέχρι την Πέμπτη"_s,
           u"μέχρι την Παρασκευή"_s, u"μέχρι το Σάββατο"_s, u"μέχρι την Κυριακή"_s},
          {u"έως τη Δευτέρα"_s, u"έως την Τρίτη"_s, u"έως την Τετάρτη"_s, u"έως την Πέμπτη"_s, u"έως την Παρασκευή"_s,
           u"έως το Σάββατο"_s, u"έως την Κυριακή"_s},
          {u"ως τη Δευτέρα"_s, u"ως την Τρίτη"_s, u"ως την Τετάρτη"_s, u"ως την Πέμπτη"_s, u"ως την Παρασκευή"_s,
           u"ως το Σάββατο"_s, u"ως την Κυριακή"_s},
          {u"το αργότερο μέχρι τη Δευτέρα"_s, u"το αργότερο την Τρίτη"_s, u"το αργότερο έως την Τετάρτη"_s,
           u"το αργότερο μέχρι την Πέμπτη"_s, u"το αργότερο ως την Παρασκευή"_s, u"το αργότερο το Σάββατο"_s,
           u"το αργότερο μέχρι την Κυριακή"_s},
          {u"τη Δευτέρα το αργότερο"_s, u"την Τρίτη το αργότερο"_s, u"την Τετάρτη το αργότερο"_s,
           u"την Πέμπτη το αργότερο"_s, u"την Παρασκευή το αργότερο"_s, u"το Σάββατο το αργότερο"_s,
           u"την Κυριακή το αργότερο"_s},
          {u"για τη Δευτέρα"_s, u"για την Τρίτη"_s, u"για την Τετάρτη"_s, u"για την Πέμπτη"_s, u"για την Παρασκευή"_s,
           u"για το Σάββατο"_s, u"για την Κυριακή"_s}},
         {u"έως τις {d} Απριλίου"_s, u"μέχρι τις {d} Απριλίου"_s, u"ως τις {d} Απριλίου"_s, u"έως {d} Απριλίου"_s},
         {u"μέχρι αύριο"_s, u"για αύριο"_s, u"το αργότερο αύριο"_s},
         {u"μέχρι το τέλος της μέρας"_s, u"έως το τέλος της ημέρας"_s},
         {u"επιστροφή 3 βιβλίων"_s, u"στη Μαρία"_s}},
    };
    for (const Language& language : languages) {
        Reader reader(language.code);
        for (const QStringList& weekdays : language.weekdays)
            expectWeekdays(reader, weekdays.front(), weekdays, language.title);
        for (const QString& tomorrow : language.tomorrows)
            for (const Line& line : placed(tomorrow, language.title)) reader.expect(tomorrow, line, dayOf(2026, 3, 5));
        for (const QString& today : language.endsOfToday)
            for (const Line& line : placed(today, language.title)) reader.expect(today, line, dayOf(2026, 3, 4));
        for (const QString& lead : language.datedLeads)
            for (int day = 1; day <= 30; ++day)
                for (const Line& line : placed(QString(lead).replace(u"{d}"_s, QString::number(day)), language.title))
                    reader.expect(lead, line, dayOf(2026, 4, day));
    }
}

namespace {

// A count from 1 to 59 as a language's speakers say it before a unit, with
// the unit in the form the count asks for; empty where the language says
// that count otherwise.
struct CountedSpan {
    QString code;
    QString name;  // of the failures shown
    std::function<QString(int)> phrase;
    int minutesPerCount = 1;
    Title title;
};

// 1–9, 10–19 and the tens from 20, as the words of a language.
struct NumberWords {
    QStringList units;  // 1–9
    QStringList teens;  // 10–19
    QStringList tens;   // 20, 30, 40, 50

    QString said(int count, const QString& join) const {
        if (count < 10) return units[count - 1];
        if (count < 20) return teens[count - 10];
        const QString& ten = tens[count / 10 - 2];
        return count % 10 == 0 ? ten : ten + join + units[count % 10 - 1];
    }
};

// Polish and Croatian: the few form (2–4, not 12–14) and the many.
bool takesFewForm(int count) { return count % 10 >= 2 && count % 10 <= 4 && (count % 100 < 12 || count % 100 > 14); }

}  // namespace

// Spans counted in words as the language's own grammar joins count and unit
// ("za dwadzieścia dwie minuty", "za pětadvacet minut", "za dvadeset pet
// minuta", "peste douăzeci și cinci de minute", "σε είκοσι εφτά λεπτά"),
// every count from 2 to 59, first, in the middle and last.
TEST(GeneratedLines, SpansCountedInWordsWithTheirUnitsForm) {
    const NumberWords polish{
        {u"jeden"_s, u"dwie"_s, u"trzy"_s, u"cztery"_s, u"pięć"_s, u"sześć"_s, u"siedem"_s, u"osiem"_s, u"dziewięć"_s},
        {u"dziesięć"_s, u"jedenaście"_s, u"dwanaście"_s, u"trzynaście"_s, u"czternaście"_s, u"piętnaście"_s,
         u"szesnaście"_s, u"siedemnaście"_s, u"osiemnaście"_s, u"dziewiętnaście"_s},
        {u"dwadzieścia"_s, u"trzydzieści"_s, u"czterdzieści"_s, u"pięćdziesiąt"_s}};
    const NumberWords czech{
        {u"jedna"_s, u"dva"_s, u"tři"_s, u"čtyři"_s, u"pět"_s, u"šest"_s, u"sedm"_s, u"osm"_s, u"devět"_s},
        {u"deset"_s, u"jedenáct"_s, u"dvanáct"_s, u"třináct"_s, u"čtrnáct"_s, u"patnáct"_s, u"šestnáct"_s,
         u"sedmnáct"_s, u"osmnáct"_s, u"devatenáct"_s},
        {u"dvacet"_s, u"třicet"_s, u"čtyřicet"_s, u"padesát"_s}};
    const NumberWords croatian{
        {u"jednu"_s, u"dvije"_s, u"tri"_s, u"četiri"_s, u"pet"_s, u"šest"_s, u"sedam"_s, u"osam"_s, u"devet"_s},
        {u"deset"_s, u"jedanaest"_s, u"dvanaest"_s, u"trinaest"_s, u"četrnaest"_s, u"petnaest"_s, u"šesnaest"_s,
         u"sedamnaest"_s, u"osamnaest"_s, u"devetnaest"_s},
        {u"dvadeset"_s, u"trideset"_s, u"četrdeset"_s, u"pedeset"_s}};
    const NumberWords romanian{
        {u"unu"_s, u"două"_s, u"trei"_s, u"patru"_s, u"cinci"_s, u"șase"_s, u"șapte"_s, u"opt"_s, u"nouă"_s},
        {u"zece"_s, u"unsprezece"_s, u"douăsprezece"_s, u"treisprezece"_s, u"paisprezece"_s, u"cincisprezece"_s,
         u"șaisprezece"_s, u"șaptesprezece"_s, u"optsprezece"_s, u"nouăsprezece"_s},
        {u"douăzeci"_s, u"treizeci"_s, u"patruzeci"_s, u"cincizeci"_s}};
    // Greek as it is spoken and typed: "εφτά", "οχτώ", "εννιά".
    const NumberWords greek{
        {u"ένα"_s, u"δύο"_s, u"τρία"_s, u"τέσσερα"_s, u"πέντε"_s, u"έξι"_s, u"εφτά"_s, u"οχτώ"_s, u"εννιά"_s},
        {u"δέκα"_s, u"έντεκα"_s, u"δώδεκα"_s, u"δεκατρία"_s, u"δεκατέσσερα"_s, u"δεκαπέντε"_s, u"δεκαέξι"_s,
         u"δεκαεφτά"_s, u"δεκαοχτώ"_s, u"δεκαεννιά"_s},
        {u"είκοσι"_s, u"τριάντα"_s, u"σαράντα"_s, u"πενήντα"_s}};
    const CountedSpan spans[] = {
        {u"pl"_s,
         u"za … minut"_s,
         [&](int n) { return u"za "_s + polish.said(n, u" "_s) + (takesFewForm(n) ? u" minuty"_s : u" minut"_s); },
         1,
         {u"wyjąć 2 ciasta"_s, u"z piekarnika"_s}},
        {u"cs"_s,
         u"za …advacet minut"_s,
         [&](int n) {
             // From 21 the units first, as most say it; the tens first take
             // the case of their units, which varies from speaker to speaker.
             if (n > 20 && n % 10 != 0)
                 return u"za "_s + czech.units[n % 10 - 1] + u'a' + czech.tens[n / 10 - 2] + u" minut"_s;
             return u"za "_s + czech.said(n, u" "_s) + (n >= 2 && n <= 4 ? u" minuty"_s : u" minut"_s);
         },
         1,
         {u"vyndat 2 koláče"_s, u"z trouby"_s}},
        {u"cs"_s,
         u"za dvacet … minut"_s,
         [&](int n) { return n > 20 && n % 10 >= 5 ? u"za "_s + czech.said(n, u" "_s) + u" minut"_s : QString(); },
         1,
         {u"vyndat 2 koláče"_s, u"z trouby"_s}},
        {u"hr"_s,
         u"za … minuta"_s,
         [&](int n) {
             const QString unit = n % 10 == 1 && n != 11 ? u" minutu"_s : takesFewForm(n) ? u" minute"_s : u" minuta"_s;
             return u"za "_s + croatian.said(n, u" "_s) + unit;
         },
         1,
         {u"izvaditi 2 kolača"_s, u"iz pećnice"_s}},
        {u"ro"_s,
         u"peste … de minute"_s,
         [&](int n) {
             // "de" before the unit from twenty on.
             return u"peste "_s + romanian.said(n, u" și "_s) + (n >= 20 ? u" de minute"_s : u" minute"_s);
         },
         1,
         {u"scoate 2 prăjituri"_s, u"din cuptor"_s}},
        {u"el"_s,
         u"σε … λεπτά"_s,
         [&](int n) { return u"σε "_s + greek.said(n, u" "_s) + u" λεπτά"_s; },
         1,
         {u"βγάλε 2 κέικ"_s, u"από τον φούρνο"_s}},
        {u"pl"_s,
         u"za … godzin"_s,
         [&](int n) {
             if (n > 12) return QString();
             return u"za "_s + polish.said(n, u" "_s) + (takesFewForm(n) ? u" godziny"_s : u" godzin"_s);
         },
         60,
         {u"zadzwonić do 2 klientów"_s, u"z biura"_s}},
        {u"hr"_s,
         u"za … sati"_s,
         [&](int n) {
             if (n > 12) return QString();
             const QStringList hours = {u"jedan"_s, u"dva"_s, u"tri"_s, u"četiri"_s};
             const QString count = n <= 4 ? hours[n - 1] : croatian.said(n, u" "_s);
             return u"za "_s + count + (n == 1 ? u" sat"_s : n <= 4 ? u" sata"_s : u" sati"_s);
         },
         60,
         {u"nazvati 2 klijenta"_s, u"iz ureda"_s}},
    };
    for (const CountedSpan& span : spans) {
        Reader reader(span.code);
        // From two: one says its unit alone ("za minutu").
        for (int count = 2; count <= 59; ++count) {
            const QString phrase = span.phrase(count);
            if (phrase.isEmpty()) continue;
            for (const Line& line : placed(phrase, span.title))
                reader.expect(span.name, line, minutesAhead(count * span.minutesPerCount));
        }
    }
}

// An hour and a quarter from now, for every count of hours from 1 to 11
// ("za 2 godziny i kwadrans", "peste o oră și un sfert"): the quarter is
// read with the hours and goes out of the title with them.
TEST(GeneratedLines, HoursAndAQuarterFromNow) {
    const SpanLanguage languages[] = {
        {u"pl"_s,
         {{u"za {n} godziny i kwadrans"_s, 60}, {u"za {n} godz. i kwadrans"_s, 60}},
         {{u"za godzinę i kwadrans"_s, 75}},
         {u"kupić 2 bilety"_s, u"dla Ani"_s}},
        {u"cs"_s, {{u"za {n} hodiny a čtvrt"_s, 60}}, {{u"za hodinu a čtvrt"_s, 75}}, {u"koupit 2 lístky"_s, u"Aně"_s}},
        {u"hr"_s, {{u"za {n} sata i četvrt"_s, 60}}, {{u"za sat i četvrt"_s, 75}}, {u"kupiti 2 karte"_s, u"za Anu"_s}},
        {u"ro"_s,
         {{u"peste {n} ore și un sfert"_s, 60}},
         {{u"peste o oră și un sfert"_s, 75}},
         {u"cumpără 2 bilete"_s, u"pentru Ana"_s}},
        {u"el"_s,
         {{u"σε {n} ώρες και ένα τέταρτο"_s, 60}},
         {{u"σε μία ώρα και ένα τέταρτο"_s, 75}},
         {u"αγόρασε 2 εισιτήρια"_s, u"για την Άννα"_s}},
    };
    // From two hours: one takes the singular, written whole.
    for (const SpanLanguage& language : languages) expectSpans(language, 2, 11, 15);
}

// An amount in the money of the language ("12.50 zł", "7.45 lei") is no
// time, with or without a day beside it.
TEST(GeneratedLines, AmountsInTheLanguagesMoney) {
    struct Language {
        QString code;
        QStringList amounts;  // "{n}" where the whole units go
        QString tomorrow;
        Title title;
    };
    const Language languages[] = {
        {u"pl"_s, {u"{n}.50 zł"_s, u"{n}.45 złotych"_s}, u"jutro"_s, {u"oddać Tomkowi"_s, u"za bilety"_s}},
        {u"cs"_s, {u"{n}.50 Kč"_s, u"{n}.30 eur"_s}, u"zítra"_s, {u"vrátit Tomovi"_s, u"za lístky"_s}},
        {u"hr"_s, {u"{n}.50 eura"_s, u"{n}.20 kn"_s}, u"sutra"_s, {u"vratiti Tomu"_s, u"za karte"_s}},
        {u"ro"_s, {u"{n}.50 lei"_s, u"{n}.45 euro"_s}, u"mâine"_s, {u"dă-i lui Tom"_s, u"pentru bilete"_s}},
        {u"el"_s, {u"{n}.50 ευρώ"_s}, u"αύριο"_s, {u"δώσε στον Τομ"_s, u"για τα εισιτήρια"_s}},
        // A currency with its case ending, as a noun takes it.
        {u"tr"_s, {u"{n}.50 TL'yi"_s, u"{n}.45 lira"_s, u"{n}.30 TL'ye"_s}, u"yarın"_s, {u"Ayşe'ye"_s, u"geri öde"_s}},
    };
    for (const Language& language : languages) {
        Reader reader(language.code);
        for (const QString& amount : language.amounts)
            for (int count = 1; count <= 23; ++count)
                for (const Line& line : placed(withCount(amount, count), language.title)) {
                    reader.expect(amount, {line.text, line.text}, std::nullopt);
                    reader.expect(amount, {language.tomorrow + u' ' + line.text, line.text}, dayOf(2026, 3, 5));
                }
    }
}

// Greek half hours said as one word ("στις πεντέμισι") after a day, from
// half past two to half past twelve, read on the dial from six in the
// morning on. Before a weekday and its article ("στις 5 την Παρασκευή") no
// time is read, whichever way the hour is written: the article is no
// joiner, which would make every "την" of a line a place to read from.
TEST(GeneratedLines, HalfHoursSaidAsOneWord) {
    const QString words[] = {u"δυόμισι"_s,  u"τρεισήμισι"_s, u"τεσσερισήμισι"_s, u"πεντέμισι"_s,
                             u"εξίμισι"_s,  u"εφτάμισι"_s,   u"οχτώμισι"_s,      u"εννιάμισι"_s,
                             u"δεκάμισι"_s, u"εντεκάμισι"_s, u"δωδεκάμισι"_s};
    Reader reader(u"el"_s);
    for (int hour = 2; hour <= 12; ++hour) {
        const QString& word = words[hour - 2];
        const int onDial = hour < 6 ? hour + 12 : hour;
        for (const auto& [day, date] : {std::pair{u"αύριο"_s, 5}, std::pair{u"την Παρασκευή"_s, 6}})
            for (const Line& line : placed(day + u" στις "_s + word, {u"ραντεβού με 2 φίλους"_s, u"στο καφέ"_s}))
                reader.expect(u"στις "_s + word, line, timeOf(3, date, onDial, 30));
    }
}

// The second number of a range of pages or sections ("strony 2.14-2.20")
// is no more a time than the first.
TEST(GeneratedLines, RangesOfNumbersThatAreNoTimes) {
    const std::pair<QString, QString> pages[] = {{u"pl"_s, u"przeczytać strony"_s},
                                                 {u"cs"_s, u"přečíst strany"_s},
                                                 {u"hr"_s, u"pročitati stranice"_s},
                                                 {u"ro"_s, u"citește paginile"_s},
                                                 {u"el"_s, u"διάβασε σελίδες"_s}};
    for (const auto& [code, words] : pages) {
        Reader reader(code);
        for (int minute = 13; minute <= 58; ++minute)
            for (const QString& dash : {u"-"_s, u"\u2013"_s}) {
                const int hour = minute % 22 + 1;
                const QString first = u"%1.%2"_s.arg(hour).arg(minute);
                const QString line = words + u' ' + first + dash + u"%1.%2"_s.arg(hour).arg(minute + 1);
                reader.expect(u"range"_s, {line, line}, std::nullopt);
            }
    }
}

// Spans "within" a count ("w ciągu 25 minut", "během 3 hodin"), whose
// unit takes the genitive plural after every count from two ("w ciągu
// godziny", one hour in the genitive singular, is left to the words).
TEST(GeneratedLines, SpansWithinACount) {
    const SpanLanguage languages[] = {
        {u"pl"_s,
         {{u"w ciągu {n} minut"_s, 1}, {u"w ciągu {n} godzin"_s, 60}},
         {},
         {u"oddzwonić do 2 klientów"_s, u"z biura"_s}},
        {u"cs"_s,
         {{u"během {n} minut"_s, 1}, {u"během {n} hodin"_s, 60}},
         {},
         {u"zavolat 2 klientům"_s, u"z kanceláře"_s}},
    };
    for (const SpanLanguage& language : languages) expectSpans(language, 2, 59, 0);
}

// Hours with the marks that place them: Croatian "u 16h", Greek "στις 5
// μ.μ." and "στις 9 π.μ.", after a day.
TEST(GeneratedLines, HoursWithTheirMarks) {
    {
        Reader croatian(u"hr"_s);
        for (int hour = 0; hour <= 23; ++hour)
            for (const Line& line : placed(u"sutra u %1h"_s.arg(hour), {u"trening s 2 prijatelja"_s, u"u dvorani"_s}))
                croatian.expect(u"u 16h"_s, line, timeOf(3, 5, hour, 0));
    }
    Reader greek(u"el"_s);
    for (int hour = 1; hour <= 11; ++hour) {
        for (const Line& line : placed(u"αύριο στις %1 μ.μ."_s.arg(hour), {u"πισίνα με 2 φίλους"_s, u"στο κέντρο"_s}))
            greek.expect(u"μ.μ."_s, line, timeOf(3, 5, hour + 12, 0));
        for (const Line& line : placed(u"αύριο στις %1 π.μ."_s.arg(hour), {u"πισίνα με 2 φίλους"_s, u"στο κέντρο"_s}))
            greek.expect(u"π.μ."_s, line, timeOf(3, 5, hour, 0));
    }
}

// Ends of periods in the cases and with the leads their languages put
// them in: Turkish "ay sonundan önce" and "{month} bitmeden", Finnish
// "ennen kuun loppua" and the genitive of each month ("huhtikuun loppuun
// mennessä"), Hungarian "a hónap utolsó napjáig", Hebrew "עד סוף חודש
// אפריל", Swahili "kufikia mwisho wa mwezi", anywhere in the line.
TEST(GeneratedLines, EndsOfPeriodsInTheCasesTheirLanguagesSay) {
    struct Language {
        QString code;
        QStringList months, weeks, years;
        QStringList monthNames;  // of January to December, in the form the phrases take
        QStringList monthLeads;  // "{m}" where the month's name goes
        Title title;
    };
    const Language languages[] = {
        {u"tr"_s,
         {u"ay sonundan önce"_s, u"ayın sonundan önce"_s, u"ayın son günü"_s, u"ay bitmeden"_s, u"aysonuna kadar"_s,
          u"aysonu"_s},
         {u"haftanın sonundan önce"_s},
         {u"yıl sonundan önce"_s, u"yılın sonundan önce"_s, u"sene sonundan önce"_s, u"yıl bitmeden"_s,
          u"yılsonuna kadar"_s, u"yılsonunda"_s},
         {u"ocak"_s, u"şubat"_s, u"mart"_s, u"nisan"_s, u"mayıs"_s, u"haziran"_s, u"temmuz"_s, u"ağustos"_s, u"eylül"_s,
          u"ekim"_s, u"kasım"_s, u"aralık"_s},
         {u"{m} sonundan önce"_s, u"{m} sonuna kadar"_s, u"{m} bitmeden"_s, u"{m} ayı sonundan önce"_s},
         {u"3 faturayı"_s, u"öde"_s}},
        {u"fi"_s,
         {u"ennen kuun loppua"_s, u"kuun viimeiseen päivään mennessä"_s, u"kuukauden viimeisenä päivänä"_s,
          u"kuunvaihteeseen mennessä"_s},
         {u"ennen viikon loppua"_s},
         {u"ennen vuoden loppua"_s, u"vuoden viimeisenä päivänä"_s, u"vuodenvaihteeseen mennessä"_s},
         {u"tammikuun"_s, u"helmikuun"_s, u"maaliskuun"_s, u"huhtikuun"_s, u"toukokuun"_s, u"kesäkuun"_s,
          u"heinäkuun"_s, u"elokuun"_s, u"syyskuun"_s, u"lokakuun"_s, u"marraskuun"_s, u"joulukuun"_s},
         {u"{m} loppuun mennessä"_s, u"{m} lopussa"_s, u"ennen {m} loppua"_s, u"viimeistään {m} lopussa"_s},
         {u"maksa 3 laskua"_s, u"Villelle"_s}},
        {u"hu"_s,
         {u"a hónap utolsó napjáig"_s, u"hónap utolsó napján"_s},
         {},
         {u"az év utolsó napjáig"_s},
         {},
         {},
         {u"fizesd ki a 3 számlát"_s, u"Péternek"_s}},
        {u"he"_s,
         {},
         {},
         {},
         {u"ינואר"_s, u"פברואר"_s, u"מרץ"_s, u"אפריל"_s, u"מאי"_s, u"יוני"_s, u"יולי"_s, u"אוגוסט"_s, u"ספטמבר"_s,
          u"אוקטובר"_s, u"נובמבר"_s, u"דצמבר"_s},
         {u"עד סוף חודש {m}"_s, u"בסוף חודש {m}"_s},
         {u"לשלם 3 חשבונות"_s, u"לתום"_s}},
        {u"sw"_s,
         {u"kufikia mwisho wa mwezi"_s, u"ifikapo mwisho wa mwezi"_s},
         {},
         {u"kufikia mwisho wa mwaka"_s},
         {u"Januari"_s, u"Februari"_s, u"Machi"_s, u"Aprili"_s, u"Mei"_s, u"Juni"_s, u"Julai"_s, u"Agosti"_s,
          u"Septemba"_s, u"Oktoba"_s, u"Novemba"_s, u"Desemba"_s},
         {u"kufikia mwisho wa {m}"_s, u"ifikapo mwisho wa {m}"_s},
         {u"lipa ankara 3"_s, u"kwa Tom"_s}},
    };
    for (const Language& language : languages) {
        Reader reader(language.code);
        const std::pair<const QStringList*, DateComponents> periods[] = {{&language.months, dayOf(2026, 3, 31)},
                                                                         {&language.weeks, dayOf(2026, 3, 6)},
                                                                         {&language.years, dayOf(2026, 12, 31)}};
        for (const auto& [phrases, due] : periods)
            for (const QString& phrase : *phrases)
                for (const Line& line : placed(phrase, language.title)) reader.expect(phrase, line, due);
        for (const QString& lead : language.monthLeads)
            for (int month = 1; month <= 12; ++month) {
                const QString phrase = QString(lead).replace(u"{m}"_s, language.monthNames[month - 1]);
                for (const Line& line : placed(phrase, language.title)) reader.expect(lead, line, endOfMonth(month));
            }
    }
}

// Spans from now in the other cases and trails the languages count them
// with: Finnish "min", Hungarian "20 perccel később", "2 órán belül" and
// "félóra", Swahili "masaa" with its counts in words ("masaa mawili") and
// "ndani ya", Hebrew "עוד 20 דקות".
TEST(GeneratedLines, SpansFromNowInTheirOtherCases) {
    const SpanLanguage languages[] = {
        {u"fi"_s, {{u"{n} min päästä"_s, 1}, {u"{n} min kuluttua"_s, 1}}, {}, {u"osta 3 pullaa"_s, u"Villelle"_s}},
        {u"hu"_s,
         {{u"{n} perccel később"_s, 1},
          {u"{n} órával később"_s, 60},
          {u"{n} percen belül"_s, 1},
          {u"{n} órán belül"_s, 60}},
         {{u"két óra múlva"_s, 120},
          {u"félóra múlva"_s, 30},
          {u"negyedóra múlva"_s, 15},
          {u"két és fél óra múlva"_s, 150}},
         {u"vegyél 3 kiflit"_s, u"Péternek"_s}},
        {u"sw"_s,
         {{u"baada ya masaa {n}"_s, 60}, {u"ndani ya dakika {n}"_s, 1}},
         {{u"baada ya masaa mawili"_s, 120},
          {u"baada ya masaa matatu"_s, 180},
          {u"baada ya masaa manne"_s, 240},
          {u"baada ya masaa matano"_s, 300},
          {u"baada ya masaa manane"_s, 480}},
         {u"nunua mikate 3"_s, u"kwa Juma"_s}},
        {u"he"_s,
         {{u"עוד {n} דקות"_s, 1}, {u"בעוד {n} דקות"_s, 1}, {u"תוך {n} דקות"_s, 1}},
         {{u"עוד חצי שעה"_s, 30}, {u"בעוד שעה וחצי"_s, 90}},
         {u"לקנות 3 לחמניות"_s, u"לדני"_s}},
    };
    for (const SpanLanguage& language : languages) expectSpans(language, 1, 59, 0);
}

// Where the noun that names a number follows it (Turkish "4.12 sürümüne",
// Hungarian "a 2.14. fejezetet", amounts in lira, euros, forints and
// shekels), and where a noun before it has a case or a prefix on (Finnish
// "versiossa 3.21", Hebrew "בגרסה 3.21"), the dotted number is no time nor
// date: it stays in the title, and a day written beside it stands.
TEST(GeneratedLines, NumbersNamedInTheirLanguagesCases) {
    struct Language {
        QString code;
        QStringList phrases;  // "{x}" where the number goes
        QString tomorrow;
        Title title;
    };
    const Language languages[] = {
        {u"tr"_s,
         {u"{x} sürümüne"_s, u"{x} numaralı odada"_s, u"{x} TL"_s, u"{x} lira"_s},
         u"yarın"_s,
         {u"Tom'a 2 şeyi"_s, u"sor"_s}},
        {u"hu"_s,
         {u"a {x}. fejezetet"_s, u"a {x}. oldalt"_s, u"a {x} verzióra"_s, u"{x} forintot"_s},
         u"holnap"_s,
         {u"nézz meg 2 dolgot"_s, u"Tomnak"_s}},
        {u"fi"_s,
         {u"versiossa {x}"_s, u"sivulle {x}"_s, u"{x} euroa"_s},
         u"huomenna"_s,
         {u"tarkista 2 asiaa"_s, u"Tomille"_s}},
        {u"he"_s,
         {u"בגרסה {x}"_s, u"לחדר {x}"_s, u"{x} ש״ח"_s, u"{x} שקלים"_s},
         u"מחר"_s,
         {u"לבדוק 2 דברים"_s, u"בשביל תום"_s}},
        {u"sw"_s, {u"shilingi {x}"_s, u"Tsh {x}"_s}, u"kesho"_s, {u"angalia mambo 2"_s, u"kwa Tom"_s}},
    };
    for (const Language& language : languages) {
        Reader reader(language.code);
        for (const QString& phrase : language.phrases)
            // Every hour from 1 to 12 with minutes that could be a day (a
            // date "1.12") and ones that cannot (a time "14.45").
            for (int hour = 1; hour <= 23; ++hour)
                for (const int minute : {hour % 12 + 1, 13 + hour, 59 - hour}) {
                    const QString number = QString::number(hour) + u'.' + QString::number(minute);
                    const QString said = QString(phrase).replace(u"{x}"_s, number);
                    for (const Line& line : placed(said, language.title)) {
                        reader.expect(phrase, {line.text, line.text}, std::nullopt);
                        reader.expect(phrase, {line.text + u' ' + language.tomorrow, line.text}, dayOf(2026, 3, 5));
                    }
                }
    }
}

// Turkish dates typed in lower case with the ending the postposition asks
// for and no apostrophe ("15 nisana kadar", "10 martta", "15 nisandan
// önce"), or with it ("15 Mayıs'tan önce", "ayın 5'ine kadar"), weekdays
// before "önce" and with "gününe kadar", and Hebrew days closed by their
// month ("עד ה-20 לחודש"): what closes the date goes out with it.
TEST(GeneratedLines, DatesWithTheEndingTheirPostpositionAsks) {
    const auto dueOn = [](int month, int day) {
        return dayOf(month < 3 || (month == 3 && day < 4) ? 2027 : 2026, month, day);
    };
    const QStringList datives = {u"ocağa"_s,   u"şubata"_s,   u"marta"_s,  u"nisana"_s, u"mayısa"_s, u"hazirana"_s,
                                 u"temmuza"_s, u"ağustosa"_s, u"eylüle"_s, u"ekime"_s,  u"kasıma"_s, u"aralığa"_s};
    const QStringList locatives = {u"ocakta"_s,  u"şubatta"_s,   u"martta"_s,   u"nisanda"_s,
                                   u"mayısta"_s, u"haziranda"_s, u"temmuzda"_s, u"ağustosta"_s,
                                   u"eylülde"_s, u"ekimde"_s,    u"kasımda"_s,  u"aralıkta"_s};
    const QStringList ablatives = {u"ocaktan"_s,  u"şubattan"_s,   u"marttan"_s,   u"nisandan"_s,
                                   u"mayıstan"_s, u"hazirandan"_s, u"temmuzdan"_s, u"ağustostan"_s,
                                   u"eylülden"_s, u"ekimden"_s,    u"kasımdan"_s,  u"aralıktan"_s};
    Reader turkish(u"tr"_s);
    const Title title{u"3 faturayı"_s, u"öde"_s};
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 28; day += 3) {
            const QString phrases[] = {u"%1 %2 kadar"_s.arg(day).arg(datives[month - 1]),
                                       u"%1 %2"_s.arg(day).arg(locatives[month - 1]),
                                       u"%1 %2 önce"_s.arg(day).arg(ablatives[month - 1])};
            for (const QString& phrase : phrases)
                for (const Line& line : placed(phrase, title))
                    turkish.expect(phrase.section(u' ', 1, 1), line, dueOn(month, day));
        }
    expectWeekdays(turkish, u"cumadan önce"_s,
                   {u"pazartesiden önce"_s, u"salıdan önce"_s, u"çarşambadan önce"_s, u"perşembeden önce"_s,
                    u"cumadan önce"_s, u"cumartesiden önce"_s, u"pazardan önce"_s},
                   title);
    expectWeekdays(
        turkish, u"cuma gününe kadar"_s,
        {u"pazartesi gününe kadar"_s, u"salı gününe kadar"_s, u"çarşamba gününe kadar"_s, u"perşembe gününe kadar"_s,
         u"cuma gününe kadar"_s, u"cumartesi gününe kadar"_s, u"pazar gününe kadar"_s},
        title);
    // The ablative after the apostrophe, before "önce": "15 Mayıs'tan önce".
    const QStringList apostrophed = {u"Ocak'tan"_s,  u"Şubat'tan"_s,   u"Mart'tan"_s,   u"Nisan'dan"_s,
                                     u"Mayıs'tan"_s, u"Haziran'dan"_s, u"Temmuz'dan"_s, u"Ağustos'tan"_s,
                                     u"Eylül'den"_s, u"Ekim'den"_s,    u"Kasım'dan"_s,  u"Aralık'tan"_s};
    // The day of this month, in the dative of its possessive before "kadar":
    // "ayın 5'ine kadar", "ayın 20'sine kadar", by the number's last word.
    const QString possessiveDatives[] = {u"'una"_s, u"'ine"_s,  u"'sine"_s, u"'üne"_s, u"'üne"_s,
                                         u"'ine"_s, u"'sına"_s, u"'sine"_s, u"'ine"_s, u"'una"_s};
    for (int day = 1; day <= 28; ++day) {
        const QString dative = day == 20 ? u"'sine"_s : possessiveDatives[day % 10];
        for (const Line& line : placed(u"ayın %1%2 kadar"_s.arg(day).arg(dative), title))
            turkish.expect(u"ayın 5'ine kadar"_s, line, day >= 4 ? dayOf(2026, 3, day) : dayOf(2026, 4, day));
        for (int month = 1; month <= 12; ++month)
            for (const Line& line : placed(u"%1 %2 önce"_s.arg(day).arg(apostrophed[month - 1]), title))
                turkish.expect(u"15 Mayıs'tan önce"_s, line, dueOn(month, day));
    }
    // A month's name alone is no date: "ocakta" is also on the stove.
    for (const QString& alone : {u"yemeği ocakta unutma"_s, u"nisanda İstanbul'a git"_s})
        turkish.expect(alone, {alone, alone}, std::nullopt);
    // Hebrew closes a day of the month with the month: "עד ה-20 לחודש".
    Reader hebrew(u"he"_s);
    for (int day = 1; day <= 28; ++day)
        for (const Line& line : placed(u"עד ה-%1 לחודש"_s.arg(day), {u"לשלם 3 חשבונות"_s, u"לתום"_s}))
            hebrew.expect(u"עד ה-20 לחודש"_s, line, day >= 4 ? dayOf(2026, 3, day) : dayOf(2026, 4, day));
}

// Turkish hours in the locative, which makes them a time ("dokuzda", at
// nine), after today's evening and after a day, and after "saat"; noon
// before a time, after a day, in Turkish and Hungarian; noon said as
// Finnish says it, after a weekday.
TEST(GeneratedLines, HoursSaidAsTimesAfterADay) {
    // "onda" (at ten) is also "on him": not read, and not made here.
    const std::pair<int, QString> locatives[] = {{1, u"birde"_s},     {2, u"ikide"_s},    {3, u"üçte"_s},
                                                 {4, u"dörtte"_s},    {5, u"beşte"_s},    {6, u"altıda"_s},
                                                 {7, u"yedide"_s},    {8, u"sekizde"_s},  {9, u"dokuzda"_s},
                                                 {11, u"on birde"_s}, {12, u"on ikide"_s}};
    Reader turkish(u"tr"_s);
    const Title title{u"2 çöp torbasını"_s, u"çıkar"_s};
    for (const auto& [hour, word] : locatives) {
        for (const QString& day : {u"yarın"_s, u"yarın saat"_s})
            for (const Line& line : placed(day + u' ' + word, title))
                turkish.expect(u"yarın dokuzda"_s, line, onTheDial(u"tr"_s, 5, hour, 0));
        if (hour >= 5 && hour <= 11)
            for (const QString& evening : {u"bu akşam"_s, u"bu akşam saat"_s})
                for (const Line& line : placed(evening + u' ' + word, title))
                    turkish.expect(u"bu akşam dokuzda"_s, line, timeOf(3, 4, hour + 12, 0));
    }
    // Noon before a time places it ("öğlen 1'de" is one in the afternoon),
    // and a day before both stands; "öğle" alone is lunch's ("öğle yemeği").
    const std::pair<QString, int> afterNoon[] = {{u"12'de"_s, 12}, {u"1'de"_s, 13}, {u"2'de"_s, 14}, {u"3'te"_s, 15}};
    for (const auto& [said, hour] : afterNoon)
        for (const Line& line : placed(u"yarın öğlen "_s + said, title))
            turkish.expect(u"yarın öğlen 1'de"_s, line, timeOf(3, 5, hour, 0));
    for (const Line& line : placed(u"perşembe"_s, {u"öğle yemeği"_s, u"Ayşe ile"_s}))
        turkish.expect(u"perşembe öğle yemeği"_s, line, dayOf(2026, 3, 5));
    Reader hungarian(u"hu"_s);
    for (const QString& day : {u"holnap"_s, u"csütörtökön"_s})
        for (const QString& noon : {u"délben"_s, u"délben 12-kor"_s})
            for (const Line& line : placed(day + u' ' + noon, {u"ebéd 2 kollégával"_s, u"az irodában"_s}))
                hungarian.expect(u"holnap délben"_s, line, timeOf(3, 5, 12, 0));
    Reader finnish(u"fi"_s);
    for (const QString& noon : {u"puoliltapäivin"_s, u"keskipäivällä"_s})
        for (const Line& line : placed(u"maanantaina "_s + noon, {u"lounas 2 kaverin"_s, u"kanssa"_s}))
            finnish.expect(noon, line, timeOf(3, 9, 12, 0));
}

// A weekday with a count after it ("perşembe 3 elma al", Thursday, buy 3
// apples) keeps its day, and the count stays in the title, unless the day
// of the month the number names falls on that weekday: then it is that
// day, as "martes 17" is.
TEST(GeneratedLines, WeekdaysBeforeACount) {
    struct Language {
        QString code;
        QStringList mondayToSunday;
        QString rest;  // "{n}" where the count goes
    };
    const Language languages[] = {
        {u"tr"_s,
         {u"pazartesi"_s, u"salı"_s, u"çarşamba"_s, u"perşembe"_s, u"cuma"_s, u"cumartesi"_s, u"pazar"_s},
         u"{n} elma al"_s},
        {u"fi"_s,
         {u"maanantaina"_s, u"tiistaina"_s, u"keskiviikkona"_s, u"torstaina"_s, u"perjantaina"_s, u"lauantaina"_s,
          u"sunnuntaina"_s},
         u"{n} omenaa"_s},
        {u"hu"_s,
         {u"hétfőn"_s, u"kedden"_s, u"szerdán"_s, u"csütörtökön"_s, u"pénteken"_s, u"szombaton"_s, u"vasárnap"_s},
         u"{n} almát venni"_s},
        {u"he"_s,
         {u"ביום שני"_s, u"ביום שלישי"_s, u"ביום רביעי"_s, u"ביום חמישי"_s, u"ביום שישי"_s, u"בשבת"_s, u"ביום ראשון"_s},
         u"{n} תפוחים לקנות"_s},
        {u"en"_s,
         {u"monday"_s, u"tuesday"_s, u"wednesday"_s, u"thursday"_s, u"friday"_s, u"saturday"_s, u"sunday"_s},
         u"{n} apples to buy"_s},
    };
    for (const Language& language : languages) {
        Reader reader(language.code);
        for (int index = 0; index < 7; ++index)
            for (int count = 1; count <= 28; ++count) {
                const int month = count >= 4 ? 3 : 4;  // the next day of the month with that number
                if (QDate(2026, month, count).dayOfWeek() == index + 1) continue;
                const QString rest = withCount(language.rest, count);
                reader.expect(language.rest, {language.mondayToSunday[index] + u' ' + rest, rest},
                              dayOf(2026, 3, index < 2 ? 9 + index : 2 + index));
            }
    }
}

// A date's lead of several words ("bis zum", "tot en met", "senest den",
// "till och med") goes out of the title with the date, before every day of
// the week and every day and month as the language writes them.
TEST(GeneratedLines, LeadsOfSeveralWordsLeaveTheTitle) {
    struct Language {
        QString code;
        QStringList dayLeads, weekdayLeads;
        QStringList dates;  // "{d}", "{m}" the day and month in digits, "{M}" the month's name
        QStringList mondayToSunday;
        Title title;
    };
    const Language languages[] = {
        {u"de"_s,
         {u"bis zum"_s, u"bis spätestens"_s, u"spätestens am"_s, u"bis einschließlich"_s},
         {u"bis zum"_s, u"spätestens am"_s, u"bis spätestens"_s, u"bis einschließlich"_s},
         {u"{d}.{m}."_s, u"{d}. {M}"_s},
         {u"Montag"_s, u"Dienstag"_s, u"Mittwoch"_s, u"Donnerstag"_s, u"Freitag"_s, u"Samstag"_s, u"Sonntag"_s},
         {u"Tom 3 Rechnungen"_s, u"zahlen"_s}},
        {u"nl"_s,
         {u"tot en met"_s, u"t/m"_s, u"uiterlijk op"_s},
         {u"tot en met"_s, u"t/m"_s, u"uiterlijk op"_s},
         {u"{d} {M}"_s, u"{d}-{m}"_s},
         {u"maandag"_s, u"dinsdag"_s, u"woensdag"_s, u"donderdag"_s, u"vrijdag"_s, u"zaterdag"_s, u"zondag"_s},
         {u"Tom 3 facturen"_s, u"betalen"_s}},
        {u"da"_s,
         {u"senest den"_s, u"inden den"_s, u"til og med"_s, u"til og med den"_s},
         {u"senest på"_s, u"til og med"_s},
         {u"{d}. {M}"_s},
         {u"mandag"_s, u"tirsdag"_s, u"onsdag"_s, u"torsdag"_s, u"fredag"_s, u"lørdag"_s, u"søndag"_s},
         {u"betal 3 regninger"_s, u"til Tom"_s}},
        {u"sv"_s,
         {u"senast den"_s, u"före den"_s, u"till och med"_s, u"till och med den"_s},
         {u"senast på"_s, u"till och med"_s},
         {u"{d} {M}"_s},
         {u"måndag"_s, u"tisdag"_s, u"onsdag"_s, u"torsdag"_s, u"fredag"_s, u"lördag"_s, u"söndag"_s},
         {u"betala 3 räkningar"_s, u"till Tom"_s}},
        {u"nb"_s,
         {u"innen den"_s, u"senest den"_s, u"til og med"_s, u"til og med den"_s},
         {u"senest på"_s, u"til og med"_s},
         {u"{d}. {M}"_s},
         {u"mandag"_s, u"tirsdag"_s, u"onsdag"_s, u"torsdag"_s, u"fredag"_s, u"lørdag"_s, u"søndag"_s},
         {u"betal 3 regninger"_s, u"til Tom"_s}},
    };
    for (const Language& language : languages) {
        Reader reader(language.code);
        const QLocale locale(language.code);
        for (const QString& lead : language.dayLeads)
            for (const QString& date : language.dates)
                for (int month = 4; month <= 12; ++month)
                    for (int day = 1; day <= 28; day += 9) {
                        // "1-4" is as often a range of numbers (pages 1-4): left out.
                        if (date == u"{d}-{m}"_s && day < 10) continue;
                        const QString written = QString(date)
                                                    .replace(u"{d}"_s, QString::number(day))
                                                    .replace(u"{m}"_s, QString::number(month))
                                                    .replace(u"{M}"_s, locale.monthName(month));
                        for (const Line& line : placed(lead + u' ' + written, language.title))
                            reader.expect(lead + u' ' + date, line, dayOf(2026, month, day));
                    }
        for (const QString& lead : language.weekdayLeads) {
            QStringList phrases;
            for (const QString& weekday : language.mondayToSunday) phrases.append(lead + u' ' + weekday);
            expectWeekdays(reader, lead, phrases, language.title);
        }
    }
    // An article further back than the word next to the date is the title's.
    const std::tuple<QString, QString, QString> articles[] = {
        {u"de"_s, u"kauf das bis zum Freitag für Tom"_s, u"kauf das für Tom"_s},
        {u"da"_s, u"gør det senest på fredag for Tom"_s, u"gør det for Tom"_s},
        {u"sv"_s, u"gör det senast på fredag åt Tom"_s, u"gör det åt Tom"_s},
        {u"nb"_s, u"gjør det senest på fredag for Tom"_s, u"gjør det for Tom"_s},
    };
    for (const auto& [code, text, title] : articles) {
        Reader reader(code);
        reader.expect(u"an article further back"_s, {text, title}, dayOf(2026, 3, 6));
    }
}

// A number with its currency in words or its code before or after it is
// an amount, no time; a day written beside it stands.
TEST(GeneratedLines, AmountsWithTheirCurrency) {
    const std::tuple<QString, QStringList, QString> languages[] = {
        {u"de"_s, {u"{n}.50 Euro"_s, u"{n}.45 EUR"_s, u"EUR {n}.50"_s}, u"morgen"_s},
        {u"nl"_s, {u"{n}.50 euro"_s}, u"morgen"_s},
        {u"da"_s, {u"{n}.50 kr"_s, u"{n}.45 kroner"_s, u"kr. {n}.50"_s}, u"i morgen"_s},
        {u"sv"_s, {u"{n}.50 kr"_s, u"{n}.45 kronor"_s, u"{n}:50 kr"_s}, u"i morgon"_s},
        {u"nb"_s, {u"{n}.50 kr"_s, u"{n}.45 kroner"_s, u"kr {n}.50"_s}, u"i morgen"_s},
    };
    for (const auto& [code, amounts, tomorrow] : languages) {
        Reader reader(code);
        for (const QString& amount : amounts)
            for (int count = 1; count <= 23; ++count)
                for (const Line& line : placed(withCount(amount, count), {u"Tom"_s, u"2 Pizzen"_s})) {
                    reader.expect(amount, {line.text, line.text}, std::nullopt);
                    reader.expect(amount, {line.text + u' ' + tomorrow, line.text}, dayOf(2026, 3, 5));
                }
    }
}

// Spans with the unit as it is shortened, and of one and a half hours
// and three quarters of an hour, every count and in every position.
TEST(GeneratedLines, SpansWithShortUnitsAndFractionsOfAnHour) {
    Reader german(u"de"_s);
    for (int count = 1; count <= 23; ++count)
        for (const QString& span : {u"in {n} Std"_s, u"in {n} Std."_s})
            for (const Line& line : placed(withCount(span, count), {u"3 Pizzen"_s, u"holen"_s}))
                german.expect(span, line, minutesAhead(count * 60));
    // The dot of a shortened unit goes with it, in every language.
    const std::pair<QString, QString> shortMinutes[] = {
        {u"de"_s, u"in {n} Min."_s}, {u"nl"_s, u"over {n} min."_s}, {u"da"_s, u"om {n} min."_s},
        {u"sv"_s, u"om {n} min."_s}, {u"nb"_s, u"om {n} min."_s},   {u"en"_s, u"in {n} min."_s},
    };
    for (const auto& [code, span] : shortMinutes) {
        Reader reader(code);
        for (int count = 1; count <= 59; ++count)
            for (const Line& line : placed(withCount(span, count), {u"3 pizza"_s, u"Tom"_s}))
                reader.expect(span, line, minutesAhead(count));
    }
    const std::tuple<QString, QString, int> fractions[] = {
        {u"de"_s, u"in anderthalb Stunden"_s, 90},
        {u"nl"_s, u"over anderhalf uur"_s, 90},
        {u"da"_s, u"om halvanden time"_s, 90},
        {u"nb"_s, u"om halvannen time"_s, 90},
        {u"sv"_s, u"om en och en halv timme"_s, 90},
        {u"sv"_s, u"om en och halv timme"_s, 90},
        {u"de"_s, u"in einer Dreiviertelstunde"_s, 45},
        {u"de"_s, u"in einer dreiviertel Stunde"_s, 45},
        {u"nl"_s, u"over drie kwartier"_s, 45},
        {u"da"_s, u"om tre kvarter"_s, 45},
        {u"sv"_s, u"om tre kvart"_s, 45},
        {u"nb"_s, u"om tre kvarter"_s, 45},
    };
    for (const auto& [code, phrase, minutes] : fractions) {
        Reader reader(code);
        for (const Line& line : placed(phrase, {u"3 pizza"_s, u"Tom"_s}))
            reader.expect(phrase, line, minutesAhead(minutes));
    }
}

// A weekday before a number that counts a word of the title keeps its day
// and leaves the number in the title, unless the number is the day of the
// month that falls on that weekday ("vendredi 6").
TEST(GeneratedLines, WeekdaysBeforeACountKeepTheirDay) {
    struct Language {
        QString code;
        QStringList mondayToSunday;
        QString counted;  // "{n}" where the count goes
    };
    const Language languages[] = {
        {u"en"_s,
         {u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s, u"Thursday"_s, u"Friday"_s, u"Saturday"_s, u"Sunday"_s},
         u"{n} tickets"_s},
        {u"de"_s,
         {u"Montag"_s, u"Dienstag"_s, u"Mittwoch"_s, u"Donnerstag"_s, u"Freitag"_s, u"Samstag"_s, u"Sonntag"_s},
         u"{n} Brote"_s},
        {u"nl"_s,
         {u"maandag"_s, u"dinsdag"_s, u"woensdag"_s, u"donderdag"_s, u"vrijdag"_s, u"zaterdag"_s, u"zondag"_s},
         u"{n} broden"_s},
        {u"da"_s,
         {u"mandag"_s, u"tirsdag"_s, u"onsdag"_s, u"torsdag"_s, u"fredag"_s, u"lørdag"_s, u"søndag"_s},
         u"{n} boller"_s},
        {u"sv"_s,
         {u"måndag"_s, u"tisdag"_s, u"onsdag"_s, u"torsdag"_s, u"fredag"_s, u"lördag"_s, u"söndag"_s},
         u"{n} bullar"_s},
        {u"nb"_s,
         {u"mandag"_s, u"tirsdag"_s, u"onsdag"_s, u"torsdag"_s, u"fredag"_s, u"lørdag"_s, u"søndag"_s},
         u"{n} boller"_s},
    };
    for (const Language& language : languages) {
        Reader reader(language.code);
        for (int index = 0; index < 7; ++index) {
            const DateComponents day = dayOf(2026, 3, index < 2 ? 9 + index : 2 + index);
            for (int count = 1; count <= 31; ++count) {
                // The first day numbered so from today on: a day of the month
                // when it falls on the weekday.
                QDate numbered;
                for (QDate month(2026, 3, 1); !numbered.isValid(); month = month.addMonths(1))
                    if (QDate candidate(month.year(), month.month(), count);
                        candidate.isValid() && candidate >= QDate(2026, 3, 4))
                        numbered = candidate;
                if (numbered.dayOfWeek() == index + 1) continue;
                const QString counted = withCount(language.counted, count);
                const QString weekday = language.mondayToSunday[index];
                const Line lines[] = {{weekday + u' ' + counted + u" Tom"_s, counted + u" Tom"_s},
                                      {u"Tom "_s + weekday + u' ' + counted + u" 3x"_s, u"Tom "_s + counted + u" 3x"_s},
                                      {u"Tom "_s + weekday + u' ' + counted, u"Tom "_s + counted}};
                for (const Line& line : lines) reader.expect(language.counted, line, day);
            }
        }
    }
}

// Today at an hour on the dial that has already passed is its evening:
// "heute um sechs" said at ten is 18:00, never a time gone; an hour still
// ahead stays.
TEST(GeneratedLines, TodayAtAnHourPastIsItsEvening) {
    struct Language {
        QString code;
        QStringList phrases;  // "{h}" where the hour goes
        QStringList sixToEleven;
    };
    const Language languages[] = {
        {u"en"_s, {u"today at {h}"_s}, {u"six"_s, u"seven"_s, u"eight"_s, u"nine"_s, u"ten"_s, u"eleven"_s}},
        {u"de"_s,
         {u"heute um {h}"_s, u"heute um {h} Uhr"_s},
         {u"sechs"_s, u"sieben"_s, u"acht"_s, u"neun"_s, u"zehn"_s, u"elf"_s}},
        {u"nl"_s, {u"vandaag om {h} uur"_s}, {u"zes"_s, u"zeven"_s, u"acht"_s, u"negen"_s, u"tien"_s, u"elf"_s}},
        {u"da"_s, {u"i dag klokken {h}"_s}, {u"seks"_s, u"syv"_s, u"otte"_s, u"ni"_s, u"ti"_s, u"elleve"_s}},
        {u"sv"_s, {u"i dag klockan {h}"_s}, {u"sex"_s, u"sju"_s, u"åtta"_s, u"nio"_s, u"tio"_s, u"elva"_s}},
        {u"nb"_s, {u"i dag klokka {h}"_s}, {u"seks"_s, u"sju"_s, u"åtte"_s, u"ni"_s, u"ti"_s, u"elleve"_s}},
        {u"hu"_s, {u"ma {h}-kor"_s, u"ma {h} órakor"_s}, {}},
        {u"fr"_s, {u"aujourd'hui à {h}h"_s, u"aujourd'hui à {h} heures"_s}, {}},
        {u"es"_s, {u"hoy a las {h}"_s}, {}},
        {u"it"_s, {u"oggi alle {h}"_s}, {}},
        {u"pt"_s, {u"hoje às {h}"_s, u"hoje às {h}h"_s}, {}},
        {u"pl"_s, {u"dziś o {h}"_s, u"dzisiaj o {h}"_s}, {}},
        {u"cs"_s, {u"dnes v {h}"_s}, {}},
        {u"hr"_s, {u"danas u {h}"_s}, {}},
        {u"ro"_s, {u"azi la {h}"_s}, {}},
        {u"el"_s, {u"σήμερα στις {h}"_s}, {}},
        {u"tr"_s, {u"bugün saat {h}'de"_s}, {}},
        {u"fi"_s, {u"tänään klo {h}"_s, u"tänään kello {h}"_s}, {}},
        {u"he"_s, {u"היום ב-{h}"_s, u"היום בשעה {h}"_s}, {}},
    };
    for (const Language& language : languages) {
        Reader reader(language.code);
        for (const QString& phrase : language.phrases)
            for (int hour = 6; hour <= 11; ++hour) {
                // Ten o'clock is the moment of reading itself: left out.
                if (hour == 10) continue;
                const DateComponents due = timeOf(3, 4, hour < 10 ? hour + 12 : hour, 0);
                QStringList hours{QString::number(hour)};
                if (!language.sixToEleven.isEmpty()) hours.append(language.sixToEleven[hour - 6]);
                for (const QString& said : hours)
                    for (const Line& line : placed(QString(phrase).replace(u"{h}"_s, said), {u"2 Pizzen"_s, u"Tom"_s}))
                        reader.expect(phrase, line, due);
            }
    }
}

// Today at a time on the 24-hour dial that has passed, which has no other
// half ahead ("heute um 09:00" said at ten): the next day at that time,
// never a time gone nor a line whose day is lost.
TEST(GeneratedLines, TodayAtAPassedTimeOnTheTwentyFourHourDial) {
    const std::pair<QString, QStringList> languages[] = {
        {u"en"_s, {u"today at {t}"_s}},      {u"de"_s, {u"heute um {t}"_s, u"heute {t}"_s}},
        {u"hu"_s, {u"ma {t}-kor"_s}},        {u"pl"_s, {u"dziś o {t}"_s}},
        {u"cs"_s, {u"dnes v {t}"_s}},        {u"fr"_s, {u"aujourd'hui à {t}"_s}},
        {u"tr"_s, {u"bugün saat {t}'da"_s}}, {u"he"_s, {u"היום ב-{t}"_s}},
    };
    for (const auto& [code, phrases] : languages) {
        Reader reader(code);
        for (const QString& phrase : phrases)
            for (const auto& [written, hour, minute] :
                 {std::tuple{u"09:00"_s, 9, 0}, std::tuple{u"08:30"_s, 8, 30}, std::tuple{u"00:15"_s, 0, 15}})
                for (const Line& line : placed(QString(phrase).replace(u"{t}"_s, written), {u"2 Pizzen"_s, u"Tom"_s}))
                    reader.expect(phrase, line, timeOf(3, 5, hour, minute));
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
        // "From" glued to the weekday after "no later than".
        {u"he"_s,
         {u"לא יאוחר מ{d}"_s, u"לא יאוחר מאשר {d}"_s},
         {},
         {},
         {},
         {u"יום שני"_s, u"יום שלישי"_s, u"יום רביעי"_s, u"יום חמישי"_s, u"יום שישי"_s, u"יום שבת"_s, u"יום ראשון"_s},
         {u"להחזיר 3 ספרים"_s, u"לספרייה"_s}},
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
        expectWeekdays(reader, mondayToSunday.front(), mondayToSunday, {u"pagar 3 facturas"_s, u"Tom"_s},
                       Coming::afterToday);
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

namespace {

enum class Half { morning, afternoon, evening };

struct PartOfDay {
    QString phrase;
    Half half;
};

struct PartOfDayLanguage {
    QString code;
    std::vector<std::pair<QString, int>> days;  // a day of March 2026 as the language says it
    std::vector<DialTime> times;
    QStringList hourWords;  // "{h}" as a word of each hour from 1 to 12, or digits when empty
    std::vector<PartOfDay> parts;
    bool partLeads = false;      // the part also stands before its time ("om eftermiddagen kl. halv fem")
    bool partOnlyLeads = false;  // the part stands before its time alone ("délután fél 5-kor")
    Title title;
};

}  // namespace

// A part of the day beside a time on the dial goes out of the title with it
// and puts the time in its half of the day: "halv fem om eftermiddagen" is
// 16:30, "kvart i åtta på kvällen" 19:45, "čtvrt na jednu odpoledne" 12:15.
TEST(GeneratedLines, PartsOfTheDayBesideATimeOnTheDial) {
    const QStringList czechAccusative = {u"jednu"_s, u"dvě"_s, u"tři"_s,   u"čtyři"_s, u"pět"_s,      u"šest"_s,
                                         u"sedm"_s,  u"osm"_s, u"devět"_s, u"deset"_s, u"jedenáct"_s, u"dvanáct"_s};
    const QStringList czechOrdinals = {u"jedné"_s, u"druhé"_s, u"třetí"_s,  u"čtvrté"_s, u"páté"_s,      u"šesté"_s,
                                       u"sedmé"_s, u"osmé"_s,  u"deváté"_s, u"desáté"_s, u"jedenácté"_s, u"dvanácté"_s};
    const PartOfDayLanguage languages[] = {
        {u"da"_s,
         {{u"i morgen"_s, 5}, {u"på lørdag"_s, 7}},
         {{u"kl. halv {h}"_s, -30},
          {u"halv {h}"_s, -30},
          {u"kvart over {h}"_s, 15},
          {u"kvart i {h}"_s, -15},
          {u"klokken {h}"_s, 0}},
         {},
         {{u"om morgenen"_s, Half::morning},
          {u"om formiddagen"_s, Half::morning},
          {u"om eftermiddagen"_s, Half::afternoon},
          {u"om aftenen"_s, Half::evening}},
         true,
         false,
         {u"tandlæge med 2 børn"_s, u"snart"_s}},
        {u"nb"_s,
         {{u"i morgen"_s, 5}, {u"på lørdag"_s, 7}},
         {{u"klokka halv {h}"_s, -30}, {u"kvart over {h}"_s, 15}, {u"kvart på {h}"_s, -15}, {u"klokken {h}"_s, 0}},
         {},
         {{u"om morgenen"_s, Half::morning},
          {u"på ettermiddagen"_s, Half::afternoon},
          {u"om ettermiddagen"_s, Half::afternoon},
          {u"om kvelden"_s, Half::evening},
          {u"på kvelden"_s, Half::evening}},
         true,
         false,
         {u"tannlege med 2 barn"_s, u"snart"_s}},
        {u"sv"_s,
         {{u"imorgon"_s, 5}, {u"på lördag"_s, 7}},
         {{u"klockan halv {h}"_s, -30},
          {u"halv {h}"_s, -30},
          {u"kvart över {h}"_s, 15},
          {u"kvart i {h}"_s, -15},
          {u"kl {h}"_s, 0}},
         {},
         {{u"på morgonen"_s, Half::morning},
          {u"på förmiddagen"_s, Half::morning},
          {u"på eftermiddagen"_s, Half::afternoon},
          {u"på kvällen"_s, Half::evening}},
         true,
         false,
         {u"middag hos Sara med 2 barn"_s, u"snart"_s}},
        {u"sv"_s,
         {{u"på lördag"_s, 7}},
         {{u"kvart i {h}"_s, -15}, {u"halv {h}"_s, -30}},
         {u"ett"_s, u"två"_s, u"tre"_s, u"fyra"_s, u"fem"_s, u"sex"_s, u"sju"_s, u"åtta"_s, u"nio"_s, u"tio"_s,
          u"elva"_s, u"tolv"_s},
         {{u"på eftermiddagen"_s, Half::afternoon}, {u"på kvällen"_s, Half::evening}},
         false,
         false,
         {u"middag hos Sara med 2 barn"_s, u"snart"_s}},
        {u"cs"_s,
         {{u"zítra"_s, 5}, {u"v sobotu"_s, 7}},
         {{u"ve čtvrt na {h}"_s, -45}, {u"ve tři čtvrtě na {h}"_s, -15}, {u"v {h}"_s, 0}},
         czechAccusative,
         {{u"ráno"_s, Half::morning}, {u"odpoledne"_s, Half::afternoon}, {u"večer"_s, Half::evening}},
         false,
         false,
         {u"oběd s Petrou a 2 dětmi"_s, u"hned"_s}},
        {u"cs"_s,
         {{u"zítra"_s, 5}, {u"v sobotu"_s, 7}},
         {{u"v půl {h}"_s, -30}},
         czechOrdinals,
         {{u"ráno"_s, Half::morning}, {u"odpoledne"_s, Half::afternoon}, {u"večer"_s, Half::evening}},
         false,
         false,
         {u"oběd s Petrou a 2 dětmi"_s, u"hned"_s}},
        {u"fi"_s,
         {{u"huomenna"_s, 5}, {u"lauantaina"_s, 7}},
         {{u"kello vartin yli {h}"_s, 15},
          {u"klo vartin yli {h}"_s, 15},
          {u"klo varttia vaille {h}"_s, -15},
          {u"klo puoli {h}"_s, -30},
          {u"kello {h}"_s, 0}},
         {},
         {{u"aamulla"_s, Half::morning}, {u"iltapäivällä"_s, Half::afternoon}, {u"illalla"_s, Half::evening}},
         false,
         false,
         {u"lounas Liisan ja 2 lapsen kanssa"_s, u"heti"_s}},
        {u"de"_s,
         {{u"am Samstag"_s, 7}},
         {{u"um halb {h}"_s, -30}, {u"um Viertel nach {h}"_s, 15}, {u"um {h} Uhr"_s, 0}},
         {},
         {{u"am Morgen"_s, Half::morning},
          {u"am Nachmittag"_s, Half::afternoon},
          {u"nachmittags"_s, Half::afternoon},
          {u"am Abend"_s, Half::evening},
          {u"abends"_s, Half::evening}},
         true,
         false,
         {u"Zahnarzt mit 2 Kindern"_s, u"bald"_s}},
        {u"en"_s,
         {{u"tomorrow"_s, 5}, {u"on Saturday"_s, 7}},
         {{u"at half past {h}"_s, 30}, {u"at quarter to {h}"_s, -15}, {u"at {h}"_s, 0}},
         {},
         {{u"in the morning"_s, Half::morning},
          {u"in the afternoon"_s, Half::afternoon},
          {u"in the evening"_s, Half::evening}},
         false,
         false,
         {u"dentist with 2 kids"_s, u"soon"_s}},
        {u"es"_s,
         {{u"el sábado"_s, 7}},
         {{u"a las {h} y media"_s, 30}, {u"a las {h} y cuarto"_s, 15}, {u"a las {h}"_s, 0}},
         {},
         {{u"de la mañana"_s, Half::morning}, {u"de la tarde"_s, Half::afternoon}},
         false,
         false,
         {u"dentista con 2 niños"_s, u"pronto"_s}},
        {u"it"_s,
         {{u"sabato"_s, 7}},
         {{u"alle {h} e mezza"_s, 30}, {u"alle {h}"_s, 0}},
         {},
         {{u"di mattina"_s, Half::morning}, {u"del pomeriggio"_s, Half::afternoon}, {u"di sera"_s, Half::evening}},
         false,
         false,
         {u"dentista con 2 bambini"_s, u"presto"_s}},
        {u"pl"_s,
         {{u"jutro"_s, 5}, {u"w sobotę"_s, 7}},
         {{u"o wpół do {h}"_s, -30}},
         {u"pierwszej"_s, u"drugiej"_s, u"trzeciej"_s, u"czwartej"_s, u"piątej"_s, u"szóstej"_s, u"siódmej"_s,
          u"ósmej"_s, u"dziewiątej"_s, u"dziesiątej"_s, u"jedenastej"_s, u"dwunastej"_s},
         {{u"rano"_s, Half::morning}, {u"po południu"_s, Half::afternoon}, {u"wieczorem"_s, Half::evening}},
         true,
         false,
         {u"dentysta z 2 dzieci"_s, u"pilnie"_s}},
        {u"hu"_s,
         {{u"holnap"_s, 5}, {u"szombaton"_s, 7}},
         {{u"fél {h}-kor"_s, -30}, {u"negyed {h}-kor"_s, -45}, {u"{h}-kor"_s, 0}},
         {},
         {{u"reggel"_s, Half::morning}, {u"délután"_s, Half::afternoon}, {u"este"_s, Half::evening}},
         false,
         true,
         {u"fogorvos a 2 gyerekkel"_s, u"sürgősen"_s}},
        {u"tr"_s,
         {{u"yarın"_s, 5}, {u"cumartesi"_s, 7}},
         {{u"saat {h} buçukta"_s, 30}, {u"{h} buçukta"_s, 30}},
         {},
         {{u"sabah"_s, Half::morning}, {u"öğleden sonra"_s, Half::afternoon}, {u"akşam"_s, Half::evening}},
         false,
         true,
         {u"2 çocukla dişçi"_s, u"randevusu"_s}},
        {u"fr"_s,
         {{u"demain"_s, 5}, {u"samedi"_s, 7}},
         {{u"à {h} heures et demie"_s, 30}, {u"à {h} heures"_s, 0}},
         {},
         {{u"du matin"_s, Half::morning}, {u"de l'après-midi"_s, Half::afternoon}, {u"du soir"_s, Half::evening}},
         false,
         false,
         {u"dentiste avec 2 enfants"_s, u"vite"_s}},
        {u"nl"_s,
         {{u"zaterdag"_s, 7}},
         {{u"om half {h}"_s, -30}, {u"om {h} uur"_s, 0}},
         {},
         {{u"'s ochtends"_s, Half::morning}, {u"'s middags"_s, Half::afternoon}, {u"'s avonds"_s, Half::evening}},
         false,
         false,
         {u"tandarts met 2 kinderen"_s, u"snel"_s}},
        {u"pt"_s,
         {{u"amanhã"_s, 5}, {u"no sábado"_s, 7}},
         {{u"às {h} e meia"_s, 30}, {u"às {h}"_s, 0}},
         {},
         {{u"da manhã"_s, Half::morning}, {u"da tarde"_s, Half::afternoon}},
         false,
         false,
         {u"dentista com 2 filhos"_s, u"já"_s}},
        {u"hr"_s,
         {{u"sutra"_s, 5}, {u"u subotu"_s, 7}},
         {{u"u pola {h}"_s, -30}, {u"u {h}"_s, 0}},
         {},
         {{u"ujutro"_s, Half::morning}, {u"popodne"_s, Half::afternoon}, {u"navečer"_s, Half::evening}},
         false,
         false,
         {u"zubar s 2 djece"_s, u"hitno"_s}},
        {u"ro"_s,
         {{u"mâine"_s, 5}, {u"sâmbătă"_s, 7}},
         {{u"la {h} și jumătate"_s, 30}, {u"la {h}"_s, 0}},
         {},
         {{u"dimineața"_s, Half::morning}, {u"după-amiaza"_s, Half::afternoon}, {u"seara"_s, Half::evening}},
         false,
         false,
         {u"dentist cu 2 copii"_s, u"repede"_s}},
        {u"el"_s,
         {{u"αύριο"_s, 5}, {u"το Σάββατο"_s, 7}},
         {{u"στις {h} και μισή"_s, 30}, {u"στις {h}"_s, 0}},
         {},
         {{u"το πρωί"_s, Half::morning}, {u"το απόγευμα"_s, Half::afternoon}, {u"το βράδυ"_s, Half::evening}},
         false,
         false,
         {u"οδοντίατρος με 2 παιδιά"_s, u"γρήγορα"_s}},
        {u"he"_s,
         {{u"מחר"_s, 5}},
         {{u"ב-{h} וחצי"_s, 30}, {u"בשעה {h}"_s, 0}},
         {},
         {{u"בבוקר"_s, Half::morning}, {u"אחר הצהריים"_s, Half::afternoon}, {u"בערב"_s, Half::evening}},
         false,
         false,
         {u"רופא שיניים עם 2 ילדים"_s, u"דחוף"_s}},
    };
    for (const PartOfDayLanguage& language : languages) {
        Reader reader(language.code);
        for (const auto& [day, dayOfMarch] : language.days)
            for (const DialTime& time : language.times)
                for (const PartOfDay& part : language.parts)
                    for (int hour = 1; hour <= 12; ++hour) {
                        const int onDial = ((hour * 60 + time.minutesFromHour) % 720 + 720) % 720;
                        const int dialHour = onDial / 60 == 0 ? 12 : onDial / 60;
                        // Twelve in the morning or the evening is no time anyone says that way.
                        if (dialHour == 12 && part.half != Half::afternoon) continue;
                        const int hourOfDay = part.half == Half::morning ? dialHour
                                              : dialHour == 12           ? 12
                                                                         : dialHour + 12;
                        const QString said =
                            language.hourWords.isEmpty() ? QString::number(hour) : language.hourWords[hour - 1];
                        const QString timeSaid = QString(time.phrase).replace(u"{h}"_s, said);
                        QStringList phrases;
                        if (!language.partOnlyLeads) phrases.append(day + u' ' + timeSaid + u' ' + part.phrase);
                        if (language.partLeads || language.partOnlyLeads)
                            phrases.append(day + u' ' + part.phrase + u' ' + timeSaid);
                        for (const QString& phrase : phrases)
                            for (const Line& line : placed(phrase, language.title))
                                reader.expect(time.phrase + u' ' + part.phrase, line,
                                              timeOf(3, dayOfMarch, hourOfDay, onDial % 60));
                    }
    }
}

// Swahili: "siku ya" before a weekday belongs to the day, and the weekend
// said as "mwisho wa wiki" takes "ijayo" (next) and "hii" (this) with it;
// titles that hold a version number keep it.
TEST(GeneratedLines, SwahiliWeekdaysAndWeekendsSaidInFull) {
    Reader reader(u"sw"_s);
    const Title title{u"sasisha seva kwenye toleo 3.21"_s, u"kwa Juma"_s};
    expectWeekdays(reader, u"siku ya"_s,
                   {u"siku ya Jumatatu"_s, u"siku ya Jumanne"_s, u"siku ya Jumatano"_s, u"siku ya Alhamisi"_s,
                    u"siku ya Ijumaa"_s, u"siku ya Jumamosi"_s, u"siku ya Jumapili"_s},
                   title);
    const std::pair<QString, int> weekends[] = {
        {u"mwisho wa wiki"_s, 7},        {u"mwisho wa wiki hii"_s, 7},       {u"mwishoni mwa wiki"_s, 7},
        {u"mwisho wa wiki ijayo"_s, 14}, {u"mwishoni mwa wiki ijayo"_s, 14}, {u"wikendi ijayo"_s, 14},
    };
    for (const auto& [phrase, saturday] : weekends)
        for (const Line& line : placed(phrase, title)) reader.expect(phrase, line, dayOf(2026, 3, saturday));
}

// Swahili parts of the day, after a time counted from six and after a day:
// "saa 9 alasiri" is 15:00, "leo alasiri" this afternoon.
TEST(GeneratedLines, SwahiliPartsOfTheDay) {
    Reader reader(u"sw"_s);
    const Title title{u"mpigie Juma"_s, u"kuhusu mambo 2"_s};
    struct Part {
        QString word;
        int hour;                 // its own, with a day alone
        std::vector<int> counts;  // the hours said in it, counted from six
    };
    const Part parts[] = {{u"asubuhi"_s, 9, {1, 2, 3, 4, 5}},
                          {u"mchana"_s, 15, {7, 8, 9}},
                          {u"alasiri"_s, 16, {8, 9, 10, 11}},
                          {u"jioni"_s, 19, {12, 1, 2}},
                          {u"usiku"_s, 21, {3, 4, 5}}};
    for (const Part& part : parts) {
        for (const int count : part.counts) {
            const int hour = (count + 6) % 12 + (part.hour >= 12 ? 12 : 0);
            const QString phrase = u"kesho saa "_s + QString::number(count) + u' ' + part.word;
            for (const Line& line : placed(phrase, title)) reader.expect(phrase, line, timeOf(3, 5, hour, 0));
        }
        for (const QString& day : {u"leo"_s, u"kesho"_s})
            for (const Line& line : placed(day + u' ' + part.word, title))
                if (day == u"kesho"_s || part.hour > 10)
                    reader.expect(day + u' ' + part.word, line, timeOf(3, day == u"leo"_s ? 4 : 5, part.hour, 0));
    }
}

// A dotted number with no marker before it, by where it stands, in every
// language, beside words that no table names: between two words of the
// title it is neither a time nor a date; at the line's end it is a time
// only with a clock's minutes and an hour whose half needs no guess; after
// a day it is that day's time.
TEST(GeneratedLines, DottedNumbersReadByWhereTheyStand) {
    struct Language {
        QString code;
        std::vector<Title> around;  // words of the title before and after the number
        QString tomorrow;
    };
    const Language languages[] = {
        {u"en"_s,
         {{u"reread the clauses"_s, u"of the lease"_s}, {u"give Anna back"_s, u"for the tickets"_s}},
         u"tomorrow"_s},
        {u"de"_s,
         {{u"die Absätze"_s, u"des Vertrags lesen"_s}, {u"Anna"_s, u"für die Karten zurückgeben"_s}},
         u"morgen"_s},
        {u"nl"_s,
         {{u"lees de artikelen"_s, u"van het contract"_s}, {u"Anna"_s, u"voor de kaartjes terugbetalen"_s}},
         u"morgen"_s},
        {u"fr"_s,
         {{u"relire les alinéas"_s, u"du contrat"_s}, {u"rendre à Anna"_s, u"pour les billets"_s}},
         u"demain"_s},
        {u"es"_s,
         {{u"leer los incisos"_s, u"del contrato"_s}, {u"devolverle a Ana"_s, u"por las entradas"_s}},
         u"mañana"_s},
        {u"it"_s,
         {{u"rileggere i commi"_s, u"del contratto"_s}, {u"ridare ad Anna"_s, u"per i biglietti"_s}},
         u"domani"_s},
        {u"pt"_s, {{u"reler as alíneas"_s, u"do contrato"_s}, {u"devolver à Ana"_s, u"pelos bilhetes"_s}}, u"amanhã"_s},
        {u"pl"_s, {{u"przeczytać ustępy"_s, u"regulaminu"_s}, {u"oddać Ani"_s, u"za bilety"_s}}, u"jutro"_s},
        {u"cs"_s, {{u"projít odstavce"_s, u"ve smlouvě"_s}, {u"vrátit Aničce"_s, u"za lístky"_s}}, u"zítra"_s},
        {u"hr"_s, {{u"pročitati stavke"_s, u"pravilnika"_s}, {u"vratiti Ani"_s, u"za karte"_s}}, u"sutra"_s},
        {u"ro"_s, {{u"citește alineatele"_s, u"din contract"_s}, {u"dă-i Anei"_s, u"pentru bilete"_s}}, u"mâine"_s},
        {u"el"_s,
         {{u"διάβασε τις παραγράφους"_s, u"του συμβολαίου"_s}, {u"δώσε στην Άννα"_s, u"για τα εισιτήρια"_s}},
         u"αύριο"_s},
        {u"tr"_s, {{u"sözleşmenin"_s, u"bendini oku"_s}, {u"Ayşe'ye"_s, u"bilet parasını ver"_s}}, u"yarın"_s},
        {u"fi"_s,
         {{u"lue sopimuksen kohdat"_s, u"huolellisesti"_s}, {u"maksa Annalle"_s, u"lipuista"_s}},
         u"huomenna"_s},
        {u"hu"_s, {{u"nézd át a szerződés"_s, u"bekezdését"_s}, {u"adj Annának"_s, u"a jegyekért"_s}}, u"holnap"_s},
        {u"he"_s, {{u"לקרוא את הסעיפים"_s, u"בחוזה"_s}, {u"להחזיר"_s, u"לאנה על הכרטיסים"_s}}, u"מחר"_s},
        {u"sw"_s, {{u"soma vifungu"_s, u"vya mkataba"_s}, {u"mrudishie Anna"_s, u"za tiketi"_s}}, u"kesho"_s},
        {u"da"_s, {{u"læs afsnittene"_s, u"i kontrakten"_s}, {u"giv Anna"_s, u"for billetterne"_s}}, u"i morgen"_s},
        {u"sv"_s, {{u"läs styckena"_s, u"i avtalet"_s}, {u"ge Anna"_s, u"för biljetterna"_s}}, u"i morgon"_s},
        {u"nb"_s, {{u"les avsnittene"_s, u"i kontrakten"_s}, {u"gi Anna"_s, u"for billettene"_s}}, u"i morgen"_s},
    };
    ASSERT_EQ(std::size(languages), 20u);
    // A part of the day after the number places any hour, "3.30" too.
    const std::pair<QString, QString> afternoons[] = {
        {u"en"_s, u"in the afternoon"_s}, {u"de"_s, u"nachmittags"_s}, {u"cs"_s, u"odpoledne"_s},
        {u"pl"_s, u"po południu"_s},      {u"hr"_s, u"popodne"_s},     {u"es"_s, u"de la tarde"_s},
    };
    for (const auto& [code, afternoon] : afternoons) {
        Reader reader(code);
        for (int hour = 1; hour <= 5; ++hour)
            for (const int minute : {15, 30, 45}) {
                const QString time = QString::number(hour) + u'.' + QString::number(minute) + u' ' + afternoon;
                for (const Line& line : placed(time, {u"Anna"_s, u"2 x"_s}))
                    reader.expect(u"a part of the day after"_s, line, timeOf(3, 4, hour + 12, minute));
            }
    }
    const auto dotted = [](int hour, int minute) {
        return QString::number(hour) + u'.' + QString::number(minute).rightJustified(2, u'0');
    };
    for (const Language& language : languages) {
        Reader reader(language.code);
        for (const Title& title : language.around) {
            const QString first = title.first + u' ', second = u' ' + title.second;
            for (int hour = 1; hour <= 23; ++hour)
                for (int minute = 13; minute <= 59; ++minute) {
                    const QString between = first + dotted(hour, minute) + second;
                    reader.expect(u"between"_s, {between, between}, std::nullopt);
                    reader.expect(u"between, then a day"_s, {between + u' ' + language.tomorrow, between},
                                  dayOf(2026, 3, 5));
                    // No day or month reads either way: a minute past 31, or an hour past 12.
                    const bool clockMinutes = minute % 5 == 0 && hour > 5;
                    if ((minute > 31 || hour > 12) && !clockMinutes) {
                        const QString last = first + dotted(hour, minute);
                        reader.expect(u"last, no clock's minutes"_s, {last, last}, std::nullopt);
                    }
                    // Hungarian writes the month first: "11.15" is 15 November.
                    if (language.code == u"hu"_s && hour <= 12 && minute <= 31) continue;
                    if (minute % 5 == 0 && hour >= 11)
                        reader.expect(u"last, a clock's minutes"_s, {first + dotted(hour, minute), title.first},
                                      timeOf(3, 4, hour, minute));
                    reader.expect(u"after a day"_s,
                                  {language.tomorrow + u' ' + dotted(hour, minute) + second, title.second.trimmed()},
                                  timeOf(3, 5, hour <= lastAfternoonHour(language.code) ? hour + 12 : hour, minute));
                }
        }
    }
}

// Each weekday with the word for next, before or after it, in the gender
// and case the weekday asks ("iduće subote", "la prossima domenica", "בשבת
// הבאה"), in every language: the first such day after today, and nothing
// of it left in the title.
TEST(GeneratedLines, WeekdaysWithNextInTheirCase) {
    const std::pair<QString, QStringList> languages[] = {
        {u"en"_s,
         {u"next monday"_s, u"next tuesday"_s, u"next wednesday"_s, u"next thursday"_s, u"next friday"_s,
          u"next saturday"_s, u"next sunday"_s}},
        {u"de"_s,
         {u"nächsten Montag"_s, u"am nächsten Dienstag"_s, u"nächsten Mittwoch"_s, u"nächsten Donnerstag"_s,
          u"am nächsten Freitag"_s, u"nächsten Samstag"_s, u"nächsten Sonntag"_s}},
        {u"nl"_s,
         {u"volgende maandag"_s, u"volgende dinsdag"_s, u"volgende woensdag"_s, u"volgende donderdag"_s,
          u"volgende vrijdag"_s, u"volgende zaterdag"_s, u"volgende zondag"_s}},
        {u"fr"_s,
         {u"lundi prochain"_s, u"mardi prochain"_s, u"mercredi prochain"_s, u"jeudi prochain"_s, u"vendredi prochain"_s,
          u"samedi prochain"_s, u"dimanche prochain"_s}},
        {u"es"_s,
         {u"el próximo lunes"_s, u"el martes próximo"_s, u"el próximo miércoles"_s, u"el jueves próximo"_s,
          u"el próximo viernes"_s, u"el sábado próximo"_s, u"el próximo domingo"_s}},
        {u"it"_s,
         {u"lunedì prossimo"_s, u"il prossimo martedì"_s, u"mercoledì prossimo"_s, u"il prossimo giovedì"_s,
          u"venerdì prossimo"_s, u"il prossimo sabato"_s, u"la prossima domenica"_s}},
        {u"pt"_s,
         {u"na próxima segunda"_s, u"terça próxima"_s, u"na próxima quarta"_s, u"quinta próxima"_s,
          u"na próxima sexta"_s, u"no próximo sábado"_s, u"domingo próximo"_s}},
        {u"pl"_s,
         {u"w następny poniedziałek"_s, u"w przyszły wtorek"_s, u"w następną środę"_s, u"w następny czwartek"_s,
          u"w przyszły piątek"_s, u"w następną sobotę"_s, u"w następną niedzielę"_s}},
        {u"cs"_s,
         {u"příští pondělí"_s, u"příští úterý"_s, u"příští středu"_s, u"příští čtvrtek"_s, u"příští pátek"_s,
          u"příští sobotu"_s, u"příští neděli"_s}},
        {u"hr"_s,
         {u"sljedeći ponedjeljak"_s, u"idućeg utorka"_s, u"iduću srijedu"_s, u"sljedećeg četvrtka"_s, u"idući petak"_s,
          u"iduće subote"_s, u"sljedeće nedjelje"_s}},
        {u"ro"_s,
         {u"lunea viitoare"_s, u"marțea viitoare"_s, u"miercurea viitoare"_s, u"joia următoare"_s,
          u"vinerea viitoare"_s, u"sâmbăta următoare"_s, u"duminica viitoare"_s}},
        {u"el"_s,
         {u"την επόμενη Δευτέρα"_s, u"την επόμενη Τρίτη"_s, u"την Τετάρτη που έρχεται"_s, u"την επόμενη Πέμπτη"_s,
          u"την Παρασκευή που έρχεται"_s, u"το επόμενο Σάββατο"_s, u"την Κυριακή που έρχεται"_s}},
        {u"tr"_s,
         {u"gelecek pazartesi"_s, u"önümüzdeki salı"_s, u"gelecek çarşamba"_s, u"önümüzdeki perşembe"_s,
          u"gelecek cuma"_s, u"önümüzdeki cumartesi"_s, u"gelecek pazar"_s}},
        {u"fi"_s,
         {u"ensi maanantaina"_s, u"ensi tiistaina"_s, u"ensi keskiviikkona"_s, u"ensi torstaina"_s,
          u"ensi perjantaina"_s, u"ensi lauantaina"_s, u"ensi sunnuntaina"_s}},
        {u"hu"_s,
         {u"következő hétfőn"_s, u"következő kedden"_s, u"következő szerdán"_s, u"következő csütörtökön"_s,
          u"következő pénteken"_s, u"következő szombaton"_s, u"következő vasárnap"_s}},
        {u"he"_s,
         {u"ביום שני הבא"_s, u"ביום שלישי הבא"_s, u"ביום רביעי הבא"_s, u"ביום חמישי הבא"_s, u"ביום שישי הבא"_s,
          u"בשבת הבאה"_s, u"ביום ראשון הבא"_s}},
        {u"sw"_s,
         {u"Jumatatu ijayo"_s, u"Jumanne ijayo"_s, u"Jumatano ijayo"_s, u"Alhamisi ijayo"_s, u"Ijumaa ijayo"_s,
          u"Jumamosi ijayo"_s, u"Jumapili ijayo"_s}},
        {u"da"_s,
         {u"næste mandag"_s, u"næste tirsdag"_s, u"næste onsdag"_s, u"næste torsdag"_s, u"næste fredag"_s,
          u"næste lørdag"_s, u"næste søndag"_s}},
        {u"sv"_s,
         {u"nästa måndag"_s, u"nästa tisdag"_s, u"nästa onsdag"_s, u"nästa torsdag"_s, u"nästa fredag"_s,
          u"nästa lördag"_s, u"nästa söndag"_s}},
        {u"nb"_s,
         {u"neste mandag"_s, u"neste tirsdag"_s, u"neste onsdag"_s, u"neste torsdag"_s, u"neste fredag"_s,
          u"neste lørdag"_s, u"neste søndag"_s}},
    };
    ASSERT_EQ(std::size(languages), 20u);
    for (const auto& [code, mondayToSunday] : languages) {
        Reader reader(code);
        expectWeekdays(reader, mondayToSunday.front(), mondayToSunday, {u"Tom"_s, u"Anna"_s}, Coming::afterToday);
    }
}

// Days and months each closed by a dot with a blank between ("do 25. 9.",
// "25. 9. 2026"), as Czech, Croatian and German write them, with and
// without their year and lead.
TEST(GeneratedLines, DaysAndMonthsWrittenWithABlankBetween) {
    struct Language {
        QString code;
        QStringList leads;  // "{d}" and "{m}" where the day and month go
        Title title;
    };
    const Language languages[] = {
        {u"cs"_s, {u"{d}. {m}."_s, u"do {d}. {m}."_s, u"{d}. {m}. {y}"_s}, {u"zaplatit 2 faktury"_s, u"Tomovi"_s}},
        {u"hr"_s, {u"{d}. {m}."_s, u"do {d}. {m}."_s, u"{d}. {m}. {y}."_s}, {u"platiti 2 računa"_s, u"Tomu"_s}},
        {u"de"_s, {u"am {d}. {m}."_s, u"bis {d}. {m}."_s, u"{d}. {m}. {y}"_s}, {u"2 Rechnungen zahlen"_s, u"Tom"_s}},
    };
    for (const Language& language : languages) {
        Reader reader(language.code);
        for (int month = 1; month <= 12; ++month)
            for (const int day : {1, 9, 10, 20, 28}) {
                const int year = month < 3 || (month == 3 && day < 4) ? 2027 : 2026;
                for (const QString& lead : language.leads) {
                    QString phrase = lead;
                    phrase.replace(u"{d}"_s, QString::number(day))
                        .replace(u"{m}"_s, QString::number(month))
                        .replace(u"{y}"_s, QString::number(year));
                    for (const Line& line : placed(phrase, language.title))
                        reader.expect(lead, line, dayOf(year, month, day));
                }
            }
    }
}

// A part of the day said before its time or as a phrase of several words,
// with every hour it is said with: Romanian "în seara asta la 8", Finnish
// "illalla yhdeksältä", Hebrew "בשבת ב-2 בצהריים", Turkish "yarından sonra
// saat 10'da" (the day after tomorrow). The day and the time both hold, and
// nothing of them stays in the title.
TEST(GeneratedLines, PartsOfTheDayAndDaysSaidInSeveralWords) {
    struct Phrases {
        QString code;
        QStringList phrases;                         // "{h}" where the hour goes
        std::vector<std::pair<QString, int>> hours;  // as said, and the hour of the day it is
        int day;                                     // in March 2026
    };
    const Phrases tables[] = {
        {u"ro"_s,
         {u"în seara asta la {h}"_s, u"seara asta la {h}"_s, u"în seara aceasta la ora {h}"_s},
         {{u"6"_s, 18}, {u"7"_s, 19}, {u"8"_s, 20}, {u"9"_s, 21}, {u"10"_s, 22}, {u"11"_s, 23}},
         4},
        {u"fi"_s,
         {u"illalla {h}"_s, u"tänään illalla {h}"_s},
         {{u"kuudelta"_s, 18},
          {u"seitsemältä"_s, 19},
          {u"kahdeksalta"_s, 20},
          {u"yhdeksältä"_s, 21},
          {u"kymmeneltä"_s, 22}},
         4},
        {u"fi"_s,
         {u"huomenna illalla klo {h}"_s, u"huomenna illalla kello {h}"_s},
         {{u"6"_s, 18}, {u"8"_s, 20}, {u"9"_s, 21}},
         5},
        {u"he"_s, {u"בשבת ב-{h} בצהריים"_s, u"מחר ב-{h} בצהריים"_s}, {{u"12"_s, 12}, {u"1"_s, 13}, {u"2"_s, 14}}, 0},
        {u"tr"_s,
         {u"yarından sonra saat {h}"_s, u"öbür gün saat {h}"_s},
         {{u"8'de"_s, 8}, {u"9'da"_s, 9}, {u"10'da"_s, 10}, {u"11'de"_s, 11}, {u"14'te"_s, 14}, {u"17'de"_s, 17}},
         6},
    };
    for (const Phrases& table : tables) {
        Reader reader(table.code);
        for (const QString& phrase : table.phrases)
            for (const auto& [said, hour] : table.hours) {
                // Hebrew: Saturday is the 7th, tomorrow the 5th.
                const int day = table.day != 0 ? table.day : phrase.startsWith(u"מחר"_s) ? 5 : 7;
                for (const Line& line : placed(QString(phrase).replace(u"{h}"_s, said), {u"2 pizza"_s, u"Tom"_s}))
                    reader.expect(phrase, line, timeOf(3, day, hour, 0));
            }
    }
}

// A pronoun before a date is the task's, not the date's article ("gør det
// på fredag", "mach das am Freitag"), and a word that closes a date after
// it goes with it (Turkish "cuma en geç").
TEST(GeneratedLines, WordsBesideADateThatAreTheTasks) {
    struct Case {
        QString code;
        QString line;
        QString title;
    };
    const Case cases[] = {
        {u"da"_s, u"gør det på fredag"_s, u"gør det"_s},  {u"nb"_s, u"gjør det på fredag"_s, u"gjør det"_s},
        {u"sv"_s, u"gör det på fredag"_s, u"gör det"_s},  {u"de"_s, u"mach das am Freitag"_s, u"mach das"_s},
        {u"pt"_s, u"compra o na sexta"_s, u"compra o"_s}, {u"tr"_s, u"raporu cuma en geç gönder"_s, u"raporu gönder"_s},
    };
    for (const Case& c : cases) Reader(c.code).expect(c.line, {c.line, c.title}, dayOf(2026, 3, 6));
}

// Friday, Saturday and Sunday with the word for this, in the gender and
// case each asks: this week's, and nothing of it left in the title.
TEST(GeneratedLines, WeekdaysWithThisInTheirCase) {
    const std::pair<QString, QStringList> languages[] = {
        {u"en"_s, {u"this friday"_s, u"this saturday"_s, u"this sunday"_s}},
        {u"de"_s, {u"diesen Freitag"_s, u"diesen Samstag"_s, u"diesen Sonntag"_s}},
        {u"nl"_s, {u"deze vrijdag"_s, u"aanstaande zaterdag"_s, u"deze zondag"_s}},
        {u"fr"_s, {u"ce vendredi"_s, u"ce samedi"_s, u"ce dimanche"_s}},
        {u"es"_s, {u"este viernes"_s, u"este sábado"_s, u"este domingo"_s}},
        {u"it"_s, {u"questo venerdì"_s, u"questo sabato"_s, u"questa domenica"_s}},
        {u"pt"_s, {u"esta sexta"_s, u"este sábado"_s, u"este domingo"_s}},
        {u"pl"_s, {u"w ten piątek"_s, u"w tę sobotę"_s, u"w tę niedzielę"_s}},
        {u"cs"_s, {u"tento pátek"_s, u"tuto sobotu"_s, u"tuto neděli"_s}},
        {u"hr"_s, {u"ovaj petak"_s, u"ove subote"_s, u"ovu nedjelju"_s}},
        {u"ro"_s, {u"vinerea asta"_s, u"sâmbăta aceasta"_s, u"duminica asta"_s}},
        {u"el"_s, {u"αυτή την Παρασκευή"_s, u"αυτό το Σάββατο"_s, u"αυτήν την Κυριακή"_s}},
        {u"tr"_s, {u"bu cuma"_s, u"bu cumartesi"_s, u"bu pazar"_s}},
        {u"fi"_s, {u"tänä perjantaina"_s, u"tänä lauantaina"_s, u"tänä sunnuntaina"_s}},
        {u"hu"_s, {u"ezen a pénteken"_s, u"ezen a szombaton"_s, u"ezen a vasárnapon"_s}},
        {u"he"_s, {u"ביום שישי הזה"_s, u"בשבת הזאת"_s, u"ביום ראשון הזה"_s}},
        {u"sw"_s, {u"Ijumaa hii"_s, u"Jumamosi hii"_s, u"Jumapili hii"_s}},
        {u"da"_s, {u"denne fredag"_s, u"på lørdag"_s, u"denne søndag"_s}},
        {u"sv"_s, {u"denna fredag"_s, u"på lördag"_s, u"denna söndag"_s}},
        {u"nb"_s, {u"denne fredag"_s, u"på lørdag"_s, u"denne søndag"_s}},
    };
    ASSERT_EQ(std::size(languages), 20u);
    for (const auto& [code, fridayToSunday] : languages) {
        Reader reader(code);
        for (int index = 0; index < 3; ++index)
            for (const Line& line : placed(fridayToSunday[index], {u"Tom"_s, u"Anna"_s}))
                reader.expect(fridayToSunday[index], line, dayOf(2026, 3, 6 + index));
    }
}

namespace {

// A title in two parts with a day and a time placed around them: the day
// first and the time last, or the other way round, with the title whole
// between them or split around the first of them.
std::vector<std::pair<QString, Line>> apart(const QString& day, const QString& time, const Title& title,
                                            bool timeFirstToo) {
    const QString whole = title.first + u' ' + title.second;
    std::vector<std::pair<QString, Line>> lines = {
        {u"day, title, time"_s, {day + u' ' + whole + u' ' + time, whole}},
        {u"title, day, title, time"_s, {title.first + u' ' + day + u' ' + title.second + u' ' + time, whole}},
    };
    if (timeFirstToo) {
        lines.push_back({u"time, title, day"_s, {time + u' ' + whole + u' ' + day, whole}});
        lines.push_back(
            {u"time, title, day, title"_s, {time + u' ' + title.first + u' ' + day + u' ' + title.second, whole}});
    }
    return lines;
}

}  // namespace

// A day and a time with the title between them, in every order, in all
// twenty languages: one reminder's day and time, and neither left in the
// title. Read on Wednesday 4 March, tomorrow is the 5th and Friday the 6th.
TEST(GeneratedLines, DaysAndTimesApartWithATitleBetween) {
    struct Day {
        QString phrase;
        int day;
        bool beforeTheTimeOnly = false;  // German "morgen", Spanish "mañana" after a time may be its morning
    };
    struct Time {
        QString phrase;
        int hour;
        int minute;
    };
    struct Language {
        QString code;
        std::vector<Day> days;
        std::vector<Time> times;
        Title title;
    };
    const Language languages[] = {
        {u"en"_s,
         {{u"tomorrow"_s, 5}, {u"on Friday"_s, 6}, {u"friday"_s, 6}},
         {{u"at 9am"_s, 9, 0}, {u"at 3pm"_s, 15, 0}, {u"at 10:30"_s, 10, 30}, {u"at 5:45 pm"_s, 17, 45}},
         {u"call Tom"_s, u"about 3 invoices"_s}},
        {u"nl"_s,
         {{u"morgen"_s, 5}, {u"vrijdag"_s, 6}, {u"op vrijdag"_s, 6}},
         {{u"om 9 uur"_s, 9, 0}, {u"om 15:00"_s, 15, 0}, {u"om 10:30"_s, 10, 30}, {u"om 17:45"_s, 17, 45}},
         {u"Tom bellen"_s, u"en 3 facturen betalen"_s}},
        {u"de"_s,
         {{u"morgen"_s, 5, true}, {u"am Freitag"_s, 6}, {u"Freitag"_s, 6}},
         {{u"um 9 Uhr"_s, 9, 0}, {u"um 15 Uhr"_s, 15, 0}, {u"um 10:30"_s, 10, 30}, {u"um 17:45"_s, 17, 45}},
         {u"Tom anrufen"_s, u"wegen 3 Rechnungen"_s}},
        {u"fr"_s,
         {{u"demain"_s, 5}, {u"vendredi"_s, 6}},
         {{u"à 9h"_s, 9, 0}, {u"à 15h"_s, 15, 0}, {u"à 10h30"_s, 10, 30}, {u"à 17h45"_s, 17, 45}},
         {u"appeler Tom"_s, u"pour 3 factures"_s}},
        {u"es"_s,
         {{u"mañana"_s, 5, true}, {u"el viernes"_s, 6}},
         {{u"a las 9"_s, 9, 0}, {u"a las 15:00"_s, 15, 0}, {u"a las 10:30"_s, 10, 30}, {u"a las 17:45"_s, 17, 45}},
         {u"llamar a Tom"_s, u"por 3 facturas"_s}},
        {u"it"_s,
         {{u"domani"_s, 5}, {u"venerdì"_s, 6}},
         {{u"alle 9"_s, 9, 0}, {u"alle 15"_s, 15, 0}, {u"alle 10:30"_s, 10, 30}, {u"alle 17:45"_s, 17, 45}},
         {u"chiamare Tom"_s, u"per 3 fatture"_s}},
        {u"pt"_s,
         {{u"amanhã"_s, 5}, {u"na sexta"_s, 6}, {u"sexta-feira"_s, 6}},
         {{u"às 9h"_s, 9, 0}, {u"às 15h"_s, 15, 0}, {u"às 10:30"_s, 10, 30}, {u"às 17h45"_s, 17, 45}},
         {u"ligar ao Tom"_s, u"sobre 3 faturas"_s}},
        {u"pl"_s,
         {{u"jutro"_s, 5}, {u"w piątek"_s, 6}},
         {{u"o 9"_s, 9, 0}, {u"o 15"_s, 15, 0}, {u"o 10:30"_s, 10, 30}, {u"o 17:45"_s, 17, 45}},
         {u"zadzwonić do Toma"_s, u"w sprawie 3 faktur"_s}},
        {u"da"_s,
         {{u"i morgen"_s, 5}, {u"på fredag"_s, 6}},
         {{u"kl. 9"_s, 9, 0}, {u"kl. 15"_s, 15, 0}, {u"kl. 10:30"_s, 10, 30}, {u"kl. 17:45"_s, 17, 45}},
         {u"ring til Tom"_s, u"om 3 regninger"_s}},
        {u"sv"_s,
         {{u"imorgon"_s, 5}, {u"på fredag"_s, 6}},
         {{u"kl 9"_s, 9, 0}, {u"kl. 15"_s, 15, 0}, {u"kl 10:30"_s, 10, 30}, {u"kl 17:45"_s, 17, 45}},
         {u"ring Tom"_s, u"om 3 fakturor"_s}},
        {u"nb"_s,
         {{u"i morgen"_s, 5}, {u"på fredag"_s, 6}},
         {{u"kl. 9"_s, 9, 0}, {u"kl 15"_s, 15, 0}, {u"kl. 10:30"_s, 10, 30}, {u"klokken 17:45"_s, 17, 45}},
         {u"ring Tom"_s, u"om 3 regninger"_s}},
        {u"cs"_s,
         {{u"zítra"_s, 5}, {u"v pátek"_s, 6}},
         {{u"v 9"_s, 9, 0}, {u"v 15"_s, 15, 0}, {u"v 10:30"_s, 10, 30}, {u"v 17:45"_s, 17, 45}},
         {u"zavolat Tomovi"_s, u"kvůli 3 fakturám"_s}},
        {u"ro"_s,
         {{u"mâine"_s, 5}, {u"vineri"_s, 6}},
         {{u"la 9"_s, 9, 0}, {u"la ora 15"_s, 15, 0}, {u"la 10:30"_s, 10, 30}, {u"la 17:45"_s, 17, 45}},
         {u"sună-l pe Tom"_s, u"pentru 3 facturi"_s}},
        {u"hr"_s,
         {{u"sutra"_s, 5}, {u"u petak"_s, 6}},
         {{u"u 9"_s, 9, 0}, {u"u 15 sati"_s, 15, 0}, {u"u 10:30"_s, 10, 30}, {u"u 17:45"_s, 17, 45}},
         {u"nazvati Toma"_s, u"zbog 3 računa"_s}},
        {u"el"_s,
         {{u"αύριο"_s, 5}, {u"την Παρασκευή"_s, 6}},
         {{u"στις 9"_s, 9, 0}, {u"στις 15:00"_s, 15, 0}, {u"στις 10:30"_s, 10, 30}, {u"στις 17:45"_s, 17, 45}},
         {u"τηλεφώνησε στον Τομ"_s, u"για 3 λογαριασμούς"_s}},
        {u"tr"_s,
         {{u"yarın"_s, 5}, {u"cuma günü"_s, 6}},
         {{u"saat 9'da"_s, 9, 0}, {u"saat 15'te"_s, 15, 0}, {u"10:30'da"_s, 10, 30}, {u"saat 17:45'te"_s, 17, 45}},
         {u"3 faturayı"_s, u"Tom'a gönder"_s}},
        {u"fi"_s,
         {{u"huomenna"_s, 5}, {u"perjantaina"_s, 6}},
         {{u"klo 9"_s, 9, 0}, {u"klo 15"_s, 15, 0}, {u"klo 10:30"_s, 10, 30}, {u"kello 17:45"_s, 17, 45}},
         {u"soita Tomille"_s, u"2 laskusta"_s}},
        {u"hu"_s,
         {{u"holnap"_s, 5}, {u"pénteken"_s, 6}},
         {{u"9-kor"_s, 9, 0}, {u"15 órakor"_s, 15, 0}, {u"10:30-kor"_s, 10, 30}, {u"17:45-kor"_s, 17, 45}},
         {u"hívd fel Tomot"_s, u"a 3 számla miatt"_s}},
        {u"he"_s,
         {{u"מחר"_s, 5}, {u"ביום שישי"_s, 6}},
         {{u"ב-9"_s, 9, 0}, {u"ב-15:00"_s, 15, 0}, {u"בשעה 10:30"_s, 10, 30}, {u"ב-17:45"_s, 17, 45}},
         {u"להתקשר לתום"_s, u"על 3 חשבונות"_s}},
        {u"sw"_s,
         {{u"kesho"_s, 5}, {u"Ijumaa"_s, 6}},
         {{u"saa tatu asubuhi"_s, 9, 0},
          {u"saa 15:00"_s, 15, 0},
          {u"saa nne na nusu asubuhi"_s, 10, 30},
          {u"saa 17:45"_s, 17, 45}},
         {u"mpigie Tom"_s, u"kuhusu ankara 3"_s}},
    };
    ASSERT_EQ(std::size(languages), 20u);
    for (const Language& language : languages) {
        Reader reader(language.code);
        for (const Day& day : language.days)
            for (const Time& time : language.times)
                for (const auto& [order, line] : apart(day.phrase, time.phrase, language.title, !day.beforeTheTimeOnly))
                    reader.expect(order, line, timeOf(3, day.day, time.hour, time.minute));
    }
}

// A date opening a line, its day before the month's name as the language
// writes it ("3. Dezember Zahnarzt", "3. prosince", "3 décembre"), as the
// splitter hands it on: alone and as a numbered list's item. A number with
// a full stop before a word that is no month is a list's only where several
// lines are numbered, and alone it stays in the title ("2. Mahnung
// bezahlen"), with no date.
TEST(GeneratedLines, DatesOpeningALine) {
    struct Language {
        QString code;
        QString date;  // "{d}" and "{m}" where the day and the month's name go
        QString title;
    };
    const Language languages[] = {
        {u"en"_s, u"{d} {m}"_s, u"dentist with Tom"_s},
        {u"nl"_s, u"{d} {m}"_s, u"tandarts met Tom"_s},
        {u"de"_s, u"{d}. {m}"_s, u"Zahnarzt mit Tom"_s},
        {u"fr"_s, u"{d} {m}"_s, u"dentiste avec Tom"_s},
        {u"es"_s, u"{d} de {m}"_s, u"dentista con Tom"_s},
        {u"it"_s, u"{d} {m}"_s, u"dentista con Tom"_s},
        {u"pt"_s, u"{d} de {m}"_s, u"dentista com Tom"_s},
        {u"pl"_s, u"{d}. {m}"_s, u"dentysta z Tomem"_s},
        {u"da"_s, u"{d}. {m}"_s, u"tandlæge med Tom"_s},
        {u"sv"_s, u"{d} {m}"_s, u"tandläkare med Tom"_s},
        {u"nb"_s, u"{d}. {m}"_s, u"tannlege med Tom"_s},
        {u"cs"_s, u"{d}. {m}"_s, u"zubař s Tomem"_s},
        {u"ro"_s, u"{d} {m}"_s, u"dentist cu Tom"_s},
        {u"hr"_s, u"{d}. {m}"_s, u"zubar s Tomom"_s},
        {u"el"_s, u"{d} {m}"_s, u"οδοντίατρος με Τομ"_s},
        {u"tr"_s, u"{d} {m}"_s, u"Tom ile dişçi"_s},
        {u"fi"_s, u"{d}. {m}"_s, u"hammaslääkäri Tomin kanssa"_s},
        {u"hu"_s, u"{m} {d}."_s, u"fogorvos Tommal"_s},
        {u"he"_s, u"{d} ב{m}"_s, u"רופא שיניים עם תום"_s},
        {u"sw"_s, u"{d} {m}"_s, u"daktari wa meno na Tom"_s},
    };
    ASSERT_EQ(std::size(languages), 20u);
    for (const Language& language : languages) {
        Reader reader(language.code);
        const QLocale locale(language.code);
        for (int month = 1; month <= 12; ++month)
            for (const int day : {1, 3, 15, 28}) {
                const QString date = QString(language.date)
                                         .replace(u"{d}"_s, QString::number(day))
                                         .replace(u"{m}"_s, locale.monthName(month, QLocale::LongFormat));
                const int year = month < 3 || (month == 3 && day < 4) ? 2027 : 2026;
                const QString line = date + u' ' + language.title;
                const QStringList alone = TaskSplitter::split(line);
                const QStringList listed = TaskSplitter::split(u"1. "_s + language.title + u"\n2. "_s + line);
                ASSERT_EQ(alone.size(), 1);
                ASSERT_EQ(listed.size(), 2);
                reader.expect(u"alone"_s, {alone.front(), language.title}, dayOf(year, month, day));
                // A Hungarian date opens with its month: "2. január 1." reads as a date of its own.
                if (language.code != u"hu"_s)
                    reader.expect(u"in a numbered list"_s, {listed.back(), language.title}, dayOf(year, month, day));
            }
        for (int number = 1; number <= 12; ++number) {
            const QString line = QString::number(number) + u". "_s + language.title;
            reader.expect(u"a number alone"_s, {TaskSplitter::split(line).front(), line}, std::nullopt);
        }
    }
}

namespace {

// Read on Wednesday 4 March 2026: the coming weekday (Monday 0 … Sunday 6),
// today's included, and so many weeks on.
DateComponents comingWeekday(int mondayBased, int weeksLater) {
    const int day = mondayBased < 2 ? 9 + mondayBased : 2 + mondayBased;
    return dayOf(2026, 3, day + 7 * weeksLater);
}

// The first … (which from 1) or last (-1) weekday of the month so many
// months on from March 2026; this month's, once it is past, next month's.
DateComponents weekdayOfMonth(int mondayBased, int which, int monthsAhead) {
    for (int ahead = monthsAhead;; ++ahead) {
        const QDate first = QDate(2026, 3, 1).addMonths(ahead);
        QDate day;
        if (which < 0) {
            day = first.addMonths(1).addDays(-1);
            while (day.dayOfWeek() != mondayBased + 1) day = day.addDays(-1);
        } else {
            day = first;
            while (day.dayOfWeek() != mondayBased + 1) day = day.addDays(1);
            day = day.addDays(7 * (which - 1));
        }
        if (ahead > 0 || day >= QDate(2026, 3, 4)) return dayOf(day.year(), day.month(), day.day());
    }
}

// Phrases with "{w}" where the weekday goes, each weekday in the form the
// phrase asks for, Monday to Sunday.
struct WeekdayPhrase {
    QString phrase;
    QStringList mondayToSunday;
    int value;  // weeks later; or which weekday of the month (-1 the last)
    int monthsAhead = 0;
};

constexpr int kFollowingWeek = -1;  // the weekday of next week, not so many weeks on
constexpr int kAfterNext = -2;      // the one after the next ("übernächsten Freitag"): a week after it
// kInWeeks + n: the weekday of the week that n weeks from now lands in ("in two weeks on Monday")
constexpr int kInWeeks = 100;

void expectWeekdayPhrases(const QString& code, const std::vector<WeekdayPhrase>& phrases, const Title& title,
                          const std::function<DateComponents(int, const WeekdayPhrase&)>& due) {
    Reader reader(code);
    for (const WeekdayPhrase& phrase : phrases)
        for (int weekday = 0; weekday < 7; ++weekday)
            for (const Line& line :
                 placed(QString(phrase.phrase).replace(u"{w}"_s, phrase.mondayToSunday[weekday]), title))
                reader.expect(phrase.phrase, line, due(weekday, phrase));
}

}  // namespace

namespace {

// Each weekday, Monday to Sunday, as the phrases of the tests below say it
// where the languages say it alike.
struct Weekdays {
    QStringList en;
    QStringList nl;
    QStringList de;
    QStringList fr;
    QStringList es;
    QStringList it;
    QStringList pt;
    QStringList pl;
    QStringList scandinavian;
    QStringList cs;
    QStringList ro;
    QStringList hr;
    QStringList sw;
};

const Weekdays& weekdays() {
    static const Weekdays said{
        .en = {u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s, u"Thursday"_s, u"Friday"_s, u"Saturday"_s, u"Sunday"_s},
        .nl = {u"maandag"_s, u"dinsdag"_s, u"woensdag"_s, u"donderdag"_s, u"vrijdag"_s, u"zaterdag"_s, u"zondag"_s},
        .de = {u"Montag"_s, u"Dienstag"_s, u"Mittwoch"_s, u"Donnerstag"_s, u"Freitag"_s, u"Samstag"_s, u"Sonntag"_s},
        .fr = {u"lundi"_s, u"mardi"_s, u"mercredi"_s, u"jeudi"_s, u"vendredi"_s, u"samedi"_s, u"dimanche"_s},
        .es = {u"lunes"_s, u"martes"_s, u"miércoles"_s, u"jueves"_s, u"viernes"_s, u"sábado"_s, u"domingo"_s},
        .it = {u"lunedì"_s, u"martedì"_s, u"mercoledì"_s, u"giovedì"_s, u"venerdì"_s, u"sabato"_s, u"domenica"_s},
        .pt = {u"segunda-feira"_s, u"terça-feira"_s, u"quarta-feira"_s, u"quinta-feira"_s, u"sexta-feira"_s,
               u"sábado"_s, u"domingo"_s},
        .pl = {u"poniedziałek"_s, u"wtorek"_s, u"środę"_s, u"czwartek"_s, u"piątek"_s, u"sobotę"_s, u"niedzielę"_s},
        .scandinavian = {u"mandag"_s, u"tirsdag"_s, u"onsdag"_s, u"torsdag"_s, u"fredag"_s, u"lørdag"_s, u"søndag"_s},
        .cs = {u"pondělí"_s, u"úterý"_s, u"středu"_s, u"čtvrtek"_s, u"pátek"_s, u"sobotu"_s, u"neděli"_s},
        .ro = {u"luni"_s, u"marți"_s, u"miercuri"_s, u"joi"_s, u"vineri"_s, u"sâmbătă"_s, u"duminică"_s},
        .hr = {u"ponedjeljak"_s, u"utorak"_s, u"srijedu"_s, u"četvrtak"_s, u"petak"_s, u"subotu"_s, u"nedjelju"_s},
        .sw = {u"Jumatatu"_s, u"Jumanne"_s, u"Jumatano"_s, u"Alhamisi"_s, u"Ijumaa"_s, u"Jumamosi"_s, u"Jumapili"_s},
    };
    return said;
}

}  // namespace

// A weekday a week or two on from its coming day ("a week from Friday",
// "Friday week", "vendredi en huit", "Freitag in einer Woche", "piątek za
// tydzień"), with the words that lead the weekday ("am Freitag in einer
// Woche", "de vineri într-o săptămână", "w piątek za tydzień") and in the
// case they ask ("péntekhez egy hétre", "cumadan bir hafta sonra"), a span
// of whole weeks said after it in words or digits ("Freitag in 14 Tagen",
// "vendredi dans quinze jours"), and the weekday of next week said after
// it with the word that links them or none ("vendredi de la semaine
// prochaine", "venerdì settimana prossima", "sexta semana que vem",
// "Freitag nächste Woche") or before it, with the words that lead it or none
// ("next week on Friday", "příští týden v pátek", "w przyszłym tygodniu w
// piątek"); a span of whole weeks said before the weekday, which names the
// weekday of the week it lands in ("in two weeks on Monday", "za týden v
// pátek", "iki hafta sonra pazartesi"), and each language's word for the one
// after next ("übernächsten Montag", "přespříští pondělí", "nästnästa
// måndag", "τη μεθεπόμενη Δευτέρα"), in all twenty languages.
TEST(GeneratedLines, WeekOffsetsFromAWeekday) {
    const auto& [en, nl, de, fr, es, it, pt, pl, scandinavian, cs, ro, hr, sw] = weekdays();
    const QStringList sv = {u"måndag"_s, u"tisdag"_s, u"onsdag"_s, u"torsdag"_s, u"fredag"_s, u"lördag"_s, u"söndag"_s};
    const QStringList el = {u"τη Δευτέρα"_s,    u"την Τρίτη"_s,  u"την Τετάρτη"_s, u"την Πέμπτη"_s,
                            u"την Παρασκευή"_s, u"το Σάββατο"_s, u"την Κυριακή"_s};
    const QStringList tr = {u"pazartesi"_s, u"salı"_s,      u"çarşamba"_s, u"perşembe"_s,
                            u"cuma"_s,      u"cumartesi"_s, u"pazar"_s};
    const QStringList fi = {u"maanantaina"_s, u"tiistaina"_s,  u"keskiviikkona"_s, u"torstaina"_s,
                            u"perjantaina"_s, u"lauantaina"_s, u"sunnuntaina"_s};
    const QStringList hu = {u"hétfőn"_s,   u"kedden"_s,    u"szerdán"_s, u"csütörtökön"_s,
                            u"pénteken"_s, u"szombaton"_s, u"vasárnap"_s};
    const QStringList he = {u"ביום שני"_s,  u"ביום שלישי"_s, u"ביום רביעי"_s, u"ביום חמישי"_s,
                            u"ביום שישי"_s, u"בשבת"_s,       u"ביום ראשון"_s};
    // With the words that lead them, in the form each asks for.
    const QStringList ptOn = {u"na segunda-feira"_s, u"na terça-feira"_s, u"na quarta-feira"_s, u"na quinta-feira"_s,
                              u"na sexta-feira"_s,   u"no sábado"_s,      u"no domingo"_s};
    const QStringList plOn = {u"w poniedziałek"_s, u"we wtorek"_s, u"w środę"_s,    u"w czwartek"_s,
                              u"w piątek"_s,       u"w sobotę"_s,  u"w niedzielę"_s};
    const QStringList csOn = {u"v pondělí"_s, u"v úterý"_s,  u"ve středu"_s, u"ve čtvrtek"_s,
                              u"v pátek"_s,   u"v sobotu"_s, u"v neděli"_s};
    const QStringList huTo = {u"hétfőhöz"_s,  u"keddhez"_s,    u"szerdához"_s,  u"csütörtökhöz"_s,
                              u"péntekhez"_s, u"szombathoz"_s, u"vasárnaphoz"_s};
    const QStringList huNamed = {u"hétfő"_s,  u"kedd"_s,    u"szerda"_s,  u"csütörtök"_s,
                                 u"péntek"_s, u"szombat"_s, u"vasárnap"_s};
    const QStringList trFrom = {u"pazartesiden"_s, u"salıdan"_s,      u"çarşambadan"_s, u"perşembeden"_s,
                                u"cumadan"_s,      u"cumartesiden"_s, u"pazardan"_s};
    const QStringList fiFrom = {u"maanantaista"_s, u"tiistaista"_s,  u"keskiviikosta"_s, u"torstaista"_s,
                                u"perjantaista"_s, u"lauantaista"_s, u"sunnuntaista"_s};
    const QStringList heNamed = {u"יום שני"_s,  u"יום שלישי"_s, u"יום רביעי"_s, u"יום חמישי"_s,
                                 u"יום שישי"_s, u"שבת"_s,       u"יום ראשון"_s};
    // The one after next, with the article its gender asks for.
    const QStringList elAfterNext = {
        u"τη μεθεπόμενη Δευτέρα"_s,   u"την μεθεπόμενη Τρίτη"_s,  u"τη μεθεπόμενη Τετάρτη"_s, u"τη μεθεπόμενη Πέμπτη"_s,
        u"τη μεθεπόμενη Παρασκευή"_s, u"το μεθεπόμενο Σάββατο"_s, u"την μεθεπόμενη Κυριακή"_s};
    const int W = kFollowingWeek;
    const int I = kInWeeks;
    const int N = kAfterNext;
    const std::tuple<QString, std::vector<WeekdayPhrase>, Title> languages[] = {
        {u"en"_s,
         {{u"in two weeks on {w}"_s, en, I + 2},
          {u"in a week on {w}"_s, en, I + 1},
          {u"in 2 weeks {w}"_s, en, I + 2},
          {u"in one week, {w}"_s, en, I + 1},
          {u"the week after next on {w}"_s, en, I + 2},
          {u"a week from {w}"_s, en, 1},
          {u"{w} week"_s, en, 1},
          {u"{w} after next"_s, en, 1},
          {u"two weeks from {w}"_s, en, 2},
          {u"{w} fortnight"_s, en, 2},
          {u"{w} next week"_s, en, W},
          {u"next week {w}"_s, en, W},
          {u"next week on {w}"_s, en, W},
          {u"on {w} week"_s, en, 1},
          {u"a week on {w}"_s, en, 1},
          {u"on the {w} after next"_s, en, 1},
          {u"{w} in two weeks"_s, en, 2},
          {u"{w} in 2 weeks"_s, en, 2}},
         {u"team lunch"_s, u"with 3 people"_s}},
        {u"nl"_s,
         {{u"over een week op {w}"_s, nl, I + 1},
          {u"over twee weken {w}"_s, nl, I + 2},
          {u"over 2 weken op {w}"_s, nl, I + 2},
          {u"overvolgende {w}"_s, nl, N},
          {u"overvolgende week {w}"_s, nl, I + 2},
          {u"overvolgende week op {w}"_s, nl, I + 2},
          {u"{w} over een week"_s, nl, 1},
          {u"{w} over acht dagen"_s, nl, 1},
          {u"{w} volgende week"_s, nl, W},
          {u"volgende week {w}"_s, nl, W},
          {u"volgende week op {w}"_s, nl, W},
          {u"op {w} over een week"_s, nl, 1},
          {u"op {w} over acht dagen"_s, nl, 1},
          {u"{w} over twee weken"_s, nl, 2},
          {u"{w} over 2 weken"_s, nl, 2}},
         {u"lunch met"_s, u"3 collega's"_s}},
        {u"de"_s,
         {{u"in einer Woche am {w}"_s, de, I + 1},
          {u"in zwei Wochen am {w}"_s, de, I + 2},
          {u"in 14 Tagen am {w}"_s, de, I + 2},
          {u"in acht Tagen {w}"_s, de, I + 1},
          {u"übernächsten {w}"_s, de, N},
          {u"am übernächsten {w}"_s, de, N},
          {u"übernächste Woche am {w}"_s, de, I + 2},
          {u"{w} übernächste Woche"_s, de, I + 2},
          {u"{w} in einer Woche"_s, de, 1},
          {u"{w} in acht Tagen"_s, de, 1},
          {u"{w} in zwei Wochen"_s, de, 2},
          {u"{w} nächste Woche"_s, de, W},
          {u"am {w} nächster Woche"_s, de, W},
          {u"nächste Woche {w}"_s, de, W},
          {u"nächste Woche am {w}"_s, de, W},
          {u"am {w} in einer Woche"_s, de, 1},
          {u"{w} in 8 Tagen"_s, de, 1},
          {u"{w} in vierzehn Tagen"_s, de, 2},
          {u"am {w} in 14 Tagen"_s, de, 2},
          {u"am {w} in zwei Wochen"_s, de, 2}},
         {u"Mittagessen mit"_s, u"3 Kollegen"_s}},
        {u"fr"_s,
         {{u"dans une semaine {w}"_s, fr, I + 1},
          {u"dans deux semaines le {w}"_s, fr, I + 2},
          {u"dans 2 semaines {w}"_s, fr, I + 2},
          {u"dans quinze jours le {w}"_s, fr, I + 2},
          {u"{w} semaine prochaine"_s, fr, W},
          {u"{w} en huit"_s, fr, 1},
          {u"{w} en quinze"_s, fr, 2},
          {u"{w} de la semaine prochaine"_s, fr, W},
          {u"la semaine prochaine {w}"_s, fr, W},
          {u"la semaine prochaine le {w}"_s, fr, W},
          {u"le {w} en huit"_s, fr, 1},
          {u"pour {w} en huit"_s, fr, 1},
          {u"{w} dans une semaine"_s, fr, 1},
          {u"{w} dans huit jours"_s, fr, 1},
          {u"{w} dans deux semaines"_s, fr, 2},
          {u"le {w} dans quinze jours"_s, fr, 2}},
         {u"déjeuner avec"_s, u"3 collègues"_s}},
        {u"es"_s,
         {{u"dentro de una semana el {w}"_s, es, I + 1},
          {u"en dos semanas el {w}"_s, es, I + 2},
          {u"dentro de 2 semanas el {w}"_s, es, I + 2},
          {u"el {w} semana que viene"_s, es, W},
          {u"{w} próxima semana"_s, es, W},
          {u"el {w} semana próxima"_s, es, W},
          {u"el {w} en ocho días"_s, es, 1},
          {u"el {w} de la semana que viene"_s, es, W},
          {u"{w} de la próxima semana"_s, es, W},
          {u"la semana que viene el {w}"_s, es, W},
          {u"la próxima semana el {w}"_s, es, W},
          {u"{w} en ocho días"_s, es, 1},
          {u"para el {w} en ocho días"_s, es, 1},
          {u"el {w} en quince días"_s, es, 2},
          {u"el {w} dentro de una semana"_s, es, 1},
          {u"el {w} dentro de dos semanas"_s, es, 2}},
         {u"comida con"_s, u"3 compañeros"_s}},
        {u"it"_s,
         {{u"tra una settimana {w}"_s, it, I + 1},
          {u"fra due settimane {w}"_s, it, I + 2},
          {u"tra 2 settimane {w}"_s, it, I + 2},
          {u"{w} settimana prossima"_s, it, W},
          {u"{w} prossima settimana"_s, it, W},
          {u"{w} la settimana prossima"_s, it, W},
          {u"{w} a otto"_s, it, 1},
          {u"{w} della prossima settimana"_s, it, W},
          {u"{w} della settimana prossima"_s, it, W},
          {u"la prossima settimana {w}"_s, it, W},
          {u"settimana prossima {w}"_s, it, W},
          {u"{w} tra una settimana"_s, it, 1},
          {u"{w} fra una settimana"_s, it, 1},
          {u"{w} tra otto giorni"_s, it, 1},
          {u"{w} tra due settimane"_s, it, 2},
          {u"{w} tra quindici giorni"_s, it, 2}},
         {u"pranzo con"_s, u"3 colleghi"_s}},
        {u"pt"_s,
         {{u"daqui a uma semana {w}"_s, ptOn, I + 1},
          {u"daqui a duas semanas {w}"_s, pt, I + 2},
          {u"daqui a 2 semanas {w}"_s, ptOn, I + 2},
          {u"{w} semana que vem"_s, pt, W},
          {u"{w} próxima semana"_s, ptOn, W},
          {u"{w} da semana que vem"_s, pt, W},
          {u"{w} da próxima semana"_s, pt, W},
          {u"na próxima semana {w}"_s, ptOn, W},
          {u"semana que vem {w}"_s, pt, W},
          {u"{w} daqui a uma semana"_s, pt, 1},
          {u"{w} daqui a uma semana"_s, ptOn, 1},
          {u"{w} daqui a oito dias"_s, ptOn, 1},
          {u"{w} daqui a duas semanas"_s, pt, 2},
          {u"{w} daqui a quinze dias"_s, ptOn, 2}},
         {u"almoço com"_s, u"3 colegas"_s}},
        {u"pl"_s,
         {{u"za tydzień {w}"_s, plOn, I + 1},
          {u"za dwa tygodnie {w}"_s, plOn, I + 2},
          {u"za 2 tygodnie {w}"_s, pl, I + 2},
          {u"{w} za tydzień"_s, pl, 1},
          {u"{w} za dwa tygodnie"_s, pl, 2},
          {u"{w} w przyszłym tygodniu"_s, pl, W},
          {u"w przyszłym tygodniu {w}"_s, plOn, W},
          {u"w następnym tygodniu {w}"_s, plOn, W},
          {u"{w} za tydzień"_s, plOn, 1},
          {u"{w} za dwa tygodnie"_s, plOn, 2},
          {u"{w} za 2 tygodnie"_s, pl, 2}},
         {u"obiad z"_s, u"3 kolegami"_s}},
        {u"da"_s,
         {{u"om en uge på {w}"_s, scandinavian, I + 1},
          {u"om to uger {w}"_s, scandinavian, I + 2},
          {u"om 14 dage på {w}"_s, scandinavian, I + 2},
          {u"i overnæste uge på {w}"_s, scandinavian, I + 2},
          {u"{w} i overnæste uge"_s, scandinavian, I + 2},
          {u"{w} om en uge"_s, scandinavian, 1},
          {u"{w} otte dage"_s, scandinavian, 1},
          {u"{w} i næste uge"_s, scandinavian, W},
          {u"næste uge {w}"_s, scandinavian, W},
          {u"i næste uge på {w}"_s, scandinavian, W},
          {u"på {w} om en uge"_s, scandinavian, 1},
          {u"på {w} otte dage"_s, scandinavian, 1},
          {u"{w} om to uger"_s, scandinavian, 2},
          {u"{w} om fjorten dage"_s, scandinavian, 2},
          {u"{w} om 14 dage"_s, scandinavian, 2}},
         {u"frokost med"_s, u"3 kolleger"_s}},
        {u"sv"_s,
         {{u"om en vecka på {w}"_s, sv, I + 1},
          {u"om två veckor {w}"_s, sv, I + 2},
          {u"nästnästa {w}"_s, sv, N},
          {u"nästnästa vecka på {w}"_s, sv, I + 2},
          {u"{w} nästnästa vecka"_s, sv, I + 2},
          {u"{w} om en vecka"_s, sv, 1},
          {u"{w} om två veckor"_s, sv, 2},
          {u"{w} nästa vecka"_s, sv, W},
          {u"nästa vecka {w}"_s, sv, W},
          {u"i nästa vecka på {w}"_s, sv, W},
          {u"på {w} om en vecka"_s, sv, 1},
          {u"{w} om åtta dagar"_s, sv, 1},
          {u"{w} om fjorton dagar"_s, sv, 2},
          {u"på {w} om 2 veckor"_s, sv, 2}},
         {u"lunch med"_s, u"3 kollegor"_s}},
        {u"nb"_s,
         {{u"om en uke på {w}"_s, scandinavian, I + 1},
          {u"om to uker {w}"_s, scandinavian, I + 2},
          {u"om 2 uker på {w}"_s, scandinavian, I + 2},
          {u"{w} om en uke"_s, scandinavian, 1},
          {u"{w} om åtte dager"_s, scandinavian, 1},
          {u"{w} neste uke"_s, scandinavian, W},
          {u"neste uke {w}"_s, scandinavian, W},
          {u"i neste uke på {w}"_s, scandinavian, W},
          {u"på {w} om en uke"_s, scandinavian, 1},
          {u"på {w} om åtte dager"_s, scandinavian, 1},
          {u"{w} om to uker"_s, scandinavian, 2},
          {u"{w} om fjorten dager"_s, scandinavian, 2}},
         {u"lunsj med"_s, u"3 kolleger"_s}},
        {u"cs"_s,
         {{u"za týden {w}"_s, csOn, I + 1},
          {u"za dva týdny {w}"_s, csOn, I + 2},
          {u"za 14 dní {w}"_s, cs, I + 2},
          {u"přespříští {w}"_s, cs, N},
          {u"přespříští týden {w}"_s, csOn, I + 2},
          {u"{w} za týden"_s, cs, 1},
          {u"{w} za dva týdny"_s, cs, 2},
          {u"{w} příští týden"_s, cs, W},
          {u"příští týden {w}"_s, csOn, W},
          {u"v příštím týdnu {w}"_s, csOn, W},
          {u"příští týden {w}"_s, cs, W},
          {u"{w} za týden"_s, csOn, 1},
          {u"{w} za dva týdny"_s, csOn, 2},
          {u"{w} za 14 dní"_s, cs, 2}},
         {u"oběd se"_s, u"3 kolegy"_s}},
        {u"ro"_s,
         {{u"peste o săptămână {w}"_s, ro, I + 1},
          {u"peste două săptămâni pe {w}"_s, ro, I + 2},
          {u"peste 2 săptămâni {w}"_s, ro, I + 2},
          {u"{w} peste o săptămână"_s, ro, 1},
          {u"{w} peste două săptămâni"_s, ro, 2},
          {u"{w} săptămâna viitoare"_s, ro, W},
          {u"săptămâna viitoare {w}"_s, ro, W},
          {u"săptămâna viitoare pe {w}"_s, ro, W},
          {u"de {w} într-o săptămână"_s, ro, 1},
          {u"de {w} peste o săptămână"_s, ro, 1},
          {u"de {w} în două săptămâni"_s, ro, 2},
          {u"{w} peste 2 săptămâni"_s, ro, 2}},
         {u"prânz cu"_s, u"3 colegi"_s}},
        {u"hr"_s,
         {{u"za tjedan dana u {w}"_s, hr, I + 1},
          {u"za dva tjedna u {w}"_s, hr, I + 2},
          {u"za 2 tjedna {w}"_s, hr, I + 2},
          {u"{w} za tjedan"_s, hr, 1},
          {u"{w} za tjedan dana"_s, hr, 1},
          {u"{w} za dva tjedna"_s, hr, 2},
          {u"{w} sljedećeg tjedna"_s, hr, W},
          {u"idući tjedan u {w}"_s, hr, W},
          {u"sljedećeg tjedna u {w}"_s, hr, W},
          {u"idući tjedan {w}"_s, hr, W},
          {u"u {w} za tjedan"_s, hr, 1},
          {u"u {w} za tjedan dana"_s, hr, 1},
          {u"u {w} za dva tjedna"_s, hr, 2},
          {u"{w} za 2 tjedna"_s, hr, 2}},
         {u"ručak s"_s, u"3 kolege"_s}},
        {u"el"_s,
         {{u"σε μια εβδομάδα {w}"_s, el, I + 1},
          {u"σε δύο εβδομάδες {w}"_s, el, I + 2},
          {u"σε 2 εβδομάδες {w}"_s, el, I + 2},
          {u"{w} την άλλη εβδομάδα"_s, el, W},
          {u"{w}"_s, elAfterNext, N},
          {u"{w} σε μια εβδομάδα"_s, el, 1},
          {u"{w} της επόμενης εβδομάδας"_s, el, W},
          {u"την επόμενη εβδομάδα {w}"_s, el, W},
          {u"την άλλη εβδομάδα {w}"_s, el, W},
          {u"{w} σε δύο εβδομάδες"_s, el, 2},
          {u"{w} σε 2 εβδομάδες"_s, el, 2}},
         {u"γεύμα με"_s, u"3 συναδέλφους"_s}},
        {u"tr"_s,
         {{u"bir hafta sonra {w}"_s, tr, I + 1},
          {u"iki hafta sonra {w}"_s, tr, I + 2},
          {u"2 hafta sonra {w}"_s, tr, I + 2},
          {u"öbür {w}"_s, tr, N},
          {u"öbür hafta {w}"_s, tr, I + 2},
          {u"gelecek hafta {w}"_s, tr, W},
          {u"önümüzdeki hafta {w}"_s, tr, W},
          {u"haftaya {w}"_s, tr, W},
          {u"{w} bir hafta sonra"_s, trFrom, 1},
          {u"{w} iki hafta sonra"_s, trFrom, 2},
          {u"{w} 2 hafta sonra"_s, trFrom, 2}},
         {u"3 arkadaşla"_s, u"öğle yemeği"_s}},
        {u"fi"_s,
         {{u"kahden viikon päästä {w}"_s, fi, I + 2},
          {u"2 viikon päästä {w}"_s, fi, I + 2},
          {u"{w} ensi viikolla"_s, fi, W},
          {u"{w} seuraavalla viikolla"_s, fi, W},
          {u"ensi viikon {w}"_s, fi, W},
          {u"viikon päästä {w}"_s, fi, W},
          {u"{w} viikon päästä"_s, fiFrom, 1},
          {u"{w} kahden viikon päästä"_s, fiFrom, 2},
          {u"{w} 2 viikon päästä"_s, fiFrom, 2}},
         {u"lounas"_s, u"3 kollegan kanssa"_s}},
        {u"hu"_s,
         {{u"két hét múlva {w}"_s, hu, I + 2},
          {u"2 hét múlva {w}"_s, hu, I + 2},
          {u"{w} jövő héten"_s, hu, W},
          {u"jövő héten {w}"_s, hu, W},
          {u"a jövő héten {w}"_s, hu, W},
          {u"egy hét múlva {w}"_s, hu, W},
          {u"{w} egy hétre"_s, huTo, 1},
          {u"{w} két hétre"_s, huTo, 2},
          {u"{w} után egy héttel"_s, huNamed, 1}},
         {u"ebéd"_s, u"3 kollégával"_s}},
        {u"he"_s,
         {{u"בעוד שבוע {w}"_s, he, I + 1},
          {u"בעוד שבועיים {w}"_s, he, I + 2},
          {u"בעוד 2 שבועות {w}"_s, he, I + 2},
          {u"{w} שבוע הבא"_s, he, W},
          {u"{w} בעוד שבוע"_s, he, 1},
          {u"{w} בשבוע הבא"_s, he, W},
          {u"בשבוע הבא {w}"_s, he, W},
          {u"{w} בעוד שבוע"_s, heNamed, 1},
          {u"{w} בעוד שבועיים"_s, he, 2}},
         {u"פגישה"_s, u"עם 3 עמיתים"_s}},
        {u"sw"_s,
         {{u"baada ya wiki moja {w}"_s, sw, I + 1},
          {u"baada ya wiki mbili siku ya {w}"_s, sw, I + 2},
          {u"baada ya wiki 2 {w}"_s, sw, I + 2},
          {u"{w} wiki ijayo"_s, sw, W},
          {u"{w} ya wiki ijayo"_s, sw, W},
          {u"wiki ijayo {w}"_s, sw, W},
          {u"wiki ijayo siku ya {w}"_s, sw, W},
          {u"{w} baada ya wiki moja"_s, sw, 1},
          {u"siku ya {w} baada ya wiki moja"_s, sw, 1},
          {u"{w} baada ya wiki mbili"_s, sw, 2},
          {u"{w} baada ya wiki 2"_s, sw, 2}},
         {u"chakula cha mchana"_s, u"na wenzangu 3"_s}},
    };
    ASSERT_EQ(std::size(languages), 20u);
    for (const auto& [code, phrases, title] : languages)
        expectWeekdayPhrases(code, phrases, title, [](int weekday, const WeekdayPhrase& phrase) {
            if (phrase.value == kFollowingWeek) return dayOf(2026, 3, 9 + weekday);
            if (phrase.value == kAfterNext) return dayOf(2026, 3, (weekday <= 2 ? 9 : 2) + weekday + 7);
            if (phrase.value > kInWeeks) return dayOf(2026, 3, 2 + 7 * (phrase.value - kInWeeks) + weekday);
            return comingWeekday(weekday, phrase.value);
        });
}

// The first and the last of each weekday in this month, in the next and in
// one named, in the three orders the languages say them ("the last Friday of
// the month", Turkish "ayın son cuması", "nisanın ilk cumartesisi", Hebrew
// "יום שישי האחרון של החודש"), the ordinal in words or in digits with its
// dot or mark ("2. Mittwoch im April", "den 3. onsdag i maj", "huhtikuun 2.
// keskiviikkona", "el 2º miércoles de abril", "le 2e mercredi d'avril", "τη
// 2η Τετάρτη του Απριλίου");
// a day of this month already past is next month's, a month already past
// next year's.
TEST(GeneratedLines, FirstAndLastWeekdaysOfAMonth) {
    const auto& [en, nl, de, fr, es, it, pt, pl, scandinavian, cs, ro, hr, sw] = weekdays();
    const auto gendered = [](const QString& masculine, const QString& feminine, const QStringList& weekdays,
                             const QList<bool>& feminines) {
        QStringList said;
        for (qsizetype index = 0; index < weekdays.size(); ++index)
            said.append((feminines[index] ? feminine : masculine) + weekdays[index]);
        return said;
    };
    const QStringList sv = {u"måndagen"_s, u"tisdagen"_s, u"onsdagen"_s, u"torsdagen"_s,
                            u"fredagen"_s, u"lördagen"_s, u"söndagen"_s};
    const QStringList el = {u"Δευτέρα"_s,   u"Τρίτη"_s,   u"Τετάρτη"_s, u"Πέμπτη"_s,
                            u"Παρασκευή"_s, u"Σάββατο"_s, u"Κυριακή"_s};
    const QStringList tr = {u"pazartesisi"_s, u"salısı"_s,      u"çarşambası"_s, u"perşembesi"_s,
                            u"cuması"_s,      u"cumartesisi"_s, u"pazarı"_s};
    const QStringList fi = {u"maanantai"_s, u"tiistai"_s,  u"keskiviikko"_s, u"torstai"_s,
                            u"perjantai"_s, u"lauantai"_s, u"sunnuntai"_s};
    const QStringList fiEssive = {u"maanantaina"_s, u"tiistaina"_s,  u"keskiviikkona"_s, u"torstaina"_s,
                                  u"perjantaina"_s, u"lauantaina"_s, u"sunnuntaina"_s};
    const QStringList hu = {u"hétfőjén"_s,  u"keddjén"_s,    u"szerdáján"_s,  u"csütörtökjén"_s,
                            u"péntekjén"_s, u"szombatján"_s, u"vasárnapján"_s};
    const QStringList huPossessive = {u"hétfője"_s,  u"keddje"_s,    u"szerdája"_s,  u"csütörtökje"_s,
                                      u"péntekje"_s, u"szombatja"_s, u"vasárnapja"_s};
    // As most write them: "csütörtökén", "pénteke".
    const QStringList huSaid = {u"hétfőjén"_s, u"keddjén"_s,    u"szerdáján"_s,  u"csütörtökén"_s,
                                u"péntekén"_s, u"szombatján"_s, u"vasárnapján"_s};
    const QStringList huSaidPossessive = {u"hétfője"_s, u"keddje"_s,    u"szerdája"_s,  u"csütörtöke"_s,
                                          u"pénteke"_s, u"szombatja"_s, u"vasárnapja"_s};
    const QStringList huBare = {u"hétfő"_s,  u"kedd"_s,    u"szerda"_s,  u"csütörtök"_s,
                                u"péntek"_s, u"szombat"_s, u"vasárnap"_s};
    const QStringList trDay = {u"pazartesi günü"_s, u"salı günü"_s,      u"çarşamba günü"_s, u"perşembe günü"_s,
                               u"cuma günü"_s,      u"cumartesi günü"_s, u"pazar günü"_s};
    const QStringList he = {u"יום שני"_s,  u"יום שלישי"_s, u"יום רביעי"_s, u"יום חמישי"_s,
                            u"יום שישי"_s, u"שבת"_s,       u"יום ראשון"_s};
    // Czech ordinals agree with the weekday: "druhé pondělí", "druhou středu", "druhý pátek".
    const QStringList csSecond = {u"druhé pondělí"_s, u"druhé úterý"_s,   u"druhou středu"_s, u"druhý čtvrtek"_s,
                                  u"druhý pátek"_s,   u"druhou sobotu"_s, u"druhou neděli"_s};
    const QList<bool> itFeminine = {false, false, false, false, false, false, true};
    const QList<bool> ptFeminine = {true, true, true, true, true, false, false};
    const QList<bool> plFeminine = {false, false, true, false, false, true, true};
    const QList<bool> hrFeminine = {false, false, true, false, false, true, true};
    const QList<bool> csFeminine = {false, false, true, false, false, true, true};
    // In the genitive, as dates are said too: "druge subote u travnju", "prvního pátku v měsíci",
    // "pierwszego piątku miesiąca".
    const QStringList hrGenitive = {u"ponedjeljka"_s, u"utorka"_s, u"srijede"_s, u"četvrtka"_s,
                                    u"petka"_s,       u"subote"_s, u"nedjelje"_s};
    const QStringList csGenitive = {u"pondělí"_s, u"úterý"_s,  u"středy"_s, u"čtvrtka"_s,
                                    u"pátku"_s,   u"soboty"_s, u"neděle"_s};
    const QStringList plGenitive = {u"poniedziałku"_s, u"wtorku"_s, u"środy"_s,    u"czwartku"_s,
                                    u"piątku"_s,       u"soboty"_s, u"niedzieli"_s};
    const QList<bool> elNeuter = {false, false, false, false, false, true, false};
    QStringList heFirst, heLast;
    for (const QString& weekday : he) {
        const bool feminine = weekday == u"שבת"_s;
        heFirst.append(u"ב"_s + weekday + (feminine ? u" הראשונה"_s : u" הראשון"_s));
        heLast.append(u"ב"_s + weekday + (feminine ? u" האחרונה"_s : u" האחרון"_s));
    }
    const std::tuple<QString, std::vector<WeekdayPhrase>, Title> languages[] = {
        {u"en"_s,
         {{u"the first {w} of the month"_s, en, 1},
          {u"the last {w} of the month"_s, en, -1},
          {u"the first {w} of next month"_s, en, 1, 1},
          {u"on the last {w} of next month"_s, en, -1, 1},
          {u"the 1st {w} of next month"_s, en, 1, 1},
          {u"the first {w} of April"_s, en, 1, 1},
          {u"the last {w} in May"_s, en, -1, 2},
          // The month first, each with its own word: "in May on the third Thursday".
          {u"in May on the third {w}"_s, en, 3, 2},
          {u"in April the last {w}"_s, en, -1, 1}},
         {u"plan trip"_s, u"for 3 days"_s}},
        {u"nl"_s,
         {{u"de eerste {w} van de maand"_s, nl, 1},
          {u"de laatste {w} van de maand"_s, nl, -1},
          {u"de eerste {w} van volgende maand"_s, nl, 1, 1},
          {u"op de laatste {w} van volgende maand"_s, nl, -1, 1},
          {u"de eerste {w} van april"_s, nl, 1, 1},
          {u"de laatste {w} in mei"_s, nl, -1, 2},
          {u"in mei op de derde {w}"_s, nl, 3, 2}},
         {u"reis plannen"_s, u"voor 3 dagen"_s}},
        {u"de"_s,
         {{u"2. {w} im April"_s, de, 2, 1},
          {u"am 3. {w} im Mai"_s, de, 3, 2},
          {u"im April am 2. {w}"_s, de, 2, 1},
          {u"am ersten {w} des Monats"_s, de, 1},
          {u"am letzten {w} des Monats"_s, de, -1},
          {u"am ersten {w} des nächsten Monats"_s, de, 1, 1},
          {u"am letzten {w} im nächsten Monat"_s, de, -1, 1},
          {u"am ersten {w} im April"_s, de, 1, 1},
          {u"am letzten {w} im Januar"_s, de, -1, 10},
          {u"im Mai am dritten {w}"_s, de, 3, 2},
          {u"im April am letzten {w}"_s, de, -1, 1}},
         {u"Reise planen"_s, u"3 Tage"_s}},
        {u"fr"_s,
         {{u"le 2e {w} d'avril"_s, fr, 2, 1},
          {u"le premier {w} du mois"_s, fr, 1},
          {u"le dernier {w} du mois"_s, fr, -1},
          {u"le premier {w} du mois prochain"_s, fr, 1, 1},
          {u"le dernier {w} du mois prochain"_s, fr, -1, 1},
          {u"le dernier {w} d'avril"_s, fr, -1, 1},
          {u"le premier {w} de mai"_s, fr, 1, 2},
          {u"le dernier {w} en janvier"_s, fr, -1, 10},
          {u"en mai le troisième {w}"_s, fr, 3, 2}},
         {u"préparer le voyage"_s, u"de 3 jours"_s}},
        {u"es"_s,
         {{u"el 2º {w} de abril"_s, es, 2, 1},
          {u"el 2° {w} de abril"_s, es, 2, 1},
          {u"el primer {w} del mes"_s, es, 1},
          {u"el último {w} del mes"_s, es, -1},
          {u"el primer {w} del mes que viene"_s, es, 1, 1},
          {u"el último {w} del próximo mes"_s, es, -1, 1},
          {u"el primer {w} de mayo"_s, es, 1, 2},
          {u"el último {w} de abril"_s, es, -1, 1},
          {u"en mayo el tercer {w}"_s, es, 3, 2}},
         {u"planear el viaje"_s, u"de 3 días"_s}},
        {u"it"_s,
         {{u"il 2° {w} di aprile"_s, it, 2, 1},
          {u"{w} del mese"_s, gendered(u"il primo "_s, u"la prima "_s, it, itFeminine), 1},
          {u"{w} del mese"_s, gendered(u"l'ultimo "_s, u"l'ultima "_s, it, itFeminine), -1},
          {u"{w} del mese prossimo"_s, gendered(u"il primo "_s, u"la prima "_s, it, itFeminine), 1, 1},
          {u"{w} del prossimo mese"_s, gendered(u"l'ultimo "_s, u"l'ultima "_s, it, itFeminine), -1, 1},
          {u"{w} di aprile"_s, gendered(u"il primo "_s, u"la prima "_s, it, itFeminine), 1, 1},
          {u"{w} di maggio"_s, gendered(u"l'ultimo "_s, u"l'ultima "_s, it, itFeminine), -1, 2},
          {u"{w}"_s, gendered(u"a maggio il terzo "_s, u"a maggio la terza "_s, it, itFeminine), 3, 2}},
         {u"organizzare il viaggio"_s, u"di 3 giorni"_s}},
        {u"pt"_s,
         {{u"{w} de abril"_s, gendered(u"o 2º "_s, u"a 2ª "_s, pt, ptFeminine), 2, 1},
          {u"{w} do mês"_s, gendered(u"o primeiro "_s, u"a primeira "_s, pt, ptFeminine), 1},
          {u"{w} do mês"_s, gendered(u"o último "_s, u"a última "_s, pt, ptFeminine), -1},
          {u"{w} do próximo mês"_s, gendered(u"o primeiro "_s, u"a primeira "_s, pt, ptFeminine), 1, 1},
          {u"{w} do mês que vem"_s, gendered(u"o último "_s, u"a última "_s, pt, ptFeminine), -1, 1},
          {u"{w} de abril"_s, gendered(u"o primeiro "_s, u"a primeira "_s, pt, ptFeminine), 1, 1},
          {u"{w} de maio"_s, gendered(u"o último "_s, u"a última "_s, pt, ptFeminine), -1, 2},
          {u"{w}"_s, gendered(u"em maio no terceiro "_s, u"em maio na terceira "_s, pt, ptFeminine), 3, 2}},
         {u"planejar a viagem"_s, u"de 3 dias"_s}},
        {u"pl"_s,
         {{u"2. {w} kwietnia"_s, pl, 2, 1},
          {u"w {w} miesiąca"_s, gendered(u"pierwszy "_s, u"pierwszą "_s, pl, plFeminine), 1},
          {u"w {w} miesiąca"_s, gendered(u"ostatni "_s, u"ostatnią "_s, pl, plFeminine), -1},
          {u"w {w} przyszłego miesiąca"_s, gendered(u"pierwszy "_s, u"pierwszą "_s, pl, plFeminine), 1, 1},
          {u"{w} następnego miesiąca"_s, gendered(u"ostatni "_s, u"ostatnią "_s, pl, plFeminine), -1, 1},
          {u"w {w} kwietnia"_s, gendered(u"pierwszy "_s, u"pierwszą "_s, pl, plFeminine), 1, 1},
          {u"{w} maja"_s, gendered(u"ostatni "_s, u"ostatnią "_s, pl, plFeminine), -1, 2},
          {u"{w} miesiąca"_s, gendered(u"pierwszego "_s, u"pierwszej "_s, plGenitive, plFeminine), 1},
          {u"{w} kwietnia"_s, gendered(u"ostatniego "_s, u"ostatniej "_s, plGenitive, plFeminine), -1, 1},
          {u"{w} przyszłego miesiąca"_s, gendered(u"drugiego "_s, u"drugiej "_s, plGenitive, plFeminine), 2, 1},
          {u"{w}"_s, gendered(u"w maju w trzeci "_s, u"w maju w trzecią "_s, pl, plFeminine), 3, 2}},
         {u"zaplanować wyjazd"_s, u"na 3 dni"_s}},
        {u"da"_s,
         {{u"2. {w} i april"_s, scandinavian, 2, 1},
          {u"den 3. {w} i maj"_s, scandinavian, 3, 2},
          {u"den første {w} i måneden"_s, scandinavian, 1},
          {u"den sidste {w} i måneden"_s, scandinavian, -1},
          {u"første {w} i næste måned"_s, scandinavian, 1, 1},
          {u"sidste {w} i næste måned"_s, scandinavian, -1, 1},
          {u"første {w} i april"_s, scandinavian, 1, 1},
          {u"den sidste {w} i maj"_s, scandinavian, -1, 2},
          {u"i maj den tredje {w}"_s, scandinavian, 3, 2}},
         {u"planlæg turen"_s, u"på 3 dage"_s}},
        {u"sv"_s,
         {{u"första {w} i månaden"_s, sv, 1},
          {u"sista {w} i månaden"_s, sv, -1},
          {u"första {w} i nästa månad"_s, sv, 1, 1},
          {u"den sista {w} i nästa månad"_s, sv, -1, 1},
          {u"första {w} i april"_s, sv, 1, 1},
          {u"sista {w} i maj"_s, sv, -1, 2},
          {u"i maj den tredje {w}"_s, sv, 3, 2}},
         {u"planera resan"_s, u"på 3 dagar"_s}},
        {u"nb"_s,
         {{u"2. {w} i april"_s, scandinavian, 2, 1},
          {u"den 3. {w} i mai"_s, scandinavian, 3, 2},
          {u"første {w} i måneden"_s, scandinavian, 1},
          {u"siste {w} i måneden"_s, scandinavian, -1},
          {u"første {w} i neste måned"_s, scandinavian, 1, 1},
          {u"den siste {w} i neste måned"_s, scandinavian, -1, 1},
          {u"første {w} i april"_s, scandinavian, 1, 1},
          {u"siste {w} i mai"_s, scandinavian, -1, 2},
          {u"i mai den tredje {w}"_s, scandinavian, 3, 2}},
         {u"planlegg turen"_s, u"på 3 dager"_s}},
        {u"cs"_s,
         {{u"2. {w} v dubnu"_s, cs, 2, 1},
          {u"první {w} v měsíci"_s, cs, 1},
          {u"poslední {w} v měsíci"_s, cs, -1},
          {u"první {w} příštího měsíce"_s, cs, 1, 1},
          {u"v poslední {w} příštího měsíce"_s, cs, -1, 1},
          {u"první {w} dubna"_s, cs, 1, 1},
          {u"první {w} v dubnu"_s, cs, 1, 1},
          {u"poslední {w} v květnu"_s, cs, -1, 2},
          {u"{w} v červnu"_s, csSecond, 2, 3},
          {u"ve třetí {w} v dubnu"_s, cs, 3, 1},
          {u"v květnu ve třetí {w}"_s, cs, 3, 2},
          {u"v dubnu v poslední {w}"_s, cs, -1, 1},
          {u"{w} v měsíci"_s, gendered(u"prvního "_s, u"první "_s, csGenitive, csFeminine), 1},
          {u"{w} v květnu"_s, gendered(u"posledního "_s, u"poslední "_s, csGenitive, csFeminine), -1, 2}},
         {u"naplánovat výlet"_s, u"na 3 dny"_s}},
        {u"ro"_s,
         {{u"prima {w} din lună"_s, ro, 1},
          {u"ultima {w} din lună"_s, ro, -1},
          {u"prima {w} din luna viitoare"_s, ro, 1, 1},
          {u"ultima {w} a lunii viitoare"_s, ro, -1, 1},
          {u"prima {w} din aprilie"_s, ro, 1, 1},
          {u"prima {w} din luna aprilie"_s, ro, 1, 1},
          {u"ultima {w} a lunii mai"_s, ro, -1, 2},
          {u"ultima {w} a lui ianuarie"_s, ro, -1, 10},
          {u"în mai în a treia {w}"_s, ro, 3, 2}},
         {u"planifică excursia"_s, u"de 3 zile"_s}},
        {u"hr"_s,
         {{u"2. {w} u travnju"_s, hr, 2, 1},
          {u"{w} u mjesecu"_s, gendered(u"prvi "_s, u"prvu "_s, hr, hrFeminine), 1},
          {u"{w} u mjesecu"_s, gendered(u"zadnji "_s, u"zadnju "_s, hr, hrFeminine), -1},
          {u"{w} sljedećeg mjeseca"_s, gendered(u"prvi "_s, u"prvu "_s, hr, hrFeminine), 1, 1},
          {u"{w} idućeg mjeseca"_s, gendered(u"posljednji "_s, u"posljednju "_s, hr, hrFeminine), -1, 1},
          {u"{w} u travnju"_s, gendered(u"prvi "_s, u"prvu "_s, hr, hrFeminine), 1, 1},
          {u"{w} u svibnju"_s, gendered(u"zadnji "_s, u"zadnju "_s, hr, hrFeminine), -1, 2},
          {u"{w}"_s, gendered(u"u svibnju u treći "_s, u"u svibnju u treću "_s, hr, hrFeminine), 3, 2},
          {u"{w} u travnju"_s, gendered(u"drugog "_s, u"druge "_s, hrGenitive, hrFeminine), 2, 1},
          {u"{w} u mjesecu"_s, gendered(u"zadnjeg "_s, u"zadnje "_s, hrGenitive, hrFeminine), -1},
          {u"{w} sljedećeg mjeseca"_s, gendered(u"prvog "_s, u"prve "_s, hrGenitive, hrFeminine), 1, 1}},
         {u"isplanirati izlet"_s, u"od 3 dana"_s}},
        {u"el"_s,
         {{u"{w} του Απριλίου"_s, gendered(u"τη 2η "_s, u"το 2ο "_s, el, elNeuter), 2, 1},
          {u"{w} του μήνα"_s, gendered(u"την πρώτη "_s, u"το πρώτο "_s, el, elNeuter), 1},
          {u"{w} του μήνα"_s, gendered(u"την τελευταία "_s, u"το τελευταίο "_s, el, elNeuter), -1},
          {u"{w} του επόμενου μήνα"_s, gendered(u"την πρώτη "_s, u"το πρώτο "_s, el, elNeuter), 1, 1},
          {u"{w} του επόμενου μήνα"_s, gendered(u"την τελευταία "_s, u"το τελευταίο "_s, el, elNeuter), -1, 1},
          {u"{w} του Απριλίου"_s, gendered(u"την πρώτη "_s, u"το πρώτο "_s, el, elNeuter), 1, 1},
          {u"{w} τον Μάιο"_s, gendered(u"την τελευταία "_s, u"το τελευταίο "_s, el, elNeuter), -1, 2}},
         {u"σχεδίασε το ταξίδι"_s, u"για 3 μέρες"_s}},
        {u"tr"_s,
         {{u"nisanın 2. {w}"_s, tr, 2, 1},
          {u"ayın ilk {w}"_s, tr, 1},
          {u"ayın son {w}"_s, tr, -1},
          {u"gelecek ayın ilk {w}"_s, tr, 1, 1},
          {u"önümüzdeki ayın son {w}"_s, tr, -1, 1},
          {u"nisanın ilk {w}"_s, tr, 1, 1},
          {u"nisanın ilk {w}"_s, trDay, 1, 1},
          {u"mayıs ayının son {w}"_s, tr, -1, 2},
          {u"ocağın ilk {w}"_s, trDay, 1, 10}},
         {u"3 günlük"_s, u"geziyi planla"_s}},
        {u"fi"_s,
         {{u"huhtikuun 2. {w}"_s, fiEssive, 2, 1},
          {u"kuun ensimmäinen {w}"_s, fi, 1},
          {u"kuun viimeinen {w}"_s, fi, -1},
          {u"ensi kuun ensimmäisenä {w}"_s, fiEssive, 1, 1},
          {u"ensi kuun viimeisenä {w}"_s, fiEssive, -1, 1},
          {u"huhtikuun toisena {w}"_s, fiEssive, 2, 1},
          {u"toukokuun viimeinen {w}"_s, fi, -1, 2},
          {u"toisena {w} huhtikuussa"_s, fiEssive, 2, 1},
          {u"viimeisenä {w} tammikuussa"_s, fiEssive, -1, 10}},
         {u"suunnittele matka"_s, u"3 päiväksi"_s}},
        {u"hu"_s,
         {{u"április 2. {w}"_s, huSaid, 2, 1},
          {u"a hónap első {w}"_s, hu, 1},
          {u"a hónap utolsó {w}"_s, hu, -1},
          {u"a jövő hónap első {w}"_s, hu, 1, 1},
          {u"a következő hónap utolsó {w}"_s, hu, -1, 1},
          {u"április első {w}"_s, huPossessive, 1, 1},
          {u"április harmadik {w}"_s, huSaid, 3, 1},
          {u"április negyedik {w}"_s, huSaidPossessive, 4, 1},
          {u"május utolsó {w}"_s, hu, -1, 2},
          {u"az első {w} áprilisban"_s, huBare, 1, 1},
          {u"január második {w}"_s, hu, 2, 10}},
         {u"tervezd meg"_s, u"a 3 napos utat"_s}},
        {u"he"_s,
         {{u"{w} של החודש"_s, heFirst, 1},
          {u"{w} של החודש"_s, heLast, -1},
          {u"{w} של החודש הבא"_s, heFirst, 1, 1},
          {u"{w} בחודש הבא"_s, heLast, -1, 1},
          {u"{w} של אפריל"_s, heFirst, 1, 1},
          {u"{w} במאי"_s, heLast, -1, 2}},
         {u"לתכנן טיול"_s, u"של 3 ימים"_s}},
        {u"sw"_s,
         {{u"{w} ya kwanza ya mwezi"_s, sw, 1},
          {u"{w} ya mwisho ya mwezi"_s, sw, -1},
          {u"{w} ya kwanza ya mwezi ujao"_s, sw, 1, 1},
          {u"{w} ya mwisho ya mwezi ujao"_s, sw, -1, 1},
          {u"{w} ya kwanza ya Aprili"_s, sw, 1, 1},
          {u"{w} ya mwisho ya mwezi Mei"_s, sw, -1, 2}},
         {u"panga safari"_s, u"ya siku 3"_s}},
    };
    ASSERT_EQ(std::size(languages), 20u);
    for (const auto& [code, phrases, title] : languages)
        expectWeekdayPhrases(code, phrases, title, [](int weekday, const WeekdayPhrase& phrase) {
            return weekdayOfMonth(weekday, phrase.value, phrase.monthsAhead);
        });
}

// "By tomorrow" and "by Friday" with the word each language says it with,
// before the day or after it, and in the case it asks for ("yarına kadar",
// "huomiseen mennessä", "holnapig"), with "at the latest" before the day or
// after it ("op zijn laatst vrijdag", "vendredi au plus tard"); "for tomorrow" where a case says it
// ("huomiseksi", "holnapra", German "für morgen"); and the start of next
// week (its Monday): nothing of them left in the title.
TEST(GeneratedLines, DaysByTheirDeadlineWordsAndTheStartOfNextWeek) {
    struct Language {
        QString code;
        QStringList tomorrow;  // by, or for, tomorrow
        QStringList friday;    // by Friday, for it, at the latest on it
        QStringList dated;     // at the latest on 20 March, the date's own word between or the word after it
        QStringList nextWeekStarts;
        Title title;
    };
    const Language languages[] = {
        {u"en"_s,
         {u"by tomorrow"_s, u"for tomorrow"_s},
         {u"by Friday"_s, u"for Friday"_s, u"till Friday"_s, u"in time for Friday"_s, u"ahead of Friday"_s,
          u"no later than Friday"_s, u"Friday at the latest"_s, u"at the latest Friday"_s,
          u"Friday at the very latest"_s},
         {u"no later than on March 20"_s, u"no later than the 20th of March"_s, u"at the latest on 20 March"_s,
          u"on the 20th of March at the latest"_s, u"by March 20 at the latest"_s},
         {u"early next week"_s, u"at the beginning of next week"_s, u"start of next week"_s},
         {u"send 2 reports"_s, u"to Tom"_s}},
        {u"nl"_s,
         {u"voor morgen"_s, u"uiterlijk morgen"_s},
         {u"voor vrijdag"_s, u"uiterlijk vrijdag"_s, u"op zijn laatst vrijdag"_s, u"vrijdag op zijn laatst"_s,
          u"ten laatste vrijdag"_s, u"vrijdag uiterlijk"_s},
         {u"ten laatste op 20 maart"_s, u"op zijn laatst op 20 maart"_s, u"uiterlijk op 20 maart"_s,
          u"op 20 maart ten laatste"_s},
         {u"begin volgende week"_s, u"aan het begin van volgende week"_s},
         {u"2 rapporten"_s, u"naar Tom sturen"_s}},
        {u"de"_s,
         {u"bis morgen"_s, u"für morgen"_s},
         {u"bis Freitag"_s, u"für Freitag"_s, u"für den Freitag"_s, u"spätestens Freitag"_s,
          u"bis spätestens Freitag"_s, u"Freitag spätestens"_s},
         {u"spätestens am 20. März"_s, u"bis spätestens zum 20. März"_s, u"am 20. März spätestens"_s},
         {u"Anfang nächster Woche"_s, u"Anfang der nächsten Woche"_s, u"zu Beginn der nächsten Woche"_s},
         {u"2 Berichte"_s, u"an Tom schicken"_s}},
        {u"fr"_s,
         {u"d'ici demain"_s, u"pour demain"_s},
         {u"d'ici vendredi"_s, u"pour vendredi"_s, u"d'ici à vendredi"_s, u"au plus tard vendredi"_s,
          u"vendredi au plus tard"_s},
         {u"au plus tard le 20 mars"_s, u"le 20 mars au plus tard"_s},
         {u"début de la semaine prochaine"_s, u"en début de semaine prochaine"_s},
         {u"envoyer 2 rapports"_s, u"à Tom"_s}},
        {u"es"_s,
         {u"para mañana"_s, u"antes de mañana"_s},
         {u"para el viernes"_s, u"antes del viernes"_s, u"a más tardar el viernes"_s, u"el viernes como muy tarde"_s},
         {u"a más tardar el 20 de marzo"_s, u"el 20 de marzo a más tardar"_s},
         {u"a principios de la semana que viene"_s, u"a principios de la próxima semana"_s},
         {u"enviar 2 informes"_s, u"a Tom"_s}},
        {u"it"_s,
         {u"entro domani"_s, u"per domani"_s},
         {u"entro venerdì"_s, u"per venerdì"_s, u"entro venerdi'"_s, u"al più tardi venerdì"_s,
          u"venerdì al più tardi"_s, u"entro e non oltre venerdì"_s},
         {u"al più tardi il 20 marzo"_s, u"il 20 marzo al più tardi"_s, u"entro e non oltre il 20 marzo"_s},
         {u"all'inizio della prossima settimana"_s, u"inizio settimana prossima"_s},
         {u"inviare 2 rapporti"_s, u"a Tom"_s}},
        {u"pt"_s,
         {u"até amanhã"_s, u"para amanhã"_s},
         {u"até sexta"_s, u"para sexta-feira"_s, u"pra sexta"_s, u"até no máximo sexta"_s, u"o mais tardar sexta"_s,
          u"até sexta no máximo"_s},
         {u"o mais tardar a 20 de março"_s, u"no máximo até 20 de março"_s, u"a 20 de março o mais tardar"_s},
         {u"no início da próxima semana"_s, u"no começo da semana que vem"_s},
         {u"enviar 2 relatórios"_s, u"ao Tom"_s}},
        {u"pl"_s,
         {u"do jutra"_s, u"na jutro"_s},
         {u"do piątku"_s, u"na piątek"_s, u"najpóźniej w piątek"_s, u"do piątku najpóźniej"_s},
         {u"najpóźniej do 20 marca"_s, u"najpóźniej 20 marca"_s, u"do 20 marca najpóźniej"_s},
         {u"na początku przyszłego tygodnia"_s, u"na początku następnego tygodnia"_s},
         {u"wysłać 2 raporty"_s, u"Tomowi"_s}},
        {u"da"_s,
         {u"inden i morgen"_s, u"til i morgen"_s},
         {u"inden fredag"_s, u"til fredag"_s, u"senest fredag"_s, u"fredag senest"_s},
         {u"senest den 20. marts"_s, u"den 20. marts senest"_s},
         {u"i starten af næste uge"_s, u"først i næste uge"_s},
         {u"send 2 rapporter"_s, u"til Tom"_s}},
        {u"sv"_s,
         {u"till imorgon"_s, u"senast imorgon"_s},
         {u"till fredag"_s, u"senast fredag"_s, u"tills fredag"_s, u"fredag senast"_s},
         {u"senast den 20 mars"_s, u"den 20 mars senast"_s},
         {u"i början av nästa vecka"_s, u"tidigt nästa vecka"_s},
         {u"skicka 2 rapporter"_s, u"till Tom"_s}},
        {u"nb"_s,
         {u"innen i morgen"_s, u"til i morgen"_s},
         {u"innen fredag"_s, u"til fredag"_s, u"senest fredag"_s, u"fredag senest"_s},
         {u"senest den 20. mars"_s, u"den 20. mars senest"_s},
         {u"i begynnelsen av neste uke"_s, u"tidlig neste uke"_s},
         {u"send 2 rapporter"_s, u"til Tom"_s}},
        {u"cs"_s,
         {u"do zítřka"_s, u"na zítra"_s},
         {u"do pátku"_s, u"na pátek"_s, u"nejpozději v pátek"_s, u"do pátku nejpozději"_s},
         {u"nejpozději do 20. března"_s, u"nejpozději 20. března"_s, u"do 20. března nejpozději"_s},
         {u"začátkem příštího týdne"_s, u"na začátku příštího týdne"_s},
         {u"poslat 2 zprávy"_s, u"Tomovi"_s}},
        {u"ro"_s,
         {u"până mâine"_s, u"pentru mâine"_s},
         {u"până vineri"_s, u"pentru vineri"_s, u"cel târziu vineri"_s, u"vineri cel târziu"_s,
          u"cel mai târziu vineri"_s},
         {u"cel târziu pe 20 martie"_s, u"pe 20 martie cel târziu"_s, u"cel mai târziu la 20 martie"_s},
         {u"la începutul săptămânii viitoare"_s, u"începutul săptămânii viitoare"_s},
         {u"trimite 2 rapoarte"_s, u"lui Tom"_s}},
        {u"hr"_s,
         {u"do sutra"_s, u"za sutra"_s},
         {u"do petka"_s, u"za petak"_s, u"najkasnije u petak"_s, u"do petka najkasnije"_s},
         {u"najkasnije do 20. ožujka"_s, u"najkasnije 20. ožujka"_s, u"do 20. ožujka najkasnije"_s},
         {u"početkom sljedećeg tjedna"_s, u"na početku idućeg tjedna"_s},
         {u"poslati 2 izvještaja"_s, u"Tomu"_s}},
        {u"el"_s,
         {u"μέχρι αύριο"_s, u"για αύριο"_s},
         {u"μέχρι την Παρασκευή"_s, u"για την Παρασκευή"_s, u"το αργότερο την Παρασκευή"_s,
          u"την Παρασκευή το αργότερο"_s, u"το πολύ μέχρι την Παρασκευή"_s},
         {u"το αργότερο στις 20 Μαρτίου"_s, u"στις 20 Μαρτίου το αργότερο"_s, u"το αργότερο μέχρι τις 20 Μαρτίου"_s},
         {u"στις αρχές της επόμενης εβδομάδας"_s, u"αρχές της άλλης εβδομάδας"_s},
         {u"στείλε 2 αναφορές"_s, u"στον Τομ"_s}},
        {u"tr"_s,
         {u"yarına kadar"_s, u"yarına"_s},
         {u"cumaya kadar"_s, u"cuma günü"_s, u"en geç cuma"_s, u"en geç cumaya kadar"_s},
         {u"en geç 20 Mart'a kadar"_s, u"en geç 20 Mart'ta"_s},
         {u"gelecek haftanın başında"_s, u"haftaya başı"_s},
         {u"Tom'a"_s, u"2 rapor gönder"_s}},
        {u"fi"_s,
         {u"huomiseen mennessä"_s, u"huomiseksi"_s},
         {u"perjantaihin mennessä"_s, u"perjantaiksi"_s, u"viimeistään perjantaina"_s, u"perjantaina viimeistään"_s},
         {u"viimeistään 20. maaliskuuta"_s, u"20. maaliskuuta viimeistään"_s},
         {u"ensi viikon alussa"_s, u"ensi viikon alkupuolella"_s},
         {u"lähetä 2 raporttia"_s, u"Tomille"_s}},
        {u"hu"_s,
         {u"holnapig"_s, u"holnapra"_s},
         {u"péntekig"_s, u"péntekre"_s, u"legkésőbb pénteken"_s, u"péntekig legkésőbb"_s},
         {u"legkésőbb március 20-ig"_s, u"március 20-ig legkésőbb"_s, u"legkésőbb március 20-án"_s},
         {u"jövő hét elején"_s, u"a jövő hét elején"_s},
         {u"küldj 2 jelentést"_s, u"Tomnak"_s}},
        {u"he"_s,
         {u"עד מחר"_s, u"למחר"_s},
         {u"עד יום שישי"_s, u"ליום שישי"_s, u"לכל המאוחר ביום שישי"_s, u"ביום שישי לכל המאוחר"_s,
          u"לא יאוחר מיום שישי"_s},
         {u"לכל המאוחר ב-20 במרץ"_s, u"ב-20 במרץ לכל המאוחר"_s},
         {u"בתחילת השבוע הבא"_s, u"תחילת השבוע הבא"_s},
         {u"לשלוח 2 דוחות"_s, u"לתום"_s}},
        {u"sw"_s,
         {u"kufikia kesho"_s, u"hadi kesho"_s},
         {u"kufikia Ijumaa"_s, u"hadi Ijumaa"_s, u"kwa ajili ya Ijumaa"_s, u"kwa ajili ya siku ya Ijumaa"_s,
          u"si zaidi ya Ijumaa"_s, u"ifikapo Ijumaa"_s},
         {u"si zaidi ya tarehe 20 Machi"_s, u"ifikapo tarehe 20 Machi"_s},
         {u"mwanzoni mwa wiki ijayo"_s, u"mwanzo wa wiki ijayo"_s},
         {u"tuma ripoti 2"_s, u"kwa Tom"_s}},
    };
    ASSERT_EQ(std::size(languages), 20u);
    for (const Language& language : languages) {
        Reader reader(language.code);
        for (const auto& [phrases, day] : {std::pair{&language.tomorrow, 5}, std::pair{&language.friday, 6},
                                           std::pair{&language.dated, 20}, std::pair{&language.nextWeekStarts, 9}})
            for (const QString& phrase : *phrases)
                for (const Line& line : placed(phrase, language.title))
                    reader.expect(phrase, line, dayOf(2026, 3, day));
    }
}

namespace {

// So many days after Wednesday 4 March 2026.
DateComponents dayAfter(int days) {
    const QDate day = QDate(2026, 3, 4).addDays(days);
    return dayOf(day.year(), day.month(), day.day());
}

}  // namespace

// Spans said with "time" after them ("in three weeks' time", "in a week's
// time"), and cadences counted in words where the language puts the count
// between its every-word and its unit ("cada tres días", "alle drei Tage").
TEST(GeneratedLines, SpansWithTheirTimeAndCadencesCountedInWords) {
    {
        Reader reader(u"en"_s);
        const Title title{u"dentist"_s, u"for 2 fillings"_s};
        for (int count = 1; count <= 8; ++count) {
            const QString said = count == 1 ? u"a"_s : spelled(u"en"_s, count);
            const QString plural = count == 1 ? u"'s"_s : u"s'"_s;
            for (const auto& [unit, days] : {std::pair{u"day"_s, 1}, std::pair{u"week"_s, 7}})
                for (const QString& phrase : {u"in %1 %2%3 time"_s.arg(said, unit, plural),
                                              u"in %1 %2%3 time"_s.arg(QString::number(count), unit, plural)})
                    for (const Line& line : placed(phrase, title))
                        reader.expect(u"in three weeks' time"_s, line, dayAfter(count * days));
        }
        for (const QString& phrase : {u"in a fortnight"_s, u"in a fortnight's time"_s})
            for (const Line& line : placed(phrase, title)) reader.expect(phrase, line, dayAfter(14));
    }
    struct Cadence {
        QString code;
        QString phrase;  // "{n}" where the count goes
        RecurrenceFrequency frequency;
        QString title;
    };
    const Cadence cadences[] = {
        {u"en"_s, u"every {n} days"_s, RecurrenceFrequency::daily, u"water the plants"_s},
        {u"en"_s, u"every {n} weeks"_s, RecurrenceFrequency::weekly, u"water the plants"_s},
        {u"de"_s, u"alle {n} Tage"_s, RecurrenceFrequency::daily, u"Blumen gießen"_s},
        {u"de"_s, u"alle {n} Wochen"_s, RecurrenceFrequency::weekly, u"Blumen gießen"_s},
        {u"nl"_s, u"om de {n} dagen"_s, RecurrenceFrequency::daily, u"planten water geven"_s},
        {u"fr"_s, u"tous les {n} jours"_s, RecurrenceFrequency::daily, u"arroser les plantes"_s},
        {u"es"_s, u"cada {n} días"_s, RecurrenceFrequency::daily, u"regar el huerto"_s},
        {u"es"_s, u"cada {n} semanas"_s, RecurrenceFrequency::weekly, u"regar el huerto"_s},
        {u"it"_s, u"ogni {n} giorni"_s, RecurrenceFrequency::daily, u"innaffiare le piante"_s},
        {u"pt"_s, u"a cada {n} dias"_s, RecurrenceFrequency::daily, u"regar as plantas"_s},
        {u"pl"_s, u"co {n} dni"_s, RecurrenceFrequency::daily, u"podlać kwiaty"_s},
        {u"cs"_s, u"každé {n} dny"_s, RecurrenceFrequency::daily, u"zalít květiny"_s},
        {u"ro"_s, u"la fiecare {n} zile"_s, RecurrenceFrequency::daily, u"udă florile"_s},
        {u"el"_s, u"κάθε {n} μέρες"_s, RecurrenceFrequency::daily, u"πότισμα"_s},
        {u"he"_s, u"כל {n} ימים"_s, RecurrenceFrequency::daily, u"להשקות"_s},
    };
    for (const Cadence& cadence : cadences) {
        const ParserVocabulary vocabulary = ParserVocabulary::forLocaleIdentifiers({cadence.code});
        // Counts that take the plural of the unit written: from three, and
        // two where the language says it with that form.
        for (int count = 3; count <= 4; ++count) {
            const QString said = spelled(cadence.code, count);
            for (const QString& line : {cadence.title + u' ' + QString(cadence.phrase).replace(u"{n}"_s, said),
                                        QString(cadence.phrase).replace(u"{n}"_s, said) + u' ' + cadence.title}) {
                const ParsedQuickAdd parsed = QuickAddParser::parse(
                    line, {.referenceDate = reference(), .calendar = berlin(), .vocabulary = vocabulary});
                EXPECT_EQ(parsed.recurrenceFrequency, cadence.frequency) << line.toStdString();
                EXPECT_EQ(parsed.recurrenceInterval, count) << line.toStdString();
                EXPECT_EQ(parsed.title, cadence.title) << line.toStdString();
            }
        }
    }
}

namespace {

// How a generated cadence says its count.
struct Counted {
    enum class By { digits, icu, words, none };
    By by = By::none;
    QString ruleSet;    // icu: ICU's rule set ("%spellout-ordinal-n"), or its default
    QStringList words;  // words: the counts from two on, as said
    int interval = 0;   // none: the count the phrase holds ("every other week" 2)
};

Counted inDigits() { return {.by = Counted::By::digits}; }
Counted byIcu(const QString& ruleSet = {}) { return {.by = Counted::By::icu, .ruleSet = ruleSet}; }
Counted inWords(const QStringList& said) { return {.by = Counted::By::words, .words = said}; }
Counted holding(int interval) { return {.interval = interval}; }

// A cadence as a language says it: "{n}" where its count goes, "{w}"
// where its weekday goes (the cadence is then weekly, due that weekday).
struct CadenceForm {
    QString phrase;
    Counted count;
    RecurrenceFrequency frequency = RecurrenceFrequency::weekly;
    QStringList mondayToSunday = {};  // for "{w}"
};

struct CadenceLanguage {
    QString code;
    std::vector<CadenceForm> forms;
    Title title;
};

// Each count a form is read with, and how it is written there.
std::vector<std::pair<int, QString>> countsOf(const QString& code, const Counted& count) {
    std::vector<std::pair<int, QString>> said;
    switch (count.by) {
    case Counted::By::digits:
        for (const int n : {2, 3, 5, 10, 12}) said.emplace_back(n, QString::number(n));
        break;
    case Counted::By::icu:
        for (int n = 2; n <= 6; ++n) said.emplace_back(n, spelled(code, n, count.ruleSet));
        break;
    case Counted::By::words:
        for (qsizetype index = 0; index < count.words.size(); ++index)
            said.emplace_back(static_cast<int>(index) + 2, count.words[index]);
        break;
    case Counted::By::none: said.emplace_back(count.interval, QString()); break;
    }
    return said;
}

// English "2nd", "3rd", "5th".
QString englishOrdinal(int n) { return QString::number(n) + (n == 2 ? u"nd"_s : n == 3 ? u"rd"_s : u"th"_s); }

}  // namespace

// Cadences counted by an ordinal or a count in words or digits, before a
// unit or a weekday ("every third day", "jeden zweiten Montag", "cada dos
// lunes", "co drugą środę", "hver 3. dag"), and in each language's own
// forms ("varannan vecka", "annenhver mandag", "din trei în trei zile",
// "üç günde bir", "gün aşırı", "kolmen päivän välein", "háromnaponta",
// "kila baada ya siku tatu", "כל שבועיים", "un lundi sur deux", "a
// settimane alterne", "μέρα παρά μέρα", "tous les quinze jours", "tous les
// lundis", "toda segunda"), in all twenty languages: each unit and
// weekday, every count, the phrase first, in the middle and last. The
// second weekday of the month stays a date.
TEST(GeneratedLines, CadencesCountedAndSaidInEachLanguagesOwnForms) {
    using enum RecurrenceFrequency;
    const auto& [en, nl, de, fr, es, it, pt, pl, scandinavian, cs, ro, hr, sw] = weekdays();
    const QStringList sv = {u"måndag"_s, u"tisdag"_s, u"onsdag"_s, u"torsdag"_s, u"fredag"_s, u"lördag"_s, u"söndag"_s};
    const QStringList el = {u"Δευτέρα"_s,   u"Τρίτη"_s,   u"Τετάρτη"_s, u"Πέμπτη"_s,
                            u"Παρασκευή"_s, u"Σάββατο"_s, u"Κυριακή"_s};
    const QStringList fi = {u"maanantai"_s, u"tiistai"_s,  u"keskiviikko"_s, u"torstai"_s,
                            u"perjantai"_s, u"lauantai"_s, u"sunnuntai"_s};
    const QStringList hu = {u"hétfőn"_s,   u"kedden"_s,    u"szerdán"_s, u"csütörtökön"_s,
                            u"pénteken"_s, u"szombaton"_s, u"vasárnap"_s};
    const QStringList tr = {u"pazartesi"_s, u"salı"_s,      u"çarşamba"_s, u"perşembe"_s,
                            u"cuma"_s,      u"cumartesi"_s, u"pazar"_s};
    const QStringList he = {u"יום שני"_s,  u"יום שלישי"_s, u"יום רביעי"_s, u"יום חמישי"_s,
                            u"יום שישי"_s, u"שבת"_s,       u"יום ראשון"_s};
    // "every other" in the gender and case of each weekday.
    const QStringList plOther = {u"drugi poniedziałek"_s, u"drugi wtorek"_s, u"drugą środę"_s,    u"drugi czwartek"_s,
                                 u"drugi piątek"_s,       u"drugą sobotę"_s, u"drugą niedzielę"_s};
    const QStringList csOther = {u"každé druhé pondělí"_s, u"každé druhé úterý"_s, u"každou druhou středu"_s,
                                 u"každý druhý čtvrtek"_s, u"každý druhý pátek"_s, u"každou druhou sobotu"_s,
                                 u"každou druhou neděli"_s};
    const QStringList hrOther = {u"svaki drugi ponedjeljak"_s, u"svaki drugi utorak"_s, u"svaku drugu srijedu"_s,
                                 u"svaki drugi četvrtak"_s,    u"svaki drugi petak"_s,  u"svaku drugu subotu"_s,
                                 u"svaku drugu nedjelju"_s};
    const QStringList elOther = {u"κάθε δεύτερη Δευτέρα"_s, u"κάθε δεύτερη Τρίτη"_s,     u"κάθε δεύτερη Τετάρτη"_s,
                                 u"κάθε δεύτερη Πέμπτη"_s,  u"κάθε δεύτερη Παρασκευή"_s, u"κάθε δεύτερο Σάββατο"_s,
                                 u"κάθε δεύτερη Κυριακή"_s};
    // The weekdays in the plural, with the article where it shows the gender.
    const QStringList frPlural = {u"lundis"_s,    u"mardis"_s,  u"mercredis"_s, u"jeudis"_s,
                                  u"vendredis"_s, u"samedis"_s, u"dimanches"_s};
    const QStringList esPlural = {u"lunes"_s,   u"martes"_s,  u"miércoles"_s, u"jueves"_s,
                                  u"viernes"_s, u"sábados"_s, u"domingos"_s};
    const QStringList itEvery = {u"tutti i lunedì"_s,    u"tutti i martedì"_s, u"tutti i mercoledì"_s,
                                 u"tutti i giovedì"_s,   u"tutti i venerdì"_s, u"tutti i sabati"_s,
                                 u"tutte le domeniche"_s};
    const QStringList itAlternate = {u"a lunedì alterni"_s,   u"a martedì alterni"_s, u"a mercoledì alterni"_s,
                                     u"a giovedì alterni"_s,  u"a venerdì alterni"_s, u"a sabati alterni"_s,
                                     u"a domeniche alterne"_s};
    const QStringList ptEvery = {u"toda segunda"_s, u"toda terça"_s,  u"toda quarta"_s, u"toda quinta"_s,
                                 u"toda sexta"_s,   u"todo sábado"_s, u"todo domingo"_s};
    const QStringList ptPlural = {u"todas as segundas"_s,       u"todas as terças-feiras"_s, u"todas as quartas"_s,
                                  u"todas as quintas-feiras"_s, u"todas as sextas"_s,        u"todos os sábados"_s,
                                  u"todos os domingos"_s};
    const QStringList plEvery = {u"każdy poniedziałek"_s, u"każdy wtorek"_s, u"każdą środę"_s,    u"każdy czwartek"_s,
                                 u"każdy piątek"_s,       u"każdą sobotę"_s, u"każdą niedzielę"_s};
    const QStringList plOrdinals = {u"drugi"_s, u"trzeci"_s, u"czwarty"_s, u"piąty"_s};
    const QStringList csOrdinals = {u"druhý"_s, u"třetí"_s, u"čtvrtý"_s, u"pátý"_s};
    const QStringList hrGenitive = {u"drugog"_s, u"trećeg"_s, u"četvrtog"_s, u"petog"_s};
    const QStringList roOrdinals = {u"a doua"_s, u"a treia"_s, u"a patra"_s, u"a cincea"_s};
    const QStringList huGlued = {u"két"_s, u"három"_s, u"négy"_s, u"öt"_s, u"hat"_s};
    const QStringList swClass = {u"miwili"_s, u"mitatu"_s, u"minne"_s, u"mitano"_s};
    QStringList enOrdinals;
    for (int n = 2; n <= 9; ++n) enOrdinals.append(englishOrdinal(n));

    const CadenceLanguage languages[] = {
        {u"en"_s,
         {{u"every {n} days"_s, inDigits(), daily},
          {u"every {n} weeks"_s, byIcu(), weekly},
          {u"every {n} day"_s, byIcu(u"%spellout-ordinal"_s), daily},
          {u"every {n} month"_s, byIcu(u"%spellout-ordinal"_s), monthly},
          {u"every {n} year"_s, inWords(enOrdinals), yearly},
          {u"every {n} {w}"_s, byIcu(u"%spellout-ordinal"_s), weekly, en},
          {u"every {n} {w}"_s, inWords(enOrdinals), weekly, en},
          {u"every other {w}"_s, holding(2), weekly, en}},
         {u"put out"_s, u"the 3 bins"_s}},
        {u"nl"_s,
         {{u"om de {n} dagen"_s, byIcu(), daily},
          {u"om de {n} weken"_s, inDigits(), weekly},
          {u"om de week"_s, holding(2), weekly},
          {u"elke {n} maand"_s, byIcu(u"%spellout-ordinal"_s), monthly},
          {u"iedere {n} {w}"_s, byIcu(u"%spellout-ordinal"_s), weekly, nl}},
         {u"vuilnis buiten zetten"_s, u"voor de 3 buren"_s}},
        {u"de"_s,
         {{u"alle {n} Tage"_s, byIcu(), daily},
          {u"alle {n} Wochen"_s, inDigits(), weekly},
          {u"jeden {n} Tag"_s, byIcu(u"%spellout-ordinal-n"_s), daily},
          {u"jede {n} Woche"_s, byIcu(u"%spellout-ordinal"_s), weekly},
          {u"jeden {n} Monat"_s, byIcu(u"%spellout-ordinal-n"_s), monthly},
          {u"jedes {n} Jahr"_s, byIcu(u"%spellout-ordinal-s"_s), yearly},
          {u"jeden {n} {w}"_s, byIcu(u"%spellout-ordinal-n"_s), weekly, de},
          {u"jeden {n}. Tag"_s, inDigits(), daily},
          {u"alle acht Tage"_s, holding(1), weekly}},
         {u"Mülltonne rausstellen"_s, u"für 3 Nachbarn"_s}},
        {u"fr"_s,
         {{u"tous les {n} jours"_s, byIcu(), daily},
          {u"toutes les {n} semaines"_s, inDigits(), weekly},
          {u"tous les {n} mois"_s, byIcu(), monthly},
          {u"tous les {w}"_s, holding(1), weekly, frPlural},
          {u"un {w} sur {n}"_s, byIcu(), weekly, fr},
          {u"une semaine sur {n}"_s, byIcu(), weekly},
          {u"un jour sur {n}"_s, inDigits(), daily},
          {u"tous les quinze jours"_s, holding(2), weekly},
          {u"tous les huit jours"_s, holding(1), weekly}},
         {u"sortir les poubelles"_s, u"des 3 voisins"_s}},
        {u"es"_s,
         {{u"cada {n} días"_s, byIcu(), daily},
          {u"cada {n} semanas"_s, inDigits(), weekly},
          {u"cada {n} meses"_s, byIcu(), monthly},
          {u"cada {n} {w}"_s, byIcu(), weekly, es},
          {u"todos los {w}"_s, holding(1), weekly, esPlural},
          {u"un {w} sí y otro no"_s, holding(2), weekly, es},
          {u"una semana sí y otra no"_s, holding(2), weekly},
          {u"cada quince días"_s, holding(2), weekly}},
         {u"sacar la basura"_s, u"de los 3 vecinos"_s}},
        {u"it"_s,
         {{u"ogni {n} giorni"_s, byIcu(), daily},
          {u"ogni {n} settimane"_s, inDigits(), weekly},
          {u"ogni {n} {w}"_s, byIcu(), weekly, it},
          {u"{w}"_s, holding(1), weekly, itEvery},
          {u"tutti i giorni"_s, holding(1), daily},
          {u"tutte le settimane"_s, holding(1), weekly},
          {u"{w}"_s, holding(2), weekly, itAlternate},
          {u"a settimane alterne"_s, holding(2), weekly},
          {u"a giorni alterni"_s, holding(2), daily},
          {u"ogni quindici giorni"_s, holding(2), weekly}},
         {u"portare fuori la spazzatura"_s, u"dei 3 vicini"_s}},
        {u"pt"_s,
         {{u"a cada {n} dias"_s, byIcu(), daily},
          {u"a cada {n} semanas"_s, byIcu(u"%spellout-cardinal-feminine"_s), weekly},
          {u"de {n} em {n} dias"_s, byIcu(), daily},
          {u"de {n} em {n} semanas"_s, byIcu(u"%spellout-cardinal-feminine"_s), weekly},
          {u"de {n} em {n} meses"_s, inDigits(), monthly},
          {u"de quinze em quinze dias"_s, holding(2), weekly},
          {u"{w}"_s, holding(1), weekly, ptEvery},
          {u"{w}"_s, holding(1), weekly, ptPlural}},
         {u"levar o lixo"_s, u"dos 3 vizinhos"_s}},
        {u"pl"_s,
         {{u"co {n} dni"_s, byIcu(), daily},
          {u"co {n} dzień"_s, inWords(plOrdinals), daily},
          {u"co {n} tydzień"_s, inWords(plOrdinals), weekly},
          {u"co {n} miesiąc"_s, inWords(plOrdinals), monthly},
          {u"co {n} rok"_s, inWords(plOrdinals), yearly},
          {u"co {w}"_s, holding(2), weekly, plOther},
          {u"w {w}"_s, holding(1), weekly, plEvery}},
         {u"wystawić śmieci"_s, u"dla 3 sąsiadów"_s}},
        {u"da"_s,
         {{u"hver {n} dag"_s, byIcu(u"%spellout-ordinal-common"_s), daily},
          {u"hver {n} uge"_s, byIcu(u"%spellout-ordinal-common"_s), weekly},
          {u"hver {n} måned"_s, byIcu(u"%spellout-ordinal-common"_s), monthly},
          {u"hvert {n} år"_s, byIcu(u"%spellout-ordinal-neuter"_s), yearly},
          {u"hver {n} {w}"_s, byIcu(u"%spellout-ordinal-common"_s), weekly, scandinavian},
          {u"hver {n}. dag"_s, inDigits(), daily}},
         {u"sæt skraldespanden ud"_s, u"for 3 naboer"_s}},
        {u"sv"_s,
         {{u"var {n} dag"_s, inWords({u"andra"_s, u"tredje"_s, u"fjärde"_s, u"femte"_s}), daily},
          {u"var {n} vecka"_s, byIcu(u"%spellout-ordinal-feminine"_s), weekly},
          {u"var {n}:e dag"_s, inDigits(), daily},
          {u"varannan {w}"_s, holding(2), weekly, sv},
          {u"varannan vecka"_s, holding(2), weekly},
          {u"varannan dag"_s, holding(2), daily},
          {u"vartannat år"_s, holding(2), yearly}},
         {u"ställ ut soporna"_s, u"för 3 grannar"_s}},
        {u"nb"_s,
         {{u"hver {n} dag"_s, byIcu(u"%spellout-ordinal-masculine"_s), daily},
          {u"hver {n} uke"_s, byIcu(u"%spellout-ordinal-feminine"_s), weekly},
          {u"hver {n}. dag"_s, inDigits(), daily},
          {u"annenhver {w}"_s, holding(2), weekly, scandinavian},
          {u"annenhver uke"_s, holding(2), weekly},
          {u"annethvert år"_s, holding(2), yearly},
          {u"hver annen uke"_s, holding(2), weekly}},
         {u"sett ut søpla"_s, u"for 3 naboer"_s}},
        {u"cs"_s,
         {{u"každý {n} den"_s, inWords(csOrdinals), daily},
          {u"každý {n} týden"_s, inWords(csOrdinals), weekly},
          {u"každý {n} měsíc"_s, inWords(csOrdinals), monthly},
          {u"každý {n} rok"_s, inWords(csOrdinals), yearly},
          {u"{w}"_s, holding(2), weekly, csOther},
          {u"každé {n} dny"_s, inWords({u"dva"_s, u"tři"_s, u"čtyři"_s}), daily}},
         {u"vynést 3 koše"_s, u"ze dvora"_s}},
        {u"ro"_s,
         {{u"din {n} în {n} zile"_s, byIcu(u"%spellout-cardinal-feminine"_s), daily},
          {u"din {n} în {n} săptămâni"_s, inDigits(), weekly},
          {u"din {n} în {n} luni"_s, byIcu(u"%spellout-cardinal-feminine"_s), monthly},
          {u"din {n} în {n} ani"_s, byIcu(u"%spellout-cardinal-masculine"_s), yearly},
          {u"o dată la {n} săptămâni"_s, byIcu(u"%spellout-cardinal-feminine"_s), weekly},
          {u"la fiecare {n} luni"_s, byIcu(u"%spellout-cardinal-feminine"_s), monthly},
          {u"la fiecare {n} zi"_s, inWords(roOrdinals), daily},
          {u"în fiecare {w}"_s, holding(1), weekly, ro}},
         {u"scoate gunoiul"_s, u"pentru 3 vecini"_s}},
        {u"hr"_s,
         {{u"svaki {n} dan"_s, byIcu(u"%spellout-ordinal-masculine"_s), daily},
          {u"svaki {n} tjedan"_s, byIcu(u"%spellout-ordinal-masculine"_s), weekly},
          {u"svaki {n} mjesec"_s, byIcu(u"%spellout-ordinal-masculine"_s), monthly},
          {u"svakog {n} dana"_s, inWords(hrGenitive), daily},
          {u"{w}"_s, holding(2), weekly, hrOther}},
         {u"iznijeti smeće"_s, u"za 3 susjeda"_s}},
        {u"el"_s,
         {{u"κάθε {n} μέρα"_s, byIcu(u"%spellout-ordinal-feminine"_s), daily},
          {u"κάθε {n} εβδομάδα"_s, byIcu(u"%spellout-ordinal-feminine"_s), weekly},
          {u"κάθε {n} μήνα"_s, byIcu(u"%spellout-ordinal-neuter"_s), monthly},
          {u"κάθε {n} μέρες"_s, byIcu(u"%spellout-cardinal-feminine"_s), daily},
          {u"ανά {n} εβδομάδες"_s, inDigits(), weekly},
          {u"{w}"_s, holding(2), weekly, elOther},
          {u"μέρα παρά μέρα"_s, holding(2), daily}},
         {u"σκουπίδια έξω"_s, u"για 3 γείτονες"_s}},
        {u"tr"_s,
         {{u"{n} günde bir"_s, byIcu(), daily},
          {u"her {n} haftada bir"_s, byIcu(), weekly},
          {u"{n} ayda bir"_s, inDigits(), monthly},
          {u"{n} yılda bir kez"_s, byIcu(), yearly},
          {u"haftada bir"_s, holding(1), weekly},
          {u"gün aşırı"_s, holding(2), daily},
          {u"hafta aşırı"_s, holding(2), weekly},
          {u"her {w}"_s, holding(1), weekly, tr}},
         {u"çöpü çıkar"_s, u"3 komşuya yardım et"_s}},
        {u"fi"_s,
         {{u"joka {n} päivä"_s, byIcu(u"%spellout-ordinal"_s), daily},
          {u"joka {n} viikko"_s, byIcu(u"%spellout-ordinal"_s), weekly},
          {u"joka {n} kuukausi"_s, byIcu(u"%spellout-ordinal"_s), monthly},
          {u"joka {n} {w}"_s, byIcu(u"%spellout-ordinal"_s), weekly, fi},
          {u"{n} päivän välein"_s, byIcu(u"%spellout-cardinal-genitive"_s), daily},
          {u"{n} viikon välein"_s, inDigits(), weekly},
          {u"kuukauden välein"_s, holding(1), monthly}},
         {u"vie roskat"_s, u"3 naapurille"_s}},
        {u"hu"_s,
         {{u"minden {n} nap"_s, byIcu(u"%spellout-ordinal"_s), daily},
          {u"minden {n} héten"_s, byIcu(u"%spellout-ordinal"_s), weekly},
          {u"minden {n} hónapban"_s, byIcu(u"%spellout-ordinal"_s), monthly},
          {u"minden {n} {w}"_s, byIcu(u"%spellout-ordinal"_s), weekly, hu},
          {u"minden {w}"_s, holding(1), weekly, hu},
          {u"{n}naponta"_s, inWords(huGlued), daily},
          {u"{n}hetente"_s, inWords(huGlued), weekly},
          {u"{n} havonta"_s, inDigits(), monthly}},
         {u"kivinni a szemetet"_s, u"a 3 szomszédnak"_s}},
        {u"he"_s,
         {{u"כל {n} ימים"_s, byIcu(u"%spellout-cardinal-masculine"_s), daily},
          {u"כל {n} שבועות"_s, inDigits(), weekly},
          {u"כל יומיים"_s, holding(2), daily},
          {u"כל שבועיים"_s, holding(2), weekly},
          {u"כל חודשיים"_s, holding(2), monthly},
          {u"פעם בשבועיים"_s, holding(2), weekly},
          {u"פעם בחודש"_s, holding(1), monthly},
          {u"כל {w}"_s, holding(1), weekly, he}},
         {u"להוציא את הזבל"_s, u"של 3 שכנים"_s}},
        {u"sw"_s,
         {{u"kila siku {n}"_s, byIcu(), daily},
          {u"kila baada ya siku {n}"_s, byIcu(), daily},
          {u"kila wiki {n}"_s, inDigits(), weekly},
          {u"kila baada ya wiki {n}"_s, byIcu(), weekly},
          {u"kila miezi {n}"_s, inWords(swClass), monthly},
          {u"kila wiki {n}"_s, inWords({u"ya pili"_s, u"ya tatu"_s, u"ya nne"_s}), weekly},
          {u"kila {w}"_s, holding(1), weekly, sw}},
         {u"toa taka"_s, u"za majirani 3"_s}},
    };
    ASSERT_EQ(std::size(languages), 20u);
    const platform::Calendar calendar = berlin();
    for (const CadenceLanguage& language : languages) {
        SCOPED_TRACE(language.code.toStdString());
        const ParserVocabulary vocabulary = ParserVocabulary::forLocaleIdentifiers({language.code});
        int lines = 0, failures = 0;
        std::set<QString> failed;
        for (const CadenceForm& form : language.forms) {
            const int weekdays = form.mondayToSunday.isEmpty() ? 1 : 7;
            for (const auto& [count, said] : countsOf(language.code, form.count)) {
                for (int weekday = 0; weekday < weekdays; ++weekday) {
                    QString phrase = QString(form.phrase).replace(u"{n}"_s, said);
                    if (!form.mondayToSunday.isEmpty()) phrase.replace(u"{w}"_s, form.mondayToSunday[weekday]);
                    const std::optional<DateComponents> due =
                        form.mondayToSunday.isEmpty() ? std::nullopt : std::optional(comingWeekday(weekday, 0));
                    for (const Line& line : placed(phrase, language.title)) {
                        const ParsedQuickAdd parsed =
                            QuickAddParser::parse(line.text, {.referenceDate = reference(),
                                                              .calendar = calendar,
                                                              .vocabulary = vocabulary,
                                                              .uses24HourClock = language.code != u"en"_s});
                        ++lines;
                        if (parsed.recurrenceFrequency == form.frequency && parsed.recurrenceInterval == count &&
                            parsed.title == line.title && parsed.dueDateComponents == due)
                            continue;
                        ++failures;
                        if (failed.insert(form.phrase).second)
                            ADD_FAILURE()
                                << "[" << form.phrase.toStdString() << "] \"" << line.text.toStdString()
                                << "\"\n  gives \"" << parsed.title.toStdString() << "\" "
                                << testing::PrintToString(parsed.recurrenceFrequency) << "/"
                                << parsed.recurrenceInterval << " " << testing::PrintToString(parsed.dueDateComponents)
                                << "\n  wants \"" << line.title.toStdString() << "\" " << count;
                    }
                }
            }
        }
        EXPECT_EQ(failures, 0) << "of " << lines << " lines";
    }
    // The second weekday of each month is no cadence that repeats here: the
    // phrase stays the date of this month's, the every-word in the title.
    const std::tuple<QString, QString, QStringList> weekdaysOfMonths[] = {
        {u"en"_s, u"every second {w} of the month"_s, en}, {u"de"_s, u"jeden zweiten {w} im Monat"_s, de},
        {u"es"_s, u"cada segundo {w} del mes"_s, es},      {u"it"_s, u"ogni secondo {w} del mese"_s, it},
        {u"nl"_s, u"elke tweede {w} van de maand"_s, nl},  {u"da"_s, u"hver anden {w} i måneden"_s, scandinavian},
    };
    for (const auto& [code, phrase, names] : weekdaysOfMonths) {
        SCOPED_TRACE(code.toStdString());
        const ParserVocabulary vocabulary = ParserVocabulary::forLocaleIdentifiers({code});
        for (int weekday = 0; weekday < 7; ++weekday) {
            const QString line = u"meeting "_s + QString(phrase).replace(u"{w}"_s, names[weekday]);
            const ParsedQuickAdd parsed = QuickAddParser::parse(
                line, {.referenceDate = reference(), .calendar = calendar, .vocabulary = vocabulary});
            EXPECT_EQ(parsed.recurrenceFrequency, std::nullopt) << line.toStdString();
            EXPECT_EQ(parsed.dueDateComponents, weekdayOfMonth(weekday, 2, 0)) << line.toStdString();
        }
    }
}

// An hour on the dial without its half of the day reads alike whatever
// day it goes with (a day in words, a weekday, a day of the month alone,
// month and day, day and month), before it or after it, with its minutes
// or without: from 1 to 6 in the afternoon where the clock shows 12 hours
// ("March 20 recital at 6:30" is 18:30), from 1 to 5 where it shows 24,
// where minutes make it the hour as written ("um 5:30" is 5:30).
TEST(GeneratedLines, HoursOnTheDialWhateverTheirDay) {
    struct Day {
        QString phrase;
        int dayOfMarch;
        bool beforeAWord = true;  // an ordinal before a word is a count ("on the 5th floor")
        bool afterATime = true;   // German "morgen" after a time may be its morning
    };
    struct Language {
        QString code;
        std::vector<Day> days;
        QString time;  // "{h}" where the hour and its minutes go
        Title title;
    };
    const Language languages[] = {
        {u"en"_s,
         {{u"tomorrow"_s, 5},
          {u"on Friday"_s, 6},
          {u"on the 12th"_s, 12, false},
          {u"March 20"_s, 20},
          {u"20 March"_s, 20}},
         u"at {h}"_s,
         {u"pay Sam back $40"_s, u"for 2 tickets"_s}},
        {u"de"_s,
         {{u"morgen"_s, 5, true, false}, {u"am Freitag"_s, 6}, {u"am 12."_s, 12}, {u"am 20. März"_s, 20}},
         u"um {h}"_s,
         {u"Sam 40 € zurückzahlen"_s, u"für 2 Karten"_s}},
    };
    for (const Language& language : languages) {
        Reader reader(language.code);
        const bool twelveHours = lastAfternoonHour(language.code) == 6;
        for (const Day& day : language.days)
            for (int hour = 1; hour <= 12; ++hour)
                for (const int minute : {0, 30}) {
                    const QString said = minute ? u"%1:%2"_s.arg(hour).arg(minute) : QString::number(hour);
                    const QString time = QString(language.time).replace(u"{h}"_s, said);
                    const int onDial =
                        hour <= lastAfternoonHour(language.code) && (twelveHours || minute == 0) ? hour + 12 : hour;
                    for (const auto& [order, line] : apart(day.phrase, time, language.title, day.afterATime)) {
                        const bool dayBeforeAWord =
                            order.startsWith(u"title, day, title"_s) || order.endsWith(u"day, title"_s);
                        if (dayBeforeAWord && !day.beforeAWord) continue;
                        reader.expect(day.phrase + u", "_s + order, line, timeOf(3, day.dayOfMarch, onDial, minute));
                    }
                }
    }
}

// A day with its part of the day and an hour on the dial apart from it, in
// every order and all twenty languages: a morning keeps the hour, an
// evening and a night take it past noon ("sábado por la noche … a las 9"
// is 21:00), and a night's small hours are the next day's ("samedi nuit …
// à 5h" is Sunday 05:00). English "night" is no part of the day: "tomorrow
// night" is tomorrow.
TEST(GeneratedLines, PartsOfTheDayApartFromTheirTime) {
    enum class Part { morning, evening, night };
    struct DayWithPart {
        QString phrase;
        int dayOfMarch;
        Part part;
    };
    struct Language {
        QString code;
        std::vector<DayWithPart> days;
        QString time;  // "{h}" where the hour on the dial goes
        Title title;
    };
    constexpr Part morning = Part::morning, evening = Part::evening, night = Part::night;
    const Language languages[] = {
        {u"en"_s,
         {{u"tomorrow evening"_s, 5, evening},
          {u"Saturday afternoon"_s, 7, evening},
          {u"tomorrow morning"_s, 5, morning}},
         u"at {h}"_s,
         {u"call Tom"_s, u"about 2 invoices"_s}},
        {u"nl"_s,
         {{u"morgenavond"_s, 5, evening}, {u"zaterdag 's nachts"_s, 7, night}, {u"morgen 's ochtends"_s, 5, morning}},
         u"om {h} uur"_s,
         {u"Tom bellen"_s, u"over 2 facturen"_s}},
        {u"de"_s,
         {{u"morgen Abend"_s, 5, evening}, {u"Samstag Nacht"_s, 7, night}, {u"morgen Vormittag"_s, 5, morning}},
         u"um {h}"_s,
         {u"Tom anrufen"_s, u"wegen 2 Rechnungen"_s}},
        {u"fr"_s,
         {{u"demain soir"_s, 5, evening}, {u"samedi nuit"_s, 7, night}, {u"demain matin"_s, 5, morning}},
         u"à {h}h"_s,
         {u"appeler Tom"_s, u"pour 2 factures"_s}},
        {u"es"_s,
         {{u"mañana por la tarde"_s, 5, evening},
          {u"el sábado por la noche"_s, 7, night},
          {u"mañana por la mañana"_s, 5, morning}},
         u"a las {h}"_s,
         {u"llamar a Tom"_s, u"por 2 facturas"_s}},
        {u"it"_s,
         {{u"domani sera"_s, 5, evening}, {u"sabato notte"_s, 7, night}, {u"domani mattina"_s, 5, morning}},
         u"alle {h}"_s,
         {u"chiamare Tom"_s, u"per 2 fatture"_s}},
        {u"pt"_s,
         {{u"amanhã à tarde"_s, 5, evening}, {u"sábado à noite"_s, 7, night}, {u"amanhã de manhã"_s, 5, morning}},
         u"às {h}"_s,
         {u"ligar ao Tom"_s, u"sobre 2 faturas"_s}},
        {u"pl"_s,
         {{u"jutro wieczorem"_s, 5, evening}, {u"w sobotę w nocy"_s, 7, night}, {u"jutro rano"_s, 5, morning}},
         u"o {h}"_s,
         {u"zadzwonić do Toma"_s, u"w sprawie 2 faktur"_s}},
        {u"da"_s,
         {{u"i morgen aften"_s, 5, evening}, {u"lørdag nat"_s, 7, night}, {u"i morgen formiddag"_s, 5, morning}},
         u"kl. {h}"_s,
         {u"ring til Tom"_s, u"om 2 regninger"_s}},
        {u"sv"_s,
         {{u"imorgon kväll"_s, 5, evening}, {u"lördag natt"_s, 7, night}, {u"imorgon förmiddag"_s, 5, morning}},
         u"kl {h}"_s,
         {u"ring Tom"_s, u"om 2 fakturor"_s}},
        {u"nb"_s,
         {{u"i morgen kveld"_s, 5, evening}, {u"lørdag natt"_s, 7, night}, {u"i morgen tidlig"_s, 5, morning}},
         u"kl. {h}"_s,
         {u"ring Tom"_s, u"om 2 regninger"_s}},
        {u"cs"_s,
         {{u"zítra večer"_s, 5, evening}, {u"v sobotu v noci"_s, 7, night}, {u"zítra ráno"_s, 5, morning}},
         u"v {h}"_s,
         {u"zavolat Tomovi"_s, u"kvůli 2 fakturám"_s}},
        {u"ro"_s,
         {{u"mâine seară"_s, 5, evening}, {u"sâmbătă noaptea"_s, 7, night}, {u"mâine dimineață"_s, 5, morning}},
         u"la {h}"_s,
         {u"sună-l pe Tom"_s, u"pentru 2 facturi"_s}},
        {u"hr"_s,
         {{u"sutra navečer"_s, 5, evening}, {u"u subotu noću"_s, 7, night}, {u"sutra ujutro"_s, 5, morning}},
         u"u {h}"_s,
         {u"nazvati Toma"_s, u"zbog 2 računa"_s}},
        {u"el"_s,
         {{u"αύριο το βράδυ"_s, 5, evening}, {u"Σάββατο νύχτα"_s, 7, night}, {u"αύριο το πρωί"_s, 5, morning}},
         u"στις {h}"_s,
         {u"τηλεφώνησε στον Τομ"_s, u"για 2 λογαριασμούς"_s}},
        {u"tr"_s,
         {{u"yarın akşam"_s, 5, evening}, {u"cumartesi gecesi"_s, 7, night}, {u"yarın sabah"_s, 5, morning}},
         u"saat {h}"_s,
         {u"Tom'a 2 faturayı"_s, u"gönder"_s}},
        {u"fi"_s,
         {{u"huomenna illalla"_s, 5, evening}, {u"lauantaina yöllä"_s, 7, night}, {u"huomenna aamulla"_s, 5, morning}},
         u"klo {h}"_s,
         {u"soita Tomille"_s, u"2 laskusta"_s}},
        {u"hu"_s,
         {{u"holnap este"_s, 5, evening}, {u"szombat éjszaka"_s, 7, night}, {u"holnap reggel"_s, 5, morning}},
         u"{h}-kor"_s,
         {u"hívd fel Tomot"_s, u"a 2 számla miatt"_s}},
        {u"he"_s,
         {{u"מחר בערב"_s, 5, evening}, {u"בשבת בלילה"_s, 7, night}, {u"מחר בבוקר"_s, 5, morning}},
         u"ב-{h}"_s,
         {u"להתקשר לתום"_s, u"על 2 חשבונות"_s}},
        {u"sw"_s,
         {{u"kesho jioni"_s, 5, evening}, {u"Jumamosi usiku"_s, 7, night}, {u"kesho asubuhi"_s, 5, morning}},
         u"saa {h}"_s,
         {u"mpigie Tom"_s, u"kuhusu ankara 2"_s}},
    };
    ASSERT_EQ(std::size(languages), 20u);
    // The hours on the dial, as said after the time's marker: Turkish endings
    // follow the number's sound, and Swahili counts the hours from six ("saa
    // mbili" is eight o'clock).
    const std::vector<std::pair<int, QString>> digits = {{5, u"5"_s}, {7, u"7"_s}, {8, u"8"_s}, {9, u"9"_s}};
    const std::vector<std::pair<int, QString>> turkish = {
        {5, u"5'te"_s}, {7, u"7'de"_s}, {8, u"8'de"_s}, {9, u"9'da"_s}};
    const std::vector<std::pair<int, QString>> swahili = {
        {7, u"moja"_s}, {8, u"mbili"_s}, {9, u"tatu"_s}, {10, u"nne"_s}};
    for (const Language& language : languages) {
        Reader reader(language.code);
        const auto& hours = language.code == u"tr"_s ? turkish : language.code == u"sw"_s ? swahili : digits;
        for (const DayWithPart& day : language.days)
            for (const auto& [hour, said] : hours) {
                const QString time = QString(language.time).replace(u"{h}"_s, said);
                const bool smallHours = day.part == night && hour < 6;
                const DateComponents due = day.part == morning ? timeOf(3, day.dayOfMarch, hour, 0)
                                           : smallHours        ? timeOf(3, day.dayOfMarch + 1, hour, 0)
                                                               : timeOf(3, day.dayOfMarch, hour + 12, 0);
                for (const auto& [order, line] : apart(day.phrase, time, language.title, true))
                    reader.expect(day.phrase + u", "_s + order, line, due);
            }
    }
}

// A number after a clock word that is also a preposition or an article
// counts the plural noun after it, every count in every place in the line
// ("look at 3 apartments", "as 2 parcelas", "às 3 agências", "a las 4
// agencias", "ve 3 obchodech"): no time, the line its own title. The case
// forms of Turkish "pazar" that mean the market are no Sunday; the day's
// own forms stay days ("pazara kadar", "pazar günü", "pazardan bir hafta
// sonra").
TEST(GeneratedLines, CountsAfterAClockWordAndTheMarketAreNoDates) {
    const std::tuple<QString, QStringList, Title> languages[] = {
        {u"en"_s, {u"at {n} apartments"_s, u"at {n} agencies"_s}, {u"look"_s, u"near the station"_s}},
        {u"pt"_s, {u"as {n} parcelas"_s, u"as {n} cópias"_s, u"às {n} agências"_s}, {u"pagar"_s, u"do contrato"_s}},
        {u"es"_s, {u"a las {n} agencias"_s, u"las {n} camisetas"_s}, {u"enviar"_s, u"del proyecto"_s}},
        {u"fr"_s, {u"à {n} agences"_s}, {u"envoyer le dossier"_s, u"d'intérim"_s}},
        {u"ro"_s, {u"la {n} agenții"_s}, {u"trimite dosarul"_s, u"din oraș"_s}},
        {u"cs"_s, {u"ve {n} obchodech"_s, u"v {n} městech"_s}, {u"porovnat ceny"_s, u"v okolí"_s}},
        {u"it"_s, {u"alle {n} agenzie"_s}, {u"scrivere"_s, u"immobiliari"_s}},
        {u"hr"_s, {u"u {n} trgovine"_s}, {u"svratiti"_s, u"po poklone"_s}},
        {u"el"_s, {u"στις {n} εταιρείες"_s}, {u"στείλε το βιογραφικό"_s, u"της πόλης"_s}},
    };
    for (const auto& [code, phrases, title] : languages) {
        Reader reader(code);
        for (const QString& phrase : phrases)
            for (int count = 2; count <= 12; ++count)
                for (const Line& line : placed(QString(phrase).replace(u"{n}"_s, QString::number(count)), title))
                    reader.expect(phrase, {line.text, line.text}, std::nullopt);
    }
    Reader turkish(u"tr"_s);
    const Title title{u"sonra"_s, u"meyve al"_s};
    for (const QString& market : {u"pazara gidip"_s, u"pazardan 2 kilo domates"_s, u"pazarı gez"_s, u"pazarda"_s})
        for (const Line& line : placed(market, title)) turkish.expect(market, {line.text, line.text}, std::nullopt);
    const std::pair<QString, DateComponents> sundays[] = {{u"pazara kadar"_s, dayOf(2026, 3, 8)},
                                                          {u"pazar günü"_s, dayOf(2026, 3, 8)},
                                                          {u"pazardan önce"_s, dayOf(2026, 3, 8)},
                                                          {u"pazardan bir hafta sonra"_s, dayOf(2026, 3, 15)},
                                                          {u"pazartesi"_s, dayOf(2026, 3, 9)}};
    for (const auto& [day, due] : sundays)
        for (const Line& line : placed(day, {u"rapor"_s, u"gönder"_s})) turkish.expect(day, line, due);
}

// A day closed by the end of the day ("tomorrow by end of day", "zítra do
// konce dne", "holnap a nap végéig") or led by it ("by end of day
// tomorrow"), a weekday from which on ("ab Dienstag", "from Tuesday", "od
// wtorku", "keddtől", "salıdan itibaren"), the fortnight of fifteen days
// ("dans quinze jours", "tra quindici giorni") and the forms of round 7
// ("na konci příštího měsíce", "do pojutrza", "pod koniec przyszłego
// miesiąca"), each in every place in the line; and lines that hold the
// words added for them but name no date.
TEST(GeneratedLines, EndsOfTheDayDaysFromWhichOnAndFortnights) {
    const DateComponents tomorrow = dayOf(2026, 3, 5), tuesday = dayOf(2026, 3, 10);
    const DateComponents fortnight = dayOf(2026, 3, 18), endOfApril = dayOf(2026, 4, 30);
    const std::tuple<QString, std::vector<std::pair<QString, DateComponents>>, Title, QStringList> languages[] = {
        {u"en"_s,
         {{u"tomorrow by end of day"_s, tomorrow},
          {u"by end of day tomorrow"_s, tomorrow},
          {u"by the end of the day tomorrow"_s, tomorrow},
          {u"from Tuesday"_s, tuesday},
          {u"starting Tuesday"_s, tuesday}},
         {u"send"_s, u"the contract"_s},
         {u"email from Anna about the end of the day"_s, u"starting line for 3 runners"_s}},
        {u"de"_s,
         {{u"morgen bis Ende des Tages"_s, tomorrow},
          {u"ab Dienstag"_s, tuesday},
          {u"übernächsten Dienstag"_s, dayOf(2026, 3, 17)}},
         {u"Angebot"_s, u"schicken"_s},
         {u"ab und zu aufräumen"_s, u"den übernächsten Zug nehmen"_s}},
        {u"nl"_s,
         {{u"morgen voor het einde van de dag"_s, tomorrow}, {u"vanaf dinsdag"_s, tuesday}},
         {u"offerte"_s, u"versturen"_s},
         {u"vanaf het station fietsen"_s}},
        {u"fr"_s,
         {{u"dans quinze jours"_s, fortnight},
          {u"demain avant la fin de la journée"_s, tomorrow},
          {u"à partir de mardi"_s, tuesday}},
         {u"envoyer"_s, u"le bilan"_s},
         {u"dès que possible appeler Paul"_s}},
        {u"es"_s,
         {{u"dentro de quince días"_s, fortnight},
          {u"en quince días"_s, fortnight},
          {u"a partir del martes"_s, tuesday}},
         {u"pedir"_s, u"cita"_s},
         {u"llamar desde casa"_s}},
        {u"it"_s,
         {{u"tra quindici giorni"_s, fortnight}, {u"da martedì"_s, tuesday}},
         {u"prenotare"_s, u"il tagliando"_s},
         {u"cena da Marco"_s}},
        {u"pt"_s,
         {{u"daqui a quinze dias"_s, fortnight},
          {u"amanhã até o fim do dia"_s, tomorrow},
          {u"a partir de terça"_s, tuesday}},
         {u"marcar"_s, u"consulta"_s},
         {u"ligar desde casa"_s}},
        {u"cs"_s,
         {{u"na konci příštího měsíce"_s, endOfApril}, {u"zítra do konce dne"_s, tomorrow}, {u"od úterý"_s, tuesday}},
         {u"poslat"_s, u"nabídku"_s},
         {u"dopis od mámy"_s}},
        {u"pl"_s,
         {{u"do pojutrza"_s, dayOf(2026, 3, 6)},
          {u"pod koniec przyszłego miesiąca"_s, endOfApril},
          {u"jutro do końca dnia"_s, tomorrow},
          {u"od wtorku"_s, tuesday}},
         {u"wysłać"_s, u"ofertę"_s},
         {u"list od mamy"_s}},
        {u"hr"_s,
         {{u"sutra do kraja dana"_s, tomorrow}, {u"od utorka"_s, tuesday}},
         {u"poslati"_s, u"ponudu"_s},
         {u"pismo od mame"_s}},
        {u"tr"_s,
         {{u"salıdan itibaren"_s, tuesday}, {u"yarın gün sonuna kadar"_s, tomorrow}},
         {u"teklifi"_s, u"gönder"_s},
         {u"şu andan itibaren dikkat et"_s}},
        {u"hu"_s,
         {{u"holnap a nap végéig"_s, tomorrow}, {u"keddtől"_s, tuesday}},
         {u"elküldeni"_s, u"az ajánlatot"_s},
         {u"a nap végéig dolgozni"_s}},
        {u"fi"_s,
         {{u"huomenna päivän loppuun mennessä"_s, tomorrow}, {u"tiistaista alkaen"_s, tuesday}},
         {u"lähetä"_s, u"tarjous"_s},
         {u"alkaen nyt"_s}},
        {u"sv"_s,
         {{u"från och med tisdag"_s, tuesday}, {u"från tisdag"_s, tuesday}},
         {u"promenera"_s, u"mycket"_s},
         {u"brev från mamma"_s}},
        {u"nb"_s,
         {{u"i morgen innen slutten av dagen"_s, tomorrow}, {u"fra og med tirsdag"_s, tuesday}},
         {u"send"_s, u"tilbudet"_s},
         {u"brev fra mor"_s}},
        {u"da"_s, {{u"fra og med tirsdag"_s, tuesday}}, {u"gå"_s, u"en tur"_s}, {u"brev fra mor"_s}},
        {u"ro"_s,
         {{u"mâine până la sfârșitul zilei"_s, tomorrow}, {u"începând de marți"_s, tuesday}},
         {u"trimite"_s, u"oferta"_s},
         {u"începând cu asta"_s}},
        {u"el"_s,
         {{u"αύριο μέχρι το τέλος της μέρας"_s, tomorrow}},
         {u"στείλε"_s, u"την προσφορά"_s},
         {u"το τέλος της ταινίας"_s}},
        {u"he"_s, {{u"מחר עד סוף היום"_s, tomorrow}}, {u"לשלוח"_s, u"את ההצעה"_s}, {u"סוף הסרט הארוך"_s}},
        {u"sw"_s,
         {{u"kesho kabla ya mwisho wa siku"_s, tomorrow}, {u"kuanzia Jumanne"_s, tuesday}},
         {u"tuma"_s, u"ofa"_s},
         {u"kuanzia sasa"_s}},
    };
    ASSERT_EQ(std::size(languages), 20u);
    for (const auto& [code, days, title, plain] : languages) {
        Reader reader(code);
        for (const auto& [day, due] : days)
            for (const Line& line : placed(day, title)) reader.expect(day, line, due);
        for (const QString& line : plain) reader.expect(line, {line, line}, std::nullopt);
    }
}
