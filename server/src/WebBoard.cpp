/*
 * Turns score boards into complete HTML pages. index() joins a short section for the current week
 * with one for each region, while board() checks the campaign parameter and then builds a single
 * longer section. Both go through section(), which asks the service for the entries on each
 * request, escapes the names and returns a fragment for page() to wrap. A StoreError raised while
 * sections are built becomes a plain 503 reply, so half a page is never sent.
 */
#include "WebBoard.h"

#include <cstdio>

#include "Validation.h"
#include "WeekId.h"

namespace kemet::scores {

namespace {

// Ids below kRegionCount are regions; larger ones pack week and year into one number, so 72026
// splits into 72026 / 10000 = 7 and 72026 % 10000 = 2026.
std::string title(int campaign) {
    if (campaign < kRegionCount) return "Region " + std::to_string(campaign);
    return "Challenge week " + std::to_string(campaign / 10000) + " of " + std::to_string(campaign % 10000);
}

// Inserts both arguments as they are, so text from players must have gone through htmlEscape
// before it gets here.
std::string page(std::string_view heading, const std::string& content) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Kemet scores</title>"
           "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse;margin-bottom:1.5em}"
           "td,th{padding:.2em .8em;border-bottom:1px solid #ccc}td.time,td.rank{text-align:right}</style>"
           "</head><body><h1>" +
           std::string(heading) + "</h1>\n" + content + "</body></html>\n";
}

}  // namespace

std::string htmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// A score of 812 gives 812 / 10 / 36 = 2.2555..., shown as 2.3.
std::string yearsText(double score) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", score / 10.0 / 36.0);
    return buf;
}

std::string WebBoard::section(int campaign, int rows) {
    const auto entries = service_.board(campaign);
    std::string html = "<section id=\"board-" + std::to_string(campaign) +
                       "\"><h2><a href=\"/board?campaign=" + std::to_string(campaign) + "\">" +
                       title(campaign) + "</a></h2>\n";
    if (entries->empty()) return html + "<p class=\"empty\">No results yet.</p></section>\n";
    html += "<table><tr><th>Place</th><th>Name</th><th>Years</th></tr>\n";
    int rank = 0;
    for (const ScoreEntry& e : *entries) {
        // The rank is raised before the test, so with rows = 10 the tenth entry is still written
        // and the eleventh ends the loop.
        if (++rank > rows) break;
        html += "<tr class=\"entry\"><td class=\"rank\">" + std::to_string(rank) +
                "</td><td class=\"name\">" + htmlEscape(e.name) + "</td><td class=\"time\">" +
                yearsText(e.score) + "</td></tr>\n";
    }
    return html + "</table></section>\n";
}

Reply WebBoard::index() {
    try {
        std::string content;
        if (linkWebGame_) content += "<p id=\"play\"><a href=\"/play/\">Play Kemet in your browser</a></p>\n";
        content += section(service_.currentWeekId(), kIndexRows);
        for (int region = 0; region < kRegionCount; ++region)
            content += section(region, kIndexRows);
        return {200, page("Kemet scores", content)};
    } catch (const StoreError&) {
        return {503, "score store unavailable\n"};
    }
}

Reply WebBoard::board(const Params& query) {
    const auto it = query.find("campaign");
    // Without a campaign the current week's board is shown; a given id must pass checkBoardId,
    // whose error text becomes the 400 body.
    const auto campaign = it == query.end() ? Checked<int>::ok(service_.currentWeekId())
                                            : checkBoardId(it->second, service_.clock().today());
    if (!campaign) return {400, campaign.error + "\n"};
    try {
        return {200, page(title(*campaign.value), section(*campaign.value, ScoreService::kBoardSize))};
    } catch (const StoreError&) {
        return {503, "score store unavailable\n"};
    }
}

}  // namespace kemet::scores
