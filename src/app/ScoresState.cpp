/*
 * Builds a JSON snapshot of the scores from the settings store and the leaderboard component. The
 * same keys are present whether or not either source exists, so a script can read them without
 * testing first.
 */
#include "app/ScoresState.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/services/Settings.h"
#include "model/ResultQueue.h"
#include "model/SettingsKeys.h"
#include "scores/GetScore.h"
#include "scores/ScoreProtocol.h"

namespace kemet {

HeadlessDriver::Json ScoresState(engine::Engine& e) {
    using Json = HeadlessDriver::Json;
    Json scores = Json::object();
    const engine::ISettings* store = e.services.settings;
    scores["online"] = store && e.services.http && !score_server::StoredBaseUrl(*store, nullptr).empty();
    Json pending = Json::array();
    if (store)
        for (const std::string& item : QueueItems(settings::Get(*store, settings::resultToSend)))
            pending.push_back(item);
    scores["pending"] = std::move(pending);
    const GetScore* boards = e.FindComponent<GetScore>(true);
    Json lists = Json::object();
    for (int slot = 0; slot < GetScore::kListCount; ++slot) {
        Json rows = Json::array();
        if (boards) {
            int32_t rank = 0;
            // Scores are held in tenths, so 1234 comes out as 123.4; dividing as a whole number
            // would lose the last digit.
            for (const score_server::LeaderboardEntry& entry : boards->List(slot))
                rows.push_back(
                    Json::array({++rank, entry.name, static_cast<double>(entry.score) / 10, entry.playerID}));
        }
        // Slots from kThisWeekSlot on are numbered from 0 again, so that slot itself becomes
        // challenge0.
        const bool week = slot >= GetScore::kThisWeekSlot;
        const int number = week ? slot - GetScore::kThisWeekSlot : slot;
        lists[(week ? "challenge" : "campaign") + std::to_string(number)] = std::move(rows);
    }
    scores["lists"] = std::move(lists);
    return scores;
}

}  // namespace kemet
