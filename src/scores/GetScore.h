#pragma once
// The leaderboards of the menu. When the menu starts, sixteen requests go out at once: this week's and
// the four past weeks' challenge boards, the nine region boards, and the player's own places (region
// places and this week's). The campaign leaderboard panel shows one region's board, chosen with its
// drop-down: the first places as rows, medals for 1 to 3, and the player's own row under them when the
// player is further down.
//
// Without a score server (the stored "scoreServer" empty) the menu is offline: nothing is sent and the
// panel says so. A board that failed or came back empty is asked for again when a panel opens.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "scores/ScoreProtocol.h"

namespace engine {
class Dropdown;
class Label;
class Object;
}  // namespace engine

namespace kemet {

class GetScore : public engine::Component {
  public:
    using Board = std::vector<score_server::LeaderboardEntry>;

    // The lists, by slot: 0..8 the regions, 9 this week, 10..13 the weeks 7, 14, 21 and 28 days back.
    static constexpr int kListCount = 14;
    static constexpr int kThisWeekSlot = 9;
    static constexpr int kWeekCount = 5;
    // The places the panel shows; the server sends more, and the player's own row follows when lower.
    static constexpr int kShownRows = 20;

    Board campaign0, campaign1, campaign2, campaign3, campaign4, campaign5, campaign6, campaign7, campaign8;
    Board challengeCampaign, challenge1, challenge2, challenge3, challenge4;
    // Per list: its last request has finished (well or not). One flag each, so one board's reply never
    // lets another be fetched twice.
    std::array<bool, kListCount> isFetchedList{};
    // The player on this week's board, for the challenge screen.
    int32_t playerScoreChallenge = 0;
    int32_t playerPositionChallenge = 0;

    // The campaign leaderboard panel.
    engine::Object* leaderboardHolder = nullptr;
    engine::Template leaderboardItem;      // one row; carries a SingleLeaderboardItem
    float rowSpacing = 36;                 // rows go down from the holder's origin, this far apart
    engine::Dropdown* dropDown = nullptr;  // options by region id 0..8
    engine::Label* statusText = nullptr;   // offline, loading, failed or empty; hidden over rows
    // The campaign manager's position texts and scores by region, handed in by the scene.
    std::vector<std::string>* playerPositionScore = nullptr;
    std::vector<int32_t>* playerCampaignScore = nullptr;
    std::function<void()> onPositionsChanged;
    // A board's reply has arrived (well or not), by slot: the challenge's boards draw it again.
    std::function<void(int slot)> onBoardArrived;
    std::function<void()> playClick;

    void Start() override;

    engine::Routine GetHighScore(int32_t campaign, int slot);
    engine::Routine GetPlayerPosition();
    engine::Routine GetPlayerPositionByCampaign(int32_t campaignID);
    // Asks again for each region board and this week's board that finished empty (failed, or no times
    // yet); boards still on their way or filled are left alone.
    void RefreshData();
    // The campaign leaderboard view of region 0..8 (anything else shows an empty board of region 0).
    void DisplayLeaderBoard(int32_t campaign);
    // The drop-down's handler.
    void ChangeLeaderboard();
    // List `slot`'s first `rows` places drawn as rows into `holder`, its state into `status` (either may
    // be null), and the player's own row under them when the player is further down: what the campaign
    // panel and the challenge's boards show.
    void DrawBoard(int slot, engine::Object* holder, engine::Label* status, int rows);

    bool IsOnline() const { return !base_.empty(); }
    Board& List(int slot);
    const Board& List(int slot) const;
    // The leaderboard id a slot is fetched from: the region, or the week id.
    int32_t BoardId(int slot) const;
    bool FetchFailed(int slot) const { return failed_.at(static_cast<size_t>(slot)); }

  private:
    void ShowRows(int slot);
    void ShowStatus(int slot, bool hasRows);
    void ShowStatus(engine::Label* status, int slot, bool hasRows);
    void AddRow(engine::Object* holder, int32_t rank, float seconds, const std::string& name,
                int32_t playerID);
    void OwnRow(engine::Object* holder, int slot, int rows);
    void Failed(const engine::HttpRequest& request, const char* what);
    std::string Localize(const char* key) const;

    std::string base_;
    std::array<int32_t, kWeekCount> weekIds_{};
    std::array<bool, kListCount> failed_{};
    int shownSlot_ = -1;
    bool warned_ = false;
};

}  // namespace kemet
