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
