/*
 * Turns the text of request parameters into typed values, or into a refusal whose short reason can
 * go in the reply. The board, player and score checks parse the whole text first and test ranges
 * after, so trailing junk fails before any value is judged. Names are trimmed, then decoded as
 * UTF-8, and only then searched for forbidden characters. Nothing is shared between calls; the
 * current date comes in as an argument.
 */
#include "Validation.h"

#include <charconv>
#include <cmath>

#include "WeekId.h"

namespace kemet::scores {

namespace {

// Plain decimal digits only: no sign, no blanks, no leading zero.
std::optional<long long> parseCanonicalInt(std::string_view text) {
    // Twelve digits fit a long long with room to spare, so callers can do range checks before
    // narrowing to int.
    if (text.empty() || text.size() > 12) return std::nullopt;
    if (text.size() > 1 && text[0] == '0') return std::nullopt;
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size() || v < 0) return std::nullopt;
    return v;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Length of the UTF-8 sequence led by `lead`, 0 when it cannot lead one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Decodes one code point at text[i] (of length n, already checked), or -1 for overlong/surrogate/too large.
long decodeAt(std::string_view text, std::size_t i, int n) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    if (n == 1) return byte(0);
    // The shift leaves just the lead byte's payload bits: 0x1F, 0x0F or 0x07 for n = 2, 3 or 4. E2
    // 82 AC gives 2, then 0x82, then 0x20AC.
    long cp = byte(0) & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    static constexpr long kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
    // E0 80 80 decodes to 0, below the 0x800 minimum for three bytes, so this overlong form is
    // refused.
    if (cp < kMinForLength[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return cp;
}

// C0, DEL and the C1 block (U+0080..U+009F, two bytes C2 80..C2 9F in valid UTF-8).
bool hasControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, or bytes from 0x80 up could turn negative and pass for C0 controls.
        const auto u = static_cast<unsigned char>(text[i]);
        if (u < 0x20 || u == 0x7F) return true;
        if (u == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return true;
    }
    return false;
}

}  // namespace

std::optional<std::size_t> utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const int n = sequenceLength(static_cast<unsigned char>(text[i]));
        // The length test must precede decodeAt, which reads n bytes unchecked.
        if (n == 0 || i + n > text.size() || decodeAt(text, i, n) < 0) return std::nullopt;
        i += n;
    }
    return count;
}

Checked<int> checkBoardId(std::string_view text, std::chrono::year_month_day today) {
    const auto v = parseCanonicalInt(text);
    if (!v) return Checked<int>::refused("campaign must be a whole number");
    if (*v < kRegionCount) return Checked<int>::ok(static_cast<int>(*v));
    // The last four digits are the year: 122025 is week 12 of 2025.
    const long long week = *v / 10000;
    const long long year = *v % 10000;
    if (week < 1 || week > 53 || *v < 10000)
        return Checked<int>::refused("campaign is not a region or a week");
    if (std::llabs(year - static_cast<int>(today.year())) > 1)
        return Checked<int>::refused("campaign week is not near the current year");
    // The week limit keeps the value at or below 539999, so the cast loses nothing.
    return Checked<int>::ok(static_cast<int>(*v));
}

Checked<double> checkScore(std::string_view text) {
    if (text.empty() || text.size() > 32) return Checked<double>::refused("score must be a number");
    std::string normal(text);
    for (char& c : normal) {
        if (c == ',') c = '.';
    }
    double v = 0;
    // Parsing ignores the locale and stops at a second separator, so "1,5" gives 1.5 but "1,234,5"
    // is refused. "inf" and "nan" do parse, hence the isfinite test.
    const auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), v);
    if (ec != std::errc{} || end != normal.data() + normal.size() || !std::isfinite(v))
        return Checked<double>::refused("score must be a number");
    if (v < kMinScore || v >= kMaxScore) return Checked<double>::refused("score out of range");
    return Checked<double>::ok(v);
}

Checked<int> checkPlayerId(std::string_view text) {
    const auto v = parseCanonicalInt(text);
    if (!v || *v < kMinPlayerId || *v > kMaxPlayerId)
        return Checked<int>::refused("player id must be 100000..999999");
    return Checked<int>::ok(static_cast<int>(*v));
}

Checked<std::string> checkName(std::string_view text) {
    const std::string_view name = trim(text);
    const auto length = utf8Length(name);
    if (!length) return Checked<std::string>::refused("name is not valid UTF-8");
    if (*length == 0) return Checked<std::string>::refused("name is empty");
    // Counts code points, so an accepted name can take up to 64 bytes.
    if (*length > kMaxNameLength) return Checked<std::string>::refused("name is too long");
    // ";" and "," split the replies; "<" and ">" would be markup in the game's rich-text labels.
    if (name.find_first_of(";,<>") != std::string_view::npos || hasControl(name))
        return Checked<std::string>::refused("name holds a character the boards cannot carry");
    return Checked<std::string>::ok(std::string(name));
}

std::string_view stripQuotes(std::string_view text) {
    // A lone quote is both front and back, so the size test leaves it as it is. Only one pair is
    // removed, and the result still points into the caller's text.
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
        return text.substr(1, text.size() - 2);
    return text;
}

}  // namespace kemet::scores
