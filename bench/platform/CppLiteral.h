#pragma once

#include <QString>
#include <QStringView>

#include <cstdio>
#include <string>

// A C++ literal of UTF-16 text: ASCII as it is, the rest as UTF-8 when it is
// a letter or a mark, and any other character (blanks, joiners) escaped so
// that it shows.
inline std::string literal(QStringView text) {
    std::string out = "u\"";
    for (const char32_t c : text.toUcs4()) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (c >= 0xA0 && (QChar::isLetter(c) || QChar::isMark(c))) {
            out += QString::fromUcs4(&c, 1).toStdString();
        } else {
            char escaped[16];
            std::snprintf(escaped, sizeof escaped, c > 0xFFFF ? "\\U%08X" : "\\u%04X", static_cast<unsigned>(c));
            out += escaped;
        }
    }
    return out + '"';
}
