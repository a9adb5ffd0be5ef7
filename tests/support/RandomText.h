#pragma once

#include <QString>
#include <QStringList>

#include <random>

// One of `list`, drawn at random.
inline const QString& randomPick(std::mt19937& random, const QStringList& list) {
    return list[static_cast<qsizetype>(random() % static_cast<unsigned>(list.size()))];
}

// Text of one to `most` pieces drawn at random, for tests that hold a
// reading by hand to the pattern it stands for.
inline QString randomText(std::mt19937& random, const QStringList& pieces, int most) {
    QString text;
    const int count = 1 + static_cast<int>(random() % static_cast<unsigned>(most));
    for (int piece = 0; piece < count; ++piece) text += randomPick(random, pieces);
    return text;
}

// Parts of `text` with blanks between them, as a line is left once phrases
// are taken out of it (joined with a blank) or blanked: one or two random
// ranges, cut at code point boundaries.
inline QString randomParts(std::mt19937& random, QString text) {
    const auto boundary = [&](qsizetype at) {
        if (at > 0 && at < text.size() && text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate()) --at;
        return at;
    };
    const int cuts = 1 + static_cast<int>(random() % 2);
    for (int cut = 0; cut < cuts && !text.isEmpty(); ++cut) {
        qsizetype from = boundary(static_cast<qsizetype>(random() % static_cast<unsigned>(text.size())));
        qsizetype to =
            boundary(from + static_cast<qsizetype>(random() % static_cast<unsigned>(text.size() - from + 1)));
        if (random() % 2) text = text.left(from) + u' ' + text.mid(to);
        else text.replace(from, to - from, QString(to - from, u' '));
    }
    return text;
}
