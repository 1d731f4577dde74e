// What the score server answers and what the queue of unsent results holds, neither of which the game
// may trust: a board, the player's places, the week's place, the base URL check, and the queue's items,
// each of which must read back as it is written again.
#include <cstdlib>

#include "FuzzSupport.h"
#include "model/ResultQueue.h"
#include "scores/ScoreProtocol.h"

namespace ss = kemet::score_server;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view text = fuzz::Text(data, size);
    const std::vector<ss::LeaderboardEntry> rows = ss::ParseLeaderboard(text);
    if (rows.size() > ss::kMaxRows) std::abort();
    for (const ss::LeaderboardEntry& row : rows)
        if (row.name.empty() || !(row.score >= 0) || row.playerID < 0) std::abort();
    for (const ss::RegionPosition& place : ss::ParsePositions(text))
        if (place.region < 0 || place.region >= ss::kRegionCount || place.position < 1) std::abort();
    (void)ss::ParseChallengePosition(text);
    (void)ss::CheckBaseUrl(text);
    for (const std::string& item : kemet::QueueItems(text)) {
        if (const std::optional<kemet::ResultItem> read = kemet::ParseResultItem(item)) {
            const std::optional<kemet::ResultItem> again =
                kemet::ParseResultItem(read->campaign + "_" + kemet::DecimalText(read->seconds));
            if (!again || again->seconds != read->seconds) std::abort();
        }
        if (kemet::QueueRemove(text, item).size() >= text.size()) std::abort();
    }
    return 0;
}
