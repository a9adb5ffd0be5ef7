#include "platform/core/JSONReading.h"

#include <QByteArray>
#include <QChar>

#include <optional>

namespace tavlin::platform {

namespace {

// The code unit of the escape "\uXXXX" at `at`; nothing for anything else.
std::optional<char16_t> escapedUnitAt(QByteArrayView text, qsizetype at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
    char16_t unit = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        unit = static_cast<char16_t>(unit * 16 + digit);
    }
    return unit;
}

// `text` with each escape of a lone surrogate replaced by "\ufffd";
// nothing when it holds none.
std::optional<QByteArray> withLoneSurrogatesReplaced(QByteArrayView text) {
    std::optional<QByteArray> mended;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') continue;
        const std::optional<char16_t> unit = escapedUnitAt(text, i);
        if (!unit) {
            ++i;  // any other escape, "\\" among them, with the character it escapes
            continue;
        }
        if (!QChar::isSurrogate(*unit)) {
            i += 5;
            continue;
        }
        if (QChar::isHighSurrogate(*unit))
            if (const std::optional<char16_t> next = escapedUnitAt(text, i + 6); next && QChar::isLowSurrogate(*next)) {
                i += 11;
                continue;
            }
        if (!mended) mended.emplace().reserve(text.size());
        mended->append(text.sliced(copied, i - copied)).append("\\ufffd");
        copied = i + 6;
        i += 5;
    }
    if (mended) mended->append(text.sliced(copied));
    return mended;
}

}  // namespace

nlohmann::json readJSON(QByteArrayView text) {
    if (const std::optional<QByteArray> mended = withLoneSurrogatesReplaced(text))
        return nlohmann::json::parse(mended->begin(), mended->end(), nullptr, /*allow_exceptions=*/false);
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

}  // namespace tavlin::platform
