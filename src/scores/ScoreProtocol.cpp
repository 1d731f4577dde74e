/*
 * Holds the text side of talking to the score server: it checks the stored base URL, builds
 * request URLs and the upload form, and turns replies into records. Replies are plain text with
 * "," between entries and ";" between fields. List replies are read entry by entry, and a
 * malformed entry is skipped without losing the rest. The functions keep no state between calls.
 * Every number goes through WholeNumber or Score, so callers get values already checked for form
 * and size.
 */
#include "scores/ScoreProtocol.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/services/Settings.h"
#include "model/ResultQueue.h"
#include "model/SettingsKeys.h"
#include "scores/PlayerName.h"

namespace kemet::score_server {

namespace {

// Line ends count as blanks too, so a reply that ends in a newline still parses.
constexpr std::string_view kBlanks = " \t\r\n";

// Returns a view into the caller's text, which has to outlive it. The early return is needed
// because substr at npos would throw.
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Changes A to Z only, whatever the locale; other bytes, UTF-8 ones included, pass through.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Gives one piece more than there are separators, so "a;;b" makes three with an empty middle one,
// and an empty text makes one empty piece. The result is therefore never empty, which Entries
// needs for back().
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

// The entries of a reply: split at ",", the last piece dropped only when nothing but blanks is left in
// it (a reply without its final "," keeps its last entry).
std::vector<std::string_view> Entries(std::string_view body) {
    std::vector<std::string_view> pieces = Split(body, ',');
    // "x,y," splits into three pieces and loses the last, leaving two entries; an empty body
    // leaves none.
    if (Trimmed(pieces.back()).empty()) pieces.pop_back();
    return pieces;
}

// Negative numbers pass, so each caller checks its own range.
std::optional<int32_t> WholeNumber(std::string_view text) {
    text = Trimmed(text);
    int32_t value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "12x" is refused, and so is "3000000000", which does not
    // fit 32 bits.
    if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// A score: a finite, non-negative number ("123" or "123.5").
std::optional<double> Score(std::string_view text) {
    text = Trimmed(text);
    double value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size()) return std::nullopt;
    // from_chars also reads "inf" and "nan", hence the finite test. The upper bound keeps the
    // later casts to int32_t defined.
    if (!std::isfinite(value) || value < 0 || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return value;
}

// Puts a slash between the two unless the base already ends in one; the path is expected to start
// without one.
std::string Joined(std::string_view base, std::string_view path) {
    std::string url(base);
    if (url.empty() || url.back() != '/') url += '/';
    url += path;
    return url;
}

// Gives the value of "player=" and the id parameter after it: 'Ra'&id=123456 for the name Ra.
// Encoding keeps a "&" or a space in the name from breaking up the query.
std::string QuotedName(const Player& player) {
    return "'" + engine::UrlEncodeComponent(player.name) + "'&id=" + std::to_string(player.id);
}

}  // namespace

// Returns the reason for refusing the URL, or an empty string when it is accepted.
std::string CheckBaseUrl(std::string_view url) {
    const size_t schemeEnd = url.find("://");
    // Without "://" the scheme is empty and refused on the next line, so schemeEnd is a real
    // position from there on.
    const std::string scheme = Lower(url.substr(0, schemeEnd == std::string_view::npos ? 0 : schemeEnd));
    if (scheme != "https" && scheme != "http") return "it is not an http:// or https:// URL";
    // Joined appends the path at the end, where a query or fragment would swallow it.
    if (url.find_first_of("?#") != std::string_view::npos) return "a base URL has no query or fragment";
    const std::string_view rest = url.substr(schemeEnd + 3);
    const std::string_view authority = rest.substr(0, rest.find('/'));
    // Tested before the port is cut off: in "localhost:x@other" the real host is "other", but the
    // cut at ":" would leave "localhost" and pass the loopback test.
    if (authority.find('@') != std::string_view::npos) return "user names and passwords do not go in the URL";
    std::string_view host = authority;
    // An IPv6 host has colons of its own, so it is cut after its "]": "[::1]:8080" gives "[::1]".
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        if (close == std::string_view::npos) return "the host is not well formed";
        host = host.substr(0, close + 1);
    } else {
        // Drops the port; without a colon, find gives npos and the whole host is kept.
        host = host.substr(0, host.find(':'));
    }
    if (host.empty()) return "it names no host";
    const std::string lowerHost = Lower(host);
    // Compared whole and in lower case, so "LOCALHOST" counts and "localhost.example" does not.
    const bool loopback = lowerHost == "127.0.0.1" || lowerHost == "localhost" || lowerHost == "[::1]";
    if (scheme == "http" && !loopback)
        return "scores travel over https:// only (http:// is for a server on this machine: 127.0.0.1, "
               "localhost or [::1])";
    return {};
}

// An unset URL and a refused one both return an empty string. Only a refusal writes to `refused`,
// which is how the caller tells them apart; it may be null.
std::string StoredBaseUrl(const engine::ISettings& store, std::string* refused) {
    const std::string url = settings::Get(store, settings::scoreServer);
    if (url.empty()) return {};
    std::string why = CheckBaseUrl(url);
    if (why.empty()) return url;
    if (refused) *refused = std::move(why);
    return {};
}

std::optional<Player> StoredPlayer(const engine::ISettings& store) {
    if (!settings::Has(store, settings::playerName.key)) return std::nullopt;
    Player player{settings::Get(store, settings::playerName), settings::Get(store, settings::playerID)};
    // An id outside 100000..999999 counts as no player, so no places are requested with it.
    if (!PlayerName::IsPlayerID(player.id)) return std::nullopt;
    return player;
}

std::string LeaderboardUrl(std::string_view base, int32_t campaign) {
    return Joined(base, "kevrit-hs/get_highscore_kevrit.php?campaign=" + std::to_string(campaign));
}

std::string PositionsUrl(std::string_view base, const Player& player) {
    return Joined(base, "kevrit-hs/get_player_position_kevrit.php?player=" + QuotedName(player));
}

std::string ChallengePositionUrl(std::string_view base, const Player& player, int32_t weekID) {
    return Joined(base, "kevrit-hs/get_player_position_campaign_kevrit.php?player=" + QuotedName(player) +
                            "&campaign=" + std::to_string(weekID));
}

std::string UploadUrl(std::string_view base) {
    return Joined(base, "kevrit-hs/send_score_kevrit.php");
}

// Uploads use tenths of a second, the unit the boards are read in: 12.5 seconds is handed on as
// 125.
std::string ScoreText(float seconds) {
    return DecimalText(seconds * 10.0f);
}

engine::HttpFormFields UploadForm(const Player& player, float seconds, std::string_view campaign) {
    // The name goes in as it is, without the quotes and encoding used in the URLs.
    return {{"playerName", player.name},
            {"score", ScoreText(seconds)},
            {"campaign", std::string(campaign)},
            {"playerID", std::to_string(player.id)}};
}

// Keeps the reply's order, which matters because DrawBoard numbers the places by index.
// "Ra;1234;100001,bad,Nut;1300;100002," gives two rows.
std::vector<LeaderboardEntry> ParseLeaderboard(std::string_view body) {
    std::vector<LeaderboardEntry> rows;
    for (std::string_view entry : Entries(body)) {
        if (rows.size() == kMaxRows) break;
        const std::vector<std::string_view> fields = Split(entry, ';');
        // A ";" or "," inside a name would shift the fields; PlayerName refuses both when a name
        // is entered.
        if (fields.size() != 3) continue;
        const std::string_view name = Trimmed(fields[0]);
        const std::optional<double> score = Score(fields[1]);
        const std::optional<int32_t> id = WholeNumber(fields[2]);
        if (name.empty() || !score || !id || *id < 0) continue;
        // The name is copied out because the view points into the reply's body.
        rows.push_back({std::string(name), static_cast<float>(*score), *id});
    }
    return rows;
}

// The fields are region, place and score: "3;17;1234" is place 17 in region 3.
std::vector<RegionPosition> ParsePositions(std::string_view body) {
    std::vector<RegionPosition> places;
    for (std::string_view entry : Entries(body)) {
        const std::vector<std::string_view> fields = Split(entry, ';');
        if (fields.size() != 3) continue;
        const std::optional<int32_t> region = WholeNumber(fields[0]);
        const std::optional<int32_t> position = WholeNumber(fields[1]);
        const std::optional<double> score = Score(fields[2]);
        // Callers use the region as an unsigned index, so a negative one must not get through.
        if (!region || *region < 0 || *region >= kRegionCount || !position || *position < 1 || !score)
            continue;
        places.push_back({*region, *position, static_cast<int32_t>(*score)});
    }
    return places;
}

// A single pair with the score first, the other way round from a region's entry: "1234;17" is
// place 17. Place 0 is accepted here, and the boards treat it as no place.
std::optional<ChallengePosition> ParseChallengePosition(std::string_view body) {
    const std::vector<std::string_view> fields = Split(Trimmed(body), ';');
    if (fields.size() != 2) return std::nullopt;
    const std::optional<double> score = Score(fields[0]);
    const std::optional<int32_t> position = WholeNumber(fields[1]);
    if (!score || !position || *position < 0) return std::nullopt;
    return ChallengePosition{static_cast<int32_t>(*score), *position};
}

UploadOutcome ClassifyUpload(const engine::HttpRequest& request) {
    // Checked first, because without an answer from the server there is no status code to judge.
    if (request.isNetworkError) return UploadOutcome::Retry;
    const long code = request.responseCode;
    if (code >= 200 && code < 300) return UploadOutcome::Sent;
    // Only the server's word that the result itself is bad: a wrong path (404), a login page or a
    // proxy (401, 403) says nothing about it and must not wipe the queue.
    switch (code) {
        case 400:  // Bad Request
        case 413:  // Content Too Large
        case 415:  // Unsupported Media Type
        case 422:  // Unprocessable Content
            return UploadOutcome::Drop;
        // Everything else, such as a redirect or a 500, keeps the result for another try.
        default:
            return UploadOutcome::Retry;
    }
}

}  // namespace kemet::score_server
