#pragma once
// What the game says to the score server and how it reads the answers: the base URL, the three GETs and
// the form POST under "kevrit-hs/", and the plain-text replies. Other clients and servers speak this
// already, so paths, parameters, units and the reply grammar stay exactly as they are.
//
// Reading a reply never throws and never trusts it: an entry without its fields or with numbers that do
// not parse is skipped, and a board keeps at most kMaxRows entries.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Http.h"

namespace engine {
class ISettings;
}

namespace kemet::score_server {

inline constexpr int32_t kRegionCount = 9;  // region boards 0..8
inline constexpr size_t kMaxRows = 100;     // a board's places the server sends at most

// One place on a board. Scores are in tenths of game seconds, as on the wire.
struct LeaderboardEntry {
    std::string name;  // trimmed of surrounding blanks
    float score = 0;
    int32_t playerID = 0;
};
// The player's place on one region board.
struct RegionPosition {
    int32_t region = 0;
    int32_t position = 0;
    int32_t score = 0;
};
// The player's place on a week's board; 0 and 0 without a result.
struct ChallengePosition {
    int32_t score = 0;
    int32_t position = 0;
};
// The stored name and id the boards list the player under.
struct Player {
    std::string name;
    int32_t id = 0;
};

// Empty when the base URL may be used, otherwise why not: it must be https://, except that a loopback
// host (127.0.0.1, localhost, [::1]) may use http:// for a local server; no user info, query or fragment.
std::string CheckBaseUrl(std::string_view url);
// The stored base URL when it is set and passes CheckBaseUrl; empty otherwise, with the reason in
// *refused when one was set but cannot be used.
std::string StoredBaseUrl(const engine::ISettings& settings, std::string* refused);
// The player once a name was entered (with its id); nothing before, or when the stored id is not one
// the name entry draws.
std::optional<Player> StoredPlayer(const engine::ISettings& settings);

std::string LeaderboardUrl(std::string_view base, int32_t campaign);
std::string PositionsUrl(std::string_view base, const Player& player);
std::string ChallengePositionUrl(std::string_view base, const Player& player, int32_t weekID);
std::string UploadUrl(std::string_view base);
// The wire score of a run: game seconds x 10 in plain decimal, "." whatever the language.
std::string ScoreText(float seconds);
engine::HttpFormFields UploadForm(const Player& player, float seconds, std::string_view campaign);

std::vector<LeaderboardEntry> ParseLeaderboard(std::string_view body);
// Only regions 0..8 with a position of at least 1.
std::vector<RegionPosition> ParsePositions(std::string_view body);
std::optional<ChallengePosition> ParseChallengePosition(std::string_view body);

// What to do with a queued result after its upload: taken out once the server has it; dropped when the
// server says the result itself is invalid (400, 413, 415, 422), which a resend would only repeat;
// kept for the next start after anything else (a network error, a redirect, any other status).
enum class UploadOutcome { Sent, Retry, Drop };
UploadOutcome ClassifyUpload(const engine::HttpRequest& request);

}  // namespace kemet::score_server
