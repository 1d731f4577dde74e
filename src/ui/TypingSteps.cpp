#include "ui/TypingSteps.h"

#include <string>

#include "engine/core/Utf8.h"
#include "engine/ui/RichText.h"

namespace kemet {

namespace {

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
        // A bad byte is a step of its own, so broken text still types through.
        at = markup > at ? markup : at + engine::utf8::Decode(line, at).length;
        steps.push_back(at);
    }
    return steps;
}

}  // namespace kemet
