/*
 * Turns form text into a multimap of decoded keys and values. parseForm cuts at "&" and "=" first
 * and decodes each piece afterwards, so an escaped separator such as %26 stays part of its value.
 * One bad escape refuses the whole text.
 */
#include "FormData.h"

namespace kemet::scores {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c != '%') {
            out.push_back(c);
        } else {
            // Both digits must be there: "%4" has size 2 and is refused, "%41" gives 4 * 16 + 1 =
            // 65, "A".
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        }
    }
    return out;
}

std::optional<Params> parseForm(std::string_view text) {
    Params params;
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
        // Skips the gap in "a=1&&b=2".
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        auto key = percentDecode(pair.substr(0, eq));
        // A key without "=" gets an empty value.
        auto value = percentDecode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
        if (!key || !value) return std::nullopt;
        // Repeated keys are all kept.
        params.emplace(std::move(*key), std::move(*value));
    }
    return params;
}

}  // namespace kemet::scores
