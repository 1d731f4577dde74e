/*
 * Converts between UTF-8 bytes and code points, and measures or cuts text on character boundaries.
 * Decode holds the rules for reading: Count, FirstInvalid, OffsetOf and TruncateBytes step through
 * the text by the length it returns, so they agree on boundaries even in malformed text. That
 * length is at least 1 and never reaches past the end, which is what makes their loops finish.
 * Append is the writing side, and no state is kept between calls.
 */
#include "engine/core/Utf8.h"

namespace engine::utf8 {

CodePoint Decode(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1, true};
    // The well-formed sequences: the second byte's range rules out overlong forms (E0, F0),
    // surrogates (ED) and values past U+10FFFF (F4); C0, C1 and F5..FF start nothing.
    std::size_t length = 0;
    char32_t value = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // The defaults of CodePoint: U+FFFD, one byte taken, not valid.
        return {};
    }
    // A sequence broken off (by a byte out of range or by the end of the text) is one bad character
    // as long as it is a good start.
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= text.size()) return {kReplacement, k, false};
        const auto next = static_cast<unsigned char>(text[at + k]);
        // k counts the bytes accepted so far, so the offending byte is left for the next call: E2
        // 82 41 gives one bad character of length 2, then 'A'.
        if (next < low || next > high) return {kReplacement, k, false};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (next & 0x3F);
        // Only the second byte has a narrowed range; keeping it would refuse good text such as E0
        // A0 80 at its third byte.
        low = 0x80;
        high = 0xBF;
    }
    return {value, length, true};
}

void Append(std::string& out, char32_t codePoint) {
    if (codePoint > kMaxCodePoint || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = kReplacement;
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::string Encode(char32_t codePoint) {
    std::string out;
    Append(out, codePoint);
    return out;
}

std::size_t Count(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += Decode(text, at).length)
        ++count;
    return count;
}

std::size_t FirstInvalid(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const CodePoint c = Decode(text, at);
        // Tests the flag, not the value, because a correctly encoded U+FFFD in the text is valid.
        if (!c.valid) return at;
        at += c.length;
    }
    return std::string_view::npos;
}

bool IsValid(std::string_view text) {
    return FirstInvalid(text) == std::string_view::npos;
}

std::size_t OffsetOf(std::string_view text, std::size_t index) {
    std::size_t at = 0;
    for (; at < text.size() && index > 0; --index)
        at += Decode(text, at).length;
    return at;
}

std::string_view TruncateBytes(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = at + Decode(text, at).length;
        // With "a" followed by the three bytes of U+20AC and maxBytes 3, the second character
        // would end at 4, so only "a" is kept.
        if (next > maxBytes) break;
        end = at = next;
    }
    return text.substr(0, end);
}

// The result is a view into the caller's bytes, so it lasts only as long as they do.
std::string_view TruncateCodePoints(std::string_view text, std::size_t count) {
    return text.substr(0, OffsetOf(text, count));
}

}  // namespace engine::utf8
