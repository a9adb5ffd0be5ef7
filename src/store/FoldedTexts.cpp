#include "store/FoldedTexts.h"

#include <bit>
#include <iterator>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavlin::store {

namespace {

// What StandardSearchText(text).contains(target) answers where the text is
// plain ASCII without "\r\n", nothing where it is not: read in one pass, in
// which whether it is plain and where the target's first unit stands are
// found together. A search of every title of a large store is mostly this,
// so eight units are read at a time where the processor can, and only the
// places that hold the target's first letter, in either case, are compared.
std::optional<bool> containsIfPlain(QStringView text, const platform::StandardSearchTarget& target) {
    const char16_t* units = reinterpret_cast<const char16_t*>(text.data());
    const qsizetype size = text.size();
    const QString& needle = target.folded();
    const char16_t* wanted = reinterpret_cast<const char16_t*>(needle.constData());
    const qsizetype length = needle.size();
    const qsizetype last = length == 0 ? -1 : size - length;  // the last place a match may start
    const auto matchesAt = [&](qsizetype at) {
        for (qsizetype i = 0; i < length; ++i)
            if (platform::asciiLowercased(units[at + i]) != wanted[i]) return false;
        return true;
    };
    char16_t bits = 0;
    bool carriageReturn = false;
    bool found = false;
    qsizetype at = 0;
#if defined(__SSE2__)
    if (size >= 8) {
        const char16_t first = length == 0 ? 0 : wanted[0];
        const char16_t firstCapital = first >= u'a' && first <= u'z' ? char16_t(first - (u'a' - u'A')) : first;
        const __m128i small = _mm_set1_epi16(static_cast<short>(first));
        const __m128i capital = _mm_set1_epi16(static_cast<short>(firstCapital));
        const __m128i returns = _mm_set1_epi16(u'\r');
        __m128i seen = _mm_setzero_si128();
        __m128i returnSeen = _mm_setzero_si128();
        for (; at + 8 <= size; at += 8) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
            seen = _mm_or_si128(seen, block);
            returnSeen = _mm_or_si128(returnSeen, _mm_cmpeq_epi16(block, returns));
            if (found || at > last) continue;
            // Two bits for each unit that may start a match.
            auto starts = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(block, small), _mm_cmpeq_epi16(block, capital))));
            for (; starts != 0; starts &= starts - 1, starts &= starts - 1) {
                const qsizetype start = at + std::countr_zero(starts) / 2;
                if (start > last) break;
                if (matchesAt(start)) {
                    found = true;
                    break;
                }
            }
        }
        alignas(16) char16_t seenUnits[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(seenUnits), seen);
        for (const char16_t unit : seenUnits) bits |= unit;
        carriageReturn = _mm_movemask_epi8(returnSeen) != 0;
    }
#endif
    for (; at < size; ++at) {
        const char16_t unit = units[at];
        bits |= unit;
        carriageReturn |= unit == u'\r';
        if (!found && at <= last && matchesAt(at)) found = true;
    }
    if (bits >= 0x80 || (carriageReturn && text.contains(QLatin1String("\r\n")))) return std::nullopt;
    return found;
}

}  // namespace

bool FoldedTexts::contains(const QString& text, const platform::StandardSearchTarget& target) {
    if (text.isEmpty()) return false;
    if (const std::optional<bool> plain = containsIfPlain(text, target)) return *plain;
    return folded(text).contains(target);
}

bool FoldedTexts::prepare(const QString& text) {
    if (text.isEmpty() || platform::StandardSearchText::isPlain(text) || kept_.contains(text.constData())) return false;
    folded(text);
    return true;
}

const platform::StandardSearchText& FoldedTexts::folded(const QString& text) {
    const auto found = kept_.find(text.constData());
    if (found != kept_.end()) return found->second.folded;
    return kept_.emplace(text.constData(), Kept{text, platform::StandardSearchText(text)}).first->second.folded;
}

void FoldedTexts::sweep() {
    for (auto at = kept_.begin(); at != kept_.end();)
        at = at->second.text.isDetached() ? kept_.erase(at) : std::next(at);
}

}  // namespace tavlin::store
