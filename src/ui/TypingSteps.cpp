#include "ui/TypingSteps.h"

#include <string>

#include "engine/ui/RichText.h"

namespace kemet {

namespace {

// The length of the UTF-8 sequence starting with this byte; a stray continuation byte or a bad lead
// counts as one, so broken text still types through.
std::size_t SequenceLength(std::string_view s, std::size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    std::size_t n = 1;
    if (lead >= 0xC0 && lead < 0xE0)
        n = 2;
    else if (lead >= 0xE0 && lead < 0xF0)
        n = 3;
    else if (lead >= 0xF0 && lead < 0xF8)
        n = 4;
    if (at + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[at + k]) & 0xC0) != 0x80) return 1;
    return n;
}

// The letters a label shows for this markup text, tags taken out.
std::string Visible(std::string_view text) {
    std::string shown;
    for (const engine::RichRun& run : engine::ParseRichText(text, engine::Color::White()))
        if (run.kind == engine::RichRunKind::Text) shown += run.text;
    return shown;
}

// Where the markup starting at `at` ends, or at itself when the label would show it as letters.
std::size_t MarkupEnd(std::string_view line, std::size_t at) {
    if (line.compare(at, 2, "\\n") == 0 || line.compare(at, 2, "\r\n") == 0) return at + 2;
    if (line[at] != '<') return at;
    const std::size_t close = line.find('>', at);
    if (close == std::string_view::npos) return at;
    // Judged in its place, so a closing tag counts as markup only where something is open.
    if (Visible(line.substr(0, close + 1)) != Visible(line.substr(0, at))) return at;
    return close + 1;
}

}  // namespace

std::vector<std::size_t> TypingSteps(std::string_view line) {
    std::vector<std::size_t> steps;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t markup = MarkupEnd(line, at);
        at = markup > at ? markup : at + SequenceLength(line, at);
        steps.push_back(at);
    }
    return steps;
}

}  // namespace kemet
