#include "Schema.h"

namespace kemet::scores::sql {

const std::string_view kCreateVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
const std::string_view kSelectVersion = "SELECT COALESCE(MAX(version), 0) FROM schema_version";
const std::string_view kInsertVersion = "INSERT INTO schema_version (version) VALUES ($1)";

// Only a strictly better time replaces the stored one, so a resent result changes nothing
// and keeps its original stamp (its place among equal times).
const std::string_view kSubmit =
    "INSERT INTO scores (campaign, name, player_id, score, stamp) VALUES ($1, $2, $3, $4, $5) "
    "ON CONFLICT (campaign, name, player_id) DO UPDATE SET score = excluded.score, stamp = excluded.stamp "
    "WHERE excluded.score < scores.score";

const std::string_view kTop =
    "SELECT name, score, player_id FROM scores WHERE campaign = $1 ORDER BY score, stamp LIMIT $2";

const std::string_view kPositions =
    "SELECT s.campaign, 1 + (SELECT COUNT(*) FROM scores o WHERE o.campaign = s.campaign "
    "AND (o.score, o.stamp) < (s.score, s.stamp)), s.score "
    "FROM scores s WHERE s.name = $1 AND s.player_id = $2 AND s.campaign BETWEEN $3 AND $4 "
    "ORDER BY s.campaign";

const std::vector<std::vector<std::string_view>>& migrations() {
    static const std::vector<std::vector<std::string_view>> all = {
        {
            "CREATE TABLE scores (campaign INTEGER NOT NULL, name TEXT NOT NULL, player_id INTEGER NOT NULL, "
            "score DOUBLE PRECISION NOT NULL, stamp BIGINT NOT NULL, PRIMARY KEY (campaign, name, "
            "player_id))",
            "CREATE INDEX scores_rank ON scores (campaign, score, stamp)",
        },
        // The position queries look a player up across boards; without this they scan every region.
        {"CREATE INDEX scores_player ON scores (name, player_id, campaign)"},
    };
    return all;
}

}  // namespace kemet::scores::sql
