#pragma once

#include <QString>
#include <QStringList>

// Cuts a text into to-dos: at line breaks and list markers, else at ";".
namespace tavlin::parsing::TaskSplitter {

// Trimmed of blanks and tabs, with one leading list marker ("-", "•", "[x]",
// "2)") removed. A number with a full stop ("2.") is a marker only in a
// text where several pieces are numbered, and never before a month's name
// ("3. Dezember"): alone it stays.
QString stripBullet(const QString& text);
// As many tasks as a text gives at once.
constexpr qsizetype maximumTasks = 10;

// Every piece, however many.
QStringList splitPieces(const QString& text);
// The first `maximumTasks` pieces.
QStringList split(const QString& text);
// The pieces past the first `maximumTasks`, one a line (or joined by "; "
// where the text was cut at semicolons), to be sent again; empty when
// split() takes them all.
QString leftOver(const QString& text);

}  // namespace tavlin::parsing::TaskSplitter
