#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// Text conversions of the save file. The scrambled text is a sequence of UTF-16 code units that
// may hold unpaired surrogates, which UTF-8 cannot carry. The file stores it as UTF-8 where the
// code units form valid text (the ordinary case, byte for byte what a UTF-8 writer makes) and
// writes an unpaired surrogate as its own three-byte sequence, so every sequence reloads exactly.
class SaveText {
public:
    // Strict UTF-8 to UTF-16; empty on malformed input.
    static std::optional<std::u16string> FromUtf8(std::string_view utf8);
    // UTF-16 to strict UTF-8; empty when a surrogate is unpaired.
    static std::optional<std::string> ToUtf8(std::u16string_view utf16);

    // Any code unit sequence to the file's bytes, and back; FromFileBytes is empty when the bytes
    // are not such an encoding.
    static std::string ToFileBytes(std::u16string_view units);
    static std::optional<std::u16string> FromFileBytes(std::string_view bytes);
};

}  // namespace tessel
