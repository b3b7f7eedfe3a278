/*
 * Converts between UTF-8 bytes and UTF-16 code units, in a strict mode and in one that lets lone
 * surrogates through. Both directions go by way of code points: Decode reads them with DecodeOne
 * and appends units with AppendUtf16, while Encode joins surrogate pairs and appends bytes with
 * AppendUtf8. The public functions only pick the direction and the mode. No state is kept between
 * calls, and a failed conversion yields no partial text.
 */
#include "kit/save/SaveText.h"

#include <cstdint>

namespace tessel {
namespace {

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
bool IsSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out += static_cast<char16_t>(code);
        return;
    }
    // Twenty bits remain after the subtraction, ten for each surrogate: 0x1F600 leaves 0xF600,
    // which gives 0xD83D and 0xDE00.
    code -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (code >> 10));
    out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

// Decodes one sequence at `at`; false on a malformed one. Surrogate code points are accepted
// only when `allowSurrogates` is set.
bool DecodeOne(std::string_view bytes, size_t& at, char32_t& code, bool allowSurrogates) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    uint8_t lead = byte(at);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    // Length 0 marks a stray continuation byte or a lead of 0xF8 and above; the size check keeps
    // the loop below inside the input.
    if (length == 0 || at + length > bytes.size()) return false;
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    static constexpr uint8_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    code = lead & kLeadMask[length];
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return false;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms fail here: C0 80 decodes to 0, below the two-byte minimum of 0x80.
    if (code < kMinimum[length] || code > 0x10FFFF) return false;
    if (IsSurrogate(code) && !allowSurrogates) return false;
    at += length;
    return true;
}

std::optional<std::u16string> Decode(std::string_view bytes, bool allowSurrogates) {
    std::u16string out;
    // Enough for any input, since no sequence yields more units than it has bytes.
    out.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        char32_t code = 0;
        if (!DecodeOne(bytes, at, code, allowSurrogates)) return std::nullopt;
        AppendUtf16(out, code);
    }
    return out;
}

// Pairs become one code point; an unpaired surrogate is kept as itself when allowed.
std::optional<std::string> Encode(std::u16string_view units, bool allowSurrogates) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t unit = units[i];
        if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
            continue;
        }
        // Reached by a low surrogate with no high one before it, or a high one not followed by a
        // low.
        if (IsSurrogate(unit) && !allowSurrogates) return std::nullopt;
        AppendUtf8(out, unit);
    }
    return out;
}

}  // namespace

std::optional<std::u16string> SaveText::FromUtf8(std::string_view utf8) {
    return Decode(utf8, false);
}

std::optional<std::string> SaveText::ToUtf8(std::u16string_view utf16) {
    return Encode(utf16, false);
}

std::string SaveText::ToFileBytes(std::u16string_view units) {
    // Encode fails only on a surrogate that is not allowed, so with them allowed the result always
    // holds a value to dereference.
    return *Encode(units, true);
}

std::optional<std::u16string> SaveText::FromFileBytes(std::string_view bytes) {
    // A high and a low surrogate written as two separate sequences would decode to the same
    // units as the pair written once; only the single form is ever written, and both read back.
    return Decode(bytes, true);
}

}  // namespace tessel
