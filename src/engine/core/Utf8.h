#pragma once
// UTF-8 text, read one way everywhere: the text field, the name check, the labels' line breaking, the
// typing dialogue, the measurers, the fonts, the sheets' check and the driver's replies all agree on
// where a character starts and on what a bad byte is.
//
// Bad bytes read as U+FFFD REPLACEMENT CHARACTER, one for each maximal subpart, as Unicode recommends
// and as the JSON writer replaces them: a byte no sequence starts with (a stray continuation byte, C0,
// C1, F5..FF) is one, and so is the start of a well-formed sequence that is broken off, by a byte that
// cannot come next or by the end of the text, however many of its bytes came first. Overlong forms,
// surrogates and values past U+10FFFF are refused at their second byte, so each of their bytes is one.
// Reading goes on right after, so a bad byte never hides a good character behind it.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;
inline constexpr char32_t kMaxCodePoint = 0x10FFFF;

struct CodePoint {
    char32_t value = kReplacement;
    std::size_t length = 1;  // bytes taken: 1..4
    bool valid = false;      // false: bad bytes, read as U+FFFD
};

// The code point whose first byte is text[at]; at must be below text.size().
CodePoint Decode(std::string_view text, std::size_t at);

// The bytes of a code point; a surrogate or a value past U+10FFFF is written as U+FFFD.
void Append(std::string& out, char32_t codePoint);
std::string Encode(char32_t codePoint);

// Code points in the text, each bad subpart counting as one.
std::size_t Count(std::string_view text);
bool IsValid(std::string_view text);
// The offset of the first bad byte, or npos when the text is well-formed.
std::size_t FirstInvalid(std::string_view text);

// The byte offset where code point `index` starts, or text.size() when the text has no more.
std::size_t OffsetOf(std::string_view text, std::size_t index);
// The longest start of the text of at most maxBytes bytes that does not end inside a character.
std::string_view TruncateBytes(std::string_view text, std::size_t maxBytes);
// The first `count` code points of the text (all of it when it has fewer).
std::string_view TruncateCodePoints(std::string_view text, std::size_t count);

}  // namespace engine::utf8
